/*
 * Tests imprimirLayoutZPL, which fills a zanto_ven.layout_exp template from the rows of its data
 * SQL and sends each label to a port. LayoutZplSubstitution seeds its own database per backend and
 * case and compares the text one template leaves in a file. LayoutZplTest uses the label station
 * fixture: it inserts layouts through layout(), reads the written file with printed() and the
 * data_utilizacao stamp with used(). Failed checks are caught as LabelError and reduced to their
 * message by failure(). The remaining cases cover the station's resolution setting, loopback
 * network printers and a port that cannot be opened.
 */
#include "labels/LabelError.h"
#include "labels/LayoutZpl.h"

#include "LabelTestSupport.h"
#include "db/Database.h"
#include "db/ModuleDatabaseName.h"
#include "db/Params.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanto;
using namespace zanto::labels;
using db::FieldType;
using db::Param;
using test::TestDb;

namespace {

// Every label run in these cases writes to a file in the fixture's temporary folder, which
// printed() reads back.
class LayoutZplTest : public test::EstacaoEtiquetas {
protected:
    void SetUp() override
    {
        test::EstacaoEtiquetas::SetUp();
        // A fatal failure or a skip inside the base SetUp only returns from that call, so this
        // stops the derived SetUp from going on.
        if (HasFatalFailure() || IsSkipped()) return;
        port = dir.filePath(QStringLiteral("etiqueta.prn"));
    }

    // A layout with the three templates.
    void layout(double id, const QString& sql, const QVariant& z203, const QVariant& z300 = QStringLiteral("300:<<D>>"),
                const QVariant& z600 = QStringLiteral("600:<<D>>"), int novo = 1)
    {
        // Inserts an active layout. By default the 300 and 600 dpi templates just prefix the
        // description, so the printed prefix shows which column was chosen. novo goes to
        // novo_layout; 602, stored with 0, is reported as not found.
        db->exec(QStringLiteral("INSERT INTO zanto_ven.layout_exp (id_layout_exp, descricao, sql, layout_etiqueta, layout_etiqueta_300dpi, "
                                "layout_etiqueta_600dpi, novo_layout, ativo) VALUES (:id, 'teste', :s, :a, :b, :c, :n, 1)"),
                 {Param(QStringLiteral("id"), FieldType::Float, id), Param(QStringLiteral("s"), FieldType::String, sql),
                  Param(QStringLiteral("a"), FieldType::String, z203), Param(QStringLiteral("b"), FieldType::String, z300),
                  Param(QStringLiteral("c"), FieldType::String, z600), Param(QStringLiteral("n"), FieldType::Float, double(novo))});
    }
    QString printed() const
    {
        QFile f(port);
        // A missing file means nothing was written, which gives a result no label text produces.
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<nothing>");
        return QString::fromUtf8(f.readAll());
    }
    bool used(double id)
    {
        // True once the run has stamped data_utilizacao on the layout.
        return !db->selectValue(QStringLiteral("SELECT data_utilizacao FROM zanto_ven.layout_exp WHERE id_layout_exp = :id"),
                                {Param(QStringLiteral("id"), FieldType::Float, id)})
                    .isNull();
    }
    // An empty resolucao leaves the choice to the station's setting, and an empty sql keeps the
    // layout's own SQL.
    QString failure(const TParametrosEtiquetaList& p, double id, const QString& resolucao = {}, const QString& sql = {})
    {
        try {
            // The return value is ignored; a run that throws nothing yields "<no error>".
            imprimirLayoutZPL(p, port, sql, id, resolucao);
        } catch (const LabelError& e) {
            return e.message();
        }
        return QStringLiteral("<no error>");
    }
    void station(const QVariant& code)
    {
        // Sets company 1's printer resolution code. The cases use 1, 2 and 3 for 203, 300 and 600
        // dpi, and null or 9 as codes that match none.
        db->exec(QStringLiteral("UPDATE zanto_pcp.parametro_balanca SET resolucao_impressora_zebra = :r WHERE codigo_empresa = 1"),
                 {Param(QStringLiteral("r"), FieldType::String, code)});
    }

    QString port;
    // An empty parameter list, for data SQL that takes no parameter.
    TParametrosEtiquetaList none;
};

// One row from a table of the plant: the data SQL has a parameter and the values are typed by
// the database.
const QString kOneRow = QStringLiteral("SELECT descricao D, codigo_empresa, sif FROM zanto_fis.empresa e, zanto_ven.layout_exp l "
                                       "WHERE e.codigo_empresa = 1 AND l.id_layout_exp = :id");

} // namespace

// One substitution case: the data SQL, the template, and the exact text expected in the file
// before the CR LF the port adds. The expected text is null when no file may be created.
struct SubstitutionCase {
    const char* name;
    const char* sql;
    const char* modelo;
    const char* expected; // null: nothing sent
};

// Backend and case are combined in the parameter, and each run builds its own seeded database
// without the station fixture.
class LayoutZplSubstitution : public ::testing::TestWithParam<std::tuple<TestDb::Backend, SubstitutionCase>> {};

TEST_P(LayoutZplSubstitution, FillsTheTemplateFromTheDataSql)
{
    const auto& [backend, c] = GetParam();
    auto tdb = TestDb::createSeeded(backend);
    ZANTO_REQUIRE_DB(tdb);
    db::Database db(QString(db::kDataBase));
    db.attach(tdb->connection());
    // The description "Etiqueta ^XZ" holds a caret so the caret case can print it through column
    // D.
    db.exec(QStringLiteral("INSERT INTO zanto_ven.layout_exp (id_layout_exp, descricao, sql, layout_etiqueta, novo_layout) "
                           "VALUES (500, 'Etiqueta ^XZ', :s, :z, 1)"),
            {Param(QStringLiteral("s"), FieldType::String, QString::fromUtf8(c.sql)),
             Param(QStringLiteral("z"), FieldType::String, QString::fromUtf8(c.modelo))});
    QTemporaryDir dir;
    const QString port = dir.filePath(QStringLiteral("out.prn"));
    TParametrosEtiquetaList p;
    // The entry ID binds the SQL's :id, so names match regardless of case.
    p.Add(QStringLiteral("ID"), 500.0, FieldType::Float);
    // Resolution 1 selects layout_etiqueta, the only template column filled here.
    EXPECT_TRUE(imprimirLayoutZPL(p, port, {}, 500, QStringLiteral("1")));
    QFile f(port);
    if (!c.expected) {
        EXPECT_FALSE(f.exists());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The port appends CR LF after the label.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QString::fromUtf8(c.expected) + QStringLiteral("\r\n"));
}

// Markers are upper-case column names inside << >>. A lower-case marker is left as written, a null
// column gives empty text, and a caret from the data is written in the escaped ^FH form. The
// UNICODE form turns the column into the text the expected output shows, and a label blank after
// filling writes no file.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutZplSubstitution,
    ::testing::Combine(
        ::testing::Values(TestDb::Backend::Sqlite, TestDb::Backend::Postgres),
        ::testing::Values(
            SubstitutionCase{"Columns", "SELECT descricao D, id_layout_exp ID FROM zanto_ven.layout_exp WHERE id_layout_exp = :id",
                             "^XA^FO1,1^FD<<ID>>^FS^XZ", "^XA^FO1,1^FD500^FS^XZ"},
            SubstitutionCase{"CaretFromTheDatabasePrintsAsText", "SELECT descricao D FROM zanto_ven.layout_exp WHERE id_layout_exp = :id",
                             "^XA^FO1,1^FD<<D>>^FS^XZ", "^XA^FO1,1^FH^FDEtiqueta _5EXZ^FS^XZ"},
            SubstitutionCase{"LowerCaseMarkerAlone", "SELECT descricao D FROM zanto_ven.layout_exp WHERE id_layout_exp = :id",
                             "^FD<<d>>^FS", "^FD<<d>>^FS"},
            SubstitutionCase{"UnicodeMarker", "SELECT '4F006C00E100' P FROM zanto_ven.layout_exp WHERE id_layout_exp = :id",
                             "^FD<<UNICODE P>> <<P>>^FS", "^FDOlá 4F006C00E100^FS"},
            SubstitutionCase{"NullGivesEmpty",
                             "SELECT CASE WHEN 1 = 0 THEN 'x' END N, descricao D FROM zanto_ven.layout_exp WHERE id_layout_exp = :id",
                             "^FD[<<N>>]^FS", "^FD[]^FS"},
            SubstitutionCase{"BlankLabelSendsNothing",
                             "SELECT CASE WHEN 1 = 0 THEN 'x' END N FROM zanto_ven.layout_exp WHERE id_layout_exp = :id", " <<N>>\r\n",
                             nullptr})),
    [](const auto& i) {
        // Test names join the case name and the backend, for example Columns_Sqlite.
        return std::string(std::get<1>(i.param).name) + (std::get<0>(i.param) == TestDb::Backend::Sqlite ? "_Sqlite" : "_Postgres");
    });

TEST_P(LayoutZplTest, ChecksAndTheirMessages)
{
    // 601 is the valid layout. 602 has novo_layout 0, 603 a blank SQL, 604 blank or null
    // templates, and 605 an extra :Nome parameter.
    layout(601, kOneRow, QStringLiteral("203:<<D>>"));
    layout(602, kOneRow, QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), 0);
    layout(603, QStringLiteral(" \r\n "), QStringLiteral("x"));
    layout(604, kOneRow, QStringLiteral("  "), QStringLiteral(" "), QVariant());
    layout(605, QStringLiteral("SELECT descricao D FROM zanto_ven.layout_exp WHERE id_layout_exp = :id AND descricao <> :Nome"),
           QStringLiteral("<<D>>"));
    TParametrosEtiquetaList id;
    id.Add(QStringLiteral("id"), 601.0, FieldType::Float);
    // 999 has no row, and 602 gets the same not-found message because of its novo_layout 0.
    EXPECT_EQ(failure(id, 999), QStringLiteral("Layout Etiqueta (999) não localizado. Por favor verifique."));
    EXPECT_EQ(failure(id, 602), QStringLiteral("Layout Etiqueta (602) não localizado. Por favor verifique."));
    EXPECT_EQ(failure(id, 603), QStringLiteral("O campo Comando SQL do Layout Etiqueta (603) está vazio. Por favor verifique."));
    // Codes 1, 2 and 3 select the 203, 300 and 600 dpi columns, so each empty one is named in
    // turn.
    EXPECT_EQ(failure(id, 604, QStringLiteral("1")), QStringLiteral("O campo Código ZPL 203 dpi do Layout Etiqueta (604) está vazio. Por favor verifique."));
    EXPECT_EQ(failure(id, 604, QStringLiteral("2")), QStringLiteral("O campo Código ZPL 300 dpi do Layout Etiqueta (604) está vazio. Por favor verifique."));
    EXPECT_EQ(failure(id, 604, QStringLiteral("3")), QStringLiteral("O campo Código ZPL 600 dpi do Layout Etiqueta (604) está vazio. Por favor verifique."));
    // Only the selected template is checked.
    EXPECT_EQ(failure(id, 601, QStringLiteral("2")), QStringLiteral("<no error>"));
    // Code 2 printed the 300 dpi template filled from D, which is 'teste'.
    EXPECT_EQ(printed(), QStringLiteral("300:teste\r\n"));
    // No entry binds :Nome, so the SQL is rejected before anything prints.
    EXPECT_EQ(failure(id, 605), QStringLiteral("Parâmetro (Nome) informado no SQL do Layout de Etiqueta (605) não previsto na Rotina de Impressão"));
    // No parameter in the SQL needs no entry; entries the SQL does not use are accepted.
    EXPECT_EQ(failure(none, 601, QStringLiteral("1"), QStringLiteral("SELECT 'x' D FROM dual")), QStringLiteral("<no error>"));
    EXPECT_EQ(printed(), QStringLiteral("203:x\r\n"));
    TParametrosEtiquetaList bad;
    // "abc" cannot be taken as a Float. The message names the parameter as spelled in the SQL and
    // gives the type as its enum number.
    bad.Add(QStringLiteral("ID"), QStringLiteral("abc"), FieldType::Float);
    EXPECT_EQ(failure(bad, 601), QStringLiteral("Atenção Problemas no parâmetro id com valor abc e tipo de dados %1").arg(int(FieldType::Float)));
    TParametrosEtiquetaList badDate;
    badDate.Add(QStringLiteral("ID"), QStringLiteral("ontem"), FieldType::DateTime);
    EXPECT_EQ(failure(badDate, 601), QStringLiteral("Atenção Problemas no parâmetro id com valor ontem e tipo de dados %1").arg(int(FieldType::DateTime)));
    EXPECT_FALSE(used(605)); // nothing is recorded for a failed check
}

TEST_P(LayoutZplTest, ResolutionOfTheStation)
{
    layout(610, kOneRow, QStringLiteral("203:<<D>>"));
    TParametrosEtiquetaList p;
    p.Add(QStringLiteral("ID"), 610.0, FieldType::Float);
    struct R { QVariant code; const char* expected; };
    // Each run rewrites the same file, so printed() shows only the latest label: 1, 2 and 3 give
    // the 203, 300 and 600 prefixes.
    const R cases[] = {{QStringLiteral("1"), "203:teste\r\n"}, {QStringLiteral("2"), "300:teste\r\n"}, {QStringLiteral("3"), "600:teste\r\n"}};
    for (const R& r : cases) {
        station(r.code);
        ASSERT_TRUE(imprimirLayoutZPL(p, port, {}, 610, {}));
        EXPECT_EQ(printed(), QString::fromUtf8(r.expected)) << r.code.toString().toStdString();
    }
    // A replacement code wins over the station's.
    ASSERT_TRUE(imprimirLayoutZPL(p, port, {}, 610, QStringLiteral("1")));
    EXPECT_EQ(printed(), QStringLiteral("203:teste\r\n"));
    // No row for the station: 203 dpi.
    db->exec(QStringLiteral("DELETE FROM zanto_pcp.parametro_balanca_item WHERE id_parametro_balanca IN "
                            "(SELECT id_parametro_balanca FROM zanto_pcp.parametro_balanca WHERE codigo_empresa = 1)"));
    db->exec(QStringLiteral("DELETE FROM zanto_pcp.parametro_balanca WHERE codigo_empresa = 1"));
    // Removed so the check below sees a fresh write, not the earlier 203 label.
    QFile::remove(port);
    ASSERT_TRUE(imprimirLayoutZPL(p, port, {}, 610, {}));
    EXPECT_EQ(printed(), QStringLiteral("203:teste\r\n"));
}

TEST_P(LayoutZplTest, UnknownResolutionPrintsNothingButRecordsTheUse)
{
    layout(611, kOneRow, QStringLiteral("203:<<D>>"));
    TParametrosEtiquetaList p;
    p.Add(QStringLiteral("ID"), 611.0, FieldType::Float);
    // Null and 9 both match no template. Each pass clears the stamp first, so used() reflects that
    // pass alone.
    for (const QVariant& code : {QVariant(), QVariant(QStringLiteral("9"))}) {
        station(code);
        db->exec(QStringLiteral("UPDATE zanto_ven.layout_exp SET data_utilizacao = NULL WHERE id_layout_exp = 611"));
        // The run still returns true and stamps the layout, although no file is written.
        EXPECT_TRUE(imprimirLayoutZPL(p, port, {}, 611, {}));
        EXPECT_EQ(printed(), QStringLiteral("<nothing>"));
        EXPECT_TRUE(used(611));
    }
}

TEST_P(LayoutZplTest, OneLabelPerRowToANetworkPrinter)
{
    // 620's SQL gives one row per layout from :desde upward, in id order; 621 and 622 exist only
    // to add two more rows.
    layout(620, QStringLiteral("SELECT descricao D, id_layout_exp ID FROM zanto_ven.layout_exp WHERE id_layout_exp >= :desde ORDER BY id_layout_exp"),
           QStringLiteral("^XA^FD<<ID>>:<<D>>^FS^XZ"));
    layout(621, QStringLiteral("SELECT 1 X FROM dual"), QStringLiteral("x"));
    layout(622, QStringLiteral("SELECT 1 X FROM dual"), QStringLiteral("x"));
    test::LoopbackPrinter printer;
    TParametrosEtiquetaList p;
    p.Add(QStringLiteral("DESDE"), 620.0, FieldType::Float);
    // Each row is a separate connection to the loopback printer, and each label ends in CR LF.
    EXPECT_TRUE(imprimirLayoutZPL(p, printer.port(), {}, 620, QStringLiteral("1")));
    EXPECT_EQ(printer.jobs(), (QVector<QByteArray>{"^XA^FD620:teste^FS^XZ\r\n", "^XA^FD621:teste^FS^XZ\r\n", "^XA^FD622:teste^FS^XZ\r\n"}));
    EXPECT_TRUE(used(620));
    // The replacement SQL runs instead of the layout's; no row prints nothing and records nothing.
    db->exec(QStringLiteral("UPDATE zanto_ven.layout_exp SET data_utilizacao = NULL"));
    // 1 = :desde is false with 620, so the replacement SQL returns no row and sends no label.
    EXPECT_TRUE(imprimirLayoutZPL(p, printer.port(), QStringLiteral("SELECT 'x' D, 1 ID FROM dual WHERE 1 = :desde"), 620, QStringLiteral("1")));
    EXPECT_TRUE(printer.jobs().isEmpty());
    EXPECT_FALSE(used(620));
}

TEST_P(LayoutZplTest, PortFailureStopsTheRun)
{
    layout(630, kOneRow, QStringLiteral("<<D>>"));
    TParametrosEtiquetaList p;
    p.Add(QStringLiteral("ID"), 630.0, FieldType::Float);
    // A file under folders that do not exist cannot be opened as a port.
    const QString bad = dir.filePath(QStringLiteral("missing/folder/x.prn"));
    try {
        imprimirLayoutZPL(p, bad, {}, 630, QStringLiteral("1"));
        // Reached only if the run returned without throwing.
        FAIL() << "no error";
    } catch (const LabelError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Problemas ao abrir conexão com a porta ") + bad + QStringLiteral(" da impressora !"));
    }
    // A port failure leaves the layout unstamped.
    EXPECT_FALSE(used(630));
}

INSTANTIATE_TEST_SUITE_P(Backends, LayoutZplTest, ZANTO_BACKENDS);
