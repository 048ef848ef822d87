/*
 * Builds a fresh database for each test on SQLite or PostgreSQL by copying a shared template,
 * instead of creating the schema and seeding every time. Variant names a template from its seed
 * options. sqliteTemplate and postgresTemplate each build a template once, under a file lock or a
 * server advisory lock, fill it under a working name and publish it by renaming. fromTemplate then
 * copies the template's files or clones the server database under a random name. The destructor
 * closes the test's connection and drops that clone.
 */
#include "support/TestDb.h"
#include "db/DbError.h"
#include "erp/ErpRoutines.h"
#include "erp/ReferenceDatabase.h"
#include "SeedKey.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <unistd.h>

namespace zanto::test {

namespace {
// Runs sql on the named, already open Qt connection. Any failure becomes a DbError carrying the
// driver's text and at most the first 200 characters of the statement.
void runNative(const QString& connection, const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (!q.exec(sql))
        throw db::DbError(q.lastError().text() + QStringLiteral(" in: ") + sql.left(200));
}

// A statement on a database that a connection just closed may find that connection's server
// process still there for a moment.
void runNativeWhileInUse(const QString& connection, const QString& sql)
{
    // Tries up to 21 times with 250 ms between failures, so about 5 seconds of waiting in all.
    // Only an error whose text contains "other users" is retried; any other error is rethrown at
    // once.
    for (int attempt = 0;; ++attempt) {
        try {
            runNative(connection, sql);
            return;
        } catch (const db::DbError& e) {
            if (!e.message().contains(QLatin1String("other users")) || attempt >= 20) throw;
            QThread::msleep(250);
        }
    }
}

// Creates the reference schema on an open connection through a db::Database attached to it. The
// routines are registered first.
void createSchemaOn(const QString& connection)
{
    erp::registerRoutines();
    db::Database setup(QStringLiteral("zt_setup"));
    setup.attach(connection);
    erp::ReferenceDatabase::create(setup);
}

// Seeds the demo data on an open connection with a fixed station name and the shared demo
// password, so every template and every test database agree.
void seedDemoOn(const QString& connection, int carcassesPerChamber, const QString& rolePassword, bool previousDay)
{
    db::Database seed(QStringLiteral("zt_seed"));
    seed.attach(connection);
    erp::DemoOptions o;
    o.slaughterDate = TestDb::demoDay();
    o.carcassesPerChamber = carcassesPerChamber;
    o.stationName = QStringLiteral("TESTE");
    o.rolePassword = rolePassword;
    o.userPassword = TestDb::demoPassword();
    // The fixtures count what the slaughter day holds; the worked previous day is asked for.
    o.previousDay = previousDay;
    erp::ReferenceDatabase::seedDemo(seed, o);
}

// The seed options of one template. Equal fields give the same name(), which is the only key used,
// so they share one template.
struct Variant {
    bool seeded = false;
    int carcasses = 0;
    QString rolePassword;
    bool previousDay = false;

    // Also the template's database name: lower case letters, digits and _.
    QString name() const
    {
        // Example: seeded with 3 carcasses and previousDay set gives zt_tpl_<key>_d3_p; unseeded
        // gives zt_tpl_<key>_s. ZANTO_SEED_KEY is part of every name, so templates made with a
        // different value are not reused.
        QString k = QStringLiteral("zt_tpl_") + QLatin1String(ZANTO_SEED_KEY) + QLatin1Char('_');
        k += seeded ? QStringLiteral("d%1").arg(carcasses) : QStringLiteral("s");
        if (previousDay) k += QStringLiteral("_p");
        // The password never appears in the name, only the first 8 hex digits of its SHA-1 hash,
        // which keeps the name within the allowed characters.
        if (!rolePassword.isEmpty())
            k += QStringLiteral("_r") + QString::fromLatin1(QCryptographicHash::hash(rolePassword.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
        return k;
    }
    void fill(const QString& connection) const
    {
        createSchemaOn(connection);
        if (seeded) seedDemoOn(connection, carcasses, rolePassword, previousDay);
    }
};

// The embedded template: a folder of database files, made under a file lock by the first
// process that needs it and published by renaming, so that a half-made one is never copied.
QString sqliteTemplate(const Variant& v)
{
    QString root = qEnvironmentVariable("ZANTO_TEST_TEMPLATE_DIR");
    // The folder is per user through getuid, unless ZANTO_TEST_TEMPLATE_DIR names one.
    if (root.isEmpty()) root = QDir::temp().filePath(QStringLiteral("zanto-test-templates-%1").arg(getuid()));
    if (!QDir().mkpath(root)) throw db::DbError(QStringLiteral("Cannot create the folder ") + root);
    const QString dir = QDir(root).filePath(v.name());
    // The lock file sits beside the template folder and is released when lock goes out of scope,
    // at every return or throw.
    QLockFile lock(dir + QStringLiteral(".lock"));
    // Seeding on a loaded machine can take long; only a dead owner makes the lock stale.
    lock.setStaleLockTime(0);
    if (!lock.lock()) throw db::DbError(QStringLiteral("Cannot lock the template ") + dir);
    // A process that got the lock after the builder finished finds main.db and reuses the
    // template.
    if (QFile::exists(QDir(dir).filePath(QStringLiteral("main.db")))) return dir;
    const QString work = dir + QStringLiteral(".work");
    // Leftovers of a build that died half way are removed before a new build starts.
    QDir(work).removeRecursively();
    const QString c = db::Database::openConnection(db::ConnectionUrl::parse(QStringLiteral("sqlite:") + work), {}, {}, {}, true);
    // On failure the connection is closed and the work folder is left for the next build to
    // remove.
    try {
        v.fill(c);
    } catch (...) {
        db::Database::closeConnection(c);
        throw;
    }
    db::Database::closeConnection(c);
    // The rename makes the complete folder appear under its final name in one step.
    if (!QDir().rename(work, dir)) throw db::DbError(QStringLiteral("Cannot publish the template ") + dir);
    return dir;
}

// The server's template: a database made under an advisory lock by the first process that
// needs it, under a working name renamed when complete.
QString postgresTemplate(const db::ConnectionUrl& admin, const Variant& v)
{
    const QString name = v.name();
    const QString c = db::Database::openConnection(admin);
    // Closes the admin connection on every exit, which ends the session and so also releases the
    // advisory lock.
    struct Close {
        QString c;
        ~Close() { db::Database::closeConnection(c); }
    } close{c};
    // The lock goes with the session, also when this process dies.
    runNative(c, QStringLiteral("SELECT pg_advisory_lock(hashtext('%1'))").arg(name));
    QSqlQuery q(QSqlDatabase::database(c, false));
    if (!q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(name)))
        throw db::DbError(q.lastError().text());
    if (q.next()) return name;
    // Releases the result before other statements run on the same connection.
    q.finish();
    const QString work = name + QStringLiteral("_w");
    // A working database left by a process that died mid-fill is dropped, even if sessions are
    // still on it.
    runNative(c, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(work));
    runNative(c, QStringLiteral("CREATE DATABASE %1").arg(work));
    db::ConnectionUrl url = admin;
    url.databaseName = work;
    const QString w = db::Database::openConnection(url);
    try {
        v.fill(w);
    } catch (...) {
        db::Database::closeConnection(w);
        throw;
    }
    db::Database::closeConnection(w);
    // The fill connection was just closed, so its server process may still hold the work database
    // and make the rename fail; the retry waits for it.
    runNativeWhileInUse(c, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(work, name));
    return name;
}

} // namespace

bool TestDb::postgresRequired()
{
    return qEnvironmentVariable("ZANTO_TEST_REQUIRE_PG") == QLatin1String("1");
}

// With withSchema false the database is empty: a temporary folder on SQLite, or a newly created
// server database. On PostgreSQL a null result means ZANTO_TEST_PG_URL is unset.
std::unique_ptr<TestDb> TestDb::create(Backend b, bool withSchema)
{
    if (withSchema) return fromTemplate(b, false, 0, {}, false);
    std::unique_ptr<TestDb> t(new TestDb);
    t->m_backend = b;
    if (b == Backend::Sqlite) {
        t->m_dir = std::make_unique<QTemporaryDir>();
        t->m_url = db::ConnectionUrl::parse(QStringLiteral("sqlite:") + t->m_dir->path());
        t->m_connection = db::Database::openConnection(t->m_url, {}, {}, {}, true);
        return t;
    }
    const QString admin = qEnvironmentVariable("ZANTO_TEST_PG_URL");
    if (admin.isEmpty()) return nullptr;
    t->m_adminUrl = db::ConnectionUrl::parse(admin);
    // zt_ plus the first 20 of the UUID's 32 hex digits, so tests running in parallel get distinct
    // databases.
    t->m_pgName = QStringLiteral("zt_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    {
        const QString c = db::Database::openConnection(t->m_adminUrl);
        runNative(c, QStringLiteral("CREATE DATABASE ") + t->m_pgName);
        db::Database::closeConnection(c);
    }
    t->m_url = t->m_adminUrl;
    t->m_url.databaseName = t->m_pgName;
    t->m_connection = db::Database::openConnection(t->m_url);
    return t;
}

std::unique_ptr<TestDb> TestDb::createSeeded(Backend b, int carcassesPerChamber, const QString& rolePassword, bool previousDay)
{
    return fromTemplate(b, true, carcassesPerChamber, rolePassword, previousDay);
}

std::unique_ptr<TestDb> TestDb::fromTemplate(Backend b, bool seeded, int carcassesPerChamber, const QString& rolePassword, bool previousDay)
{
    // The routines and the connection set-up they register are the process's own.
    erp::registerRoutines();
    const Variant v{seeded, carcassesPerChamber, rolePassword, previousDay};
    std::unique_ptr<TestDb> t(new TestDb);
    t->m_backend = b;
    if (b == Backend::Sqlite) {
        // Every file of the template folder is copied into this test's own temporary folder, which
        // QTemporaryDir removes when the TestDb is destroyed.
        const QDir from(sqliteTemplate(v));
        t->m_dir = std::make_unique<QTemporaryDir>();
        for (const QString& f : from.entryList(QDir::Files))
            if (!QFile::copy(from.filePath(f), QDir(t->m_dir->path()).filePath(f)))
                throw db::DbError(QStringLiteral("Cannot copy the template file ") + from.filePath(f));
        t->m_url = db::ConnectionUrl::parse(QStringLiteral("sqlite:") + t->m_dir->path());
        t->m_connection = db::Database::openConnection(t->m_url, {}, {}, {}, true);
        return t;
    }
    const QString admin = qEnvironmentVariable("ZANTO_TEST_PG_URL");
    if (admin.isEmpty()) return nullptr;
    t->m_adminUrl = db::ConnectionUrl::parse(admin);
    const QString tpl = postgresTemplate(t->m_adminUrl, v);
    t->m_pgName = QStringLiteral("zt_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    {
        const QString c = db::Database::openConnection(t->m_adminUrl);
        try {
            // Cloning fails while any other session is on the template, such as the fill
            // connection just closed or another process's clone, hence the retry.
            runNativeWhileInUse(c, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(t->m_pgName, tpl));
        } catch (...) {
            db::Database::closeConnection(c);
            throw;
        }
        db::Database::closeConnection(c);
    }
    t->m_url = t->m_adminUrl;
    t->m_url.databaseName = t->m_pgName;
    t->m_connection = db::Database::openConnection(t->m_url);
    return t;
}

TestDb::~TestDb()
{
    // The test's own connection is closed first. WITH (FORCE) then ends any other sessions, such
    // as those from openAnother, so they cannot block the drop.
    db::Database::closeConnection(m_connection);
    if (m_backend == Backend::Postgres && !m_pgName.isEmpty()) {
        // Errors are swallowed because a destructor must not throw; a database that cannot be
        // dropped stays on the server.
        try {
            const QString c = db::Database::openConnection(m_adminUrl);
            runNative(c, QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgName + QStringLiteral(" WITH (FORCE)"));
            db::Database::closeConnection(c);
        } catch (...) {
        }
    }
}

void TestDb::seedDemo(int carcassesPerChamber, const QString& rolePassword, bool previousDay) const
{
    // Seeds through the test's own connection, for cases that test the seeding itself on a
    // database from create.
    seedDemoOn(m_connection, carcassesPerChamber, rolePassword, previousDay);
}

void TestDb::native(const QString& sql) const
{
    runNative(m_connection, sql);
}

QString TestDb::openAnother(const QString& user, const QString& password) const
{
    // The destructor closes only m_connection, not connections opened here.
    return db::Database::openConnection(m_url, user, password);
}

} // namespace zanto::test
