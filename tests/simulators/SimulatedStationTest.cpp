// The simulated station: its frames decoded by the real scale interpreter, splitters and pH
// routine, over real pseudo-terminals and loopback TCP; the walk over the halves, pause, step
// and the bad frames.
#include "devices/ConfiguracaoBalanca.h"
#include "devices/DataPacket.h"
#include "devices/Notificador.h"
#include "devices/NotificadorTexto.h"
#include "devices/NomePorta.h"
#include "devices/Rotinas.h"
#include "simulators/SimulatedStation.h"
#include "devices/TBalanca.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <cmath>

using namespace zanto::devices;
using namespace zanto::simulators;
using Phase = SimulatedStation::Phase;

namespace {

// The demo station's frames: STX, stability character at 2, six weight digits from 3 with
// three decimals, CR; tag packets after "#", pH as four digits with two decimals.
TParametrizacaoPeriferico estacaoDemo()
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.CaracterInicio = 2;
    p.CaracterFim = 13;
    p.PosicoesInicioEstab = 2;
    p.CaracterEstab = QStringLiteral("S");
    p.PosicoesInicioPeso = 3;
    p.TamanhoString = 6;
    p.NumeroDecimais = 3;
    p.UtilizaEstabilizacaoBalanca = 1;
    p.QuantidadeVerificacaoPeso = 3;
    p.TipoLeitor = QStringLiteral("S");
    p.StringInicioLeitor = QStringLiteral("#");
    p.StringFimLeitor = QStringLiteral("\r\n");
    p.BitsSegundosLeitor = 9600;
    p.TipoLeitorPH = QStringLiteral("S");
    p.TerminalPossuiLeitorPH = 1;
    p.StringInicioLeitorPH = QStringLiteral("PH");
    p.StringFimLeitorPH = QStringLiteral("\r\n");
    p.BitsSegundosLeitorPH = 9600;
    p.PosicaoInicioMedicaoPH = 1;
    p.TamanhoMedicaoPH = 4;
    p.NumeroDecimaisMedicaoPH = 2;
    return p;
}

// Frames without start or stop characters, the weight before the stability character.
TParametrizacaoPeriferico semDelimitadores()
{
    TParametrizacaoPeriferico p = estacaoDemo();
    p.CaracterInicio = 0;
    p.CaracterFim = 0;
    p.PosicoesInicioPeso = 1;
    p.TamanhoString = 7;
    p.NumeroDecimais = 2;
    p.PosicoesInicioEstab = 9;
    p.CaracterEstab = QStringLiteral("M"); // the unstable mark must then differ
    p.PosicaoInicioMedicaoPH = 4;
    p.TamanhoMedicaoPH = 5;
    p.NumeroDecimaisMedicaoPH = 3;
    return p;
}

// Stability from repeated equal readings instead of a status character.
TParametrizacaoPeriferico porRepeticao()
{
    TParametrizacaoPeriferico p = estacaoDemo();
    p.UtilizaEstabilizacaoBalanca = 0;
    p.QuantidadeVerificacaoPeso = 2;
    return p;
}

TBalanca interpretador(const TParametrizacaoPeriferico& p)
{
    TBalanca b;
    ConfiguracaoBalanca::configurarObjBalanca(b, p);
    b.setSeparadorDecimal(u',');
    return b;
}

// A frame as the entry form's scale splitter hands it over (start and stop characters kept).
QString pacoteBalanca(const TParametrizacaoPeriferico& p, const QByteArray& bytes)
{
    DataPacket pacote;
    ConfiguracaoBalanca::configurarPacoteBalanca(pacote, p);
    QStringList saida;
    QObject::connect(&pacote, &DataPacket::Packet, [&](const QString& t) { saida << t; });
    pacote.processar(bytes);
    return saida.size() == 1 ? saida.first() : QStringLiteral("<%1 packets>").arg(saida.size());
}

struct CasoQuadro
{
    const char* nome;
    TParametrizacaoPeriferico (*estacao)();
    double kg;
};

TEST(SimulatedStationFrames, ScaleFramesDecodeBackToTheirWeightAndStability)
{
    const CasoQuadro casos[] = {
        {"demo", estacaoDemo, 123.456}, {"demo zero", estacaoDemo, 0},   {"demo light", estacaoDemo, 19.995},
        {"no delimiters", semDelimitadores, 87.25}, {"no delimiters heavy", semDelimitadores, 14999.99},
    };
    for (const CasoQuadro& c : casos) {
        SCOPED_TRACE(c.nome);
        const TParametrizacaoPeriferico p = c.estacao();
        TBalanca b = interpretador(p);
        b.processarString(pacoteBalanca(p, SimulatedStation::scaleFrame(p, c.kg, true)));
        EXPECT_NEAR(b.Peso(), c.kg, 1e-9);
        EXPECT_TRUE(b.PesoEstavel());
        b.processarString(pacoteBalanca(p, SimulatedStation::scaleFrame(p, c.kg + 1, false)));
        EXPECT_NEAR(b.Peso(), c.kg + 1, 1e-9);
        EXPECT_FALSE(b.PesoEstavel());
    }
}

TEST(SimulatedStationFrames, DemoFrameLayout)
{
    const TParametrizacaoPeriferico p = estacaoDemo();
    EXPECT_EQ(SimulatedStation::scaleFrame(p, 123.456, true), QByteArray("\x02S123456\r"));
    EXPECT_EQ(SimulatedStation::scaleFrame(p, 20, false), QByteArray("\x02M020000\r"));
    // Too heavy for six digits: the field saturates instead of growing.
    EXPECT_EQ(SimulatedStation::scaleFrame(p, 1000, true), QByteArray("\x02S999999\r"));
    EXPECT_EQ(SimulatedStation::tagPacket(p, QStringLiteral("R000000000012311")), QByteArray("#R000000000012311\r\n"));
    EXPECT_EQ(SimulatedStation::phPacket(p, 6.54), QByteArray("PH0654\r\n"));
    // A stable mark "M" makes the unstable one something else.
    EXPECT_EQ(SimulatedStation::unstableCharacter(semDelimitadores()), QChar(u'I'));
}

TEST(SimulatedStationFrames, StabilityByRepeatsComesFromThePlateau)
{
    const TParametrizacaoPeriferico p = porRepeticao();
    TBalanca b = interpretador(p);
    QList<bool> estaveis;
    for (double kg : {50.0, 100.0, 120.5, 120.5, 120.5}) {
        b.processarString(pacoteBalanca(p, SimulatedStation::scaleFrame(p, kg, kg == 120.5)));
        estaveis << b.PesoEstavel();
    }
    EXPECT_EQ(estaveis, (QList<bool>{false, false, false, false, true}));
}

TEST(SimulatedStationFrames, PhPacketsReadBackThroughTheMeterRoutine)
{
    struct Caso { const char* nome; TParametrizacaoPeriferico (*estacao)(); double ph; };
    const Caso casos[] = {{"demo", estacaoDemo, 6.54}, {"demo low", estacaoDemo, 5.4}, {"offset field", semDelimitadores, 5.876}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TParametrizacaoPeriferico p = c.estacao();
        const QByteArray pacote = SimulatedStation::phPacket(p, c.ph);
        ASSERT_TRUE(pacote.startsWith(p.StringInicioLeitorPH.toLatin1()));
        ASSERT_TRUE(pacote.endsWith("\r\n"));
        const QString corpo = QString::fromLatin1(pacote.mid(p.StringInicioLeitorPH.size())).trimmed();
        EXPECT_NEAR(Rotinas::extrairMedicaoPH(p, corpo, u','), c.ph, 1e-9);
        const QString ruim = QString::fromLatin1(SimulatedStation::damagedPhPacket(p).mid(p.StringInicioLeitorPH.size())).trimmed();
        EXPECT_EQ(Rotinas::extrairMedicaoPH(p, ruim, u','), 0.0);
    }
}

TEST(SimulatedStationFrames, TagCodes)
{
    EXPECT_EQ(SimulatedStation::tagCode(123, 1), QStringLiteral("R000000000012311"));
    EXPECT_EQ(SimulatedStation::tagCode(9876543210123LL, 2, 3), QStringLiteral("R987654321012323"));
    EXPECT_EQ(SimulatedStation::tagCode(1, 2).size(), 16);
}

// --- over the real devices ------------------------------------------------------------------

struct Leitura
{
    double peso;
    bool estavel;
    QString quadro;
    bool processada = true;
};

// The station, and the three devices opened as the entry form opens them.
class Estacao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_cacheAnterior = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", m_dir.path().toLocal8Bit());
        NomePorta::definirArquivoEstacao(m_dir.filePath(QStringLiteral("estacao.ini")));
        m_avisos.open(QIODevice::ReadWrite);
        Notificador::instalar(&m_notificador);
    }
    void TearDown() override
    {
        Rotinas::fecharPorta(&m_portaLeitor);
        Rotinas::fecharPorta(&m_portaPH);
        m_socket.abort();
        Notificador::instalar(nullptr);
        NomePorta::definirArquivoEstacao({});
        qputenv("XDG_CACHE_HOME", m_cacheAnterior);
    }

    void iniciar(const QList<SimulatedHalf>& halves, bool pausado, SimulatedStation::Timing t = rapido())
    {
        m_sim = std::make_unique<SimulatedStation>(m_p);
        m_sim->setTiming(t);
        m_sim->setPaused(true); // until every device listens
        m_sim->setHalves(halves);
        ASSERT_TRUE(m_sim->start()) << m_sim->errorString().toStdString();
        ASSERT_TRUE(m_sim->pronto());
        QObject::connect(m_sim.get(), &SimulatedStation::progress, [this](int i, Phase f) { m_fases << qMakePair(i, f); });

        TParametrizacaoPeriferico p = m_p;
        p.PortaComunicacaoLeitor = m_sim->tagReaderPath();
        p.PortaComunicacaoLeitorPH = m_sim->phMeterPath();
        ASSERT_TRUE(Rotinas::abrirPortaLeitor(&m_portaLeitor, &m_pacoteLeitor, p)) << avisos();
        ConfiguracaoBalanca::configurarPacoteLeitor(m_pacoteLeitor);
        ASSERT_TRUE(Rotinas::abrirPortaLeitorPH(&m_portaPH, &m_pacotePH, p)) << avisos();
        ConfiguracaoBalanca::configurarPacoteLeitor(m_pacotePH);
        QObject::connect(&m_pacoteLeitor, &DataPacket::Packet, [this](const QString& t) { m_tags << t.trimmed(); });
        QObject::connect(&m_pacotePH, &DataPacket::Packet, [this](const QString& t) {
            m_phs << Rotinas::extrairMedicaoPH(m_p, t.trimmed(), u',');
        });

        m_balanca = interpretador(m_p);
        ConfiguracaoBalanca::configurarPacoteBalanca(m_pacoteBalanca, m_p);
        m_pacoteBalanca.setComPort(&m_socket);
        QObject::connect(&m_pacoteBalanca, &DataPacket::Packet, [this](const QString& t) {
            m_balanca.processarString(t);
            m_leituras << Leitura{m_balanca.Peso(), m_balanca.PesoEstavel(), t, m_balanca.StringProcessada()};
        });
        QSignalSpy conectou(&m_socket, &QTcpSocket::connected);
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), m_sim->scalePort());
        ASSERT_TRUE(conectou.wait(5000));
        m_sim->setPaused(pausado);
    }

    static SimulatedStation::Timing rapido()
    {
        SimulatedStation::Timing t;
        t.frameIntervalMs = 10;
        t.emptyFrames = 3;
        t.tagFrames = 5;
        t.phFrames = 5;
        t.risingFrames = 4;
        t.plateauFrames = 6;
        t.fallingFrames = 3;
        return t;
    }

    // Lets events run until the condition holds (or the safety limit passes: then it fails).
    template <typename F>
    static bool ate(F condicao, int limiteMs = 10000)
    {
        return QTest::qWaitFor(condicao, limiteMs);
    }
    // Waits until n more scale readings arrived.
    bool maisLeituras(int n)
    {
        const qsizetype alvo = m_leituras.size() + n;
        return ate([&] { return m_leituras.size() >= alvo; });
    }
    std::string avisos() const { return m_avisos.data().toStdString(); }

    TParametrizacaoPeriferico m_p = estacaoDemo();
    std::unique_ptr<SimulatedStation> m_sim;
    QSerialPort m_portaLeitor;
    QSerialPort m_portaPH;
    DataPacket m_pacoteLeitor;
    DataPacket m_pacotePH;
    DataPacket m_pacoteBalanca;
    QTcpSocket m_socket;
    TBalanca m_balanca;
    QList<QPair<int, Phase>> m_fases;
    QStringList m_tags;
    QList<double> m_phs;
    QList<Leitura> m_leituras;

private:
    QTemporaryDir m_dir;
    QByteArray m_cacheAnterior;
    QBuffer m_avisos;
    NotificadorTexto m_notificador{&m_avisos};
};

const QList<SimulatedHalf> DuasMeias = {{QStringLiteral("R000000000004211"), 5.87, 118.25},
                                        {QStringLiteral("R000000000004221"), 6.02, 121.5}};

TEST_F(Estacao, WalksTheHalvesInOrderOnEveryDevice)
{
    iniciar(DuasMeias, false);
    ASSERT_TRUE(ate([&] { return m_sim->phase() == Phase::Finished; }, 30000));
    QList<QPair<int, Phase>> esperado;
    for (int i : {0, 1})
        for (Phase f : {Phase::Empty, Phase::Tag, Phase::Ph, Phase::Rising, Phase::Plateau, Phase::Falling})
            esperado << qMakePair(i, f);
    esperado << qMakePair(2, Phase::Finished);
    // The first Empty was entered before the signal was connected.
    esperado.removeFirst();
    EXPECT_EQ(m_fases, esperado);

    ASSERT_TRUE(ate([&] { return m_tags.size() == 2 && m_phs.size() == 2; }));
    EXPECT_EQ(m_tags, (QStringList{DuasMeias[0].tagCode, DuasMeias[1].tagCode}));
    EXPECT_NEAR(m_phs[0], 5.87, 1e-9);
    EXPECT_NEAR(m_phs[1], 6.02, 1e-9);

    // On the scale: zero, the first plateau, below the minimum, the second plateau, zero.
    ASSERT_TRUE(maisLeituras(2));
    // Light readings count as zero, moving heavy ones are left out, repeats fold.
    QList<double> marcos;
    for (const Leitura& l : std::as_const(m_leituras)) {
        if (l.peso >= 20.0 && !l.estavel)
            continue;
        const double marco = l.peso < 20.0 ? 0.0 : l.peso;
        if (marcos.isEmpty() || marcos.last() != marco)
            marcos << marco;
    }
    EXPECT_EQ(marcos, (QList<double>{0.0, 118.25, 0.0, 121.5, 0.0}));
}

TEST_F(Estacao, PausedHoldsThePhaseAndStepAdvancesIt)
{
    iniciar(DuasMeias, true);
    ASSERT_TRUE(maisLeituras(10)); // far beyond the three frames of an empty scale
    EXPECT_EQ(m_sim->phase(), Phase::Empty);
    EXPECT_TRUE(m_fases.isEmpty());
    EXPECT_TRUE(m_tags.isEmpty());

    m_sim->step();
    EXPECT_EQ(m_sim->phase(), Phase::Tag);
    ASSERT_TRUE(ate([&] { return !m_tags.isEmpty(); }));
    EXPECT_EQ(m_tags, QStringList{DuasMeias[0].tagCode});
    m_sim->step();
    ASSERT_TRUE(ate([&] { return !m_phs.isEmpty(); }));
    m_sim->step();
    m_sim->step();
    ASSERT_EQ(m_sim->phase(), Phase::Plateau);
    ASSERT_TRUE(ate([&] { return !m_leituras.isEmpty() && m_leituras.last().estavel && m_leituras.last().peso == 118.25; }));
    ASSERT_TRUE(maisLeituras(10)); // the plateau outlasts its six frames while paused
    EXPECT_EQ(m_sim->phase(), Phase::Plateau);
    EXPECT_EQ(m_leituras.last().peso, 118.25);

    // Repeating the half sends its tag again.
    m_sim->repeatHalf();
    EXPECT_EQ(m_sim->phase(), Phase::Empty);
    EXPECT_EQ(m_sim->currentHalf(), 0);
    m_sim->step();
    ASSERT_TRUE(ate([&] { return m_tags.size() == 2; }));
    EXPECT_EQ(m_tags.last(), DuasMeias[0].tagCode);

    // Resumed, it goes on by itself to the end.
    QSignalSpy fim(m_sim.get(), &SimulatedStation::finished);
    m_sim->resume();
    EXPECT_FALSE(m_sim->paused());
    ASSERT_TRUE(ate([&] { return fim.size() == 1; }, 30000));
    EXPECT_EQ(m_sim->currentHalf(), 2);
}

// With the hold on, neither the walk nor a step sends a tag while the weighing is closed; it
// goes with the next frame once the weighing opens. Closed again, the next half waits again.
TEST_F(Estacao, TagsWaitForTheWeighingToOpen)
{
    iniciar(DuasMeias, true);
    m_sim->setHoldTagsUntilWeighingOpen(true);
    QSignalSpy aberta(m_sim.get(), &SimulatedStation::weighingOpenChanged);
    m_sim->resume();
    ASSERT_TRUE(maisLeituras(10)); // far beyond the three frames of an empty scale
    m_sim->step();
    ASSERT_TRUE(maisLeituras(3));
    EXPECT_EQ(m_sim->phase(), Phase::Empty);
    EXPECT_TRUE(m_sim->waitingForWeighing());
    EXPECT_TRUE(m_tags.isEmpty());

    m_sim->setWeighingOpen(true);
    ASSERT_EQ(aberta.size(), 1);
    EXPECT_TRUE(aberta.first().first().toBool());
    ASSERT_TRUE(ate([&] { return !m_tags.isEmpty(); }));
    EXPECT_EQ(m_tags, QStringList{DuasMeias[0].tagCode});
    EXPECT_FALSE(m_sim->waitingForWeighing());

    // The first half goes on to its end; the second waits on the empty scale.
    m_sim->setWeighingOpen(false);
    ASSERT_TRUE(ate([&] { return m_sim->currentHalf() == 1; }, 30000));
    ASSERT_TRUE(maisLeituras(10));
    EXPECT_EQ(m_sim->phase(), Phase::Empty);
    EXPECT_EQ(m_tags.size(), 1);
    // Without the hold the tag goes regardless.
    m_sim->setHoldTagsUntilWeighingOpen(false);
    ASSERT_TRUE(ate([&] { return m_tags.size() == 2; }));
    EXPECT_EQ(m_tags.last(), DuasMeias[1].tagCode);
}

// With the hold on, the stable weight stays until its half is stored (a store of another half
// does not end it) or taken off by a step; then the walk goes on.
TEST_F(Estacao, AHeldPlateauLastsUntilTheHalfIsStoredOrTakenOff)
{
    iniciar(DuasMeias, true);
    m_sim->setHoldPlateauUntilStored(true);
    for (int i = 0; i < 4; ++i)
        m_sim->step();
    ASSERT_EQ(m_sim->phase(), Phase::Plateau);
    m_sim->resume();
    // Far beyond the plateau's six frames.
    ASSERT_TRUE(maisLeituras(5 * rapido().plateauFrames));
    EXPECT_EQ(m_sim->phase(), Phase::Plateau);
    EXPECT_TRUE(m_leituras.last().estavel);
    EXPECT_EQ(m_leituras.last().peso, 118.25);

    // The other band of the same carcass, another carcass, a code too short to say.
    m_sim->halfStored(DuasMeias[1].tagCode);
    m_sim->halfStored(QStringLiteral("R000000000004311"));
    m_sim->halfStored(QStringLiteral("R0000000000042"));
    ASSERT_TRUE(maisLeituras(2));
    EXPECT_EQ(m_sim->phase(), Phase::Plateau);
    // The origin digit of the tag read does not matter.
    m_sim->halfStored(QStringLiteral("R000000000004212"));
    EXPECT_EQ(m_sim->phase(), Phase::Falling);
    ASSERT_TRUE(ate([&] { return m_sim->currentHalf() == 1 && m_sim->phase() == Phase::Plateau; }));
    ASSERT_TRUE(maisLeituras(5 * rapido().plateauFrames));
    EXPECT_EQ(m_sim->phase(), Phase::Plateau);
    // Taken off by hand.
    m_sim->step();
    EXPECT_EQ(m_sim->phase(), Phase::Falling);
    ASSERT_TRUE(ate([&] { return m_sim->phase() == Phase::Finished; }));
    // A store that comes late changes nothing.
    m_sim->halfStored(DuasMeias[1].tagCode);
    EXPECT_EQ(m_sim->phase(), Phase::Finished);
}

TEST_F(Estacao, BadFramesKeepThePreviousWeightAndGiveNoPh)
{
    iniciar(DuasMeias, true);
    for (int i = 0; i < 4; ++i)
        m_sim->step();
    ASSERT_EQ(m_sim->phase(), Phase::Plateau);
    ASSERT_TRUE(ate([&] { return m_phs.size() == 1 && !m_leituras.isEmpty() && m_leituras.last().estavel
                                 && m_leituras.last().peso == 118.25; }));

    m_sim->sendBadFrame();
    // One damaged frame marked stable and one unstable: neither is a reading.
    for (const bool marcadoEstavel : {true, false}) {
        const QString ruim = QString::fromLatin1(SimulatedStation::damagedScaleFrame(m_p, marcadoEstavel));
        ASSERT_TRUE(ate([&] {
            return m_phs.size() == 2 && std::any_of(m_leituras.begin(), m_leituras.end(), [&](const Leitura& l) { return l.quadro == ruim; });
        })) << marcadoEstavel;
        const auto it = std::find_if(m_leituras.begin(), m_leituras.end(), [&](const Leitura& l) { return l.quadro == ruim; });
        EXPECT_EQ(it->peso, 118.25);
        EXPECT_FALSE(it->estavel) << marcadoEstavel;
        EXPECT_FALSE(it->processada) << marcadoEstavel;
    }
    EXPECT_EQ(m_phs[1], 0.0);
    // The stream goes on unharmed.
    ASSERT_TRUE(maisLeituras(2));
    EXPECT_TRUE(m_leituras.last().estavel);
    EXPECT_EQ(m_leituras.last().peso, 118.25);
}

TEST_F(Estacao, APlateauOutlastsTheRepeatCountOfTheStation)
{
    m_p = porRepeticao();
    m_p.QuantidadeVerificacaoPeso = 8;
    SimulatedStation::Timing t = rapido();
    t.plateauFrames = 2;
    iniciar({DuasMeias[0]}, false, t);
    ASSERT_TRUE(ate([&] { return m_sim->phase() == Phase::Finished; }, 30000));
    ASSERT_TRUE(maisLeituras(1));
    EXPECT_TRUE(std::any_of(m_leituras.begin(), m_leituras.end(), [](const Leitura& l) { return l.estavel && l.peso == 118.25; }));
}

TEST(SimulatedStationDevices, StartFailsCleanlyOnABusyPort)
{
    SimulatedStation primeira(estacaoDemo());
    ASSERT_TRUE(primeira.start());
    SimulatedStation segunda(estacaoDemo());
    EXPECT_FALSE(segunda.start(primeira.scalePort()));
    EXPECT_FALSE(segunda.errorString().isEmpty());
    EXPECT_FALSE(segunda.pronto());
    EXPECT_TRUE(segunda.tagReaderPath().isEmpty());
    EXPECT_EQ(segunda.scalePort(), 0);
    EXPECT_TRUE(primeira.pronto());
}

TEST(SimulatedStationDevices, NoHalvesStreamsAnEmptyScale)
{
    SimulatedStation s(estacaoDemo());
    s.setHalves({});
    EXPECT_EQ(s.phase(), Phase::Idle);
    EXPECT_EQ(s.currentHalf(), -1);
    s.step();
    s.repeatHalf();
    EXPECT_EQ(s.phase(), Phase::Idle);
}

} // namespace
