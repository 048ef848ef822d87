// The --demo session, the client's side: the demo station's process started, this station
// pointed at its devices, the halves of the first opening read and handed over, on SQLite and
// PostgreSQL.
#include "db/Database.h"
#include "simulators/DemoStation.h"
#include "devices/NomePorta.h"
#include "devices/RotinasBanco.h"
#include "erp/ErpRoutines.h"
#include "host/DemoSession.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "platform/NomeComputador.h"
#include "support/TestDb.h"
#include "zanto/host_api.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace zanto;
using simulators::SimulatedStation;
using Phase = SimulatedStation::Phase;
using test::TestDb;

namespace {

class DemoSessionDb : public ::testing::TestWithParam<TestDb::Backend>
{
protected:
    void SetUp() override
    {
        erp::registerRoutines();
        tdb = TestDb::createSeeded(GetParam(), 3);
        ZANTO_REQUIRE_DB(tdb);
        // The station's settings file and the user's cache (the labels' default folder) of the test's own.
        ASSERT_TRUE(pasta.isValid());
        // The station's settings file is redirected into the test's temporary folder, so the ports
        // the tests write or expect to be left alone live in a file of their own.
        arquivo = pasta.filePath(QStringLiteral("estacao.ini"));
        devices::NomePorta::definirArquivoEstacao(arquivo);
        // qgetenv returns a null array when the variable is unset, which lets TearDown tell
        // "unset" apart from "set but empty" and restore exactly what was there.
        cacheAntes = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(pasta.filePath(QStringLiteral("cache"))));
    }
    void TearDown() override
    {
        // An empty path drops the redirection before the temporary folder is destroyed with the
        // fixture, so later code never reads a file that no longer exists.
        devices::NomePorta::definirArquivoEstacao({});
        if (cacheAntes.isNull()) qunsetenv("XDG_CACHE_HOME");
        else qputenv("XDG_CACHE_HOME", cacheAntes);
    }
    // The module's view of the database, as the entry form would read it.
    void comoModulo(const std::function<void(db::Database&)>& f)
    {
        // A fresh database object is made for each call and attached to the test's own connection,
        // so the reads inside f see the rows the session wrote there.
        db::Database banco(QStringLiteral("Data_Base"));
        banco.attach(tdb->connection());
        f(banco);
    }
    std::unique_ptr<TestDb> tdb;
    QTemporaryDir pasta;
    QString arquivo;
    QByteArray cacheAntes;
};

TEST_P(DemoSessionDb, StartsTheStationProcessAndPointsTheStationAtIt)
{
    host::DemoSession demo(tdb->connection(), 1, QStringLiteral("TESTE"));
    // Leaving the station window off keeps the test free of a visible window; the session's other
    // work is still checked below.
    demo.setStationWindow(false);
    demo.start();
    ASSERT_TRUE(demo.started());
    const simulators::DemoStation::Endpoints d = demo.devices();
    // A positive id means start chose a first opening of its own, without the test naming one.
    ASSERT_GT(demo.opening(), 0);
    EXPECT_TRUE(QFile::exists(d.tagReaderPath)) << d.tagReaderPath.toStdString();
    EXPECT_TRUE(QFile::exists(d.phMeterPath)) << d.phMeterPath.toStdString();

    // The module, in this process, now names its station after the demo.
    EXPECT_EQ(demo.stationName(), QStringLiteral("DEMO-TESTE"));
    // The terminal name in this process now equals the demo station's name, which is why reading
    // parameters by that name finds the simulated devices.
    EXPECT_EQ(platform::NomeComputador::nomeTerminal(), demo.stationName());
    comoModulo([&](db::Database&) {
        const devices::TParametrizacaoPeriferico p = devices::Rotinas::carregarParametrizacaoPeriferico(1, demo.stationName());
        EXPECT_EQ(p.PortaComunicacaoLeitor, d.tagReaderPath);
        EXPECT_EQ(p.PortaComunicacaoLeitorPH, d.phMeterPath);
        EXPECT_EQ(p.balancaIpPorta, d.scalePort);
        // The halves are compared with those the simulator reads for the same opening: the same
        // count, and the same tag on the first half.
        const auto meias = simulators::DemoStation::halvesOfOpening(demo.opening());
        ASSERT_FALSE(meias.isEmpty());
        ASSERT_EQ(demo.halves().size(), meias.size());
        EXPECT_EQ(demo.halves().first().tagCode, meias.first().simulated.tagCode);
    });
    // The station's process speaks the station's own frames on its scale: zero while paused.
    comoModulo([&](db::Database&) {
        const devices::TParametrizacaoPeriferico p = devices::Rotinas::carregarParametrizacaoPeriferico(1, demo.stationName());
        QTcpSocket balanca;
        balanca.connectToHost(QStringLiteral("127.0.0.1"), quint16(d.scalePort));
        ASSERT_TRUE(balanca.waitForConnected(5000));
        // The expected bytes are built from the same parameters, with weight 0, so the check
        // follows whatever frame format those parameters select.
        const QByteArray zero = SimulatedStation::scaleFrame(p, 0, true);
        QByteArray recebido;
        // Reads are accumulated because a frame can arrive split over several reads; qWaitFor
        // keeps the event loop running until the frame appears or 5 seconds pass.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            recebido += balanca.readAll();
            return recebido.contains(zero);
        }, 5000)) << recebido.toStdString();
    });
    // The module's word on the weighing reaches this session.
    EXPECT_EQ(qApp->property(ZANTO_WEIGHING_STATUS_PROPERTY).value<QObject*>(), &demo);
    EXPECT_TRUE(demo.describe().contains(d.tagReaderPath));
    EXPECT_TRUE(demo.describe().contains(QStringLiteral("%1 meias").arg(demo.halves().size()))) << demo.describe().toStdString();
}

// The real station is only read, during the demo and after it; the demo's own rows and its
// terminal name go when it ends.
TEST_P(DemoSessionDb, TheRealStationIsNeverWritten)
{
    // The real station "TESTE" must keep its seeded values, reader type T, no pH reader and scale
    // port 9101; the check runs during the demo and again after it.
    const auto real = [this](const char* quando) {
        SCOPED_TRACE(quando);
        comoModulo([&](db::Database&) {
            const devices::TParametrizacaoPeriferico p = devices::Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("TESTE"));
            EXPECT_EQ(p.TipoLeitor, QStringLiteral("T"));
            EXPECT_EQ(p.TerminalPossuiLeitorPH, 0);
            EXPECT_EQ(p.balancaIpPorta, 9101);
        });
    };
    // The terminal name is saved before the session so it can be compared once the session is
    // gone.
    const QString terminalAntes = platform::NomeComputador::nomeTerminal();
    {
        host::DemoSession demo(tdb->connection(), 1, QStringLiteral("TESTE"));
        demo.setStationWindow(false);
        demo.start();
        real("during the demo");
        comoModulo([&](db::Database&) {
            // While the demo runs, its own station reads reader type S even though TESTE still
            // reads T.
            EXPECT_EQ(devices::Rotinas::carregarParametrizacaoPeriferico(1, demo.stationName()).TipoLeitor, QStringLiteral("S"));
        });
    }
    // Once the session is destroyed at the end of the block, the weighing status property is
    // cleared rather than left pointing at a dead object.
    EXPECT_FALSE(qApp->property(ZANTO_WEIGHING_STATUS_PROPERTY).value<QObject*>());
    real("after it");
    comoModulo([&](db::Database&) {
        EXPECT_FALSE(devices::Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("DEMO-TESTE")).Parametrizado);
    });
    EXPECT_EQ(platform::NomeComputador::nomeTerminal(), terminalAntes);
    // The port-name variable the session sets for its devices is gone after it ends.
    EXPECT_FALSE(qEnvironmentVariableIsSet(devices::NomePorta::kVariavelPortas));
}

TEST_P(DemoSessionDb, StartingTwiceStillPutsTheStationBack)
{
    {
        host::DemoSession demo(tdb->connection(), 1, QStringLiteral("TESTE"));
        demo.setStationWindow(false);
        demo.start();
        const QString caminho = demo.devices().tagReaderPath;
        // A second start reuses the devices it already has, so the tag reader path does not change
        // and a single ending restores the station.
        demo.start();
        EXPECT_EQ(demo.devices().tagReaderPath, caminho);
    }
    comoModulo([&](db::Database&) {
        EXPECT_EQ(devices::Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("TESTE")).TipoLeitor, QStringLiteral("T"));
        EXPECT_FALSE(devices::Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("DEMO-TESTE")).Parametrizado);
    });
}

// Labels printed to PRN during the demo go to its capture printer: a hock label from the label
// generator lands in the label folder as a job and its drawing. The station's file is never
// written: its PRN stays as it was or absent, and its other ports are left alone.
TEST_P(DemoSessionDb, LabelsPrintedToPrnGoToTheCapturePrinter)
{
    const QString prn = QStringLiteral("ports/PRN");
    struct Caso
    {
        const char* nome;
        QVariant prnAntes;
    };
    // An invalid QVariant stands for "no PRN key at all", so the same checks cover both a present
    // and an absent entry.
    const Caso casos[] = {{"the station has a PRN", QStringLiteral("/dev/usb/lp0")}, {"the station has no PRN", QVariant()}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir etiquetas;
        ASSERT_TRUE(etiquetas.isValid());
        {
            // The QSettings object is scoped so its destructor writes the file before the session
            // starts reading it.
            QSettings ini(arquivo, QSettings::IniFormat);
            if (c.prnAntes.isValid()) ini.setValue(prn, c.prnAntes);
            else ini.remove(prn);
            // LPT1 is set as an unrelated port, to prove the session leaves the other ports alone.
            ini.setValue(QStringLiteral("ports/LPT1"), QStringLiteral("/dev/lp9"));
        }
        {
            host::DemoSession demo(tdb->connection(), 1, QStringLiteral("TESTE"));
            // The label folder is set before start, so the capture printer writes its jobs there.
            demo.setLabelFolder(etiquetas.filePath(QStringLiteral("demo")));
            demo.setStationWindow(false);
            demo.start();
            ASSERT_TRUE(demo.labelPrinter().startsWith(QLatin1String("127.0.0.1:"))) << demo.labelPrinter().toStdString();
            // PRN is redirected through the port substitutions rather than by rewriting the file,
            // so the file's value is unchanged even while the demo runs.
            EXPECT_EQ(QSettings(arquivo, QSettings::IniFormat).value(prn), c.prnAntes);
            EXPECT_EQ(devices::NomePorta::substituicoes().value(QStringLiteral("PRN")), demo.labelPrinter());
            EXPECT_TRUE(demo.describe().contains(demo.labelPrinter())) << demo.describe().toStdString();

            // A hock label of the demo layout, to the port the quarter dialog offers first.
            comoModulo([&](db::Database& banco) {
                labels::TEtiqueta e;
                // The layout comes from the database: the one marked as a new layout of type ZPL.
                e.idLayoutImpressao =
                    banco.selectValue(QStringLiteral("SELECT id_layout_exp FROM zanto_ven.layout_exp WHERE novo_layout = 1 AND tipo = 'ZPL'"))
                        .toDouble();
                // The fixed query supplies every field the label reads; the carcass code chosen
                // here is searched for in the job afterwards.
                e.sqlFixaImpressao = QStringLiteral(
                    "SELECT 'Frigorifico Modelo' NOME_EMPRESA, '1234' SIF, 7 LOTE, 42 SEQUENCIA, 'B' BANDA, 3 ORIGEM, "
                    "'DIANTEIRO' DESCRICAO_PECA, 33.5 PESO_LIQUIDO, '15/12/2026' DATA_ABATE, 'R000000000012321' CODIGO_CARCACA FROM dual");
                e.portaImpressora = QStringLiteral("PRN");
                e.numeroCaixa = QStringLiteral("ISENTO");
                e.qtdEtiquetas = 1;
                // The generator object deletes itself when it has finished, so the QPointer
                // turning null marks the end of printing.
                QPointer<labels::TGeraEtiquetaTesteira> t = labels::TGeraEtiquetaTesteira::CriarEtq(e, false, nullptr);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !t; }, 60000));
            });
            // Each case has a fresh temporary folder, so the first job there is always job-0001.
            const QString job = QDir(demo.labelFolder()).filePath(QStringLiteral("job-0001.zpl"));
            const QString png = QDir(demo.labelImageFolder()).filePath(QStringLiteral("job-0001.png"));
            // The drawing is made after the job, so the test waits until the PNG can be loaded
            // before reading the job file.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !QImage(png).isNull(); }, 30000)) << png.toStdString();
            QFile f(job);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << job.toStdString();
            const QByteArray zpl = f.readAll();
            EXPECT_TRUE(zpl.startsWith("^XA")) << zpl.constData();
            EXPECT_TRUE(zpl.contains("R000000000012321")) << zpl.constData();
        }
        // After the session ends, the PRN key exists only if it existed before, keeps its old
        // value, and LPT1 is untouched.
        QSettings ini(arquivo, QSettings::IniFormat);
        EXPECT_EQ(ini.contains(prn), c.prnAntes.isValid());
        EXPECT_EQ(ini.value(prn).toString(), c.prnAntes.toString());
        EXPECT_EQ(ini.value(QStringLiteral("ports/LPT1")).toString(), QStringLiteral("/dev/lp9"));
    }
}

TEST_P(DemoSessionDb, AStationWithoutParametersCannotStart)
{
    // "OUTRA" has no peripheral parameters, so start must throw an error naming that station and
    // leave the session not started.
    host::DemoSession demo(tdb->connection(), 1, QStringLiteral("OUTRA"));
    try {
        demo.start();
        FAIL() << "started";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("OUTRA"))) << e.what();
    }
    EXPECT_FALSE(demo.started());
}

// What the station's window asks for is done here, where the database is: a half weighed
// meanwhile drops out on reload; another opening is followed from its first half to weigh.
TEST_P(DemoSessionDb, ReloadAndAnotherOpeningReadTheHalvesAgain)
{
    host::DemoSession demo(tdb->connection(), 1, QStringLiteral("TESTE"));
    demo.setStationWindow(false);
    demo.start();
    // The first tag and the count are noted so the effect of the reload can be measured.
    const QString primeira = demo.halves().first().tagCode;
    const int antes = int(demo.halves().size());
    comoModulo([&](db::Database& banco) {
        const auto meias = simulators::DemoStation::halvesOfOpening(demo.opening());
        // Giving the first half's item a net weight marks it as weighed meanwhile, behind the
        // session's back.
        banco.exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET peso_liquido = 118.5 "
                                  "WHERE id_hist_abertura_camara_item = :i"),
                   {db::Param(QStringLiteral("i"), db::FieldType::Float, meias.first().idItem)});
    });
    demo.reloadHalves();
    // The reload drops exactly that one half, so the count falls by one and the first tag changes.
    EXPECT_EQ(demo.halves().size(), antes - 1);
    EXPECT_NE(demo.halves().first().tagCode, primeira);

    const auto aberturas = demo.openings();
    ASSERT_GE(aberturas.size(), 2);
    // Switching to the second opening reads its halves again, as the station's window would ask.
    demo.setOpening(aberturas[1].id);
    EXPECT_EQ(demo.opening(), aberturas[1].id);
    comoModulo([&](db::Database&) {
        const auto meias = simulators::DemoStation::halvesOfOpening(aberturas[1].id);
        ASSERT_FALSE(meias.isEmpty());
        ASSERT_EQ(demo.halves().size(), meias.size());
        EXPECT_EQ(demo.halves().first().tagCode, meias.first().simulated.tagCode);
    });
    // The description names the opening now followed, followed by a comma.
    EXPECT_TRUE(demo.describe().contains(QStringLiteral("abertura %1,").arg(qint64(aberturas[1].id)))) << demo.describe().toStdString();
}

// Each test runs once for each backend in ZANTO_BACKENDS, given to the fixture as GetParam.
INSTANTIATE_TEST_SUITE_P(Backends, DemoSessionDb, ZANTO_BACKENDS);

} // namespace
