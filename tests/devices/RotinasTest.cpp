#include "support/IsolatedWorkFolder.h"
#include "devices/DataPacket.h"
#include "devices/NomePorta.h"
#include "devices/Notificador.h"
#include "devices/NotificadorTexto.h"
#include "devices/Rotinas.h"
#include "platform/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace zanto::devices;
using zanto::platform::PseudoTerminal;

namespace {

// Captures warnings as text, isolates the work folder and the station settings file.
class Portas : public ::testing::Test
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
        Rotinas::definirGravadorPortaSerial({});
    }
    QString avisos() const { return QString::fromUtf8(m_buffer.data()); }
    // Maps COM1..COM20 to absent devices, except the ones given.
    void mapearPortas(const QMap<int, QString>& existentes)
    {
        QSettings ini(NomePorta::arquivoEstacao(), QSettings::IniFormat);
        for (int n = 1; n <= 20; ++n)
            ini.setValue(QStringLiteral("ports/COM%1").arg(n),
                         existentes.value(n, m_dir.filePath(QStringLiteral("ausente%1").arg(n))));
        ini.sync();
    }
    static void abrirPty(PseudoTerminal& pty) { ASSERT_TRUE(pty.abrir()) << pty.erro().toStdString(); }

    zanto::test::IsolatedWorkFolder m_dir;
    QBuffer m_buffer;
    NotificadorTexto m_notificador{&m_buffer};
};

TParametrizacaoPeriferico leitorEm(const QString& porta)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.PortaComunicacaoLeitor = porta;
    p.BitsSegundosLeitor = 19200;
    p.BitsDadosLeitor = 7;
    p.BitsParadaLeitor = 1;
    p.ParidadeLeitor = TParidadePeriferico::ppPar;
    p.StringInicioLeitor = QStringLiteral("#");
    p.StringFimLeitor = QStringLiteral("\r\n");
    return p;
}

TEST_F(Portas, LeitorAbreConfiguraECortaPacotes)
{
    PseudoTerminal pty;
    abrirPty(pty);
    QSerialPort porta;
    DataPacket pacote;
    ASSERT_TRUE(Rotinas::abrirPortaLeitor(&porta, &pacote, leitorEm(pty.caminhoEscravo())));
    EXPECT_EQ(porta.baudRate(), 19200);
    EXPECT_EQ(porta.dataBits(), QSerialPort::Data7);
    EXPECT_EQ(porta.parity(), QSerialPort::EvenParity);
    EXPECT_EQ(pacote.ComPort(), &porta);

    QSignalSpy spy(&pacote, &DataPacket::Packet);
    pty.escrever("lixo#R0000000000001");
    pty.escrever("11\r\n#R0000000000002");
    pty.escrever("21\r\n");
    ASSERT_TRUE(spy.wait(2000));
    while (spy.count() < 2 && spy.wait(2000)) {}
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("R000000000000111"));
    EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("R000000000000221"));

    // Data goes out too (the pH meter and readers are written to by nobody here, but the port is duplex).
    porta.write("ok");
    porta.waitForBytesWritten(1000);
    EXPECT_EQ(pty.ler(1000), QByteArray("ok"));
    Rotinas::fecharPorta(&porta);
    EXPECT_FALSE(porta.isOpen());
}

TEST_F(Portas, PresencaExclusiva)
{
    PseudoTerminal pty;
    abrirPty(pty);
    const QString nome = pty.caminhoEscravo();
    EXPECT_TRUE(Rotinas::portaSerialExiste(nome));
    QSerialPort aberta;
    aberta.setPortName(nome);
    ASSERT_TRUE(aberta.open(QIODevice::ReadWrite));
    EXPECT_FALSE(Rotinas::portaSerialExiste(nome)); // held open, even by this program
    aberta.close();
    EXPECT_TRUE(Rotinas::portaSerialExiste(nome));
    EXPECT_FALSE(Rotinas::portaSerialExiste(m_dir.filePath(QStringLiteral("nada"))));
    EXPECT_FALSE(Rotinas::portaSerialExiste(QString()));
}

TEST_F(Portas, LeitorAusenteAvisaENaoAbre)
{
    QSerialPort porta;
    DataPacket pacote;
    const QString nome = m_dir.filePath(QStringLiteral("ttyNada"));
    EXPECT_FALSE(Rotinas::abrirPortaLeitorPH(&porta, &pacote, [&] {
        TParametrizacaoPeriferico p;
        p.PortaComunicacaoLeitorPH = nome;
        return p;
    }()));
    EXPECT_FALSE(porta.isOpen());
    EXPECT_EQ(avisos(), QStringLiteral(".:: Advertência ::.: Porta de Comunicação parametrizada \"%1\" não existe ou "
                                       "está indisponível.\n")
                            .arg(nome));
}

TEST_F(Portas, BalancaSerialTaxasEPortIni)
{
    PseudoTerminal pty;
    abrirPty(pty);
    QSerialPort porta;
    TParametrizacaoPeriferico p;
    p.PortaComunicacao = pty.caminhoEscravo();
    p.BitsSegundos = 57600; // a scale rate a reader would refuse
    p.BitsDados = 8;
    p.BitsParada = 2;
    p.Paridade = TParidadePeriferico::ppNenhum;
    ASSERT_TRUE(Rotinas::abrirPortaBalanca(&porta, p));
    EXPECT_EQ(porta.baudRate(), 57600);
    EXPECT_EQ(porta.stopBits(), QSerialPort::TwoStop);

    p.BitsSegundos = 1000; // not a rate: the port keeps the one it had
    ASSERT_TRUE(Rotinas::abrirPortaBalanca(&porta, p));
    EXPECT_EQ(porta.baudRate(), 57600);
    Rotinas::fecharPorta(&porta);

    QSettings ini(m_dir.filePath(QStringLiteral("TARVENIX/PORT.INI")), QSettings::IniFormat);
    QString secao = porta.portName();
    secao.replace(u'/', u'_');
    EXPECT_EQ(ini.value(secao + QStringLiteral("/BaudRate")).toInt(), 57600);
    EXPECT_EQ(ini.value(secao + QStringLiteral("/StopBits")).toInt(), int(QSerialPort::TwoStop));

    // A reader refuses 57600 and keeps the component's rate.
    QSerialPort leitor;
    leitor.setBaudRate(9600);
    auto r = leitorEm(pty.caminhoEscravo());
    r.BitsSegundosLeitor = 57600;
    ASSERT_TRUE(Rotinas::abrirPortaLeitor(&leitor, nullptr, r));
    EXPECT_EQ(leitor.baudRate(), 9600);
}

TEST_F(Portas, DeteccaoEncontraPortaQueResponde)
{
    PseudoTerminal balanca;
    abrirPty(balanca);
    mapearPortas({{12, balanca.caminhoEscravo()}});
    QList<QPair<double, QString>> gravados;
    Rotinas::definirGravadorPortaSerial([&](double id, const QString& nome) { gravados.append({id, nome}); });

    TParametrizacaoPeriferico p;
    p.PortaComunicacao = QStringLiteral("COM3");
    p.detectar_porta_serial = 1;
    p.id_parametro_balanca_item = 42;
    QSerialPort porta;
    EXPECT_FALSE(Rotinas::abrirPortaBalanca(&porta, p));
    m_buffer.buffer().clear();
    m_buffer.seek(0);

    balanca.escrever("\x02S 012000\r");
    Rotinas::detectarPortaSerialBalanca(p, &porta);
    ASSERT_EQ(gravados.size(), 1);
    EXPECT_EQ(gravados.front().first, 42.0);
    EXPECT_EQ(gravados.front().second, QStringLiteral("COM12"));
    EXPECT_TRUE(porta.isOpen());
    EXPECT_EQ(NomePorta::resolver(QStringLiteral("com12")), balanca.caminhoEscravo());
    EXPECT_TRUE(avisos().isEmpty());

    // The configured port answering stores nothing.
    gravados.clear();
    p.PortaComunicacao = QStringLiteral("COM12");
    ASSERT_TRUE(Rotinas::abrirPortaBalanca(&porta, p));
    balanca.escrever("\x02S 012000\r");
    Rotinas::detectarPortaSerialBalanca(p, &porta);
    EXPECT_TRUE(gravados.isEmpty());
    EXPECT_TRUE(porta.isOpen());
}

TEST_F(Portas, DeteccaoSemRespostaAvisaENaoGrava)
{
    PseudoTerminal muda; // present but silent
    abrirPty(muda);
    mapearPortas({{2, muda.caminhoEscravo()}});
    bool gravou = false;
    Rotinas::definirGravadorPortaSerial([&](double, const QString&) { gravou = true; });
    TParametrizacaoPeriferico p;
    p.PortaComunicacao = QStringLiteral("COM2");
    p.detectar_porta_serial = 1;
    QSerialPort porta;
    Rotinas::detectarPortaSerialBalanca(p, &porta);
    EXPECT_FALSE(gravou);
    EXPECT_FALSE(porta.isOpen());
    EXPECT_TRUE(avisos().contains(Rotinas::mensagemBalancaNaoLocalizada()));
}

// Detection never probes a port of the station's serial readers, however it is named and whether
// the reader has it open or not: a pH meter sends readings as a scale does. Another device talks on
// COM4; a scale on COM12 talks only where the case says so.
struct CasoLeitorNaDeteccao
{
    const char* caso;
    const char* tipoLeitor;
    const char* portaLeitor; // "@": the other device's path; "~": a link to it
    const char* tipoPH;
    const char* portaPH;
    const char* portaBalanca;
    bool balancaResponde;
    const char* gravado; // the port detection stores; nullptr: the scale is not found
};

class DeteccaoComLeitores : public Portas, public ::testing::WithParamInterface<CasoLeitorNaDeteccao>
{
};

void PrintTo(const CasoLeitorNaDeteccao& c, std::ostream* os)
{
    *os << c.caso;
}

TEST_P(DeteccaoComLeitores, PortaDeLeitorNuncaETestada)
{
    const CasoLeitorNaDeteccao& c = GetParam();
    PseudoTerminal outro, balanca;
    abrirPty(outro);
    abrirPty(balanca);
    const QString link = m_dir.filePath(QStringLiteral("ttyMedidor"));
    ASSERT_TRUE(QFile::link(outro.caminhoEscravo(), link));
    mapearPortas({{4, outro.caminhoEscravo()}, {12, balanca.caminhoEscravo()}});
    const auto porta = [&](const char* nome) {
        const QString n = QString::fromLatin1(nome);
        return n == u"@" ? outro.caminhoEscravo() : n == u"~" ? link : n;
    };
    QStringList gravados;
    Rotinas::definirGravadorPortaSerial([&](double, const QString& nome) { gravados << nome; });

    TParametrizacaoPeriferico p;
    p.TipoLeitor = QString::fromLatin1(c.tipoLeitor);
    p.PortaComunicacaoLeitor = porta(c.portaLeitor);
    p.TipoLeitorPH = QString::fromLatin1(c.tipoPH);
    p.PortaComunicacaoLeitorPH = porta(c.portaPH);
    p.PortaComunicacao = QString::fromLatin1(c.portaBalanca);
    p.detectar_porta_serial = 1;
    QSerialPort serial;
    Rotinas::abrirPortaBalanca(&serial, p); // COM3 is absent; COM4 free, so it opens
    m_buffer.buffer().clear();
    m_buffer.seek(0);

    outro.escrever("0583\r\n0583\r\n");
    if (c.balancaResponde)
        balanca.escrever("\x02S 012000\r");
    Rotinas::detectarPortaSerialBalanca(p, &serial);
    EXPECT_EQ(gravados.join(u',').toStdString(), c.gravado ? c.gravado : "");
    EXPECT_EQ(serial.isOpen(), c.gravado != nullptr);
    EXPECT_EQ(avisos().contains(Rotinas::mensagemBalancaNaoLocalizada()), c.gravado == nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DeteccaoComLeitores,
    ::testing::Values(CasoLeitorNaDeteccao{"MedidorPorApelido", "", "", "S", "COM4", "COM3", false, nullptr},
                      CasoLeitorNaDeteccao{"LeitorDeEtiquetaPorApelido", "S", "COM4", "T", "", "COM3", false, nullptr},
                      CasoLeitorNaDeteccao{"MedidorPeloCaminho", "", "", "S", "@", "COM3", false, nullptr},
                      CasoLeitorNaDeteccao{"MedidorPorUmLink", "", "", "S", "~", "COM3", false, nullptr},
                      CasoLeitorNaDeteccao{"BalancaConfiguradaNaPortaDoMedidor", "", "", "S", "COM4", "COM4", false, nullptr},
                      CasoLeitorNaDeteccao{"BalancaAdianteAindaEncontrada", "", "", "S", "COM4", "COM3", true, "COM12"},
                      CasoLeitorNaDeteccao{"PHDigitadoNaoReservaAPorta", "", "", "T", "COM4", "COM3", false, "COM4"}),
    [](const ::testing::TestParamInfo<CasoLeitorNaDeteccao>& i) { return std::string(i.param.caso); });

TEST_F(Portas, BalancaDeRede)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    TParametrizacaoPeriferico p;
    p.balancaComunicacao = QStringLiteral("I");
    p.balancaIP = QStringLiteral("127.0.0.1");
    p.balancaIpPorta = servidor.serverPort();
    QTcpSocket cliente;
    EXPECT_FALSE(Rotinas::abrirPortaBalanca(&cliente, p)); // true is for serial ports only
    std::optional<bool> conectado;
    Rotinas::verificarConexaoBalanca(&cliente, [&](bool ok) { conectado = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return conectado.has_value(); }, 5000));
    ASSERT_TRUE(*conectado);
    ASSERT_TRUE(servidor.hasPendingConnections() || servidor.waitForNewConnection(2000));
    QTcpSocket* lado = servidor.nextPendingConnection();
    lado->write("\x02S 012000\r");
    lado->flush();
    ASSERT_TRUE(cliente.waitForReadyRead(2000));
    EXPECT_EQ(cliente.readAll(), QByteArray("\x02S 012000\r"));

    // The scale drops the connection: no crash, the client is simply not connected.
    lado->abort();
    cliente.waitForDisconnected(2000);
    Rotinas::fecharPorta(&cliente);
    EXPECT_EQ(cliente.state(), QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(avisos().isEmpty());
}

TEST_F(Portas, BalancaDeRedeInalcancavel)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    const int porto = servidor.serverPort();
    servidor.close();
    TParametrizacaoPeriferico p;
    p.balancaIP = QStringLiteral("127.0.0.1");
    p.balancaIpPorta = porto;
    QTcpSocket cliente;
    Rotinas::abrirPortaBalanca(&cliente, p);
    std::optional<bool> conectado;
    Rotinas::verificarConexaoBalanca(&cliente, [&](bool ok) { conectado = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return conectado.has_value(); }, 5000));
    EXPECT_FALSE(*conectado);
    EXPECT_TRUE(avisos().contains(Rotinas::mensagemPortaIndisponivel(QStringLiteral("127.0.0.1:%1").arg(porto))));

    // A port outside 1..65535 is refused before connecting.
    m_buffer.buffer().clear();
    m_buffer.seek(0);
    p.balancaIpPorta = 70000;
    Rotinas::abrirPortaBalanca(&cliente, p);
    EXPECT_TRUE(avisos().contains(QStringLiteral("Não foi possível abrir a porta de comunicação \"127.0.0.1:70000\"")));
}

TEST_F(Portas, ComponenteDesconhecido)
{
    QObject outro;
    EXPECT_FALSE(Rotinas::abrirPortaBalanca(&outro, {}));
    EXPECT_TRUE(avisos().contains(QStringLiteral("Dispositivo desconhecido.")));
}

TEST_F(Portas, NomesDePorta)
{
    EXPECT_EQ(NomePorta::resolver(QStringLiteral("/dev/pts/7")), QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(NomePorta::resolver(QStringLiteral("COM3")), QStringLiteral("/dev/ttyS2"));
    EXPECT_EQ(NomePorta::resolver(QStringLiteral("LPT1")), QStringLiteral("/dev/lp0"));
    EXPECT_EQ(NomePorta::resolver(QStringLiteral("COM0")), QStringLiteral("COM0"));
    mapearPortas({{3, QStringLiteral("/dev/ttyUSB0")}});
    EXPECT_EQ(NomePorta::resolver(QStringLiteral("com3")), QStringLiteral("/dev/ttyUSB0"));
}

// The work folder is the user's own (the cache folder), readable by nobody else, also when
// it was left with a looser mode.
TEST_F(Portas, PastaTrabalhoCriada)
{
    const QFile::Permissions outros = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QString pasta = Rotinas::pastaTrabalho();
    EXPECT_EQ(pasta, m_dir.filePath(QStringLiteral("TARVENIX/")));
    EXPECT_TRUE(QDir(pasta).exists());
    EXPECT_EQ(QFile::permissions(pasta) & outros, QFile::Permissions());
    QFile::setPermissions(pasta, QFile::Permissions(0x7755));
    EXPECT_EQ(Rotinas::pastaTrabalho(), pasta);
    EXPECT_EQ(QFile::permissions(pasta) & outros, QFile::Permissions());
    EXPECT_TRUE(QFile::permissions(pasta) & QFile::ExeOwner);
}

TEST(Rotinas, MedicaoPH)
{
    TParametrizacaoPeriferico p;
    p.PosicaoInicioMedicaoPH = 4;
    p.TamanhoMedicaoPH = 4;
    p.NumeroDecimaisMedicaoPH = 2;
    const QChar ponto = u'.';
    EXPECT_DOUBLE_EQ(Rotinas::extrairMedicaoPH(p, QStringLiteral("pH 0654 C"), ponto), 6.54);
    EXPECT_DOUBLE_EQ(Rotinas::extrairMedicaoPH(p, QStringLiteral("pH 6.54"), ponto), 6.54);
    EXPECT_DOUBLE_EQ(Rotinas::extrairMedicaoPH(p, QStringLiteral("pH 06"), ponto), 0.06); // short packet: what exists
    EXPECT_DOUBLE_EQ(Rotinas::extrairMedicaoPH(p, QStringLiteral("pH 6,5."), ponto), 0.65);
    EXPECT_DOUBLE_EQ(Rotinas::extrairMedicaoPH(p, QStringLiteral("pH ERRO"), ponto), 0.0);
    EXPECT_DOUBLE_EQ(Rotinas::extrairMedicaoPH(p, QStringLiteral("pH"), ponto), 0.0);
    EXPECT_EQ(Rotinas::somenteDigitos(QStringLiteral("a1-2.3 b4")), QStringLiteral("1234"));
}

// The check returns at once: events queued before it run after it, never inside it, and a
// server that accepts late still counts when it is within the time allowed.
TEST_F(Portas, VerificacaoDeConexaoNaoAninhaEventos)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    TParametrizacaoPeriferico p;
    p.balancaIP = QStringLiteral("127.0.0.1");
    p.balancaIpPorta = servidor.serverPort();
    QTcpSocket cliente;
    Rotinas::abrirPortaBalanca(&cliente, p);

    bool dentro = false;
    bool rodouDentro = false;
    bool rodou = false;
    QTimer::singleShot(0, [&] { rodou = true; rodouDentro = dentro; });
    std::optional<bool> conectado;
    dentro = true;
    Rotinas::verificarConexaoBalanca(&cliente, [&](bool ok) { conectado = ok; });
    dentro = false;
    EXPECT_FALSE(conectado.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return conectado.has_value(); }, 5000));
    EXPECT_TRUE(rodou);
    EXPECT_FALSE(rodouDentro);
    EXPECT_TRUE(*conectado);
    EXPECT_TRUE(avisos().isEmpty());

    // Already connected: reported before returning, still without running queued events.
    rodou = false;
    QTimer::singleShot(0, [&] { rodou = true; });
    conectado.reset();
    Rotinas::verificarConexaoBalanca(&cliente, [&](bool ok) { conectado = ok; });
    EXPECT_EQ(conectado, std::optional<bool>(true));
    EXPECT_FALSE(rodou);
}

// A connection that neither succeeds nor fails within the time allowed is reported once.
TEST_F(Portas, VerificacaoDeConexaoExpira)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    TParametrizacaoPeriferico p;
    p.balancaIP = QStringLiteral("127.0.0.1");
    p.balancaIpPorta = servidor.serverPort();
    QTcpSocket cliente;
    Rotinas::abrirPortaBalanca(&cliente, p);
    int chamadas = 0;
    bool resultado = true;
    Rotinas::verificarConexaoBalanca(&cliente, [&](bool ok) { ++chamadas; resultado = ok; }, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chamadas > 0; }, 5000));
    QTest::qWait(50); // a late connect must not report a second time
    EXPECT_EQ(chamadas, 1);
    if (!resultado) {
        EXPECT_TRUE(avisos().contains(Rotinas::mensagemPortaIndisponivel(QStringLiteral("127.0.0.1:%1").arg(p.balancaIpPorta))));
    }
}

// A packet whose pH field does not convert has no value (the form refuses it); the old routine
// still gives 0 for the technician's tool.
TEST(Rotinas, MedicaoPHInvalidaSemValor)
{
    TParametrizacaoPeriferico p;
    p.PosicaoInicioMedicaoPH = 4;
    p.TamanhoMedicaoPH = 4;
    p.NumeroDecimaisMedicaoPH = 2;
    const QChar ponto = u'.';
    struct Caso { const char* pacote; std::optional<double> valor; };
    const Caso casos[] = {
        {"pH 0654 C", 6.54}, {"pH 6.54", 6.54}, {"pH 06", 0.06}, {"pH 0000", 0.0},
        {"pH ERRO", std::nullopt}, {"pH", std::nullopt}, {"pH     ", std::nullopt}, {"pH -6x5", std::nullopt},
    };
    for (const Caso& c : casos) {
        const QString pacote = QString::fromLatin1(c.pacote);
        const auto v = Rotinas::parsePhReading(p, pacote, ponto);
        ASSERT_EQ(v.has_value(), c.valor.has_value()) << c.pacote;
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.valor) << c.pacote;
        }
        EXPECT_DOUBLE_EQ(Rotinas::extrairMedicaoPH(p, pacote, ponto), c.valor.value_or(0.0)) << c.pacote;
    }
    EXPECT_EQ(Rotinas::invalidPhReadingMessage(QStringLiteral("pH ERRO")), QStringLiteral("Leitura de PH inválida: pH ERRO"));
}

TEST(Rotinas, RegrasDeParidadeEFluxo)
{
    using T = TParametrizacaoPeriferico;
    EXPECT_EQ(T::paridadeDeTexto(QStringLiteral("nenhum")), TParidadePeriferico::ppNenhum);
    EXPECT_EQ(T::paridadeDeTexto(QStringLiteral("Par")), TParidadePeriferico::ppPar);
    EXPECT_EQ(T::paridadeDeTexto(QStringLiteral("ímpar")), TParidadePeriferico::ppImpar);
    EXPECT_EQ(T::paridadeDeTexto(QStringLiteral("MARCA")), TParidadePeriferico::ppMarca);
    EXPECT_EQ(T::paridadeDeTexto(QString()), TParidadePeriferico::ppEspaco);
    EXPECT_EQ(T::paridadeDeTexto(QStringLiteral("odd")), TParidadePeriferico::ppEspaco);
    EXPECT_EQ(T::controleFluxoDeTexto(QStringLiteral("hardware")), TControleFluxo::cfHardware);
    EXPECT_EQ(T::controleFluxoDeTexto(QStringLiteral("Software")), TControleFluxo::cfSoftware);
    EXPECT_EQ(T::controleFluxoDeTexto(QStringLiteral("xon")), TControleFluxo::cfNenhum);
    const T padrao;
    EXPECT_FALSE(padrao.Parametrizado);
    EXPECT_EQ(padrao.UtilizaEstabilizacaoBalanca, 1);
    EXPECT_EQ(padrao.UtilizaEstabilizacaoBalancao, 1);
}

} // namespace
