/*
 * Listens to a station's devices and prints each reading as one tab-separated line: a serial tag
 * reader ("tag"), a serial pH meter ("ph") and a scale on a serial port or TCP ("scale", with
 * weight and stability). abrir opens only the devices the parameters enable. It connects each
 * device's DataPacket to a lambda that formats the reading through imprimir, and it returns one
 * description per opened device. imprimir stops after m_limite lines when a limit is set, and it
 * emits limiteAtingido when the last of those lines is printed. A serial device that vanishes is
 * warned about and closed, and a TCP scale warns when it disconnects.
 */
#include "Escuta.h"

#include "devices/ConfiguracaoBalanca.h"
#include "devices/NomePorta.h"
#include "devices/Notificador.h"
#include "devices/Rotinas.h"

#include <QTextStream>

using namespace zanto::devices;

namespace {

void avisar(const QString& texto)
{
    Notificador::atual().advertencia(texto, Notificador::tituloAdvertencia());
}

// A device that vanishes is reported once; the other devices go on.
void vigiarSerial(QSerialPort& porta, const QString& nome)
{
    // Only ResourceError, a device that became unavailable, is handled. Closing the port after the
    // warning stops further errors from it.
    QObject::connect(&porta, &QSerialPort::errorOccurred, &porta, [&porta, nome](QSerialPort::SerialPortError e) {
        if (e != QSerialPort::ResourceError)
            return;
        avisar(Rotinas::mensagemPortaIndisponivel(nome));
        porta.close();
    });
}

} // namespace

Escuta::Escuta(const TParametrizacaoPeriferico& parametro, QTextStream& saida)
    : m_p(parametro), m_saida(saida)
{
}

Escuta::~Escuta()
{
    // Closing is not a device vanishing.
    disconnect(&m_clienteBalanca, nullptr, this, nullptr);
    for (QObject* porta : {static_cast<QObject*>(&m_portaBalanca), static_cast<QObject*>(&m_clienteBalanca),
                           static_cast<QObject*>(&m_portaLeitor), static_cast<QObject*>(&m_portaPH)})
        Rotinas::fecharPorta(porta);
}

void Escuta::imprimir(const QString& linha)
{
    if (m_limite > 0 && m_linhas >= m_limite)
        return;
    m_saida << linha << '\n';
    // Each line is flushed so a reader of the output sees readings as they arrive.
    m_saida.flush();
    if (m_limite > 0 && ++m_linhas == m_limite)
        emit limiteAtingido();
}

QStringList Escuta::abrir()
{
    QStringList abertos;
    // A station without serial ports still reads a network scale.
    const bool serial = m_p.TerminalSemPortaSerial == 0;

    if (serial && m_p.TipoLeitor == u"S" && Rotinas::abrirPortaLeitor(&m_portaLeitor, &m_pacoteLeitor, m_p)) {
        ConfiguracaoBalanca::configurarPacoteLeitor(m_pacoteLeitor);
        connect(&m_pacoteLeitor, &DataPacket::Packet, this,
                [this](const QString& t) { imprimir(QStringLiteral("tag\t") + t.trimmed()); });
        vigiarSerial(m_portaLeitor, m_p.PortaComunicacaoLeitor);
        abertos << QStringLiteral("tag reader on %1").arg(NomePorta::resolver(m_p.PortaComunicacaoLeitor));
    }

    if (serial && m_p.TerminalPossuiLeitorPH == 1 && m_p.TipoLeitorPH == u"S"
        && Rotinas::abrirPortaLeitorPH(&m_portaPH, &m_pacotePH, m_p)) {
        ConfiguracaoBalanca::configurarPacoteLeitor(m_pacotePH);
        connect(&m_pacotePH, &DataPacket::Packet, this, [this](const QString& t) {
            // The pH value prints with two decimals, so 5.8 shows as "5.80".
            imprimir(QStringLiteral("ph\t") + QString::number(Rotinas::extrairMedicaoPH(m_p, t.trimmed()), 'f', 2));
        });
        vigiarSerial(m_portaPH, m_p.PortaComunicacaoLeitorPH);
        abertos << QStringLiteral("pH meter on %1").arg(NomePorta::resolver(m_p.PortaComunicacaoLeitorPH));
    }

    const QString balanca = abrirBalanca();
    if (!balanca.isEmpty()) {
        ConfiguracaoBalanca::configurarObjBalanca(m_balanca, m_p);
        ConfiguracaoBalanca::configurarPacoteBalanca(m_pacoteBalanca, m_p);
        connect(&m_pacoteBalanca, &DataPacket::Packet, this, [this](const QString& t) {
            m_balanca.processarString(t);
            if (m_balanca.QuadroDanificado()) {
                imprimir(QStringLiteral("scale\tdamaged frame"));
                return;
            }
            // The weight is printed with three decimals and stability as 0 or 1, for example
            // "scale\t245.500\t1".
            imprimir(QStringLiteral("scale\t%1\t%2")
                         .arg(QString::number(m_balanca.Peso(), 'f', 3))
                         .arg(int(m_balanca.PesoEstavel())));
        });
        abertos << balanca;
    }
    return abertos;
}

QString Escuta::abrirBalanca()
{
    if (m_p.balancaComunicacao == u"S" && m_p.TerminalSemPortaSerial == 0) {
        Rotinas::abrirPortaBalanca(&m_portaBalanca, m_p);
        Rotinas::detectarPortaSerialBalanca(m_p, &m_portaBalanca);
        // Success is judged by whether the port is open after opening and detection.
        if (!m_portaBalanca.isOpen())
            return {};
        m_pacoteBalanca.setComPort(&m_portaBalanca);
        vigiarSerial(m_portaBalanca, m_p.PortaComunicacao);
        return QStringLiteral("scale on %1").arg(m_portaBalanca.portName());
    }
    if (m_p.balancaComunicacao == u"I") {
        Rotinas::abrirPortaBalanca(&m_clienteBalanca, m_p);
        // The tool has no screen to keep alive: it may block until the connection is up,
        // then reports a missing scale with the screens' warning.
        if (!m_clienteBalanca.waitForConnected(Rotinas::PrazoConexaoBalancaMs)) {
            avisar(Rotinas::mensagemPortaIndisponivel(QStringLiteral("%1:%2").arg(m_p.balancaIP).arg(m_p.balancaIpPorta)));
            return {};
        }
        // Frames are cut by the configured start and stop characters, as on a serial line.
        m_pacoteBalanca.setComPort(&m_clienteBalanca);
        const QString endereco = QStringLiteral("%1:%2").arg(m_p.balancaIP).arg(m_p.balancaIpPorta);
        // A later drop of the connection warns with the same host:port text.
        connect(&m_clienteBalanca, &QTcpSocket::disconnected, this,
                [endereco] { avisar(Rotinas::mensagemPortaIndisponivel(endereco)); });
        return QStringLiteral("scale on %1").arg(endereco);
    }
    return {};
}
