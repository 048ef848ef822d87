// Transactions, savepoints and the session's bookkeeping of them, on both backends.
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/RoutineRegistry.h"
#include "db/Transaction.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSemaphore>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <libpq-fe.h>
#include <sqlite3.h>

using namespace zanto::db;
using zanto::test::TestDb;

namespace {

// What the server reports about its transaction. Failed covers every libpq status other than idle
// and in-transaction.
enum class ServerState { Idle, Open, Failed };

// What the server itself says about the connection's transaction.
ServerState serverState(const QSqlDatabase& c)
{
    // The driver handle holds the native connection pointer, and its type name tells the backends
    // apart. Anything that is not a sqlite3* is read as a PGconn*.
    const QVariant h = c.driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") == 0)
        return sqlite3_get_autocommit(*static_cast<sqlite3* const*>(h.constData())) ? ServerState::Idle : ServerState::Open;
    switch (PQtransactionStatus(*static_cast<PGconn* const*>(h.constData()))) {
    case PQTRANS_IDLE: return ServerState::Idle;
    case PQTRANS_INTRANS: return ServerState::Open;
    default: return ServerState::Failed;
    }
}

// Ends the server's transaction behind the session's back and begins another: every savepoint
// the session holds is gone while it still believes in them.
void registerTestRoutines()
{
    // The procedure takes no parameters. It commits and begins through the raw connection so that
    // the session is not told. It then throws a Routine error, so the calling block fails with its
    // savepoint already gone.
    RoutineRegistry::instance().addProcedure(QStringLiteral("ZANTO.PKG_TX.TROCA_TRANSACAO"), {},
                                             [](Database& db, const QVariantList&) -> QVariant {
                                                 QSqlQuery q(db.sql());
                                                 q.exec(QStringLiteral("COMMIT"));
                                                 q.exec(QStringLiteral("BEGIN"));
                                                 throw DbError(QStringLiteral("ORA-20002: falhou"), DbError::Kind::Routine);
                                             });
}

class TxTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    // Each test gets a fresh TestDb for the backend. The Database session is attached to its
    // connection, and a second connection is opened only to read what has been committed.
    void SetUp() override
    {
        registerTestRoutines();
        tdb = TestDb::create(GetParam());
        ZANTO_REQUIRE_DB(tdb);
        // A parent that may be missing until commit: the commit is what fails.
        const QString parent = GetParam() == TestDb::Backend::Sqlite ? QStringLiteral("tx_teste") : QStringLiteral("zanto.tx_teste");
        tdb->native(QStringLiteral("CREATE TABLE zanto.tx_teste (id NUMERIC NOT NULL PRIMARY KEY, texto VARCHAR(30), "
                                   "pai NUMERIC REFERENCES %1 (id) DEFERRABLE INITIALLY DEFERRED)").arg(parent));
        db = std::make_unique<Database>(QStringLiteral("Data_Base"));
        db->attach(tdb->connection());
        other = tdb->openAnother();
    }
    void TearDown() override
    {
        // The session goes first because it is attached to tdb's connection. Then the reading
        // connection is closed, then the TestDb.
        db.reset();
        if (!other.isEmpty()) Database::closeConnection(other);
        tdb.reset();
    }

    void insert(int id, const QString& texto = QStringLiteral("x"))
    {
        // The values are passed as typed Params. Outside a transaction the insert is committed on
        // its own, as committed() shows in later tests, for example {3} after a failure.
        db->exec(QStringLiteral("insert into zanto.tx_teste (id, texto) values (:id, :t)"),
                 {Param(QStringLiteral("id"), FieldType::Integer, id), Param(QStringLiteral("t"), FieldType::String, texto)});
    }
    // Ids committed, as another connection sees them.
    QList<int> committed()
    {
        // database(other, false) returns the second connection without opening it. Rows another
        // session has not committed do not show there.
        QSqlQuery q(QSqlDatabase::database(other, false));
        EXPECT_TRUE(q.exec(QStringLiteral("select id from zanto.tx_teste order by id")));
        QList<int> out;
        while (q.next()) out << q.value(0).toInt();
        return out;
    }
    ServerState server() { return serverState(db->sql()); }
    // The session believes what the server says.
    void expectNoTransaction()
    {
        // All three must agree: the session flag, the implicit depth and the server's own status.
        EXPECT_FALSE(db->inTransaction());
        EXPECT_EQ(db->session().implicitDepth, 0);
        EXPECT_EQ(server(), ServerState::Idle);
    }

    std::unique_ptr<TestDb> tdb;
    std::unique_ptr<Database> db;
    QString other;
};

TEST_P(TxTest, FailedCommitInsideABlockLeavesNoTransactionBehind)
{
    // There is no row with id 999, so the deferred key fails at the block's COMMIT.
    const QString failing = QStringLiteral("BEGIN insert into zanto.tx_teste (id, texto, pai) values (1, 'orfao', 999); COMMIT; END;");
    // In the second pass, id 5 was inserted in an explicit transaction before the block.
    // committed() later shows only {2}, so the failed commit ended that outer transaction too.
    for (const bool outer : {false, true}) {
        SCOPED_TRACE(outer ? "inside an explicit transaction" : "a block on its own");
        if (outer) {
            db->startTransaction();
            insert(5);
        }
        EXPECT_THROW(db->exec(failing), DbError);
        expectNoTransaction();
        // The next block runs in a transaction of its own and commits.
        db->exec(QStringLiteral("BEGIN insert into zanto.tx_teste (id, texto) values (2, 'depois'); END;"));
        expectNoTransaction();
        EXPECT_EQ(committed(), QList<int>{2});
        // The Oracle-style delete runs outside a transaction, so it commits and clears the table
        // for the next pass.
        db->exec(QStringLiteral("delete zanto.tx_teste"));
    }
}

TEST_P(TxTest, FailedFinalCommitOfABlockLeavesNoTransactionBehind)
{
    // The block has no COMMIT of its own. The commit the session runs at the block's end is what
    // fails.
    EXPECT_THROW(db->exec(QStringLiteral("BEGIN insert into zanto.tx_teste (id, texto, pai) values (1, 'orfao', 999); END;")), DbError);
    expectNoTransaction();
    insert(3);
    EXPECT_EQ(committed(), QList<int>{3});
}

TEST_P(TxTest, FailedExplicitCommitLeavesNoTransactionBehind)
{
    db->startTransaction();
    db->exec(QStringLiteral("insert into zanto.tx_teste (id, texto, pai) values (1, 'orfao', 999)"));
    // The deferred key fails here, at commit, not at the insert.
    EXPECT_THROW(db->commit(), DbError);
    expectNoTransaction();
    insert(3);
    EXPECT_EQ(committed(), QList<int>{3});
}

TEST_P(TxTest, CommitInsideABlockCarriesOnInANewTransaction)
{
    for (const bool outer : {false, true}) {
        SCOPED_TRACE(outer ? "inside an explicit transaction" : "a block on its own");
        if (outer) db->startTransaction();
        // The work after the commit belongs to the block again: its failure undoes only that.
        EXPECT_THROW(db->exec(QStringLiteral("BEGIN insert into zanto.tx_teste (id, texto) values (1, 'a'); COMMIT; "
                                             "insert into zanto.tx_teste (id, texto) values (2, 'b'); "
                                             "insert into zanto.tx_teste (id, texto) values (2, 'dup'); END;")),
                     DbError);
        // After the block, a transaction is open exactly when one was open before it, even though
        // the block committed in between.
        EXPECT_EQ(db->inTransaction(), outer);
        EXPECT_EQ(db->session().implicitDepth, 0);
        EXPECT_EQ(server(), outer ? ServerState::Open : ServerState::Idle);
        if (outer) db->commit();
        EXPECT_EQ(committed(), QList<int>{1});
        db->exec(QStringLiteral("delete zanto.tx_teste"));
    }
}

TEST_P(TxTest, SavepointThatNoLongerExistsUndoesTheWholeTransaction)
{
    db->startTransaction();
    insert(5);
    // The block inserts 6 and then calls the routine that commits behind the session's back, so
    // the block's savepoint no longer exists when its failure is undone.
    EXPECT_THROW(db->exec(QStringLiteral("BEGIN insert into zanto.tx_teste (id, texto) values (6, 'bloco'); zanto.pkg_tx.troca_transacao; END;")),
                 DbError);
    // The block's savepoint went with the transaction the routine ended; what came after it
    // cannot be undone alone, so nothing stays open and the session knows it.
    expectNoTransaction();
    // With nothing open, this insert and the next block each commit on their own, which gives 7
    // and 8.
    insert(7);
    db->exec(QStringLiteral("BEGIN insert into zanto.tx_teste (id, texto) values (8, 'proximo'); END;"));
    expectNoTransaction();
    EXPECT_EQ(committed(), (QList<int>{5, 6, 7, 8})); // 5 and 6 were committed by the routine itself
}

// --- the transaction helper --------------------------------------------------------------------

TEST_P(TxTest, TransactionOfItsOwnCommitsOrRollsBack)
{
    // With no transaction open, runInTransaction opens its own transaction, commits it when the
    // function returns, and undoes it when the function throws.
    runInTransaction(*db, [&] { insert(1); });
    expectNoTransaction();
    EXPECT_EQ(committed(), QList<int>{1});

    // The insert of 2 is undone together with the failing duplicate, so committed() still shows
    // only {1}.
    EXPECT_THROW(runInTransaction(*db, [&] {
                     insert(2);
                     insert(1); // duplicate key
                 }),
                 DbError);
    expectNoTransaction();
    EXPECT_EQ(committed(), QList<int>{1});

    {
        // This Transaction began the transaction itself. Leaving scope without commit() undoes
        // insert 3.
        Transaction t(*db);
        EXPECT_TRUE(t.ownsTransaction());
        insert(3);
    } // out of scope without commit
    expectNoTransaction();
    EXPECT_EQ(committed(), QList<int>{1});
}

TEST_P(TxTest, InsideTheCallersTransactionOnlyTheOwnerEndsIt)
{
    // The caller's transaction holds insert 1 for the rest of the test.
    db->startTransaction();
    insert(1);
    // A failure undoes only its own work; the caller's transaction stays open and usable.
    EXPECT_THROW(runInTransaction(*db, [&] {
                     insert(2);
                     insert(1); // duplicate key
                 }),
                 DbError);
    EXPECT_TRUE(db->inTransaction());
    EXPECT_EQ(server(), ServerState::Open);
    // Success keeps the work, but commits nothing.
    {
        // Inside the caller's transaction, ownsTransaction() is false and commit() leaves the
        // caller's transaction open.
        Transaction t(*db);
        EXPECT_FALSE(t.ownsTransaction());
        insert(3);
        t.commit();
    }
    EXPECT_TRUE(db->inTransaction());
    EXPECT_TRUE(committed().isEmpty());
    // The session sees 1 and 3: the failed helper undid its 2, and nothing is committed yet.
    EXPECT_EQ(db->selectValue(QStringLiteral("select count(*) from zanto.tx_teste")).toInt(), 2);
    db->commit();
    EXPECT_EQ(committed(), (QList<int>{1, 3}));
}

// --- strictness of the embedded database ----------------------------------------------------------

TEST_P(TxTest, RefusesWhatTheServerRefuses)
{
    // Each statement should fail: a double-quoted word is a name, not a string, and the last two
    // insert a null as the first value into schema tables. Each failure must leave no transaction
    // open.
    const struct { const char* sql; } cases[] = {
        {"select \"NAO_HA\" from dual"},                                   // a name, not a string
        {"insert into zanto.tx_teste (id, texto) values (1, \"texto\")"},
        {"insert into zanto_pec.motivo_desclassificacao (id_motivo_desclassificacao, sigla, descricao) values (null, 'X', 'y')"},
        {"insert into zanto.usuario_empresa (username, codigo_empresa) values (null, 1)"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(db->exec(QString::fromUtf8(c.sql)), DbError) << c.sql;
        expectNoTransaction();
    }
    EXPECT_TRUE(committed().isEmpty());
    // The refused insert left nothing behind, even as seen by the session itself.
    EXPECT_EQ(db->selectValue(QStringLiteral("select count(*) from zanto_pec.motivo_desclassificacao")).toInt(), 0);
}

TEST_P(TxTest, EveryKeyColumnOfTheEmbeddedSchemaIsNotNull)
{
    if (GetParam() != TestDb::Backend::Sqlite) GTEST_SKIP() << "the server enforces it by itself";
    int keys = 0;
    for (const QString& schema : Database::schemaNames()) {
        QSqlQuery tables(db->sql());
        ASSERT_TRUE(tables.exec(QStringLiteral("select name from %1.sqlite_master where type = 'table'").arg(schema)));
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QSqlQuery cols(db->sql());
            ASSERT_TRUE(cols.exec(QStringLiteral("select name, \"notnull\", pk from pragma_table_info('%1', '%2')").arg(table, schema)));
            while (cols.next()) {
                if (cols.value(2).toInt() == 0) continue;
                ++keys;
                EXPECT_EQ(cols.value(1).toInt(), 1) << schema.toStdString() << '.' << table.toStdString() << '.'
                                                    << cols.value(0).toString().toStdString();
            }
        }
    }
    // Requiring more than 40 key columns keeps an empty or missing schema from passing by checking
    // nothing.
    EXPECT_GT(keys, 40);
}

// A second writer on another connection waits for the first one's commit instead of failing.
class SecondWriter : public QThread {
public:
    // The test reads error and seen after wait() returns. seen stays -1 if the count was never
    // read.
    SecondWriter(const ConnectionUrl& url, QSemaphore& starting) : m_url(url), m_starting(starting) {}
    QString error;
    int seen = -1;

protected:
    void run() override
    {
        QString c;
        try {
            // The connection is opened and used only on this thread, and closed at the end whether
            // the work succeeded or threw.
            c = Database::openConnection(m_url);
            Database d(QStringLiteral("tx_segundo"));
            d.attach(c);
            // Released only after the session is attached. The main thread's acquire then knows
            // the writer exists before it sleeps and commits.
            m_starting.release();
            d.startTransaction();
            // Reads before writing: a lock taken only at the first write would fail here.
            seen = d.selectValue(QStringLiteral("select count(*) from zanto.tx_teste")).toInt();
            d.exec(QStringLiteral("insert into zanto.tx_teste (id, texto) values (2, 'segundo')"));
            d.commit();
        } catch (const DbError& e) {
            error = e.message();
        }
        if (!c.isEmpty()) Database::closeConnection(c);
    }

private:
    ConnectionUrl m_url;
    // A reference to the test's semaphore, which must outlive the thread.
    QSemaphore& m_starting;
};

TEST_P(TxTest, SecondWriterWaitsForTheFirstCommit)
{
    db->startTransaction();
    insert(1, QStringLiteral("primeiro"));
    QSemaphore starting;
    SecondWriter writer(tdb->url(), starting);
    writer.start();
    // Blocks until the writer has attached its session.
    starting.acquire();
    QThread::msleep(300); // lets the second writer reach the lock; no assertion depends on it
    db->commit();
    // Waits for the writer to finish its commit. wait() returns false if it does not finish within
    // 30000 ms.
    ASSERT_TRUE(writer.wait(30000));
    EXPECT_TRUE(writer.error.isEmpty()) << writer.error.toStdString();
    if (GetParam() == TestDb::Backend::Sqlite) EXPECT_EQ(writer.seen, 1); // began only after the first commit
    EXPECT_EQ(committed(), (QList<int>{1, 2}));
}

// --- cached updates --------------------------------------------------------------------------

class CachedTest : public TxTest {
protected:
    // Adds a query that reads id and texto in id order, and an update object whose statements find
    // rows by their OLD_ values.
    void SetUp() override
    {
        TxTest::SetUp();
        // If the base SetUp left no TestDb, there is nothing to prepare.
        if (!tdb) return;
        q.sql() << QStringLiteral("select id, texto from zanto.tx_teste order by id");
        // The row is found by every value it had when read.
        upd.modifySQL << QStringLiteral("update zanto.tx_teste set id = :id, texto = :texto")
                      << QStringLiteral("where id = :OLD_ID and texto = :OLD_TEXTO");
        upd.insertSQL << QStringLiteral("insert into zanto.tx_teste (id, texto) values (:id, :texto)");
        upd.deleteSQL << QStringLiteral("delete zanto.tx_teste where id = :OLD_ID and texto = :OLD_TEXTO");
        q.setUpdateObject(&upd);
    }
    // The query is closed first, so the next open reads the three fresh rows, with ids 1 to 3 in
    // order.
    void reset()
    {
        q.close();
        db->exec(QStringLiteral("delete zanto.tx_teste"));
        insert(1, QStringLiteral("um"));
        insert(2, QStringLiteral("dois"));
        insert(3, QStringLiteral("tres"));
    }
    void byOther(const QString& sql)
    {
        QSqlQuery o(QSqlDatabase::database(other, false));
        ASSERT_TRUE(o.exec(sql));
    }
    QMap<int, QString> rows()
    {
        QSqlQuery o(QSqlDatabase::database(other, false));
        EXPECT_TRUE(o.exec(QStringLiteral("select id, texto from zanto.tx_teste")));
        QMap<int, QString> out;
        while (o.next()) out.insert(o.value(0).toInt(), o.value(1).toString());
        return out;
    }
    void editTexto(const QString& texto)
    {
        q.edit();
        q.fieldByName(QStringLiteral("texto")).setValue(texto);
        q.post();
    }
    Query q;
    UpdateSql upd;
};

TEST_P(CachedTest, RowChangedByAnotherConnectionIsNotSavedSilently)
{
    // All eight mixes of cached or direct mode, delete or edit, and whether the other connection
    // deleted or changed the row.
    const struct { bool cached; bool remove; bool otherDeletes; } cases[] = {
        {true, false, false}, {true, false, true}, {true, true, false}, {true, true, true},
        {false, false, false}, {false, false, true}, {false, true, false}, {false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.cached ? "cached " : "direct ") << (c.remove ? "delete" : "edit")
                                          << (c.otherDeletes ? " of a row deleted meanwhile" : " of a row changed meanwhile"));
        reset();
        q.setCachedUpdates(c.cached);
        q.open();
        // Position 1 is the row with id 2, since the rows are read in id order. The other
        // connection then changes that same row.
        q.moveTo(1);
        byOther(c.otherDeletes ? QStringLiteral("delete from zanto.tx_teste where id = 2")
                               : QStringLiteral("update zanto.tx_teste set texto = 'outro' where id = 2"));
        // A snapshot of what the other connection made, which must still hold after the rollback.
        const QMap<int, QString> theirs = rows();
        auto change = [&] {
            if (c.remove) {
                q.deleteRecord();
            } else {
                q.edit();
                q.fieldByName(QStringLiteral("texto")).setValue(QStringLiteral("meu"));
                q.post();
            }
        };
        try {
            // In cached mode the change stays in the query and the conflict shows up at
            // applyUpdates. In direct mode it shows up at post or deleteRecord.
            if (c.cached) {
                change();
                db->startTransaction();
                q.applyUpdates();
            } else {
                change();
            }
            ADD_FAILURE() << "the change counted as saved";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::RecordChanged) << e.what();
        }
        db->rollback();
        // Whatever path was taken, the other connection's change survives unchanged.
        EXPECT_EQ(rows(), theirs);
        // The change is still there to be looked at or undone.
        if (c.cached) {
            EXPECT_TRUE(q.updatesPending());
        } else if (c.remove) {
            // In direct mode the refused delete leaves all 3 rows in the query.
            EXPECT_EQ(q.recordCount(), 3);
        } else {
            EXPECT_EQ(q.state(), Query::State::Edit);
            EXPECT_EQ(q.fieldByName(QStringLiteral("texto")).asString(), QStringLiteral("meu"));
        }
        // Undoes the pending edit and the cached updates, so the next case starts clean.
        q.cancel();
        q.cancelUpdates();
    }
}

TEST_P(CachedTest, KeyChangesAndRepeatedEditsUseTheValuesFirstRead)
{
    reset();
    q.setCachedUpdates(true);
    q.open();
    // A new key.
    q.edit();
    q.fieldByName(QStringLiteral("id")).setValue(10);
    q.fieldByName(QStringLiteral("texto")).setValue(QStringLiteral("dez"));
    q.post();
    // Two edits of one row, the second changing the key.
    q.moveTo(1);
    editTexto(QStringLiteral("a"));
    q.edit();
    // After the first post, the old value is still 'dois', the value read, not 'a'. So the update
    // finds the row by 2 and 'dois'.
    EXPECT_EQ(q.fieldByName(QStringLiteral("texto")).oldValue().toString(), QStringLiteral("dois"));
    q.fieldByName(QStringLiteral("id")).setValue(20);
    q.fieldByName(QStringLiteral("texto")).setValue(QStringLiteral("b"));
    q.post();
    // An edited row, then deleted.
    q.moveTo(2);
    editTexto(QStringLiteral("x"));
    q.deleteRecord();

    db->startTransaction();
    q.applyUpdates();
    db->commit();
    // Called after the database commit, so that the saved values become the old values of the
    // rows.
    q.commitUpdates();
    EXPECT_EQ(rows(), (QMap<int, QString>{{10, QStringLiteral("dez")}, {20, QStringLiteral("b")}}));

    // After the commit, what was saved is what a new edit starts from.
    q.first();
    editTexto(QStringLiteral("dez de novo"));
    db->startTransaction();
    q.applyUpdates();
    db->commit();
    q.commitUpdates();
    EXPECT_EQ(rows().value(10), QStringLiteral("dez de novo"));
}

// Both fixtures run once for each entry of ZANTO_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Backends, TxTest, ZANTO_BACKENDS);
INSTANTIATE_TEST_SUITE_P(Backends, CachedTest, ZANTO_BACKENDS);

} // namespace
