#pragma once
#include "framework/TF_Single_Form5.h"

#include <QPointer>

#include <functional>

class QPlainTextEdit;
class QProgressBar;
class QLabel;
class QMessageBox;

namespace zanto::framework { class FilaMensagens; class TNumEdit; class TSpeedButton; }

namespace zanto::ph {

class EstacaoPesagem;
class ManualWriteOffController;

// "Baixa de Carcaça Manual": the marked halves get their cold weight from the slaughter-line
// weight less the shrink typed here, with a justification. baixaExecutada() tells whether the
// write-off ran over the marks (the dialog then closes).
class TF_DigitacaoPHDetalheBaixaManual : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_DigitacaoPHDetalheBaixaManual(EstacaoPesagem& estacao, QWidget* parent = nullptr);

    // The command of the entry form once it holds its station: the password check, the right
    // (its refusal in a box), and the dialog, each shown with open(). `fim` runs once when the
    // chain ends, told whether the dialog was shown; the caller then gives the station back and
    // resets its weighing display.
    static void btnBaixarCarcacaClick(EstacaoPesagem& estacao, QWidget* parent, std::function<void(bool mostrado)> fim);

    ManualWriteOffController* controle() const { return m_controle; }
    bool baixaExecutada() const { return m_executada; }

    framework::TSpeedButton* btnConfirmar;
    framework::TNumEdit* edtPercQuebra;
    QPlainTextEdit* edtJustificativa;
    QLabel *lblPercQuebra, *lblJustificativa;
    QProgressBar* progressBar;

    // Asks the question with open(); the write-off goes on from the answer.
    void btnConfirmarClick();
    void B_SairClick() override;

protected:
    void traduzir() override;
    // Opened with open(), one at a time; tests keep the texts instead.
    virtual void mostrarMensagem(const QString& texto, int tamanhoFonte);

private:
    void responder(bool sim);

    ManualWriteOffController* m_controle;
    bool m_executada = false;
    QPointer<QMessageBox> m_pergunta;
    framework::FilaMensagens* m_mensagens;
    // Done: the dialog closes once the operator has closed its messages.
    bool m_fecharAposMensagens = false;
};

} // namespace zanto::ph
