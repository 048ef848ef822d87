/*
 * Base search dialog. It builds the tool bar, the search bar (column, comparison, text, letter
 * case), the popup menus and their shortcuts. Subclasses give the query and grid through
 * consulta() and grade() and place the grid with colocarGrade. prepararBarra fills the bar and
 * sets tag 1; showEvent then focuses the search text, otherwise the grid. B_LocalizaClick turns
 * the bar into a WHERE line with CondicaoPesquisa, binds the typed value as a parameter and
 * reopens the query. The menu actions only click the matching tool bar buttons, so each action has
 * one handler.
 */
#include "framework/TF_PesquisaBase.h"
#include "framework/ClausulasSql.h"
#include "framework/CondicaoPesquisa.h"
#include "framework/CursorEspera.h"
#include "framework/MenuForm.h"
#include "framework/TSpeedButton.h"
#include "framework/TToolBarPanel.h"
#include "framework/TratadorErros.h"
#include "db/Query.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zanto::framework {

TF_PesquisaBase::TF_PesquisaBase(QWidget* parent) : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(540, 438);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // Localizar starts disabled and is enabled by Word_SearchChange once text is typed; Tabela
    // stays hidden.
    Panel_ToolBar = new TToolBarPanel(this, QStringLiteral("ToolBar2"));
    col->addWidget(Panel_ToolBar);
    B_OK = Panel_ToolBar->addButton(QStringLiteral("B_OK"), {}, {}, QStyle::SP_DialogOkButton);
    B_Cancela = Panel_ToolBar->addButton(QStringLiteral("B_Cancela"), {}, {}, QStyle::SP_DialogCancelButton);
    Panel2 = Panel_ToolBar->addSeparator(QStringLiteral("Panel2"), true);
    ToolButton2 = Panel_ToolBar->addSeparator(QStringLiteral("ToolButton2"));
    B_Localiza = Panel_ToolBar->addButton(QStringLiteral("B_Localiza"), {}, {}, QStyle::SP_FileDialogContentsView);
    B_Localiza->setEnabled(false);
    B_Tabela = Panel_ToolBar->addButton(QStringLiteral("B_Tabela"), {}, {}, QStyle::SP_FileDialogListView);
    B_Tabela->setVisible(false);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The bar takes the height its three case options need, and the combos the width of their
    // longest item, at any font size.
    Panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* barra = new QHBoxLayout(Panel1);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ComboBox1->setMinimumContentsLength(14); // an explicit minimum width would cap it
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ComboBox2->setMinimumContentsLength(7);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    // Room for a search text however wide the combos grow.
    Word_Search->setMinimumWidth(Word_Search->fontMetrics().averageCharWidth() * 16);
    auto* caixa = new QVBoxLayout;
    caixa->setSpacing(2);
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    // Maiúsculas is the default letter-case option.
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    caixa->addWidget(RadioMaiuscula);
    caixa->addWidget(RadioMinuscula);
    caixa->addWidget(RadioIdentico);
    barra->addWidget(ComboBox1);
    barra->addWidget(ComboBox2);
    // The search text takes whatever width the combos and options leave.
    barra->addWidget(Word_Search, 1);
    barra->addLayout(caixa);
    col->addWidget(Panel1);

    PopupMenu1 = MenuForm::popup(this, QStringLiteral("PopupMenu1"));
    // F3 searches through Pesquisar1Click, and Escape cancels through Cancela1Click.
    Pesquisar1 = MenuForm::item(PopupMenu1, this, QStringLiteral("Pesquisar1"), {}, {QKeySequence(Qt::Key_F3)});
    N1 = MenuForm::separador(PopupMenu1, QStringLiteral("N1"));
    OK1 = MenuForm::item(PopupMenu1, this, QStringLiteral("OK1"), {});
    Cancela1 = MenuForm::item(PopupMenu1, this, QStringLiteral("Cancela1"), {}, {QKeySequence(Qt::Key_Escape)});
    PopupMenu2 = MenuForm::popup(Word_Search, QStringLiteral("PopupMenu2"));
    // Return and Enter in the search box search through Localizar1Click.
    Localizar1 = MenuForm::item(PopupMenu2, Word_Search, QStringLiteral("Localizar1"), {},
                                {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Enter searches in the search box and confirms in the grid.
    Localizar1->setShortcutContext(Qt::WidgetShortcut);

    connect(B_OK, &QToolButton::clicked, this, &TF_PesquisaBase::B_OKClick);
    connect(B_Cancela, &QToolButton::clicked, this, &TF_PesquisaBase::B_CancelaClick);
    connect(B_Localiza, &QToolButton::clicked, this, &TF_PesquisaBase::B_LocalizaClick);
    connect(OK1, &QAction::triggered, this, &TF_PesquisaBase::OK1Click);
    connect(Cancela1, &QAction::triggered, this, &TF_PesquisaBase::Cancela1Click);
    connect(Pesquisar1, &QAction::triggered, this, &TF_PesquisaBase::Pesquisar1Click);
    connect(Localizar1, &QAction::triggered, this, &TF_PesquisaBase::Localizar1Click);
    connect(Word_Search, &QLineEdit::textChanged, this, &TF_PesquisaBase::Word_SearchChange);
    // Qualified call. Each subclass constructor calls its own traduzir, which calls this one
    // again, so every text is set once the object is complete.
    TF_PesquisaBase::traduzir();
}

void TF_PesquisaBase::traduzir()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_Tabela->setText(tr("&Tabela"));
    Pesquisar1->setText(tr("&Localizar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("Localizar"));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    // The comparison list is rebuilt in the new language and keeps its selected position, because
    // CondicaoPesquisa::linhaWhere receives the index (0 Iniciado through 8 <>). On the first call
    // the empty combo reports -1, which becomes 0.
    const int op = ComboBox2->currentIndex();
    ComboBox2->clear();
    ComboBox2->addItems({tr("Iniciado"), tr("Finalizado"), tr("Contendo"), QStringLiteral("="), QStringLiteral("<"),
                         QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")});
    ComboBox2->setCurrentIndex(op < 0 ? 0 : op);
    // With AdjustToContents, the layout has to re-measure the combo for the new texts.
    ComboBox2->updateGeometry();
}

void TF_PesquisaBase::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) traduzir();
    QDialog::changeEvent(e);
}

// Assumes the layout is the QVBoxLayout made in the constructor; stretch 1 gives the grid all the
// remaining height.
void TF_PesquisaBase::colocarGrade(QWidget* g)
{
    static_cast<QVBoxLayout*>(layout())->addWidget(g, 1);
    // In the grid Enter confirms the row.
    OK1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    OK1->setShortcutContext(Qt::WidgetShortcut);
    g->addAction(OK1);
    removeAction(OK1);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    // The popup opens at the clicked point, mapped from grid to screen coordinates.
    connect(g, &QWidget::customContextMenuRequested, PopupMenu1, [this, g](const QPoint& p) { PopupMenu1->popup(g->mapToGlobal(p)); });
}

// Builds the lines in this order: antes, the caller's statement, depois, the WHERE marker, the
// ORDER BY marker, then the ordering. The markers are written even when there is no ordering. A
// blank or all-space ordem adds no ORDER BY line. Otherwise the trimmed column goes through
// ClausulasSql::identificador, with prefixoOrdem placed before it.
QStringList TF_PesquisaBase::montarSql(const QStringList& antes, const QString& sql, const QStringList& depois,
                                       const QString& ordem, const QString& prefixoOrdem)
{
    QStringList linhas = antes;
    linhas << sql << depois << QStringLiteral("/* Clausula WHERE */") << QStringLiteral("/* Clausula ORDER BY */");
    const QString o = ordem.trimmed();
    if (!o.isEmpty()) linhas << QStringLiteral("ORDER BY ") + prefixoOrdem + ClausulasSql::identificador(o);
    return linhas;
}

// Order matters here: the default column is selected before an item is removed, and the combo
// keeps that item current. For example, with fields SEL, CODIGO, NOME, padrao 1 and remover 0,
// CODIGO is selected, SEL is removed, and CODIGO stays selected at index 0.
void TF_PesquisaBase::prepararBarra(const QStringList& campos, int padrao, int remover, int operador)
{
    B_Localiza->setVisible(true);
    Panel1->setVisible(true);
    Pesquisar1->setEnabled(true);
    ComboBox1->clear();
    ComboBox1->addItems(campos);
    ComboBox1->setCurrentIndex(padrao);
    if (remover >= 0) ComboBox1->removeItem(remover);
    ComboBox2->setCurrentIndex(operador);
    m_tag = 1;
    // The combos took new items: the bar, and the window with it, widens now rather than later.
    ComboBox1->updateGeometry();
    ComboBox2->updateGeometry();
}

void TF_PesquisaBase::B_OKClick() { done(QDialog::Accepted); }
void TF_PesquisaBase::B_CancelaClick() { done(QDialog::Rejected); }
void TF_PesquisaBase::OK1Click() { B_OK->click(); }
void TF_PesquisaBase::Cancela1Click() { B_Cancela->click(); }
void TF_PesquisaBase::Pesquisar1Click() { B_Localiza->click(); }

void TF_PesquisaBase::Localizar1Click()
{
    B_Localiza->click();
    // The search may have confirmed a single row and closed the dialog, so focus moves to the grid
    // only while it is still shown.
    if (isVisible()) grade()->setFocus();
}

void TF_PesquisaBase::Word_SearchChange()
{
    // Empty text disables Localizar. F3 and Enter then click a disabled button, which does
    // nothing.
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaBase::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // With the bar in use, the previous search text is selected, so typing replaces it.
    if (m_tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        grade()->setFocus();
    }
}

void TF_PesquisaBase::B_LocalizaClick()
{
    // The whole search runs inside TratadorErros::executar.
    TratadorErros::executar(this, [this] {
        db::Query& q = consulta();
        const QString campo = ComboBox1->currentText();
        // With no column chosen, the search does nothing.
        if (campo.isEmpty()) return;
        bool texto = true;
        // A column the query doesn't report is treated as text; only String and Memo fields count
        // as text.
        if (const db::Field* f = q.findField(campo))
            texto = f->dataType() == db::FieldType::String || f->dataType() == db::FieldType::Memo;
        const auto caixa = RadioMaiuscula->isChecked()   ? CondicaoPesquisa::Maiusculas
                           : RadioMinuscula->isChecked() ? CondicaoPesquisa::Minusculas
                                                         : CondicaoPesquisa::Identico;
        QString valor;
        // The typed text comes back in `valor` and is bound to the Parametro parameter, rather
        // than being written into the SQL line.
        const QString linha = CondicaoPesquisa::linhaWhere(campo, texto, caixa, ComboBox2->currentIndex(), Word_Search->text(), &valor);
        {
            CursorEspera espera;
            // The query is closed before its SQL is changed. The wait cursor covers only the
            // reopen.
            q.close();
            CondicaoPesquisa::aplicar(q.sql(), linha);
            q.paramByName(CondicaoPesquisa::Parametro).setAsString(valor);
            q.open();
        }
        // One row confirms the dialog at once. Several rows put the cursor on the first one. No
        // rows leaves the dialog open on an empty grid.
        if (q.recordCount() == 1) B_OK->click();
        else if (q.recordCount() > 1) q.first();
    });
}

} // namespace zanto::framework
