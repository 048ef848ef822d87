#include "support/TestDb.h"
#include "db/DbError.h"
#include "erp/ErpRoutines.h"
#include "erp/ReferenceDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace zanto::test {

namespace {
void runNative(const QString& connection, const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (!q.exec(sql))
        throw db::DbError(q.lastError().text() + QStringLiteral(" in: ") + sql.left(200));
}
} // namespace

bool TestDb::postgresRequired()
{
    return qEnvironmentVariable("ZANTO_TEST_REQUIRE_PG") == QLatin1String("1");
}

std::unique_ptr<TestDb> TestDb::create(Backend b, bool withSchema)
{
    std::unique_ptr<TestDb> t(new TestDb);
    t->m_backend = b;
    if (b == Backend::Sqlite) {
        t->m_dir = std::make_unique<QTemporaryDir>();
        t->m_url = db::ConnectionUrl::parse(QStringLiteral("sqlite:") + t->m_dir->path());
        t->m_connection = db::Database::openConnection(t->m_url, {}, {}, {}, true);
        if (withSchema) t->createSchema();
        return t;
    }
    const QString admin = qEnvironmentVariable("ZANTO_TEST_PG_URL");
    if (admin.isEmpty()) return nullptr;
    t->m_adminUrl = db::ConnectionUrl::parse(admin);
    t->m_pgName = QStringLiteral("zt_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    {
        const QString c = db::Database::openConnection(t->m_adminUrl);
        runNative(c, QStringLiteral("CREATE DATABASE ") + t->m_pgName);
        db::Database::closeConnection(c);
    }
    t->m_url = t->m_adminUrl;
    t->m_url.databaseName = t->m_pgName;
    t->m_connection = db::Database::openConnection(t->m_url);
    if (withSchema) t->createSchema();
    return t;
}

TestDb::~TestDb()
{
    db::Database::closeConnection(m_connection);
    if (m_backend == Backend::Postgres && !m_pgName.isEmpty()) {
        try {
            const QString c = db::Database::openConnection(m_adminUrl);
            runNative(c, QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgName + QStringLiteral(" WITH (FORCE)"));
            db::Database::closeConnection(c);
        } catch (...) {
        }
    }
}

void TestDb::createSchema()
{
    erp::registerRoutines();
    db::Database setup(QStringLiteral("zt_setup"));
    setup.attach(m_connection);
    erp::ReferenceDatabase::create(setup);
}

void TestDb::seedDemo(int carcassesPerChamber, const QString& rolePassword, bool previousDay) const
{
    db::Database seed(QStringLiteral("zt_seed"));
    seed.attach(m_connection);
    erp::DemoOptions o;
    o.slaughterDate = demoDay();
    o.carcassesPerChamber = carcassesPerChamber;
    o.stationName = QStringLiteral("TESTE");
    o.rolePassword = rolePassword;
    o.userPassword = demoPassword();
    o.previousDay = previousDay;
    erp::ReferenceDatabase::seedDemo(seed, o);
}

void TestDb::native(const QString& sql) const
{
    runNative(m_connection, sql);
}

QString TestDb::openAnother(const QString& user, const QString& password) const
{
    return db::Database::openConnection(m_url, user, password);
}

} // namespace zanto::test
