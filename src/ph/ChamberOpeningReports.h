#pragma once
#include "db/Query.h"
#include "report/QueryDataSource.h"
#include "report/Report.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zanto::ph {

// What the sheet print dialog chose.
struct SheetPrintOptions {
    bool checagem = false;           // the pH checking report instead of the pH map
    int ordenar = 0;                 // 0 lot/sequence/half, 1 status
    bool frequenciaPadrao = true;    // checking report: frequency and standard texts
    QString destino;                 // checking report: destination of the approved carcasses
};

// The two band reports of the chamber-opening list over the openings marked for printing
// (key list 0): the pH map, as collection or filled sheet, and the pH checking report, with
// their queries and band handlers. Owns no widget.
class ChamberOpeningReports {
public:
    ChamberOpeningReports();
    ~ChamberOpeningReports();

    std::unique_ptr<db::Query> Q_Relatorio, Q_RelatorioItem, Q_Total, Q_TotalChecagem, Q_Lotes;
    // Q_RelatorioItem's SQL with its markers intact.
    QStringList bkpSQL;

    report::Report ppReport1;          // "Mapa de Registro de pH em Meia Carcaça"
    report::Report ppReportChecagem;   // "Checagem do PH das Carcaças"

    // What the list supplies: 0 collection sheet, 1 filled sheet; the line and the slaughter date.
    int preenchido = 0;
    QVariant idLinhaProducao;
    QDate dataAbate;
    // Read by the checking report's total lines when it is generated.
    QString destino;

    // Every opening of idLinhaProducao and dataAbate instead of those marked in key list 0: a
    // run that writes nothing, not even the key list.
    void aberturasDaLinhaEDia();

    // The region with the checking report's "PSO 008", frequency and standard texts.
    void setRegion4Visible(bool visivel);
    bool region4Visible() const;

    // Prepares the queries for one run from `sql` (a copy of bkpSQL) and returns the report
    // to produce; `produzir` gets it, then Q_Total gets its own text back.
    void executar(const QStringList& sql, const SheetPrintOptions& opcoes, const std::function<void(report::Report&)>& produzir);
    // The same in two halves, for a report made over several turns of the event loop: the
    // report to produce, then, once it is laid out (or given up), encerrar() gives Q_Total its
    // own text back. Calling encerrar() again does nothing.
    report::Report& preparar(const QStringList& sql, const SheetPrintOptions& opcoes);
    void encerrar();

private:
    void montarMapa();
    void montarChecagem();
    void reabrir(db::Query& q, int linhaMestre);
    void reabrirTotal(int linhaMestre);
    // The halves of the opening on a row of the main query.
    void abrirItens(int linhaMestre);
    void carregarLogo(report::Element* imagem, int& tag);
    QVariant valorCabecalho(const report::PrintContext& c, const QString& campo) const;

    report::QueryDataSource m_relatorio, m_itens, m_total, m_lotes;
    // The halves of each opening read in this run, by opening: a second layout pass prints
    // the same rows. The first opening's are Q_RelatorioItem's own.
    std::map<double, db::Query*> m_itensPorAbertura;
    std::vector<std::unique_ptr<db::Query>> m_itensLidos;
    std::shared_ptr<report::Report> m_subItens1, m_subTotal1, m_subLotes, m_subItens2, m_subTotal2;
    int m_tagImage1 = 0;
    int m_tagImage2 = 0;
    bool m_aberturasDaLinha = false;
    QVariant m_totalDe;         // the opening Q_Total was opened for in this run
    std::optional<QStringList> m_totalOriginal;   // Q_Total's own text while a run holds it
};

} // namespace zanto::ph

namespace zanto::ph {

// Without a window: the sheet of every opening of a line and slaughter day as a PDF file.
// `tipo` is "filled", "collection" or "checking". The openings are created on the server as the
// list creates them. Throws with a one-line message.
void gravarPlanilhasPdf(const QString& tipo, double idLinha, const QDate& dia, const QString& caminho);

} // namespace zanto::ph
