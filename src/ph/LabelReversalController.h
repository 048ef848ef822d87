#pragma once
#include "core/MessageKind.h"
#include "db/Query.h"

#include <QObject>
#include <QString>

namespace zanto::ph {

class EstacaoPesagem;

// The reversal of one half's weighing at the station: which label (the operator's last weighing
// or a typed or read code), its details, the checks, and the ERP reversal. Owns no widget:
// messages and the question go out as signals, the operator's Yes/No comes in as an argument.
// Reads tags through the station's own reader while it holds it.
class LabelReversalController : public QObject {
    Q_OBJECT
public:
    enum class Entrada { Leitor, Manual };
    enum class Modo { Nenhum, UltimaPesagem, Etiqueta };

    // What the details group shows of the label.
    struct Detalhes {
        QString produto, lote, dataProducao, quantidade, serie, usuario;
        QString pesoBruto = QStringLiteral("0.0"), tara = QStringLiteral("0.0"), pesoLiquido = QStringLiteral("0.0");
    };

    // The label code split into its slaughter record and band; ok false when it does not convert.
    struct Codigo {
        bool ok = false;
        double idRegistroAbate = 0;
        int banda = 0;
    };
    static Codigo lerCodigo(const QString& texto);

    explicit LabelReversalController(EstacaoPesagem& estacao, QObject* parent = nullptr);

    db::Query* Q_Etiqueta;

    // Opening: the reader entry unless the station types its codes ("L"), else the manual one.
    void iniciar();
    // The reader entry is offered unless the station's reader is a keyboard one.
    bool leitorPermitido() const;
    void selecionarEntrada(Entrada e);
    // Runs the choice's handler only when the choice changes (F2, F3 and the radio buttons).
    void selecionarModo(Modo m);
    Entrada entrada() const { return m_entrada; }
    Modo modo() const { return m_modo; }

    // The "<F2> Última Pesagem" handler: loads the current user's last weighing of this opening.
    void ultimaPesagem();
    // The "<F3> Etiqueta" handler: clears the code and the details.
    void etiqueta();
    // Leaving the code edit or "Pesquisar": looks the code up, with the manual entry only.
    void pesquisar(const QString& texto);
    // A code from the reader: shown in the edit (codigoAlterado) and looked up as if typed.
    void aplicarCodigoLido(const QString& texto);
    // Loads and shows the label of one half of this opening; false when there is none.
    bool carregarEtiqueta(int banda, double idRegistroAbate);

    const Detalhes& detalhes() const { return m_detalhes; }
    QString codigo() const { return m_codigo; }
    bool okHabilitado() const { return m_ok; }
    bool codigoEditavel() const { return m_entrada == Entrada::Manual && m_modo == Modo::Etiqueta; }
    bool escolhaHabilitada() const { return m_entrada == Entrada::Manual; }
    double idRegistroAbate() const { return m_idRegistroAbate; }
    int banda() const { return m_banda; }

    // The dialog is shown: with a serial reader (TipoLeitor "S") the station's codes come
    // through codigoLido until devolverLeitor, or until this controller goes away.
    void tomarLeitor();
    void devolverLeitor();

    // The question OK asks before anything is done; it names the half by the lot, sequence and
    // band the grid shows.
    QString perguntaConfirmacao() const;
    // LOTE_SEQ_BANDA of the half shown, as the entry rows have it; empty when none is shown.
    QString loteSeqBanda() const;
    // OK: asks perguntaConfirmacao through confirmacaoPedida; the answer comes back through
    // confirmar. Nothing while OK is disabled or the question is already open.
    void pedirConfirmacao();
    // OK with the operator's answer. Runs the checks and the reversal on Yes; true when the half
    // was reversed. Either way the dialog closes afterwards.
    bool confirmar(bool sim);
    // The "Número de Etiqueta inexistente!" box was closed.
    void avisoFechado() { m_avisoAberto = false; }
    // The screen shows the operator messages (mensagem) from the first opened to the last closed.
    void mensagemAberta() { m_mensagemAberta = true; }
    void mensagemFechada() { m_mensagemAberta = false; }
    // A question, the label box or a message waits for the operator: codes read meanwhile are
    // dropped, so that the label being answered for does not change under the answer.
    bool aguardandoOperador() const { return m_perguntando || m_avisoAberto || m_mensagemAberta; }

Q_SIGNALS:
    // An operator message (large letters, with the sound of its kind).
    void mensagem(const QString& texto, module::MessageKind kind);
    // The label box with only its OK button.
    void etiquetaInexistente(const QString& texto);
    void codigoAlterado(const QString& codigo);
    // A code from the station's reader (as sent, untrimmed).
    void codigoLido(const QString& texto);
    // The Yes/No question of OK; answered through confirmar.
    void confirmacaoPedida(const QString& texto);
    // Details, OK, the entry or the choice changed.
    void estadoAlterado();

private:
    void limparDetalhes();
    QString recusa() const;
    void estornar();

    EstacaoPesagem& m_estacao;
    Entrada m_entrada = Entrada::Manual;
    Modo m_modo = Modo::Nenhum;
    Detalhes m_detalhes;
    QString m_codigo;
    bool m_ok = false;
    double m_idRegistroAbate = 0;
    int m_banda = 0;
    bool m_perguntando = false;
    bool m_avisoAberto = false;
    bool m_mensagemAberta = false;
};

} // namespace zanto::ph
