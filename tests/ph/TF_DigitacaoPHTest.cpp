#include "FrameworkTestSupport.h"
#include "PhTestSupport.h"
#include "framework/TDBGrid.h"
#include "framework/TSpeedButton.h"
#include "ph/ChamberOpeningController.h"
#include "ph/ChamberOpeningReports.h"
#include "ph/TF_DigitacaoPH.h"
#include "ph/TF_DigitacaoPHPlanilhaPreenchida.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>

using namespace zanto;
using zanto::ph::TF_DigitacaoPH;
using zanto::test::BaseFramework;
using zanto::test::TestDb;

namespace {

class TelaTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void abrir()
    {
        base = test::plantaPh(GetParam());
        if (!base) return;
        tela = std::make_unique<TF_DigitacaoPH>();
        tela->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    }
    void clicarCelula(int linha, const QString& campo)
    {
        const int col = tela->colunaDe(campo);
        ASSERT_GE(col, 0);
        const QRect r = tela->cxGrid2->visualRect(tela->cxGrid2->model()->index(linha, col));
        QTest::mouseClick(tela->cxGrid2->viewport(), Qt::LeftButton, {}, r.center());
    }
    std::unique_ptr<BaseFramework> base;
    std::unique_ptr<TF_DigitacaoPH> tela;
};

TEST_P(TelaTest, OpensOnTheServerDateWithTheCurrentCompanysLine)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Digitação de PH"));
    EXPECT_EQ(tela->DBLookupComboBox1->currentText(), QStringLiteral("Abate Bovinos"));
    EXPECT_EQ(tela->cxDateEdit1->date(), base->db().selectValue(QStringLiteral("SELECT SYSDATE FROM dual")).toDateTime().date());
    EXPECT_FALSE(tela->B_Novo->isVisible());
    EXPECT_FALSE(tela->B_Exclui->isVisible());
    EXPECT_FALSE(tela->B_Localiza->isVisible());
    EXPECT_EQ(tela->B_Altera->text(), QStringLiteral("&Preencher Planilha"));
    EXPECT_EQ(tela->B_Filtro->text(), QStringLiteral("Imprimir Planilha &Coleta"));
    EXPECT_EQ(tela->B_Print->text(), QStringLiteral("&Imprimir Planilha Preenchida"));
    EXPECT_EQ(tela->Altera1->text(), QStringLiteral("&Altera"));
    EXPECT_FALSE(tela->Filtro1->isVisible());
    EXPECT_EQ(tela->empresaLinha().toInt(), 1);
}

// On a screen smaller than its designed size (the test platform's, or a scaled one) the list
// fits the screen's free area, frame included.
TEST_P(TelaTest, TheListFitsTheScreen)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    const QRect livre = tela->screen()->availableGeometry();
    ASSERT_LT(livre.width(), 1093) << "the test platform's screen is larger than the list";
    EXPECT_TRUE(livre.contains(tela->frameGeometry())) << tela->frameGeometry().width() << "x" << tela->frameGeometry().height();
    EXPECT_LE(tela->minimumSizeHint().width(), tela->width());
    EXPECT_LE(tela->minimumSizeHint().height(), tela->height());
}

TEST_P(TelaTest, TypedDateReloadsTickingMarksAndLineChoiceSetsTheReleaseColumn)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    // From a day far from the demo day, whatever today is, the demo day typed over it; the date
    // reached with Tab from the line, as the operator does (the day is selected).
    tela->cxDateEdit1->setDate(QDate(2020, 1, 1));
    ASSERT_EQ(tela->MainTable->recordCount(), 0);
    tela->DBLookupComboBox1->setFocus();
    QTest::keyClick(tela->DBLookupComboBox1, Qt::Key_Tab);
    ASSERT_TRUE(tela->cxDateEdit1->hasFocus());
    QTest::keyClicks(tela->cxDateEdit1, TestDb::demoDay().toString(QStringLiteral("ddMMyyyy")));
    QTest::keyClick(tela->cxDateEdit1, Qt::Key_Tab);
    EXPECT_EQ(tela->cxDateEdit1->date(), TestDb::demoDay());
    ASSERT_EQ(tela->MainTable->recordCount(), 3);
    EXPECT_GE(tela->colunaDe(QStringLiteral("LIBERADA")), 0);

    clicarCelula(1, QStringLiteral("IMPRIMIR"));
    ASSERT_EQ(tela->controle()->marcados().size(), 1);
    tela->MainTable->moveTo(1);
    EXPECT_EQ(tela->controle()->marcados().first(), tela->MainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat());
    clicarCelula(1, QStringLiteral("IMPRIMIR"));
    EXPECT_TRUE(tela->controle()->marcados().isEmpty());

    QTest::mouseClick(tela->b_SelecionarTodos, Qt::LeftButton);
    EXPECT_EQ(tela->controle()->marcados().size(), 3);

    // Releasing from the grid stamps the opening at once.
    clicarCelula(0, QStringLiteral("LIBERADA"));
    tela->MainTable->moveTo(0);
    EXPECT_EQ(base->db().selectValue(QStringLiteral("SELECT liberada FROM zanto_pec.historico_abertura_camara WHERE id_historico_abertura_camara = :id"),
                                     {db::Param(QStringLiteral("id"), db::FieldType::Float,
                                                tela->MainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat())}).toInt(),
              1);

    // The second company does not release chambers.
    tela->DBLookupComboBox1->setFocus();
    QTest::keyClick(tela->DBLookupComboBox1, Qt::Key_Down);
    EXPECT_EQ(tela->DBLookupComboBox1->currentText(), QStringLiteral("Abate Filial"));
    EXPECT_EQ(tela->empresaLinha().toInt(), 2);
    EXPECT_EQ(tela->colunaDe(QStringLiteral("LIBERADA")), -1);
    EXPECT_EQ(tela->MainTable->recordCount(), 2);
    EXPECT_TRUE(tela->controle()->marcados().isEmpty());
}

// The header's warnings also come while the entry form saves the header: shown in front of
// everything, and without a loop of their own.
TEST_P(TelaTest, TheHeadersWarningOpensWithoutALoopOfItsOwn)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    QWidget outra; // another window of the module in front, as the entry form is
    outra.show();
    Q_EMIT tela->controle()->aviso(QStringLiteral("Atenção"));
    auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(caixa, nullptr);
    EXPECT_EQ(caixa->text(), QStringLiteral("Atenção"));
    EXPECT_EQ(caixa->windowModality(), Qt::ApplicationModal);
    QPointer<QMessageBox> viva(caixa);
    QTest::mouseClick(caixa->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&viva] { return viva.isNull(); }, test::kModalDeadlineMs));
}

TEST_P(TelaTest, PrintingWithoutMarksAsksForThemAndWithMarksOpensTheSheetDialog)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    tela->cxDateEdit1->setDate(TestDb::demoDay());
    ASSERT_EQ(tela->MainTable->recordCount(), 3);
    QString texto;
    test::responderMensagem(QMessageBox::Ok, &texto);
    QTest::mouseClick(tela->B_Print, Qt::LeftButton);
    EXPECT_EQ(texto, QStringLiteral("É necessário selecionar o(s) histórico(s) que deseja Imprimir."));
    EXPECT_EQ(tela->preenchido, 1);

    clicarCelula(0, QStringLiteral("IMPRIMIR"));
    QTest::mouseClick(tela->B_Filtro, Qt::LeftButton);
    auto* dialogo = tela->findChild<ph::TF_DigitacaoPHPlanilhaPreenchida*>();
    ASSERT_NE(dialogo, nullptr);
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_TRUE(dialogo->isModal());
    EXPECT_EQ(dialogo->SQL, tela->relatorios().bkpSQL);
    dialogo->B_Sair->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tela->findChild<ph::TF_DigitacaoPHPlanilhaPreenchida*>(), nullptr);
    EXPECT_EQ(tela->preenchido, 0);
    EXPECT_EQ(base->db().selectValue(QStringLiteral("SELECT count(*) FROM zanto.clausula_in WHERE chave = 0")).toInt(), 1);
}

// A typed date loads its openings once, when its last digit is typed, and keeps the focus for
// the keys that follow; leaving it then loads nothing more. A date left half-typed loads when
// it is left.
TEST_P(TelaTest, TypedDateLoadsOnceWhenWholeAndKeepsTheFocus)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    // A day far from the demo day, whatever today is.
    tela->cxDateEdit1->setDate(QDate(2020, 1, 1));
    ASSERT_EQ(tela->MainTable->recordCount(), 0);
    QList<QDate> cargas;
    QObject::connect(tela->controle(), &ph::ChamberOpeningController::listaCarregada, tela.get(),
                     [&cargas, this] { cargas << tela->controle()->dataAbate(); });
    auto* data = tela->cxDateEdit1;
    // Reached with Tab from the line, as the operator does: the day is selected.
    tela->DBLookupComboBox1->setFocus();
    QTest::keyClick(tela->DBLookupComboBox1, Qt::Key_Tab);
    ASSERT_TRUE(data->hasFocus());
    const QString digitos = TestDb::demoDay().toString(QStringLiteral("ddMMyyyy"));
    for (int i = 0; i < digitos.size(); ++i) {
        QTest::keyClick(data, digitos.at(i).toLatin1());
        ASSERT_TRUE(data->hasFocus()) << "after digit " << i;
        ASSERT_EQ(cargas.size(), i + 1 == digitos.size() ? 1 : 0) << "after digit " << i;
    }
    EXPECT_EQ(data->date(), TestDb::demoDay());
    EXPECT_EQ(cargas.first(), TestDb::demoDay());
    EXPECT_EQ(tela->MainTable->recordCount(), 3);
    QTest::keyClick(data, Qt::Key_Tab);
    EXPECT_FALSE(data->hasFocus());
    EXPECT_EQ(cargas.size(), 1);

    // Only the day typed, then Enter, which leaves the field (Tab would go on to the month).
    tela->DBLookupComboBox1->setFocus();
    QTest::keyClick(tela->DBLookupComboBox1, Qt::Key_Tab);
    ASSERT_TRUE(data->hasFocus());
    QTest::keyClicks(data, QStringLiteral("14"));
    EXPECT_TRUE(data->hasFocus());
    EXPECT_EQ(cargas.size(), 1);
    QTest::keyClick(data, Qt::Key_Return);
    EXPECT_FALSE(data->hasFocus());
    ASSERT_EQ(cargas.size(), 2);
    EXPECT_EQ(cargas.last(), TestDb::demoDay().addDays(-1));
    EXPECT_EQ(data->date(), TestDb::demoDay().addDays(-1));
}

// The list destroyed while shown with the focus in a date being typed (the client closing).
TEST_P(TelaTest, DestroyedWithTheFocusInTheDate)
{
    abrir();
    ZANTO_REQUIRE_DB(base);
    tela->cxDateEdit1->setFocus();
    QTest::keyClick(tela->cxDateEdit1, Qt::Key_Home);
    QTest::keyClick(tela->cxDateEdit1, '1');
    ASSERT_TRUE(tela->cxDateEdit1->hasFocus());
    tela.reset();
    // The client goes on: a new list works.
    abrir();
    tela->cxDateEdit1->setDate(TestDb::demoDay());
    EXPECT_EQ(tela->MainTable->recordCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, TelaTest, ZANTO_BACKENDS);

} // namespace
