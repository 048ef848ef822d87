#pragma once
#include "db/Query.h"

#include <QObject>
#include <QVariant>

namespace zanto::ph {

// The carcass halves of one chamber opening: the rows, how a row is saved (collection stamps on
// the header, the shipped and deboned refusals, the partner half's weight-check mark), the
// selection marks and how a row is drawn. Owns no widget: warnings go out through `aviso`,
// after which the action stops with db::Abort.
class CarcassEntryController : public QObject {
    Q_OBJECT
public:
    // mainTable: the list's header query, kept in edit state while the rows are worked.
    // validaExpedidos: the list's check of the quarters of a half (shipped, deboned).
    CarcassEntryController(db::Query* mainTable, db::Query* validaExpedidos, QObject* parent = nullptr);
    ~CarcassEntryController() override;

    db::Query* MainTable;
    db::Query* Q_ValidaRegistroExpedidos;
    db::Query* Q_Historico_Abertura_Camara_Item;
    db::Query* Q_ValidaCarcacaQuarteada;
    db::UpdateSql UPD_Historico_Abertura_Camara_Item;

    // The bounds of the pH editor; a value outside them is refused before it is stored.
    static constexpr double kPhMinimo = 0.0;
    static constexpr double kPhMaximo = 14.0;

    bool atualizandoPH = true;
    bool v_selecionando_registros = false;
    bool SelecionandoRegistro = false;

    // Reopens the rows of the header's opening on the first row, and reads the user's rights:
    // without the right to change, no half is written (the marks still are).
    void abrirItens();
    // Keeps the current row (by its key) for a later reabrirNaPosicao.
    void guardarPosicao();
    // Reopens the query and goes back to the kept row when it is still there; a failing reopen
    // only leaves the query open.
    void reabrirNaPosicao(db::Query& q);
    QVariant BookMark;

    // What the operator is told when another station changed a half this one was saving.
    static QString textoLinhaAlterada(const QString& loteSeqBanda);

    // Whether the weight-check column is shown for the list line's blocking setting.
    static bool mostraConferir(const QVariant& bloqueiaQuarteioPesagemConf);

    // Edits and posts the pH of a row (null clears it).
    void gravarPH(int row, const QVariant& valor);
    // The user ticks or unticks a row's selection mark.
    void alternarSelecionado(int row);
    // The user ticks or unticks "Conferir"; false when the change was refused.
    bool alterarConferir(int row, bool marcado);

    // Selection marks of every row, in the given order of LOTE_SEQ_BANDA (empty: query order).
    void marcarTodos(const QStringList& ordem = {});
    void desmarcarTodos(const QStringList& ordem = {});
    void inverterSelecao(const QStringList& ordem = {});
    // Keys of the marked rows.
    QList<double> selecionados() const;

    // The pH of a row may be typed only while the row is not marked.
    bool phEditavel(int row) const;
    // Colours of a row: the current row is white on dark blue, the others keep the view's own.
    QVariant corFundo(int row) const;
    QVariant corTexto(int row) const;

Q_SIGNALS:
    void aviso(const QString& texto);
    void itensRecarregados();

private:
    void beforePost(db::Query& q);
    void afterPost(db::Query& q);
    void recusar(const QString& texto);
    void marcar(int modo, const QStringList& ordem);
    void gravarCabecalhoPendente();
    [[noreturn]] void linhaAlteradaPorOutro(db::Query& q);

    QVariant m_phAntes;
    bool m_semDireitoAlterar = false;
    bool m_conferirMudou = false;
};

} // namespace zanto::ph
