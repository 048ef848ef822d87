#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class QLabel;
class QToolButton;
class QPlainTextEdit;
class QMenu;
class QAction;

namespace zanto::module {

// The module's error message: the server's wording of an error for the operator, with the raw
// text kept as technical information that can be copied. Errors of the online accounting
// ("CTB_ONLINE") open the accounting inconsistency list instead.
// Errors are shown one at a time, application-modal but without a loop of their own: the
// station goes on reading its devices while the operator reads, and an error raised meanwhile
// waits for its turn.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLabel* Image2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copiarinformaestcnicas1 = nullptr;
    QAction* Fechar1 = nullptr;
    QString sMensagemTecnica;

    // The application's handler of errors no screen caught. Asks the server for the wording (an
    // error of that query leaves here) and shows it, or queues it behind the one shown; returns
    // at once.
    void Translate(QObject* Sender, const QString& message);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();
    // The text "Copiar informações técnicas" puts on the clipboard.
    QString textoInformacoesTecnicas() const;

    // Makes the accounting inconsistency list with its rows read, not shown; nullptr when it
    // has none. Set by the module.
    using InconsistencyScreen = std::function<QDialog*()>;
    void setInconsistencyScreen(InconsistencyScreen f);

    ~TF_Erro() override;

public Q_SLOTS:
    void done(int r) override;

protected:
    void changeEvent(QEvent* e) override;

private:
    // A message waiting for its turn, or an inconsistency list.
    struct Pendente {
        QString texto;
        QString tecnica;
        QPointer<QDialog> lista;
        bool ehLista = false;
    };
    void retranslate();
    void ramoContabil();
    void enfileirar(Pendente p);
    void proxima();
    void listaFechada(QDialog* lista);

    InconsistencyScreen m_inconsistencyScreen;
    QList<Pendente> m_fila;
    QPointer<QWidget> m_aberta;
    // Lists made whose records are not cleared yet.
    int m_listas = 0;
};

} // namespace zanto::module
