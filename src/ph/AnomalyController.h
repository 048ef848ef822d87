#pragma once
#include "db/Query.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

namespace zanto::ph {

class CarcassEntryController;

// The anomalies recorded by hand for the carcass halves of the entry form: the list of the
// current half, adding chosen motives and removing one (which reclassifies the half), for the
// current half or for every marked half. Owns no widget: the form asks the questions and
// passes the answers; warnings go out through `aviso`, failures through `erro`.
class AnomalyController : public QObject {
    Q_OBJECT
public:
    explicit AnomalyController(CarcassEntryController* itens, QObject* parent = nullptr);
    ~AnomalyController() override;

    db::Query* Q_HistoricoAnomalia;
    db::UpdateSql UPD_HistoricoAnomalia;
    db::Query* Q_ExcluiAnomalia;

    // Control point written with new anomalies: "CAM" (chamber, the default) or "PH".
    QString pontoControle() const { return m_pontoControle; }
    void setPontoControle(const QString& p);

    // The company's utiliza_desclassificacao_banda (0: anomalies apply to the whole carcass).
    void lerParametros(const QVariant& codigoEmpresa);
    int utilizaDesclassificacaoBanda() const { return m_utilizaBanda; }
    void setUtilizaDesclassificacaoBanda(int v) { m_utilizaBanda = v; }

    // "A", "B" or "AB" for a half's band, and back to the number the classification takes.
    static QString textoBanda(const QVariant& banda, int utilizaBanda);
    static int bandaNumerica(const QString& texto);

    // Reopens the list for a half, or for the current row of the entry form.
    void abrirAnomalias(double idRegistroAbate, const QString& banda);
    void abrirAnomaliasDaLinhaAtual();

    // The motives still free for the current half under the chosen control point.
    QString sqlMotivos() const;

    // At least two halves are marked.
    bool variosSelecionados() const;

    // Records the motives for one half (band as stored on the row).
    void inserirAnomalias(const QStringList& motivos, double banda, double idRegistroAbate);

    // Adds the chosen motives to the current half, or to every marked half when
    // paraSelecionados. False when it failed (after `erro`); the rows are then not reloaded.
    bool adicionar(const QStringList& motivos, bool paraSelecionados);
    // Removes the current anomaly from the current half, or its motive from every marked half.
    // The rows are reloaded also after a failure.
    bool excluir(bool paraSelecionados);

    // Marked halves above this many show the progress of a bulk operation.
    static constexpr int kMarcadosSemProgresso = 5;

    // adicionar and excluir for every marked half, one half a turn of the event loop, so that
    // the screen shows the progress and takes a cancel. Each half is stored whole on its own, so
    // a cancel stops between two halves: those done stay done, and the rows are reloaded.
    // Ends with loteTerminado; false when no bulk operation could start (nothing marked, one
    // already running, or no current anomaly to remove).
    bool iniciarAdicionarEmLote(const QStringList& motivos);
    bool iniciarExcluirEmLote();
    // Stops a running bulk operation after the half in hand.
    void cancelarLote();
    bool loteEmAndamento() const { return m_lote.ativo; }

Q_SIGNALS:
    void aviso(const QString& texto);
    void erro(const QString& texto);
    void progressoIniciado(int maximo);
    void progresso(int valor);
    void progressoTerminado();
    // A bulk operation ended: the halves done of the total, and whether it was cancelled. A
    // failure stops it too, after `erro`.
    void loteTerminado(int feitos, int total, bool cancelado);

private:
    void beforePost(db::Query& q);
    void afterPost(db::Query& q);
    void removerAnomalia(double idAnomalia, double idRegistroAbate, const QString& banda);
    void recarregarItens(const QVariant& idItem);
    QList<double> marcadosEmOrdem() const;
    // One marked half of a bulk operation.
    void adicionarNaMeia(double idItem, const QStringList& motivos);
    void excluirDaMeia(double idItem, const QString& motivo);
    bool iniciarLote(bool adicionar, const QStringList& motivos);
    void passoLote();
    void encerrarLote(const QString& falha);

    struct Lote {
        bool ativo = false;
        bool adicionar = true;
        bool cancelar = false;
        QStringList motivos; // adding: the motives; removing: the one motive
        QList<double> marcados;
        int feitos = 0;
        QVariant lembrado;
    } m_lote;

    CarcassEntryController* m_itens;
    QString m_pontoControle = QStringLiteral("CAM");
    int m_utilizaBanda = 0;
    double m_idRegistro = 0;
    QString m_banda = QStringLiteral("AB");
};

} // namespace zanto::ph
