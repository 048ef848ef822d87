/*
 * Checks that Dialect turns Oracle-style SQL into SQLite and Postgres text, and what the Oracle
 * dialect itself returns for the same input. A table of statements runs through all three
 * dialects, and the rendered text and bind names are compared. A suite fixture first registers
 * routines in RoutineRegistry, once, so that calls to them can become binds or inline SQL. Further
 * tests cover statement splitting, date columns on SQLite, anonymous blocks, SET ROLE and its
 * caching, refusal of unsupported constructs, unbalanced quotes, and the number and date
 * formatting of OracleFormat.
 */
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/OracleFormat.h"
#include "db/RoutineRegistry.h"

#include <gtest/gtest.h>

using namespace zanto::db;

namespace {

// Replaces every Dialect::Placeholder with '?' and collapses whitespace with simplified(). This
// lets the expected strings be written with '?' and loose spacing, so a line break and indent in
// the output compare equal to one space.
QString render(const Translated& t)
{
    QString s = t.sql;
    s.replace(Dialect::Placeholder, QLatin1Char('?'));
    return s.simplified();
}

// One row of the parameterised table: the Oracle input, the SQLite and Postgres texts it must
// become, the SQLite bind names in order, and the text the Oracle dialect must return.
struct Case {
    const char* oracle;
    const char* sqlite;
    const char* postgres;
    // Empty when no binds are expected, since joining an empty list gives an empty string.
    const char* binds; // comma separated
    const char* identity; // the Oracle dialect's text
};

class DialectTranslation : public ::testing::TestWithParam<Case> {
protected:
    // Runs once before the first case, so every row of kCases sees these routines. The names are
    // registered upper-case, but the cases call them in mixed case and still match, so the lookup
    // ignores case.
    static void SetUpTestSuite()
    {
        auto& r = RoutineRegistry::instance();
        // A function with no parameters. The cases expect each call to become a placeholder bound
        // as __F0 on SQLite and Postgres, while the Oracle dialect keeps the call text as written.
        r.addFunction(QStringLiteral("ZANTO.PKG_ZANTO.GET_EMPRESA"), {}, [](Database&, const QVariantList&) { return QVariant(1); });
        // One parameter P, returned as given. In the mensagem_erro case the whole call becomes one
        // bind __F0, so the argument's own :1 does not appear in the SQLite bind list.
        r.addFunction(QStringLiteral("ZANTO.PKG_ERRO.MENSAGEM_ERRO"), {QStringLiteral("P")},
                      [](Database&, const QVariantList& a) { return a.value(0); });
        // A routine given as SQL with one argument. $1 takes the argument text as written, and
        // :__EMPRESA is a named bind. The PERMISSAO_EMPRESA row shows the call inlined in
        // parentheses, with '( e.codigo_empresa)' copied in and __EMPRESA listed as the bind.
        r.addSqlFunction(QStringLiteral("ZANTO.PERMISSAO_EMPRESA"), 1,
                         QStringLiteral("CASE WHEN $1 = :__EMPRESA THEN 1 ELSE 0 END"));
    }
};

// Translates each case with all three dialects. Only the SQLite binds are compared. The Oracle
// result must equal the identity column, where named binds such as :Chave are still replaced by
// placeholders.
TEST_P(DialectTranslation, TranslatesForEachBackend)
{
    const Case& c = GetParam();
    const auto lite = Dialect::get(DialectKind::Sqlite).translate(QString::fromUtf8(c.oracle));
    const auto pg = Dialect::get(DialectKind::Postgres).translate(QString::fromUtf8(c.oracle));
    EXPECT_EQ(render(*lite), QString::fromUtf8(c.sqlite).simplified()) << c.oracle;
    EXPECT_EQ(render(*pg), QString::fromUtf8(c.postgres).simplified()) << c.oracle;
    // A name bound twice is listed once per occurrence and upper-cased, as the ':a ... :a' row
    // shows with 'A,A'.
    EXPECT_EQ(lite->binds.join(QLatin1Char(',')), QString::fromUtf8(c.binds)) << c.oracle;
    EXPECT_EQ(render(*Dialect::get(DialectKind::Oracle).translate(QString::fromUtf8(c.oracle))),
              QString::fromUtf8(c.identity).simplified()) << c.oracle;
}

// Worked rows: 'user' becomes a placeholder bound to __USER on every dialect, and Postgres also
// lowers the quoted alias "USER" to "user". A sequence NEXTVAL becomes zanto_nextval('lower-cased
// name') on SQLite and nextval on Postgres. least and greatest become MIN and MAX only on SQLite.
// MINUS becomes EXCEPT on both. DELETE gets FROM. A ':x' inside quotes or comments is never taken
// as a bind.
const Case kCases[] = {
    {"SELECT SYSDATE \"Data\" FROM DUAL", "SELECT sysdate() \"Data\" FROM DUAL", "SELECT LOCALTIMESTAMP(0) \"Data\" FROM DUAL", "",
     "SELECT SYSDATE \"Data\" FROM DUAL"},
    {"select user \"USER\" from dual", "select ? \"USER\" from dual", "select ? \"user\" from dual", "__USER",
     "select ? \"USER\" from dual"},
    {"select ZANTO.PKG_ZANTO.Get_Empresa EMPRESA from dual", "select ? EMPRESA from dual", "select ? EMPRESA from dual", "__F0",
     "select ZANTO.PKG_ZANTO.Get_Empresa EMPRESA from dual"},
    {"SELECT NVL(zanto.pkg_zanto.get_EMPRESA,0) NO_INSERT from DUAL", "SELECT COALESCE(?,0) NO_INSERT from DUAL",
     "SELECT COALESCE(?,0) NO_INSERT from DUAL", "__F0",
     "SELECT NVL(zanto.pkg_zanto.get_EMPRESA,0) NO_INSERT from DUAL"},
    {"select zanto.pkg_erro.mensagem_erro(:1) mensagem from dual", "select ? mensagem from dual", "select ? mensagem from dual", "__F0",
     "select zanto.pkg_erro.mensagem_erro(?) mensagem from dual"},
    {"DELETE ZANTO.CLAUSULA_IN WHERE CHAVE = :Chave", "DELETE FROM ZANTO.CLAUSULA_IN WHERE CHAVE = ?",
     "DELETE FROM ZANTO.CLAUSULA_IN WHERE CHAVE = ?", "CHAVE",
     "DELETE ZANTO.CLAUSULA_IN WHERE CHAVE = ?"},
    {"delete from zanto.zanto_session where name like '*BDE*%'", "delete from zanto.zanto_session where name like '*BDE*%'",
     "delete from zanto.zanto_session where name like '*BDE*%'", "",
     "delete from zanto.zanto_session where name like '*BDE*%'"},
    {"SELECT ZANTO_PEC.SQ_HISTORICO_ANOMALIA.NEXTVAL SEQUENCIAL FROM DUAL",
     "SELECT zanto_nextval('zanto_pec.sq_historico_anomalia') SEQUENCIAL FROM DUAL",
     "SELECT nextval('zanto_pec.sq_historico_anomalia') SEQUENCIAL FROM DUAL", "",
     "SELECT ZANTO_PEC.SQ_HISTORICO_ANOMALIA.NEXTVAL SEQUENCIAL FROM DUAL"},
    {"select to_char(l.sequencia,'00')||'-'||h.banda x from t l, u h where l.a = :a and h.b = :a",
     "select to_char(l.sequencia,'00')||'-'||h.banda x from t l, u h where l.a = ? and h.b = ?",
     "select to_char(l.sequencia,'00')||'-'||h.banda x from t l, u h where l.a = ? and h.b = ?", "A,A",
     "select to_char(l.sequencia,'00')||'-'||h.banda x from t l, u h where l.a = ? and h.b = ?"},
    {"SELECT TO_CHAR(x, '990D00', 'NLS_NUMERIC_CHARACTERS='',.''') v FROM t",
     "SELECT TO_CHAR(x, '990D00', 'NLS_NUMERIC_CHARACTERS='',.''') v FROM t",
     "SELECT translate(to_char(x,'990D00'), '.,', ',.') v FROM t", "",
     "SELECT TO_CHAR(x, '990D00', 'NLS_NUMERIC_CHARACTERS='',.''') v FROM t"},
    {"select a from t where ZANTO.PERMISSAO_EMPRESA( e.codigo_empresa) = 1",
     "select a from t where (CASE WHEN ( e.codigo_empresa) = ? THEN 1 ELSE 0 END) = 1",
     "select a from t where (CASE WHEN ( e.codigo_empresa) = ? THEN 1 ELSE 0 END) = 1", "__EMPRESA",
     "select a from t where ZANTO.PERMISSAO_EMPRESA( e.codigo_empresa) = 1"},
    {"select least(a, b), greatest(a, b) from t", "select MIN(a, b), MAX(a, b) from t", "select least(a, b), greatest(a, b) from t", "",
     "select least(a, b), greatest(a, b) from t"},
    {"select a from t minus select a from u", "select a from t EXCEPT select a from u", "select a from t EXCEPT select a from u", "",
     "select a from t minus select a from u"},
    {"select ':x' s, \"Mixed\" m -- :y\n from t /* :z */ where a = :b", "select ':x' s, \"Mixed\" m -- :y\n from t /* :z */ where a = ?",
     "select ':x' s, \"Mixed\" m -- :y\n from t /* :z */ where a = ?", "B",
     "select ':x' s, \"Mixed\" m -- :y\n from t /* :z */ where a = ?"},
    // Outer joins written with (+) become LEFT JOINs in dependency order.
    {"SELECT P.A, B.N FROM ZANTO_PCP.PARAMETRO_BALANCA P, ZANTO_PCP.PARAMETRO_BALANCA_ITEM PBI, ZANTO_PCP.BALANCA B "
     "WHERE PBI.ID_PARAMETRO_BALANCA(+) = P.ID_PARAMETRO_BALANCA AND B.ID_BALANCA(+) = PBI.ID_BALANCA "
     "AND P.ESTACAO = :NOME_ESTACAO AND NVL(PBI.PADRAO,1) = 1 ORDER BY 1",
     "SELECT P.A, B.N FROM ZANTO_PCP.PARAMETRO_BALANCA P LEFT JOIN ZANTO_PCP.PARAMETRO_BALANCA_ITEM PBI ON "
     "PBI.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA LEFT JOIN ZANTO_PCP.BALANCA B ON B.ID_BALANCA = PBI.ID_BALANCA "
     "WHERE P.ESTACAO = ? AND COALESCE(PBI.PADRAO,1) = 1 ORDER BY 1",
     "SELECT P.A, B.N FROM ZANTO_PCP.PARAMETRO_BALANCA P LEFT JOIN ZANTO_PCP.PARAMETRO_BALANCA_ITEM PBI ON "
     "PBI.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA LEFT JOIN ZANTO_PCP.BALANCA B ON B.ID_BALANCA = PBI.ID_BALANCA "
     "WHERE P.ESTACAO = ? AND COALESCE(PBI.PADRAO,1) = 1 ORDER BY 1",
     "NOME_ESTACAO",
     "SELECT P.A, B.N FROM ZANTO_PCP.PARAMETRO_BALANCA P, ZANTO_PCP.PARAMETRO_BALANCA_ITEM PBI, ZANTO_PCP.BALANCA B "
     "WHERE PBI.ID_PARAMETRO_BALANCA(+) = P.ID_PARAMETRO_BALANCA AND B.ID_BALANCA(+) = PBI.ID_BALANCA "
     "AND P.ESTACAO = ? AND NVL(PBI.PADRAO,1) = 1 ORDER BY 1"},
    // Divisions keep their fraction; on SQLite + and - go through the date-aware functions.
    {"select sysdate - 1 ontem, trunc(sysdate) + 1/24 hora, a - b + :c x from t where d.data + 2 > sysdate",
     "select zanto_sub(sysdate(), 1) ontem, zanto_add(trunc(sysdate()), 1 * 1.0 / 24) hora, zanto_add(zanto_sub(a, b), ?) x "
     "from t where zanto_add(d.data, 2) > sysdate()",
     "select LOCALTIMESTAMP(0) - 1 ontem, trunc(LOCALTIMESTAMP(0)) + 1 * 1.0 / 24 hora, a - b + ? x from t where d.data + 2 > LOCALTIMESTAMP(0)",
     "C",
     "select sysdate - 1 ontem, trunc(sysdate) + 1/24 hora, a - b + ? x from t where d.data + 2 > sysdate"},
    {"select -a, nvl(b - 1, 0), case when c > 0 then c + 1 else -c end k, (select max(d) - 1 from u) m from t where x = -1",
     "select -a, COALESCE(zanto_sub(b, 1), 0), case when c > 0 then zanto_add(c, 1) else -c end k, "
     "(select zanto_sub(max(d), 1) from u) m from t where x = -1",
     "select -a, COALESCE(b - 1, 0), case when c > 0 then c + 1 else -c end k, (select max(d) - 1 from u) m from t where x = -1", "",
     "select -a, nvl(b - 1, 0), case when c > 0 then c + 1 else -c end k, (select max(d) - 1 from u) m from t where x = -1"},
};

// Runs TranslatesForEachBackend once for each kCases row.
INSTANTIATE_TEST_SUITE_P(Statements, DialectTranslation, ::testing::ValuesIn(kCases));

// Only an anonymous block holds several statements; a ';' inside quotes or comments, or one at
// the end, is no separator.
TEST(Dialect, OneStatementPerExecution)
{
    // Each text has a ';' outside quotes and comments that separates two statements. This includes
    // the empty statement in ';;' and a ';' inside a subquery's parentheses.
    const char* refused[] = {
        "select 1 from dual; delete from zanto.clausula_in",
        "select 1 from dual;delete from zanto.clausula_in;",
        "update t set a = ';'; drop table t",
        "delete from t where a = 1 -- x\n; drop table t",
        "select 1 from dual;;",
        "insert into t values (1) /* ; */ ; insert into t values (2)",
        "select (select 1 from dual; ) from dual",
    };
    // Every dialect, Oracle included, must refuse these with Kind::Syntax and a message naming the
    // reason. A translate call that returns is recorded as a failure.
    for (DialectKind k : {DialectKind::Sqlite, DialectKind::Postgres, DialectKind::Oracle}) {
        for (const char* sql : refused) {
            try {
                Dialect::get(k).translate(QString::fromUtf8(sql));
                ADD_FAILURE() << "accepted: " << sql;
            } catch (const DbError& e) {
                EXPECT_EQ(e.kind(), DbError::Kind::Syntax) << sql;
                EXPECT_TRUE(e.message().contains(QLatin1String("more than one statement"))) << sql << " -> " << e.what();
            }
        }
    }
    // A ';' inside a string, a quoted name or a comment, a single trailing ';' even with a comment
    // after it, and ';' between the calls of a begin...end block are all accepted. Only Postgres
    // is tried here.
    const char* accepted[] = {
        "select ';' from dual;",
        "select 1 from dual -- ; not a separator\n",
        "select 1 \"a;b\" from dual /* ; */ ;  -- end",
        "begin zanto.pkg.a(1); zanto.pkg.b(2); end;",
    };
    for (const char* sql : accepted)
        EXPECT_NO_THROW(Dialect::get(DialectKind::Postgres).translate(QString::fromUtf8(sql))) << sql;
}

// Select items that an expression may fill with a date, for the column types on SQLite.
TEST(Dialect, DateExpressionsAreKnownByName)
{
    // Item by item: sysdate, trunc(sysdate), sysdate - 1, nvl of a date sum and d.data - d.data
    // are taken as dates. The plain column d.data, the to_char and caracter are not.
    const auto t = Dialect::get(DialectKind::Sqlite).translate(QStringLiteral(
        "select sysdate \"Data\", trunc(sysdate) dia, sysdate - 1 ontem, nvl(d.data + 1, sysdate) as amanha, d.data, "
        "d.data - d.data dias, to_char(sysdate, 'DD') texto, caracter, sysdate from zanto.t d"));
    // Unquoted aliases are upper-cased (dia gives DIA), while the quoted "Data" keeps its case.
    EXPECT_EQ(t->dateColumns, (QSet<QString>{QStringLiteral("Data"), QStringLiteral("DIA"), QStringLiteral("ONTEM"),
                                            QStringLiteral("AMANHA"), QStringLiteral("DIAS")}));
    // The last item, sysdate with no alias, is index 8 counting from zero, so an unnamed date item
    // is recorded by position instead of by name.
    EXPECT_EQ(t->dateColumnPositions, QSet<int>{8});
    // Through a wrapping select, the inner names count unless an outer item of that name is not a date.
    const auto w = Dialect::get(DialectKind::Sqlite).translate(QStringLiteral(
        "select x.*, to_char(x.ontem, 'DD') dia from (select sysdate \"Data\", trunc(sysdate) dia, sysdate - 1 ontem from dual) x"));
    // DIA is dropped because the outer to_char(...) dia shares its name and is text. Data and
    // ONTEM come through x.*.
    EXPECT_EQ(w->dateColumns, (QSet<QString>{QStringLiteral("Data"), QStringLiteral("ONTEM")}));
    // x.* adds no positions, so the position set stays empty.
    EXPECT_TRUE(w->dateColumnPositions.isEmpty());
}

TEST(Dialect, BlocksKeepTheirBody)
{
    // The statement is reported as Kind::Block. Its body keeps the text between begin and end,
    // with the comment, the line breaks and the unreplaced :a.
    const auto t = Dialect::get(DialectKind::Sqlite).translate(
        QStringLiteral(" begin /*PRG# 8010*/ \n zanto_pec.pkg.x(:a); \n commit; \n end; "));
    EXPECT_EQ(t->kind, Translated::Kind::Block);
    // splitStatements cuts at each ';' and trims the ends of each piece. The empty piece after the
    // last ';' is dropped, which leaves two statements.
    EXPECT_EQ(splitStatements(t->blockBody), (QStringList{QStringLiteral("/*PRG# 8010*/ \n zanto_pec.pkg.x(:a)"), QStringLiteral("commit")}));
}

TEST(Dialect, SetRoleKeepsThePasswordOutOfTheText)
{
    // The role name and password come back as separate fields, so the password need not be part of
    // any SQL text.
    const auto t = Dialect::get(DialectKind::Postgres).translate(QStringLiteral("SET ROLE ZANTO_USER IDENTIFIED BY ABC123"));
    EXPECT_EQ(t->kind, Translated::Kind::SetRole);
    EXPECT_EQ(t->roleName, QStringLiteral("ZANTO_USER"));
    EXPECT_EQ(t->rolePassword, QStringLiteral("ABC123"));
    try {
        // Trailing words make the statement invalid, and the error message must not repeat the
        // password.
        Dialect::get(DialectKind::Postgres).translate(QStringLiteral("SET ROLE ZANTO_USER IDENTIFIED BY SECRET9 junk"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().contains(QLatin1String("SECRET9")));
    }
}

// A password written in the statement is never kept in the translation cache; a bound one is
// not part of the text, so that statement may be cached.
TEST(Dialect, SetRolePasswordStaysOutOfTheCache)
{
    // With a literal password, two translations of one text give different objects, so the result
    // was not taken from a cache. With :senha, the bind name is recorded upper-cased and the
    // second call returns the same object.
    for (const DialectKind k : {DialectKind::Postgres, DialectKind::Sqlite}) {
        const Dialect& d = Dialect::get(k);
        const QString literal = QStringLiteral("SET ROLE ZANTO_USER IDENTIFIED BY 'S3CRET'");
        EXPECT_NE(d.translate(literal).get(), d.translate(literal).get());
        const QString bound = QStringLiteral("SET ROLE ZANTO_USER IDENTIFIED BY :senha");
        const auto t = d.translate(bound);
        EXPECT_EQ(t->kind, Translated::Kind::SetRole);
        EXPECT_EQ(t->rolePasswordBind, QStringLiteral("SENHA"));
        EXPECT_TRUE(t->rolePassword.isEmpty());
        EXPECT_EQ(d.translate(bound).get(), t.get());
    }
}

// Constructs the dialect does not know are refused by name, never passed on.
TEST(Dialect, RefusesUnknownConstructsByName)
{
    // Each row pairs a statement with a word its error must contain, compared without regard to
    // case. The rows cover unsupported functions and clauses, an outer join combined with OR, an
    // outer join inside a subquery, an unregistered routine and a DECLARE block.
    const struct { const char* sql; const char* named; } cases[] = {
        {"select decode(a, 1, 'x') from t", "DECODE"},
        {"select a from t where rownum < 2", "ROWNUM"},
        {"select a from t connect by prior a = b", "CONNECT BY"},
        {"select a from t, u where t.a(+) = u.b or t.c = 1", "OR"},
        {"select (select 1 from u where u.a(+) = t.a) from t", "subquery"},
        {"select zanto.pkg_nada.fn(1) from dual", "ZANTO.PKG_NADA.FN"},
        {"declare x number; begin null; end;", "DECLARE"},
    };
    for (const auto& c : cases) {
        try {
            // Only the SQLite dialect is tried. A translate call that returns counts as a failure.
            Dialect::get(DialectKind::Sqlite).translate(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "accepted: " << c.sql;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.named), Qt::CaseInsensitive)) << c.sql << " -> " << e.what();
        }
    }
}

TEST(Dialect, UnbalancedQuoteIsASyntaxError)
{
    // An open single quote, an open double quote and an open block comment each run to the end of
    // the text without closing.
    for (const char* s : {"select 'abc from dual", "select \"abc from dual", "select 1 /* x from dual"}) {
        try {
            Dialect::get(DialectKind::Postgres).translate(QString::fromUtf8(s));
            ADD_FAILURE() << s;
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Syntax);
        }
    }
}

TEST(OracleFormat, NumberMasks)
{
    // Worked rows: mask '00' turns 5 into ' 05', keeping a leading place for the sign, which -5
    // fills with '-'. '9' places show blanks where '0' places show zeros. FM drops the padding and
    // trailing zeros, giving '1.5'. 123 does not fit '00', so the output is one '#' per mask place
    // plus the sign place. G and D print ',' and '.' by default.
    const struct { double v; const char* fmt; const char* out; } cases[] = {
        {5, "00", " 05"}, {-5, "00", "-05"}, {12, "0000", " 0012"}, {5, "999", "   5"}, {0, "999", "   0"},
        {1234.5, "9G990D00", " 1,234.50"}, {0.5, "990D00", "   0.50"}, {1.5, "FM990D99", "1.5"}, {123, "00", "###"},
        {-1234.567, "FM9G999D00", "-1,234.57"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(oracleNumberToChar(c.v, QString::fromUtf8(c.fmt)), QString::fromUtf8(c.out)) << c.v << " " << c.fmt;
    // The two added arguments are the decimal and group characters, here ',' and '.', so the
    // output swaps them: ' 1.234,50'.
    EXPECT_EQ(oracleNumberToChar(1234.5, QStringLiteral("9G990D00"), QLatin1Char(','), QLatin1Char('.')), QStringLiteral(" 1.234,50"));
    // DD, MM, YYYY, HH24, MI and SS are zero-padded to their width, so hour 7 prints as 07.
    EXPECT_EQ(oracleDateToChar(QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9)), QStringLiteral("DD/MM/YYYY HH24:MI:SS")),
              QStringLiteral("04/03/2026 07:08:09"));
}

} // namespace
