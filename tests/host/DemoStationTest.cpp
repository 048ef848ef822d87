// The demo station's side, in this process: its window clicked while the client's side, with
// the real chamber list and entry form, runs in a process of its own (demo_entry_station); and
// the station's answers to what the client sends, through a socket of the test's own. On
// SQLite and PostgreSQL.
#include "db/Database.h"
#include "devices/Rotinas.h"
#include "devices/RotinasBanco.h"
#include "erp/ErpRoutines.h"
#include "erp/ReferenceDatabase.h"
#include "host/DemoControlWindow.h"
#include "host/DemoLink.h"
#include "host/DemoStationService.h"
#include "simulators/DemoStation.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace zanto;
using simulators::SimulatedStation;
using Phase = SimulatedStation::Phase;
using test::TestDb;

namespace {

// Short phases, so that a walk takes well under a second a half.
SimulatedStation::Timing rapido()
{
    SimulatedStation::Timing t;
    t.frameIntervalMs = 15;
    t.emptyFrames = 4;
    t.tagFrames = 4;
    t.phFrames = 4;
    t.risingFrames = 3;
    t.plateauFrames = 10;
    t.fallingFrames = 3;
    return t;
}

// A raw client of the station: what it receives, and messages sent as the client would.
struct ClienteBruto
{
    std::unique_ptr<host::DemoLink> link;
    QList<QJsonObject> recebidas;

    bool ligar(const QString& servidor)
    {
        auto* s = new QLocalSocket;
        s->connectToServer(servidor);
        if (!s->waitForConnected(5000)) {
            delete s;
            return false;
        }
        link = std::make_unique<host::DemoLink>(s);
        QObject::connect(link.get(), &host::DemoLink::received, [this](const QJsonObject& m) { recebidas << m; });
        return true;
    }
    std::optional<QJsonObject> esperar(const QString& tipo)
    {
        std::optional<QJsonObject> achada;
        QTest::qWaitFor([&] {
            for (const QJsonObject& m : std::as_const(recebidas))
                if (m.value(QStringLiteral("type")).toString() == tipo) {
                    achada = m;
                    return true;
                }
            return false;
        }, 5000);
        return achada;
    }
};

devices::TParametrizacaoPeriferico formatosDemo()
{
    devices::TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.CaracterInicio = 2;
    p.CaracterFim = 3;
    p.CaracterEstab = QStringLiteral("E");
    p.PosicoesInicioEstab = 2;
    p.PosicoesInicioPeso = 3;
    p.TamanhoString = 6;
    p.NumeroDecimais = 2;
    p.StringInicioLeitor = QStringLiteral("TAG");
    p.StringInicioLeitorPH = QStringLiteral("PH");
    p.PosicaoInicioMedicaoPH = 1;
    p.TamanhoMedicaoPH = 4;
    p.NumeroDecimaisMedicaoPH = 2;
    return p;
}

// The station's frame formats survive the trip to its process.
TEST(DemoStationService, FramesTravelWhole)
{
    const devices::TParametrizacaoPeriferico p = formatosDemo();
    const devices::TParametrizacaoPeriferico q = host::DemoLink::framesFromJson(host::DemoLink::framesToJson(p));
    EXPECT_EQ(SimulatedStation::scaleFrame(q, 123.45, true), SimulatedStation::scaleFrame(p, 123.45, true));
    EXPECT_EQ(SimulatedStation::tagPacket(q, QStringLiteral("R1")), SimulatedStation::tagPacket(p, QStringLiteral("R1")));
    EXPECT_EQ(SimulatedStation::phPacket(q, 5.81), SimulatedStation::phPacket(p, 5.81));
}

// What the client sends reaches the station and its window; the operator's picks in the window
// go back to the client; a second client is turned away; the weighing closes when the client goes.
TEST(DemoStationService, AnswersItsClientAndShowsWhatItSends)
{
    host::DemoStationService estacao(formatosDemo());
    ASSERT_TRUE(estacao.start()) << estacao.errorString().toStdString();
    host::DemoControlWindow janela(&estacao);
    janela.show();
    ClienteBruto cliente;
    ASSERT_TRUE(cliente.ligar(estacao.serverName()));
    const auto ola = cliente.esperar(QStringLiteral("hello"));
    ASSERT_TRUE(ola);
    const auto pontas = host::DemoLink::endpointsFromJson(ola->value(QStringLiteral("devices")).toObject());
    EXPECT_EQ(pontas.tagReaderPath, estacao.station()->tagReaderPath());
    EXPECT_EQ(pontas.phMeterPath, estacao.station()->phMeterPath());
    EXPECT_EQ(pontas.scalePort, estacao.station()->scalePort());
    EXPECT_TRUE(estacao.clientConnected());

    ClienteBruto intruso;
    ASSERT_TRUE(intruso.ligar(estacao.serverName()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !intruso.link->connected(); }, 5000));
    EXPECT_TRUE(estacao.clientConnected());

    cliente.link->send({{QStringLiteral("type"), QStringLiteral("labels")},
                        {QStringLiteral("printer"), QStringLiteral("127.0.0.1:9999")},
                        {QStringLiteral("folder"), QStringLiteral("/tmp/etiquetas")},
                        {QStringLiteral("images"), QStringLiteral("/tmp/etiquetas/png")}});
    cliente.link->send({{QStringLiteral("type"), QStringLiteral("openings")},
                        {QStringLiteral("openings"), QJsonArray{QJsonObject{{QStringLiteral("id"), 11}, {QStringLiteral("day"), QStringLiteral("2026-12-15")},
                                                                            {QStringLiteral("chamber"), QStringLiteral("Câmara 1")}},
                                                                QJsonObject{{QStringLiteral("id"), 12}, {QStringLiteral("day"), QStringLiteral("2026-12-15")},
                                                                            {QStringLiteral("chamber"), QStringLiteral("Câmara 2")}}}}});
    cliente.link->send({{QStringLiteral("type"), QStringLiteral("halves")},
                        {QStringLiteral("opening"), 11},
                        {QStringLiteral("halves"), QJsonArray{QJsonObject{{QStringLiteral("tag"), QStringLiteral("R00000000000411")},
                                                                          {QStringLiteral("ph"), 5.8}, {QStringLiteral("kg"), 120.5}},
                                                              QJsonObject{{QStringLiteral("tag"), QStringLiteral("R00000000000421")},
                                                                          {QStringLiteral("ph"), 6.1}, {QStringLiteral("kg"), 118.0}}}}});
    SimulatedStation* s = estacao.station();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->halves().size() == 2; }, 5000));
    EXPECT_EQ(s->halves().first().tagCode, QStringLiteral("R00000000000411"));
    EXPECT_EQ(s->phase(), Phase::Empty);
    EXPECT_EQ(estacao.opening(), 11);

    auto* dispositivos = janela.findChild<QLabel*>(QStringLiteral("lblDispositivos"));
    auto* etiquetas = janela.findChild<QLabel*>(QStringLiteral("lblEtiquetas"));
    auto* combo = janela.findChild<QComboBox*>(QStringLiteral("cbxAbertura"));
    auto* recarregar = janela.findChild<QPushButton*>(QStringLiteral("btnRecarregar"));
    auto* status = janela.findChild<QLabel*>(QStringLiteral("lblStatus"));
    ASSERT_TRUE(dispositivos && etiquetas && combo && recarregar && status);
    EXPECT_TRUE(dispositivos->text().contains(s->tagReaderPath())) << dispositivos->text().toStdString();
    EXPECT_TRUE(dispositivos->text().contains(QLatin1String("2 meias"))) << dispositivos->text().toStdString();
    EXPECT_TRUE(etiquetas->text().contains(QDir::toNativeSeparators(QStringLiteral("/tmp/etiquetas/png")))) << etiquetas->text().toStdString();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(status->text().contains(QLatin1String("R00000000000411"))) << status->text().toStdString();

    // The operator's picks are the client's to carry out.
    QTest::keyClick(combo, Qt::Key_Down);
    const auto escolha = cliente.esperar(QStringLiteral("opening"));
    ASSERT_TRUE(escolha);
    EXPECT_EQ(escolha->value(QStringLiteral("id")).toDouble(), 12);
    QTest::mouseClick(recarregar, Qt::LeftButton);
    EXPECT_TRUE(cliente.esperar(QStringLiteral("reload")));

    cliente.link->send({{QStringLiteral("type"), QStringLiteral("weighing")}, {QStringLiteral("open"), true}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->weighingOpen(); }, 5000));
    cliente.link.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s->weighingOpen() && !estacao.clientConnected(); }, 5000));
}

// A first run needs no click in the window: the walk runs from the start. The window shows every
// line of its texts, however long the paths it names, and its dates as its language writes them.
TEST(DemoStationService, RunsFromTheStartAndItsWindowShowsItsTextsWhole)
{
    host::DemoStationService estacao(formatosDemo());
    ASSERT_TRUE(estacao.start()) << estacao.errorString().toStdString();
    EXPECT_FALSE(estacao.station()->paused());
    EXPECT_TRUE(estacao.station()->holdsTagsUntilWeighingOpen());
    EXPECT_TRUE(estacao.station()->holdsPlateauUntilStored());
    host::DemoControlWindow janela(&estacao);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    auto* pausar = janela.findChild<QPushButton*>(QStringLiteral("btnPausar"));
    ASSERT_TRUE(pausar);
    EXPECT_EQ(pausar->text(), QStringLiteral("&Pausar"));
    ClienteBruto cliente;
    ASSERT_TRUE(cliente.ligar(estacao.serverName()));
    ASSERT_TRUE(cliente.esperar(QStringLiteral("hello")));
    const QString fundo = QStringLiteral("/home/operador-da-estacao-de-pesagem/.cache/zanto/etiquetas-da-demonstracao/da-camara-numero-um");
    cliente.link->send({{QStringLiteral("type"), QStringLiteral("labels")},
                        {QStringLiteral("printer"), QStringLiteral("127.0.0.1:65000")},
                        {QStringLiteral("folder"), fundo},
                        {QStringLiteral("images"), fundo + QStringLiteral("/png")}});
    cliente.link->send({{QStringLiteral("type"), QStringLiteral("openings")},
                        {QStringLiteral("openings"), QJsonArray{QJsonObject{{QStringLiteral("id"), 11}, {QStringLiteral("day"), QStringLiteral("2026-12-18")},
                                                                            {QStringLiteral("chamber"), QStringLiteral("Câmara 1")}}}}});
    cliente.link->send({{QStringLiteral("type"), QStringLiteral("halves")},
                        {QStringLiteral("opening"), 11},
                        {QStringLiteral("halves"), QJsonArray{QJsonObject{{QStringLiteral("tag"), QStringLiteral("R00000000000411")},
                                                                          {QStringLiteral("ph"), 5.8}, {QStringLiteral("kg"), 120.5}}}}});
    auto* combo = janela.findChild<QComboBox*>(QStringLiteral("cbxAbertura"));
    auto* etiquetas = janela.findChild<QLabel*>(QStringLiteral("lblEtiquetas"));
    ASSERT_TRUE(combo && etiquetas);
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->count() == 1 && etiquetas->text().contains(QLatin1String("png")); }, 5000));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Câmara 1 — abate de 18/12/2026"));
    QStringList cortados;
    for (QLabel* l : janela.findChildren<QLabel*>())
        if (l->isVisible() && l->wordWrap() && l->height() < l->heightForWidth(l->width()))
            cortados << QStringLiteral("%1 (%2 < %3 px)").arg(l->objectName()).arg(l->height()).arg(l->heightForWidth(l->width()));
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u' ').toStdString();
}

// The station's window in this process, the client's side with its entry form in another.
class DemoStationWindowDb : public ::testing::TestWithParam<TestDb::Backend>
{
protected:
    void SetUp() override
    {
        erp::registerRoutines();
        tdb = TestDb::createSeeded(GetParam(), 2);
        ZANTO_REQUIRE_DB(tdb);
        QString conexao = tdb->connection();
        if (GetParam() == TestDb::Backend::Sqlite) {
            // The embedded database gives rights only to a login its verifier accepted.
            db::Database dono(QStringLiteral("demo_station_dono"));
            dono.attach(conexao);
            erp::ReferenceDatabase::addUser(dono, QStringLiteral("TESTE"), TestDb::demoPassword(), {});
            login = tdb->openAnother(QStringLiteral("TESTE"), TestDb::demoPassword());
            conexao = login;
            usuario = QStringLiteral("TESTE");
        }
        base = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        base->attach(conexao);
        // The station user: every right, both companies, a weighing operator of the tendal lines.
        const QString u = base->session().user.toUpper();
        // A login's row keeps its password.
        tdb->native(QStringLiteral("INSERT INTO zanto.usuario (username, ativo, no_insert, no_update, no_delete) SELECT '%1', 1, 0, 0, 0 FROM dual "
                                   "WHERE NOT EXISTS (SELECT 1 FROM zanto.usuario WHERE username = '%1')").arg(u));
        tdb->native(QStringLiteral("UPDATE zanto.usuario SET ativo = 1, no_insert = 0, no_update = 0, no_delete = 0 WHERE username = '%1'").arg(u));
        tdb->native(QStringLiteral("DELETE FROM zanto.usuario_empresa WHERE username = '%1'").arg(u));
        for (int emp : {1, 2})
            tdb->native(QStringLiteral("INSERT INTO zanto.usuario_empresa (username, codigo_empresa) VALUES ('%1', %2)").arg(u).arg(emp));
        tdb->native(QStringLiteral("DELETE FROM zanto_pcp.usuario_linha_producao WHERE username = '%1'").arg(u));
        tdb->native(QStringLiteral("INSERT INTO zanto_pcp.usuario_linha_producao (id_linha_producao, username) "
                                   "SELECT id_linha_producao, '%1' FROM zanto_pcp.linha_producao WHERE tipo_processo = 'T'").arg(u));
        ASSERT_TRUE(pasta.isValid());
    }
    void TearDown() override
    {
        if (processo && processo->state() != QProcess::NotRunning) {
            processo->kill();
            processo->waitForFinished(5000);
        }
        base.reset();
        if (!login.isEmpty()) db::Database::closeConnection(login);
    }
    // Starts the client's side on the station's socket; its lines go to `linhas`.
    void iniciarCliente(const QString& servidor)
    {
        processo = std::make_unique<QProcess>();
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DEMO_DB_URL"), tdb->url().toString());
        e.insert(QStringLiteral("DEMO_DAY"), TestDb::demoDay().toString(Qt::ISODate));
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("ZANTO_STATION_FILE"), pasta.filePath(QStringLiteral("estacao.ini")));
        e.insert(QStringLiteral("XDG_CACHE_HOME"), pasta.filePath(QStringLiteral("cache")));
        processo->setProcessEnvironment(e);
        QObject::connect(processo.get(), &QProcess::readyReadStandardOutput, [this] {
            while (processo->canReadLine()) linhas << QString::fromUtf8(processo->readLine()).trimmed();
        });
        QObject::connect(processo.get(), &QProcess::readyReadStandardError, [this] { erros += QString::fromUtf8(processo->readAllStandardError()); });
        QStringList a = {QStringLiteral("--station"), servidor};
        if (!usuario.isEmpty()) a << QStringLiteral("--user") << usuario << QStringLiteral("--password") << TestDb::demoPassword();
        processo->start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("demo_entry_station")), a);
    }
    bool esperarLinha(const QString& inicio, int ms = 60000)
    {
        bool achou = false;
        // A client that ended says no more.
        QTest::qWaitFor([&] {
            for (const QString& l : std::as_const(linhas))
                if (l.startsWith(inicio)) achou = true;
            return achou || processo->state() == QProcess::NotRunning;
        }, ms);
        return achou;
    }
    std::unique_ptr<TestDb> tdb;
    std::unique_ptr<db::Database> base;
    QString login;
    QString usuario;
    QTemporaryDir pasta;
    std::unique_ptr<QProcess> processo;
    QStringList linhas;
    QString erros;
};

// The README's demo: the entry form is open (modal, in the client's process) and the station's
// window still takes clicks; running before the weighing is open, the station holds the tag on
// an empty scale instead of drawing "É Necessário Abrir a Pesagem!"; F1 in the form lets it go,
// and the form locates the half.
TEST_P(DemoStationWindowDb, TheWindowWorksWhileTheEntryFormIsOpenAndHoldsTagsUntilTheWeighingOpens)
{
    host::DemoStationService estacao(devices::Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("TESTE")));
    SimulatedStation* s = estacao.station();
    s->setTiming(rapido());
    ASSERT_TRUE(estacao.start()) << estacao.errorString().toStdString();
    host::DemoControlWindow janela(&estacao);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    auto* pausar = janela.findChild<QPushButton*>(QStringLiteral("btnPausar"));
    auto* avancar = janela.findChild<QPushButton*>(QStringLiteral("btnAvancar"));
    auto* status = janela.findChild<QLabel*>(QStringLiteral("lblStatus"));
    ASSERT_TRUE(pausar && avancar && status);
    QStringList etiquetas;
    QObject::connect(s, &SimulatedStation::tagSent, [&](const QString& c) { etiquetas << c; });

    iniciarCliente(estacao.serverName());
    ASSERT_TRUE(esperarLinha(QStringLiteral("FORM "))) << linhas.join(u'\n').toStdString() << erros.toStdString();
    ASSERT_TRUE(estacao.clientConnected());
    ASSERT_FALSE(s->halves().isEmpty());
    EXPECT_EQ(linhas.filter(QStringLiteral("FORM ")).first(), QStringLiteral("FORM %1").arg(qint64(estacao.opening())));
    // Running from the start, with the weighing closed: the empty scale runs well past its
    // length, no tag.
    EXPECT_FALSE(s->paused());
    EXPECT_EQ(pausar->text(), QStringLiteral("&Pausar"));
    const qint64 quadros = s->framesSent();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->framesSent() > quadros + 4 * rapido().emptyFrames; }, 10000));
    // A step does not force it either.
    QTest::mouseClick(avancar, Qt::LeftButton);
    QTest::qWait(4 * rapido().frameIntervalMs);
    EXPECT_TRUE(etiquetas.isEmpty()) << etiquetas.join(u' ').toStdString();
    EXPECT_EQ(s->phase(), Phase::Empty);
    EXPECT_TRUE(s->waitingForWeighing());
    EXPECT_TRUE(status->text().contains(QLatin1String("aguardando a abertura da pesagem"))) << status->text().toStdString();

    // F1 in the client's entry form: the tag goes, and the form locates its half.
    processo->write("F1\n");
    ASSERT_TRUE(esperarLinha(QStringLiteral("WEIGHING 1"), 15000)) << linhas.join(u'\n').toStdString() << erros.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !etiquetas.isEmpty(); }, 10000));
    EXPECT_EQ(etiquetas.first(), s->halves().first().tagCode);
    EXPECT_TRUE(esperarLinha(QStringLiteral("LOCATED "), 15000)) << linhas.join(u'\n').toStdString() << erros.toStdString();
    QTest::mouseClick(pausar, Qt::LeftButton);
    EXPECT_TRUE(s->paused());
    for (const QString& l : std::as_const(linhas))
        EXPECT_FALSE(l.contains(QLatin1String("Abrir a Pesagem"))) << l.toStdString();

    // The form closed and the client gone, the station knows the weighing is closed.
    processo->write("QUIT\n");
    ASSERT_TRUE(processo->waitForFinished(30000)) << linhas.join(u'\n').toStdString() << erros.toStdString();
    EXPECT_EQ(processo->exitCode(), 0) << erros.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !estacao.clientConnected() && !s->weighingOpen(); }, 5000));
}

// A trainee confirming by hand has all the time needed: the stable weight stays on the scale
// far beyond its length until F5 in the client's entry form stores the half; the client tells
// the station, which takes the half off and goes on to the next.
TEST_P(DemoStationWindowDb, TheStableWeightWaitsUntilTheClientStoresTheHalf)
{
    host::DemoStationService estacao(devices::Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("TESTE")));
    SimulatedStation* s = estacao.station();
    s->setTiming(rapido());
    ASSERT_TRUE(estacao.start()) << estacao.errorString().toStdString();
    iniciarCliente(estacao.serverName());
    ASSERT_TRUE(esperarLinha(QStringLiteral("FORM "))) << linhas.join(u'\n').toStdString() << erros.toStdString();
    ASSERT_GE(s->halves().size(), 2);
    processo->write("F1\n");
    ASSERT_TRUE(esperarLinha(QStringLiteral("WEIGHING 1"), 15000)) << linhas.join(u'\n').toStdString() << erros.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->phase() == Phase::Plateau; }, 15000)) << int(s->phase());
    ASSERT_TRUE(esperarLinha(QStringLiteral("CONFIRMABLE"), 15000)) << linhas.join(u'\n').toStdString() << erros.toStdString();
    const qint64 quadros = s->framesSent();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->framesSent() > quadros + 5 * rapido().plateauFrames; }, 15000));
    EXPECT_EQ(s->phase(), Phase::Plateau);
    EXPECT_EQ(s->currentHalf(), 0);

    processo->write("F5\n");
    ASSERT_TRUE(esperarLinha(QStringLiteral("STORED "), 15000)) << linhas.join(u'\n').toStdString() << erros.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return s->currentHalf() == 1; }, 15000)) << int(s->phase());

    processo->write("QUIT\n");
    ASSERT_TRUE(processo->waitForFinished(30000)) << linhas.join(u'\n').toStdString() << erros.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoStationWindowDb, ZANTO_BACKENDS);

// A line that is no JSON object is dropped alone: the lines that came in the same read, before
// and after it, are still handled, and so is what comes next.
TEST(DemoLink, AMalformedLineIsDroppedAndItsNeighboursHandled)
{
    QLocalServer servidor;
    ASSERT_TRUE(servidor.listen(QStringLiteral("zanto-demo-link-test-%1").arg(QCoreApplication::applicationPid())));
    auto* s = new QLocalSocket;
    s->connectToServer(servidor.serverName());
    ASSERT_TRUE(s->waitForConnected(5000));
    host::DemoLink link(s);
    QStringList tipos;
    QObject::connect(&link, &host::DemoLink::received, [&](const QJsonObject& m) { tipos << m.value(QStringLiteral("type")).toString(); });
    ASSERT_TRUE(servidor.waitForNewConnection(5000));
    QLocalSocket* outro = servidor.nextPendingConnection();
    ASSERT_TRUE(outro);
    // One write, so that the link reads it at once.
    outro->write("{\"type\":\"a\"}\nnot json at all\n[1,2]\n{\"type\":\"b\"}\n{\"type\":");
    outro->flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tipos.size() == 2; }, 5000)) << tipos.join(u',').toStdString();
    outro->write("\"c\"}\n");
    outro->flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tipos.size() == 3; }, 5000)) << tipos.join(u',').toStdString();
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_TRUE(link.connected());
}

} // namespace
