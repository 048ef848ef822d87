/*
 * Tests the pH sheet print dialog opened over the pH entry screen, once per database backend. The
 * test loads planted data for the demo day and marks every record on the screen. It then opens the
 * dialog and toggles its checking tick, checking which controls are enabled. Each report is
 * exported to PDF and read back as text through pdftotext. Finally it opens the preview and checks
 * the page count and title.
 */
#include "PhTestSupport.h"
#include "FrameworkTestSupport.h"
#include "core/U_ZANTO.h"
#include "framework/TSpeedButton.h"
#include "ph/ChamberOpeningController.h"
#include "ph/ChamberOpeningReports.h"
#include "ph/TF_DigitacaoPH.h"
#include "ph/TF_DigitacaoPHPlanilhaPreenchida.h"
#include "report/TF_Preview.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zanto;
using zanto::test::TestDb;

namespace {

// Runs pdftotext in layout mode with "-" as output so the text comes back on stdout; on a 30 s
// timeout it returns an empty string, so the caller's contains checks fail instead of hanging.
QString pdfTexto(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The print dialog over the list screen.
class SheetDialogTest : public ::testing::TestWithParam<TestDb::Backend> {};

TEST_P(SheetDialogTest, OptionsFollowTheCheckingTickAndExportWritesTheChosenReport)
{
    auto base = test::plantaPh(GetParam());
    ZANTO_REQUIRE_DB(base);
    ph::TF_DigitacaoPH tela;
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    tela.cxDateEdit1->setDate(TestDb::demoDay());
    ASSERT_EQ(tela.MainTable->recordCount(), 3);
    // Marks all three rows, then rebuilds IN-clause slot 0 from the marked ids so the dialog's
    // queries cover exactly those records.
    tela.controle()->selecionarTodos();
    tela.preenchido = 0;
    module::limparClausulaIn(0);
    for (double id : tela.controle()->marcados()) module::inserirClausulaIn(0, id);

    ph::TF_DigitacaoPHPlanilhaPreenchida d(tela, &tela);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Imprimir Planilha Coleta/Preenchida"));
    EXPECT_EQ(d.SQL, tela.relatorios().bkpSQL);
    EXPECT_EQ(d.ordenar(), 0);
    EXPECT_FALSE(d.chkFrequenciaPadrao->isEnabled());
    EXPECT_TRUE(d.chkFrequenciaPadrao->isChecked());
    EXPECT_FALSE(d.Edit1->isVisible());
    EXPECT_TRUE(d.B_Exportar->isVisible());

    // Ticking CheckBox1 selects the checking report: ordering is disabled, the destination field
    // appears and the frequency option becomes editable.
    QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    EXPECT_FALSE(d.rdgOrdenar->isEnabled());
    EXPECT_TRUE(d.Edit1->isVisible());
    EXPECT_TRUE(d.Label1->isVisible());
    EXPECT_TRUE(d.chkFrequenciaPadrao->isEnabled());
    // Typed lowercase comes back uppercase, and that value is printed as "Destino: UE" in the
    // exported checking PDF.
    QTest::keyClicks(d.Edit1, QStringLiteral("ue"));
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("UE"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("checagem.pdf"));
    ASSERT_TRUE(d.gerarPdf(pdf));
    QString t = pdfTexto(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("Checagem do PH das Carcaças"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Destino: UE")));
    EXPECT_TRUE(t.contains(QStringLiteral("Câmara 13")));

    // Unticking returns to the pH map, so the checking-only text must be absent and the item query
    // must use the chamber ordering.
    QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(d.rdgOrdenar->isEnabled());
    EXPECT_FALSE(d.Edit1->isVisible());
    EXPECT_FALSE(d.chkFrequenciaPadrao->isEnabled());
    const QString mapa = dir.filePath(QStringLiteral("mapa.pdf"));
    ASSERT_TRUE(d.gerarPdf(mapa));
    t = pdfTexto(mapa);
    EXPECT_TRUE(t.contains(QStringLiteral("Mapa de Registro de pH em Meia Carcaça"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL DE CARCAÇAS:")));
    EXPECT_FALSE(t.contains(QStringLiteral("Número de Carcaças")));
    EXPECT_TRUE(tela.relatorios().Q_RelatorioItem->sqlText().contains(QStringLiteral("ORDER BY descricao_camara, lote_seq_banda, status")));

    // "Visualiza": the pH map in the preview, one page per chamber; the preview is released after.
    int paginas = -1;
    QString titulo;
    // Registered before the click so the handler is ready when the preview opens modally; it
    // records what is needed and closes the preview.
    test::quandoModal<report::TF_Preview>([&](report::TF_Preview* preview) {
        paginas = preview->totalPaginas();
        titulo = preview->layout().pages.value(0).item(QStringLiteral("ppLabelTitulo"))->text;
        preview->close();
    });
    QTest::mouseClick(d.B_Visualiza, Qt::LeftButton);
    // The pages are laid out behind a progress dialog first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return paginas >= 0; }, 60000));
    EXPECT_EQ(paginas, 3);
    EXPECT_EQ(titulo, QStringLiteral("Mapa de Registro de pH em Meia Carcaça"));
    // Confirms the closed preview is no longer a child of the dialog.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.findChild<report::TF_Preview*>() == nullptr; }, 30000));
}

INSTANTIATE_TEST_SUITE_P(Backends, SheetDialogTest, ZANTO_BACKENDS);

} // namespace
