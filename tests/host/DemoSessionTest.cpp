// The --demo session: the simulated station started on the demo plant, this station pointed at
// it, the halves of the first opening loaded; and its control window, on SQLite and PostgreSQL.
#include "db/Database.h"
#include "devices/DemoStation.h"
#include "devices/RotinasBanco.h"
#include "erp/ErpRoutines.h"
#include "host/DemoControlWindow.h"
#include "host/DemoSession.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <functional>

using namespace zanto;
using devices::SimulatedStation;
using Phase = SimulatedStation::Phase;
using test::TestDb;

namespace {

class DemoSessionDb : public ::testing::TestWithParam<TestDb::Backend>
{
protected:
    void SetUp() override
    {
        erp::registerRoutines();
        tdb = TestDb::create(GetParam());
        ZANTO_REQUIRE_DB(tdb);
        tdb->seedDemo(3);
    }
    // The module's view of the database, as the entry form would read it.
    void comoModulo(const std::function<void(db::Database&)>& f)
    {
        db::Database banco(QStringLiteral("Data_Base"));
        banco.attach(tdb->connection());
        f(banco);
    }
    std::unique_ptr<TestDb> tdb;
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
        const auto meias = devices::DemoStation::halvesOfOpening(demo.opening());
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
        const auto meias = devices::DemoStation::halvesOfOpening(demo.opening());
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
        const auto meias = devices::DemoStation::halvesOfOpening(aberturas[1].id);
        ASSERT_FALSE(meias.isEmpty());
        ASSERT_EQ(demo.station()->halves().size(), meias.size());
        EXPECT_EQ(demo.station()->halves().first().tagCode, meias.first().simulated.tagCode);
    });
    EXPECT_EQ(demo.station()->currentHalf(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoSessionDb, ZANTO_BACKENDS);

} // namespace
