// The --demo session: the simulated station started on the demo plant, this station pointed at
// it, the halves of the first opening loaded; and its control window, on SQLite and PostgreSQL.
#include "db/Database.h"
#include "simulators/DemoStation.h"
#include "devices/NomePorta.h"
#include "devices/RotinasBanco.h"
#include "erp/ErpRoutines.h"
#include "host/DemoControlWindow.h"
#include "host/DemoSession.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QComboBox>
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
        arquivo = pasta.filePath(QStringLiteral("estacao.ini"));
        devices::NomePorta::definirArquivoEstacao(arquivo);
        cacheAntes = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(pasta.filePath(QStringLiteral("cache"))));
    }
    void TearDown() override
    {
        devices::NomePorta::definirArquivoEstacao({});
        if (cacheAntes.isNull()) qunsetenv("XDG_CACHE_HOME");
        else qputenv("XDG_CACHE_HOME", cacheAntes);
    }
    // The module's view of the database, as the entry form would read it.
    void comoModulo(const std::function<void(db::Database&)>& f)
    {
        db::Database banco(QStringLiteral("Data_Base"));
        banco.attach(tdb->connection());
        f(banco);
    }
    std::unique_ptr<TestDb> tdb;
    QTemporaryDir pasta;
    QString arquivo;
    QByteArray cacheAntes;
};

TEST_P(DemoSessionDb, StartsPausedWithTheStationPointedAtTheSimulators)
{
    host::DemoSession demo(tdb->connection(), 1, QStringLiteral("TESTE"));
    demo.start();
    SimulatedStation* s = demo.station();
    ASSERT_TRUE(s && s->pronto());
    EXPECT_TRUE(s->paused());
    ASSERT_GT(demo.opening(), 0);

    comoModulo([&](db::Database&) {
        const devices::TParametrizacaoPeriferico p = devices::Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("TESTE"));
        EXPECT_EQ(p.PortaComunicacaoLeitor, s->tagReaderPath());
        EXPECT_EQ(p.PortaComunicacaoLeitorPH, s->phMeterPath());
        EXPECT_EQ(p.balancaIpPorta, int(s->scalePort()));
        // The simulator speaks the station's own frames.
        EXPECT_EQ(s->parametros().CaracterInicio, p.CaracterInicio);
        EXPECT_EQ(s->parametros().PosicoesInicioPeso, p.PosicoesInicioPeso);
        const auto meias = simulators::DemoStation::halvesOfOpening(demo.opening());
        ASSERT_FALSE(meias.isEmpty());
        ASSERT_EQ(s->halves().size(), meias.size());
        EXPECT_EQ(s->halves().first().tagCode, meias.first().simulated.tagCode);
    });
    EXPECT_EQ(s->phase(), Phase::Empty);
    EXPECT_TRUE(demo.statusText().contains(s->halves().first().tagCode)) << demo.statusText().toStdString();
    EXPECT_TRUE(demo.describe().contains(s->tagReaderPath()));
}

TEST_P(DemoSessionDb, EndingTheSessionPutsTheStationBack)
{
    {
        host::DemoSession demo(tdb->connection(), 1, QStringLiteral("TESTE"));
        demo.start();
        comoModulo([&](db::Database&) {
            EXPECT_EQ(devices::Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("TESTE")).TipoLeitor, QStringLiteral("S"));
        });
    }
    comoModulo([&](db::Database&) {
        const devices::TParametrizacaoPeriferico p = devices::Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("TESTE"));
        EXPECT_EQ(p.TipoLeitor, QStringLiteral("T"));
        EXPECT_EQ(p.TerminalPossuiLeitorPH, 0);
        EXPECT_EQ(p.balancaIpPorta, 9101);
    });
}

TEST_P(DemoSessionDb, StartingTwiceStillPutsTheStationBack)
{
    {
        host::DemoSession demo(tdb->connection(), 1, QStringLiteral("TESTE"));
        demo.start();
        const QString caminho = demo.station()->tagReaderPath();
        demo.start();
        EXPECT_EQ(demo.station()->tagReaderPath(), caminho);
    }
    comoModulo([&](db::Database&) {
        EXPECT_EQ(devices::Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("TESTE")).TipoLeitor, QStringLiteral("T"));
    });
}

// Labels printed to PRN during the demo go to its capture printer: a hock label from the label
// generator lands in the label folder as a job and its drawing. The station's PRN comes back
// afterwards, as it was or absent, and its other ports are left alone.
TEST_P(DemoSessionDb, LabelsPrintedToPrnGoToTheCapturePrinter)
{
    const QString prn = QStringLiteral("ports/PRN");
    struct Caso
    {
        const char* nome;
        QVariant prnAntes;
    };
    const Caso casos[] = {{"the station has a PRN", QStringLiteral("/dev/usb/lp0")}, {"the station has no PRN", QVariant()}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir etiquetas;
        ASSERT_TRUE(etiquetas.isValid());
        {
            QSettings ini(arquivo, QSettings::IniFormat);
            if (c.prnAntes.isValid()) ini.setValue(prn, c.prnAntes);
            else ini.remove(prn);
            ini.setValue(QStringLiteral("ports/LPT1"), QStringLiteral("/dev/lp9"));
        }
        {
            host::DemoSession demo(tdb->connection(), 1, QStringLiteral("TESTE"));
            demo.setLabelFolder(etiquetas.filePath(QStringLiteral("demo")));
            demo.start();
            ASSERT_TRUE(demo.labelPrinter().startsWith(QLatin1String("127.0.0.1:"))) << demo.labelPrinter().toStdString();
            EXPECT_EQ(QSettings(arquivo, QSettings::IniFormat).value(prn).toString(), demo.labelPrinter());
            EXPECT_TRUE(demo.describe().contains(demo.labelPrinter())) << demo.describe().toStdString();
            // The window tells a new user where the drawings are.
            host::DemoControlWindow janela(&demo);
            auto* onde = janela.findChild<QLabel*>(QStringLiteral("lblEtiquetas"));
            ASSERT_TRUE(onde && janela.findChild<QPushButton*>(QStringLiteral("btnAbrirEtiquetas")));
            EXPECT_TRUE(onde->text().contains(QDir::toNativeSeparators(demo.labelImageFolder()))) << onde->text().toStdString();

            // A hock label of the demo layout, to the port the quarter dialog offers first.
            comoModulo([&](db::Database& banco) {
                labels::TEtiqueta e;
                e.idLayoutImpressao =
                    banco.selectValue(QStringLiteral("SELECT id_layout_exp FROM zanto_ven.layout_exp WHERE novo_layout = 1 AND tipo = 'ZPL'"))
                        .toDouble();
                e.sqlFixaImpressao = QStringLiteral(
                    "SELECT 'Frigorifico Modelo' NOME_EMPRESA, '1234' SIF, 7 LOTE, 42 SEQUENCIA, 'B' BANDA, 3 ORIGEM, "
                    "'DIANTEIRO' DESCRICAO_PECA, 33.5 PESO_LIQUIDO, '15/12/2026' DATA_ABATE, 'R000000000012321' CODIGO_CARCACA FROM dual");
                e.portaImpressora = QStringLiteral("PRN");
                e.numeroCaixa = QStringLiteral("ISENTO");
                e.qtdEtiquetas = 1;
                QPointer<labels::TGeraEtiquetaTesteira> t = labels::TGeraEtiquetaTesteira::CriarEtq(e, false, nullptr);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !t; }, 60000));
            });
            const QString job = QDir(demo.labelFolder()).filePath(QStringLiteral("job-0001.zpl"));
            const QString png = QDir(demo.labelImageFolder()).filePath(QStringLiteral("job-0001.png"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !QImage(png).isNull(); }, 30000)) << png.toStdString();
            QFile f(job);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << job.toStdString();
            const QByteArray zpl = f.readAll();
            EXPECT_TRUE(zpl.startsWith("^XA")) << zpl.constData();
            EXPECT_TRUE(zpl.contains("R000000000012321")) << zpl.constData();
        }
        QSettings ini(arquivo, QSettings::IniFormat);
        EXPECT_EQ(ini.contains(prn), c.prnAntes.isValid());
        EXPECT_EQ(ini.value(prn).toString(), c.prnAntes.toString());
        EXPECT_EQ(ini.value(QStringLiteral("ports/LPT1")).toString(), QStringLiteral("/dev/lp9"));
    }
}

TEST_P(DemoSessionDb, AStationWithoutParametersCannotStart)
{
    host::DemoSession demo(tdb->connection(), 1, QStringLiteral("OUTRA"));
    try {
        demo.start();
        FAIL() << "started";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("OUTRA"))) << e.what();
    }
    EXPECT_EQ(demo.station(), nullptr);
}

TEST_P(DemoSessionDb, ControlWindowDrivesTheStation)
{
    host::DemoSession demo(tdb->connection(), 1, QStringLiteral("TESTE"));
    demo.start();
    SimulatedStation* s = demo.station();
    host::DemoControlWindow janela(&demo);
    janela.show();
    auto* avancar = janela.findChild<QPushButton*>(QStringLiteral("btnAvancar"));
    auto* pausar = janela.findChild<QPushButton*>(QStringLiteral("btnPausar"));
    auto* ruim = janela.findChild<QPushButton*>(QStringLiteral("btnQuadroInvalido"));
    auto* recarregar = janela.findChild<QPushButton*>(QStringLiteral("btnRecarregar"));
    auto* status = janela.findChild<QLabel*>(QStringLiteral("lblStatus"));
    ASSERT_TRUE(avancar && pausar && ruim && recarregar && status);

    QTest::mouseClick(avancar, Qt::LeftButton);
    EXPECT_EQ(s->phase(), Phase::Tag);
    EXPECT_TRUE(status->text().contains(host::DemoSession::phaseText(Phase::Tag))) << status->text().toStdString();

    EXPECT_EQ(pausar->text(), QStringLiteral("&Continuar"));
    QTest::mouseClick(pausar, Qt::LeftButton);
    EXPECT_FALSE(s->paused());
    EXPECT_EQ(pausar->text(), QStringLiteral("&Pausar"));
    QTest::mouseClick(pausar, Qt::LeftButton);
    EXPECT_TRUE(s->paused());

    QTcpSocket cliente;
    QSignalSpy conectou(&cliente, &QTcpSocket::connected);
    cliente.connectToHost(QStringLiteral("127.0.0.1"), s->scalePort());
    ASSERT_TRUE(conectou.wait(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->scaleClients() == 1; }, 5000));
    QByteArray recebido;
    QObject::connect(&cliente, &QTcpSocket::readyRead, [&] { recebido += cliente.readAll(); });
    QTest::mouseClick(ruim, Qt::LeftButton);
    const QByteArray danificado = SimulatedStation::damagedScaleFrame(s->parametros());
    EXPECT_TRUE(QTest::qWaitFor([&] { return recebido.contains(danificado); }, 5000));

    // A half weighed meanwhile drops out of the walk on reload, which starts over.
    const QString primeira = s->halves().first().tagCode;
    const int antes = int(s->halves().size());
    comoModulo([&](db::Database& banco) {
        const auto meias = simulators::DemoStation::halvesOfOpening(demo.opening());
        banco.exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET peso_liquido = 118.5 "
                                  "WHERE id_hist_abertura_camara_item = :i"),
                   {db::Param(QStringLiteral("i"), db::FieldType::Float, meias.first().idItem)});
    });
    QTest::mouseClick(recarregar, Qt::LeftButton);
    EXPECT_EQ(s->halves().size(), antes - 1);
    EXPECT_NE(s->halves().first().tagCode, primeira);
    EXPECT_EQ(s->phase(), Phase::Empty);
    EXPECT_EQ(s->currentHalf(), 0);
}

TEST_P(DemoSessionDb, TheOperatorPicksTheOpeningToFollow)
{
    host::DemoSession demo(tdb->connection(), 1, QStringLiteral("TESTE"));
    demo.start();
    const auto aberturas = demo.openings();
    ASSERT_GE(aberturas.size(), 2);
    host::DemoControlWindow janela(&demo);
    janela.show();
    auto* combo = janela.findChild<QComboBox*>(QStringLiteral("cbxAbertura"));
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->count(), aberturas.size());
    EXPECT_EQ(combo->currentIndex(), 0);

    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(demo.opening(), aberturas[1].id);
    auto* dispositivos = janela.findChild<QLabel*>(QStringLiteral("lblDispositivos"));
    ASSERT_TRUE(dispositivos);
    EXPECT_EQ(dispositivos->text(), demo.describe());
    comoModulo([&](db::Database&) {
        const auto meias = simulators::DemoStation::halvesOfOpening(aberturas[1].id);
        ASSERT_FALSE(meias.isEmpty());
        ASSERT_EQ(demo.station()->halves().size(), meias.size());
        EXPECT_EQ(demo.station()->halves().first().tagCode, meias.first().simulated.tagCode);
    });
    EXPECT_EQ(demo.station()->currentHalf(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoSessionDb, ZANTO_BACKENDS);

} // namespace
