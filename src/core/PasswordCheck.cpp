/*
 * Tries a login for a given user on the same server as the module's connection. It reads the
 * server's parameters off the open module connection, then opens a named connection with the given
 * pair and returns that name. sair closes the connection again.
 */
#include "core/PasswordCheck.h"
#include "db/ConnectionUrl.h"
#include "db/Database.h"
#include "db/ModuleDatabaseName.h"

#include <QFileInfo>
#include <QSqlDatabase>

namespace zanto::module {

namespace {
// The connection parameters of an open connection, without its login.
db::ConnectionUrl urlDe(const QSqlDatabase& c)
{
    db::ConnectionUrl u;
    if (c.driverName() == QLatin1String("QSQLITE")) {
        u.backend = db::ConnectionUrl::Backend::Sqlite;
        u.directory = QFileInfo(c.databaseName()).absolutePath();
    } else {
        u.backend = db::ConnectionUrl::Backend::Postgres;
        u.host = c.hostName();
        // Qt reports -1 when no port was set; such a port is left out of the URL.
        if (c.port() > 0) u.port = c.port();
        u.databaseName = c.databaseName();
    }
    return u;
}
} // namespace

QString PasswordCheck::entrar(const QString& usuario, const QString& senha, const QString& nomeConexao)
{
    try {
        db::Database& base = db::Database::get(db::kDataBase);
        base.selectValue(QStringLiteral("SELECT /*PRG #4760*/ * FROM DUAL"));
        const db::ConnectionUrl url = urlDe(base.sql());
        // Roles are lower-case names on PostgreSQL; the ERP's user names are case-blind.
        const QString login = url.backend == db::ConnectionUrl::Backend::Postgres ? usuario.toLower() : usuario;
        return db::Database::openConnection(url, login, senha.toLower(), nomeConexao);
    } catch (...) {
        // Every failure returns empty, whether it is the probe query, reading the parameters or
        // the login itself, so the caller cannot tell which one failed.
        return {};
    }
}

void PasswordCheck::sair(const QString& nomeConexao)
{
    if (!nomeConexao.isEmpty()) db::Database::closeConnection(nomeConexao);
}

} // namespace zanto::module
