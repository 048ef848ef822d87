#pragma once
#include <QDialog>
#include <QPointer>
#include <QVector>
#include <functional>

class QAction;
class QMessageBox;
class QMenu;

namespace zanto::db { class Query; }

namespace zanto::framework {

class NavegacaoTeclado;
class TGradeDados;
class TSpeedButton;
class TToolBarPanel;

// A component whose state read-only mode changed, to be put back by NovoRegistro.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
};

// Base of the detail forms: edits, inserts, deletes or shows one record of a list form's main
// query, saves it in one transaction with cached updates, is read-only for a user without the
// update right, and asks before closing over unsaved changes.
class TF_DetailGrid5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* parent = nullptr);

    QMenu *PopupMenu1, *PopupMenu2;
    QAction *Novo1, *Grava1, *N1, *Sair1, *Adiciona1, *Modifica1, *Exclui1;
    TToolBarPanel* Panel_ToolBar;
    TSpeedButton *B_Novo, *B_Grava, *B_Sair;

    db::Query* MainTable = nullptr;
    int ButtonResult = 0;
    QPointer<QWidget> FirstTabField;
    // Runs inside the save (false) or delete (true) transaction; an exception undoes it.
    std::function<void(bool exclusao)> OnCommit;
    std::function<void()> OnCancel;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    QWidget* clientArea() const { return m_client; }

    // Record operations; the first three show the form modally.
    void NovoRegistro(db::Query*& MTable);
    void AlteraRegistro(db::Query*& MTable);
    void ConsultaRegistro(db::Query*& MTable);
    void ExcluiRegistro(db::Query*& MTable, bool Pergunta, int& Retorno);
    void Novo();
    void Altera();
    void Grava();
    void Cancela();
    void ExecutaOnExit();
    void CliqueTitulo(TGradeDados* grade, int coluna);

    QVector<TSavedObject> SavedObjects;   // entry 0 stands for the form's show handler
    bool SaveObjectsNow = false;

public Q_SLOTS:
    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();
    void Novo1Click();
    void Grava1Click();
    void Sair1Click();

protected:
    // The form's show handler: focuses FirstTabField. Read-only mode switches it off.
    virtual void FormShow();
    void FormActivate();
    // The close guard: whether closing must first ask about changed data.
    bool FormClose();
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void changeEvent(QEvent* e) override;
    // Enter that no control took (a grid without an open editor) clicks no button.
    void keyPressEvent(QKeyEvent* e) override;
    virtual void traduzir();
    // Shows the form modally; tests replace nothing here, they drive the modal loop.
    virtual int mostrarModal();
    NavegacaoTeclado* m_teclado;

private:
    void lerDireitos();
    // Save and delete: the change, the cached updates and OnCommit in one transaction; on any
    // error a rollback, then `desfazer`, then the error goes on.
    void emTransacao(bool exclusao, const std::function<void()>& alterar, const std::function<void()>& desfazer);
    void cancelarSeEditando();
    // Asks "Dados alterados..." with open(); the answer saves or drops the changes and closes.
    void perguntarAoFechar();
    bool m_showHandler = true;
    bool m_fechando = false;
    bool m_respondido = false; // the close that follows the answer asks no more
    QPointer<QMessageBox> m_perguntaFechar;
    QWidget* m_client;
};

} // namespace zanto::framework
