#include "PhTestSupport.h"
#include "devices/DemoStation.h"
#include "devices/RotinasBanco.h"
#include "devices/SimulatedStation.h"
#include "erp/ReferenceDatabase.h"
#include "framework/TF_MensagemPadrao.h"
#include "framework/TF_VerificaSenha.h"
#include "framework/TNumEdit.h"
#include "framework/TDBGrid.h"
#include "framework/TSpeedButton.h"
#include "ph/CarcassEntryController.h"
#include "ph/TF_DigitacaoPH.h"
#include "ph/TF_DigitacaoPHDetalhe.h"
#include "ph/TF_DigitacaoPHDetalheBaixaManual.h"
#include "ph/TF_DigitacaoPHDetalheEstorno.h"
#include "ph/WeighingController.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QUuid>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zanto;
using zanto::devices::SimulatedStation;
using zanto::ph::TF_DigitacaoPH;
using zanto::ph::TF_DigitacaoPHDetalhe;
using zanto::test::TestDb;

namespace {

db::Param num(const char* n, double v) { return db::Param(QString::fromLatin1(n), db::FieldType::Float, v); }

// The station's name and work folder (scale memory, port settings) for this test only.
class EstacaoIsolada {
public:
    EstacaoIsolada()
    {
        m_cache = qgetenv("XDG_CACHE_HOME");
        m_cliente = qgetenv("ClientName");
        qputenv("XDG_CACHE_HOME", m_dir.path().toLocal8Bit());
        qputenv("ClientName", "TESTE");
    }
    ~EstacaoIsolada()
    {
        if (m_cache.isEmpty()) qunsetenv("XDG_CACHE_HOME");
        else qputenv("XDG_CACHE_HOME", m_cache);
        if (m_cliente.isEmpty()) qunsetenv("ClientName");
        else qputenv("ClientName", m_cliente);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_cache, m_cliente;
};

class WeighingEndToEndTest : public ::testing::TestWithParam<TestDb::Backend> {};

// A chamber of about sixty halves weighed by the simulated reader, pH meter and network scale
// with automatic confirmation.
TEST_P(WeighingEndToEndTest, AChamberWeighedByTheStationsDevices)
{
    EstacaoIsolada isolada;
    test::ErrosCapturados erros;
    auto base = test::plantaPh(GetParam(), 30);
    ZANTO_REQUIRE_DB(base);
    db::Database& db = base->db();

    TF_DigitacaoPH lista;
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
    lista.cxDateEdit1->setDate(TestDb::demoDay());
    const double idHist = lista.MainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat();
    devices::DemoStation::prepareOpening(idHist);
    const QList<devices::DemoStation::Half> metades = devices::DemoStation::halvesOfOpening(idHist);
    ASSERT_GE(metades.size(), 55);

    SimulatedStation sim(devices::Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("TESTE")));
    SimulatedStation::Timing t;
    t.frameIntervalMs = 25;
    t.emptyFrames = 6;
    t.tagFrames = 6;
    t.phFrames = 6;
    t.risingFrames = 4;
    t.plateauFrames = 16;
    t.fallingFrames = 4;
    sim.setTiming(t);
    sim.setPaused(true);
    sim.setHalves(devices::DemoStation::pendingHalves(metades));
    ASSERT_TRUE(sim.start()) << qPrintable(sim.errorString());
    ASSERT_EQ(devices::DemoStation::pointStationAt(QStringLiteral("TESTE"), devices::DemoStation::endpointsOf(sim)), 2);
    bool terminou = false;
    QObject::connect(&sim, &SimulatedStation::finished, [&] { terminou = true; });


    bool rodou = false;
    test::prazoJanelasModais(300000);
    test::quandoModal<TF_DigitacaoPHDetalhe>([&](TF_DigitacaoPHDetalhe* d) {
        rodou = true;
        ph::WeighingController* w = d->pesagem();
        // Every device's lamp goes green once its link is up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->ComLed3->property("ligada").toBool() && d->ComLedPH->property("ligada").toBool()
                                                 && d->ComLedBalanca->property("ligada").toBool(); },
                                    15000));
        EXPECT_FALSE(d->pnlCodigoBarra->isVisible());
        d->chkPesagemAuto->setChecked(true);
        d->cxGrid1DBTableView1->setFocus();
        QTest::keyClick(d->cxGrid1DBTableView1, Qt::Key_F1);
        ASSERT_TRUE(w->maquina.aberta());
        sim.resume();
        EXPECT_TRUE(QTest::qWaitFor([&] { return terminou; }, 240000));

        // Every half once, with its pH, its weight less the tare, and its three quarters.
        int certas = 0;
        for (const auto& m : metades) {
            SCOPED_TRACE(m.loteSeqBanda.toStdString());
            const QVariant liquido = db.selectValue(QStringLiteral("SELECT peso_liquido FROM zanto_pec.historico_abertura_camara_item "
                                                                   "WHERE id_hist_abertura_camara_item = :i"), {num("i", m.idItem)});
            const QVariant phGravado = db.selectValue(QStringLiteral("SELECT valor_ph FROM zanto_pec.historico_abertura_camara_item "
                                                                     "WHERE id_hist_abertura_camara_item = :i"), {num("i", m.idItem)});
            const int quartos = db.selectValue(QStringLiteral("SELECT count(*) FROM zanto_pcp.quarteio WHERE id_hist_abertura_camara_item = :i"),
                                               {num("i", m.idItem)}).toInt();
            EXPECT_NEAR(liquido.toDouble(), m.simulated.weightKg - 0.85, 0.0011);
            EXPECT_NEAR(phGravado.toDouble(), m.simulated.ph, 0.0051);
            EXPECT_EQ(quartos, 3);
            if (quartos == 3 && std::abs(liquido.toDouble() - (m.simulated.weightKg - 0.85)) < 0.0011) ++certas;
        }
        EXPECT_EQ(certas, metades.size());

        d->B_Sair->click();
    });
    QTest::mouseClick(lista.B_Altera, Qt::LeftButton);
    EXPECT_TRUE(rodou);
    EXPECT_TRUE(erros.mensagens.isEmpty()) << qPrintable(erros.mensagens.join(u'|'));
    sim.stop();
}

INSTANTIATE_TEST_SUITE_P(Backends, WeighingEndToEndTest, ZANTO_BACKENDS);

} // namespace
