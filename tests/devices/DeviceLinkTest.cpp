// Station devices kept linked: frames through real pseudo-terminals and loopback TCP, the lamp,
// and reopening after the device goes away and comes back.
#include "support/IsolatedWorkFolder.h"
#include "devices/DeviceLink.h"
#include "devices/NomePorta.h"
#include "devices/Notificador.h"
#include "devices/NotificadorTexto.h"
#include "devices/Rotinas.h"
#include "platform/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QSerialPort>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zanto::devices;
using zanto::platform::PseudoTerminal;

namespace {

class Enlace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_buffer.open(QIODevice::ReadWrite);
        Notificador::instalar(&m_notificador);
        NomePorta::definirArquivoEstacao(m_dir.filePath(QStringLiteral("estacao.ini")));
    }
    void TearDown() override
    {
        Notificador::instalar(nullptr);
        NomePorta::definirArquivoEstacao({});
    }
    QString avisos() const { return QString::fromUtf8(m_buffer.data()); }
    int quantosAvisos() const { return avisos().count(QStringLiteral("Advertência")); }
    // A stable name for a device whose pseudo-terminal is replaced, as a USB adapter's path is.
    QString apontar(const QString& alvo)
    {
        const QString link = m_dir.filePath(QStringLiteral("ttyBalanca"));
        QFile::remove(link);
        EXPECT_TRUE(QFile::link(alvo, link));
        return link;
    }
    // The device goes away and so does its path (a pseudo-terminal's number may be taken by
    // another program's terminal at once; an unplugged adapter's node disappears).
    void desligar(std::unique_ptr<PseudoTerminal>& pty)
    {
        pty.reset();
        apontar(m_dir.filePath(QStringLiteral("desligado")));
    }
    static std::unique_ptr<PseudoTerminal> novoPty()
    {
        auto pty = std::make_unique<PseudoTerminal>();
        EXPECT_TRUE(pty->abrir()) << pty->erro().toStdString();
        return pty;
    }
    // Quick attempts keep the tests short; the back-off itself is the same.
    static void tentativasRapidas(DeviceLink& link) { link.setRetryDelays(20, 100); }

    zanto::test::IsolatedWorkFolder m_dir;
    QBuffer m_buffer;
    NotificadorTexto m_notificador{&m_buffer};
};

TParametrizacaoPeriferico leitor(const QString& porta)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.TipoLeitor = QStringLiteral("S");
    p.PortaComunicacaoLeitor = porta;
    p.BitsSegundosLeitor = 9600;
    p.BitsDadosLeitor = 8;
    p.BitsParadaLeitor = 1;
    p.StringInicioLeitor = QStringLiteral("#");
    p.StringFimLeitor = QStringLiteral("$"); // replaced by CR LF, as the entry form does
    return p;
}

TParametrizacaoPeriferico balancaSerial(const QString& porta, int inicio, int fim)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = QStringLiteral("S");
    p.PortaComunicacao = porta;
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    p.CaracterInicio = inicio;
    p.CaracterFim = fim;
    return p;
}

TParametrizacaoPeriferico balancaRede(quint16 porta, int inicio, int fim)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = QStringLiteral("I");
    p.balancaIP = QStringLiteral("127.0.0.1");
    p.balancaIpPorta = porta;
    p.CaracterInicio = inicio;
    p.CaracterFim = fim;
    return p;
}

QStringList textos(const QSignalSpy& spy)
{
    QStringList r;
    for (const auto& args : spy)
        r << args.at(0).toString();
    return r;
}

bool esperarPacotes(QSignalSpy& spy, int n)
{
    return QTest::qWaitFor([&] { return spy.count() >= n; }, 5000);
}

// A silent device (tag reader): green while the port is open; frames between the start string
// and CR LF; close() turns the lamp red and stops everything.
TEST_F(Enlace, LeitorSerialEntregaPacotesELampadaSegueAPorta)
{
    auto pty = novoPty();
    DeviceLink link(DeviceLink::Kind::TagReader);
    QSignalSpy lampada(&link, &DeviceLink::linkChanged);
    QSignalSpy pacotes(&link, &DeviceLink::packet);
    ASSERT_TRUE(link.open(leitor(pty->caminhoEscravo())));
    EXPECT_TRUE(link.isUp());
    ASSERT_EQ(lampada.count(), 1);
    EXPECT_TRUE(lampada.at(0).at(0).toBool());

    pty->escrever("lixo#R0000000000001");
    pty->escrever("11\r\n#R000000000000221\r\n");
    ASSERT_TRUE(esperarPacotes(pacotes, 2));
    EXPECT_EQ(textos(pacotes), QStringList({QStringLiteral("R000000000000111"), QStringLiteral("R000000000000221")}));

    link.close();
    EXPECT_FALSE(link.isUp());
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(link.isActive());
    ASSERT_EQ(lampada.count(), 2);
    EXPECT_FALSE(lampada.at(1).at(0).toBool());

    // Opened again (after a dialog had the reader), then its port closed by someone else: red.
    ASSERT_TRUE(link.open(leitor(pty->caminhoEscravo())));
    EXPECT_TRUE(link.isUp());
    Rotinas::fecharPorta(link.serialPort());
    EXPECT_FALSE(link.isUp());
    ASSERT_EQ(lampada.count(), 4);
    EXPECT_TRUE(avisos().isEmpty());
}

// A continuous device (the scale) with a silence timeout: red until frames flow, red again when
// they stop while the port stays open, green when they come back. Start and stop characters stay
// in the frame.
TEST_F(Enlace, BalancaSerialLampadaSegueOsQuadros)
{
    auto pty = novoPty();
    DeviceLink link(DeviceLink::Kind::Scale);
    link.setSilenceTimeoutMs(150);
    QSignalSpy lampada(&link, &DeviceLink::linkChanged);
    QSignalSpy pacotes(&link, &DeviceLink::packet);
    ASSERT_TRUE(link.open(balancaSerial(pty->caminhoEscravo(), 2, 13)));
    EXPECT_TRUE(link.isOpen());
    EXPECT_FALSE(link.isUp());

    pty->escrever("\x02S 012500\r\x02S 01");
    ASSERT_TRUE(esperarPacotes(pacotes, 1));
    EXPECT_EQ(pacotes.at(0).at(0).toString(), QStringLiteral("\x02S 012500\r"));
    EXPECT_TRUE(link.isUp());

    // Silence: red, the port still open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link.isUp(); }, 5000));
    EXPECT_TRUE(link.isOpen());
    pty->escrever("2600\r");
    ASSERT_TRUE(esperarPacotes(pacotes, 2));
    EXPECT_EQ(pacotes.at(1).at(0).toString(), QStringLiteral("\x02S 012600\r"));
    EXPECT_TRUE(link.isUp());
    EXPECT_EQ(lampada.count(), 3); // green, red, green
    EXPECT_TRUE(avisos().isEmpty());
}

// The pseudo-terminal goes away (as an unplugged adapter does) and a new one appears at the same
// path: red lamp, one warning, reopened on its own, and a fragment left from before is not
// glued to the first frame after.
TEST_F(Enlace, DispositivoSerialRecriadoNoMesmoCaminhoEReaberto)
{
    auto pty = novoPty();
    const QString caminho = apontar(pty->caminhoEscravo());
    DeviceLink link(DeviceLink::Kind::Scale);
    tentativasRapidas(link);
    QSignalSpy pacotes(&link, &DeviceLink::packet);
    ASSERT_TRUE(link.open(balancaSerial(caminho, 0, 13)));
    ASSERT_TRUE(link.isUp());

    pty->escrever("S 01"); // a frame cut by the unplugging
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.splitter()->pendente() > 0; }, 5000));
    desligar(pty);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link.isUp(); }, 5000));
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(link.isActive());
    QTest::qWait(300); // several silent attempts on a path that leads nowhere
    EXPECT_EQ(quantosAvisos(), 1);
    EXPECT_TRUE(avisos().contains(Rotinas::mensagemPortaIndisponivel(caminho)));

    auto outro = novoPty();
    apontar(outro->caminhoEscravo());
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.isUp(); }, 5000));
    outro->escrever("S 012500\r");
    ASSERT_TRUE(esperarPacotes(pacotes, 1));
    EXPECT_EQ(textos(pacotes), QStringList({QStringLiteral("S 012500\r")}));
    EXPECT_EQ(quantosAvisos(), 1);

    // A second loss after the recovery is warned again.
    desligar(outro);
    ASSERT_TRUE(QTest::qWaitFor([&] { return quantosAvisos() == 2; }, 5000));
    EXPECT_FALSE(link.isUp());

    // close() ends the attempts: a device at the path again is left alone.
    link.close();
    auto terceiro = novoPty();
    apontar(terceiro->caminhoEscravo());
    QTest::qWait(300);
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(link.isUp());
}

// A device missing when the screen opens: the routine's warning once, then it is opened as soon
// as it appears.
TEST_F(Enlace, DispositivoAusenteNaAberturaEAbertoQuandoAparece)
{
    const QString caminho = m_dir.filePath(QStringLiteral("ttyBalanca"));
    DeviceLink link(DeviceLink::Kind::PhMeter);
    tentativasRapidas(link);
    TParametrizacaoPeriferico p;
    p.PortaComunicacaoLeitorPH = caminho;
    p.StringInicioLeitorPH = QStringLiteral("pH");
    EXPECT_FALSE(link.open(p));
    EXPECT_TRUE(link.isActive());
    QTest::qWait(200);
    EXPECT_EQ(quantosAvisos(), 1);

    auto pty = novoPty();
    apontar(pty->caminhoEscravo());
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.isUp(); }, 5000));
    QSignalSpy pacotes(&link, &DeviceLink::packet);
    pty->escrever("pH 0654\r\n");
    ASSERT_TRUE(esperarPacotes(pacotes, 1));
    EXPECT_EQ(pacotes.at(0).at(0).toString(), QStringLiteral(" 0654"));
    EXPECT_EQ(quantosAvisos(), 1);

    // Nothing configured: nothing to wait for.
    DeviceLink vazio(DeviceLink::Kind::TagReader);
    EXPECT_FALSE(vazio.open(leitor(QString())));
    EXPECT_FALSE(vazio.isActive());
}

// A serial scale left on the pH meter's port (detection once took it): with the meter open the
// scale is refused, with detection on as well, and it does not keep trying, so the meter gets
// its port back whenever it opens it again (as the tag reader does after each dialog).
TEST_F(Enlace, BalancaNaPortaDoMedidorNaoFicaTentando)
{
    auto pty = novoPty();
    TParametrizacaoPeriferico p = balancaSerial(pty->caminhoEscravo(), 2, 13);
    p.TipoLeitorPH = QStringLiteral("S");
    p.PortaComunicacaoLeitorPH = pty->caminhoEscravo();
    {
        // Detection finds no other port.
        QSettings ini(NomePorta::arquivoEstacao(), QSettings::IniFormat);
        for (int n = 1; n <= 20; ++n)
            ini.setValue(QStringLiteral("ports/COM%1").arg(n), m_dir.filePath(QStringLiteral("ausente%1").arg(n)));
    }
    DeviceLink medidor(DeviceLink::Kind::PhMeter);
    ASSERT_TRUE(medidor.open(p));
    for (int detectar : {0, 1}) {
        SCOPED_TRACE(detectar);
        p.detectar_porta_serial = detectar;
        DeviceLink balanca(DeviceLink::Kind::Scale);
        tentativasRapidas(balanca);
        EXPECT_FALSE(balanca.open(p));
        EXPECT_FALSE(balanca.isActive());
        medidor.close();
        QTest::qWait(5 * balanca.firstRetryMs());
        EXPECT_FALSE(balanca.isOpen());
        ASSERT_TRUE(medidor.open(p));
    }
    EXPECT_TRUE(avisos().contains(Rotinas::mensagemPortaIndisponivel(pty->caminhoEscravo())));
}

// The network stream is cut by the same characters as a serial line: a frame split over two
// chunks, several frames in one chunk; without start and stop characters a chunk is a frame.
// Qt's own warnings while it lives: closing a link must not read a socket it already closed.
QStringList* g_qtWarnings = nullptr;
struct QtWarnings {
    QStringList list;
    QtMessageHandler before;
    QtWarnings() { g_qtWarnings = &list; before = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext&, const QString& m) {
        if (t == QtWarningMsg && g_qtWarnings) g_qtWarnings->append(m);
    }); }
    ~QtWarnings() { qInstallMessageHandler(before); g_qtWarnings = nullptr; }
};

TEST_F(Enlace, BalancaDeRedeCortaOFluxoComoASerial)
{
    QtWarnings qt;
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    for (const bool comMarcas : {true, false}) {
        SCOPED_TRACE(comMarcas ? "start and stop" : "neither");
        DeviceLink link(DeviceLink::Kind::Scale);
        QSignalSpy pacotes(&link, &DeviceLink::packet);
        EXPECT_TRUE(link.open(balancaRede(servidor.serverPort(), comMarcas ? 2 : 0, comMarcas ? 13 : 0)));
        EXPECT_TRUE(link.isNetwork());
        ASSERT_TRUE(servidor.waitForNewConnection(5000));
        QTcpSocket* lado = servidor.nextPendingConnection();
        ASSERT_TRUE(QTest::qWaitFor([&] { return link.isUp(); }, 5000));

        auto enviar = [&](const QByteArray& bloco, int esperados) {
            lado->write(bloco);
            lado->flush();
            ASSERT_TRUE(esperarPacotes(pacotes, esperados));
        };
        if (comMarcas) {
            lado->write("\x02S 01");
            lado->flush();
            QTest::qWait(50); // the two halves arrive as two reads
            enviar("2500\r\x02S 012600\r\x02S 012700\r", 3);
            EXPECT_EQ(textos(pacotes), QStringList({QStringLiteral("\x02S 012500\r"), QStringLiteral("\x02S 012600\r"),
                                                    QStringLiteral("\x02S 012700\r")}));
        } else {
            enviar("S 012500", 1);
            EXPECT_EQ(textos(pacotes), QStringList({QStringLiteral("S 012500")}));
        }
        link.close();
        delete lado;
    }
    EXPECT_TRUE(avisos().isEmpty());
    EXPECT_TRUE(qt.list.filter(QStringLiteral("not open")).isEmpty()) << qt.list.join(u'|').toStdString();
}

// The network scale restarts on the same port: red lamp and one warning while it is away, the
// link reconnects by itself, and the fragment cut by the restart is dropped.
TEST_F(Enlace, BalancaDeRedeReiniciadaEReconectada)
{
    auto servidor = std::make_unique<QTcpServer>();
    ASSERT_TRUE(servidor->listen(QHostAddress::LocalHost));
    const quint16 porta = servidor->serverPort();
    DeviceLink link(DeviceLink::Kind::Scale);
    tentativasRapidas(link);
    QSignalSpy pacotes(&link, &DeviceLink::packet);
    link.open(balancaRede(porta, 0, 13));
    ASSERT_TRUE(servidor->waitForNewConnection(5000));
    QTcpSocket* lado = servidor->nextPendingConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.isUp(); }, 5000));

    lado->write("S 01");
    lado->flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.splitter()->pendente() > 0; }, 5000));
    servidor.reset(); // the scale restarts: its connection and its listener go away
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link.isUp(); }, 5000));
    QTest::qWait(300); // refused attempts in between
    EXPECT_EQ(quantosAvisos(), 1);
    EXPECT_TRUE(avisos().contains(Rotinas::mensagemPortaIndisponivel(QStringLiteral("127.0.0.1:%1").arg(porta))));

    servidor = std::make_unique<QTcpServer>();
    ASSERT_TRUE(servidor->listen(QHostAddress::LocalHost, porta));
    ASSERT_TRUE(QTest::qWaitFor([&] { return servidor->hasPendingConnections(); }, 10000));
    QTcpSocket* novo = servidor->nextPendingConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.isUp(); }, 5000));
    novo->write("S 012500\r");
    novo->flush();
    ASSERT_TRUE(esperarPacotes(pacotes, 1));
    EXPECT_EQ(textos(pacotes), QStringList({QStringLiteral("S 012500\r")}));
    EXPECT_EQ(quantosAvisos(), 1);

    // close(): disconnected for good, no new connection comes.
    link.close();
    EXPECT_FALSE(link.isUp());
    QTest::qWait(300);
    EXPECT_FALSE(servidor->hasPendingConnections());
    EXPECT_EQ(quantosAvisos(), 1);
}

// A network scale that stops sending while its connection stays (switched off and on without
// closing it): red lamp, and a new connection without a message.
TEST_F(Enlace, BalancaDeRedeEmSilencioEReconectada)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    DeviceLink link(DeviceLink::Kind::Scale);
    tentativasRapidas(link);
    link.setSilenceTimeoutMs(150);
    QSignalSpy pacotes(&link, &DeviceLink::packet);
    link.open(balancaRede(servidor.serverPort(), 2, 13));
    ASSERT_TRUE(QTest::qWaitFor([&] { return servidor.hasPendingConnections(); }, 5000));
    QTcpSocket* primeira = servidor.nextPendingConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.isOpen(); }, 5000));
    EXPECT_FALSE(link.isUp()); // open, but no frame yet
    primeira->write("\x02S 012500\r");
    primeira->flush();
    ASSERT_TRUE(esperarPacotes(pacotes, 1));
    EXPECT_TRUE(link.isUp());

    ASSERT_TRUE(QTest::qWaitFor([&] { return servidor.hasPendingConnections(); }, 5000));
    EXPECT_FALSE(link.isUp());
    QTcpSocket* segunda = servidor.nextPendingConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.isOpen(); }, 5000));
    segunda->write("\x02S 012600\r");
    segunda->flush();
    ASSERT_TRUE(esperarPacotes(pacotes, 2));
    EXPECT_EQ(pacotes.at(1).at(0).toString(), QStringLiteral("\x02S 012600\r"));
    EXPECT_TRUE(link.isUp());
    EXPECT_TRUE(avisos().isEmpty());
    link.close();
}

// A scale that cannot be reached when the screen opens: one warning (the connection check's),
// then it is connected as soon as it listens.
TEST_F(Enlace, BalancaDeRedeAusenteNaAbertura)
{
    quint16 porta = 0;
    {
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        porta = livre.serverPort();
    }
    DeviceLink link(DeviceLink::Kind::Scale);
    tentativasRapidas(link);
    link.open(balancaRede(porta, 2, 13));
    ASSERT_TRUE(QTest::qWaitFor([&] { return quantosAvisos() >= 1; }, 5000));
    QTest::qWait(300);
    EXPECT_EQ(quantosAvisos(), 1);
    EXPECT_TRUE(link.isActive());

    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, porta));
    ASSERT_TRUE(QTest::qWaitFor([&] { return servidor.hasPendingConnections(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.isUp(); }, 5000));
    EXPECT_EQ(quantosAvisos(), 1);

    // An address that cannot be used is warned by the routine and not retried.
    DeviceLink invalido(DeviceLink::Kind::Scale);
    EXPECT_FALSE(invalido.open(balancaRede(0, 2, 13)));
    EXPECT_FALSE(invalido.isActive());
    // Neither "S" nor "I": no scale.
    auto nenhuma = balancaRede(porta, 2, 13);
    nenhuma.balancaComunicacao.clear();
    EXPECT_FALSE(invalido.open(nenhuma));
    EXPECT_FALSE(invalido.isActive());
}

QList<int> delays(const QSignalSpy& spy)
{
    QList<int> r;
    for (const auto& args : spy)
        r << args.at(0).toInt();
    return r;
}

// Each outage backs off from the first delay: after the device came back, a later loss is not
// retried at the longest delay the previous outage reached. Serial port and network alike; the
// scheduled delays are observed, not the time.
TEST_F(Enlace, EachOutageBacksOffFromTheFirstDelay)
{
    const QList<int> backOff{20, 40, 80, 80};
    for (const bool rede : {false, true}) {
        SCOPED_TRACE(rede ? "network" : "serial");
        std::unique_ptr<PseudoTerminal> pty;
        QTcpServer servidor;
        QTcpSocket* lado = nullptr;
        DeviceLink link(DeviceLink::Kind::Scale);
        link.setRetryDelays(20, 80);
        QSignalSpy esperas(&link, &DeviceLink::retryScheduled);
        quint16 porta = 0;
        // The device (back) at its path or address.
        auto ligar = [&] {
            if (rede) {
                ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, porta));
                porta = servidor.serverPort();
                if (!link.isActive()) link.open(balancaRede(porta, 0, 13));
                ASSERT_TRUE(QTest::qWaitFor([&] { return servidor.hasPendingConnections(); }, 10000));
                lado = servidor.nextPendingConnection();
            } else {
                pty = novoPty();
                const QString caminho = apontar(pty->caminhoEscravo());
                if (!link.isActive()) link.open(balancaSerial(caminho, 0, 13));
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return link.isUp(); }, 10000));
        };
        ligar();
        if (HasFatalFailure()) return;
        for (int queda = 1; queda <= 2; ++queda) {
            SCOPED_TRACE(queda);
            esperas.clear();
            if (rede) {
                servidor.close();
                lado->abort();
            } else {
                desligar(pty);
            }
            // Attempts until the delay reached the longest.
            ASSERT_TRUE(QTest::qWaitFor([&] { return esperas.count() >= backOff.size(); }, 10000));
            EXPECT_EQ(delays(esperas).mid(0, backOff.size()), backOff);
            ligar();
            if (HasFatalFailure()) return;
        }
        link.close();
    }
}

} // namespace
