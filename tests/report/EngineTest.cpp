/*
 * These tests exercise the report engine. A Fixture builds a Report over a TableDataSource, and
 * Engine(report).run() turns it into a Layout. A Layout is pages of laid bands and items measured
 * in millimetres, which the tests check for pagination, groups, sub-report columns, handlers and
 * text placement. TextFormat is checked for numbers and dates in a Brazilian Portuguese locale.
 * LayoutSteps is checked against a one-go run, and PrintJob for writing a PDF from the event loop,
 * for cancelling and for failing. PDF contents are compared through the external pdftotext tool,
 * and those tests are skipped when it is missing.
 */
#include "report/DataSource.h"
#include "report/Engine.h"
#include "report/PrintJob.h"
#include "report/TextFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace zanto::report;

namespace {

// Tolerance in millimetres for comparing laid positions that come from floating-point sums.
constexpr double kEps = 1e-6;

// A4 portrait, 10 mm margins: a 20 mm page header, a 10 mm footer with "page N of M" and a
// 10 mm detail, so the body holds 24 details (297 - 20 - 20 - 10 = 247).
struct Fixture {
    // Three columns: ID, GRUPO and VALOR. report.data holds this member's address, so the Fixture
    // must stay where it was built while the report is used.
    TableDataSource rows{{QStringLiteral("ID"), QStringLiteral("GRUPO"), QStringLiteral("VALOR")}};
    Report report;

    explicit Fixture(int n, const QStringList& groups = {})
    {
        // Row i gets ID i + 1, a group cycled from groups (or an empty one), and VALOR (i + 1) *
        // 1000.5. For example, row 0 gives 1000.5 and row 29 gives 30015.
        for (int i = 0; i < n; ++i)
            rows.append({i + 1, groups.isEmpty() ? QString() : groups[i % groups.size()], (i + 1) * 1000.5});
        report.data = &rows;
        report.printTime = QDateTime(QDate(2026, 12, 15), QTime(8, 5, 9));
        report.pageHeader.height = 20;
        report.pageHeader.add(Element::label(QStringLiteral("Titulo"), {0, 0, 100, 8}, QStringLiteral("Relação")));
        report.pageFooter.height = 10;
        // The footer's page text is expected as "Página N de M", so M must be known on every page.
        report.pageFooter.add(Element::sysData(QStringLiteral("Pagina"), {120, 0, 70, 5}, Element::Sys::PageNofM));
        report.detail.height = 10;
        report.detail.add(Element::dataText(QStringLiteral("ID"), {0, 0, 20, 5}, QStringLiteral("ID")));
        // VALOR is right-aligned with a signed two-decimal format. In the locale used, 1000.5
        // prints as "1.000,50".
        report.detail.add(Element::dataText(QStringLiteral("VALOR"), {30, 0, 40, 5}, QStringLiteral("VALOR"), QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight));
    }
};

// Every band lies inside the page's body or its own header/footer place, and no two overlap.
void expectBandsInside(const Layout& l, const Report& r)
{
    // For each page, checks that each band lies between the top and bottom margins, then checks
    // every pair of bands for overlap.
    for (int p = 0; p < l.pages.size(); ++p) {
        const auto& bands = l.pages[p].bands;
        for (const LaidBand& b : bands) {
            EXPECT_GE(b.rect.top(), r.margins.top() - kEps) << "page " << p + 1 << ' ' << b.name.toStdString();
            EXPECT_LE(b.rect.bottom(), l.pageSize.height() - r.margins.bottom() + kEps) << "page " << p + 1 << ' ' << b.name.toStdString();
        }
        // An overlap only counts when the shared area has both height and width above kEps. Bands
        // that merely touch, or columns side by side, pass.
        for (int i = 0; i < bands.size(); ++i)
            for (int j = i + 1; j < bands.size(); ++j)
                EXPECT_FALSE(bands[i].rect.intersected(bands[j].rect).height() > kEps && bands[i].rect.intersected(bands[j].rect).width() > kEps)
                    << "page " << p + 1 << ": " << bands[i].name.toStdString() << " overlaps " << bands[j].name.toStdString();
    }
}

// Returns the data row of each band of the given name, in laid order. Rows of hidden bands never
// appear, so the list shows what was printed.
QVector<int> detailRows(const LaidPage& page, const QString& band = QStringLiteral("Detail"))
{
    QVector<int> out;
    for (const LaidBand& b : page.bandsNamed(band)) out << b.row;
    return out;
}

} // namespace

TEST(Engine, DetailsTurnThePageWhenTheBodyIsFullAndEveryPageKnowsTheCount)
{
    // With 24 details per page, 60 rows split into 24, 24 and 12, giving three pages.
    Fixture f(60);
    const Layout l = Engine(f.report).run();
    ASSERT_EQ(l.pages.size(), 3);
    EXPECT_EQ(detailRows(l.pages[0]).size(), 24);
    EXPECT_EQ(detailRows(l.pages[1]).size(), 24);
    EXPECT_EQ(detailRows(l.pages[2]).size(), 12);
    QVector<int> all;
    for (const LaidPage& p : l.pages) all += detailRows(p);
    // value(i, -1) turns a missing entry into -1, so this catches rows that were lost, repeated or
    // printed out of order.
    for (int i = 0; i < 60; ++i) EXPECT_EQ(all.value(i, -1), i);
    for (int p = 0; p < 3; ++p) {
        const LaidPage& page = l.pages[p];
        // The header starts at the 10 mm top margin and the footer ends at 297 - 10 = 287. The
        // first detail starts under the 20 mm header, at 30.
        EXPECT_DOUBLE_EQ(page.bandsNamed(QStringLiteral("PageHeader")).value(0).rect.top(), 10);
        EXPECT_DOUBLE_EQ(page.bandsNamed(QStringLiteral("PageFooter")).value(0).rect.bottom(), 287);
        EXPECT_DOUBLE_EQ(page.bandsNamed(QStringLiteral("Detail")).value(0).rect.top(), 30);
        ASSERT_TRUE(page.item(QStringLiteral("Pagina")));
        // Page 1 already shows "de 3", so the total comes from the finished layout, not from the
        // page being laid.
        EXPECT_EQ(page.item(QStringLiteral("Pagina"))->text, QStringLiteral("Página %1 de 3").arg(p + 1));
    }
    expectBandsInside(l, f.report);
    EXPECT_EQ(l.pages[0].item(QStringLiteral("VALOR"))->text, QStringLiteral("1.000,50"));
}

TEST(Engine, AReportWithoutRowsPrintsOnePageOnlyWhenAskedTo)
{
    // No rows, but a summary, so the one page printed has something of its own.
    Fixture f(0);
    f.report.summary.add(Element::label(QStringLiteral("Fim"), {0, 0, 50, 5}, QStringLiteral("Fim")));
    f.report.summary.height = 5;
    Layout l = Engine(f.report).run();
    ASSERT_EQ(l.pages.size(), 1);
    EXPECT_TRUE(l.pages[0].item(QStringLiteral("Fim")));
    EXPECT_EQ(l.pages[0].item(QStringLiteral("Pagina"))->text, QStringLiteral("Página 1 de 1"));
    // The one-page result above relies on printIfEmpty being on by default; turning it off yields
    // no pages at all.
    f.report.printIfEmpty = false;
    EXPECT_EQ(Engine(f.report).run().pages.size(), 0);
}

TEST(Engine, AGroupOnANewPageStartsEachValueOnItsOwnPage)
{
    // The same six rows run once with newPage on and once with it off.
    for (const bool newPage : {true, false}) {
        SCOPED_TRACE(newPage ? "new page" : "same page");
        Fixture f(0);
        // IDs run 1 to 6 and the groups are A, A, B, C, C, C, so rows 0-1, 2 and 3-5 form the
        // three values.
        for (const char* g : {"A", "A", "B", "C", "C", "C"}) f.rows.append({f.rows.rowCount() + 1, QString::fromLatin1(g), 1.0});
        Group grupo;
        grupo.name = QStringLiteral("Camara");
        grupo.field = QStringLiteral("GRUPO");
        grupo.newPage = newPage;
        grupo.header.name = QStringLiteral("GroupHeader");
        grupo.header.height = 8;
        grupo.header.add(Element::dataText(QStringLiteral("NomeGrupo"), {0, 0, 50, 6}, QStringLiteral("GRUPO")));
        grupo.footer.name = QStringLiteral("GroupFooter");
        grupo.footer.height = 6;
        grupo.footer.add(Element::dataText(QStringLiteral("FimGrupo"), {0, 0, 50, 6}, QStringLiteral("GRUPO")));
        f.report.groups.append(grupo);
        const Layout l = Engine(f.report).run();
        if (newPage) {
            ASSERT_EQ(l.pages.size(), 3);
            // With newPage on, each value gets its own page: three pages holding rows {0, 1}, {2}
            // and {3, 4, 5}.
            const QVector<QVector<int>> esperado{{0, 1}, {2}, {3, 4, 5}};
            for (int p = 0; p < 3; ++p) {
                const LaidPage& page = l.pages[p];
                EXPECT_EQ(detailRows(page), esperado[p]);
                // The group header opens the body of its page; its footer closes the group there.
                EXPECT_DOUBLE_EQ(page.bandsNamed(QStringLiteral("GroupHeader")).value(0).rect.top(), 30);
                // The group header and the group footer read GRUPO, and on a page they must agree,
                // so both bands belong to the same value.
                EXPECT_EQ(page.item(QStringLiteral("NomeGrupo"))->text, page.item(QStringLiteral("FimGrupo"))->text);
                EXPECT_EQ(page.item(QStringLiteral("Pagina"))->text, QStringLiteral("Página %1 de 3").arg(p + 1));
            }
        } else {
            ASSERT_EQ(l.pages.size(), 1);
            EXPECT_EQ(l.pages[0].bandsNamed(QStringLiteral("GroupHeader")).size(), 3);
            EXPECT_EQ(l.pages[0].bandsNamed(QStringLiteral("GroupFooter")).size(), 3);
            const QVector<LaidBand> footers = l.pages[0].bandsNamed(QStringLiteral("GroupFooter"));
            // With newPage off, a group footer carries the last row of its value: 1 for A, 2 for B
            // and 5 for C.
            EXPECT_EQ(footers[0].row, 1);
            EXPECT_EQ(footers[1].row, 2);
            EXPECT_EQ(footers[2].row, 5);
        }
        expectBandsInside(l, f.report);
    }
}

// A detail that holds a sub-report whose rows fill its columns down, then across, then go on
// at the top of the next page's body.
TEST(Engine, ASubReportFillsItsColumnsAndFlowsToTheNextPage)
{
    // colunas is the sub-report's column count and linhas its number of rows. The three cases span
    // three pages, two pages and a single short column.
    struct Caso { int colunas; int linhas; };
    for (const Caso c : {Caso{3, 150}, Caso{6, 300}, Caso{3, 5}}) {
        SCOPED_TRACE(std::to_string(c.colunas) + " columns, " + std::to_string(c.linhas) + " rows");
        Fixture f(1);
        auto sub = std::make_shared<Report>();
        TableDataSource itens({QStringLiteral("LOTE"), QStringLiteral("VALOR_PH")});
        for (int i = 0; i < c.linhas; ++i) itens.append({QStringLiteral("L%1").arg(i), 5.4 + i / 1000.0});
        sub->data = &itens;
        sub->columns = c.colunas;
        sub->columnSpacing = 2;
        sub->columnHeader.height = 6;
        sub->columnHeader.add(Element::label(QStringLiteral("Cab"), {0, 0, 10, 6}, QStringLiteral("Lote")));
        sub->detail.name = QStringLiteral("SubDetail");
        sub->detail.height = 5;
        sub->detail.add(Element::dataText(QStringLiteral("LOTE"), {0, 0, 10, 5}, QStringLiteral("LOTE")));
        sub->summary.name = QStringLiteral("SubSummary");
        sub->summary.height = 5;
        sub->summary.add(Element::label(QStringLiteral("Total"), {0, 0, 40, 5}, QStringLiteral("Total")));
        // The sub-report element sits 10 mm down in the master detail, so on page 1 it starts at
        // 30 + 10 = 40.
        f.report.detail.add(Element::sub(QStringLiteral("Sub"), {0, 10, 190, 0}, sub));
        f.report.summary.height = 5;
        f.report.summary.add(Element::label(QStringLiteral("Resumo"), {0, 0, 40, 5}, QStringLiteral("Resumo")));

        const Layout l = Engine(f.report).run();
        // Column width is the band width less the gaps, shared out. For example, 3 columns give
        // (190 - 2 * 2) / 3 = 62 mm.
        const double largura = (190 - (c.colunas - 1) * 2.0) / c.colunas;
        // Rows per column: on the first page the column starts under the master detail's 10 mm
        // and its own header; on the next pages right under the header band.
        const int primeira = int((247 - 10 - 6) / 5);
        // With a 6 mm heading and 5 mm rows, the first page holds int((247 - 10 - 6) / 5) = 46
        // rows per column. Later pages hold int((247 - 6) / 5) = 48.
        const int seguintes = int((247 - 6) / 5);
        QVector<int> vistas;
        int linha = 0;
        for (int p = 0; p < l.pages.size(); ++p) {
            const QVector<LaidBand> dets = l.pages[p].bandsNamed(QStringLiteral("SubDetail"));
            const QVector<LaidBand> cabs = l.pages[p].bandsNamed(QStringLiteral("ColumnHeader"));
            const int porColuna = p == 0 ? primeira : seguintes;
            for (const LaidBand& b : dets) {
                vistas << b.row;
                // Down a column, then across: the place follows from the row number.
                const int naPagina = linha - (p == 0 ? 0 : primeira * c.colunas + (p - 1) * seguintes * c.colunas);
                EXPECT_EQ(b.column, naPagina / porColuna) << "row " << b.row;
                EXPECT_NEAR(b.rect.left(), 10 + b.column * (largura + 2), 1e-6);
                EXPECT_NEAR(b.rect.width(), largura, 1e-6);
                // The top is the column's start (40 on page 1, 30 later), plus the 6 mm heading,
                // plus 5 mm for each row above it in the column.
                const double topo = (p == 0 ? 40 : 30) + 6 + (naPagina % porColuna) * 5;
                EXPECT_NEAR(b.rect.top(), topo, 1e-6) << "row " << b.row;
                ++linha;
            }
            // One heading per column used on the page.
            int usadas = 0;
            for (const LaidBand& b : dets) usadas = std::max(usadas, b.column + 1);
            EXPECT_EQ(cabs.size(), usadas) << "page " << p + 1;
        }
        for (int i = 0; i < c.linhas; ++i) EXPECT_EQ(vistas.value(i, -1), i);
        const int porPagina1 = primeira * c.colunas;
        // Pages are one plus the rows left after page 1, divided by a later page's capacity and
        // rounded up. For 3 x 150 this gives 1 + ceil(12 / 144) = 2 pages, for 6 x 300 it gives 1
        // + ceil(24 / 288) = 2, and 3 x 5 fits on page 1.
        const int paginas = c.linhas <= porPagina1 ? 1 : 1 + (c.linhas - porPagina1 + seguintes * c.colunas - 1) / (seguintes * c.colunas);
        ASSERT_EQ(l.pages.size(), paginas);
        // The sub-report's summary and the report's summary follow the longest column.
        const LaidPage& ultima = l.pages.last();
        double fundo = 0;
        for (const LaidBand& b : ultima.bandsNamed(QStringLiteral("SubDetail"))) fundo = std::max(fundo, b.rect.bottom());
        // The sub-report summary starts at the bottom of the deepest column. The report's own
        // summary follows it 5 mm lower, after the sub-summary's height.
        EXPECT_NEAR(ultima.bandsNamed(QStringLiteral("SubSummary")).value(0).rect.top(), fundo, 1e-6);
        EXPECT_NEAR(ultima.bandsNamed(QStringLiteral("Summary")).value(0).rect.top(), fundo + 5, 1e-6);
        expectBandsInside(l, f.report);
    }
}

// A group that reprints its header names its value again at the top of every further page
// the value takes: pages of details, of a sub-report's rows, of its footer, and the summary
// after the last value; without the option only the value's first page shows it.
TEST(Engine, AGroupHeaderReprintsOnEveryPageItsValueRunsOnTo)
{
    // The header is reprinted in two situations: when a value's master details run over pages, and
    // when a single master row's sub-report does.
    enum class Onde { Detalhes, SubRelatorio };
    for (const Onde onde : {Onde::Detalhes, Onde::SubRelatorio})
        for (const bool reimprime : {true, false}) {
            SCOPED_TRACE(std::string(onde == Onde::Detalhes ? "details" : "sub-report") + (reimprime ? ", reprinted" : ", once"));
            Fixture f(0);
            TableDataSource itens({QStringLiteral("LOTE")});
            if (onde == Onde::Detalhes) {
                // 30 rows of A, then 2 of B: A takes two pages, its footer a third.
                for (int i = 0; i < 32; ++i) f.rows.append({i + 1, i < 30 ? QStringLiteral("A") : QStringLiteral("B"), 1.0});
            } else {
                // One row per group; A's sub-report holds 130 rows in 2 columns, over three pages.
                f.rows.append({1, QStringLiteral("A"), 1.0});
                f.rows.append({2, QStringLiteral("B"), 1.0});
                for (int i = 0; i < 130; ++i) itens.append({QStringLiteral("L%1").arg(i)});
                auto sub = std::make_shared<Report>();
                sub->data = &itens;
                sub->columns = 2;
                sub->detail.name = QStringLiteral("SubDetail");
                sub->detail.height = 5;
                sub->detail.add(Element::dataText(QStringLiteral("LOTE"), {0, 0, 10, 5}, QStringLiteral("LOTE")));
                f.report.detail.add(Element::sub(QStringLiteral("Sub"), {0, 10, 190, 0}, sub));
                // B's detail runs with the sub-report table emptied, so only A's row carries the
                // 130 sub-rows. itens is captured by reference and lives until this loop pass
                // ends.
                f.report.detail.beforePrint = [&itens](Band&, const PrintContext& c) {
                    if (c.value(QStringLiteral("GRUPO")).toString() == QLatin1String("B")) itens.clear();
                };
            }
            Group grupo;
            grupo.name = QStringLiteral("Camara");
            grupo.field = QStringLiteral("GRUPO");
            grupo.newPage = true;
            grupo.reprintHeader = reimprime;
            grupo.header.name = QStringLiteral("GroupHeader");
            grupo.header.height = 8;
            grupo.header.add(Element::dataText(QStringLiteral("NomeGrupo"), {0, 0, 50, 6}, QStringLiteral("GRUPO")));
            grupo.footer.name = QStringLiteral("GroupFooter");
            grupo.footer.height = onde == Onde::Detalhes ? 40 : 6;
            grupo.footer.add(Element::dataText(QStringLiteral("FimGrupo"), {0, 0, 50, 6}, QStringLiteral("GRUPO")));
            f.report.groups.append(grupo);
            // A 230 mm summary cannot share a page with B's group header and remaining bands. In
            // the sub-report case that is 8 + 10 + 6 + 230 = 254 mm, more than the 247 mm body, so
            // the summary's page has no group footer.
            f.report.summary.height = 230;
            f.report.summary.add(Element::label(QStringLiteral("Assinaturas"), {0, 0, 50, 5}, QStringLiteral("Assinaturas")));
            const Layout l = Engine(f.report).run();

            // Which value each page is about, from its rows; the summary's page follows B.
            QStringList esperado;
            // Works out which group value each page is about, as the last master row laid on it.
            // SubDetail rows index the sub-report's table, not f.rows, so they are skipped. A page
            // with no master row but with the summary belongs to B, the last value.
            for (const LaidPage& p : l.pages) {
                QString valor;
                for (const LaidBand& b : p.bands)
                    if (b.row >= 0 && b.type != Band::Type::PageHeader && b.type != Band::Type::PageFooter && b.name != QLatin1String("SubDetail"))
                        valor = f.rows.value(b.row, QStringLiteral("GRUPO")).toString();
                if (valor.isEmpty() && !p.bandsNamed(QStringLiteral("Summary")).isEmpty()) valor = QStringLiteral("B");
                esperado << valor;
            }
            ASSERT_GE(l.pages.size(), 4);
            EXPECT_EQ(esperado.first(), QStringLiteral("A"));
            EXPECT_EQ(esperado.last(), QStringLiteral("B"));
            EXPECT_FALSE(l.pages.last().bandsNamed(QStringLiteral("Summary")).isEmpty());
            EXPECT_TRUE(l.pages.last().bandsNamed(QStringLiteral("GroupFooter")).isEmpty()) << "the summary has a page of its own";
            for (int p = 0; p < l.pages.size(); ++p) {
                const LaidPage& page = l.pages[p];
                const QVector<LaidItem> nomes = page.itemsNamed(QStringLiteral("NomeGrupo"));
                // A page is its value's first page when the value differs from the previous
                // page's. Only those pages show the header when reprinting is off.
                const bool primeira = p == 0 || esperado[p] != esperado[p - 1];
                if (!reimprime && !primeira) {
                    EXPECT_TRUE(nomes.isEmpty()) << "page " << p + 1;
                    continue;
                }
                ASSERT_EQ(nomes.size(), 1) << "page " << p + 1;
                EXPECT_EQ(nomes[0].text, esperado[p]) << "page " << p + 1;
                // The page header is given the row of the value the page is about.
                const int linhaPagina = page.bandsNamed(QStringLiteral("PageHeader")).value(0).row;
                EXPECT_EQ(f.rows.value(linhaPagina, QStringLiteral("GRUPO")).toString(), esperado[p]) << "page " << p + 1;
                // Right under the page header, and everything else of the page under it.
                const LaidBand cabecalho = page.bandsNamed(QStringLiteral("GroupHeader")).value(0);
                // A reprinted header sits exactly at the body's top, 30 mm, like the first one,
                // and nothing else on the page starts above its bottom.
                EXPECT_DOUBLE_EQ(cabecalho.rect.top(), 30) << "page " << p + 1;
                for (const LaidBand& b : page.bands)
                    if (b.type != Band::Type::PageHeader && b.type != Band::Type::PageFooter && b.name != QLatin1String("GroupHeader"))
                        EXPECT_GE(b.rect.top(), cabecalho.rect.bottom() - kEps) << "page " << p + 1 << ' ' << b.name.toStdString();
            }
            // Nothing printed twice apart from the headers, nothing lost.
            QVector<int> detalhes, sub;
            for (const LaidPage& p : l.pages) {
                detalhes += detailRows(p);
                sub += detailRows(p, QStringLiteral("SubDetail"));
            }
            // Each master row appears once, so reprinting headers never repeats a detail.
            EXPECT_EQ(detalhes.size(), f.rows.rowCount());
            if (onde == Onde::SubRelatorio) {
                EXPECT_EQ(sub.size(), 130);
                for (int i = 0; i < 130; ++i) EXPECT_EQ(sub.value(i, -1), i);
            }
            expectBandsInside(l, f.report);
        }
}

// A sub-report that starts with less room than its heading and first row need goes on to the
// next page whole; one whose title fits but not its first row takes the rows over; nothing runs
// into the page footer.
TEST(Engine, ASubReportStartingAtThePageBottomGoesOnToTheNextPage)
{
    // folga is the space left under the master detail when the sub-report starts. Each case gives
    // less room than the sub-report's first printable part needs.
    struct Caso {
        const char* nome;
        bool cabecalho;   // a column heading (6 mm)
        bool titulo;      // a title band (3 mm)
        Report::ColumnOrder ordem;
        double folga;     // room left on the page where the sub-report starts
    };
    // The first row needs 5 mm, on top of a 6 mm heading or a 3 mm title. So the cases need 11 >
    // 8, 5 > 4, 3 + 5 > 5, 11 > 8 and 3 + 5 > 5.
    const Caso casos[] = {
        {"heading, 8 mm left", true, false, Report::ColumnOrder::DownThenAcross, 8},
        {"no heading, 4 mm left", false, false, Report::ColumnOrder::DownThenAcross, 4},
        {"title fits, first row does not", false, true, Report::ColumnOrder::DownThenAcross, 5},
        {"across, heading, 8 mm left", true, false, Report::ColumnOrder::AcrossThenDown, 8},
        {"across, title fits, first row does not", false, true, Report::ColumnOrder::AcrossThenDown, 5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Fixture f(1);
        // The body runs from 30 to 277 mm: the master detail leaves `folga` under it.
        f.report.detail.height = 247 - c.folga;
        auto sub = std::make_shared<Report>();
        TableDataSource itens({QStringLiteral("LOTE")});
        for (int i = 0; i < 12; ++i) itens.append({QStringLiteral("L%1").arg(i)});
        sub->data = &itens;
        sub->columns = 2;
        sub->columnOrder = c.ordem;
        if (c.cabecalho) {
            sub->columnHeader.height = 6;
            sub->columnHeader.add(Element::label(QStringLiteral("Cab"), {0, 0, 10, 6}, QStringLiteral("Lote")));
        }
        if (c.titulo) {
            sub->titleBand.height = 3;
            sub->titleBand.add(Element::label(QStringLiteral("Titulo"), {0, 0, 40, 3}, QStringLiteral("Totais")));
        }
        sub->detail.name = QStringLiteral("SubDetail");
        sub->detail.height = 5;
        sub->detail.add(Element::dataText(QStringLiteral("LOTE"), {0, 0, 10, 5}, QStringLiteral("LOTE")));
        // The sub-report is placed at the master detail's bottom, 247 - folga mm into the body,
        // with only folga mm left below it.
        f.report.detail.add(Element::sub(QStringLiteral("Sub"), {0, 247 - c.folga, 190, 0}, sub));
        const Layout l = Engine(f.report).run();
        ASSERT_EQ(l.pages.size(), 2);
        // Page 1 keeps neither a row nor a heading of the sub-report. A title that fit there is
        // not tested here.
        EXPECT_TRUE(l.pages[0].bandsNamed(QStringLiteral("SubDetail")).isEmpty());
        EXPECT_TRUE(l.pages[0].bandsNamed(QStringLiteral("ColumnHeader")).isEmpty());
        EXPECT_EQ(detailRows(l.pages[1], QStringLiteral("SubDetail")).size(), 12);
        // On page 2, the rows start at the body's top, under the heading when there is one.
        EXPECT_EQ(l.pages[1].bandsNamed(QStringLiteral("SubDetail")).value(0).rect.top(), 30 + (c.cabecalho ? 6 : 0));
        expectBandsInside(l, f.report);
    }
}

// Short values such as lot codes fill a line across the columns, then the next line.
TEST(Engine, ASubReportCanFillItsColumnsAcrossFirst)
{
    // The cases go from under one line across the 10 columns up to 700 rows, which spans two
    // pages.
    for (const int n : {3, 10, 25, 700}) {
        SCOPED_TRACE(std::to_string(n) + " rows");
        Fixture f(1);
        auto sub = std::make_shared<Report>();
        TableDataSource lotes({QStringLiteral("LOTE")});
        // Codes are zero-padded to two digits, so row i reads as its own index.
        for (int i = 0; i < n; ++i) lotes.append({QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))});
        sub->data = &lotes;
        sub->columns = 10;
        sub->columnSpacing = 1;
        sub->columnOrder = Report::ColumnOrder::AcrossThenDown;
        sub->detail.name = QStringLiteral("SubDetail");
        sub->detail.height = 5;
        sub->detail.add(Element::dataText(QStringLiteral("LOTE"), {0, 0, 10, 5}, QStringLiteral("LOTE")));
        // The sub-report is 150 mm wide and starts 40 mm into the band, so its left edge is at 10
        // + 40 mm.
        f.report.detail.add(Element::sub(QStringLiteral("Sub"), {40, 10, 150, 0}, sub));
        f.report.summary.height = 5;
        f.report.summary.add(Element::label(QStringLiteral("Fim"), {0, 0, 40, 5}, QStringLiteral("Fim")));
        const Layout l = Engine(f.report).run();
        // Ten columns share 150 mm less nine 1 mm gaps, which gives 14.1 mm each.
        const double largura = (150 - 9 * 1.0) / 10;
        // Lines per page: the first page's start under the master detail, the next at the body's top.
        const int primeira = int((247 - 10) / 5), seguintes = int(247 / 5);
        int i = 0;
        for (int p = 0; p < l.pages.size(); ++p)
            for (const LaidBand& b : l.pages[p].bandsNamed(QStringLiteral("SubDetail"))) {
                EXPECT_EQ(b.row, i);
                // Across-first filling puts row i in column i % 10 and on line i / 10.
                EXPECT_EQ(b.column, i % 10) << "row " << i;
                EXPECT_NEAR(b.rect.left(), 10 + 40 + (i % 10) * (largura + 1), 1e-6) << "row " << i;
                const int linha = i / 10;
                const int naPagina = p == 0 ? linha : linha - primeira - (p - 1) * seguintes;
                EXPECT_NEAR(b.rect.top(), (p == 0 ? 40 : 30) + naPagina * 5, 1e-6) << "row " << i;
                ++i;
            }
        EXPECT_EQ(i, n);
        const int linhas = (n + 9) / 10;
        // Lines are rounded up, so 700 rows make 70 lines: 47 on page 1 and 23 on page 2, giving 2
        // pages.
        EXPECT_EQ(l.pages.size(), linhas <= primeira ? 1 : 1 + (linhas - primeira + seguintes - 1) / seguintes);
        // What follows starts under the last line.
        double fundo = 0;
        for (const LaidBand& b : l.pages.last().bandsNamed(QStringLiteral("SubDetail"))) fundo = std::max(fundo, b.rect.bottom());
        EXPECT_NEAR(l.pages.last().bandsNamed(QStringLiteral("Summary")).value(0).rect.top(), fundo, 1e-6);
        expectBandsInside(l, f.report);
    }
}

// A text's width on one line, as the painter inks it: what a caption needs not to be cut.
TEST(Engine, TextWidthCoversTheInkedText)
{
    QFont normal;
    normal.setPointSizeF(10);
    QFont negrito = normal;
    negrito.setBold(true);
    const QString rotulo = QStringLiteral("Data/Hora/Fechamento:");
    // Bold must measure wider than regular, and the trailing colon must add width, so the measure
    // follows the actual glyphs.
    EXPECT_GT(Engine::textWidth(rotulo, negrito), Engine::textWidth(rotulo, normal));
    EXPECT_GT(Engine::textWidth(rotulo, normal), Engine::textWidth(QStringLiteral("Data/Hora/Fechamento"), normal));
    EXPECT_DOUBLE_EQ(Engine::textWidth(QString(), normal), 0);
    // 10 points are 3.5 mm: a 21-character caption takes several centimetres.
    EXPECT_GT(Engine::textWidth(rotulo, normal), 30);
    // The bounds confirm the result is in millimetres: 21 characters at about 3.5 mm of font size
    // fall between 30 and 60 mm.
    EXPECT_LT(Engine::textWidth(rotulo, normal), 60);
}

TEST(Engine, BeforePrintHandlersHideBandsAndElementsAndChangeTexts)
{
    Fixture f(10);
    // The label starts with no text; the detail handler fills it for each row.
    f.report.detail.add(Element::label(QStringLiteral("Par"), {80, 0, 30, 5}, {}));
    // IDs 4 and 7 (rows 3 and 6) drop their whole band. ID 2 keeps its band but hides VALOR, so 8
    // details show and 7 VALOR items remain.
    f.report.detail.beforePrint = [](Band& b, const PrintContext& c) {
        const int id = c.value(QStringLiteral("ID")).toInt();
        b.visible = id != 4 && id != 7;
        b.element(QStringLiteral("Par"))->text = id % 2 ? QStringLiteral("ímpar") : QStringLiteral("par");
        b.element(QStringLiteral("VALOR"))->visible = id != 2;
    };
    f.report.pageHeader.beforePrint = [](Band& b, const PrintContext& c) {
        // c.page counts from 1, as the page-1 title checked below shows.
        b.element(QStringLiteral("Titulo"))->text = QStringLiteral("Página do relatório %1").arg(c.page);
    };
    const Layout l = Engine(f.report).run();
    ASSERT_EQ(l.pages.size(), 1);
    const LaidPage& p = l.pages[0];
    EXPECT_EQ(detailRows(p), (QVector<int>{0, 1, 2, 4, 5, 7, 8, 9}));
    // Hidden details leave no gap.
    const QVector<LaidBand> dets = p.bandsNamed(QStringLiteral("Detail"));
    for (int i = 1; i < dets.size(); ++i) EXPECT_DOUBLE_EQ(dets[i].rect.top(), dets[i - 1].rect.bottom());
    const QVector<LaidItem> pares = p.itemsNamed(QStringLiteral("Par"));
    ASSERT_EQ(pares.size(), 8);
    // The first shown row is ID 1, which is odd, and the second is ID 2, which is even.
    EXPECT_EQ(pares[0].text, QStringLiteral("ímpar"));
    EXPECT_EQ(pares[1].text, QStringLiteral("par"));
    EXPECT_EQ(p.itemsNamed(QStringLiteral("VALOR")).size(), 7);
    EXPECT_EQ(p.item(QStringLiteral("Titulo"))->text, QStringLiteral("Página do relatório 1"));
}

TEST(Engine, AGrowingTextStretchesItsBandAndPushesTheNextOne)
{
    Fixture f(0);
    // Memo reads GRUPO. The rows are replaced before the run, so only the two rows appended below
    // are laid.
    f.rows.append({1, QString(), 1.0});
    f.rows.append({2, QString(), 2.0});
    Element memo = Element::dataText(QStringLiteral("Memo"), {0, 0, 40, 5}, QStringLiteral("GRUPO"));
    memo.stretch = true;
    f.report.detail.add(memo);
    f.rows.clear();
    // Sixty words in a 40 mm wide box wrap into many lines, so the band must grow beyond 20 mm.
    // "curto" keeps the plain 10 mm height.
    f.rows.append({1, QStringLiteral("palavra ").repeated(60), 1.0});
    f.rows.append({2, QStringLiteral("curto"), 2.0});
    const Layout l = Engine(f.report).run();
    const QVector<LaidBand> dets = l.pages[0].bandsNamed(QStringLiteral("Detail"));
    ASSERT_EQ(dets.size(), 2);
    EXPECT_GT(dets[0].rect.height(), 20);
    EXPECT_DOUBLE_EQ(dets[1].rect.height(), 10);
    EXPECT_DOUBLE_EQ(dets[1].rect.top(), dets[0].rect.bottom());
    // The stretched item keeps the whole text, not a cut-down version.
    EXPECT_EQ(l.pages[0].item(QStringLiteral("Memo"))->text, QStringLiteral("palavra ").repeated(60));
}

TEST(Engine, LandscapeAndMarginsSetTheBody)
{
    Fixture f(40);
    f.report.orientation = QPageLayout::Landscape;
    f.report.margins = QMarginsF(6.35, 6.35, 6.35, 19.05);
    const Layout l = Engine(f.report).run();
    // In landscape the A4 page is 297 mm wide, and the band width is that less 6.35 + 6.35 mm of
    // side margins.
    EXPECT_NEAR(l.pageSize.width(), 297, 0.5);
    EXPECT_NEAR(f.report.bandWidth(), 297 - 12.7, 0.5);
    // 210 - 6.35 - 19.05 - 20 - 10 = 154.6 mm of body: 15 details.
    ASSERT_EQ(l.pages.size(), 3);
    // At 15 details per page, 40 rows fill pages of 15, 15 and 10.
    EXPECT_EQ(detailRows(l.pages[0]).size(), 15);
    // The footer ends at the bottom margin of the 210 mm landscape height: 210 - 19.05 = 190.95
    // mm.
    EXPECT_NEAR(l.pages[0].bandsNamed(QStringLiteral("PageFooter"))[0].rect.bottom(), 210 - 19.05, 0.5);
}

TEST(TextFormat, NumbersAndDatesFollowTheirFormats)
{
    // In this locale the decimal mark is a comma and thousands are grouped with dots.
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    struct Caso { QVariant valor; const char* formato; const char* esperado; };
    const QDateTime dt(QDate(2026, 3, 4), QTime(7, 8, 9));
    // These cases cover several format features. A format can have positive, negative and zero
    // sections split by ';'. "#,0" groups thousands, "0" pads and "#" drops trailing zeros. Text
    // around the pattern is kept. In dates, "mm" after "hh" and "nn" give minutes. An empty format
    // prints integers ungrouped, fractions with only their needed digits, and date-times with
    // seconds, or the date alone at midnight. Null and text values ignore the format.
    const Caso casos[] = {
        {1234.567, "#,0.00;-#,0.00", "1.234,57"},
        {-1234.5, "#,0.00;-#,0.00", "-1.234,50"},
        {0.0, "#,0.00;-#,0.00", "0,00"},
        {5.4, "0.00", "5,40"},
        {1234567, "#,0", "1.234.567"},
        {1234567, "0", "1234567"},
        // Codes and keys print whole, without grouping; a fraction keeps its comma.
        {2024123, "", "2024123"},
        {qlonglong(123450), "", "123450"},
        {123450.0, "", "123450"},
        {5.5, "", "5,5"},
        {12.5, "Total: #,0.0 kg", "Total: 12,5 kg"},
        {0.0, "#,0.00;-#,0.00;zero", "zero"},
        {5.1, "0.0#", "5,1"},
        {5.125, "0.0#", "5,13"},
        {dt, "dd/mm/yyyy hh:mm", "04/03/2026 07:08"},
        {dt, "dd/mm/yyyy", "04/03/2026"},
        {dt, "hh:nn:ss", "07:08:09"},
        {dt, "", "04/03/2026 07:08:09"},
        {QDateTime(QDate(2026, 3, 4), QTime(0, 0)), "", "04/03/2026"},
        {QVariant(), "#,0.00", ""},
        {QStringLiteral("texto"), "#,0.00", "texto"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TextFormat::apply(c.valor, QString::fromUtf8(c.formato), pt), QString::fromUtf8(c.esperado)) << c.formato;
}

TEST(Engine, APdfExportHoldsTheReportTexts)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The check reads the PDF's text with pdftotext, so the test is skipped on machines without
    // it.
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    Fixture f(30);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
    ASSERT_TRUE(Engine::exportPdf(f.report, pdf));
    QProcess proc;
    // "-layout" keeps each page's text in place, and "-" sends it to standard output.
    proc.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(proc.waitForFinished(30000));
    const QString texto = QString::fromUtf8(proc.readAllStandardOutput());
    // 30 rows at 24 per page make two pages, each with the header title once.
    EXPECT_EQ(texto.count(QStringLiteral("Relação")), 2);
    EXPECT_TRUE(texto.contains(QStringLiteral("Página 1 de 2")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Página 2 de 2")));
    // Row 29's VALOR, 30 * 1000.5 = 30015, must be printed.
    EXPECT_TRUE(texto.contains(QStringLiteral("30.015,00")));
    // A page break sits between row 24 and 25.
    const QStringList paginas = texto.split(QChar(u'\f'));
    ASSERT_GE(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("24.012,00")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("25.012,50")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("25.012,50")));
}

// A handler that reads the page count makes the engine lay the report out again, so that it
// gets the count; otherwise one layout serves and only the "page N of M" texts get M.
TEST(Engine, OnlyAHandlerThatAsksForThePageCountCostsASecondLayout)
{
    for (const bool pergunta : {false, true}) {
        SCOPED_TRACE(pergunta ? "the handler asks" : "the handler does not ask");
        Fixture f(60);
        // PageCount prints only the total, after the "de " prefix.
        f.report.pageFooter.add(Element::sysData(QStringLiteral("Total"), {80, 0, 30, 5}, Element::Sys::PageCount, QStringLiteral("de ")));
        int chamadas = 0;
        f.report.pageHeader.beforePrint = [&](Band& b, const PrintContext& c) {
            ++chamadas;
            b.element(QStringLiteral("Titulo"))->text =
                pergunta ? QStringLiteral("Folha %1/%2").arg(c.page).arg(c.pageCount()) : QStringLiteral("Folha %1").arg(c.page);
        };
        const Layout l = Engine(f.report).run();
        ASSERT_EQ(l.pages.size(), 3);
        // The handler runs once per page header per layout, so 3 calls mean one layout and 6 mean
        // two.
        EXPECT_EQ(chamadas, pergunta ? 6 : 3);
        for (int p = 0; p < 3; ++p) {
            const LaidPage& page = l.pages[p];
            EXPECT_EQ(page.item(QStringLiteral("Titulo"))->text,
                      pergunta ? QStringLiteral("Folha %1/3").arg(p + 1) : QStringLiteral("Folha %1").arg(p + 1));
            EXPECT_EQ(page.item(QStringLiteral("Pagina"))->text, QStringLiteral("Página %1 de 3").arg(p + 1));
            // The totals are right in both cases, so system page texts do not need the second
            // layout.
            EXPECT_EQ(page.item(QStringLiteral("Total"))->text, QStringLiteral("de 3"));
        }
    }
}

// The layout in steps, a row of the report's data each, is the layout in one go, and says how
// far it is; a handler asking for the page count makes its rows count twice.
TEST(Engine, TheLayoutInStepsIsTheLayoutInOneGoAndCountsItsRows)
{
    for (const bool pergunta : {false, true}) {
        SCOPED_TRACE(pergunta ? "the handler asks for the count" : "no handler asks");
        Fixture f(60);
        if (pergunta)
            f.report.pageHeader.beforePrint = [](Band& b, const PrintContext& c) {
                b.element(QStringLiteral("Titulo"))->text = QStringLiteral("Folha %1/%2").arg(c.page).arg(c.pageCount());
            };
        const Layout inteiro = Engine(f.report).run();
        LayoutSteps passos(f.report);
        // Before the first step, the row total is still unknown and reported as 0.
        EXPECT_EQ(passos.rowsTotal(), 0);
        QVector<int> feitos;
        while (passos.step()) {
            feitos << passos.rowsDone();
            EXPECT_LE(passos.rowsDone(), passos.rowsTotal());
        }
        ASSERT_TRUE(passos.complete());
        // With two passes, each row counts once per pass: 2 * 60 = 120.
        const int total = pergunta ? 120 : 60;
        EXPECT_EQ(passos.rowsDone(), total);
        EXPECT_EQ(passos.rowsTotal(), total);
        // The start, one step a row (each pass), and the end of the first pass when there are two.
        EXPECT_EQ(feitos.size(), pergunta ? 2 + 60 + 1 + 60 : 1 + 60);
        EXPECT_TRUE(std::is_sorted(feitos.begin(), feitos.end()));
        const Layout l = passos.take();
        ASSERT_EQ(l.pages.size(), inteiro.pages.size());
        // The stepped layout must give the same texts as run(), page by page.
        for (int p = 0; p < l.pages.size(); ++p) EXPECT_EQ(l.pages[p].texts(), inteiro.pages[p].texts()) << "page " << p + 1;
    }
}

// A report written to a PDF file by a job of steps: the rows laid out, then the pages painted,
// each said as it goes; the file is the report. A cancel at any step, or a job dropped half-way,
// leaves an earlier file as it was and no other file in the folder.
TEST(PrintJob, APdfFileIsWrittenWholeAtTheEndAndACancelLeavesTheEarlierFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
    const QByteArray anterior("an earlier run's file");
    // Writes the earlier run's bytes to the target path, and reports false unless all of them were
    // written.
    const auto anteriorNoLugar = [&] {
        QFile f(pdf);
        if (!f.open(QIODevice::WriteOnly)) return false;
        return f.write(anterior) == anterior.size();
    };
    const auto conteudo = [&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // Run to its end.
    {
        ASSERT_TRUE(anteriorNoLugar());
        Fixture f(60);
        PrintJob* job = PrintJob::toPdf(f.report, pdf);
        // The test owns the job; toPdf hands back a raw pointer.
        std::unique_ptr<PrintJob> dono(job);
        QVector<std::pair<PrintJob::Stage, int>> etapas;
        QVector<std::pair<int, int>> progresso;
        QObject::connect(job, &PrintJob::stageStarted, [&](PrintJob::Stage e, int total) { etapas.append({e, total}); });
        QObject::connect(job, &PrintJob::progress, [&](int feitos, int total) { progresso.append({feitos, total}); });
        QSignalSpy fim(job, &PrintJob::finished);
        job->start();
        // start() only schedules the work, and the event loop spun by wait() below drives it.
        EXPECT_TRUE(job->running());
        // Nothing is done before the event loop turns.
        EXPECT_TRUE(progresso.isEmpty());
        ASSERT_TRUE(fim.wait(30000));
        EXPECT_EQ(job->outcome(), PrintJob::Outcome::Done);
        // Laying out starts with a total of 0, since the row count is not yet known. Painting
        // starts with the 3 pages found.
        EXPECT_EQ(etapas, (QVector<std::pair<PrintJob::Stage, int>>{{PrintJob::Stage::LayingOut, 0}, {PrintJob::Stage::Painting, 3}}));
        // Layout progress runs 0 through 60, which is 61 reports, then painting reports pages 1 to
        // 3.
        ASSERT_EQ(progresso.size(), 61 + 3);
        for (int i = 0; i <= 60; ++i) EXPECT_EQ(progresso[i], std::make_pair(i, 60));
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(progresso[60 + p], std::make_pair(p, 3));
        EXPECT_EQ(job->layout().pages.size(), 3);
        EXPECT_TRUE(conteudo().startsWith("%PDF"));
        // Only the final file remains in the folder, so any intermediate file has been removed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("relatorio.pdf")});
    }

    // Cancelled while laid out, while painted (before its last page), or dropped half-way.
    enum class Fim { CancelNaMontagem, CancelNaPintura, Descartado };
    for (const Fim caso : {Fim::CancelNaMontagem, Fim::CancelNaPintura, Fim::Descartado}) {
        SCOPED_TRACE(int(caso));
        ASSERT_TRUE(anteriorNoLugar());
        Fixture f(60);
        // A fresh job for each ending case, started with the earlier file restored.
        auto job = std::unique_ptr<PrintJob>(PrintJob::toPdf(f.report, pdf));
        bool pintando = false;
        // pintando is true once painting has started, so the progress handler can tell the two
        // stages apart.
        QObject::connect(job.get(), &PrintJob::stageStarted, [&](PrintJob::Stage e, int) { pintando = e == PrintJob::Stage::Painting; });
        // QPointer turns null when the job is deleted, which is how the dropped case sees it go.
        QPointer<PrintJob> vivo(job.get());
        int ultimo = 0;
        QObject::connect(job.get(), &PrintJob::progress, [&](int feitos, int) {
            ultimo = feitos;
            if (caso == Fim::CancelNaMontagem && !pintando && feitos == 30) job->cancel();
            if (caso == Fim::CancelNaPintura && pintando && feitos == 2) job->cancel();
            // Its screen closed with a page of the file painted.
            if (caso == Fim::Descartado && pintando && feitos == 1) job.release()->deleteLater();
        });
        QSignalSpy fim(job.get(), &PrintJob::finished);
        job->start();
        if (caso == Fim::Descartado) {
            // A dropped job never emits finished. Waiting until the QPointer is null is what lets
            // the event loop delete it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return vivo.isNull(); }, 30000));
            EXPECT_TRUE(fim.isEmpty());
        } else {
            ASSERT_TRUE(fim.wait(30000));
            EXPECT_EQ(job->outcome(), PrintJob::Outcome::Cancelled);
            // Stops between two steps: the one in hand is the last, no row or page after it.
            EXPECT_EQ(job->layout().pages.size(), caso == Fim::CancelNaPintura ? 3 : 0);
            EXPECT_EQ(ultimo, caso == Fim::CancelNaPintura ? 2 : 30);
            EXPECT_EQ(pintando, caso == Fim::CancelNaPintura);
        }
        // In every ending, the target keeps the earlier bytes and no other file is left beside it.
        EXPECT_EQ(conteudo(), anterior);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("relatorio.pdf")});
    }
}

// A file that cannot be written fails the job with the reason; a handler's exception fails it
// too and is handed back as it was thrown.
TEST(PrintJob, AFailureEndsTheJobWithItsReason)
{
    QTemporaryDir dir;
    Fixture f(10);
    // The folder does not exist, so writing the file fails.
    std::unique_ptr<PrintJob> semPasta(PrintJob::toPdf(f.report, dir.filePath(QStringLiteral("nao/existe/relatorio.pdf"))));
    // runNow() does the whole job without the event loop and returns its outcome.
    EXPECT_EQ(semPasta->runNow(), PrintJob::Outcome::Failed);
    EXPECT_FALSE(semPasta->errorText().isEmpty());

    f.report.detail.beforePrint = [](Band&, const PrintContext& c) {
        // Row 5 makes the handler throw partway through laying out.
        if (c.row == 5) throw std::runtime_error("the server went away");
    };
    const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));
    std::unique_ptr<PrintJob> job(PrintJob::toPdf(f.report, pdf));
    EXPECT_EQ(job->runNow(), PrintJob::Outcome::Failed);
    // rethrowFailure() raises the handler's exception with its original type.
    EXPECT_THROW(job->rethrowFailure(), std::runtime_error);
    EXPECT_FALSE(QFile::exists(pdf));
    // The failure leaves neither the target file nor any other file in the folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The painter places the texts of a report exactly where QPainter::drawText puts them, whatever
// their alignment, font, repetition, or whether they wrap, hold several lines or overflow.
TEST(Engine, TextsArePaintedWhereDrawTextPutsThem)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    struct Texto {
        const char* texto;
        Qt::Alignment alinhamento;
        double largura;
        bool quebra;
        bool negrito;
    };
    const Texto textos[] = {
        {"Esquerda", Qt::AlignLeft, 40, false, false},
        {"Direita", Qt::AlignRight, 40, false, false},
        {"Centro", Qt::AlignHCenter, 40, false, false},
        {"Centro", Qt::AlignHCenter, 40, false, true},
        {"5,62", Qt::AlignHCenter, 11, false, false},
        {"Embaixo", Qt::AlignRight | Qt::AlignBottom, 40, false, false},
        {"Um texto longo que não cabe na caixa", Qt::AlignRight, 20, false, false},
        {"Lote/Seq./\nBanda/", Qt::AlignHCenter, 24, false, true},
        {"Texto que quebra em linhas dentro da caixa", Qt::AlignLeft, 30, true, false},
        {"A&B", Qt::AlignLeft, 40, false, false},
        {"espaço ", Qt::AlignRight, 40, false, false},
    };
    Fixture f(0);
    // Only page-header items are painted, which makes both PDFs hold the same words.
    f.report.pageFooter.enabled = false;
    // There are no rows and the detail has no elements, so the detail adds nothing to the page.
    f.report.detail.elements.clear();
    f.report.detail.height = 15;
    for (int repeticao = 0; repeticao < 2; ++repeticao) {
        int i = 0;
        for (const Texto& t : textos) {
            // Four texts per row, 45 mm apart across and 16 mm apart down. The second repetition
            // is 50 mm lower, so the deepest box, a wrapping one of 14 mm, ends at 50 + 32 + 14 =
            // 96 mm.
            const double x = (i % 4) * 45, y = (i / 4) * 16 + repeticao * 50;
            Element e = Element::label(QStringLiteral("T%1_%2").arg(repeticao).arg(i), {x, y, t.largura, t.quebra ? 14 : 5},
                                       QString::fromUtf8(t.texto), t.alinhamento);
            e.wordWrap = t.quebra;
            e.font.setBold(t.negrito);
            // Every third text is coloured, so the pen set for each item is exercised too.
            if (i % 3 == 0) e.color = Qt::darkBlue;
            f.report.pageHeader.add(e);
            ++i;
        }
    }
    // 110 mm holds both repetitions, whose boxes end by 96 mm.
    f.report.pageHeader.height = 110;
    QTemporaryDir dir;
    const QString pelaEngine = dir.filePath(QStringLiteral("engine.pdf"));
    ASSERT_TRUE(Engine::exportPdf(f.report, pelaEngine));
    // The same items through drawText, on a writer set up as the engine sets up its own.
    const Layout l = Engine(f.report).run();
    ASSERT_EQ(l.pages.size(), 1);
    const QString pelaPainter = dir.filePath(QStringLiteral("drawtext.pdf"));
    {
        QPdfWriter writer(pelaPainter);
        writer.setResolution(300);
        Engine::setPageLayout(l, writer);
        QPainter p(&writer);
        // Factors converting millimetres to device units: dots per inch divided by 25.4.
        const double sx = writer.logicalDpiX() / 25.4, sy = writer.logicalDpiY() / 25.4;
        for (const LaidItem& it : l.pages[0].items) {
            p.setPen(it.color);
            p.setFont(it.font);
            const QRectF r(it.rect.x() * sx, it.rect.y() * sy, it.rect.width() * sx, it.rect.height() * sy);
            // The same alignment as the item, with word wrap added only where the item wraps.
            p.drawText(r, int(it.alignment) | (it.wordWrap ? int(Qt::TextWordWrap) : 0), it.text);
        }
    }
    // Collects pdftotext's "-bbox" word lines, each a word with its box, in document order.
    auto caixas = [&](const QString& pdf) {
        QProcess proc;
        proc.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(proc.waitForFinished(30000));
        QStringList palavras;
        for (const QString& linha : QString::fromUtf8(proc.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (linha.trimmed().startsWith(QLatin1String("<word"))) palavras << linha.trimmed();
        return palavras;
    };
    const QStringList esperadas = caixas(pelaPainter);
    EXPECT_GE(esperadas.size(), 40);
    // The engine's PDF must put the same words in the same boxes as drawText does.
    EXPECT_EQ(caixas(pelaEngine), esperadas);
}
