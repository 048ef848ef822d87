/*
 * Gives station names: the computer's name, the remote-desktop client's name, and nomeTerminal()'s
 * choice among the ZANTO_TERMINAL value, a client name that passes its checks, and the computer
 * name cut to 15 characters.
 */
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

QString NomeComputador::nomeTerminal()
{
    const QString proprio = qEnvironmentVariable(kVariavelTerminal).trimmed();
    if (!proprio.isEmpty()) return proprio.toUpper();
    const QString cliente = nomeClienteRemoto();
    const QString t = cliente.trimmed();
    // A client name that is blank, shorter than four characters or one of these values counts as
    // absent.
    const bool ausente = t.isEmpty() || t == QLatin1String("Console") || t == QLatin1String("MS Sans Serif") || t.size() < 4
                         || cliente.contains(QLatin1Char('?')) || cliente.contains(QChar(0x00FF));
    if (!ausente) return cliente.toUpper();
    return nome().left(15).toUpper();
}

} // namespace zanto::platform
