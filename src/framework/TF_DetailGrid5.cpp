/*
 * A modal detail dialog that inserts, edits, shows or deletes the current record of a caller's
 * Query, with toolbar buttons mirrored by popup-menu shortcuts. NovoRegistro, AlteraRegistro and
 * ConsultaRegistro each set MainTable, prepare its state and block in exec(); after exec()
 * returns, the first two cancel any edit still open. Saving and deleting go through emTransacao,
 * which hands the change, the OnCommit hook and an undo step to RecordTransaction. Closing is
 * guarded: closeEvent asks FormClose whether unsaved changes exist and, if so, waits on an
 * asynchronous Yes/No/Cancel box, while reject is routed through close.
 */
#include "framework/TF_DetailGrid5.h"
#include "framework/ClausulasSql.h"
#include "framework/CursorEspera.h"
#include "core/DireitosUsuario.h"
#include "framework/MenuForm.h"
#include "framework/NavegacaoTeclado.h"
#include "core/U_ZANTO.h"
#include "framework/TDBEdit.h"
#include "framework/TDBGrid.h"
#include "framework/TSpeedButton.h"
#include "framework/TToolBarPanel.h"
#include "framework/TratadorErros.h"
#include "db/Database.h"
#include "db/Query.h"
#include "core/RecordTransaction.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

namespace zanto::framework {

namespace {
// Insert counts too, so a new record not yet posted is cancelled when the dialog returns.
bool editando(const db::Query* q)
{
    return q && (q->state() == db::Query::State::Edit || q->state() == db::Query::State::Insert);
}
} // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    PopupMenu1 = MenuForm::popup(this, QStringLiteral("PopupMenu1"));
    // Insert, Ctrl+S and Escape reach these items from any control of the window.
    Novo1 = MenuForm::item(PopupMenu1, this, QStringLiteral("Novo1"), {}, {QKeySequence(Qt::Key_Insert)});
    Grava1 = MenuForm::item(PopupMenu1, this, QStringLiteral("Grava1"), {}, {QKeySequence(Qt::CTRL | Qt::Key_S)});
    N1 = MenuForm::separador(PopupMenu1, QStringLiteral("N1"));
    Sair1 = MenuForm::item(PopupMenu1, this, QStringLiteral("Sair1"), {}, {QKeySequence(Qt::Key_Escape)});
    // For derived forms: no handlers and no shortcuts until a control takes the menu.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 = PopupMenu2->addAction(QString());
    Adiciona1->setObjectName(QStringLiteral("Adiciona1"));
    Modifica1 = PopupMenu2->addAction(QString());
    Modifica1->setObjectName(QStringLiteral("Modifica1"));
    Exclui1 = PopupMenu2->addAction(QString());
    Exclui1->setObjectName(QStringLiteral("Exclui1"));

    Panel_ToolBar = TToolBarPanel::montarForm(this, &m_client);
    B_Novo = Panel_ToolBar->addButton(QStringLiteral("B_Novo"), {}, {}, QStyle::SP_FileIcon);
    Panel_ToolBar->addSeparator(QStringLiteral("Template_Separator1"));
    B_Grava = Panel_ToolBar->addButton(QStringLiteral("B_Grava"), {}, {}, QStyle::SP_DialogSaveButton);
    Panel_ToolBar->addSeparator(QStringLiteral("Template_Separator2"));
    B_Sair = Panel_ToolBar->addButton(QStringLiteral("B_Sair"), {}, {}, QStyle::SP_DialogCloseButton);

    connect(B_Novo, &QToolButton::clicked, this, [this] { TratadorErros::executar(this, [this] { B_NovoClick(); }); });
    connect(B_Grava, &QToolButton::clicked, this, [this] { TratadorErros::executar(this, [this] { B_GravaClick(); }); });
    connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    connect(Novo1, &QAction::triggered, this, &TF_DetailGrid5::Novo1Click);
    connect(Grava1, &QAction::triggered, this, &TF_DetailGrid5::Grava1Click);
    connect(Sair1, &QAction::triggered, this, &TF_DetailGrid5::Sair1Click);

    // Parented to the dialog, so it leaves the shared key filter when the dialog is destroyed.
    m_teclado = new NavegacaoTeclado(this, NavegacaoTeclado::Regra::Single);
    // FormCreate: the hooks do nothing by default.
    OnCommit = [](bool) {};
    OnCancel = [] {};
    // Read during construction, before any child of a derived form exists; FormShow focuses it
    // only when it is enabled and visible.
    FirstTabField = focusWidget();
    TF_DetailGrid5::traduzir();
}

void TF_DetailGrid5::traduzir()
{
    B_Novo->setTextos(tr("&Novo"), tr("Gravar e inserir um registro"), Novo1);
    B_Grava->setTextos(tr("&Grava"), tr("Gravar e fechar a tela"), Grava1);
    B_Sair->setTextos(tr("&Sair"), tr("Fechar a janela"), Sair1);
    Adiciona1->setText(tr("&Adiciona"));
    Modifica1->setText(tr("&Modifica"));
    Exclui1->setText(tr("&Exclui"));
}

void TF_DetailGrid5::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) traduzir();
    QDialog::changeEvent(e);
}

int TF_DetailGrid5::mostrarModal()
{
    // Blocks in a local event loop until the dialog closes, so each caller's cleanup after this
    // call runs once the operator is done.
    return exec();
}

void TF_DetailGrid5::lerDireitos()
{
    const module::DireitosUsuario d = module::DireitosUsuario::ler();
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

void TF_DetailGrid5::cancelarSeEditando()
{
    if (editando(MainTable)) MainTable->cancel();
}

void TF_DetailGrid5::NovoRegistro(db::Query*& MTable)
{
    MainTable = MTable;
    lerDireitos();
    // Undo an earlier read-only mode.
    for (int i = 1; i < SavedObjects.size(); ++i) {
        const TSavedObject& s = SavedObjects[i];
        if (!s.SavedObject) continue;
        if (s.SavedClass == QLatin1String("TSpeedButton")) static_cast<QWidget*>(s.SavedObject.data())->setEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TMenuItem")) static_cast<QAction*>(s.SavedObject.data())->setEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TDBGrid")) static_cast<TDBGrid*>(s.SavedObject.data())->setReadOnly(s.ReadOnly);
    }
    // A read-only session cleared m_showHandler in FormActivate, so it is turned back on for this
    // one.
    if (!SavedObjects.isEmpty()) m_showHandler = true;
    SavedObjects.clear();
    // A new record is never read-only, whatever the update right says.
    SaveObjectsNow = false;
    // Insert, then block in the dialog; whatever is still unposted when it closes is cancelled.
    Novo();
    mostrarModal();
    cancelarSeEditando();
}

void TF_DetailGrid5::AlteraRegistro(db::Query*& MTable)
{
    MainTable = MTable;
    lerDireitos();
    m_showHandler = true;
    // Without the update right, the next activation makes the form read-only in FormActivate.
    SaveObjectsNow = NO_Update;
    Altera();
    mostrarModal();
    cancelarSeEditando();
}

void TF_DetailGrid5::ConsultaRegistro(db::Query*& MTable)
{
    MainTable = MTable;
    // Saving and inserting are off only while exec() runs; each previous state is put back, so a
    // button already disabled stays disabled.
    const bool grava = B_Grava->isEnabled(), novo = B_Novo->isEnabled();
    const bool grava1 = Grava1->isEnabled(), novo1 = Novo1->isEnabled();
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    mostrarModal();
    B_Grava->setEnabled(grava);
    B_Novo->setEnabled(novo);
    Grava1->setEnabled(grava1);
    Novo1->setEnabled(novo1);
}

void TF_DetailGrid5::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid5::Altera()
{
    MainTable->edit();
}

void TF_DetailGrid5::Grava()
{
    // Altera is the undo step, putting the table back into edit state when RecordTransaction runs
    // it.
    emTransacao(false, [this] { MainTable->post(); }, [this] { Altera(); });
}

void TF_DetailGrid5::emTransacao(bool exclusao, const std::function<void()>& alterar, const std::function<void()>& desfazer)
{
    // OnCommit is told whether the change was a delete: false from Grava, true from
    // ExcluiRegistro.
    module::RecordTransaction::executar(*MainTable, alterar, [this, exclusao] { OnCommit(exclusao); }, desfazer);
}

void TF_DetailGrid5::Cancela()
{
    cancelarSeEditando();
    MainTable->cancelUpdates();
}

void TF_DetailGrid5::ExcluiRegistro(db::Query*& MTable, bool Pergunta, int& Retorno)
{
    // With Pergunta false the caller's Retorno decides; any value other than QMessageBox::Yes
    // leaves the record alone.
    if (Pergunta)
        Retorno = QMessageBox::question(this, windowTitle(), tr("Deseja excluir registro?"),
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (Retorno != QMessageBox::Yes) return;
    // MainTable changes only after consent, so a refused delete leaves the form's current table as
    // it was.
    MainTable = MTable;
    emTransacao(true, [this] { MainTable->deleteRecord(); }, [this] { Cancela(); });
}

void TF_DetailGrid5::ExecutaOnExit()
{
    auto* edit = qobject_cast<TDBEdit*>(focusWidget());
    if (!edit) return;
    // OnExit is taken off the edit so that the focus-out below writes the field without running
    // it. Devolve gives the handler back and refocuses the edit when the scope ends, also when the
    // handler throws, provided the edit can take focus.
    TDBEdit::Handler handler = std::move(edit->OnExit);
    edit->OnExit = nullptr;
    struct Devolve {
        TDBEdit* e;
        TDBEdit::Handler& h;
        ~Devolve()
        {
            e->OnExit = std::move(h);
            if (e->isVisible() && e->isEnabled() && e->focusPolicy() != Qt::NoFocus) e->setFocus();
        }
    } devolve{edit, handler};
    // Losing the focus writes the text to the field without running the handler.
    edit->clearFocus();
    edit->gravarCampo();
    // The handler then runs once, explicitly, after the field already holds the text.
    if (handler) handler(edit);
}

void TF_DetailGrid5::CliqueTitulo(TGradeDados* grade, int coluna)
{
    CursorEspera espera;
    const QString campo = grade->fieldName(coluna);
    db::Query* q = grade->dataSet();
    // A column with no field name or a grid with no dataset is ignored; otherwise the query is
    // closed, its SQL reordered by that field, and reopened.
    if (!q || campo.isEmpty()) return;
    q->close();
    ClausulasSql::ordenarPor(q->sql(), campo);
    q->open();
}

void TF_DetailGrid5::FormShow()
{
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible()) FirstTabField->setFocus();
}

void TF_DetailGrid5::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // m_showHandler is always set by AlteraRegistro, but by NovoRegistro only after a read-only
    // session.
    if (m_showHandler) TratadorErros::executar(this, [this] { FormShow(); });
    // FormActivate also runs from event() on window activation; SaveObjectsNow makes the later run
    // do nothing.
    FormActivate();
}

bool TF_DetailGrid5::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(e);
}

void TF_DetailGrid5::FormActivate()
{
    // One-shot: set by AlteraRegistro without the update right and cleared at the end, so a later
    // activation changes nothing.
    if (!SaveObjectsNow) return;
    raise();
    SavedObjects.clear();
    // Entry 0 records whether the show handler was pending; NovoRegistro skips it when restoring.
    SavedObjects.append(TSavedObject{nullptr, QStringLiteral("OnShow"), m_showHandler, false});
    m_showHandler = false;
    // Walks every descendant: tool buttons other than B_Sair and named actions other than Sair1
    // are disabled, and TDBGrids are made read-only, so closing is what stays available. Unnamed
    // actions are left alone.
    for (QObject* o : findChildren<QObject*>()) {
        if (auto* b = qobject_cast<TSpeedButton*>(o); b && b != B_Sair) {
            SavedObjects.append(TSavedObject{b, QStringLiteral("TSpeedButton"), b->isEnabled(), false});
            b->setEnabled(false);
        } else if (auto* a = qobject_cast<QAction*>(o); a && a != Sair1 && !a->objectName().isEmpty()) {
            SavedObjects.append(TSavedObject{a, QStringLiteral("TMenuItem"), a->isEnabled(), false});
            a->setEnabled(false);
        } else if (auto* g = qobject_cast<TDBGrid*>(o)) {
            SavedObjects.append(TSavedObject{g, QStringLiteral("TDBGrid"), g->isEnabled(), g->readOnly()});
            g->setReadOnly(true);
        }
    }
    SaveObjectsNow = false;
}

bool TF_DetailGrid5::FormClose()
{
    // A form with no table, or without the update right, never asks.
    if (!MainTable || NO_Update) return false;
    // Commits the focused edit's text first, so a change still in the box counts.
    if (editando(MainTable)) ExecutaOnExit();
    // Only cached-update tables are checked; pending cached updates or a changed current record
    // make the close ask.
    return MainTable->cachedUpdates() && (MainTable->updatesPending() || module::registroAlterado(MainTable));
}

void TF_DetailGrid5::perguntarAoFechar()
{
    if (m_perguntaFechar) return; // already asked
    auto* caixa = new QMessageBox(QMessageBox::Question, windowTitle(), tr("Dados alterados. Deseja gravar o registro?"),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    caixa->setDefaultButton(QMessageBox::Yes);
    caixa->setAttribute(Qt::WA_DeleteOnClose);
    m_perguntaFechar = caixa;
    // open() shows the box without a loop of its own, so closeEvent returns at once and the answer
    // arrives through finished.
    connect(caixa, &QDialog::finished, this, [this, caixa] {
        const auto r = caixa->standardButton(caixa->clickedButton());
        if (r != QMessageBox::Yes && r != QMessageBox::No) return; // Cancel, or closed: the form stays
        bool feito = false;
        TratadorErros::executar(this, [&] {
            if (r == QMessageBox::Yes) Grava();
            else Cancela();
            feito = true;
        });
        // If Grava or Cancela threw, feito stays false and the form stays open.
        if (!feito) return;
        // m_respondido lets this second close() skip the question; it is reset right after, so a
        // later close asks again.
        m_respondido = true;
        close();
        m_respondido = false;
    });
    caixa->open();
}

void TF_DetailGrid5::closeEvent(QCloseEvent* e)
{
    if (!m_respondido) {
        bool perguntar = false, ok = false;
        TratadorErros::executar(this, [&] {
            perguntar = FormClose();
            ok = true;
        });
        // A FormClose that throws also keeps the form open, without a question.
        if (!ok || perguntar) {
            e->ignore();
            if (perguntar) perguntarAoFechar();
            return;
        }
    }
    // QDialog::closeEvent calls reject(); m_fechando makes that call end the dialog instead of
    // calling close() again.
    m_fechando = true;
    QDialog::closeEvent(e);
    m_fechando = false;
}

void TF_DetailGrid5::keyPressEvent(QKeyEvent* e)
{
    // The dialog would click its default button, which an auto-default push button of the form
    // becomes without the operator ever focusing it.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TF_DetailGrid5::reject()
{
    // Every way of closing goes through the close guard.
    if (m_fechando) QDialog::reject();
    else close();
}

void TF_DetailGrid5::B_NovoClick()
{
    // Writes the focused edit first, then saves, inserts the next record and puts the focus on the
    // first field.
    ExecutaOnExit();
    Grava();
    Novo();
    FormShow();
}

void TF_DetailGrid5::B_GravaClick()
{
    ExecutaOnExit();
    // If Grava throws, close is never reached and the form stays open.
    Grava();
    close();
}

void TF_DetailGrid5::B_SairClick() { close(); }
// The items click the toolbar buttons, and click() does nothing on a disabled button, so a
// disabled button also silences its shortcut.
void TF_DetailGrid5::Novo1Click() { B_Novo->click(); }
void TF_DetailGrid5::Grava1Click() { B_Grava->click(); }
void TF_DetailGrid5::Sair1Click() { B_Sair->click(); }

} // namespace zanto::framework
