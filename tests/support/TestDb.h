#pragma once
#include "db/Database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

namespace zanto::test {

// A fresh reference database for one test, on SQLite (a temporary folder) or on the
// PostgreSQL server of ZANTO_TEST_PG_URL (a new database, dropped afterwards).
class TestDb {
public:
    enum class Backend { Sqlite, Postgres };

    // Empty when the backend cannot run here; the caller then skips (or fails, when
    // ZANTO_TEST_REQUIRE_PG=1). The schema comes from a template database (see createSeeded).
    static std::unique_ptr<TestDb> create(Backend b, bool withSchema = true);
    // A database holding what seedDemo(carcassesPerChamber, rolePassword) leaves, copied from a
    // template that is seeded once per backend, seed options and seed sources: the embedded
    // database's files under ZANTO_TEST_TEMPLATE_DIR (or the temporary folder), a template
    // database on the PostgreSQL server. Cases that test the seeding itself use seedDemo.
    static std::unique_ptr<TestDb> createSeeded(Backend b, int carcassesPerChamber = 1, const QString& rolePassword = {},
                                                bool previousDay = false);
    static bool postgresRequired();
    ~TestDb();

    Backend backend() const { return m_backend; }
    const db::ConnectionUrl& url() const { return m_url; }
    // A Qt connection opened on the database (the "host's handle").
    const QString& connection() const { return m_connection; }
    // Runs native SQL on the connection; throws on failure.
    void native(const QString& sql) const;
    // Loads the demo plant (slaughter day 2026-12-15, station "TESTE") with demoPassword() for
    // the demo users; the role password is stored only when given. The worked previous day only
    // when asked: the fixtures count what the slaughter day holds.
    void seedDemo(int carcassesPerChamber = 1, const QString& rolePassword = {}, bool previousDay = false) const;
    static QDate demoDay() { return QDate(2026, 12, 15); }
    // The demo users' password in tests (PostgreSQL roles belong to the whole server, so every
    // test seed uses the same one).
    static QString demoPassword() { return QStringLiteral("zanto-teste"); }
    // Opens one more Qt connection on the same database.
    QString openAnother(const QString& user = {}, const QString& password = {}) const;

private:
    TestDb() = default;
    static std::unique_ptr<TestDb> fromTemplate(Backend b, bool seeded, int carcassesPerChamber, const QString& rolePassword, bool previousDay);
    Backend m_backend = Backend::Sqlite;
    db::ConnectionUrl m_url;
    db::ConnectionUrl m_adminUrl;
    QString m_connection;
    QString m_pgName;
    std::unique_ptr<QTemporaryDir> m_dir;
};

inline std::string backendName(const ::testing::TestParamInfo<TestDb::Backend>& i)
{
    return i.param == TestDb::Backend::Sqlite ? "Sqlite" : "Postgres";
}

} // namespace zanto::test

// Fixture base for tests that run on both backends.
#define ZANTO_BACKENDS ::testing::Values(zanto::test::TestDb::Backend::Sqlite, zanto::test::TestDb::Backend::Postgres), zanto::test::backendName

#define ZANTO_REQUIRE_DB(ptr)                                                                  \
    do {                                                                                       \
        if (!(ptr)) {                                                                          \
            if (zanto::test::TestDb::postgresRequired()) FAIL() << "PostgreSQL is required";  \
            GTEST_SKIP() << "no PostgreSQL server (set ZANTO_TEST_PG_URL)";                   \
        }                                                                                      \
    } while (0)
