/*
 * Builds a plain listing report from a table view on screen: for each column, one bold header
 * label and one data field, placed left to right and fed by a QueryDataSource over the query
 * behind the view's model. criar() walks the header in visual order and maps each column through a
 * proxy model, if present, to the query model's field. The first time a column overflows the
 * portrait width it turns the page to landscape, and it drops any column that still does not fit.
 * imprimirListagem() selects which of the form's grids was passed, titles the listing with the
 * form's window title and shows it in a preview.
 */
#include "report/TF_Listagem5.h"
#include "report/TF_Preview.h"
#include "db/Query.h"
#include "db/QueryModel.h"
#include "framework/TDBGrid.h"
#include "framework/TF_EntryGrid5.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QTableView>

namespace zanto::report {

namespace {

constexpr double kDeslocamentoRodape = 328;   // units the footer moves when the page turns
constexpr double kEspaco = 10;                // units between the elements of a band

// *proxy receives only the outermost proxy, or null when the model is not one. The loop then
// unwraps every proxy down to the source, which must be a db::QueryModel, or null is returned.
db::QueryModel* modeloDe(QAbstractItemModel* m, QAbstractProxyModel** proxy)
{
    *proxy = qobject_cast<QAbstractProxyModel*>(m);
    while (auto* p = qobject_cast<QAbstractProxyModel*>(m)) m = p->sourceModel();
    return qobject_cast<db::QueryModel*>(m);
}

bool alinhaDireita(db::FieldType t, bool gradeSimples)
{
    // Numbers are always right-aligned. Strings and dates are right-aligned only when the source
    // is not the simple grid.
    switch (t) {
    case db::FieldType::Integer:
    case db::FieldType::Float:
    case db::FieldType::Currency:
        return true;
    case db::FieldType::String:
    case db::FieldType::DateTime:
        return !gradeSimples;
    default:
        return false;
    }
}

} // namespace

TF_Listagem5::TF_Listagem5()
{
    elemento(QStringLiteral("QRShape2")).visible = false;
    elemento(QStringLiteral("ShapeRodape")).visible = false;
    Band& cab = ColumnHeaderBand1();
    cab.name = QStringLiteral("ColumnHeaderBand1");
    cab.height = 6;
    cab.background = QColor(0xC0, 0xC0, 0xC0);
    cab.enabled = true;
    Band& det = DetailBand1();
    det.name = QStringLiteral("DetailBand1");
    det.height = 5;
    det.background = Qt::white;
    det.enabled = true;
}

void TF_Listagem5::CriaRelatorio(framework::TDBGrid* grade)
{
    criar(grade, true, false);
}

void TF_Listagem5::CriaRelatorio(QTableView* visao, Visao tipo)
{
    criar(visao, false, tipo == Visao::TabelaBandas);
}

void TF_Listagem5::criar(QTableView* visao, bool gradeSimples, bool soVisiveis)
{
    // Without a view or a query behind it, nothing is built and the listing keeps its empty bands.
    if (!visao) return;
    QAbstractProxyModel* proxy = nullptr;
    db::QueryModel* modelo = modeloDe(visao->model(), &proxy);
    db::Query* dados = modelo ? modelo->query() : nullptr;
    if (!dados) return;
    // The listing owns the data source; the report only points to it.
    m_dados = std::make_unique<QueryDataSource>(dados);
    QuickRep1.data = m_dados.get();

    const QHeaderView* cabecalho = visao->horizontalHeader();
    Band& cab = ColumnHeaderBand1();
    Band& det = DetailBand1();
    bool virou = false;
    // Visual order makes the report's columns follow the order the user sees on screen.
    for (int visual = 0; visual < cabecalho->count(); ++visual) {
        const int logica = cabecalho->logicalIndex(visual);
        const bool oculta = cabecalho->isSectionHidden(logica);
        // Hidden columns are skipped only for banded tables; otherwise they print at the default
        // section width.
        if (soVisiveis && oculta) continue;
        // When the view has no rows, the index here is invalid, and its column −1 is skipped by
        // the next check.
        const int colunaModelo = proxy ? proxy->mapToSource(visao->model()->index(0, logica)).column() : logica;
        if (colunaModelo < 0 || colunaModelo >= modelo->columns().size()) continue;
        const QString campo = modelo->columns()[colunaModelo].field;
        const db::Field* f = dados->findField(campo);
        const QString titulo = visao->model()->headerData(logica, Qt::Horizontal, Qt::DisplayRole).toString();
        const double largura = (oculta ? cabecalho->defaultSectionSize() : cabecalho->sectionSize(logica)) * kUnidade;

        double direita = 0;
        for (const Element& e : cab.elements) direita = std::max(direita, e.rect.right());
        // Each column starts one gap past the rightmost element already in the header band; the
        // first column starts one gap in from the band's edge.
        const double esquerda = cab.elements.isEmpty() ? kEspaco * kUnidade : direita + kEspaco * kUnidade;
        const Qt::Alignment alinhamento = f && alinhaDireita(f->dataType(), gradeSimples) ? Qt::AlignRight : Qt::AlignLeft;

        Element rotulo = Element::label(QStringLiteral("QRLabel_%1").arg(campo), {esquerda, 0.5, largura, 5}, titulo, alinhamento);
        rotulo.font.setBold(true);
        cab.add(rotulo);
        det.add(Element::dataText(QStringLiteral("QRDBText_%1").arg(campo), {esquerda, 0, largura, 5}, campo, {}, alinhamento));

        const double fim = esquerda + largura;
        // The first overflow in portrait turns the page to landscape once, which makes bandWidth()
        // longer, and shifts the footer's elements right.
        if (fim > QuickRep1.bandWidth() + 1e-9 && QuickRep1.orientation == QPageLayout::Portrait && !virou) {
            virou = true;
            QuickRep1.orientation = QPageLayout::Landscape;
            for (const char* nome : {"QRLabel5", "QRSysData1", "QRLabel6", "QRSysData2"})
                elemento(QString::fromLatin1(nome)).rect.translate(kDeslocamentoRodape * kUnidade, 0);
        }
        // Checked again against the possibly wider band; a column that still overflows is removed.
        // A narrower later column may still fit after it.
        if (fim > QuickRep1.bandWidth() + 1e-9) {
            cab.elements.removeLast();
            det.elements.removeLast();
        }
    }
}

void TF_Listagem5::imprimirListagem(framework::TF_EntryGrid5& form, QAbstractItemView* grade)
{
    TF_Listagem5 listagem;
    // The grid is matched by pointer; any other view prints nothing.
    if (grade == form.Grid && form.Grid) listagem.CriaRelatorio(form.Grid);
    else if (grade == form.cxGridTV && form.cxGridTV) listagem.CriaRelatorio(form.cxGridTV, Visao::Tabela);
    else if (grade == form.cxGridBandTV && form.cxGridBandTV) listagem.CriaRelatorio(form.cxGridBandTV, Visao::TabelaBandas);
    else return;
    listagem.elemento(QStringLiteral("QRLabel1")).text = form.windowTitle();
    TF_Preview preview(&form);
    preview.Execute(listagem.QuickRep1);
}

} // namespace zanto::report
