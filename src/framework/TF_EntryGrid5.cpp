/*
 * Builds the base list screen: a popup menu whose shortcut actions each click the matching tool
 * button, a tool bar above a client area, and a main query with cached updates. MainTable's open,
 * post and delete hooks recompute the button states. Each show the program requests runs FormShow,
 * which reads the user's rights, opens MainTable and enables only the actions that apply. The
 * filter button runs TF_FiltroGlobal2 on MainTable and keeps its criteria in Q_Criterio_Filtro2
 * between runs. The print button hands a grid to the report function set by the caller.
 */
#include "framework/TF_EntryGrid5.h"
#include "db/ModuleDatabaseName.h"
#include "core/DireitosUsuario.h"
#include "framework/MenuForm.h"
#include "framework/NavegacaoTeclado.h"
#include "framework/TDBGrid.h"
#include "framework/TF_FiltroGlobal2.h"
#include "framework/TSpeedButton.h"
#include "framework/TToolBarPanel.h"
#include "framework/TratadorErros.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zanto::framework {

namespace {
} // namespace


TF_EntryGrid5::TF_EntryGrid5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_EntryGrid5"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    PopupMenu1 = MenuForm::popup(this, QStringLiteral("PopupMenu1"));
    Novo1 = MenuForm::item(PopupMenu1, this, QStringLiteral("Novo1"), {}, {QKeySequence(Qt::Key_Insert)});
    Altera1 = MenuForm::item(PopupMenu1, this, QStringLiteral("Altera1"), {},
                             {QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    Exclui1 = MenuForm::item(PopupMenu1, this, QStringLiteral("Exclui1"), {}, {QKeySequence(Qt::CTRL | Qt::Key_Delete)});
    N1 = MenuForm::separador(PopupMenu1, QStringLiteral("N1"));
    Filtro1 = MenuForm::item(PopupMenu1, this, QStringLiteral("Filtro1"), {}, {QKeySequence(Qt::CTRL | Qt::Key_F)});
    Imprime1 = MenuForm::item(PopupMenu1, this, QStringLiteral("Imprime1"), {}, {QKeySequence(Qt::CTRL | Qt::Key_P)});
    N2 = MenuForm::separador(PopupMenu1, QStringLiteral("N2"));
    Sair1 = MenuForm::item(PopupMenu1, this, QStringLiteral("Sair1"), {}, {QKeySequence(Qt::ALT | Qt::Key_F4)});

    MainTable = new db::Query(db::kDataBase, this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    // Changes stay in the query until they are applied; UPD_MainTable supplies the statements that
    // write them back.
    MainTable->setCachedUpdates(true);
    MainTable->setUpdateObject(&UPD_MainTable);
    // One handler serves all three hooks, because opening, posting or deleting can change whether
    // a current row exists, and Ativa_Desativa_Botoes recomputes which buttons apply.
    MainTable->afterOpen = MainTable->afterPost = MainTable->afterDelete = [this](db::Query&) { Ativa_Desativa_Botoes(); };

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    Template_Panel1 = new QWidget(this);
    Template_Panel1->setObjectName(QStringLiteral("Template_Panel1"));
    Template_Panel1->setFixedHeight(41);
    auto* tp = new QVBoxLayout(Template_Panel1);
    tp->setContentsMargins(0, 0, 0, 0);
    Panel_ToolBar = new TToolBarPanel(Template_Panel1);
    tp->addWidget(Panel_ToolBar);
    col->addWidget(Template_Panel1);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    // Stretch factor 1 gives the client area all the height left under the 41-pixel tool bar
    // panel.
    col->addWidget(m_client, 1);

    B_Novo = Panel_ToolBar->addButton(QStringLiteral("B_Novo"), {}, {}, QStyle::SP_FileIcon);
    B_Altera = Panel_ToolBar->addButton(QStringLiteral("B_Altera"), {}, {}, QStyle::SP_FileDialogDetailedView);
    B_Exclui = Panel_ToolBar->addButton(QStringLiteral("B_Exclui"), {}, {}, QStyle::SP_TrashIcon);
    Panel_ToolBar->addSeparator(QStringLiteral("Template_Separator1"));
    B_Localiza = Panel_ToolBar->addButton(QStringLiteral("B_Localiza"), {}, {}, QStyle::SP_FileDialogContentsView);
    B_Pesquisa_Principal = Panel_ToolBar->addButton(QStringLiteral("B_Pesquisa_Principal"), {}, {}, QStyle::SP_FileDialogContentsView);
    B_Pesquisa_Principal->setVisible(false);
    B_Filtro = Panel_ToolBar->addButton(QStringLiteral("B_Filtro"), {}, {}, QStyle::SP_FileDialogListView);
    B_Print = Panel_ToolBar->addButton(QStringLiteral("B_Print"), {}, {}, QStyle::SP_DriveFDIcon);
    Panel_ToolBar->addSeparator(QStringLiteral("Template_Separator2"));
    Panel_ToolBar->addSeparator(QStringLiteral("Template_Separator3"));
    B_Sair = Panel_ToolBar->addButton(QStringLiteral("B_Sair"), {}, {}, QStyle::SP_DialogCloseButton);

    connect(Novo1, &QAction::triggered, this, &TF_EntryGrid5::Novo1Click);
    connect(Altera1, &QAction::triggered, this, &TF_EntryGrid5::Altera1Click);
    connect(Exclui1, &QAction::triggered, this, &TF_EntryGrid5::Exclui1Click);
    connect(Filtro1, &QAction::triggered, this, &TF_EntryGrid5::Filtro1Click);
    connect(Imprime1, &QAction::triggered, this, &TF_EntryGrid5::Imprime1Click);
    connect(Sair1, &QAction::triggered, this, &TF_EntryGrid5::Sair1Click);
    connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    connect(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    connect(B_Altera, &QToolButton::clicked, this, [this] { B_AlteraClick(); });
    connect(B_Exclui, &QToolButton::clicked, this, [this] { B_ExcluiClick(); });
    // Filter and print run inside TratadorErros::executar with this form; the other buttons call
    // their handlers directly.
    connect(B_Filtro, &QToolButton::clicked, this, [this] { TratadorErros::executar(this, [this] { B_FiltroClick(); }); });
    connect(B_Print, &QToolButton::clicked, this, [this] { TratadorErros::executar(this, [this] { B_PrintClick(); }); });

    Q_Criterio_Filtro2 = new db::Query(QStringLiteral("Data_base"), this);
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    // The saved criteria get the same in-memory five-column layout as the dialog's own Q_Criterio,
    // which copiarCriterios needs because it copies fields by position.
    TF_FiltroGlobal2::prepararCriterios(*Q_Criterio_Filtro2, Upd_Criterio);

    m_teclado = new NavegacaoTeclado(this, NavegacaoTeclado::Regra::EntryGrid);
    TF_EntryGrid5::traduzir();
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    // FormDestroy
    MainTable->afterOpen = MainTable->afterPost = MainTable->afterDelete = nullptr;
    // The hooks are cleared just before this because each one captures this form; the query can
    // then no longer call back into a form that is being destroyed.
    MainTable->close();
}

void TF_EntryGrid5::traduzir()
{
    setWindowTitle(tr("EntryGrid5"));
    B_Novo->setTextos(tr("&Novo"), tr("Cria um novo registro"), Novo1);
    B_Altera->setTextos(tr("&Altera"), tr("Altera o registro corrente"), Altera1);
    B_Exclui->setTextos(tr("&Exclui"), tr("Exclui o registro corrente"), Exclui1);
    B_Localiza->setTextos(tr("&Localiza"), tr("Localiza um registro"));
    B_Pesquisa_Principal->setTextos(tr("&Pesquisa"), tr("Localiza um registro"));
    B_Filtro->setTextos(tr("&Filtro"), tr("Filtra os dados"), Filtro1);
    B_Print->setTextos(tr("&Imprime"), tr("Imprime relatório de conferência"), Imprime1);
    B_Sair->setTextos(tr("&Sair"), tr("Fechar a janela"), Sair1);
}

void TF_EntryGrid5::changeEvent(QEvent* e)
{
    // Rerun on a language switch so every caption and hint follows the new translation.
    if (e->type() == QEvent::LanguageChange) traduzir();
    QDialog::changeEvent(e);
}

void TF_EntryGrid5::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, such as restoring a minimized window;
    // only shows the program asks for rerun FormShow.
    if (!e->spontaneous()) TratadorErros::executar(this, [this] { FormShow(); });
}

void TF_EntryGrid5::FormShow()
{
    // Opened once and then kept open, so criteria saved by earlier filters survive later shows,
    // while the rights are read again on every show.
    if (!Q_Criterio_Filtro2->active()) Q_Criterio_Filtro2->open();
    const module::DireitosUsuario d = module::DireitosUsuario::ler();
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
    MainTable->open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    // Example: with NO_Delete set and MainTable holding one row, Altera and Print are enabled and
    // Exclui is not; with no rows all three are off, while Novo depends only on NO_Insert.
    B_Novo->setEnabled(!NO_Insert);
    const bool temRegistro = MainTable->active() && !MainTable->isEmpty();
    // Hidden buttons keep their state. Changing stays possible without the update right: the
    // detail form enforces it.
    if (B_Altera->isVisibleTo(this)) B_Altera->setEnabled(temRegistro);
    if (B_Exclui->isVisibleTo(this)) B_Exclui->setEnabled(temRegistro && !NO_Delete);
    if (B_Print->isVisibleTo(this)) B_Print->setEnabled(temRegistro);
    // Each menu action copies its button's state, so its shortcut is off whenever the button is.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

// Each menu action clicks its button; QAbstractButton::click does nothing on a disabled button and
// otherwise emits clicked, so the action and the button run the same handler.
void TF_EntryGrid5::Novo1Click() { B_Novo->click(); }
void TF_EntryGrid5::Altera1Click() { B_Altera->click(); }
void TF_EntryGrid5::Exclui1Click() { B_Exclui->click(); }
void TF_EntryGrid5::Filtro1Click() { B_Filtro->click(); }
void TF_EntryGrid5::Imprime1Click() { B_Print->click(); }
void TF_EntryGrid5::Sair1Click() { B_Sair->click(); }

// Calls done() rather than reject(), because reject() clicks this button and would loop.
void TF_EntryGrid5::B_SairClick() { done(QDialog::Rejected); }

void TF_EntryGrid5::reject()
{
    // Esc and the window's close box run the exit button.
    B_Sair->click();
}

void TF_EntryGrid5::B_LocalizaClick()
{
    if (QWidget* w = focusWidget()) w->clearFocus();
}

void TF_EntryGrid5::B_AlteraClick() {}
void TF_EntryGrid5::B_ExcluiClick() {}

void TF_EntryGrid5::B_FiltroClick()
{
    // The dialog lives on the stack for this call only; F_FiltroGlobal2 points at it just
    // meanwhile, and the Limpa guard resets the pointer on every exit, an exception included.
    TF_FiltroGlobal2 dialogo(this);
    F_FiltroGlobal2 = &dialogo;
    struct Limpa {
        TF_FiltroGlobal2*& p;
        ~Limpa() { p = nullptr; }
    } limpa{F_FiltroGlobal2};
    // The saved criteria go into the dialog first and come back only when the filter succeeded, so
    // a cancel or a refused filter keeps the previous criteria.
    TF_FiltroGlobal2::copiarCriterios(*Q_Criterio_Filtro2, *dialogo.Q_Criterio);
    dialogo.Filtro(*MainTable);
    if (dialogo.OK) TF_FiltroGlobal2::copiarCriterios(*dialogo.Q_Criterio, *Q_Criterio_Filtro2);
}

void TF_EntryGrid5::B_PrintClick()
{
    // Takes the first grid that is set, in the order Grid, cxGridTV, cxGridBandTV; with none set
    // or no report function the button does nothing.
    QAbstractItemView* grade = Grid ? static_cast<QAbstractItemView*>(Grid)
                                     : cxGridTV ? static_cast<QAbstractItemView*>(cxGridTV)
                                                : static_cast<QAbstractItemView*>(cxGridBandTV);
    if (!grade || !m_impressaoListagem) return;
    m_impressaoListagem(*this, grade);
}

} // namespace zanto::framework
