#include "FrameworkTestSupport.h"
#include "PhTestSupport.h"
#include "support/IsolatedWorkFolder.h"
#include "devices/DeviceLink.h"
#include "platform/PseudoTerminal.h"
#include "framework/TDBEdit.h"
#include "framework/TDBGrid.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "framework/TF_MensagemPadrao.h"
#include "framework/TF_PesquisaMultiplaSelecao.h"
#include "framework/TF_VerificaSenha.h"
#include "framework/TNumEdit.h"
#include "framework/TSpeedButton.h"
#include "framework/TToolBarPanel.h"
#include "ph/AnomalyController.h"
#include "ph/AnomalyPanel.h"
#include "ph/CarcassEntryController.h"
#include "ph/TF_DigitacaoPH.h"
#include "ph/TF_DigitacaoPHDetalhe.h"
#include "ph/TF_DigitacaoPHDetalheBalanca.h"
#include "ph/OpenedChamber.h"
#include "ph/TagCode.h"
#include "ph/WeighingController.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFontMetrics>
#include <QDir>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace zanto;
using zanto::ph::TF_DigitacaoPH;
using zanto::ph::TF_DigitacaoPHDetalhe;
using zanto::test::BaseFramework;
using zanto::test::TestDb;

namespace {

class DetalheTelaTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    // The list on the demo day, its first opening current.
    void abrir(int carcacasPorCamara = 2)
    {
        base = test::plantaPh(GetParam(), carcacasPorCamara);
        if (!base) return;
        lista = std::make_unique<TF_DigitacaoPH>();
        lista->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(lista.get()));
        lista->cxDateEdit1->setDate(TestDb::demoDay());
        ASSERT_EQ(lista->MainTable->recordCount(), 3);
        idHist = lista->MainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat();
    }
    // Opens the carcass entry with the list's button and runs `acao` on it while it is shown.
    void preencher(std::function<void(TF_DigitacaoPHDetalhe*)> acao)
    {
        bool rodou = false;
        test::quandoModal<TF_DigitacaoPHDetalhe>([&rodou, acao](TF_DigitacaoPHDetalhe* d) {
            rodou = true;
            acao(d);
            if (d->isVisible()) d->B_Sair->click();
        });
        QTest::mouseClick(lista->B_Altera, Qt::LeftButton);
        EXPECT_TRUE(rodou);
    }
    static QRect celula(TF_DigitacaoPHDetalhe* d, int linha, const QString& campo)
    {
        const int col = d->colunaDe(campo);
        EXPECT_GE(col, 0);
        return d->cxGrid1DBTableView1->visualRect(d->cxGrid1DBTableView1->model()->index(linha, col));
    }
    // Types a number into the current grid cell and presses Enter.
    static void digitar(TF_DigitacaoPHDetalhe* d, const QString& texto)
    {
        QTest::keyClick(d->cxGrid1DBTableView1, texto.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<framework::TNumEdit*>(editor));
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    double phGravado(double idItem)
    {
        return base->db()
            .selectValue(QStringLiteral("SELECT valor_ph FROM zanto_pec.historico_abertura_camara_item WHERE id_hist_abertura_camara_item = :i"),
                         {db::Param(QStringLiteral("i"), db::FieldType::Float, idItem)})
            .toDouble();
    }
    std::unique_ptr<BaseFramework> base;
    std::unique_ptr<TF_DigitacaoPH> lista;
    double idHist = 0;
};

TEST_P(DetalheTelaTest, FillSheetOpensTheCurrentOpeningsHalves)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    const int metades = base->contar(QStringLiteral("zanto_pec.historico_abertura_camara_item"),
                                     QStringLiteral("id_historico_abertura_camara = %1").arg(idHist));
    EXPECT_EQ(metades, 0);
    TF_DigitacaoPHDetalhe* anunciado = nullptr;
    QObject::connect(lista.get(), &TF_DigitacaoPH::detalheAberto, [&anunciado](TF_DigitacaoPHDetalhe* d) { anunciado = d; });
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        EXPECT_EQ(anunciado, d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Detalhes da Digitação de PH"));
        EXPECT_EQ(d->MainTable, lista->MainTable);
        EXPECT_EQ(lista->MainTable->state(), db::Query::State::Edit);
        EXPECT_EQ(d->controle()->Q_Historico_Abertura_Camara_Item->recordCount(),
                  base->contar(QStringLiteral("zanto_pec.historico_abertura_camara_item"),
                               QStringLiteral("id_historico_abertura_camara = %1").arg(idHist)));
        EXPECT_GT(d->controle()->Q_Historico_Abertura_Camara_Item->recordCount(), 0);
        EXPECT_EQ(d->DBText3->text(), QStringLiteral("Abate Bovinos"));
        EXPECT_FALSE(d->dbCamara->isEnabled());
        // The demo company weighs at the chamber opening.
        EXPECT_TRUE(d->grbPesagem->isVisible());
        EXPECT_TRUE(d->btnAbrirPesagem->isVisible());
        EXPECT_TRUE(d->btnAbrirPesagem->isEnabled());
        EXPECT_TRUE(d->GroupBox2->isVisible());
        EXPECT_EQ(d->GroupBox2->title(), QStringLiteral("Desclassificação"));
        EXPECT_GE(d->colunaDe(QStringLiteral("PESO_LIQUIDO")), 0);
        EXPECT_GE(d->colunaDe(QStringLiteral("VALOR_PH")), 0);
        // A typed collection start reaches the header; leaving the collection end goes to the rows.
        d->cxDTColetaInicial->setFocus();
        QTest::keyClicks(d->cxDTColetaInicial, QStringLiteral("15/12/2026 08:30"));
        QTest::keyClick(d->cxDTColetaInicial, Qt::Key_Tab);
        EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("DATA_INICIO_COLETA")).asDateTime(), QDateTime(QDate(2026, 12, 15), QTime(8, 30)));
        d->cxDTColetaFim->setFocus();
        QTest::keyClick(d->cxDTColetaFim, Qt::Key_Tab);
        EXPECT_TRUE(d->cxGrid1DBTableView1->hasFocus());
        lista->MainTable->cancel();
        lista->MainTable->edit();
        // F1 has no weighing to open yet: nothing happens and the form stays.
        QTest::keyClick(d->cxGrid1DBTableView1, Qt::Key_F1);
        EXPECT_TRUE(d->isVisible());
    });
    EXPECT_EQ(lista->MainTable->state(), db::Query::State::Browse);
}

// A keyboard reader types the tag; F1 opens the weighing and F5 confirms the stable weight.
TEST_P(DetalheTelaTest, WeighingWithTheKeyboardReaderF1AndF5)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        db::Query* q = d->controle()->Q_Historico_Abertura_Camara_Item;
        ASSERT_GE(q->recordCount(), 2);
        const int linha = 1;
        const double item = q->fieldValue(linha, q->fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).index()).toDouble();
        const QString tag = ph::TagCode::format(q->fieldValue(linha, q->fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).index()).toDouble(),
                                                q->fieldValue(linha, q->fieldByName(QStringLiteral("BANDA")).index()).toInt());
        d->cxGrid1DBTableView1->setFocus();
        QTest::keyClick(d->cxGrid1DBTableView1, Qt::Key_F1);
        EXPECT_EQ(d->btnAbrirPesagem->text(), QStringLiteral("F1-E&ncerrar Pesagem"));
        // The bar says what the station waits for.
        EXPECT_EQ(d->lblMensagem->text(), QStringLiteral("Aguardando Leitura da Carcaça..."));
        EXPECT_FALSE(d->cxGrid1DBTableView1->isEnabled());
        ASSERT_TRUE(d->edtCodBar->isVisible());
        EXPECT_TRUE(d->edtCodBar->hasFocus());
        EXPECT_EQ(d->txtPesoBruto->text(), QStringLiteral("0.000"));
        QTest::keyClicks(d->edtCodBar, tag);
        QTest::keyClick(d->edtCodBar, Qt::Key_Return);
        EXPECT_EQ(q->currentRow(), linha);
        EXPECT_EQ(d->lblMensagem->text(), QStringLiteral("Aguardando Pesagem Carcaça..."));
        EXPECT_TRUE(d->edtCodBar->text().isEmpty());
        d->pesagem()->leituraBalanca(125.5, true);
        EXPECT_EQ(d->txtPesoBruto->text(), QStringLiteral("125.500"));
        EXPECT_EQ(d->txtPesoLiquido->text(), QStringLiteral("124.650"));
        EXPECT_TRUE(d->btnConfirma->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        EXPECT_FALSE(d->btnConfirma->isEnabled());
        EXPECT_EQ(d->lblMensagem->text(), QStringLiteral("Aguardando Leitura da Carcaça..."));
        EXPECT_NEAR(base->db()
                        .selectValue(QStringLiteral("SELECT peso_liquido FROM zanto_pec.historico_abertura_camara_item WHERE id_hist_abertura_camara_item = :i"),
                                     {db::Param(QStringLiteral("i"), db::FieldType::Float, item)})
                        .toDouble(),
                    125.5 - 0.85, 1e-9);
        // The row shows the cold weight with the panel's three decimals, not rounded to one.
        int weighed = -1;
        for (int r = 0; r < q->recordCount() && weighed < 0; ++r)
            if (q->fieldValue(r, q->fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).index()).toDouble() == item) weighed = r;
        ASSERT_GE(weighed, 0);
        EXPECT_EQ(d->cxGrid1DBTableView1->model()->index(weighed, d->colunaPeso()).data().toString(), QLocale().toString(124.65, 'f', 3));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        EXPECT_EQ(d->btnAbrirPesagem->text(), QStringLiteral("F1-&Abrir Pesagem"));
        EXPECT_TRUE(d->lblMensagem->text().isEmpty());
        EXPECT_EQ(d->lblPesagemDesativada->text(), QStringLiteral("Pesagem Desativada"));
        EXPECT_TRUE(d->cxGrid1DBTableView1->isEnabled());
    });
}

// F6 with the weighing open: the scale dialog holds the station, so a tag the reader sends
// meanwhile does not move the halves behind it; closing the dialog gives the station back.
TEST_P(DetalheTelaTest, TheScaleDialogHoldsTheStationWhileOpen)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        db::Query* q = d->controle()->Q_Historico_Abertura_Camara_Item;
        ASSERT_GE(q->recordCount(), 2);
        const QString tag = ph::TagCode::format(q->fieldValue(1, q->fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).index()).toDouble(),
                                                q->fieldValue(1, q->fieldByName(QStringLiteral("BANDA")).index()).toInt());
        QTest::keyClick(d->cxGrid1DBTableView1, Qt::Key_F1);
        ASSERT_TRUE(d->pesagem()->maquina.aberta());
        q->moveTo(0);
        bool aberto = false;
        test::quandoModal<ph::TF_DigitacaoPHDetalheBalanca>([&](ph::TF_DigitacaoPHDetalheBalanca* b) {
            aberto = true;
            EXPECT_TRUE(d->abertura()->ocupada());
            Q_EMIT d->pesagem()->ComPortLeitor->packet(tag);
            EXPECT_EQ(q->currentRow(), 0);
            b->reject();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QDeadlineTimer prazo(test::kModalDeadlineMs);
        while (!(aberto && d->findChildren<ph::TF_DigitacaoPHDetalheBalanca*>().isEmpty()) && !prazo.hasExpired()) QTest::qWait(10);
        EXPECT_TRUE(aberto);
        EXPECT_FALSE(d->abertura()->ocupada());
        Q_EMIT d->pesagem()->ComPortLeitor->packet(tag);
        EXPECT_EQ(q->currentRow(), 1);
    });
}

// Esc with the weighing open is dropped: the form stays, also when a second Esc follows the one
// that left the scale list (F6). With the weighing closed, Esc leaves the form as before.
TEST_P(DetalheTelaTest, EscLeavesTheFormOnlyWithTheWeighingClosed)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        auto foco = [d]() -> QWidget* { return QApplication::focusWidget() ? QApplication::focusWidget() : d; };
        d->cxGrid1DBTableView1->setFocus();
        QTest::keyClick(d->cxGrid1DBTableView1, Qt::Key_F1);
        ASSERT_TRUE(d->pesagem()->maquina.aberta());
        QTest::keyClick(foco(), Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        bool listaAberta = false;
        test::quandoModal<ph::TF_DigitacaoPHDetalheBalanca>([&listaAberta](ph::TF_DigitacaoPHDetalheBalanca* b) {
            listaAberta = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(b));
            QTest::keyClick(b, Qt::Key_Escape);
        });
        QTest::keyClick(foco(), Qt::Key_F6);
        QDeadlineTimer prazo(test::kModalDeadlineMs);
        while (!(listaAberta && d->findChildren<ph::TF_DigitacaoPHDetalheBalanca*>().isEmpty()) && !prazo.hasExpired()) QTest::qWait(10);
        ASSERT_TRUE(listaAberta);
        QTest::keyClick(foco(), Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->pesagem()->maquina.aberta());

        QTest::keyClick(foco(), Qt::Key_F1);
        ASSERT_FALSE(d->pesagem()->maquina.aberta());
        QTest::keyClick(foco(), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
}

// F4 does what its caption says: the manual write-off, starting with its password.
TEST_P(DetalheTelaTest, F4StartsTheWriteOffWithItsPassword)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        EXPECT_EQ(d->btnBaixarCarcaca->text(), QStringLiteral("F4-Baixar &Carcaça"));
        bool senha = false;
        test::quandoModal<framework::TF_VerificaSenha>([&senha](framework::TF_VerificaSenha* s) {
            senha = true;
            s->SpeedButton1->click();
        });
        d->cxGrid1DBTableView1->setFocus();
        QTest::keyClick(d->cxGrid1DBTableView1, Qt::Key_F4);
        EXPECT_TRUE(QTest::qWaitFor([&senha] { return senha; }, test::kModalDeadlineMs));
        EXPECT_TRUE(QTest::qWaitFor([d] { return !d->abertura()->ocupada(); }, test::kModalDeadlineMs));
    });
}

// The station's message opens without a loop of its own: the typed tag's Enter returns and the
// message opens, a tag the reader sends meanwhile waits for it, and closing it locates that tag.
TEST_P(DetalheTelaTest, TheStationsMessageOpensWithoutALoopOfItsOwn)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        db::Query* q = d->controle()->Q_Historico_Abertura_Camara_Item;
        ASSERT_GE(q->recordCount(), 2);
        const QString tag = ph::TagCode::format(q->fieldValue(1, q->fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).index()).toDouble(),
                                                q->fieldValue(1, q->fieldByName(QStringLiteral("BANDA")).index()).toInt());
        QTest::keyClick(d->cxGrid1DBTableView1, Qt::Key_F1);
        ASSERT_TRUE(d->edtCodBar->hasFocus());
        q->moveTo(0);
        QTest::keyClicks(d->edtCodBar, ph::TagCode::format(999999, 1));
        QTest::keyClick(d->edtCodBar, Qt::Key_Return);
        framework::TF_MensagemPadrao* m = nullptr;
        QTest::qWaitFor([&] { return (m = qobject_cast<framework::TF_MensagemPadrao*>(QApplication::activeModalWidget())) != nullptr; },
                        test::kModalDeadlineMs);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->lblMsg->text(), QStringLiteral("Registro Abate não localizado para Câmara e Data Abate selecionado!!!"));
        Q_EMIT d->pesagem()->ComPortLeitor->packet(tag);
        EXPECT_EQ(q->currentRow(), 0);
        m->btnOk->click();
        EXPECT_EQ(q->currentRow(), 1);
        EXPECT_EQ(d->lblMensagem->text(), QStringLiteral("Aguardando Pesagem Carcaça..."));
    });
}

// A company that does not weigh at the chamber opening: a pH screen only.
TEST_P(DetalheTelaTest, WithoutColdWeighingNoWeighingControlIsShown)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    base->db().exec(QStringLiteral("UPDATE zanto.config_zanto SET gerar_estoque_abate = 'N'"));
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        EXPECT_FALSE(d->grbPesagem->isVisible());
        for (auto* b : {d->btnAbrirPesagem, d->btnEstorno, d->btnSegundaVia, d->btnBaixarCarcaca, d->btnBalanca}) EXPECT_FALSE(b->isVisible());
        EXPECT_EQ(d->colunaDe(QStringLiteral("PESO_LIQUIDO")), -1);
        EXPECT_FALSE(d->lblMensagem->isVisible());
        EXPECT_GE(d->colunaDe(QStringLiteral("VALOR_PH")), 0);
    });
}

TEST_P(DetalheTelaTest, EnterThroughPhCellsStoresEachPhAndSavingKeepsTheCollectionStamps)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    const QChar sep = framework::TNumEdit::separadorDecimal();
    QList<double> ids;
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        db::Query& q = *d->controle()->Q_Historico_Abertura_Camara_Item;
        ASSERT_GE(q.recordCount(), 2);
        auto* g = d->cxGrid1DBTableView1;
        ASSERT_EQ(g->currentIndex().column(), d->colunaDe(QStringLiteral("VALOR_PH")));
        ASSERT_EQ(g->currentIndex().row(), 0);
        ids << q.fieldValue(0, q.fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).index()).toDouble();
        digitar(d, QStringLiteral("5") + sep + QStringLiteral("82"));
        EXPECT_DOUBLE_EQ(phGravado(ids[0]), 5.82);
        // Enter went on to the pH of the next row, where the next value is typed at once.
        EXPECT_EQ(g->currentIndex().row(), 1);
        EXPECT_EQ(g->currentIndex().column(), d->colunaDe(QStringLiteral("VALOR_PH")));
        EXPECT_TRUE(g->hasFocus());

        ids << q.fieldValue(1, q.fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).index()).toDouble();
        digitar(d, QStringLiteral("6") + sep + QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(phGravado(ids[1]), 6.1);
        EXPECT_DOUBLE_EQ(q.fieldValue(0, q.fieldByName(QStringLiteral("VALOR_PH")).index()).toDouble(), 5.82);
        EXPECT_FALSE(d->cxDTColetaInicial->text().isEmpty());
        EXPECT_FALSE(d->cxDTColetaFim->text().isEmpty());
        test::responderMensagem(QMessageBox::Yes);
        d->B_Sair->click();
        // The close question opens without a loop of its own: the form goes once it is answered.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d->isVisible(); }, 10000));
    });
    ASSERT_EQ(ids.size(), 2);
    EXPECT_FALSE(base->db()
                     .selectValue(QStringLiteral("SELECT data_fim_coleta FROM zanto_pec.historico_abertura_camara WHERE id_historico_abertura_camara = :i"),
                                  {db::Param(QStringLiteral("i"), db::FieldType::Float, idHist)})
                     .isNull());
}

TEST_P(DetalheTelaTest, CurrentRowIsDrawnDarkBlueAndAMarkedRowTakesNoPh)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        auto* g = d->cxGrid1DBTableView1;
        auto* m = g->model();
        ASSERT_GE(m->rowCount(), 2);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula(d, 1, QStringLiteral("LOTE_SEQ_BANDA")).center());
        for (int r = 0; r < m->rowCount(); ++r) {
            const QVariant fundo = m->index(r, 1).data(Qt::BackgroundRole);
            const QVariant texto = m->index(r, 1).data(Qt::ForegroundRole);
            if (r == 1) {
                EXPECT_EQ(fundo.value<QColor>(), QColor(0x0A, 0x24, 0x6A));
                EXPECT_EQ(texto.value<QColor>(), QColor(Qt::white));
            } else {
                EXPECT_FALSE(fundo.isValid());
                EXPECT_FALSE(texto.isValid());
            }
        }
        // Ticking the mark of the row closes its pH cell to typing; unticking opens it again.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula(d, 1, QStringLiteral("SELECIONADO")).center());
        EXPECT_EQ(m->index(1, d->colunaDe(QStringLiteral("SELECIONADO"))).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula(d, 1, QStringLiteral("VALOR_PH")).center());
        QTest::keyClick(g, '7');
        EXPECT_FALSE(qobject_cast<framework::TNumEdit*>(QApplication::focusWidget()));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula(d, 1, QStringLiteral("SELECIONADO")).center());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula(d, 1, QStringLiteral("VALOR_PH")).center());
        QTest::keyClick(g, '7');
        EXPECT_TRUE(qobject_cast<framework::TNumEdit*>(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
}

TEST_P(DetalheTelaTest, InspectorFromTheSearchOnF3AndByTypedCode)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    db::Query func(db::kDataBase);
    func.sql() << QStringLiteral("SELECT c.codigo_entidade, c.nome FROM zanto_ven.entidade c, zanto_rh.funcionario f "
                                 "WHERE c.id_entidade = f.id_entidade ORDER BY c.codigo_entidade");
    func.open();
    ASSERT_GE(func.recordCount(), 2);
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        d->DBEdit2->setFocus();
        QString primeiro;
        test::quandoModal<framework::TF_PesquisaGlobal5>([&primeiro](framework::TF_PesquisaGlobal5* p) {
            // Opened with open(), not run in a loop of its own.
            EXPECT_EQ(p->windowModality(), Qt::WindowModal);
            p->Query->first();
            primeiro = p->Query->field(0).asString();
            p->DBGrid1DblClick();
        });
        QTest::keyClick(d->DBEdit2, Qt::Key_F3);
        // The search opens with open(): the choice comes from the event loop.
        ASSERT_TRUE(QTest::qWaitFor([&primeiro] { return !primeiro.isEmpty(); }, test::kModalDeadlineMs));
        ASSERT_FALSE(primeiro.isEmpty());
        EXPECT_EQ(d->DBEdit2->text(), primeiro);
        EXPECT_EQ(d->DBText2->text(),
                  base->db().selectValue(QStringLiteral("SELECT nome FROM zanto_ven.entidade WHERE codigo_entidade = ") + primeiro).toString());

        // A typed code brings its name on leaving the field.
        for (func.first(); !func.eof() && func.field(0).asString() == primeiro;) func.next();
        ASSERT_FALSE(func.eof());
        const QString codigo = func.fieldByName(QStringLiteral("codigo_entidade")).asString();
        const QString nome = func.fieldByName(QStringLiteral("nome")).asString();
        // The search dialog is gone: the form takes the keys again.
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        d->DBEdit2->setFocus();
        EXPECT_TRUE(d->DBEdit2->hasFocus());
        d->DBEdit2->selectAll();
        QTest::keyClicks(d->DBEdit2, codigo);
        QTest::keyClick(d->DBEdit2, Qt::Key_Tab);
        EXPECT_EQ(d->DBText2->text(), nome);
        EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("NOME_ENTIDADE")).asString(), nome);
        test::responderMensagem(QMessageBox::No);
        d->B_Sair->click();
    });
}

// The anomaly group follows the current half, adds the motives ticked in the search and
// removes the current anomaly, and the half's status follows.
TEST_P(DetalheTelaTest, AnomaliesFollowTheCurrentHalfAndComeAndGoWithTheButtons)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        ph::AnomalyPanel* p = d->anomalias;
        EXPECT_EQ(p->RBCamara->text(), QStringLiteral("Câmara"));
        EXPECT_EQ(p->RbPH->text(), QStringLiteral("PH"));
        EXPECT_TRUE(p->RBCamara->isChecked());
        EXPECT_FALSE(p->Gauge1->isVisible());
        QAbstractItemModel* am = p->grdAnomalias->model();
        EXPECT_EQ(am->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ponto "));
        EXPECT_EQ(am->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Motivo Desclassificação"));
        EXPECT_EQ(am->rowCount(), 0);
        auto* g = d->cxGrid1DBTableView1;
        const int status = d->colunaDe(QStringLiteral("RESULTADO_CLASSIFICACAO"));
        ASSERT_EQ(g->currentIndex().row(), 0);
        EXPECT_EQ(g->model()->index(0, status).data().toString(), QStringLiteral("NR"));

        QStringList oferecidos;
        test::quandoModal<framework::TF_PesquisaMultiplaSelecao>([&oferecidos](framework::TF_PesquisaMultiplaSelecao* m) {
            // Opened with open(), not run in a loop of its own.
            EXPECT_EQ(m->windowModality(), Qt::WindowModal);
            EXPECT_FALSE(m->Panel2->isVisible());
            EXPECT_FALSE(m->ToolButton2->isVisible());
            auto* modelo = m->cxGrid1DBTableView1->model();
            for (int r = 0; r < modelo->rowCount(); ++r) {
                oferecidos << modelo->index(r, 1).data().toString();
                if (modelo->index(r, 1).data().toString() == QLatin1String("HEM")) modelo->setData(modelo->index(r, 0), Qt::Checked, Qt::CheckStateRole);
            }
            QTest::mouseClick(m->B_OK, Qt::LeftButton);
        });
        QTest::mouseClick(p->btnAdicionaAnomalia, Qt::LeftButton);
        // The search opens with open(): the motives come from the event loop.
        ASSERT_TRUE(QTest::qWaitFor([&am] { return am->rowCount() > 0; }, test::kModalDeadlineMs));
        oferecidos.sort();
        EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("ABS"), QStringLiteral("CONT"), QStringLiteral("FRAT"), QStringLiteral("HEM")}));
        ASSERT_EQ(am->rowCount(), 1);
        EXPECT_EQ(am->index(0, 0).data().toString(), QStringLiteral("CAM"));
        EXPECT_EQ(am->index(0, 1).data().toString(), QStringLiteral("HEM"));
        EXPECT_EQ(am->index(0, 2).data().toString(), QStringLiteral("NE"));
        EXPECT_EQ(g->model()->index(0, status).data().toString(), QStringLiteral("NE"));

        // The next half (half B of the same carcass: anomalies per band here) has none.
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Down);
        ASSERT_EQ(g->currentIndex().row(), 1);
        QTRY_COMPARE(am->rowCount(), 0);
        QTest::keyClick(g, Qt::Key_Up);
        QTRY_COMPARE(am->rowCount(), 1);

        QTest::mouseClick(p->RbPH, Qt::LeftButton, {}, QPoint(6, p->RbPH->height() / 2));
        EXPECT_EQ(p->controle()->pontoControle(), QStringLiteral("PH"));
        QTest::mouseClick(p->btnExcluiAnomalia, Qt::LeftButton);
        EXPECT_EQ(am->rowCount(), 0);
        EXPECT_EQ(g->currentIndex().row(), 0);
        EXPECT_EQ(g->model()->index(0, status).data().toString(), QStringLiteral("NR"));
        EXPECT_EQ(base->contar(QStringLiteral("zanto_pec.historico_anomalia")), 0);
    });
}

// With two halves marked the group asks first: No changes nothing, Yes acts on every marked half.
TEST_P(DetalheTelaTest, AnomaliesOfMarkedHalvesAskFirst)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        ph::AnomalyPanel* p = d->anomalias;
        auto* g = d->cxGrid1DBTableView1;
        const int marca = d->colunaDe(QStringLiteral("SELECIONADO"));
        for (int linha : {0, 1}) {
            const QRect r = g->visualRect(g->model()->index(linha, marca));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        }
        ASSERT_EQ(d->controle()->selecionados().size(), 2);
        auto escolherHem = [] {
            test::quandoModal<framework::TF_PesquisaMultiplaSelecao>([](framework::TF_PesquisaMultiplaSelecao* m) {
                auto* modelo = m->cxGrid1DBTableView1->model();
                for (int r = 0; r < modelo->rowCount(); ++r)
                    if (modelo->index(r, 1).data().toString() == QLatin1String("HEM")) modelo->setData(modelo->index(r, 0), Qt::Checked, Qt::CheckStateRole);
                QTest::mouseClick(m->B_OK, Qt::LeftButton);
            });
        };
        // The questions open with open(): the answer comes from the event loop.
        QString pergunta;
        auto respondida = [&pergunta] {
            const bool ok = QTest::qWaitFor([&pergunta] { return !pergunta.isEmpty(); }, test::kModalDeadlineMs);
            return ok;
        };
        escolherHem();
        QTest::mouseClick(p->btnAdicionaAnomalia, Qt::LeftButton);
        // Opened, not run: the question comes up once the search is answered, with nothing waiting
        // in a loop of its own.
        QMessageBox* caixa = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&caixa] { return (caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr; },
                                    test::kModalDeadlineMs));
        EXPECT_EQ(caixa->windowModality(), Qt::WindowModal);
        pergunta = caixa->text();
        caixa->button(QMessageBox::No)->click();
        EXPECT_EQ(pergunta, QStringLiteral("Deseja inserir esta Anomalia para todos os resgistros selecionados ?"));
        EXPECT_EQ(base->contar(QStringLiteral("zanto_pec.historico_anomalia")), 0);
        EXPECT_EQ(d->controle()->selecionados().size(), 2);

        pergunta.clear();
        escolherHem();
        test::responderMensagem(QMessageBox::Yes, &pergunta);
        QTest::mouseClick(p->btnAdicionaAnomalia, Qt::LeftButton);
        ASSERT_TRUE(respondida());
        // The first company disqualifies per half: one anomaly for each marked half.
        EXPECT_EQ(base->contar(QStringLiteral("zanto_pec.historico_anomalia"), QStringLiteral("motivo_desclassificacao = 'HEM'")), 2);
        EXPECT_TRUE(d->controle()->selecionados().isEmpty());
        QTRY_COMPARE(p->grdAnomalias->model()->rowCount(), 1);

        for (int linha : {0, 1}) {
            const QRect r = g->visualRect(g->model()->index(linha, marca));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        }
        pergunta.clear();
        test::responderMensagem(QMessageBox::No, &pergunta);
        QTest::mouseClick(p->btnExcluiAnomalia, Qt::LeftButton);
        ASSERT_TRUE(respondida());
        EXPECT_EQ(pergunta, QStringLiteral("Deseja Excluir esta Anomalia para todos os resgistros selecionados ?"));
        EXPECT_EQ(base->contar(QStringLiteral("zanto_pec.historico_anomalia")), 2);
        pergunta.clear();
        test::responderMensagem(QMessageBox::Yes, &pergunta);
        QTest::mouseClick(p->btnExcluiAnomalia, Qt::LeftButton);
        ASSERT_TRUE(respondida());
        EXPECT_EQ(base->contar(QStringLiteral("zanto_pec.historico_anomalia")), 0);
        EXPECT_FALSE(p->Gauge1->isVisible());
    });
}

// Enter on a cell without an open editor clicks none of the form's buttons ("Incluir Anomalia"
// was the dialog's default one), in either grid and in any column.
TEST_P(DetalheTelaTest, EnterOnAGridCellClicksNoButton)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    int cliques = 0;
    QStringList dialogos;
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        QObject vigia;   // the count ends with the keys, before the form is left
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            QObject::connect(b, &QAbstractButton::clicked, &vigia, [&cliques, b] { ADD_FAILURE() << b->objectName().toStdString() << " clicked"; ++cliques; });
        // A dialog that opens all the same is closed, so that the test goes on and fails.
        test::quandoModal([d](QWidget* m) { return m != d; }, [&dialogos](QWidget* m) {
            dialogos << m->metaObject()->className();
            m->close();
        });
        auto* g = d->cxGrid1DBTableView1;
        for (const char* campo : {"LOTE_SEQ_BANDA", "VALOR_PH", "RESULTADO_CLASSIFICACAO", "SELECIONADO"}) {
            g->setFocus();
            g->setCurrentIndex(g->model()->index(1, d->colunaDe(QString::fromLatin1(campo))));
            QTest::keyClick(g, Qt::Key_Return);
            EXPECT_TRUE(d->isVisible()) << campo;
            EXPECT_EQ(g->currentIndex().row(), 1) << campo;
        }
        auto* a = d->anomalias->grdAnomalias;
        a->setFocus();
        QTest::keyClick(a, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(base->contar(QStringLiteral("zanto_pec.historico_anomalia")), 0);
    });
    EXPECT_EQ(cliques, 0);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(QLatin1Char(' ')).toStdString();
}

// Insert adds no opening here: the form keeps the opening it shows, unsaved and on screen.
TEST_P(DetalheTelaTest, InsertKeyLeavesTheOpeningAsItIs)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    const int aberturas = base->contar(QStringLiteral("zanto_pec.historico_abertura_camara"));
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        const QString camara = d->dbtCamara->text();
        ASSERT_FALSE(camara.isEmpty());
        for (QWidget* w : {static_cast<QWidget*>(d->cxGrid1DBTableView1), static_cast<QWidget*>(d->DBEdit2)}) {
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Insert);
            EXPECT_TRUE(d->isVisible()) << w->objectName().toStdString();
            EXPECT_EQ(lista->MainTable->state(), db::Query::State::Edit) << w->objectName().toStdString();
            EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat(), idHist);
            EXPECT_EQ(d->dbtCamara->text(), camara);
            EXPECT_EQ(d->DBText3->text(), QStringLiteral("Abate Bovinos"));
        }
        EXPECT_GT(d->controle()->Q_Historico_Abertura_Camara_Item->recordCount(), 0);
    });
    EXPECT_EQ(base->contar(QStringLiteral("zanto_pec.historico_abertura_camara")), aberturas);
}

// F1 needs the line's active tendal order and a scale at the station; F2, the reversal, needs
// the order only.
TEST_P(DetalheTelaTest, WeighingKeysFollowTheOrderAndTheStationsScale)
{
    struct Caso {
        const char* nome;
        bool estacao, ordem;
        bool f1, f2;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"scale and order", true, true, true, true, nullptr},
        {"no scale at the station", false, true, false, true, "É Necessário configurar a balança nos parâmetros do Terminal!"},
        {"no active order", true, false, false, false, "Não é possível iniciar/estornar a pesagem!"},
    };
    QStringList mensagens;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        lista.reset();
        base.reset();
        abrir();
        ZANTO_REQUIRE_DB(base);
        if (!c.estacao) base->db().exec(QStringLiteral("UPDATE zanto_pcp.parametro_balanca SET estacao = 'OUTRA'"));
        if (!c.ordem) base->db().exec(QStringLiteral("UPDATE zanto_pcp.historico_horas_tabela_pcp SET data_fim = SYSDATE"));
        mensagens.clear();
        if (c.mensagem)
            test::quandoModal<framework::TF_MensagemPadrao>([&mensagens](framework::TF_MensagemPadrao* m) {
                mensagens << m->lblMsg->text();
                m->btnOk->click();
            });
        preencher([&](TF_DigitacaoPHDetalhe* d) {
            EXPECT_TRUE(d->btnAbrirPesagem->isVisible());
            EXPECT_EQ(d->btnAbrirPesagem->isEnabled(), c.f1);
            EXPECT_TRUE(d->btnEstorno->isVisible());
            EXPECT_EQ(d->btnEstorno->isEnabled(), c.f2);
            EXPECT_EQ(d->txtOrdemProducao->text().isEmpty(), !c.ordem);
        });
        if (c.mensagem) {
            ASSERT_EQ(mensagens.size(), 1);
            EXPECT_TRUE(mensagens[0].startsWith(QString::fromUtf8(c.mensagem))) << mensagens[0].toStdString();
        }
    }
}

// Where Enter goes after a typed pH: the next row's pH, or with a collector (digita_ph_coletor 1)
// the bar code, ready for the next tag. The last row stays where it is.
TEST_P(DetalheTelaTest, EnterAfterATypedPhGoesOnByTheCollectorMode)
{
    struct Caso {
        const char* nome;
        int coletor;
        bool ultimaLinha;
        bool codigoBarras;   // the focus goes to the bar code; else to the grid row below
    };
    const Caso casos[] = {{"typed, first row", 0, false, false}, {"typed, last row", 0, true, false}, {"collector", 1, false, true}};
    const QChar sep = framework::TNumEdit::separadorDecimal();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        lista.reset();
        base.reset();
        abrir();
        ZANTO_REQUIRE_DB(base);
        base->db().exec(QStringLiteral("UPDATE zanto_pec.parametros SET digita_ph_coletor = %1").arg(c.coletor));
        preencher([&](TF_DigitacaoPHDetalhe* d) {
            db::Query& q = *d->controle()->Q_Historico_Abertura_Camara_Item;
            auto* g = d->cxGrid1DBTableView1;
            ASSERT_GE(q.recordCount(), 2);
            const int ph = d->colunaDe(QStringLiteral("VALOR_PH"));
            const int linha = c.ultimaLinha ? q.recordCount() - 1 : 0;
            const double id = q.fieldValue(linha, q.fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).index()).toDouble();
            g->setFocus();
            g->setCurrentIndex(g->model()->index(linha, ph));
            ASSERT_TRUE(d->edtCodBar->isVisible());
            digitar(d, QStringLiteral("5") + sep + QStringLiteral("71"));
            EXPECT_DOUBLE_EQ(phGravado(id), 5.71);
            if (c.codigoBarras) {
                EXPECT_TRUE(d->edtCodBar->hasFocus());
                EXPECT_EQ(g->currentIndex().row(), linha);
            } else {
                EXPECT_TRUE(g->hasFocus());
                EXPECT_EQ(g->currentIndex(), g->model()->index(c.ultimaLinha ? linha : linha + 1, ph));
            }
            // The key was taken: no editor stays open.
            EXPECT_FALSE(qobject_cast<framework::TNumEdit*>(QApplication::focusWidget()));
            // The collection stamps changed the header.
            test::responderMensagem(QMessageBox::No);
            d->B_Sair->click();
        });
    }
}

// Space ticks and unticks the mark of the current half from any of its cells, as a click on
// the mark does, without opening the pH editor. The anomaly grid has no mark: Space there
// marks nothing.
TEST_P(DetalheTelaTest, SpaceTogglesTheMarkOfTheCurrentHalf)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        auto* g = d->cxGrid1DBTableView1;
        ASSERT_GE(g->model()->rowCount(), 2);
        const int marca = d->colunaDe(QStringLiteral("SELECIONADO"));
        auto marcada = [&](int linha) { return g->model()->index(linha, marca).data(Qt::CheckStateRole).toInt() == Qt::Checked; };
        for (const char* campo : {"LOTE_SEQ_BANDA", "VALOR_PH", "SELECIONADO", "RESULTADO_CLASSIFICACAO"}) {
            SCOPED_TRACE(campo);
            const QModelIndex celula = g->model()->index(1, d->colunaDe(QString::fromLatin1(campo)));
            g->setFocus();
            g->setCurrentIndex(celula);
            QTest::keyClick(g, Qt::Key_Space);
            EXPECT_TRUE(marcada(1));
            EXPECT_FALSE(marcada(0));
            EXPECT_EQ(d->controle()->selecionados().size(), 1);
            EXPECT_EQ(QApplication::focusWidget(), g);
            EXPECT_EQ(g->currentIndex(), celula);
            QTest::keyClick(g, Qt::Key_Space);
            EXPECT_FALSE(marcada(1));
            EXPECT_TRUE(d->controle()->selecionados().isEmpty());
        }
        auto* a = d->anomalias->grdAnomalias;
        a->setFocus();
        QTest::keyClick(a, Qt::Key_Space);
        EXPECT_TRUE(d->controle()->selecionados().isEmpty());
    });
}

// A station with a serial pH meter and a keyboard tag reader: after each pH the bar code has the
// focus again, so that the reader's next tag is typed there and not into the grid.
TEST_P(DetalheTelaTest, PhMeterReadingGivesTheFocusBackToTheBarCode)
{
    test::IsolatedWorkFolder pasta;
    platform::PseudoTerminal medidor;
    ASSERT_TRUE(medidor.abrir()) << medidor.erro().toStdString();
    abrir();
    ZANTO_REQUIRE_DB(base);
    base->db().exec(QStringLiteral("UPDATE zanto_pcp.parametro_balanca SET utiliza_leitor_ph = 1, tipo_leitor_ph = 'S', "
                                   "porta_leitor_ph = :p WHERE estacao = 'TESTE'"),
                    {db::Param(QStringLiteral("p"), db::FieldType::String, medidor.caminhoEscravo())});
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        // On leaving: the collection stamps changed the header.
        test::responderMensagem(QMessageBox::No);
        db::Query& q = *d->controle()->Q_Historico_Abertura_Camara_Item;
        auto* g = d->cxGrid1DBTableView1;
        ASSERT_GE(q.recordCount(), 2);
        ASSERT_TRUE(d->pesagem()->ComPortLeitorPH->isOpen());
        ASSERT_TRUE(d->edtCodBar->isVisible());
        const int ph = d->colunaDe(QStringLiteral("VALOR_PH"));
        for (int linha : {1, 0}) {
            SCOPED_TRACE(linha);
            const double id = q.fieldValue(linha, q.fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).index()).toDouble();
            g->setFocus();
            g->setCurrentIndex(g->model()->index(linha, ph));
            medidor.escrever(linha == 1 ? "0583\r\n" : "0561\r\n");
            ASSERT_TRUE(QTest::qWaitFor([&] { return phGravado(id) > 0; }));
            EXPECT_DOUBLE_EQ(phGravado(id), linha == 1 ? 5.83 : 5.61);
            EXPECT_TRUE(d->edtCodBar->hasFocus());
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("R000"));
            EXPECT_EQ(d->edtCodBar->text(), QStringLiteral("R000"));
            d->edtCodBar->clear();
        }
        d->B_Sair->click();
    });
}

// The form opens on the whole of the screen's free area. On the screens of the plant, with the
// application's font at 100 % and at 150 %, the weighing closed and open: the halves take the
// height and width the other groups leave and show enough rows to work from, nothing else is
// squeezed, and every column of both grids shows its caption and its values whole (a pH typed
// after the form opened included), with the lot/sequence/half of the current half in view. The
// weight is readable from two metres (digits at least 48 px tall on a 768-line screen at 100 %),
// and its black panel keeps its size when the weighing opens.
TEST_P(DetalheTelaTest, HalvesTakeTheFreeRoomAndColumnsFitCaptionsAndValues)
{
    struct Caso {
        int largura, altura;   // the screen
        double escala;         // of the application's font
        int linhas;            // halves the grid shows at least
        int digitos;           // height of the weight's digits at least, in pixels
        int bordas = 70;       // what a task bar and a title bar take of the screen's height
    };
    const Caso casos[] = {
        {1366, 800, 1.0, 10, 48},
        {1366, 768, 1.0, 10, 48},
        {1280, 720, 1.0, 10, 40},
        {1366, 800, 1.5, 6, 21},
        {1280, 720, 1.5, 5, 21},
        // 1280 x 720 at QT_SCALE_FACTOR=1.5, in the logical pixels the form is laid out in: a
        // window manager's title bar only.
        {853, 480, 1.0, 4, 21, 16},
    };
    const QChar sep = framework::TNumEdit::separadorDecimal();
    const QFont fonte = QApplication::font();
    struct Devolve {
        QFont f;
        ~Devolve() { QApplication::setFont(f); }
    } devolve{fonte};
    for (const Caso& c : casos) {
        const QString nome = QStringLiteral("%1x%2 at %3 %").arg(c.largura).arg(c.altura).arg(c.escala * 100);
        SCOPED_TRACE(nome.toStdString());
        QFont f = fonte;
        f.setPointSizeF(fonte.pointSizeF() * c.escala);
        QApplication::setFont(f);
        lista.reset();
        base.reset();
        // More halves than any of these screens shows.
        abrir(12);
        ZANTO_REQUIRE_DB(base);
        preencher([&](TF_DigitacaoPHDetalhe* d) {
            test::responderMensagem(QMessageBox::No);
            QCoreApplication::sendPostedEvents();
            // The test platform's screen, whatever its size.
            EXPECT_EQ(d->frameGeometry(), d->screen()->availableGeometry());
            d->showNormal();
            d->resize(c.largura, c.altura - static_cast<int>(c.bordas * c.escala));
            QCoreApplication::sendPostedEvents();
            auto* g = d->cxGrid1DBTableView1;
            g->setFocus();
            g->setCurrentIndex(g->model()->index(0, d->colunaDe(QStringLiteral("VALOR_PH"))));
            digitar(d, QStringLiteral("5") + sep + QStringLiteral("71"));
            QCoreApplication::sendPostedEvents();
            ASSERT_EQ(g->model()->index(0, d->colunaDe(QStringLiteral("VALOR_PH"))).data().toString(), QStringLiteral("5") + sep + QStringLiteral("71"));
            QStringList cortadas;
            for (framework::TDBGrid* grade : {g, d->anomalias->grdAnomalias}) {
                QHeaderView* h = grade->horizontalHeader();
                for (int col = 0; col < h->count(); ++col)
                    if (!h->isSectionHidden(col)
                        && h->sectionSize(col) < std::max(h->sectionSizeHint(col), static_cast<QAbstractItemView*>(grade)->sizeHintForColumn(col)))
                        cortadas << grade->objectName() + QLatin1Char(':') + grade->model()->headerData(col, Qt::Horizontal).toString()
                                        + QStringLiteral(" (%1 px)").arg(h->sectionSize(col));
                EXPECT_GE(h->length(), grade->viewport()->width()) << grade->objectName().toStdString();
            }
            EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(QLatin1Char(' ')).toStdString();
            // With the weighing closed and open (three weights shown, a reading message).
            QSize painelFechado;
            auto espaco = [&](const QString& estado) {
                SCOPED_TRACE(estado.toStdString());
                // The current half's lot/sequence/half stays in view, wherever the cursor went.
                const QModelIndex lote = g->model()->index(std::max(0, g->currentIndex().row()), d->colunaDe(QStringLiteral("LOTE_SEQ_BANDA")));
                // In the grid, or in its frozen columns over the grid's left edge once it scrolled.
                QTableView* fixas = g->frozenView();
                const bool naGrade = g->viewport()->rect().contains(g->visualRect(lote)) && g->horizontalScrollBar()->value() == 0;
                const bool nasFixas = fixas && fixas->isVisible() && g->rect().contains(fixas->geometry())
                                      && fixas->viewport()->rect().contains(fixas->visualRect(lote));
                EXPECT_TRUE(naGrade || nasFixas) << "lot column at " << g->visualRect(lote).x() << ", grid scrolled by " << g->horizontalScrollBar()->value();
                // The weight's digits, and the panel that never shrinks.
                EXPECT_GE(QFontMetrics(d->txtPesoBruto->font()).tightBoundingRect(QStringLiteral("0123456789")).height(), c.digitos);
                if (painelFechado.isEmpty()) painelFechado = d->pnlPesagem->size();
                EXPECT_GE(d->pnlPesagem->width(), painelFechado.width());
                EXPECT_GE(d->pnlPesagem->height(), painelFechado.height());
                // Nothing is squeezed below what it needs, and the header's and the weighing's texts show whole.
                EXPECT_LE(d->minimumSizeHint().width(), d->width());
                EXPECT_LE(d->minimumSizeHint().height(), d->height());
                QStringList apertados;
                for (QWidget* w : d->clientArea()->findChildren<QWidget*>()) {
                    if (!w->isVisible() || g->isAncestorOf(w) || d->anomalias->grdAnomalias->isAncestorOf(w)) continue;
                    auto* rotulo = qobject_cast<QLabel*>(w);
                    if (rotulo && (rotulo->text().isEmpty() || rotulo->wordWrap())) continue;
                    if (rotulo || qobject_cast<QLineEdit*>(w)) {
                        if (w->width() < w->sizeHint().width()) apertados << w->objectName();
                    } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) {
                        if (w->width() < w->sizeHint().width() || w->height() < w->sizeHint().height()) apertados << w->objectName();
                    }
                }
                EXPECT_TRUE(apertados.isEmpty()) << apertados.join(QLatin1Char(' ')).toStdString();
                // Halves wholly in view.
                int inteiras = 0;
                for (int r = 0; r < g->model()->rowCount(); ++r)
                    if (g->viewport()->rect().contains(g->visualRect(g->model()->index(r, 1)))) ++inteiras;
                EXPECT_GE(inteiras, c.linhas);
                // The anomaly group keeps to what it needs; the halves have the rest.
                EXPECT_LE(d->GroupBox2->height(), d->GroupBox2->sizeHint().height());
                if (::testing::Test::HasFailure()) {
                    const QString quadro = QDir::temp().filePath(
                        QStringLiteral("F_DigitacaoPHDetalhe-%1x%2-%3-%4.png").arg(c.largura).arg(c.altura).arg(c.escala * 100).arg(estado));
                    d->grab().save(quadro);
                    ADD_FAILURE() << "the form as shown: " << quadro.toStdString();
                }
            };
            espaco(QStringLiteral("closed"));
            db::Query* q = d->controle()->Q_Historico_Abertura_Camara_Item;
            const QString tag = ph::TagCode::format(q->fieldValue(1, q->fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).index()).toDouble(),
                                                    q->fieldValue(1, q->fieldByName(QStringLiteral("BANDA")).index()).toInt());
            QTest::keyClick(g, Qt::Key_F1);
            QTest::keyClicks(d->edtCodBar, tag);
            QTest::keyClick(d->edtCodBar, Qt::Key_Return);
            d->pesagem()->leituraBalanca(125.5, true);
            QCoreApplication::sendPostedEvents();
            ASSERT_EQ(d->txtPesoBruto->text(), QStringLiteral("125.500"));
            ASSERT_FALSE(d->lblMensagem->text().isEmpty());
            espaco(QStringLiteral("open"));
            d->B_Sair->click();
        });
    }
}

// Many marked halves: the anomaly goes one half at a time behind a progress dialog whose Cancel
// stops between two halves, says how far it went and leaves the rows read again.
TEST_P(DetalheTelaTest, ManyMarkedHalvesShowProgressAndCanBeCancelled)
{
    abrir(4);
    ZANTO_REQUIRE_DB(base);
    preencher([&](TF_DigitacaoPHDetalhe* d) {
        ph::AnomalyPanel* p = d->anomalias;
        auto* g = d->cxGrid1DBTableView1;
        // The marks are not what this case is about: set through the rows' controller.
        auto marcarTodas = [&] {
            for (int linha = 0; linha < g->model()->rowCount(); ++linha) d->controle()->alternarSelecionado(linha);
        };
        marcarTodas();
        ASSERT_EQ(d->controle()->selecionados().size(), 8);
        auto escolherHem = [] {
            test::quandoModal<framework::TF_PesquisaMultiplaSelecao>([](framework::TF_PesquisaMultiplaSelecao* m) {
                auto* modelo = m->cxGrid1DBTableView1->model();
                for (int r = 0; r < modelo->rowCount(); ++r)
                    if (modelo->index(r, 1).data().toString() == QLatin1String("HEM")) modelo->setData(modelo->index(r, 0), Qt::Checked, Qt::CheckStateRole);
                QTest::mouseClick(m->B_OK, Qt::LeftButton);
            });
        };
        // Cancel pressed once the third half is done.
        QPointer<QProgressDialog> dialogo;
        auto conexao = QObject::connect(p->controle(), &ph::AnomalyController::progresso, d, [&](int v) {
            if (v != 3 || !dialogo) return;
            QTest::mouseClick(dialogo->findChild<QPushButton*>(), Qt::LeftButton);
        });
        escolherHem();
        test::responderMensagem(QMessageBox::Yes);
        QTest::mouseClick(p->btnAdicionaAnomalia, Qt::LeftButton);
        // The progress opens once the question opened with open() is answered.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !(dialogo = d->findChild<QProgressDialog*>(QStringLiteral("ProgressoAnomalias"))).isNull(); }, test::kModalDeadlineMs));
        ASSERT_TRUE(dialogo);
        // Opened, not run: the work goes on behind it.
        EXPECT_TRUE(dialogo->isVisible());
        EXPECT_EQ(dialogo->windowModality(), Qt::WindowModal);
        EXPECT_EQ(dialogo->maximum(), 8);
        EXPECT_TRUE(p->controle()->loteEmAndamento());
        QString aviso;
        test::responderMensagem(QMessageBox::Ok, &aviso);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogo.isNull(); }, 30000));
        QObject::disconnect(conexao);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aviso.isEmpty(); }, test::kModalDeadlineMs));
        EXPECT_EQ(aviso, QStringLiteral("Operação cancelada: 3 de 8 meias marcadas foram tratadas."));
        EXPECT_EQ(base->contar(QStringLiteral("zanto_pec.historico_anomalia"), QStringLiteral("motivo_desclassificacao = 'HEM'")), 3);
        EXPECT_TRUE(d->controle()->selecionados().isEmpty());
        EXPECT_FALSE(p->Gauge1->isVisible());

        // Run to its end, the dialog closes by itself; the halves done before keep one anomaly each.
        marcarTodas();
        escolherHem();
        test::responderMensagem(QMessageBox::Yes);
        QTest::mouseClick(p->btnAdicionaAnomalia, Qt::LeftButton);
        // The progress opens once the question opened with open() is answered.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !(dialogo = d->findChild<QProgressDialog*>(QStringLiteral("ProgressoAnomalias"))).isNull(); }, test::kModalDeadlineMs));
        ASSERT_TRUE(dialogo);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogo.isNull(); }, 30000));
        EXPECT_EQ(base->contar(QStringLiteral("zanto_pec.historico_anomalia"), QStringLiteral("motivo_desclassificacao = 'HEM'")), 8);
        EXPECT_FALSE(p->controle()->loteEmAndamento());
    });
}

INSTANTIATE_TEST_SUITE_P(Backends, DetalheTelaTest, ZANTO_BACKENDS);

} // namespace
