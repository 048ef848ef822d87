/*
 * Exercises Database and Query against every backend in the ZANTO_BACKENDS list, through the
 * parameterized DbTest and QueryTest fixtures. Each SetUp first registers Oracle-style test
 * routines in the RoutineRegistry singleton, then creates a fresh TestDb and attaches a Database
 * named "Data_Base" to its connection. Queries built without a database name, or with "Data_Base",
 * resolve to that Database through its case-insensitive name. The tests cover name lookup,
 * per-thread clones, reconnection, typed binding, routine dispatch, dialect translation of Oracle
 * SQL (outer joins, functions, sequences, date arithmetic), refusal of multi-statement text, and
 * the cached-update cycle of Query with an UpdateSql.
 */
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/RoutineRegistry.h"
#include "support/TestDb.h"

#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>
#include <atomic>

using namespace zanto::db;
using zanto::test::TestDb;

namespace {

// Test routines: one that writes, one that fails after writing, one function.
void registerTestRoutines()
{
    // Runs on every SetUp, before the database is attached, so the routines exist when any block
    // or select names them.
    auto& r = RoutineRegistry::instance();
    // The lambda reads its arguments by position, so a call that passes them by name in another
    // order must arrive here as (P_CHAVE, P_TEXTO); CommitInsideABlockCommits relies on that
    // mapping.
    r.addProcedure(QStringLiteral("ZANTO.PKG_TESTE.GRAVA"), {QStringLiteral("P_CHAVE"), QStringLiteral("P_TEXTO")},
                   [](Database& db, const QVariantList& a) {
                       // Writes through the Database the dispatcher passes in, so the row belongs
                       // to the caller's block or transaction and is undone with it.
                       db.exec(QStringLiteral("insert into zanto.clausula_in (chave, caracter) values (:c, :t)"),
                               {Param(QStringLiteral("c"), FieldType::Integer, a.value(0)),
                                Param(QStringLiteral("t"), FieldType::String, a.value(1))});
                       // A procedure has no result, so the lambda returns a null QVariant.
                       return QVariant();
                   });
    // Writes row 99 before throwing a Routine-kind DbError, so the failing-block test can show
    // that a routine's own partial write is undone too.
    r.addProcedure(QStringLiteral("ZANTO.PKG_TESTE.FALHA"), {}, [](Database& db, const QVariantList&) -> QVariant {
        db.exec(QStringLiteral("insert into zanto.clausula_in (chave, caracter) values (99, 'partial')"));
        // The message carries an ORA-style code so the error reads like a server-raised one.
        throw DbError(QStringLiteral("ORA-20001: falhou"), DbError::Kind::Routine);
    });
    r.addFunction(QStringLiteral("ZANTO.PKG_TESTE.DOBRO"), {QStringLiteral("P")},
                  [](Database&, const QVariantList& a) { return QVariant(a.value(0).toDouble() * 2); });
}

// Every test runs once per backend, with a new TestDb and Database, so no rows carry over between
// tests.
class DbTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void SetUp() override
    {
        // Routines are registered before the connection exists, so nothing about them depends on
        // the backend.
        registerTestRoutines();
        tdb = TestDb::create(GetParam());
        // QueryTest::SetUp checks tdb for null after calling this SetUp, so code that follows must
        // not assume a database is present.
        ZANTO_REQUIRE_DB(tdb);
        // The mixed-case name lets tests look the same Database up as "data_base" and "DATA_BASE".
        db = std::make_unique<Database>(QStringLiteral("Data_Base"));
        // The Database does not open its own connection; it works on the one TestDb created.
        db->attach(tdb->connection());
    }
    // The Database goes first because it uses the connection that the TestDb owns.
    void TearDown() override { db.reset(); tdb.reset(); }

    // The condition is pasted into the SQL text; the default "1 = 1" counts every row of
    // zanto.clausula_in.
    int count(const QString& where = QStringLiteral("1 = 1"))
    {
        // count(*) comes back as a QVariant, converted with toInt().
        return db->selectValue(QStringLiteral("select count(*) from zanto.clausula_in where ") + where).toInt();
    }

    // Owns the test database and its connection for the length of one test.
    std::unique_ptr<TestDb> tdb;
    // The shared Database that every Query without an explicit name in these tests resolves to.
    std::unique_ptr<Database> db;
};

// Lookups by name ignore letter case; find returns a pointer and get a reference to the same
// object.
TEST_P(DbTest, NamesCompareWithoutCase)
{
    EXPECT_EQ(Database::find(QStringLiteral("data_base")), db.get());
    EXPECT_EQ(&Database::get(QStringLiteral("DATA_BASE")), db.get());
}

// A worker thread opens its own connection like the shared one, under the same name, and
// only that thread sees it.
// The clone is the same session on another thread: it sees the session-private key table
// rows that its source wrote (the label worker reads the operator's quarter choice there).
TEST_P(DbTest, ACloneSeesItsSessionsKeyTableRows)
{
    // Written on the shared connection before the clone exists, so the clone can only see it by
    // being the same session.
    db->exec(QStringLiteral("INSERT INTO zanto.clausula_in (chave, numero) VALUES (1, 5)"));
    // The clone source is taken on the main thread and copied into the worker lambda's reach
    // before the thread starts.
    const Database::CloneSource source = db->cloneSource();
    QVariant visto;
    QString erro;
    // The lambda captures by reference; visto and erro are read only after wait() returns, when
    // the worker has finished.
    std::unique_ptr<QThread> t(QThread::create([&] {
        try {
            // Built inside the try so that a DbError from openClone or the select is caught on the
            // worker, and the Database is destroyed on the thread that made it.
            Database own(QStringLiteral("data_base"), Database::Scope::Thread);
            own.openClone(source);
            // Only row chave 1 was written, with numero 5, so the sum is 5.
            visto = own.selectValue(QStringLiteral("SELECT sum(numero) FROM zanto.clausula_in WHERE chave = 1"));
        } catch (const DbError& e) {
            erro = e.message();
        }
    }));
    t->start();
    // Waits up to 60 seconds for the worker before reading what it captured.
    ASSERT_TRUE(t->wait(60000));
    // The error text is printed so a failing clone explains itself.
    EXPECT_TRUE(erro.isEmpty()) << qPrintable(erro);
    EXPECT_EQ(visto.toInt(), 5);
}

// The server drops the session (a restart, a killed backend): once the station reconnects, it
// finds the session-private rows it wrote before, and still not another session's.
TEST_P(DbTest, AReconnectedSessionFindsItsPrivateRows)
{
    // Only PostgreSQL has a server backend that another session can terminate.
    if (GetParam() != TestDb::Backend::Postgres) GTEST_SKIP() << "a server session";
    // Row chave 0, numero 42 is this session's; the neighbour below writes chave 0, numero 7 in
    // its own session.
    db->exec(QStringLiteral("INSERT INTO zanto.clausula_in (chave, numero) VALUES (0, 42)"));
    // A session setting, checked again after the reconnect.
    db->exec(QStringLiteral("INSERT INTO zanto.zanto_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 1)"));
    // A second, independent connection, used both to write a foreign row and to kill the first
    // session.
    const QString outra = tdb->openAnother();
    {
        // Scoped so the neighbour Database is destroyed before the shared one is used again.
        Database vizinha(QStringLiteral("vizinha"));
        vizinha.attach(outra);
        // If session-private rows leaked between sessions, the later sum would read 42 + 7 = 49
        // instead of 42.
        vizinha.exec(QStringLiteral("INSERT INTO zanto.clausula_in (chave, numero) VALUES (0, 7)"));
        // The backend process id of the shared session, read through the shared Database itself.
        const QString pid = db->selectValue(QStringLiteral("SELECT pg_backend_pid() FROM dual")).toString();
        // Terminating that backend drops the shared session from the server side.
        vizinha.selectValue(QStringLiteral("SELECT pg_terminate_backend(%1) FROM dual").arg(pid));
    }
    // The first statement after the drop fails instead of silently reconnecting.
    EXPECT_THROW(db->selectValue(QStringLiteral("SELECT 1 FROM dual")), DbError);
    // reconnect() reports success with true, and the following statements run on the new session.
    ASSERT_TRUE(db->reconnect());
    // The sum is 42: the row written before the drop is found, and the neighbour's 7 is not added.
    EXPECT_EQ(db->selectValue(QStringLiteral("SELECT sum(numero) FROM zanto.clausula_in WHERE chave = 0")).toInt(), 42);
    // The session setting written before the drop comes back with its text value "3".
    EXPECT_EQ(db->selectValue(QStringLiteral("SELECT c_value FROM zanto.zanto_session WHERE name = '*BDE*LANGUAGE'")).toString(),
              QStringLiteral("3"));
    // The second connection is closed by name so it does not outlive the test.
    Database::closeConnection(outra);
}

// A Database with Thread scope is a copy of the shared session's identity, registered under the
// same name but visible only to the thread that made it.
TEST_P(DbTest, ThreadDatabaseClonesTheSessionAndIsSeenOnlyByItsThread)
{
    // Session fields are changed before cloneSource(), so the clone must carry these edited
    // values, not ones read from the server.
    db->session().empresa = 7;
    db->session().roles << QStringLiteral("ZANTO_USER");
    const QString user = db->session().user;
    // Taken after the session edits above; a source taken earlier would not hold empresa 7 or the
    // extra role.
    const Database::CloneSource source = db->cloneSource();
    // Everything the worker observes is written into this struct and checked after the thread
    // ends.
    struct Seen {
        bool own = false, sharedBefore = false, sharedAfter = false;
        double empresa = 0;
        QStringList roles;
        QString user, connection, error;
    } seen;
    // The shared Database's address, compared against what lookups return on the worker.
    Database* shared = db.get();
    std::unique_ptr<QThread> t(QThread::create([&] {
        // Before the worker makes its own Database, a lookup on that thread still finds the shared
        // one.
        seen.sharedBefore = Database::find(QStringLiteral("DATA_BASE")) == shared;
        try {
            // Same name as the shared Database, in another letter case, with Thread scope.
            Database own(QStringLiteral("data_base"), Database::Scope::Thread);
            own.openClone(source);
            // While it lives, a lookup on this thread returns the worker's Database, not the
            // shared one.
            seen.own = Database::find(QStringLiteral("Data_Base")) == &own;
            seen.empresa = own.session().empresa;
            seen.roles = own.session().roles;
            seen.user = own.session().user;
            // The clone runs on its own connection name, checked below to differ from the shared
            // one and to be gone after the thread ends.
            seen.connection = own.connectionName();
            // A Query built by name resolves on this thread to the worker's Database, so the
            // insert runs on the clone's connection.
            Query q(QStringLiteral("Data_Base"));
            q.sql() << QStringLiteral("insert into zanto_ven.layout_exp (id_layout_exp, descricao) values (41, 'worker')");
            // execSQL runs a statement that returns no rows.
            q.execSQL();
        } catch (const DbError& e) {
            seen.error = e.message();
        }
        // After the worker's Database is destroyed, the same lookup returns the shared one again.
        seen.sharedAfter = Database::find(QStringLiteral("Data_Base")) == shared;
    }));
    t->start();
    ASSERT_TRUE(t->wait(60000));
    EXPECT_TRUE(seen.error.isEmpty()) << qPrintable(seen.error);
    EXPECT_TRUE(seen.sharedBefore);
    EXPECT_TRUE(seen.own);
    EXPECT_TRUE(seen.sharedAfter);
    EXPECT_EQ(seen.empresa, 7);
    EXPECT_TRUE(seen.roles.contains(QStringLiteral("ZANTO_USER")));
    EXPECT_EQ(seen.user, user);
    // Same session, separate connection: a connection is not shared across threads.
    EXPECT_NE(seen.connection, db->connectionName());
    EXPECT_FALSE(QSqlDatabase::contains(seen.connection)); // closed with its thread
    // The main thread never saw the worker's Database.
    EXPECT_EQ(Database::find(QStringLiteral("Data_Base")), db.get());
    // Written through the worker's own session, seen by the shared one.
    EXPECT_EQ(db->selectValue(QStringLiteral("select descricao from zanto_ven.layout_exp where id_layout_exp = 41")).toString(),
              QStringLiteral("worker"));
}

// Values travel as bound parameters of declared types, so quotes and semicolons in text never
// become SQL.
TEST_P(DbTest, BindsKeepTypesAndHostileTextStaysAValue)
{
    // Holds a quote, a semicolon and a comment marker; if it were spliced into the SQL it would
    // end the literal and run a drop.
    const QString hostile = QStringLiteral("O'Brien'; DROP TABLE zanto.clausula_in; --");
    const QDateTime when(QDate(2026, 12, 15), QTime(14, 30, 5));
    // The parameter is named "K" while the SQL says :k, so bind names match without regard to
    // case.
    db->exec(QStringLiteral("insert into zanto.clausula_in (chave, numero, data, caracter) values (:k, :n, :d, :c)"),
             {Param(QStringLiteral("K"), FieldType::Integer, 7), Param(QStringLiteral("n"), FieldType::Float, 2.5),
              Param(QStringLiteral("d"), FieldType::DateTime, when), Param(QStringLiteral("c"), FieldType::String, hostile)});
    Query q;
    q.sql() << QStringLiteral("select numero, data, caracter from zanto.clausula_in where chave = :k and caracter = :c");
    // The key is bound as a float against an integer column and still matches row 7.
    q.paramByName(QStringLiteral("k")).setAsFloat(7);
    q.paramByName(QStringLiteral("c")).setAsString(hostile);
    // If the text had run as SQL, the table would be gone and this open would fail.
    q.open();
    // Exactly one row matches, so the stored text equals the hostile string character for
    // character.
    ASSERT_EQ(q.recordCount(), 1);
    // A Float parameter reads back as a QVariant of type Double, not as text or integer.
    EXPECT_EQ(q.fieldByName(QStringLiteral("NUMERO")).value().typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("numero")).asFloat(), 2.5);
    // The date and time, down to the 5 seconds, survive the round trip.
    EXPECT_EQ(q.fieldByName(QStringLiteral("data")).asDateTime(), when);
    EXPECT_EQ(q.fieldByName(QStringLiteral("caracter")).asString(), hostile);
}

// A missing bind and a value that cannot be converted to its declared type are both Parameter
// errors raised before anything is written.
TEST_P(DbTest, BadParametersAreClearErrorsAndWriteNothing)
{
    try {
        // The SQL names :k and :n but only k is given.
        db->exec(QStringLiteral("insert into zanto.clausula_in (chave, numero) values (:k, :n)"), {Param(QStringLiteral("k"), FieldType::Integer, 1)});
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Parameter);
        // The message names the missing parameter in upper case, "N".
        EXPECT_TRUE(e.message().contains(QLatin1String("N")));
    }
    try {
        // "12abc" is declared Float but is no number.
        db->exec(QStringLiteral("insert into zanto.clausula_in (chave, numero) values (:k, :n)"),
                 {Param(QStringLiteral("k"), FieldType::Integer, 1), Param(QStringLiteral("n"), FieldType::Float, QStringLiteral("12abc"))});
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Parameter);
        // The conversion error says that a number was expected.
        EXPECT_TRUE(e.message().contains(QLatin1String("number")));
    }
    // Neither insert left a row.
    EXPECT_EQ(count(), 0);
}

// A PL/SQL-style block runs as one unit: if any call in it fails, every write it made is undone.
TEST_P(DbTest, FailingBlockLeavesNothingBehind)
{
    // GRAVA writes row 1, then FALHA writes row 99 and throws; the routine names are written in
    // both letter cases.
    const QString block = QStringLiteral("BEGIN\n  ZANTO.PKG_TESTE.GRAVA(:a, 'um');\n  zanto.pkg_teste.falha;\nEND;");
    // The block throws the routine's DbError.
    EXPECT_THROW(db->exec(block, {Param(QStringLiteral("a"), FieldType::Integer, 1)}), DbError);
    // Row 1 from GRAVA and row 99 from FALHA are both gone.
    EXPECT_EQ(count(), 0);

    // Inside a transaction, only the block's own work goes; the caller's stays.
    db->startTransaction();
    // The caller's own row, chave 5, written in the open transaction before the block.
    db->exec(QStringLiteral("insert into zanto.clausula_in (chave, caracter) values (5, 'antes')"));
    // The same failing block, now inside the caller's transaction.
    EXPECT_THROW(db->exec(block, {Param(QStringLiteral("a"), FieldType::Integer, 1)}), DbError);
    // The failure does not end the caller's transaction.
    EXPECT_TRUE(db->inTransaction());
    db->commit();
    // One row remains: the caller's chave 5; the block's rows 1 and 99 were undone without rolling
    // back the whole transaction.
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(QStringLiteral("chave = 5")), 1);
}

// A commit statement inside a block commits the surrounding transaction, so a later rollback
// cannot undo it.
TEST_P(DbTest, CommitInsideABlockCommits)
{
    db->startTransaction();
    // The block holds a comment, spare spaces and named arguments in reverse order; dispatch maps
    // p_texto and p_chave onto GRAVA's positions.
    db->exec(QStringLiteral(" begin /*PRG# 8010*/ \n zanto.pkg_teste.grava(p_texto => 'dois', p_chave => :a); \n commit; \n end; "),
             {Param(QStringLiteral("a"), FieldType::Integer, 2)});
    // Undoes only what came after the block's commit, which here is nothing.
    db->rollback();
    // The row written before the commit survives the rollback.
    EXPECT_EQ(count(QStringLiteral("chave = 2 and caracter = 'dois'")), 1);
}

// Calls to registered routines are dispatched by their qualified name, whatever its case, and
// unknown names are reported by name.
TEST_P(DbTest, RoutinesAreDispatchedAndUnknownOnesNamed)
{
    // DOBRO receives 21.0 and returns 21 * 2 = 42.
    EXPECT_DOUBLE_EQ(db->selectValue(QStringLiteral("select zanto.pkg_teste.dobro(:x) v from dual"),
                                     {Param(QStringLiteral("x"), FieldType::Float, 21.0)}).toDouble(), 42.0);
    try {
        // No routine with this name is registered.
        db->exec(QStringLiteral("BEGIN zanto.pkg_teste.nao_existe(1); END;"));
        FAIL();
    } catch (const DbError& e) {
        // The message gives the name in upper case, fully qualified.
        EXPECT_TRUE(e.message().contains(QLatin1String("ZANTO.PKG_TESTE.NAO_EXISTE")));
    }
    // GRAVA declares two parameters, so a call with three is refused before the routine runs.
    EXPECT_THROW(db->exec(QStringLiteral("BEGIN zanto.pkg_teste.grava(1, 'a', 3); END;")), DbError);
    // The refused call wrote nothing.
    EXPECT_EQ(count(), 0);
}

// Each NEXTVAL read of the same sequence is one more than the previous read.
TEST_P(DbTest, SequencesAdvance)
{
    const QString sql = QStringLiteral("SELECT ZANTO_PEC.SQ_HISTORICO_ANOMALIA.NEXTVAL SEQUENCIAL FROM DUAL");
    // The two reads go through the same statement text.
    const double a = db->selectValue(sql).toDouble();
    const double b = db->selectValue(sql).toDouble();
    // With a first value of, say, 7, the second must be 8.
    EXPECT_EQ(b, a + 1);
    // A sequence that does not exist raises DbError instead of returning a value.
    EXPECT_THROW(db->selectValue(QStringLiteral("SELECT ZANTO.SQ_NAO_HA.NEXTVAL S FROM DUAL")), DbError);
}

// Oracle built-ins must give identical text and values on every backend.
TEST_P(DbTest, OracleFunctionsAgreeOnBothBackends)
{
    Query q;
    // to_char with mask '00' keeps a position for the sign, so 5 becomes " 05".
    q.sql() << QStringLiteral("select to_char(:n,'00') a, to_char(:d,'DD/MM/YYYY HH24:MI') b,")
            << QStringLiteral(" to_char(:m, '9G990D00', 'NLS_NUMERIC_CHARACTERS='',.''') c, rpad('ab', 4, '*') d,")
            << QStringLiteral(" nvl(null, 'x') e, trunc(:d) f, user g, upper('ímpar') h from dual");
    // n and m are bound as floats; d as a date-time used by both to_char and trunc.
    q.paramByName(QStringLiteral("n")).setAsFloat(5);
    q.paramByName(QStringLiteral("m")).setAsFloat(1234.5);
    q.paramByName(QStringLiteral("d")).setAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    q.open();
    // The leading space is the sign position of the '00' mask.
    EXPECT_EQ(q.fieldByName(QStringLiteral("a")).asString(), QStringLiteral(" 05"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("b")).asString(), QStringLiteral("02/01/2026 03:04"));
    // With NLS_NUMERIC_CHARACTERS ',.' the decimal mark is ',' and the group mark '.', so 1234.5
    // prints as " 1.234,50".
    EXPECT_EQ(q.fieldByName(QStringLiteral("c")).asString(), QStringLiteral(" 1.234,50"));
    // rpad fills "ab" up to 4 characters with '*'.
    EXPECT_EQ(q.fieldByName(QStringLiteral("d")).asString(), QStringLiteral("ab**"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("e")).asString(), QStringLiteral("x"));
    // trunc of a date keeps the day and sets the time to 00:00.
    EXPECT_EQ(q.fieldByName(QStringLiteral("f")).asDateTime(), QDateTime(QDate(2026, 1, 2), QTime(0, 0)));
    // The SQL user function returns the session's user.
    EXPECT_EQ(q.fieldByName(QStringLiteral("g")).asString(), db->session().user);
    // upper also raises accented letters.
    EXPECT_EQ(q.fieldByName(QStringLiteral("h")).asString(), QStringLiteral("ÍMPAR"));
}

// Oracle's (+) outer join keeps rows of the other table that have no match, with nulls in the
// outer table's columns.
TEST_P(DbTest, OuterJoinsKeepUnmatchedRows)
{
    db->exec(QStringLiteral("insert into zanto.clausula_in (chave, numero) values (1, 10)"));
    db->exec(QStringLiteral("insert into zanto.clausula_in (chave, numero) values (1, 20)"));
    // Row chave 10 is the only match, for the a row whose numero is 10.
    db->exec(QStringLiteral("insert into zanto.clausula_in (chave, numero, caracter) values (10, 0, 'par')"));
    Query q;
    // a rows are the two with chave 1 (numero 10 and 20); b is joined where b.chave equals
    // a.numero.
    q.sql() << QStringLiteral("select a.numero, b.caracter from zanto.clausula_in a, zanto.clausula_in b")
            << QStringLiteral("where b.chave(+) = a.numero and a.chave = 1 order by a.numero");
    q.open();
    // Two rows: numero 10 matches b chave 10, numero 20 matches nothing but is kept.
    ASSERT_EQ(q.recordCount(), 2);
    // The first row, ordered by numero, is 10 and carries 'par'.
    EXPECT_EQ(q.fieldByName(QStringLiteral("caracter")).asString(), QStringLiteral("par"));
    q.next();
    // The row for numero 20 has no match, so b.caracter is null.
    EXPECT_TRUE(q.fieldByName(QStringLiteral("caracter")).isNull());
}

// A duplicate-key error from the server is reported with Kind::UniqueViolation, whatever the
// backend's own code.
TEST_P(DbTest, UniqueViolationIsClassified)
{
    // Only the id changes between the two inserts below; sigla and descricao repeat.
    const QString ins = QStringLiteral("insert into zanto_pec.motivo_desclassificacao (id_motivo_desclassificacao, sigla, descricao) "
                                       "values (:id, 'PH', 'pH alto')");
    // The first insert succeeds with id 1.
    db->exec(ins, {Param(QStringLiteral("id"), FieldType::Float, 1.0)});
    try {
        db->exec(ins, {Param(QStringLiteral("id"), FieldType::Float, 2.0)});
        FAIL();
    } catch (const DbError& e) {
        // e.what() is printed so a different classification shows the server text.
        EXPECT_EQ(e.kind(), DbError::Kind::UniqueViolation) << e.what();
    }
}

// Text holding more than one statement is refused as a Syntax error before any part of it runs.
TEST_P(DbTest, SeveralStatementsInOneStringAreRefusedAndNothingRuns)
{
    // Three rows with caracter 'v' that each refused text would otherwise delete or change.
    for (int k = 1; k <= 3; ++k)
        db->exec(QStringLiteral("insert into zanto.clausula_in (chave, caracter) values (:k, 'v')"), {Param(QStringLiteral("k"), FieldType::Integer, k)});
    // Each text has a second statement, sometimes hidden after a comment, a ';' inside a literal,
    // or a second trailing ';'.
    const char* refused[] = {
        "insert into zanto.clausula_in (chave) values (4); insert into zanto.clausula_in (chave) values (5)",
        "select count(*) from zanto.clausula_in; delete from zanto.clausula_in",
        "delete from zanto.clausula_in where chave = 1; delete from zanto.clausula_in;",
        "update zanto.clausula_in set caracter = ';' where chave = 1; drop table zanto.clausula_in",
        "update zanto.clausula_in set caracter = 'x' -- one\n; delete from zanto.clausula_in",
        "delete from zanto.clausula_in where chave = 2 /* ; */ ;;",
    };
    // Each text is tried alone; the count below checks that nothing ran, not even the first
    // statement.
    for (const char* sql : refused) {
        try {
            db->exec(QString::fromUtf8(sql));
            ADD_FAILURE() << "ran: " << sql;
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Syntax) << sql;
            // The message states the reason in words.
            EXPECT_TRUE(e.message().contains(QLatin1String("more than one statement"))) << e.what();
        }
        // Still 3 rows with 'v' after each refused text.
        EXPECT_EQ(count(QStringLiteral("caracter = 'v'")), 3) << sql;
    }
    // The server itself takes one statement per execution, should a text ever get past the dialect.
    Translated forged;
    // Built by hand so the text skips the dialect's statement check entirely.
    forged.kind = Translated::Kind::Select;
    // Two statements, the second a delete, passed straight to execTranslated.
    forged.sql = QStringLiteral("select count(*) from zanto.clausula_in; delete from zanto.clausula_in");
    // The server refuses it too.
    EXPECT_THROW(db->execTranslated(forged, {}), DbError);
    // The delete never ran.
    EXPECT_EQ(count(QStringLiteral("caracter = 'v'")), 3);
    // A ';' inside a literal, a quoted name or a comment, and one at the end, are no separators.
    db->exec(QStringLiteral("insert into zanto.clausula_in (chave, caracter) values (7, 'a;b') -- ; x\n;"));
    // A ';' in a block comment and a final ';' with trailing spaces are accepted.
    db->exec(QStringLiteral("update zanto.clausula_in /* ; */ set caracter = 'c;d' where chave = 7 ;  "));
    // A ';' inside a quoted alias is not a separator either; the value read is the one the update
    // wrote.
    EXPECT_EQ(db->selectValue(QStringLiteral("select caracter \"a;b\" from zanto.clausula_in where chave = 7;")).toString(),
              QStringLiteral("c;d"));
}

// Outer joins written with (+) give the rows of the same query written as an ANSI LEFT JOIN,
// whatever comments, line breaks, BETWEEN, IN lists or constants the conditions hold.
TEST_P(DbTest, OuterJoinShapesMatchAnsiJoins)
{
    // Tables are created through native SQL, outside the dialect translation under test.
    for (const char* ddl : {"CREATE TABLE zanto.oj_a (id integer, nome varchar(20), tipo varchar(2))",
                            "CREATE TABLE zanto.oj_b (id integer, a_id integer, numero integer, tipo varchar(2))",
                            "CREATE TABLE zanto.oj_c (id integer, b_id integer, valor integer)"})
        tdb->native(QString::fromUtf8(ddl));
    // oj_b row 15 points to a_id 9, which is in no oj_a row, so it never appears in a left join
    // from oj_a.
    for (const char* ins : {"INSERT INTO zanto.oj_a VALUES (1, 'um', 'P'), (2, 'dois', 'P'), (3, 'tres', 'Q'), (4, 'quatro', 'P')",
                            "INSERT INTO zanto.oj_b VALUES (10, 1, 3, 'X'), (11, 1, 7, 'Y'), (12, 2, 5, 'Y'), (13, 3, 1, 'X'), "
                            "(14, 3, 9, 'Z'), (15, 9, 2, 'X')",
                            "INSERT INTO zanto.oj_c VALUES (100, 10, 1), (101, 12, 2), (102, 12, 3), (103, 14, 4)"})
        tdb->native(QString::fromUtf8(ins));
    // Each case pairs an Oracle (+) query with the ANSI query it must equal; in "between", a 1
    // gets b 10 (numero 3, not 11 with 7), a 2 gets b 12, a 3 gets b 13 (not 14 with 9), and a 4
    // gets no b row.
    const struct { const char* name; const char* oracle; const char* ansi; } cases[] = {
        {"between", "select a.id, b.id from zanto.oj_a a, zanto.oj_b b where b.a_id(+) = a.id and b.numero(+) between 1 and 5 order by 1, 2",
         "select a.id, b.id from zanto.oj_a a left join zanto.oj_b b on b.a_id = a.id and b.numero between 1 and 5 order by 1, 2"},
        {"between first", "select a.id, b.id from zanto.oj_a a, zanto.oj_b b where b.numero(+) between 2 and 9 and b.a_id(+) = a.id "
                          "and a.id between 1 and 3 order by 1, 2",
         "select a.id, b.id from zanto.oj_a a left join zanto.oj_b b on b.numero between 2 and 9 and b.a_id = a.id "
         "where a.id between 1 and 3 order by 1, 2"},
        {"in list", "select a.id, b.id from zanto.oj_a a, zanto.oj_b b where b.a_id(+) = a.id and b.tipo(+) in ('X', 'Z') order by 1, 2",
         "select a.id, b.id from zanto.oj_a a left join zanto.oj_b b on b.a_id = a.id and b.tipo in ('X', 'Z') order by 1, 2"},
        {"constant", "select a.id, b.id from zanto.oj_a a, zanto.oj_b b where b.a_id(+) = a.id and b.tipo(+) = 'X' order by 1, 2",
         "select a.id, b.id from zanto.oj_a a left join zanto.oj_b b on b.a_id = a.id and b.tipo = 'X' order by 1, 2"},
        {"line comments", "select a.id, b.id -- columns\nfrom zanto.oj_a a, -- first\n zanto.oj_b b -- second\n"
                          "where b.a_id(+) = a.id -- join\n and b.tipo(+) = 'Y' -- only Y\n and a.tipo = 'P' -- inner\norder by 1, 2",
         "select a.id, b.id from zanto.oj_a a left join zanto.oj_b b on b.a_id = a.id and b.tipo = 'Y' where a.tipo = 'P' order by 1, 2"},
        {"block comments", "select a.id, b.id from zanto.oj_a /* t */ a, zanto.oj_b b where /*PRG# 1*/ b.a_id(+) /* o */ = a.id "
                           "and /* and */ b.numero(+) > 4 order by 1, 2",
         "select a.id, b.id from zanto.oj_a a left join zanto.oj_b b on b.a_id = a.id and b.numero > 4 order by 1, 2"},
        {"line breaks", "select a.id,\n b.id\n from zanto.oj_a a,\n zanto.oj_b b\n where b.a_id\n(+)\n =\n a.id\n and\n b.numero ( + )\n"
                        " between\n 1\n and\n 5\n order by 1, 2",
         "select a.id, b.id from zanto.oj_a a left join zanto.oj_b b on b.a_id = a.id and b.numero between 1 and 5 order by 1, 2"},
        {"chain", "select a.id, b.id, c.id from zanto.oj_c c, zanto.oj_b b, zanto.oj_a a where c.b_id(+) = b.id and b.a_id(+) = a.id "
                  "order by 1, 2, 3",
         "select a.id, b.id, c.id from zanto.oj_a a left join zanto.oj_b b on b.a_id = a.id left join zanto.oj_c c on c.b_id = b.id "
         "order by 1, 2, 3"},
        {"two outer tables", "select a.id, b.id, c.id from zanto.oj_a a, zanto.oj_b b, zanto.oj_c c where b.a_id(+) = a.id "
                             "and b.tipo(+) = 'Y' and c.b_id(+) = b.id and c.valor(+) between 2 and 3 and a.tipo = 'P' order by 1, 2, 3",
         "select a.id, b.id, c.id from zanto.oj_a a left join zanto.oj_b b on b.a_id = a.id and b.tipo = 'Y' "
         "left join zanto.oj_c c on c.b_id = b.id and c.valor between 2 and 3 where a.tipo = 'P' order by 1, 2, 3"},
        {"inner and outer", "select a.nome, b.numero from zanto.oj_a a, zanto.oj_b b where a.tipo = 'P' and b.a_id(+) = a.id "
                            "and a.id between 1 and 4 and nvl(b.numero, 0) < 6 order by 1, 2",
         "select a.nome, b.numero from zanto.oj_a a left join zanto.oj_b b on b.a_id = a.id where a.tipo = 'P' "
         "and a.id between 1 and 4 and coalesce(b.numero, 0) < 6 order by 1, 2"},
    };
    // Renders each row as text joined by '|', with '-' for null, so both results compare as plain
    // string lists.
    auto rows = [&](const QString& sql) {
        Query q;
        q.sql() << sql;
        q.open();
        QStringList out;
        // Walks from first() until eof().
        for (q.first(); !q.eof(); q.next()) {
            QStringList r;
            for (int i = 0; i < q.fieldCount(); ++i) r << (q.field(i).isNull() ? QStringLiteral("-") : q.field(i).asString());
            out << r.join(QLatin1Char('|'));
        }
        return out;
    };
    // SCOPED_TRACE tags failures with the case name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A DbError from either query becomes a failure of this case and the loop goes on to the
        // next one.
        try {
            const QStringList ansi = rows(QString::fromUtf8(c.ansi));
            // An empty ANSI result would make any translation look equal, so each case must return
            // rows.
            ASSERT_FALSE(ansi.isEmpty());
            EXPECT_EQ(rows(QString::fromUtf8(c.oracle)), ansi);
        } catch (const DbError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Unquoted names come back in upper case; quoted aliases keep their letters exactly.
TEST_P(DbTest, QuotedAliasesKeepTheirLetters)
{
    db->exec(QStringLiteral("insert into zanto.clausula_in (chave, numero, caracter) values (1, 2, 'Ana')"));
    Query q;
    // "NUMERO_X" is quoted but already upper case; nome is unquoted and comes back as NOME.
    q.sql() << QStringLiteral("select chave, caracter \"Funcionario\", numero \"NUMERO_X\", caracter \"minusculo\", caracter nome")
            << QStringLiteral("from zanto.clausula_in");
    q.open();
    QStringList names;
    for (int i = 0; i < q.fieldCount(); ++i) names << q.field(i).fieldName();
    // The fields keep select-list order.
    EXPECT_EQ(names, (QStringList{QStringLiteral("CHAVE"), QStringLiteral("Funcionario"), QStringLiteral("NUMERO_X"),
                                  QStringLiteral("minusculo"), QStringLiteral("NOME")}));
    // The name a field reports is the one a wrapping search or ordering quotes.
    Query w;
    // The wrapping select quotes the name the field reported; if "Funcionario" had been
    // upper-cased, the quoted reference would name no column.
    w.sql() << QStringLiteral("SELECT * FROM (") << QStringLiteral("select caracter \"Funcionario\", chave from zanto.clausula_in")
            << QStringLiteral(") PESQUISA") << QStringLiteral("/* Clausula WHERE */")
            << QStringLiteral("WHERE UPPER(\"") + names[1] + QStringLiteral("\") LIKE :v") << QStringLiteral("/* Clausula ORDER BY */")
            << QStringLiteral("ORDER BY \"") + names[1] + QStringLiteral("\"");
    // UPPER('Ana') is 'ANA', which matches 'AN%'.
    w.paramByName(QStringLiteral("v")).setAsString(QStringLiteral("AN%"));
    w.open();
    ASSERT_EQ(w.recordCount(), 1);
    // The outer select keeps the inner alias's letters.
    EXPECT_EQ(w.field(0).fieldName(), QStringLiteral("Funcionario"));
    EXPECT_EQ(w.fieldByName(QStringLiteral("Funcionario")).asString(), QStringLiteral("Ana"));
}

// SQLite gives computed columns no type: dates computed in a statement must still be dates.
TEST_P(DbTest, DateExpressionsComeBackAsDates)
{
    // Stored as the row's date and repeated as text in caracter.
    const QDateTime when(QDate(2026, 12, 15), QTime(10, 0));
    // caracter holds text shaped like a date, to show text is not mistaken for a date.
    db->exec(QStringLiteral("insert into zanto.clausula_in (chave, data, caracter) values (1, :d, '2026-12-15 10:00:00')"),
             {Param(QStringLiteral("d"), FieldType::DateTime, when)});
    Query q;
    // Date plus or minus a number is a date, date minus date is a number, and number arithmetic
    // stays a number: MEIO is trunc(15 Dec 10:00) + 1.5, which is 16 Dec 12:00.
    q.sql() << QStringLiteral("select SYSDATE \"Data\", TRUNC(SYSDATE) dia, SYSDATE - 1 ontem, TRUNC(SYSDATE) + 1/24 uma_hora,")
            << QStringLiteral(" d.data + 2 depois, d.data - 1/24 antes, 1 + d.data soma, trunc(d.data) + 1.5 meio, nvl(d.data - 1, sysdate) n,")
            << QStringLiteral(" d.data - (d.data - 2) dias, 7/2 metade, 5 - 2 tres, d.caracter, d.data, sysdate")
            << QStringLiteral("from zanto.clausula_in d where d.data - 1 < d.data + 1/86400");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    // Every date expression, and the stored column, report DateTime both as field type and as
    // QVariant type.
    for (const char* f : {"Data", "DIA", "ONTEM", "UMA_HORA", "DEPOIS", "ANTES", "SOMA", "MEIO", "N", "DATA"}) {
        EXPECT_EQ(q.fieldByName(QLatin1String(f)).dataType(), FieldType::DateTime) << f;
        EXPECT_EQ(q.fieldByName(QLatin1String(f)).value().typeId(), QMetaType::QDateTime) << f;
    }
    // The last column is a bare sysdate with no alias.
    EXPECT_EQ(q.field(q.fieldCount() - 1).value().typeId(), QMetaType::QDateTime);
    // trunc sets the time to midnight.
    EXPECT_EQ(q.fieldByName(QStringLiteral("DIA")).asDateTime().time(), QTime(0, 0));
    // Midnight plus 1/24 of a day is 01:00.
    EXPECT_EQ(q.fieldByName(QStringLiteral("UMA_HORA")).asDateTime().time(), QTime(1, 0));
    EXPECT_EQ(q.fieldByName(QStringLiteral("DEPOIS")).asDateTime(), when.addDays(2));
    // Minus 1/24 of a day is one hour earlier, 09:00.
    EXPECT_EQ(q.fieldByName(QStringLiteral("ANTES")).asDateTime(), when.addSecs(-3600));
    // A number first and the date second still gives a date.
    EXPECT_EQ(q.fieldByName(QStringLiteral("SOMA")).asDateTime(), when.addDays(1));
    EXPECT_EQ(q.fieldByName(QStringLiteral("MEIO")).asDateTime(), QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
    // nvl of a date expression keeps the date type.
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asDateTime(), when.addDays(-1));
    EXPECT_EQ(q.fieldByName(QStringLiteral("Data")).asString().size(), 19); // dd/mm/yyyy hh:mm:ss
    // 7/2 is 3.5: division of integers is not integer division.
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("METADE")).asFloat(), 3.5);
    // 5 - 2 is 3, a number, not a date.
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("TRES")).asFloat(), 3);
    EXPECT_NE(q.fieldByName(QStringLiteral("TRES")).dataType(), FieldType::DateTime);
    // A text column holding a date's text stays text.
    EXPECT_EQ(q.fieldByName(QStringLiteral("CARACTER")).dataType(), FieldType::String);
    // The text keeps its exact value instead of being parsed.
    EXPECT_EQ(q.fieldByName(QStringLiteral("CARACTER")).value(), QVariant(QStringLiteral("2026-12-15 10:00:00")));

    // Through the search dialogs' wrapping select, and for the first value of a statement.
    Query w;
    // Dates must keep their type through the outer select * of a wrapping subquery.
    w.sql() << QStringLiteral("SELECT * FROM (SELECT SYSDATE \"Data\", d.data + 1 amanha, d.caracter FROM zanto.clausula_in d) PESQUISA");
    w.open();
    EXPECT_EQ(w.fieldByName(QStringLiteral("Data")).value().typeId(), QMetaType::QDateTime);
    EXPECT_EQ(w.fieldByName(QStringLiteral("AMANHA")).asDateTime(), when.addDays(1));
    // The text column keeps the QString type through the wrapper.
    EXPECT_EQ(w.fieldByName(QStringLiteral("CARACTER")).value().typeId(), QMetaType::QString);
    // selectValue returns the first column of the first row; it too comes back as QDateTime.
    EXPECT_EQ(db->selectValue(QStringLiteral("select trunc(sysdate) + 1 from dual")).typeId(), QMetaType::QDateTime);
    // The stored column equals the bound date exactly.
    EXPECT_EQ(db->selectValue(QStringLiteral("select data from zanto.clausula_in")), QVariant(when));
}

// --- Query -----------------------------------------------------------------------------------

class QueryTest : public DbTest {
protected:
    // Seeds three rows and prepares q with an UpdateSql and cached updates, so every test starts
    // from the same editable query.
    void SetUp() override
    {
        DbTest::SetUp();
        // No database: DbTest's SetUp did not get one, and the seeding is skipped.
        if (!tdb) return;
        // Rows all have chave 1, with numero 10, 20, 30 and caracter v1, v2, v3.
        for (int i = 1; i <= 3; ++i)
            db->exec(QStringLiteral("insert into zanto.clausula_in (chave, numero, caracter) values (:k, :n, :c)"),
                     {Param(QStringLiteral("k"), FieldType::Integer, 1), Param(QStringLiteral("n"), FieldType::Float, i * 10),
                      Param(QStringLiteral("c"), FieldType::String, QStringLiteral("v%1").arg(i))});
        // The computed "0 selecionado" column has no table behind it; the WHERE marker comment and
        // order by numero fix row order as v1, v2, v3.
        q.sql() << QStringLiteral("select chave, numero, caracter, 0 selecionado from zanto.clausula_in")
                << QStringLiteral("/* Clausula WHERE */ where chave = :chave") << QStringLiteral("order by numero");
        // Bound before open; q is opened only in the tests.
        q.paramByName(QStringLiteral("chave")).setAsFloat(1);
        // OLD_ names bind a row's values as read, plain names its current values, so a changed key
        // still finds the row it came from.
        upd.modifySQL << QStringLiteral("update zanto.clausula_in set caracter = :caracter, numero = :numero")
                      << QStringLiteral("where chave = :OLD_CHAVE and numero = :OLD_NUMERO");
        upd.insertSQL << QStringLiteral("insert into zanto.clausula_in (chave, numero, caracter) values (:chave, :numero, :caracter)");
        // Oracle delete without FROM, left to the dialect to translate.
        upd.deleteSQL << QStringLiteral("delete zanto.clausula_in where chave = :OLD_CHAVE and numero = :OLD_NUMERO");
        // Edits are written with upd's statements.
        q.setUpdateObject(&upd);
        // With cached updates, posts stay in memory until applyUpdates.
        q.setCachedUpdates(true);
    }
    // Reads caracter straight from the database in numero order, bypassing q's cache.
    QStringList column(const char* where)
    {
        Query r;
        r.sql() << QStringLiteral("select caracter from zanto.clausula_in where ") + QLatin1String(where) + QStringLiteral(" order by numero");
        r.open();
        QStringList out;
        for (r.first(); !r.eof(); r.next()) out << r.field(0).asString();
        return out;
    }
    Query q;
    UpdateSql upd;
};

TEST_P(QueryTest, NavigationAndLocate)
{
    // After open the query is in Browse state with all three rows loaded.
    q.open();
    EXPECT_EQ(q.state(), Query::State::Browse);
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_TRUE(q.bof());
    int seen = 0;
    for (q.first(); !q.eof(); q.next()) ++seen;
    EXPECT_EQ(seen, 3);
    // After the loop ends at eof, recNo stays at the last row, 3.
    EXPECT_EQ(q.recNo(), 3);
    // The third argument makes locate ignore case, so "V2" finds v2.
    EXPECT_TRUE(q.locate(QStringLiteral("CARACTER"), {QStringLiteral("V2")}, true));
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("numero")).asFloat(), 20);
    // The bookmark is taken on row 2.
    const auto mark = q.bookmark();
    q.first();
    // Going back to the bookmark restores row 2 after first().
    q.gotoBookmark(mark);
    EXPECT_EQ(q.recNo(), 2);
    // A locate that finds nothing leaves the position where it was.
    EXPECT_FALSE(q.locate(QStringLiteral("numero"), {99}));
    EXPECT_EQ(q.recNo(), 2);
}

TEST_P(QueryTest, CachedEditsReachTheDatabaseOnlyWhenApplied)
{
    q.open();
    // moveTo counts from zero: index 1 is the second row, v2, as oldValue below shows.
    q.moveTo(1);
    q.edit();
    q.fieldByName(QStringLiteral("caracter")).setValue(QStringLiteral("novo"));
    // oldValue holds the value as read while the edit is in progress.
    EXPECT_EQ(q.fieldByName(QStringLiteral("caracter")).oldValue().toString(), QStringLiteral("v2"));
    q.post();
    // Appends v4 with numero 40 to the cache.
    q.append();
    q.fieldByName(QStringLiteral("chave")).setValue(1);
    q.fieldByName(QStringLiteral("numero")).setValue(40);
    q.fieldByName(QStringLiteral("caracter")).setValue(QStringLiteral("v4"));
    q.post();
    q.first();
    // Deletes the first row, v1 (numero 10).
    q.deleteRecord();
    EXPECT_TRUE(q.updatesPending());
    // Before applying, the database still holds v1, v2, v3.
    EXPECT_EQ(column("chave = 1"), (QStringList{QStringLiteral("v1"), QStringLiteral("v2"), QStringLiteral("v3")}));
    db->startTransaction();
    // Applied inside a transaction; commitUpdates afterwards clears the cache's pending state once
    // the database commit is done.
    q.applyUpdates();
    db->commit();
    q.commitUpdates();
    EXPECT_FALSE(q.updatesPending());
    // v1 is deleted, v2 became novo, v4 was added: by numero, novo (20), v3 (30), v4 (40).
    EXPECT_EQ(column("chave = 1"), (QStringList{QStringLiteral("novo"), QStringLiteral("v3"), QStringLiteral("v4")}));
}

TEST_P(QueryTest, CancelUpdatesRestoresWhatWasRead)
{
    q.open();
    q.edit();
    q.fieldByName(QStringLiteral("caracter")).setValue(QStringLiteral("x"));
    // Row 1 edited to x, then row 2 deleted, both only in the cache.
    q.post();
    q.next();
    q.deleteRecord();
    // Throws away both changes and brings back the rows as read.
    q.cancelUpdates();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(q.recordCount(), 3);
    QStringList values;
    for (q.first(); !q.eof(); q.next()) values << q.fieldByName(QStringLiteral("caracter")).asString();
    // Sorted because the order of restored rows is not what this test checks.
    values.sort();
    EXPECT_EQ(values, (QStringList{QStringLiteral("v1"), QStringLiteral("v2"), QStringLiteral("v3")}));
}

// A failing applyUpdates leaves the pending changes in the cache, so they can be applied again
// after the rollback.
TEST_P(QueryTest, FailedApplyKeepsTheCacheAndTheDatabaseUnchanged)
{
    // :nao_ha is never bound, so running the update statement fails.
    upd.modifySQL = QStringList{QStringLiteral("update zanto.clausula_in set numero = :numero where chave = :OLD_CHAVE and numero = :OLD_NUMERO"),
                                QStringLiteral("and zanto.pkg_teste.dobro(:nao_ha) = 1")};
    q.open();
    q.edit();
    q.fieldByName(QStringLiteral("numero")).setValue(11);
    q.post();
    db->startTransaction();
    // The error from the update statement reaches the caller of applyUpdates.
    EXPECT_THROW(q.applyUpdates(), DbError);
    db->rollback();
    // The edit is still pending in the cache after the failure.
    EXPECT_TRUE(q.updatesPending());
    // The database holds no row with numero 11.
    EXPECT_EQ(db->selectValue(QStringLiteral("select count(*) from zanto.clausula_in where numero = 11")).toInt(), 0);
}

// When the update statements are only comments, applying them runs nothing and the row stays only
// in memory.
TEST_P(QueryTest, UpdateStatementsOfCommentsOnlyKeepRowsInMemory)
{
    UpdateSql memory;
    memory.modifySQL << QStringLiteral("/* nothing */");
    memory.insertSQL << QStringLiteral("-- nothing");
    memory.deleteSQL << QStringLiteral("/* nothing */");
    Query c;
    // "where 1 = 0" opens an empty result with the conector column.
    c.sql() << QStringLiteral("select caracter conector from zanto.clausula_in where 1 = 0");
    c.setCachedUpdates(true);
    c.setUpdateObject(&memory);
    c.open();
    c.append();
    c.fieldByName(QStringLiteral("conector")).setValue(QStringLiteral("E"));
    c.post();
    // No statement reaches the database and no error is raised.
    c.applyUpdates();
    c.commitUpdates();
    // The appended row stays in the query after commitUpdates.
    EXPECT_EQ(c.recordCount(), 1);
    // The database has no row with 'E'.
    EXPECT_EQ(count(QStringLiteral("caracter = 'E'")), 0);
}

TEST_P(QueryTest, NonCachedPostThatFailsStaysInEditMode)
{
    // Without cached updates, post writes to the database at once.
    q.setCachedUpdates(false);
    // :nao_ha is unbound, so the update statement fails.
    upd.modifySQL = QStringList{QStringLiteral("update zanto.clausula_in set numero = :numero where chave = :nao_ha")};
    q.open();
    q.edit();
    q.fieldByName(QStringLiteral("numero")).setValue(5);
    // The failing write makes post throw.
    EXPECT_THROW(q.post(), DbError);
    // The query stays in Edit state so the entry can be corrected or cancelled.
    EXPECT_EQ(q.state(), Query::State::Edit);
    // The value typed in is kept.
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("numero")).asFloat(), 5);
    // Text that is no number is refused for the numeric field with a DbError.
    EXPECT_THROW(q.fieldByName(QStringLiteral("numero")).setValue(QStringLiteral("cinco")), DbError);
}

TEST_P(QueryTest, MemoryFieldsAndHooks)
{
    // Counts successful posts through afterPost.
    int posts = 0;
    // A field that exists only in memory, with no column in the SQL.
    q.addMemoryField(QStringLiteral("marca"), FieldType::Integer);
    q.afterPost = [&](Query&) { ++posts; };
    // beforePost can stop a post by throwing Abort; here it does so when marca is 2.
    q.beforePost = [](Query& self) {
        if (self.fieldByName(QStringLiteral("marca")).asInteger() == 2) throw Abort();
    };
    q.open();
    q.edit();
    q.fieldByName(QStringLiteral("MARCA")).setValue(1);
    // marca 1 passes the hook, so afterPost runs once.
    q.post();
    q.edit();
    q.fieldByName(QStringLiteral("MARCA")).setValue(2);
    // With marca 2 the Abort escapes post, and afterPost is not called.
    EXPECT_THROW(q.post(), Abort);
    // An aborted post leaves the record in Edit.
    EXPECT_EQ(q.state(), Query::State::Edit);
    q.cancel();
    // cancel brings back the last posted value, 1.
    EXPECT_EQ(q.fieldByName(QStringLiteral("marca")).asInteger(), 1);
    // Only the first post completed.
    EXPECT_EQ(posts, 1);
}

// A row read again after the database changed under it, for a plain query and for one whose (+) join
// cannot be wrapped in a subquery; a row whose key is gone is not found.
TEST_P(QueryTest, RefreshRecordRereadsTheRowWhateverTheJoinSyntax)
{
    // The second query has a (+) outer join, so refreshing its row cannot go through wrapping the
    // query in a subquery.
    const QStringList consultas = {
        QStringLiteral("select a.chave, a.numero, a.caracter from zanto.clausula_in a where a.chave = :chave order by a.numero"),
        QStringLiteral("select a.chave, a.numero, a.caracter, b.caracter outro from zanto.clausula_in a, zanto.clausula_in b"
                       " where b.chave(+) = a.numero and a.chave = :chave order by a.numero"),
    };
    for (const QString& sql : consultas) {
        SCOPED_TRACE(sql.toStdString());
        // Resets row 20 to v2, since the previous iteration left it as novo.
        db->exec(QStringLiteral("update zanto.clausula_in set caracter = 'v2' where numero = 20"));
        Query r;
        r.sql() << sql;
        r.paramByName(QStringLiteral("chave")).setAsFloat(1);
        r.open();
        // Positions on the row with numero 20, the second one.
        ASSERT_TRUE(r.locate(QStringLiteral("numero"), {20}));
        // The database changes under the open query.
        db->exec(QStringLiteral("update zanto.clausula_in set caracter = 'novo' where numero = 20"));
        r.edit();
        // An unsaved edit that the refresh must throw away.
        r.fieldByName(QStringLiteral("caracter")).setValue(QStringLiteral("digitado"));
        // Rereads the current row by its NUMERO value; true means the row was found.
        ASSERT_TRUE(r.refreshRecord(QStringLiteral("NUMERO")));
        // The edit is dropped and the query goes back to Browse.
        EXPECT_EQ(r.state(), Query::State::Browse);
        EXPECT_EQ(r.recNo(), 2);
        // The value now matches the database, not the one typed.
        EXPECT_EQ(r.fieldByName(QStringLiteral("caracter")).asString(), QStringLiteral("novo"));
        // Refreshing one row does not change how many rows the query holds.
        EXPECT_EQ(r.recordCount(), 3);
        // The key changes to 25, so no row with numero 20 exists.
        db->exec(QStringLiteral("update zanto.clausula_in set numero = 25 where numero = 20"));
        // With the key gone, refreshRecord returns false.
        EXPECT_FALSE(r.refreshRecord(QStringLiteral("NUMERO")));
        // Puts numero 20 back for the next query in the list.
        db->exec(QStringLiteral("update zanto.clausula_in set numero = 20 where numero = 25"));
    }
}

// Connection set-up hooks that fail leave no connection behind.
std::atomic<bool> g_setupFails{false};

TEST_P(DbTest, FailedConnectionSetUpLeavesNoConnection)
{
    // The hook is process-wide and this test runs once per backend, so the static makes it
    // register only once; it throws only while g_setupFails is true, so other connections are
    // unaffected.
    static const bool registered = (Database::addConnectionSetup([](const QSqlDatabase&, DialectKind) {
        if (g_setupFails) throw DbError(QStringLiteral("set-up refused"));
    }), true);
    ASSERT_TRUE(registered);
    // Connection names as they were before the failing open.
    const QStringList before = QSqlDatabase::connectionNames();
    g_setupFails = true;
    // The set-up hook throws while the flag is on, so the open fails.
    EXPECT_THROW(tdb->openAnother(), DbError);
    // The flag is cleared at once so later opens in this process succeed.
    g_setupFails = false;
    // The failed connection was removed from Qt's registry.
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
    // With the hook passing, the same call now opens a connection.
    const QString c = tdb->openAnother();
    EXPECT_TRUE(QSqlDatabase::connectionNames().contains(c));
    // Closed by name so it does not stay behind.
    Database::closeConnection(c);
}

// Runs each DbTest once per backend listed in ZANTO_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Backends, DbTest, ZANTO_BACKENDS);

// A session statement that fails right after the PostgreSQL login (here set_config, shadowed
// through the login's search_path) closes and unregisters the connection.
TEST(PostgresConnection, FailedSessionStatementLeavesNoConnection)
{
    // Runs only against PostgreSQL.
    auto tdb = TestDb::create(TestDb::Backend::Postgres, false);
    ZANTO_REQUIRE_DB(tdb);
    // A random suffix of twelve characters from a UUID keeps the role name apart from other runs.
    const QString role = QStringLiteral("zt_trap_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    tdb->native(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'trap-pw'").arg(role));
    tdb->native(QStringLiteral("CREATE SCHEMA trap"));
    // The function always raises, with the text checked below.
    tdb->native(QStringLiteral("CREATE FUNCTION trap.set_config(text, text, boolean) RETURNS text LANGUAGE plpgsql "
                               "AS $$ BEGIN RAISE EXCEPTION 'no session for you'; END $$"));
    tdb->native(QStringLiteral("GRANT USAGE ON SCHEMA trap TO %1").arg(role));
    // With trap listed before pg_catalog, an unqualified set_config call in this role's sessions
    // finds trap.set_config first.
    tdb->native(QStringLiteral("ALTER ROLE %1 SET search_path = trap, pg_catalog").arg(role));
    // Connection names before the failing login.
    const QStringList before = QSqlDatabase::connectionNames();
    try {
        // Logs in as the trapped role, so its first session statement runs into the raising
        // function.
        tdb->openAnother(role, QStringLiteral("trap-pw"));
        ADD_FAILURE() << "connected";
    } catch (const DbError& e) {
        // The server's message reaches the DbError.
        EXPECT_TRUE(e.message().contains(QLatin1String("no session for you"))) << e.message().toStdString();
    }
    // The failed connection was closed and unregistered.
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
    // DROP OWNED removes the role's objects and its granted privileges, so the role can then be
    // dropped.
    tdb->native(QStringLiteral("DROP OWNED BY %1").arg(role));
    tdb->native(QStringLiteral("DROP ROLE %1").arg(role));
}

// Runs each QueryTest once per backend listed in ZANTO_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Backends, QueryTest, ZANTO_BACKENDS);

} // namespace
