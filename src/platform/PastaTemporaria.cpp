#include "platform/PastaTemporaria.h"

#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace zanto::platform {

QString PastaTemporaria::caminho()
{
#ifdef Q_OS_WIN
    wchar_t buffer[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    if (n == 0 || n > MAX_PATH)
        return {};
    return QDir::fromNativeSeparators(QString::fromWCharArray(buffer, int(n)));
#else
    // The user's own cache folder: a shared /tmp would let other users read or plant files.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
#endif
}

QString PastaTemporaria::caminhoReserva()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/TEMP/ZANTO/");
#else
    return QStringLiteral("/var/tmp/zanto/");
#endif
}

} // namespace zanto::platform
