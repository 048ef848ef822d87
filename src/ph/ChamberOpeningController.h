#pragma once
#include "db/Query.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariant>

namespace zanto::ph {

// The chamber openings of a production line and slaughter date: the lines the user may pick,
// the list (created on the server as needed), the print marks, and the validation and saving
// of an opening header. Owns no widget: warnings go out through `aviso`, after which the
// action stops with db::Abort.
class ChamberOpeningController : public QObject {
    Q_OBJECT
public:
    // mainTable and its update statements belong to the screen; the controller writes their
    // SQL and takes over their post hooks (the hook already set still runs first after a post).
    ChamberOpeningController(db::Query* mainTable, db::UpdateSql* updMainTable, QObject* parent = nullptr);
    ~ChamberOpeningController() override;

    db::Query* MainTable;
    db::Query* Q_LinhaProducao;
    db::Query* Q_ValidaRegistroExpedidos;
    db::Query* Q_ValidaRegistrosLiberados;

    // Reopens the lines (the current company's first) and makes the first one current.
    void abrirLinhas();
    // Makes a line current; false when it is not in the list.
    bool selecionarLinha(const QVariant& idLinhaProducao);
    QVariant linhaAtual() const;
    void setDataAbate(const QDate& d) { m_dataAbate = d; }
    QDate dataAbate() const { return m_dataAbate; }

    // Has the server create the missing openings of the current line and date, then reloads.
    void localizar();
    // Reloads the openings that exist, creating none: for a caller that may only read.
    void carregar();
    // Company of the line the list was loaded for.
    QVariant empresaLinha() const { return m_empresaLinha; }
    // Whether the list shows the release column (the line's company releases chambers).
    bool mostraLiberada() const { return m_mostraLiberada; }

    // Print marks, each set by editing and posting its row.
    void selecionarTodos();
    void desmarcarTodos();
    void inverterSelecao();
    void alternarImprimir();        // current row
    void alternarLiberada();        // current row
    // Ids of the marked openings, in list order.
    QList<double> marcados() const;

    // Before the carcass entry opens: posts a pending edit and has the server create the
    // opening's items. False when there is no current opening.
    bool gerarItens();
    // Posts the current row when it is still being edited (screen closing).
    void postarPendente();

    // Opening date-time before the edit being posted.
    QDateTime FDataAberturaOld;

Q_SIGNALS:
    void aviso(const QString& texto);
    void listaCarregada();

private:
    void MainTableBeforePost(db::Query& q);
    void MainTableAfterPost(db::Query& q);
    void marcarTodos(int valor);
    void avisar(const QString& texto);
    void executarBloco(const QString& chamada, const db::Params& params);

    db::UpdateSql* m_upd;
    db::Query::Hook m_afterPostLista;
    // The list is not ours: it may be gone before us, and then there is no hook to put back.
    QPointer<db::Query> m_listaViva;
    QDate m_dataAbate;
    QVariant m_empresaLinha;
    bool m_mostraLiberada = false;
};

} // namespace zanto::ph
