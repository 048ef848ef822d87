#pragma once
#include <QDialog>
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

    // The application's handler of errors no screen caught. Returns when the user closed
    // the message (or the inconsistency list).
    void Translate(QObject* Sender, const QString& message);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();
    // The text "Copiar informações técnicas" puts on the clipboard.
    QString textoInformacoesTecnicas() const;

    // Opens the accounting inconsistency list when it has rows, modally; set by the module.
    using InconsistencyScreen = std::function<void()>;
    void setInconsistencyScreen(InconsistencyScreen f);

protected:
    void changeEvent(QEvent* e) override;

private:
    InconsistencyScreen m_inconsistencyScreen;
    void retranslate();
    void ramoContabil();
};

} // namespace zanto::module
