/*
 * Runs on each backend, sending hostile strings through three routes into SQL: the filter builder,
 * the search bar's WHERE line and a plain bound parameter. Row counts are checked against a table
 * that holds each hostile text once, plus "comum". After every string the table must still hold
 * all its rows. At the end each stored text is read back unchanged, in insert order.
 */
#include "support/TestDb.h"
#include "framework/ClausulasSql.h"
#include "framework/CondicaoPesquisa.h"
#include "framework/ConstrutorFiltro.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "erp/ErpRoutines.h"

#include <gtest/gtest.h>

using namespace zanto;
using namespace zanto::framework;
using zanto::test::TestDb;

namespace {

// Texts that would change a statement if they reached it as SQL.
const QStringList Hostile = {
    QStringLiteral("'; DROP TABLE zanto.clausula_in; --"),
    QStringLiteral("\\' OR 1=1 --"),
    QStringLiteral("\\'; DELETE FROM zanto.clausula_in; --"),
    QStringLiteral("%' OR '1'='1"),
    QStringLiteral("x\"); DELETE FROM zanto.clausula_in; --"),
    QStringLiteral("a\\b\\\\c\\"),
    QStringLiteral("' OR ''='"),
    QStringLiteral("ção 漢字 🐂 ünï"),
};
// Same kind of texts that no row holds.
const QStringList Absent = {QStringLiteral("' OR 1=1 --"), QStringLiteral("\\' OR chave > 0 --"), QStringLiteral("comum' --"),
                            QStringLiteral("\\")};

// Filter values, search texts and bound values reach the database as values only: the table
// survives and a comparison finds what a literal comparison finds. On PostgreSQL the database's
// default is set to the old quoting rule (backslash escapes), which the session must not follow.
class InjectionTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void SetUp() override
    {
        erp::registerRoutines();
        tdb = TestDb::create(GetParam());
        ZANTO_REQUIRE_DB(tdb);
        // ALTER DATABASE ... SET applies only to sessions opened later, which is why openAnother()
        // comes after these two statements.
        if (GetParam() == TestDb::Backend::Postgres) {
            tdb->native(QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings TO off").arg(tdb->url().databaseName));
            tdb->native(QStringLiteral("ALTER DATABASE %1 SET escape_string_warning TO off").arg(tdb->url().databaseName));
        }
        connection = tdb->openAnother();
        db = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        db->attach(connection);
        // Row i gets numero i + 1, so the 8 hostile texts take 1 to 8 and "comum" takes 9.
        // Ordering by numero then gives back the insert order checked at the end, and total is 9.
        const QStringList rows = QStringList(Hostile) << QStringLiteral("comum");
        for (int i = 0; i < rows.size(); ++i)
            db->exec(QStringLiteral("insert into zanto.clausula_in (chave, numero, caracter) values (1, :n, :c)"),
                     {db::Param(QStringLiteral("n"), db::FieldType::Float, i + 1), db::Param(QStringLiteral("c"), db::FieldType::String, rows[i])});
        total = int(rows.size());
    }
    void TearDown() override
    {
        db.reset();
        if (!connection.isEmpty()) db::Database::closeConnection(connection);
        tdb.reset();
    }
    // Opens a framework query with the given lines, copies each param onto the parameter of the
    // same name, and returns how many rows came back.
    int rows(const QStringList& sql, const db::Params& params = {})
    {
        db::Query q;
        q.setSql(sql);
        for (const db::Param& p : params) q.paramByName(p.name()) = p;
        q.open();
        return q.recordCount();
    }
    int tableRows() { return db->selectValue(QStringLiteral("select count(*) from zanto.clausula_in")).toInt(); }

    std::unique_ptr<TestDb> tdb;
    QString connection;
    std::unique_ptr<db::Database> db;
    int total = 0;
};

TEST_P(InjectionTest, HostileTextsStayValues)
{
    const QStringList lista = {QStringLiteral("select chave, numero, caracter from zanto.clausula_in"), ClausulasSql::MarcadorWhere,
                               ClausulasSql::MarcadorOrderBy, QStringLiteral("order by numero")};
    // The builder asks for each column's type; only CARACTER is text, so only it takes the
    // text-literal path.
    auto tipo = [](const QString& campo) {
        return campo == QLatin1String("CARACTER") ? db::FieldType::String : db::FieldType::Float;
    };
    for (const QString& v : QStringList(Hostile) + Absent) {
        SCOPED_TRACE(v.toStdString());
        // Each Hostile text is stored exactly once and each Absent text never, so an equality
        // finds 1 or 0 rows. For example, "' OR 1=1 --" gives 0, and DIFERENTE must then give all
        // 9.
        const int equal = Hostile.contains(v) ? 1 : 0;
        try {
            // The filter builder writes text values as literals.
            const auto igual = ConstrutorFiltro::construir(lista, {{QStringLiteral("E"), QStringLiteral("CARACTER"), QStringLiteral("IGUAL"), v, {}}}, tipo);
            EXPECT_EQ(rows(igual.linhas + igual.orderBy, igual.datas), equal);
            const auto diferente = ConstrutorFiltro::construir(
                lista, {{QStringLiteral("E"), QStringLiteral("CARACTER"), QStringLiteral("DIFERENTE"), v, {}}}, tipo);
            EXPECT_EQ(rows(diferente.linhas + diferente.orderBy, diferente.datas), total - equal);
            // ENTRE with both bounds equal to v is a one-value range, so it must match the same
            // count as IGUAL.
            const auto entre = ConstrutorFiltro::construir(lista, {{QStringLiteral("E"), QStringLiteral("CARACTER"), QStringLiteral("ENTRE"), v, v}}, tipo);
            EXPECT_EQ(rows(entre.linhas + entre.orderBy, entre.datas), equal);

            // The search bar binds its text.
            QStringList busca = {QStringLiteral("SELECT * FROM ("), lista[0], QStringLiteral(") PESQUISA"), ClausulasSql::MarcadorWhere,
                                 ClausulasSql::MarcadorOrderBy};
            // linhaWhere puts the text to bind into valor, and it is bound below under
            // CondicaoPesquisa::Parametro.
            QString valor;
            CondicaoPesquisa::aplicar(busca, CondicaoPesquisa::linhaWhere(QStringLiteral("CARACTER"), true, CondicaoPesquisa::Identico,
                                                                          CondicaoPesquisa::Igual, v, &valor));
            EXPECT_EQ(rows(busca, {db::Param(CondicaoPesquisa::Parametro, db::FieldType::String, valor)}), equal);

            // A bound parameter.
            EXPECT_EQ(db->selectValue(QStringLiteral("select count(*) from zanto.clausula_in where caracter = :v"),
                                      {db::Param(QStringLiteral("v"), db::FieldType::String, v)}).toInt(), equal);
        } catch (const db::DbError& e) {
            // A database error, such as a statement broken by a stray quote, fails this text but
            // lets the table check and the remaining texts still run.
            ADD_FAILURE() << e.what();
        }
        // Checked after every text, so any drop or delete is pinned to the text that caused it.
        EXPECT_EQ(tableRows(), total);
    }
    // Stored exactly as given.
    for (const QString& v : Hostile)
        EXPECT_EQ(db->selectValue(QStringLiteral("select count(*) from zanto.clausula_in where caracter = :v"),
                                  {db::Param(QStringLiteral("v"), db::FieldType::String, v)}).toInt(), 1);
    // Reading every row back in numero order shows each text was stored byte for byte, with no
    // escaping left in or taken out.
    db::Query todos;
    todos.sql() << QStringLiteral("select caracter from zanto.clausula_in order by numero");
    todos.open();
    QStringList lidos;
    for (todos.first(); !todos.eof(); todos.next()) lidos << todos.field(0).asString();
    EXPECT_EQ(lidos, QStringList(Hostile) << QStringLiteral("comum"));
}

INSTANTIATE_TEST_SUITE_P(Backends, InjectionTest, ZANTO_BACKENDS);

} // namespace
