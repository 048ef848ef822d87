/*
 * Opens, probes, closes and configures the scale, tag-reader and pH-meter ports that a
 * TParametrizacaoPeriferico describes, and cuts pH values out of meter packets. Opening a port
 * first closes it through fecharPorta, which saves the serial settings to PORT.INI in
 * pastaTrabalho. It then checks availability with a throwaway exclusive open before it applies the
 * settings and opens the port for real. Scale detection probes candidate names with
 * testarPortaSerial and skips the devices that readerDevices lists. It passes a found port to the
 * hook held in g_gravador, and failures surface through the installed Notificador.
 */
#include "devices/Rotinas.h"

#include "devices/ConversaoNumero.h"
#include "devices/DataPacket.h"
#include "devices/NomePorta.h"
#include "devices/Notificador.h"
#include "devices/Texto.h"
#include "platform/NomeDispositivo.h"
#include "platform/PastaTemporaria.h"
#include "platform/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QSerialPort>
#include <QSettings>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <cmath>

namespace zanto::devices::Rotinas {

namespace {

// The context lupdate files this namespace's texts under.
QString tr(const char* texto)
{
    // Every user-visible text in this namespace goes through this wrapper, so the strings share
    // one translation context.
    return QCoreApplication::translate("zanto::devices::Rotinas", texto);
}

// Device warnings carry tituloAdvertencia; the scale-not-found message in
// detectarPortaSerialBalanca is the only one here that uses tituloAviso.
void advertir(const QString& texto)
{
    Notificador::atual().advertencia(texto, Notificador::tituloAdvertencia());
}

// Empty until definirGravadorPortaSerial is called, and gravarPortaSerialBalanca does nothing
// while it is empty.
GravadorPortaSerial g_gravador;

// Host and port of a TCP client as configured, kept on the object for the messages.
const char* const PropHost = "zantoHost";
const char* const PropPorta = "zantoPorta";

QString enderecoCliente(const QObject* cliente)
{
    // Reads the properties set by abrirPortaBalanca. On a client that never went through that
    // function both are unset, which gives an empty host and port 0, i.e. ":0".
    return cliente->property(PropHost).toString() + u':' + QString::number(cliente->property(PropPorta).toInt());
}

// The five serial settings as one value, so the scale and both reader variants share
// aplicarConfiguracao.
struct ConfiguracaoSerial
{
    int baud;
    int dados;
    double parada;
    TParidadePeriferico paridade;
    TControleFluxo fluxo;
};

// Settings that are not in the accepted lists leave the port's current value.
void aplicarConfiguracao(QSerialPort* porta, const ConfiguracaoSerial& c, std::initializer_list<int> baudsAceitos)
{
    // A rate outside the list, e.g. 1200 for a reader, is skipped without any warning.
    for (int b : baudsAceitos)
        if (b == c.baud)
            porta->setBaudRate(c.baud);
    // Data bits outside 5–8, including the 0 that a NULL column reads as, keep the port's current
    // setting.
    switch (c.dados) {
    case 5: porta->setDataBits(QSerialPort::Data5); break;
    case 6: porta->setDataBits(QSerialPort::Data6); break;
    case 7: porta->setDataBits(QSerialPort::Data7); break;
    case 8: porta->setDataBits(QSerialPort::Data8); break;
    default: break;
    }
    // Stop bits are always written. Exactly 1.0 and 1.5 map to their own modes, and any other
    // value, 2.0 or 0 alike, selects two stop bits.
    if (c.parada == 1.0)
        porta->setStopBits(QSerialPort::OneStop);
    else if (c.parada == 1.5)
        porta->setStopBits(QSerialPort::OneAndHalfStop);
    else
        porta->setStopBits(QSerialPort::TwoStop);
    // There is no default branch, so a value matching no enumerator leaves parity unchanged; the
    // same holds for flow control below.
    switch (c.paridade) {
    case TParidadePeriferico::ppNenhum: porta->setParity(QSerialPort::NoParity); break;
    case TParidadePeriferico::ppPar: porta->setParity(QSerialPort::EvenParity); break;
    case TParidadePeriferico::ppImpar: porta->setParity(QSerialPort::OddParity); break;
    case TParidadePeriferico::ppMarca: porta->setParity(QSerialPort::MarkParity); break;
    case TParidadePeriferico::ppEspaco: porta->setParity(QSerialPort::SpaceParity); break;
    }
    switch (c.fluxo) {
    case TControleFluxo::cfNenhum: porta->setFlowControl(QSerialPort::NoFlowControl); break;
    case TControleFluxo::cfHardware: porta->setFlowControl(QSerialPort::HardwareControl); break;
    case TControleFluxo::cfSoftware: porta->setFlowControl(QSerialPort::SoftwareControl); break;
    }
}

bool abrirLeitor(QSerialPort* porta, DataPacket* pacote, const QString& nome, const ConfiguracaoSerial& c,
                 const QString& inicio, const QString& fim)
{
    if (!porta)
        return false;
    // Closing first keeps this program's own handle from making the exclusive probe below report
    // the port as absent. It also saves the outgoing settings to PORT.INI.
    fecharPorta(porta);
    if (!portaSerialExiste(nome)) {
        advertir(mensagemPortaIndisponivel(nome));
        return false;
    }
    // The configured name goes through NomePorta::resolver, the same resolution the probe used.
    porta->setPortName(NomePorta::resolver(nome));
    // Readers accept a narrower set of rates than the scale, up to 38400.
    aplicarConfiguracao(porta, c, {2400, 4800, 9600, 14400, 19200, 38400});
    // A null pacote is allowed: the port still opens, with no packet framing attached.
    if (pacote) {
        pacote->setComPort(porta);
        pacote->setStartString(inicio);
        pacote->setStopString(fim);
    }
    if (!porta->open(QIODevice::ReadWrite))
        return false;
    // Discards whatever was buffered before the open, so the first read starts fresh.
    porta->clear();
    return true;
}

} // namespace

QString mensagemPortaIndisponivel(const QString& nome)
{
    // Built from two translated halves around the quoted name, so the name never enters the
    // translation.
    return tr("Porta de Comunicação parametrizada ") + u'"' + nome + u'"' + tr(" não existe ou está indisponível.");
}

QString mensagemBalancaNaoLocalizada()
{
    return tr("Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!");
}

bool abrirPortaBalanca(QObject* porta, TParametrizacaoPeriferico p)
{
    fecharPorta(porta);
    if (auto* serial = qobject_cast<QSerialPort*>(porta)) {
        // Name and settings are applied before the blank and existence checks, so a port that then
        // fails still carries the new configuration.
        serial->setPortName(NomePorta::resolver(p.PortaComunicacao));
        aplicarConfiguracao(serial, {p.BitsSegundos, p.BitsDados, p.BitsParada, p.Paridade, p.ControleFluxo},
                            {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200,
                             128000, 256000});
        // A blank port name fails quietly, without the unavailable-port warning that the next
        // check would give.
        if (p.PortaComunicacao.isEmpty())
            return false;
        if (!portaSerialExiste(p.PortaComunicacao)) {
            advertir(mensagemPortaIndisponivel(p.PortaComunicacao));
            return false;
        }
        if (!serial->open(QIODevice::ReadWrite))
            return false;
        serial->clear();
        return true;
    }
    // Error text is collected first and shown once at the end. Every TCP path returns false,
    // including a successful start, because the connection finishes later.
    if (auto* cliente = qobject_cast<QTcpSocket*>(porta)) {
        // Drops any earlier connection at once; the 250 ms sleep that follows blocks the calling
        // thread.
        cliente->abort();
        QThread::msleep(250);
        // Host and port are stored before validation, so the warning below and
        // verificarConexaoBalanca show the configured address even when it is rejected.
        cliente->setProperty(PropHost, p.balancaIP);
        cliente->setProperty(PropPorta, p.balancaIpPorta);
        QString erro;
        if (p.balancaIP.trimmed().isEmpty())
            erro = tr("Endereço da balança não informado.");
        else if (p.balancaIpPorta < 1 || p.balancaIpPorta > 65535)
            erro = tr("Porta TCP inválida.");
        if (erro.isEmpty())
            cliente->connectToHost(p.balancaIP.trimmed(), quint16(p.balancaIpPorta));
        // connectToHost normally returns while still connecting. Only a client that is already
        // back in the unconnected state counts as an immediate failure, reported with Qt's error
        // text.
        if (erro.isEmpty() && cliente->state() == QAbstractSocket::UnconnectedState)
            erro = cliente->errorString();
        if (!erro.isEmpty())
            advertir(tr("Não foi possível abrir a porta de comunicação ") + u'"' + enderecoCliente(cliente) + u'"'
                     + u'\r' + erro);
        return false;
    }
    // Reached for anything that is neither a serial port nor a TCP client, including a null
    // pointer.
    advertir(tr("Dispositivo desconhecido.") + u'\r' + tr("Entre em contato com o suporte técnico!"));
    return false;
}

bool abrirPortaLeitor(QSerialPort* porta, DataPacket* pacote, TParametrizacaoPeriferico p)
{
    // The two reader variants differ only in which record fields they pass, including the packet's
    // start and stop strings.
    return abrirLeitor(porta, pacote, p.PortaComunicacaoLeitor,
                       {p.BitsSegundosLeitor, p.BitsDadosLeitor, p.BitsParadaLeitor, p.ParidadeLeitor,
                        p.ControleFluxoLeitor},
                       p.StringInicioLeitor, p.StringFimLeitor);
}

bool abrirPortaLeitorPH(QSerialPort* porta, DataPacket* pacote, TParametrizacaoPeriferico p)
{
    return abrirLeitor(porta, pacote, p.PortaComunicacaoLeitorPH,
                       {p.BitsSegundosLeitorPH, p.BitsDadosLeitorPH, p.BitsParadaLeitorPH, p.ParidadeLeitorPH,
                        p.ControleFluxoLeitorPH},
                       p.StringInicioLeitorPH, p.StringFimLeitorPH);
}

void fecharPorta(QObject* porta)
{
    if (auto* serial = qobject_cast<QSerialPort*>(porta)) {
        // A closed serial port is left alone, so PORT.INI is not rewritten with settings that were
        // never used.
        if (!serial->isOpen())
            return;
        // A blank folder selects pastaTrabalho, so every close of an open port rewrites this
        // port's section there.
        gravarConfiguracaoPorta(serial, QString(), QStringLiteral("PORT.INI"));
        serial->clear();
        serial->close();
    } else if (auto* socket = qobject_cast<QAbstractSocket*>(porta)) {
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->abort();
    }
}

void gravarConfiguracaoPorta(QObject* porta, const QString& pasta, const QString& arquivo)
{
    auto* serial = qobject_cast<QSerialPort*>(porta);
    if (!serial)
        return;
    // A folder made only of spaces counts as blank.
    const QString base = pasta.trimmed().isEmpty() ? pastaTrabalho() : pasta;
    const QString caminho = QDir(base).filePath(arquivo);
    QSettings ini(caminho, QSettings::IniFormat);
    // One section per port; '/' would nest groups.
    QString secao = serial->portName();
    // For example, /dev/ttyUSB0 becomes section _dev_ttyUSB0, while COM3 stays COM3.
    secao.replace(u'/', u'_');
    ini.beginGroup(secao);
    ini.setValue(QStringLiteral("Port"), serial->portName());
    ini.setValue(QStringLiteral("BaudRate"), serial->baudRate());
    // Enums are stored as their Qt integer values, e.g. Data8 as 8 and NoParity as 0.
    ini.setValue(QStringLiteral("DataBits"), int(serial->dataBits()));
    ini.setValue(QStringLiteral("StopBits"), int(serial->stopBits()));
    ini.setValue(QStringLiteral("Parity"), int(serial->parity()));
    ini.setValue(QStringLiteral("FlowControl"), int(serial->flowControl()));
    ini.endGroup();
    // Writes the file now instead of waiting for the QSettings destructor.
    ini.sync();
}

bool portaSerialExiste(const QString& nome)
{
    if (nome.trimmed().isEmpty())
        return false;
    // An exclusive open: a port held by anyone, this program included, reads as absent.
    QSerialPort teste;
    teste.setPortName(NomePorta::resolver(nome));
    if (!teste.open(QIODevice::ReadWrite))
        return false;
    teste.close();
    return true;
}

QObject* verificarConexaoBalanca(QTcpSocket* cliente, std::function<void(bool)> concluido, int prazoMs)
{
    // A null client reports nothing and returns nullptr, the same value as an already-reported
    // check.
    if (!cliente)
        return nullptr;
    // When already connected, concluido runs synchronously and no watcher is created.
    if (cliente->state() == QAbstractSocket::ConnectedState) {
        if (concluido)
            concluido(true);
        return nullptr;
    }
    // The watcher lives on the client: if the client goes first, nothing is reported.
    auto* vigia = new QObject(cliente);
    auto terminar = [cliente, vigia, concluido](bool conectado) {
        // The flag makes terminar act only once, even when an error and the timer both fire before
        // the deferred deletion disconnects them.
        if (vigia->property("concluido").toBool())
            return;
        vigia->setProperty("concluido", true);
        // deleteLater rather than delete, because terminar runs inside a slot whose context object
        // is vigia.
        vigia->deleteLater();
        if (!conectado)
            advertir(mensagemPortaIndisponivel(enderecoCliente(cliente)));
        if (concluido)
            concluido(conectado);
    };
    QObject::connect(cliente, &QAbstractSocket::connected, vigia, [terminar] { terminar(true); });
    // Errors that leave the socket in any other state do not end the check; the timer settles
    // those.
    QObject::connect(cliente, &QAbstractSocket::errorOccurred, vigia, [cliente, terminar] {
        if (cliente->state() == QAbstractSocket::UnconnectedState)
            terminar(false);
    });
    // A negative deadline becomes 0 and fires on the next event-loop pass. The timer's context is
    // vigia, so deleting vigia cancels the deadline.
    QTimer::singleShot(std::max(0, prazoMs), vigia, [cliente, terminar] {
        // Reports the state at the deadline instead of assuming failure.
        terminar(cliente->state() == QAbstractSocket::ConnectedState);
    });
    return vigia;
}

QString testarPortaSerial(QSerialPort* porta, const QString& nome)
{
    // Closes whatever was open first, so a probe never leaves the previous name open.
    porta->close();
    porta->setPortName(NomePorta::resolver(nome));
    // A name that cannot be opened gives an empty string, the same as a silent port, and leaves
    // the port closed.
    if (!porta->open(QIODevice::ReadWrite))
        return {};
    // 31 waits of 4 ms make the roughly 124 ms window. The loop returns the first nonempty chunk,
    // at most 1024 bytes, decoded as Latin-1.
    for (int vez = 0; vez < 31; ++vez) {
        porta->waitForReadyRead(4);
        const QByteArray lido = porta->read(1024);
        if (!lido.isEmpty())
            return QString::fromLatin1(lido);
        // A timeout is the normal result of an empty wait; any other error ends the probe early.
        if (porta->error() != QSerialPort::NoError && porta->error() != QSerialPort::TimeoutError)
            return {};
    }
    // After success or silence the port stays open on the probed name, and
    // detectarPortaSerialBalanca relies on that to keep a found port open.
    return {};
}

QStringList readerDevices(const TParametrizacaoPeriferico& p)
{
    QStringList r;
    const auto incluir = [&r](const QString& tipo, const QString& nome) {
        const QString id = zanto::platform::NomeDispositivo::serialIdentity(NomePorta::resolver(nome));
        // Only type "S" entries count. A name with no identity, or an identity already listed, is
        // skipped, so two records on one device give one entry.
        if (tipo == u"S" && !id.isEmpty() && !r.contains(id))
            r << id;
    };
    incluir(p.TipoLeitor, p.PortaComunicacaoLeitor);
    incluir(p.TipoLeitorPH, p.PortaComunicacaoLeitorPH);
    return r;
}

bool isReaderDevice(const TParametrizacaoPeriferico& p, const QString& nome)
{
    const QString id = zanto::platform::NomeDispositivo::serialIdentity(NomePorta::resolver(nome));
    // Comparing identities, not names, catches two names that resolve to the same device.
    return !id.isEmpty() && readerDevices(p).contains(id);
}

void detectarPortaSerialBalanca(TParametrizacaoPeriferico p, QSerialPort* porta)
{
    // Runs only when the item's flag is exactly 1 and a port was given.
    if (p.detectar_porta_serial != 1 || !porta)
        return;
    // A reader's port is skipped even while its device is closed: it opens later, or again
    // after a dialog, and must find its port free.
    const QStringList leitores = readerDevices(p);
    const auto livre = [&leitores](const QString& nome) {
        return !leitores.contains(zanto::platform::NomeDispositivo::serialIdentity(NomePorta::resolver(nome)));
    };
    // The current name wins when no reader uses it and it answers. It is then left open as the
    // probe left it, without the clear used below.
    if (livre(porta->portName()) && !testarPortaSerial(porta, porta->portName()).isEmpty())
        return;
    // Candidates are tried from COM1 to COM20 in order; the first that no reader uses and that
    // sends any text is taken.
    for (int n = 1; n <= 20; ++n) {
        const QString nome = QStringLiteral("COM%1").arg(n);
        if (!livre(nome) || testarPortaSerial(porta, nome).isEmpty())
            continue;
        // Only a change is saved. A configured " com3 ", trimmed and upper-cased, equals COM3, so
        // finding COM3 writes nothing.
        if (nome != p.PortaComunicacao.trimmed().toUpper())
            gravarPortaSerialBalanca(p, nome);
        porta->clear(); // the probe's text is not a reading
        return;
    }
    // Not found: do not keep some other device open.
    porta->close();
    Notificador::atual().advertencia(mensagemBalancaNaoLocalizada(), Notificador::tituloAviso());
}

void definirGravadorPortaSerial(GravadorPortaSerial g)
{
    // Replaces any earlier hook; an empty function turns storing off.
    g_gravador = std::move(g);
}

void gravarPortaSerialBalanca(TParametrizacaoPeriferico p, const QString& nome)
{
    if (nome.trimmed().isEmpty() || !g_gravador)
        return;
    g_gravador(p.id_parametro_balanca_item, nome);
}

QString pastaTrabalho()
{
    const QString temp = zanto::platform::PastaTemporaria::caminho();
    // Falls back to caminhoReserva, taken as given, when the temporary folder is unknown;
    // otherwise uses TARVENIX under the temporary folder.
    QString pasta = temp.isEmpty() ? zanto::platform::PastaTemporaria::caminhoReserva()
                                   : QDir(temp).filePath(QStringLiteral("TARVENIX"));
    // The trailing '/' lets callers append file names directly.
    if (!pasta.endsWith(u'/'))
        pasta += u'/';
    // makeFolder runs on every call, so the folder exists before PORT.INI or any other file is
    // written there.
    zanto::platform::PrivateFiles::makeFolder(pasta);
    return pasta;
}

double extrairMedicaoPH(const TParametrizacaoPeriferico& p, const QString& texto)
{
    return extrairMedicaoPH(p, texto, ConversaoNumero::separadorLocal());
}

double extrairMedicaoPH(const TParametrizacaoPeriferico& p, const QString& texto, QChar separadorDecimal)
{
    // A failed conversion becomes 0.0, the same as a real reading of 0.
    return parsePhReading(p, texto, separadorDecimal).value_or(0.0);
}

std::optional<double> parsePhReading(const TParametrizacaoPeriferico& p, const QString& texto)
{
    return parsePhReading(p, texto, ConversaoNumero::separadorLocal());
}

std::optional<double> parsePhReading(const TParametrizacaoPeriferico& p, const QString& texto,
                                     QChar separadorDecimal)
{
    // Cuts the field at the configured start and length; every later step sees only this slice.
    QString campo = Texto::copiar(texto, p.PosicaoInicioMedicaoPH, p.TamanhoMedicaoPH);
    // Only the first ',' and the first '.' are dropped, so "7.25" becomes "725" and "1.234,5"
    // becomes "12345". The decimal point comes from NumeroDecimaisMedicaoPH instead.
    Texto::removerPrimeiro(campo, u',');
    Texto::removerPrimeiro(campo, u'.');
    const auto valor = ConversaoNumero::converter(campo, separadorDecimal);
    if (!valor)
        return std::nullopt;
    // For example, 725 with NumeroDecimaisMedicaoPH 2 gives 725 / 100 = 7.25, and with 0 decimals
    // the raw 725 is returned.
    const double r = *valor / std::pow(10.0, p.NumeroDecimaisMedicaoPH);
    // A power that underflows to 0, e.g. −400 decimals, would give an infinite value, so
    // non-finite results are refused like failed conversions.
    if (!std::isfinite(r))
        return std::nullopt;
    return r;
}

QString invalidPhReadingMessage(const QString& texto)
{
    // The packet text is appended untranslated, exactly as received.
    return tr("Leitura de PH inválida: ") + texto;
}

QString somenteDigitos(const QString& texto)
{
    return Texto::somenteDigitos(texto);
}

} // namespace zanto::devices::Rotinas
