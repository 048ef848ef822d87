#pragma once
#include "core/MessageKind.h"
#include "labels/EscolhaEtiqueta.h"
#include "labels/LabelPreview.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace zanto::db { class Query; }
namespace zanto::labels { class EtiquetaUi; }

namespace zanto::ph {

class CarcassEntryController;

// The dialogs of a second copy, answered later (no nested loops): the form opens them and calls
// back with what the operator did.
class SecondCopyScreen {
public:
    virtual ~SecondCopyScreen() = default;
    // The login dialog; `resposta(conectou, usuario)` when it closes. It stays alive (with its
    // verifying connection) until liberarLogin().
    virtual void pedirLogin(std::function<void(bool, const QString&)> resposta) = 0;
    virtual void liberarLogin() = 0;
    // The quarter choice dialog in port-choice mode; no value when it was not closed with OK.
    // `previa` gives the first label of a choice, to be drawn as the printer will draw it.
    virtual void escolherImpressao(std::function<void(std::optional<labels::EscolhaEtiqueta>)> resposta,
                                   std::function<labels::LabelPreview(const labels::EscolhaEtiqueta&)> previa) = 0;
    // A warning box with the single button OK.
    virtual void aviso(const QString& texto, std::function<void()> fechado) = 0;
    // LOTE_SEQ_BANDA of the rows whose tick shows 1, in grid order.
    virtual QStringList lotesMarcados() = 0;
};

// "F3-2a Via Etq. Garrão": reprints the hock labels of the ticked carcass halves after a login
// with the second-copy right. Template layouts become generator requests; field-list layouts are
// written to the port here. Owns the label queries; shows nothing itself.
class SecondCopyController : public QObject {
    Q_OBJECT
public:
    SecondCopyController(CarcassEntryController* itens, SecondCopyScreen* tela, labels::EtiquetaUi* ui, QObject* parent = nullptr);

    db::Query* Q_ParametroGado;
    db::Query* Q_Sql;
    db::Query* Q_Campos;
    QString porta;
    // The run's quarters and bands, as the operator chose them (with `porta`).
    labels::EscolhaEtiqueta escolha;
    QString TempSQL;
    // The company whose label settings apply (the form's production line); current company by default.
    std::function<QVariant()> empresaLinha;

    void btnSegundaViaClick();
    bool emAndamento() const { return m_emAndamento; }

    static bool temPermissaoSegundaVia(const QString& usuario);
    // LOTE_SEQ_BANDA of the rows whose SELECIONADO is 1, in the rows' order.
    static QStringList lotesMarcados(const db::Query& itens);
    enum class LabelRequest { NoLayout, NothingToPrint, Requested };
    // The labels of the current item under `escolha`: NoLayout when no layout is configured,
    // NothingToPrint when none of its labels is of the chosen quarters and bands (nothing is
    // sent); raises on any other failure.
    LabelRequest imprimirEtiquetaGarrao();
    // The first label of the first ticked row under `choice`, as the printer would receive it;
    // the reason in its message when there is none. Sends nothing.
    labels::LabelPreview preview(const labels::EscolhaEtiqueta& choice);

Q_SIGNALS:
    // Before the login: the serial tag reader lets go of its port, the weighing flag is cleared.
    void leitorSuspenso();
    // The run ended (in any way): the reader comes back and the weighing display is reset.
    void encerrado();
    // A failed or empty run (v_JaPesou of the form).
    void jaPesou();

private:
    // An operator message of the run and its kind.
    struct Message {
        Message(const QString& t, module::MessageKind k = module::MessageKind::Error) : text(t), kind(k) {}
        QString text;
        module::MessageKind kind;
    };
    static QString nadaMarcado();
    void aposLogin(bool conectou, const QString& usuario);
    void aposEscolha(const std::optional<labels::EscolhaEtiqueta>& escolha);
    void imprimirMarcados();
    void concluir(bool erro, bool semLayout, int pedidos, const QStringList& semEtiqueta);
    void mensagens(QList<Message> textos, std::function<void()> depois);
    void finalizar();
    // The item's parameters of the label SQL: of the current item, or of the item at `linha`.
    void ligarParametros(db::Query& q, int linha = -1);
    void abrirParametroGado();

    CarcassEntryController* m_itens;
    SecondCopyScreen* m_tela;
    labels::EtiquetaUi* m_ui;
    bool m_emAndamento = false;
};

} // namespace zanto::ph
