#pragma once
#include <QObject>
#include <QString>

namespace zanto::ph {

class EstacaoPesagem;

// The manual write-off of cold weights: the marked halves get the slaughter-line weight less a
// shrink percentage, a justification, and their quarters, each half in a transaction of its
// own. Owns no widget: messages and progress go out as signals, answers come in as arguments.
class ManualWriteOffController : public QObject {
    Q_OBJECT
public:
    enum class Resultado {
        Cancelado,              // the operator answered No: nothing done, the dialog stays
        JustificativaVazia,     // refused; the focus goes to the justification
        PercentualInvalido,     // refused; the focus goes to the percentage
        Concluido               // the marked halves were worked; the dialog closes
    };

    explicit ManualWriteOffController(EstacaoPesagem& estacao, QObject* parent = nullptr);

    // Whether the employee with this database user name may write halves off (value 1).
    static bool usuarioPermiteBaixaManual(const QString& usuario);
    // Cold weight of a half: the slaughter-line weight less p percent of it, unrounded.
    static double pesoLiquido(double pesoAbate, double percentual);
    static QString perguntaConfirmacao();
    static constexpr double kQuebraMaxima = 90.0;

    // "&Ok" with the operator's answer to perguntaConfirmacao.
    Resultado confirmar(bool sim, double percentual, const QString& justificativa);
    // Stores the justification of one half, inside the caller's transaction.
    void gravarJustificativa(const QString& texto, double idHistAberturaCamaraItem);
    // "&Cancelar": a pending edit of the rows is dropped and the current row left in edit state.
    void cancelar();

Q_SIGNALS:
    // An operator message with its font size (large letters, error sound).
    void mensagem(const QString& texto, int tamanhoFonte);
    // feitos of total marked halves are done.
    void progresso(int feitos, int total);

private:
    bool baixar(double percentual, const QString& justificativa);

    EstacaoPesagem& m_estacao;
};

} // namespace zanto::ph
