/*
 * Checks the station's configured devices by opening each one briefly, the same way the entry form
 * would: serial ports through QSerialPort and the network scale through a TCP connect. Each helper
 * returns an empty string when the device answers, or one problem line. probeStationDevices keeps
 * only the non-empty lines, in the order tag reader, pH meter, scale.
 */
#include "devices/StationProbe.h"

#include "devices/NomePorta.h"
#include "devices/Rotinas.h"

#include <QSerialPort>
#include <QTcpSocket>

namespace zanto::devices {

namespace {

QString portaSerial(const QString& dispositivo, const QString& porta)
{
    // A blank port is reported as unconfigured before the existence check runs.
    if (porta.trimmed().isEmpty()) return QStringLiteral("%1: no port is configured").arg(dispositivo);
    // The message shows both the configured name and the name NomePorta::resolver gives it.
    if (!Rotinas::portaSerialExiste(porta))
        return QStringLiteral("%1: port %2 (%3) does not exist").arg(dispositivo, porta, NomePorta::resolver(porta));
    QSerialPort p;
    p.setPortName(NomePorta::resolver(porta));
    // The port is opened read-write, as it would be for use, and is closed at once on success.
    if (!p.open(QIODevice::ReadWrite))
        return QStringLiteral("%1: port %2 (%3) cannot be opened: %4").arg(dispositivo, porta, p.portName(), p.errorString());
    p.close();
    return {};
}

QString enderecoRede(const QString& dispositivo, const QString& host, int porta, int timeoutMs)
{
    // A blank host or a port outside 1..65535 counts as unconfigured, so the quint16 cast below
    // cannot truncate.
    if (host.trimmed().isEmpty() || porta <= 0 || porta > 65535)
        return QStringLiteral("%1: no network address is configured").arg(dispositivo);
    QTcpSocket s;
    s.connectToHost(host, quint16(porta));
    if (!s.waitForConnected(timeoutMs)) {
        // A timeout gets a short wording, and any other failure uses the socket's own error text.
        const QString motivo = s.error() == QAbstractSocket::SocketTimeoutError ? QStringLiteral("no answer") : s.errorString();
        s.abort();
        // The port is an int, so it is added with a separate arg() after the two strings.
        return QStringLiteral("%1: %2:%3 does not answer (%4)").arg(dispositivo, host).arg(porta).arg(motivo);
    }
    s.abort();
    return {};
}

} // namespace

QStringList probeStationDevices(const TParametrizacaoPeriferico& p, int timeoutMs)
{
    QStringList problemas;
    const auto anotar = [&](const QString& problema) {
        if (!problema.isEmpty()) problemas << problema;
    };
    if (p.TipoLeitor == QLatin1String("S")) anotar(portaSerial(QStringLiteral("tag reader"), p.PortaComunicacaoLeitor));
    // The pH meter is checked only when the terminal has one and its type is "S".
    if (p.TerminalPossuiLeitorPH == 1 && p.TipoLeitorPH == QLatin1String("S"))
        anotar(portaSerial(QStringLiteral("pH meter"), p.PortaComunicacaoLeitorPH));
    // For the scale, "I" means a TCP check and "S" means a serial check, the latter only when
    // TerminalSemPortaSerial is 0; any other value is not checked.
    if (p.balancaComunicacao == QLatin1String("I"))
        anotar(enderecoRede(QStringLiteral("scale"), p.balancaIP, p.balancaIpPorta, timeoutMs));
    else if (p.balancaComunicacao == QLatin1String("S") && p.TerminalSemPortaSerial == 0)
        anotar(portaSerial(QStringLiteral("scale"), p.PortaComunicacao));
    return problemas;
}

} // namespace zanto::devices
