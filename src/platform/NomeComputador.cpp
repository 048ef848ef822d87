#include "platform/NomeComputador.h"

#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace zanto::platform {

QString NomeComputador::nome()
{
#ifdef Q_OS_WIN
    wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD n = MAX_COMPUTERNAME_LENGTH + 1;
    if (GetComputerNameW(buffer, &n))
        return QString::fromWCharArray(buffer, int(n));
#endif
    return QSysInfo::machineHostName();
}

QString NomeComputador::nomeClienteRemoto()
{
    return qEnvironmentVariable("ClientName");
}

} // namespace zanto::platform
