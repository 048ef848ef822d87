/*
 * Builds the database fixture for the tests and a collector of error messages. criar registers the
 * ERP routines and creates an empty or seeded TestDb. On SQLite it adds the user TESTE and opens a
 * second connection logged in as that user. It then attaches a "Data_Base" Database to that login,
 * or to the TestDb connection on other backends, and clears the session user's restrictions. The
 * destructor releases these in reverse order. ErrosCapturados holds the application's
 * error-handler property for its lifetime.
 */
#include "support/BaseFramework.h"
#include "zanto/host_api.h"
#include "erp/ErpRoutines.h"
#include "erp/ReferenceDatabase.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace zanto::test {

ErrosCapturados::ErrosCapturados()
{
    // Only one collector is registered at a time: a later one replaces this one, and destroying
    // any of them clears the property.
    qApp->setProperty(ZANTO_EXCEPTION_HANDLER_PROPERTY, QVariant::fromValue<QObject*>(this));
}

ErrosCapturados::~ErrosCapturados()
{
    qApp->setProperty(ZANTO_EXCEPTION_HANDLER_PROPERTY, QVariant());
}

std::unique_ptr<BaseFramework> BaseFramework::criar(TestDb::Backend b, int carcacasDemo, bool diaAnterior)
{
    erp::registerRoutines();
    auto t = carcacasDemo > 0 ? TestDb::createSeeded(b, carcacasDemo, {}, diaAnterior) : TestDb::create(b);
    // Null when the test database could not be created; callers must check before use.
    if (!t) return nullptr;
    std::unique_ptr<BaseFramework> f(new BaseFramework);
    f->m_tdb = std::move(t);
    if (b == TestDb::Backend::Sqlite) {
        // The embedded database gives rights only to a login its verifier accepted.
        db::Database dono(QStringLiteral("zt_framework_dono"));
        dono.attach(f->m_tdb->connection());
        erp::ReferenceDatabase::addUser(dono, QStringLiteral("TESTE"), TestDb::demoPassword(), {});
        f->m_login = f->m_tdb->openAnother(QStringLiteral("TESTE"), TestDb::demoPassword());
    }
    f->m_db = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    // m_login is set only on the SQLite path.
    f->m_db->attach(f->m_login.isEmpty() ? f->m_tdb->connection() : f->m_login);
    f->direitos(0, 0, 0);
    return f;
}

BaseFramework::~BaseFramework()
{
    // The Database is dropped before the login connection it uses is closed, and that connection
    // is closed before the TestDb it was opened from.
    m_db.reset();
    if (!m_login.isEmpty()) db::Database::closeConnection(m_login);
    m_tdb.reset();
}

void BaseFramework::direitos(int noInsert, int noUpdate, int noDelete)
{
    const QString u = m_db->session().user;
    // Deleting first leaves one row per user, so a later call replaces earlier rights rather than
    // adding to them.
    m_db->exec(QStringLiteral("DELETE zanto.usuario WHERE username = :u"), {db::Param(QStringLiteral("u"), db::FieldType::String, u)});
    m_db->exec(QStringLiteral("INSERT INTO zanto.usuario (username, ativo, no_insert, no_update, no_delete) VALUES (:u, 1, :i, :a, :d)"),
               {db::Param(QStringLiteral("u"), db::FieldType::String, u), db::Param(QStringLiteral("i"), db::FieldType::Float, noInsert),
                db::Param(QStringLiteral("a"), db::FieldType::Float, noUpdate), db::Param(QStringLiteral("d"), db::FieldType::Float, noDelete)});
}

int BaseFramework::contar(const QString& tabela, const QString& where)
{
    // Both arguments go into the SQL as plain text, so where must be a whole condition; the
    // default "1 = 1" counts every row.
    return m_db->selectValue(QStringLiteral("select count(*) from %1 where %2").arg(tabela, where)).toInt();
}

} // namespace zanto::test
