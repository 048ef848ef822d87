/*
 * Drives the report windows through real mouse and key events. One test subclasses TF_Print_Form5
 * to show that its click guard drops clicks made while a handler runs and is released again when a
 * handler throws, with the error collected by Erros instead of shown in a message box. The other
 * fills TF_Preview with a 100-row report, moves through its pages by buttons, by the page box and
 * by keys, and sets its zoom.
 */
#include "report/TF_Preview.h"
#include "report/TF_Print_Form5.h"
#include "report/DataSource.h"
#include "framework/TNumEdit.h"
#include "framework/TSpeedButton.h"
#include "zanto/host_api.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QTest>

using namespace zanto;
using namespace zanto::report;

namespace {

// Keeps what reaches the application's error handler, so no message box blocks the test.
class Erros : public QObject {
    Q_OBJECT
public:
    // Registers this object as the application's error handler for as long as it lives; the
    // destructor clears the property so nothing reaches it once it is gone.
    Erros() { qApp->setProperty(ZANTO_EXCEPTION_HANDLER_PROPERTY, QVariant::fromValue<QObject*>(this)); }
    ~Erros() override { qApp->setProperty(ZANTO_EXCEPTION_HANDLER_PROPERTY, QVariant()); }
    QStringList mensagens;
public Q_SLOTS:
    // Collects each message in the order it arrives, so the test can compare the whole list.
    void handleException(const QString& m) { mensagens << m; }
};

// A report window whose preview, while it runs, gets a second click (as from a window the
// report opened) and whose print fails once.
class Janela : public TF_Print_Form5 {
public:
    // Counters of handler runs: a dropped nested click shows as no increase.
    int visualizacoes = 0;
    int impressoes = 0;
    bool falhar = true;
    // Runs inside the guard; the two clicks it makes should both be dropped, which the counters
    // confirm afterwards.
    void B_VisualizaClick() override
    {
        ++visualizacoes;
        EXPECT_TRUE(botaoClicado());
        QTest::mouseClick(B_Visualiza, Qt::LeftButton);
        QTest::mouseClick(B_Imprime, Qt::LeftButton);
    }
    void B_ImprimeClick() override
    {
        ++impressoes;
        // std::exchange hands back the old value and leaves false, so only the first print throws.
        if (std::exchange(falhar, false)) throw std::runtime_error("impressora desligada");
    }
};

} // namespace

TEST(PrintForm, AClickWhileAReportRunsIsDroppedAndAnErrorReleasesTheGuard)
{
    // Declared before the window, so it is destroyed after it and stays registered for any error
    // the window reports.
    Erros erros;
    Janela j;
    j.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    QTest::mouseClick(j.B_Visualiza, Qt::LeftButton);
    // One preview and no print: both nested clicks were dropped.
    EXPECT_EQ(j.visualizacoes, 1);
    EXPECT_EQ(j.impressoes, 0);
    // The guard is released once the handler returns.
    EXPECT_FALSE(j.botaoClicado());
    QTest::mouseClick(j.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(j.impressoes, 1);
    // The thrown error arrives as its message, the guard is still released and the next click
    // runs.
    EXPECT_EQ(erros.mensagens, QStringList{QStringLiteral("impressora desligada")});
    EXPECT_FALSE(j.botaoClicado());
    QTest::mouseClick(j.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(j.impressoes, 2);
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Relatorio"));
    // With no report set, the export and send buttons stay hidden.
    EXPECT_FALSE(j.B_Exportar->isVisible());   // no report to export
    EXPECT_FALSE(j.B_Envia->isVisible());
}

TEST(Preview, NavigatesPagesByButtonsAndPageBoxAndOffersEveryZoom)
{
    TableDataSource linhas({QStringLiteral("ID")});
    for (int i = 0; i < 100; ++i) linhas.append({i});
    Report r;
    r.data = &linhas;
    r.detail.height = 10;
    r.detail.add(Element::dataText(QStringLiteral("ID"), {0, 0, 20, 5}, QStringLiteral("ID")));
    TF_Preview p;
    p.preparar(r);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    ASSERT_EQ(p.totalPaginas(), 4);   // 277 mm of body: 27 rows a page
    EXPECT_EQ(p.ppViewer1->pageCount(), 4);
    QStringList itens;
    for (int i = 0; i < p.AdrockComboBox1->count(); ++i) itens << p.AdrockComboBox1->itemText(i);
    EXPECT_EQ(itens, (QStringList{"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%", "100%", "150%"}));
    EXPECT_EQ(p.AdrockComboBox1->currentIndex(), 0);

    QTest::mouseClick(p.B_Ultima, Qt::LeftButton);
    EXPECT_EQ(p.paginaAtual(), 4);
    EXPECT_EQ(p.NumEdit1->Value(), 4);
    QTest::mouseClick(p.B_Anterior, Qt::LeftButton);
    EXPECT_EQ(p.paginaAtual(), 3);
    QTest::mouseClick(p.B_Primeira, Qt::LeftButton);
    EXPECT_EQ(p.paginaAtual(), 1);
    QTest::mouseClick(p.B_Anterior, Qt::LeftButton);
    // Previous on the first page stays on page 1.
    EXPECT_EQ(p.paginaAtual(), 1);
    QTest::mouseClick(p.B_Proxima, Qt::LeftButton);
    EXPECT_EQ(p.paginaAtual(), 2);
    EXPECT_EQ(p.L_Status->text(), QStringLiteral("Página 2 de 4"));

    // A page typed in the box, then Enter; a page beyond the last stops at the last.
    p.NumEdit1->setFocus();
    p.NumEdit1->selectAll();
    QTest::keyClicks(p.NumEdit1, QStringLiteral("3"));
    QTest::keyClick(p.NumEdit1, Qt::Key_Return);
    EXPECT_EQ(p.paginaAtual(), 3);
    p.NumEdit1->selectAll();
    // Page 9 is past the last of 4, so the preview stops at page 4.
    QTest::keyClicks(p.NumEdit1, QStringLiteral("9"));
    QTest::keyClick(p.NumEdit1, Qt::Key_Return);
    EXPECT_EQ(p.paginaAtual(), 4);
    // Ctrl+Home in the box goes to the first page; PageDown moves one page on.
    QTest::keyClick(p.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(p.paginaAtual(), 1);
    QTest::keyClick(p.NumEdit1, Qt::Key_PageDown);
    EXPECT_EQ(p.paginaAtual(), 2);

    // The index follows the combo list above: 5 is 50%, a custom zoom of 0.5; 1 is the whole page,
    // which switches to fit-in-view.
    p.aplicarZoom(5);
    EXPECT_DOUBLE_EQ(p.ppViewer1->zoomFactor(), 0.5);
    EXPECT_EQ(p.ppViewer1->zoomMode(), QPrintPreviewWidget::CustomZoom);
    p.aplicarZoom(1);
    EXPECT_EQ(p.ppViewer1->zoomMode(), QPrintPreviewWidget::FitInView);
}

#include "TelasTest.moc"
