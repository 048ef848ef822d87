/*
 * Lays out a printed list of accounting inconsistencies over the screen's Q_Inconsistencia query.
 * It has a page header with the title, company, period and column titles, a detail band with one
 * data text per column, and a footer with the emission time and the page number. The constructor
 * builds the whole layout. imprimir builds one report, runs the engine over it, asks for a printer
 * and paints the result. Company and period are taken from the screen at construction and written
 * into the header by beforePrint.
 */
#include "ph/RelatorioInconsistencia.h"
#include "ph/TF_ProcessarContabilizacaoInconsistencia.h"
#include "report/Engine.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <stdexcept>

namespace zanto::ph {

using report::Element;

namespace {
// Translation under the report class's context, so these strings do not need a QObject.
QString tr(const char* s) { return QCoreApplication::translate("zanto::ph::RelatorioInconsistencia", s); }

// Works on a copy, so it can wrap an element inline while it is being added.
Element negrito(Element e)
{
    e.font.setBold(true);
    return e;
}
} // namespace

RelatorioInconsistencia::RelatorioInconsistencia(TF_ProcessarContabilizacaoInconsistencia& tela)
    : m_dados(tela.Q_Inconsistencia)
{
    report::Report& r = Relatorio;
    r.name = QStringLiteral("Relatorio");
    r.margins = QMarginsF(6.35, 6.35, 6.35, 19.05);
    r.data = &m_dados;
    // The band width anchors the right-aligned elements and the last column.
    const double w = r.bandWidth();
    // Column places, shared by the titles and the detail.
    struct Coluna { const char* campo; double x; double largura; Qt::Alignment alinhamento; };
    const Coluna colunas[] = {{"CODIGO_EMPRESA", 0, 16, Qt::AlignRight}, {"DATA", 19, 32, Qt::AlignLeft},
                              {"CHAVE", 52, 18, Qt::AlignRight},        {"ESPECIE", 73, 22, Qt::AlignLeft},
                              {"DOCUMENTO", 97, 28, Qt::AlignLeft},      {"DESCRICAO_ERRO", 127, w - 127, Qt::AlignLeft}};
    const QString titulos[] = {tr("Empresa"), tr("Data"), tr("Chave"), tr("Espécie"), tr("Documento"), tr("Descrição")};

    auto& cab = r.pageHeader;
    cab.name = QStringLiteral("ppHeaderBand1");
    cab.height = 30;
    Element titulo = Element::label(QStringLiteral("ppLabel1"), {w - 140, 0, 140, 8}, tr("Relação Inconsistências Contabilização"), Qt::AlignRight);
    titulo.font.setPointSizeF(14);
    titulo.font.setBold(true);
    cab.add(titulo);
    cab.add(Element::line(QStringLiteral("ppLine1"), {0, 9, w, 1}));
    cab.add(negrito(Element::label(QStringLiteral("ppLabel2"), {0, 11, 20, 5}, tr("Empresa:"))));
    cab.add(Element::label(QStringLiteral("pplbEmpresa"), {21, 11, 120, 5}, {}));
    cab.add(negrito(Element::label(QStringLiteral("ppLabel3"), {0, 17, 20, 5}, tr("Período:"))));
    cab.add(Element::label(QStringLiteral("pplbPeriodo"), {21, 17, 120, 5}, {}));
    cab.add(Element::line(QStringLiteral("ppLine2"), {0, 23, w, 1}));
    // The titles reuse the column places and alignments, so every title sits over its data.
    for (int i = 0; i < 6; ++i)
        cab.add(negrito(Element::label(QStringLiteral("ppTitulo%1").arg(i + 1), {colunas[i].x, 24, colunas[i].largura, 5}, titulos[i],
                                       colunas[i].alinhamento)));
    cab.add(Element::line(QStringLiteral("ppLine3"), {0, 29, w, 1}));

    auto& det = r.detail;
    det.name = QStringLiteral("ppDetailBand1");
    det.height = 5;
    for (const Coluna& c : colunas) {
        Element e = Element::dataText(QString::fromLatin1(c.campo), {c.x, 0, c.largura, 5}, QString::fromLatin1(c.campo),
                                      {}, c.alinhamento);
        e.font.setPointSizeF(8);
        // Only the description grows in height to fit its text, top-aligned so that the other
        // columns line up with its first line.
        if (QLatin1String(c.campo) == QLatin1String("DESCRICAO_ERRO")) {
            e.stretch = true;   // the whole text, however long
            e.alignment = Qt::AlignLeft | Qt::AlignTop;
        }
        det.add(e);
    }

    auto& rod = r.pageFooter;
    rod.name = QStringLiteral("ppFooterBand1");
    rod.height = 8;
    rod.add(Element::line(QStringLiteral("ppLine4"), {0, 0, w, 1}));
    rod.add(Element::label(QStringLiteral("ppLabel10"), {0, 2, 80, 5}, tr("Zanto - Sistemas Corporativos - RB")));
    rod.add(Element::label(QStringLiteral("ppLabel11"), {95, 2, 16, 5}, tr("Emissão:")));
    Element emissao = Element::sysData(QStringLiteral("ppSystemVariable1"), {111, 2, 36, 5}, Element::Sys::DateTime);
    emissao.format = QStringLiteral("dd/mm/yyyy hh:mm");
    rod.add(emissao);
    rod.add(Element::label(QStringLiteral("ppLabel12"), {w - 30, 2, 12, 5}, tr("Pag.:")));
    rod.add(Element::sysData(QStringLiteral("ppSystemVariable2"), {w - 18, 2, 18, 5}, Element::Sys::PageNumber, {}, Qt::AlignRight));

    // Copied by value here, so that beforePrint writes the values the screen held when the report
    // was built.
    const QString empresa = tela.sEmpresaContabil;
    const QString periodo = tela.sPeriodoContabil;
    r.beforePrint = [empresa, periodo](report::Report& rel) {
        rel.pageHeader.element(QStringLiteral("pplbEmpresa"))->text = empresa;
        rel.pageHeader.element(QStringLiteral("pplbPeriodo"))->text = periodo;
    };
}

void RelatorioInconsistencia::imprimir(TF_ProcessarContabilizacaoInconsistencia& tela)
{
    RelatorioInconsistencia rel(tela);
    // The layout is computed before the dialog, so that the printer gets its page settings before
    // the operator sees them.
    const report::Layout layout = report::Engine(rel.Relatorio).run();
    QPrinter impressora(QPrinter::HighResolution);
    report::Engine::setPageLayout(layout, impressora);
    QPrintDialog dialogo(&impressora, &tela);
    // A cancelled dialog returns without printing.
    if (dialogo.exec() != QDialog::Accepted) return;
    // A failed paint is raised as a std::runtime_error carrying the translated message.
    if (!report::Engine::paint(layout, impressora))
        throw std::runtime_error(tr("Não foi possível imprimir o relatório").toStdString());
}

} // namespace zanto::ph
