/*
 * Checks how TF_Listagem5 turns a grid's data set into a column listing: which columns fit the
 * band, when the page turns to landscape, how header labels line up with and align like their
 * fields, and how the footer moves. The fixture opens a query on a one-row table on each backend.
 * Each test hands that query to a TDBGrid or a QTableView, calls CriaRelatorio and inspects the
 * header and detail bands. The first test also runs the Engine to check the laid-out page.
 */
#include "report/Engine.h"
#include "report/TF_Listagem5.h"
#include "report/TF_Print_Form5.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/QueryModel.h"
#include "framework/TDBGrid.h"
#include "framework/TSpeedButton.h"
#include "support/TestDb.h"
#include "zanto/host_api.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

using namespace zanto;
using namespace zanto::report;

namespace {

// Four columns in data-set order, each a field name, which the bands report back in
// Element::field, and its heading text; index 3 is DOCUMENTO, the column the alignment test hides.
const QVector<db::QueryModel::Column> kColunas{{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa")},
                                              {QStringLiteral("ESPECIE"), QStringLiteral("Espécie")},
                                              {QStringLiteral("DATA"), QStringLiteral("Data")},
                                              {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")}};

class Listagem : public ::testing::TestWithParam<test::TestDb::Backend> {
protected:
    void SetUp() override
    {
        tdb = test::TestDb::create(GetParam());
        // A null TestDb means the backend could not be created: the test fails only when
        // PostgreSQL is required, and is skipped otherwise.
        if (!tdb) {
            if (test::TestDb::postgresRequired()) FAIL() << "PostgreSQL required";
            GTEST_SKIP() << "backend not available";
        }
        // The query below names the same database, so the database is created and attached to the
        // test connection before the query opens.
        base = std::make_unique<db::Database>(QStringLiteral("zt_listagem"));
        base->attach(tdb->connection());
        // A single row, with codigo_empresa 12; the first test expects exactly that value in the
        // laid-out detail and a one-page layout.
        tdb->native(QStringLiteral("insert into zanto_fis.inconsistencia_contabil_pendente (id_inconsistencia_pendente, usuario, "
                                   "codigo_empresa, data, chave, especie, documento, descricao_erro) values "
                                   "(1, 'TESTE', 12, '2026-12-15 10:20:00', 7, 'NF', 'DOC-1', 'erro')"));
        q = std::make_unique<db::Query>(QStringLiteral("zt_listagem"));
        q->sql() << QStringLiteral("select * from zanto_fis.inconsistencia_contabil_pendente");
        q->open();
    }
    void TearDown() override
    {
        // The query is released before the database it names; tdb, which holds the connection,
        // goes last, when the fixture itself is destroyed.
        q.reset();
        base.reset();
    }
    std::unique_ptr<test::TestDb> tdb;
    std::unique_ptr<db::Database> base;
    std::unique_ptr<db::Query> q;
};

// Converts the screen units the cases use for widths and gaps into band coordinates through the
// report's unit factor.
double px(double unidades) { return unidades * TF_Relatorio_Default5::kUnidade; }

} // namespace

// Column widths in screen units; the portrait band is 718 of them wide, the landscape one 1047.
TEST_P(Listagem, WideColumnsTurnThePageOnceAndColumnsThatNeverFitAreLeftOut)
{
    // One case: a width per header section, the orientation expected after CriaRelatorio and the
    // fields expected in the detail band, in order.
    struct Caso {
        const char* nome;
        QVector<int> larguras;
        bool paisagem;
        QStringList impressas;
    };
    // With a 10-unit gap before each column, four widths of 100 end at 440, inside 718; 300, 300,
    // 300, 50 end at 990, past 718 but inside 1047, so the page turns; a fourth 300 would end at
    // 1240, so it is dropped; the 1100 column exceeds 1047 even alone and is skipped, while the
    // other three still end at 730 and need landscape.
    const Caso casos[] = {
        {"fits in portrait", {100, 100, 100, 100}, false, {"CODIGO_EMPRESA", "ESPECIE", "DATA", "DOCUMENTO"}},
        {"turns once", {300, 300, 300, 50}, true, {"CODIGO_EMPRESA", "ESPECIE", "DATA", "DOCUMENTO"}},
        {"too wide after turning", {300, 300, 300, 300}, true, {"CODIGO_EMPRESA", "ESPECIE", "DATA"}},
        {"a middle column too wide even then", {300, 1100, 300, 100}, true, {"CODIGO_EMPRESA", "DATA", "DOCUMENTO"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh grid and listing per case, so widths and orientation from one case cannot leak
        // into the next.
        framework::TDBGrid grade(QStringLiteral("Grid"));
        grade.setDataSet(q.get(), kColunas);
        for (int i = 0; i < c.larguras.size(); ++i) grade.horizontalHeader()->resizeSection(i, c.larguras[i]);
        TF_Listagem5 l;
        // Footer positions taken before CriaRelatorio, as the base for measuring how far it moved
        // them.
        const QRectF rodapeAntes = l.elemento(QStringLiteral("QRSysData2")).rect;
        const QRectF emissaoAntes = l.elemento(QStringLiteral("QRLabel5")).rect;
        const QRectF sistemaAntes = l.elemento(QStringLiteral("QRLabel4")).rect;
        l.CriaRelatorio(&grade);
        EXPECT_EQ(l.QuickRep1.orientation, c.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
        QStringList impressas;
        for (const Element& e : l.DetailBand1().elements) impressas << e.field;
        EXPECT_EQ(impressas, c.impressas);
        // Header and detail are paired by index below, so both bands must hold the same number of
        // elements in the same order.
        ASSERT_EQ(l.ColumnHeaderBand1().elements.size(), l.DetailBand1().elements.size());
        for (int i = 0; i < impressas.size(); ++i) {
            const Element& rot = l.ColumnHeaderBand1().elements[i];
            const Element& txt = l.DetailBand1().elements[i];
            EXPECT_DOUBLE_EQ(rot.rect.left(), txt.rect.left());
            EXPECT_DOUBLE_EQ(rot.rect.width(), txt.rect.width());
            EXPECT_TRUE(rot.font.bold());
            // Every kept field ends inside the band width; the small epsilon absorbs rounding from
            // the unit factor.
            EXPECT_LE(txt.rect.right(), l.QuickRep1.bandWidth() + 1e-9);
        }
        // Each element 10 units to the right of the rightmost one before it.
        EXPECT_NEAR(l.ColumnHeaderBand1().elements[0].rect.left(), px(10), 1e-9);
        for (int i = 1; i < impressas.size(); ++i)
            EXPECT_NEAR(l.ColumnHeaderBand1().elements[i].rect.left(), l.ColumnHeaderBand1().elements[i - 1].rect.right() + px(10), 1e-9);
        // The four footer elements move once, 328 units, when the page turns; the rest stays.
        const double mov = c.paisagem ? px(328) : 0;
        EXPECT_NEAR(l.elemento(QStringLiteral("QRSysData2")).rect.left(), rodapeAntes.left() + mov, 1e-9);
        EXPECT_NEAR(l.elemento(QStringLiteral("QRLabel5")).rect.left(), emissaoAntes.left() + mov, 1e-9);
        // QRLabel4 is not one of the moved footer elements and keeps its place even in landscape.
        EXPECT_NEAR(l.elemento(QStringLiteral("QRLabel4")).rect.left(), sistemaAntes.left(), 1e-9);
        EXPECT_LE(l.elemento(QStringLiteral("QRSysData2")).rect.right(), l.QuickRep1.bandWidth() + 1e-9);

        // The laid-out page carries the row and the moved footer.
        l.carregaLogo = [] { return QImage(); };
        const Layout lay = Engine(l.QuickRep1).run();
        ASSERT_EQ(lay.pages.size(), 1);
        const LaidPage& p = lay.pages[0];
        ASSERT_TRUE(p.item(QStringLiteral("QRDBText_CODIGO_EMPRESA")));
        EXPECT_EQ(p.item(QStringLiteral("QRDBText_CODIGO_EMPRESA"))->text, QStringLiteral("12"));
        // Positions on the laid-out page sit 10 units right of the band coordinates, so the footer
        // is expected at its old left plus 10 plus the move.
        EXPECT_NEAR(p.item(QStringLiteral("QRSysData2"))->rect.left(), 10 + rodapeAntes.left() + mov, 1e-9);
        EXPECT_EQ(p.item(QStringLiteral("QRSysData2"))->text, QStringLiteral("1"));
        // Neither shape element appears on the laid-out page.
        EXPECT_FALSE(p.item(QStringLiteral("QRShape2")));
        EXPECT_FALSE(p.item(QStringLiteral("ShapeRodape")));
    }
}

TEST_P(Listagem, AlignmentFollowsTheFieldTypeAndTheKindOfGrid)
{
    // Maps each detail field to its horizontal alignment and, along the way, checks that each
    // header label carries its column's alignment.
    auto alinhamentos = [](TF_Listagem5& l) {
        QMap<QString, Qt::Alignment> out;
        for (const Element& e : l.DetailBand1().elements) out[e.field] = e.alignment & Qt::AlignHorizontal_Mask;
        for (int i = 0; i < l.ColumnHeaderBand1().elements.size(); ++i)
            EXPECT_EQ(l.ColumnHeaderBand1().elements[i].alignment & Qt::AlignHorizontal_Mask,
                      l.DetailBand1().elements[i].alignment & Qt::AlignHorizontal_Mask);
        return out;
    };
    framework::TDBGrid grade(QStringLiteral("Grid"));
    grade.setDataSet(q.get(), kColunas);
    // DOCUMENTO is hidden to see whether each kind of source honours hidden columns.
    grade.setColumnHidden(3, true);
    TF_Listagem5 simples;
    simples.CriaRelatorio(&grade);
    auto a = alinhamentos(simples);
    // From the plain grid only CODIGO_EMPRESA aligns right; ESPECIE and DATA align left.
    EXPECT_EQ(a.value(QStringLiteral("CODIGO_EMPRESA")), Qt::AlignRight);
    EXPECT_EQ(a.value(QStringLiteral("ESPECIE")), Qt::AlignLeft);
    EXPECT_EQ(a.value(QStringLiteral("DATA")), Qt::AlignLeft);
    EXPECT_TRUE(a.contains(QStringLiteral("DOCUMENTO")));   // the plain grid lists hidden columns too

    QTableView visao;
    db::QueryModel modelo(q.get());
    modelo.setColumns(kColunas);
    visao.setModel(&modelo);
    visao.setColumnHidden(3, true);
    // Both view kinds right-align all three visible columns; only Tabela still lists the hidden
    // DOCUMENTO, while TabelaBandas leaves it out.
    for (const auto tipo : {TF_Listagem5::Visao::Tabela, TF_Listagem5::Visao::TabelaBandas}) {
        TF_Listagem5 l;
        l.CriaRelatorio(&visao, tipo);
        a = alinhamentos(l);
        EXPECT_EQ(a.value(QStringLiteral("CODIGO_EMPRESA")), Qt::AlignRight);
        EXPECT_EQ(a.value(QStringLiteral("ESPECIE")), Qt::AlignRight);
        EXPECT_EQ(a.value(QStringLiteral("DATA")), Qt::AlignRight);
        EXPECT_EQ(a.contains(QStringLiteral("DOCUMENTO")), tipo == TF_Listagem5::Visao::Tabela);
    }

    // Without a data set nothing is added.
    QTableView vazia;
    TF_Listagem5 nada;
    nada.CriaRelatorio(&vazia, TF_Listagem5::Visao::Tabela);
    EXPECT_TRUE(nada.DetailBand1().elements.isEmpty());
}

// Runs each test once per backend listed in ZANTO_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Backends, Listagem, ZANTO_BACKENDS);
