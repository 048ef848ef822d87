#include "devices/DeviceLink.h"

#include "devices/ConfiguracaoBalanca.h"
#include "devices/NomePorta.h"
#include "devices/Notificador.h"
#include "devices/Rotinas.h"

#include <QSerialPort>
#include <QTcpSocket>

#include <algorithm>

namespace zanto::devices {

namespace {
// A reconnection attempt that neither connects nor fails within this time counts as failed
// (a host that went away silently keeps a connect pending for minutes).
constexpr int PrazoTentativaRedeMs = 3000;
}

DeviceLink::DeviceLink(Kind kind, QObject* parent)
    : QObject(parent), m_kind(kind)
{
    m_serial = new QSerialPort(this);
    // Unplugged adapter: a resource error; a pseudo-terminal whose other side closed: a read
    // error on every notification. Either way the port is useless until it is opened again; it is
    // closed outside the port's own notification.
    connect(m_serial, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        const bool perdida = e == QSerialPort::ResourceError || e == QSerialPort::ReadError;
        if (perdida && m_ativo && !m_rede && m_serial->isOpen())
            QMetaObject::invokeMethod(this, &DeviceLink::aoPerder, Qt::QueuedConnection);
    });
    // Whoever closes the port, the lamp shows it.
    connect(m_serial, &QIODevice::aboutToClose, this, [this] {
        m_silencio.stop();
        definirUp(false);
    });
    connect(&m_pacote, &DataPacket::Packet, this, &DeviceLink::aoPacote);

    m_tentativa.setSingleShot(true);
    connect(&m_tentativa, &QTimer::timeout, this, &DeviceLink::tentar);
    m_silencio.setSingleShot(true);
    connect(&m_silencio, &QTimer::timeout, this, [this] {
        definirUp(false);
        // A scale switched off and on again leaves a connection that only the silence betrays:
        // connect anew (quietly: a silent device is shown by its lamp, not by a message).
        if (m_ativo && m_rede)
            perder(false);
    });
    m_prazoRede.setSingleShot(true);
    connect(&m_prazoRede, &QTimer::timeout, this, [this] {
        if (m_ativo && m_rede && m_cliente && m_cliente->state() != QAbstractSocket::ConnectedState)
            aoPerder();
    });
}

DeviceLink::~DeviceLink()
{
    // Going away is not a device going away: no warning, no lamp, no attempt.
    blockSignals(true);
    disconnect(m_serial, nullptr, this, nullptr);
    if (m_cliente)
        disconnect(m_cliente, nullptr, this, nullptr);
    fecharComponentes();
    m_pacote.setComPort(nullptr);
}

QTcpSocket* DeviceLink::cliente()
{
    if (!m_cliente) {
        m_cliente = new QTcpSocket(this);
        connect(m_cliente, &QAbstractSocket::connected, this, [this] {
            if (m_ativo && m_rede)
                aoAbrir();
        });
        // A connection this link aborts itself is not a loss to report.
        connect(m_cliente, &QAbstractSocket::disconnected, this, [this] {
            if (m_ativo && m_rede && !m_abortando)
                QMetaObject::invokeMethod(this, &DeviceLink::aoPerder, Qt::QueuedConnection);
        });
        connect(m_cliente, &QAbstractSocket::errorOccurred, this, [this] {
            if (m_ativo && m_rede && !m_abortando && m_cliente->state() == QAbstractSocket::UnconnectedState)
                QMetaObject::invokeMethod(this, &DeviceLink::aoPerder, Qt::QueuedConnection);
        });
    }
    return m_cliente;
}

void DeviceLink::setSilenceTimeoutMs(int ms)
{
    m_silencioMs = std::max(0, ms);
    if (!isOpen())
        return;
    if (m_silencioMs == 0) {
        m_silencio.stop();
        definirUp(true);
    } else {
        m_silencio.start(m_silencioMs);
    }
}

void DeviceLink::setRetryDelays(int firstMs, int maxMs)
{
    m_primeiraEsperaMs = std::max(1, firstMs);
    m_maiorEsperaMs = std::max(m_primeiraEsperaMs, maxMs);
    m_proximaEsperaMs = m_primeiraEsperaMs;
}

bool DeviceLink::isOpen() const
{
    if (m_rede)
        return m_cliente && m_cliente->state() == QAbstractSocket::ConnectedState;
    return m_serial->isOpen();
}

void DeviceLink::configurarPacote(const TParametrizacaoPeriferico& p)
{
    switch (m_kind) {
    case Kind::TagReader:
        m_pacote.setStartString(p.StringInicioLeitor);
        ConfiguracaoBalanca::configurarPacoteLeitor(m_pacote);
        break;
    case Kind::PhMeter:
        m_pacote.setStartString(p.StringInicioLeitorPH);
        ConfiguracaoBalanca::configurarPacoteLeitor(m_pacote);
        break;
    case Kind::Scale:
        // The same framing on the network as on a serial line: TCP does not keep frames.
        ConfiguracaoBalanca::configurarPacoteBalanca(m_pacote, p);
        break;
    }
}

bool DeviceLink::open(const TParametrizacaoPeriferico& p)
{
    fecharComponentes();
    m_ativo = true;
    m_avisado = true; // the routines warn about the first opening themselves
    m_proximaEsperaMs = m_primeiraEsperaMs;
    m_rede = false;

    if (m_kind == Kind::Scale && p.balancaComunicacao == u"I") {
        m_rede = true;
        m_host = p.balancaIP.trimmed();
        m_porta = quint16(std::clamp(p.balancaIpPorta, 0, 65535));
        m_nome = QStringLiteral("%1:%2").arg(p.balancaIP).arg(p.balancaIpPorta);
        QTcpSocket* c = cliente();
        m_pacote.setComPort(c);
        configurarPacote(p);
        Rotinas::abrirPortaBalanca(c, p);
        if (m_host.isEmpty() || p.balancaIpPorta < 1 || p.balancaIpPorta > 65535) {
            m_ativo = false; // nothing that a later attempt could reach
            return false;
        }
        m_verificacao = Rotinas::verificarConexaoBalanca(c, [this](bool conectado) {
            // Too slow to connect: counts as a failed attempt (already warned by the check).
            if (!conectado && m_ativo && m_rede)
                aoPerder();
        });
        if (c->state() == QAbstractSocket::UnconnectedState) {
            agendarTentativa();
            return false;
        }
        return true;
    }

    bool aberto = false;
    switch (m_kind) {
    case Kind::TagReader:
        m_nome = p.PortaComunicacaoLeitor;
        aberto = Rotinas::abrirPortaLeitor(m_serial, &m_pacote, p);
        break;
    case Kind::PhMeter:
        m_nome = p.PortaComunicacaoLeitorPH;
        aberto = Rotinas::abrirPortaLeitorPH(m_serial, &m_pacote, p);
        break;
    case Kind::Scale:
        if (p.balancaComunicacao != u"S") {
            m_ativo = false;
            m_nome.clear();
            return false;
        }
        m_nome = p.PortaComunicacao;
        Rotinas::abrirPortaBalanca(m_serial, p);
        Rotinas::detectarPortaSerialBalanca(p, m_serial);
        aberto = m_serial->isOpen();
        break;
    }
    // The routines attach the splitter only when the port exists; attempts need it anyway.
    m_pacote.setComPort(m_serial);
    configurarPacote(p);
    m_caminho = aberto ? m_serial->portName() : NomePorta::resolver(m_nome);
    if (aberto) {
        aoAbrir();
        return true;
    }
    if (m_nome.trimmed().isEmpty())
        m_ativo = false; // no port configured: nothing to wait for
    else if (m_kind == Kind::Scale && Rotinas::isReaderDevice(p, m_nome))
        m_ativo = false; // a reader's port: waiting for it would take it from the reader
    else
        agendarTentativa();
    return false;
}

void DeviceLink::close()
{
    fecharComponentes();
}

void DeviceLink::fecharComponentes()
{
    m_ativo = false;
    m_tentativa.stop();
    m_silencio.stop();
    m_prazoRede.stop();
    delete m_verificacao; // a check still pending must not warn about a link closed on purpose
    if (m_serial->isOpen())
        Rotinas::fecharPorta(m_serial);
    if (m_cliente)
        Rotinas::fecharPorta(m_cliente);
    m_pacote.limpar();
    definirUp(false);
}

void DeviceLink::clearBuffers()
{
    m_pacote.limpar();
    if (!m_rede && m_serial->isOpen())
        m_serial->clear();
}

void DeviceLink::aoAbrir()
{
    m_tentativa.stop();
    m_prazoRede.stop();
    m_pacote.limpar();
    m_proximaEsperaMs = m_primeiraEsperaMs;
    m_avisado = false;
    if (m_silencioMs == 0)
        definirUp(true);
    else
        m_silencio.start(m_silencioMs); // green with the first frame
}

void DeviceLink::aoPerder()
{
    perder(true);
}

void DeviceLink::perder(bool avisar)
{
    if (!m_ativo)
        return;
    m_silencio.stop();
    m_prazoRede.stop();
    if (m_rede) {
        if (m_cliente && m_cliente->state() != QAbstractSocket::UnconnectedState) {
            m_abortando = true;
            m_cliente->abort();
            m_abortando = false;
        }
    } else if (m_serial->isOpen()) {
        // Not fecharPorta: the device is gone, there is nothing to flush or to store.
        m_serial->close();
    }
    m_pacote.limpar();
    definirUp(false);
    if (avisar && !m_avisado) {
        m_avisado = true;
        Notificador::atual().advertencia(Rotinas::mensagemPortaIndisponivel(m_nome), Notificador::tituloAdvertencia());
    }
    agendarTentativa();
}

void DeviceLink::agendarTentativa()
{
    if (!m_ativo || m_tentativa.isActive())
        return;
    const int espera = m_proximaEsperaMs;
    m_tentativa.start(espera);
    m_proximaEsperaMs = std::min(m_proximaEsperaMs * 2, m_maiorEsperaMs);
    emit retryScheduled(espera);
}

void DeviceLink::tentar()
{
    if (!m_ativo)
        return;
    if (m_rede) {
        QTcpSocket* c = cliente();
        m_abortando = true;
        c->abort();
        m_abortando = false;
        m_prazoRede.start(PrazoTentativaRedeMs);
        c->connectToHost(m_host, m_porta); // the outcome comes back as a signal
        return;
    }
    m_serial->setPortName(m_caminho);
    if (m_serial->open(QIODevice::ReadWrite)) {
        m_serial->clear();
        aoAbrir();
    } else {
        agendarTentativa();
    }
}

void DeviceLink::aoPacote(const QString& texto)
{
    if (m_silencioMs > 0) {
        definirUp(true);
        m_silencio.start(m_silencioMs);
    }
    emit packet(texto);
}

void DeviceLink::definirUp(bool up)
{
    if (m_up == up)
        return;
    m_up = up;
    emit linkChanged(up);
}

} // namespace zanto::devices
