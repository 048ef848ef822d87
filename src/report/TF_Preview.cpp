/*
 * Shows a laid-out report page by page in a print-preview widget, with tool-bar and menu
 * navigation, zoom, printing and PDF export. preparar and Execute turn a Report into a Layout
 * through Engine, and mostrar keeps it in m_layout. The preview's paint handler, imprimir and
 * exportarPdf all draw from m_layout, so they work on the same pages even after the report
 * changes. The page box, the status line and every navigation button go through irParaPagina,
 * which clamps the page and refreshes both. Clicks that can fail run inside
 * TratadorErros::executar, which receives the runtime_error they throw.
 */
#include "report/TF_Preview.h"
#include "report/Engine.h"
#include "report/Report.h"
#include "framework/MenuForm.h"
#include "framework/TNumEdit.h"
#include "framework/TSpeedButton.h"
#include "framework/TToolBarPanel.h"
#include "framework/TratadorErros.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QAbstractScrollArea>

namespace zanto::report {

namespace {
// The tool bar's own row: extra widgets go before its closing stretch.
void acrescentar(framework::TToolBarPanel* barra, QWidget* w)
{
    // The tool bar's layout must be a box layout. Inserting at count() - 1 puts each widget after
    // those added before and ahead of the layout's last item.
    auto* lay = qobject_cast<QBoxLayout*>(barra->toolBar()->layout());
    lay->insertWidget(lay->count() - 1, w);
}
} // namespace

// The preview printer uses screen resolution; imprimir builds its own high-resolution printer.
TF_Preview::TF_Preview(QWidget* parent) : framework::TF_Global_Form5(parent), m_printer(QPrinter::ScreenResolution)
{
    setObjectName(QStringLiteral("F_Preview"));
    auto* barra = Panel_ToolBar();
    B_Sair = barra->addButton(QStringLiteral("B_Sair"), {}, {}, QStyle::SP_DialogCloseButton);
    B_Imprime = barra->addButton(QStringLiteral("B_Imprime"), {}, {}, QStyle::SP_FileIcon);
    B_Exportar = barra->addButton(QStringLiteral("B_Exportar"), {}, {}, QStyle::SP_DialogSaveButton);
    barra->addSeparator(QStringLiteral("Bevel1"));
    B_Primeira = barra->addButton(QStringLiteral("B_Primeira"), {}, {}, QStyle::SP_MediaSkipBackward);
    B_Anterior = barra->addButton(QStringLiteral("B_Anterior"), {}, {}, QStyle::SP_MediaSeekBackward);
    B_Proxima = barra->addButton(QStringLiteral("B_Proxima"), {}, {}, QStyle::SP_MediaSeekForward);
    B_Ultima = barra->addButton(QStringLiteral("B_Ultima"), {}, {}, QStyle::SP_MediaSkipForward);
    // Label1 and Label2 get their text in traduzir, which finds them by these object names, so the
    // names must stay as set here.
    auto* lPaginacao = new QLabel(this);
    lPaginacao->setObjectName(QStringLiteral("Label1"));
    acrescentar(barra, lPaginacao);
    NumEdit1 = new framework::TNumEdit(QStringLiteral("NumEdit1"), this);
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    NumEdit1->setMaximumWidth(70);
    acrescentar(barra, NumEdit1);
    barra->addSeparator(QStringLiteral("Bevel2"));
    auto* lZoom = new QLabel(this);
    lZoom->setObjectName(QStringLiteral("Label2"));
    acrescentar(barra, lZoom);
    AdrockComboBox1 = new QComboBox(this);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    acrescentar(barra, AdrockComboBox1);

    // The preview draws on m_printer, a member that lives as long as the form.
    ppViewer1 = new QPrintPreviewWidget(&m_printer, clientArea());
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    L_Status = new QLabel(QStringLiteral("..."), clientArea());
    L_Status->setObjectName(QStringLiteral("L_Status"));
    auto* lay = new QVBoxLayout(clientArea());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(ppViewer1, 1);
    lay->addWidget(L_Status);

    PopupMenu1 = framework::MenuForm::popup(this, QStringLiteral("PopupMenu1"));
    Imprime1 = framework::MenuForm::item(PopupMenu1, this, QStringLiteral("Imprime1"), {}, {QKeySequence(Qt::CTRL | Qt::Key_P)});
    PopupMenu1->addSeparator();
    IrPagina1 = framework::MenuForm::item(PopupMenu1, this, QStringLiteral("IrPagina1"), {}, {QKeySequence(Qt::CTRL | Qt::Key_G)});
    Zoom1 = framework::MenuForm::item(PopupMenu1, this, QStringLiteral("Zoom1"), {}, {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    PopupMenu1->addSeparator();
    Sair1 = framework::MenuForm::item(PopupMenu1, this, QStringLiteral("Sair1"), {}, {QKeySequence(Qt::Key_Escape)});

    // Each repaint sets the page setup from m_layout before painting, so the preview pages take
    // the same size and orientation as the printed ones.
    connect(ppViewer1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        Engine::setPageLayout(m_layout, *printer);
        QPainter p(printer);
        Engine::paint(m_layout, p, *printer);
    });
    // Keeps the page box and the status line in step with the widget's own changes.
    connect(ppViewer1, &QPrintPreviewWidget::previewChanged, this, [this] { atualizarPagina(); });
    connect(B_Sair, &QToolButton::clicked, this, &QDialog::reject);
    connect(Sair1, &QAction::triggered, this, &QDialog::reject);
    connect(B_Imprime, &QToolButton::clicked, this, [this] { framework::TratadorErros::executar(this, [this] { imprimir(); }); });
    // The menu item clicks the button, so Ctrl+P takes the same guarded path as the tool-bar
    // button.
    connect(Imprime1, &QAction::triggered, B_Imprime, &QToolButton::click);
    connect(B_Exportar, &QToolButton::clicked, this, [this] {
        framework::TratadorErros::executar(this, [this] {
            QString caminho = QFileDialog::getSaveFileName(this, tr("Exportar PDF"), {}, tr("Arquivos PDF (*.pdf)"));
            // An empty path means the dialog was cancelled. A name not ending in ".pdf" in any
            // case gets the extension, so "resumo" becomes "resumo.pdf" while "resumo.PDF" stays.
            if (caminho.isEmpty()) return;
            if (!caminho.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) caminho += QLatin1String(".pdf");
            // A failed export becomes an exception, so TratadorErros::executar reports it with the
            // file name.
            if (!exportarPdf(caminho))
                throw std::runtime_error(tr("Não foi possível gravar o arquivo %1").arg(caminho).toStdString());
        });
    });
    connect(IrPagina1, &QAction::triggered, this, [this] { NumEdit1->setFocus(); NumEdit1->selectAll(); });
    connect(Zoom1, &QAction::triggered, this, [this] { AdrockComboBox1->setFocus(); });
    connect(B_Primeira, &QToolButton::clicked, this, [this] { irParaPagina(1); });
    connect(B_Anterior, &QToolButton::clicked, this, [this] { irParaPagina(paginaAtual() - 1); });
    connect(B_Proxima, &QToolButton::clicked, this, [this] { irParaPagina(paginaAtual() + 1); });
    connect(B_Ultima, &QToolButton::clicked, this, [this] { irParaPagina(totalPaginas()); });
    // Return is consumed by eventFilter, so this handler runs when the box finishes editing in
    // other ways, such as losing focus.
    connect(NumEdit1, &QLineEdit::editingFinished, this, [this] { irParaPagina(int(NumEdit1->Value())); });
    connect(AdrockComboBox1, &QComboBox::activated, this, [this](int i) { aplicarZoom(i); });
    // Lets eventFilter see the page box's keys before the box does.
    NumEdit1->installEventFilter(this);
    traduzir();
}

TF_Preview::~TF_Preview() = default;

void TF_Preview::traduzir()
{
    framework::TF_Global_Form5::traduzir();
    setWindowTitle(tr("Visualização"));
    B_Sair->setTextos(tr("&Sair"), tr("Fechar a janela"));
    B_Imprime->setTextos(tr("&Imprime"), tr("Imprimir o relatório"));
    B_Exportar->setTextos(tr("E&xportar PDF"), tr("Gravar o relatório num arquivo PDF"));
    B_Primeira->setTextos({}, tr("Primeira página"));
    B_Anterior->setTextos({}, tr("Página anterior"));
    B_Proxima->setTextos({}, tr("Próxima página"));
    B_Ultima->setTextos({}, tr("Última página"));
    findChild<QLabel*>(QStringLiteral("Label1"))->setText(tr("Paginação"));
    findChild<QLabel*>(QStringLiteral("Label2"))->setText(tr("Zoom"));
    NumEdit1->setToolTip(tr("Ir para a página ..."));
    // The combo box is cleared and refilled on each translation. On the first call it is still
    // empty and currentIndex is -1, so std::max selects index 0 (page width).
    const int atual = AdrockComboBox1->currentIndex();
    AdrockComboBox1->clear();
    // The item order is the index order aplicarZoom reads: 0 page width, 1 whole page, 2 normal
    // size, then 10% to 150% at indices 3 to 8.
    AdrockComboBox1->addItems({tr("Largura da Página"), tr("Página Inteira"), tr("Tamanho Normal"), QStringLiteral("10%"),
                               QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                               QStringLiteral("150%")});
    AdrockComboBox1->setCurrentIndex(std::max(0, atual));
    Imprime1->setText(tr("Imprime"));
    IrPagina1->setText(tr("Ir para página ..."));
    Zoom1->setText(tr("Zoom"));
    Sair1->setText(tr("Sair"));
}

void TF_Preview::preparar(Report& report)
{
    // The report is laid out into pages once; the preview then draws only that Layout.
    mostrar(Engine(report).run(), report.title);
}

void TF_Preview::mostrar(Layout layout, const QString& titulo)
{
    m_layout = std::move(layout);
    m_titulo = titulo;
    // Executed marks that m_layout holds pages, which imprimir and exportarPdf require.
    Executed = true;
    // Zoom resets to page width in both the combo box and the widget, so they agree for each new
    // report. updatePreview repaints the new layout before the move to page 1.
    AdrockComboBox1->setCurrentIndex(0);
    ppViewer1->setViewMode(QPrintPreviewWidget::SinglePageView);
    ppViewer1->updatePreview();
    ppViewer1->fitToWidth();
    irParaPagina(1);
}

void TF_Preview::Execute(Report& report)
{
    preparar(report);
    // exec() blocks until the dialog ends, for example through B_Sair or Escape, both wired to
    // reject.
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

int TF_Preview::paginaAtual() const { return ppViewer1->currentPage(); }

int TF_Preview::totalPaginas() const { return int(m_layout.pages.size()); }

void TF_Preview::irParaPagina(int pagina)
{
    // std::clamp needs low ≤ high, so a layout without pages skips the move. With 5 pages, 0
    // becomes 1 and 7 becomes 5, so Anterior on page 1 and Próxima on the last page stay put.
    if (totalPaginas() > 0) ppViewer1->setCurrentPage(std::clamp(pagina, 1, totalPaginas()));
    atualizarPagina();
}

void TF_Preview::atualizarPagina()
{
    // Shows the widget's current page, so after a clamped move the box holds the page actually
    // reached, not the number typed.
    NumEdit1->setValue(paginaAtual());
    L_Status->setText(tr("Página %1 de %2").arg(paginaAtual()).arg(totalPaginas()));
}

void TF_Preview::aplicarZoom(int item)
{
    // Indexed by combo item. Entries 0 and 1 go unused because those items fit the page instead of
    // setting a factor. Item 2 (normal size) and item 7 (100%) both give 1.0, and item 5 gives
    // 0.50; indices outside 0 to 8 change nothing.
    static const double percentuais[] = {0, 0, 1.0, 0.10, 0.25, 0.50, 0.75, 1.0, 1.5};
    if (item == 0) ppViewer1->fitToWidth();
    else if (item == 1) ppViewer1->fitInView();
    else if (item > 1 && item < 9) ppViewer1->setZoomFactor(percentuais[item]);
    // Focus goes back to the page box so its keys work again at once.
    NumEdit1->setFocus();
}

void TF_Preview::imprimir()
{
    // Nothing is printed before mostrar has set a layout.
    if (!Executed) return;
    // The page setup is taken from m_layout before the dialog opens, so the dialog starts from the
    // report's page size and orientation. Cancelling it prints nothing.
    QPrinter impressora(QPrinter::HighResolution);
    Engine::setPageLayout(m_layout, impressora);
    QPrintDialog dialogo(&impressora, this);
    if (dialogo.exec() != QDialog::Accepted) return;
    // A failed paint throws, so the guarded click set up in the constructor reports it.
    if (!Engine::paint(m_layout, impressora)) throw std::runtime_error(tr("Não foi possível imprimir o relatório").toStdString());
}

bool TF_Preview::exportarPdf(const QString& caminho)
{
    // The pages shown: the report behind them may have moved on.
    return Executed && Engine::exportPdf(m_layout, m_titulo, caminho);
}

// Keys of the page box: Enter goes to the typed page; Ctrl+Home/End to the first and last
// page; Page Up/Down to the previous and next page.
bool TF_Preview::eventFilter(QObject* obj, QEvent* e)
{
    // Only key presses in the page box are handled here. Returning true consumes the key so the
    // box does not also act on it. Plain Home and End (without Ctrl) and all other keys fall
    // through to TF_Global_Form5::eventFilter.
    if (obj == NumEdit1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            irParaPagina(int(NumEdit1->Value()));
            return true;
        case Qt::Key_Home:
            if (ctrl) { irParaPagina(1); return true; }
            break;
        case Qt::Key_End:
            if (ctrl) { irParaPagina(totalPaginas()); return true; }
            break;
        case Qt::Key_PageUp:
            irParaPagina(paginaAtual() - 1);
            return true;
        case Qt::Key_PageDown:
            irParaPagina(paginaAtual() + 1);
            return true;
        default:
            break;
        }
    }
    return framework::TF_Global_Form5::eventFilter(obj, e);
}

} // namespace zanto::report
