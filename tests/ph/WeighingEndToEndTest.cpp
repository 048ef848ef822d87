#include "FrameworkTestSupport.h"
#include "support/IsolatedWorkFolder.h"
#include "PhTestSupport.h"
#include "simulators/DemoStation.h"
#include "devices/NomePorta.h"
#include "devices/Notificador.h"
#include "devices/NotificadorTexto.h"
#include "devices/Rotinas.h"
#include "devices/RotinasBanco.h"
#include "simulators/SimulatedStation.h"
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
#include "platform/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QUuid>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSerialPort>
#include <QSettings>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

using namespace zanto;
using zanto::simulators::SimulatedStation;
using zanto::ph::TF_DigitacaoPH;
using zanto::ph::TF_DigitacaoPHDetalhe;
using zanto::test::TestDb;

namespace {

db::Param num(const char* n, double v) { return db::Param(QString::fromLatin1(n), db::FieldType::Float, v); }

int quartosDe(db::Database& db, double idItem)
{
    return db.selectValue(QStringLiteral("SELECT count(*) FROM zanto_pcp.quarteio WHERE id_hist_abertura_camara_item = :i AND data_estorno IS NULL"),
                          {num("i", idItem)}).toInt();
}

// The grid row of a half, by its lot, sequence and side as shown; -1 when it is not listed.
int linhaDe(TF_DigitacaoPHDetalhe* d, const QString& loteSeqBanda)
{
    const int col = d->colunaDe(QStringLiteral("LOTE_SEQ_BANDA"));
    const QAbstractItemModel* m = d->cxGrid1DBTableView1->model();
    for (int r = 0; col >= 0 && r < m->rowCount(); ++r)
        if (m->index(r, col).data(Qt::DisplayRole).toString() == loteSeqBanda) return r;
    return -1;
}

// The chamber list shown on the demo day, its first opening's halves made; the opening's key
// (0 when the list did not come up).
double abrirDiaDemo(TF_DigitacaoPH& lista)
{
    lista.show();
    if (!QTest::qWaitForWindowActive(&lista)) return 0;
    lista.cxDateEdit1->setDate(TestDb::demoDay());
    const double idHist = lista.MainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat();
    simulators::DemoStation::prepareOpening(idHist);
    return idHist;
}

class WeighingEndToEndTest : public ::testing::TestWithParam<TestDb::Backend> {};

// A chamber of about sixty halves weighed by the simulated reader, pH meter and network scale
// with automatic confirmation.
TEST_P(WeighingEndToEndTest, AChamberWeighedByTheStationsDevices)
{
    test::IsolatedWorkFolder isolada("TESTE");
    test::ErrosCapturados erros;
    auto base = test::plantaPh(GetParam(), 30);
    ZANTO_REQUIRE_DB(base);
    db::Database& db = base->db();

    TF_DigitacaoPH lista;
    const double idHist = abrirDiaDemo(lista);
    ASSERT_GT(idHist, 0);
    const QList<simulators::DemoStation::Half> metades = simulators::DemoStation::halvesOfOpening(idHist);
    ASSERT_GE(metades.size(), 55);

    SimulatedStation sim(devices::Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("TESTE")));
    SimulatedStation::Timing t;
    // The shift run's pace: about 0.4 s a half, which the station keeps up with under load.
    t.frameIntervalMs = 15;
    t.emptyFrames = 4;
    t.tagFrames = 4;
    t.phFrames = 4;
    t.risingFrames = 3;
    t.plateauFrames = 10;
    t.fallingFrames = 3;
    sim.setTiming(t);
    sim.setPaused(true);
    sim.setHalves(simulators::DemoStation::pendingHalves(metades));
    ASSERT_TRUE(sim.start()) << qPrintable(sim.errorString());
    ASSERT_EQ(simulators::DemoStation::pointStationAt(QStringLiteral("TESTE"), simulators::DemoStation::endpointsOf(sim)), 2);
    bool terminou = false;
    QObject::connect(&sim, &SimulatedStation::finished, [&] { terminou = true; });


    // Whoever writes off by hand proves it with a login of their own and needs the right.
    const QString baixador = QStringLiteral("E2E_") + QUuid::createUuid().toString(QUuid::Id128).left(10).toUpper();
    erp::ReferenceDatabase::addUser(db, baixador, QStringLiteral("segredo"), {});
    base->testDb().native(QStringLiteral("INSERT INTO zanto_rh.funcionario (id_funcionario, id_entidade, username, permite_baixa_carcaca_manual) "
                                         "SELECT 9903, MIN(id_entidade), '%1', 1 FROM zanto_ven.entidade").arg(baixador));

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
        // A damaged frame marked stable while the first half is still going up: no reading, but
        // counted beside the scale's lamp.
        sim.damageNextRise();
        // Each half is checked as it is stored, and a station that stops storing fails the case
        // at once instead of waiting out the whole run.
        QString errada;
        QDeadlineTimer semProgresso(30000);
        QObject::connect(w, &ph::WeighingController::pesagemGravada, [&](double id) {
            semProgresso.setRemainingTime(30000);
            for (const auto& m : metades) {
                if (m.idItem != id) continue;
                const double liquido = db.selectValue(QStringLiteral("SELECT peso_liquido FROM zanto_pec.historico_abertura_camara_item "
                                                                     "WHERE id_hist_abertura_camara_item = :i"), {num("i", id)}).toDouble();
                if (std::abs(liquido - (m.simulated.weightKg - 0.85)) >= 0.0011 && errada.isEmpty())
                    errada = QStringLiteral("%1 stored at %2 for %3").arg(m.loteSeqBanda).arg(liquido).arg(m.simulated.weightKg - 0.85);
            }
        });
        sim.resume();
        EXPECT_TRUE(QTest::qWaitFor([&] { return terminou || !errada.isEmpty() || semProgresso.hasExpired(); }, 240000));
        ASSERT_TRUE(errada.isEmpty()) << errada.toStdString();
        ASSERT_TRUE(terminou) << "no half stored for 30 s";
        EXPECT_TRUE(d->lblQuadrosBalanca->isVisible());
        EXPECT_TRUE(d->lblQuadrosBalanca->text().startsWith(QLatin1String("1 "))) << d->lblQuadrosBalanca->text().toStdString();
        EXPECT_TRUE(d->ComLedBalanca->toolTip().startsWith(QLatin1String("1 ")));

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

        // F2: the station's last weighing reversed through the dialog, which reads through the
        // station's own reader link while it holds the station.
        // The station's last weighing: its newest quarter.
        const double ultima = db.selectValue(QStringLiteral("SELECT id_hist_abertura_camara_item FROM zanto_pcp.quarteio "
                                                            "WHERE id_quarteio = (SELECT MAX(id_quarteio) FROM zanto_pcp.quarteio WHERE data_estorno IS NULL)")).toDouble();
        QString ultimaNome;
        for (const auto& m : metades)
            if (m.idItem == ultima) ultimaNome = m.loteSeqBanda;
        ASSERT_FALSE(ultimaNome.isEmpty());
        // The key goes where the operator's keyboard would send it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_F2);
        // One dialog, though the key reaches the form again on its way up.
        ASSERT_EQ(d->findChildren<ph::TF_DigitacaoPHDetalheEstorno*>().size(), 1);
        auto* estorno = d->findChild<ph::TF_DigitacaoPHDetalheEstorno*>();
        // Its shortcuts take keys once it is the active window.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            if (!estorno->isActiveWindow()) estorno->activateWindow();
            return estorno->isActiveWindow();
        }));
        EXPECT_TRUE(d->ComLed3->property("ligada").toBool());
        EXPECT_TRUE(w->ComPortLeitor->isOpen());
        QTest::keyClick(estorno, Qt::Key_F2);
        ASSERT_TRUE(estorno->SpeedButton2->isEnabled());
        QString pergunta, sucesso;
        test::responderMensagem(QMessageBox::Yes, &pergunta);
        test::quandoModal<framework::TF_MensagemPadrao>([&](framework::TF_MensagemPadrao* m) {
            sucesso = m->lblMsg->text();
            m->btnOk->click();
        });
        QPointer<ph::TF_DigitacaoPHDetalheEstorno> vivo(estorno);
        QTest::keyClick(estorno, Qt::Key_F5);
        EXPECT_TRUE(QTest::qWaitFor([&] { return vivo.isNull(); }, 5000));
        EXPECT_EQ(pergunta, QStringLiteral("Confirma o estorno da Última Pesagem, Lote/Sequência/Banda %1?").arg(ultimaNome.trimmed()));
        EXPECT_EQ(sucesso, QStringLiteral("Estorno de Etiqueta realizado com sucesso!"));
        for (const auto& m : metades)
            EXPECT_EQ(quartosDe(db, m.idItem), m.idItem == ultima ? 0 : 3) << m.loteSeqBanda.toStdString();
        // The form's reader is back.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->ComLed3->property("ligada").toBool(); }, 15000));

        // F4: the weighing closed (F1 gives the grid back), the reversed half ticked and written
        // off by hand.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_F1);
        ASSERT_FALSE(w->maquina.aberta());
        ASSERT_TRUE(d->cxGrid1DBTableView1->isEnabled());
        const int linha = linhaDe(d, ultimaNome);
        ASSERT_GE(linha, 0);
        const int colSel = d->colunaDe(QStringLiteral("SELECIONADO"));
        ASSERT_GE(colSel, 0);
        QTableView* g = d->cxGrid1DBTableView1;
        // The slaughter-line weight the write-off starts from, as the rows show it.
        db::Query& itens = *d->controle()->Q_Historico_Abertura_Camara_Item;
        const double abate = itens.fieldValue(linha, itens.fieldByName(QStringLiteral("PESO_ABATE")).index()).toDouble();
        EXPECT_GT(abate, 0.0);
        g->scrollTo(g->model()->index(linha, colSel));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(linha, colSel)).center());
        ASSERT_EQ(itens.fieldValue(linha, itens.fieldByName(QStringLiteral("SELECIONADO")).index()).toInt(), 1);
        test::quandoModal<framework::TF_VerificaSenha>([&](framework::TF_VerificaSenha* s) {
            s->Usuario->setText(baixador.toLower());
            s->Senha->setText(QStringLiteral("segredo"));
            s->SpeedButton2->click();
        });
        bool baixou = false;
        QString recusa;
        test::quandoModal<ph::TF_DigitacaoPHDetalheBaixaManual>([&](ph::TF_DigitacaoPHDetalheBaixaManual* b) {
            b->edtPercQuebra->setValue(2);
            QTest::keyClicks(b->edtJustificativa, QStringLiteral("Balanca em manutencao"));
            QObject::connect(b, &QDialog::finished, [&baixou, b] { baixou = b->baixaExecutada(); });
            test::responderMensagem(QMessageBox::Yes);
            // A refusal would come as an operator message: kept, so the test fails with it.
            test::quandoModal<framework::TF_MensagemPadrao>([&](framework::TF_MensagemPadrao* m) {
                recusa = m->lblMsg->text();
                m->btnOk->click();
            });
            // The question opens with open(): the write-off goes on once it is answered; a
            // refusal leaves the dialog open.
            QPointer<ph::TF_DigitacaoPHDetalheBaixaManual> viva(b);
            b->btnConfirmar->click();
            if (!QTest::qWaitFor([&] { return !viva || !viva->isVisible(); }, 15000) && viva) viva->B_Sair->click();
        });
        QTest::mouseClick(d->btnBaixarCarcaca, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return baixou; }, 15000));
        EXPECT_TRUE(recusa.isEmpty()) << qPrintable(recusa);
        EXPECT_NEAR(db.selectValue(QStringLiteral("SELECT peso_liquido FROM zanto_pec.historico_abertura_camara_item "
                                                  "WHERE id_hist_abertura_camara_item = :i"), {num("i", ultima)}).toDouble(),
                    abate * 0.98, 0.0011);
        EXPECT_EQ(db.selectValue(QStringLiteral("SELECT justificativa FROM zanto_pec.historico_abertura_camara_item "
                                                "WHERE id_hist_abertura_camara_item = :i"), {num("i", ultima)}).toString(),
                  QStringLiteral("Balanca em manutencao"));
        EXPECT_EQ(quartosDe(db, ultima), 3);
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->ComLed3->property("ligada").toBool(); }, 15000));

        d->B_Sair->click();
    });
    QTest::mouseClick(lista.B_Altera, Qt::LeftButton);
    EXPECT_TRUE(rodou);
    EXPECT_TRUE(erros.mensagens.isEmpty()) << qPrintable(erros.mensagens.join(u'|'));
    sim.stop();
}

// A client ended by a signal ends every loop at once: the entry form, open with its devices
// linked and the weighing open, goes without a close and lets its devices go on its way out.
TEST_P(WeighingEndToEndTest, AnEntryFormWhoseLoopEndsLetsItsDevicesGo)
{
    test::IsolatedWorkFolder isolada("TESTE");
    auto base = test::plantaPh(GetParam(), 2);
    ZANTO_REQUIRE_DB(base);
    TF_DigitacaoPH lista;
    const double idHist = abrirDiaDemo(lista);
    ASSERT_GT(idHist, 0);
    SimulatedStation sim(devices::Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("TESTE")));
    sim.setPaused(true);
    sim.setHalves(simulators::DemoStation::pendingHalves(simulators::DemoStation::halvesOfOpening(idHist)));
    ASSERT_TRUE(sim.start()) << qPrintable(sim.errorString());
    ASSERT_EQ(simulators::DemoStation::pointStationAt(QStringLiteral("TESTE"), simulators::DemoStation::endpointsOf(sim)), 2);

    QPointer<TF_DigitacaoPHDetalhe> aberto;
    test::prazoJanelasModais(60000);
    test::quandoModal<TF_DigitacaoPHDetalhe>([&](TF_DigitacaoPHDetalhe* d) {
        aberto = d;
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->ComLed3->property("ligada").toBool() && d->ComLedBalanca->property("ligada").toBool(); },
                                    15000));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_F1);
        EXPECT_TRUE(d->pesagem()->maquina.aberta());
        // What the client does on SIGTERM.
        QCoreApplication::exit(0);
    });
    QTest::mouseClick(lista.B_Altera, Qt::LeftButton);
    EXPECT_TRUE(aberto.isNull());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim.scaleClients() == 0; }, 10000));
    // The next loop of this process runs as usual again.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// A silent serial scale with port detection on, and a pH meter that keeps sending readings: the
// readers open before the scale and detection leaves their ports alone, so the meter keeps its
// port, the scale's stored port stays as it was and the readings reach the halves.
TEST_P(WeighingEndToEndTest, ScaleDetectionLeavesThePhMeterItsPort)
{
    test::IsolatedWorkFolder isolada("TESTE");
    test::ErrosCapturados erros;
    auto base = test::plantaPh(GetParam());
    ZANTO_REQUIRE_DB(base);
    db::Database& db = base->db();
    platform::PseudoTerminal medidor, balanca;
    if (!medidor.abrir() || !balanca.abrir()) GTEST_SKIP() << "no pseudo-terminals";

    // COM3 is the scale, COM4 the meter; no other port exists.
    const QString estacao = isolada.filePath(QStringLiteral("estacao.ini"));
    {
        QSettings ini(estacao, QSettings::IniFormat);
        for (int n = 1; n <= 20; ++n)
            ini.setValue(QStringLiteral("ports/COM%1").arg(n),
                         n == 3   ? balanca.caminhoEscravo()
                         : n == 4 ? medidor.caminhoEscravo()
                                  : isolada.filePath(QStringLiteral("ausente%1").arg(n)));
    }
    struct Restaurar {
        ~Restaurar()
        {
            devices::NomePorta::definirArquivoEstacao({});
            devices::Notificador::instalar(nullptr);
            devices::Rotinas::definirGravadorPortaSerial({});
        }
    } restaurar;
    devices::NomePorta::definirArquivoEstacao(estacao);
    QBuffer avisos;
    avisos.open(QIODevice::ReadWrite);
    devices::NotificadorTexto notificador(&avisos);
    devices::Notificador::instalar(&notificador);
    devices::Rotinas::instalarGravadorPortaSerialBanco();
    const QString daEstacao = QStringLiteral("id_parametro_balanca IN (SELECT id_parametro_balanca FROM zanto_pcp.parametro_balanca WHERE estacao = 'TESTE')");
    base->testDb().native(QStringLiteral("UPDATE zanto_pcp.parametro_balanca SET utiliza_leitor_ph = 1, tipo_leitor_ph = 'S', porta_leitor_ph = 'COM4' "
                                         "WHERE estacao = 'TESTE'"));
    base->testDb().native(QStringLiteral("UPDATE zanto_pcp.parametro_balanca_item SET comunicacao = 'S', porta = 'COM3', detectar_porta_serial = 1 "
                                         "WHERE padrao = 1 AND ") + daEstacao);

    // The meter sends whether anyone listens or not.
    QTimer leituras;
    QObject::connect(&leituras, &QTimer::timeout, [&medidor] { medidor.escrever("0583\r\n"); });
    medidor.escrever("0583\r\n");
    leituras.start(50);

    TF_DigitacaoPH lista;
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
    lista.cxDateEdit1->setDate(TestDb::demoDay());
    const double idHist = lista.MainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat();
    // A port's name as the serial-port component gives it back.
    const auto nomeDaPorta = [](const QString& caminho) {
        QSerialPort p;
        p.setPortName(caminho);
        return p.portName();
    };
    bool rodou = false;
    test::quandoModal<TF_DigitacaoPHDetalhe>([&](TF_DigitacaoPHDetalhe* d) {
        rodou = true;
        ph::WeighingController* w = d->pesagem();
        EXPECT_TRUE(w->ComPortLeitorPH->isOpen());
        EXPECT_EQ(w->ComPortLeitorPH->serialPort()->portName().toStdString(), nomeDaPorta(medidor.caminhoEscravo()).toStdString());
        // Not found, the scale waits on its own port.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->ComPortBalanca->isOpen(); }, 10000));
        EXPECT_EQ(w->ComPortBalanca->serialPort()->portName().toStdString(), nomeDaPorta(balanca.caminhoEscravo()).toStdString());
        const QString ph = QStringLiteral("SELECT MAX(valor_ph) FROM zanto_pec.historico_abertura_camara_item WHERE id_historico_abertura_camara = :h");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !db.selectValue(ph, {num("h", idHist)}).isNull(); }, 10000));
        EXPECT_NEAR(db.selectValue(ph, {num("h", idHist)}).toDouble(), 5.83, 1e-9);
        d->B_Sair->click();
    });
    QTest::mouseClick(lista.B_Altera, Qt::LeftButton);
    leituras.stop();
    EXPECT_TRUE(rodou);
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT DISTINCT porta FROM zanto_pcp.parametro_balanca_item WHERE padrao = 1 AND ") + daEstacao)
                  .toString().toStdString(),
              "COM3");
    const QString texto = QString::fromUtf8(avisos.data());
    EXPECT_FALSE(texto.contains(devices::Rotinas::mensagemPortaIndisponivel(QStringLiteral("COM4")))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(devices::Rotinas::mensagemBalancaNaoLocalizada())) << qPrintable(texto);
    EXPECT_TRUE(erros.mensagens.isEmpty()) << qPrintable(erros.mensagens.join(u'|'));
}

INSTANTIATE_TEST_SUITE_P(Backends, WeighingEndToEndTest, ZANTO_BACKENDS);

} // namespace
