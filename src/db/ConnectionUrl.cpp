#include "db/ConnectionUrl.h"
#include "db/DbError.h"

#include <QUrl>
#include <QDir>

namespace zanto::db {

ConnectionUrl ConnectionUrl::parse(const QString& text)
{
    ConnectionUrl u;
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        u.backend = Backend::Sqlite;
        u.directory = t.mid(7);
        if (u.directory.startsWith(QLatin1String("//")))
            u.directory = u.directory.mid(2);
        if (u.directory.isEmpty())
            throw DbError(QStringLiteral("Invalid database URL: sqlite: needs a folder"), DbError::Kind::Connection);
        u.directory = QDir::cleanPath(u.directory);
        return u;
    }
    if (t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)) {
        QUrl url(t, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty())
            throw DbError(QStringLiteral("Invalid database URL: expected postgresql://user@host:port/dbname"),
                          DbError::Kind::Connection);
        u.backend = Backend::Postgres;
        u.user = url.userName();
        u.password = url.password();
        u.host = url.host();
        u.port = url.port(5432);
        u.databaseName = url.path().mid(1);
        if (u.databaseName.isEmpty() || u.databaseName.contains(QLatin1Char('/')))
            throw DbError(QStringLiteral("Invalid database URL: the database name is missing"), DbError::Kind::Connection);
        if (u.password.isEmpty())
            u.password = qEnvironmentVariable("PGPASSWORD");
        return u;
    }
    throw DbError(QStringLiteral("Invalid database URL: use sqlite:DIR or postgresql://user@host:port/dbname"),
                  DbError::Kind::Connection);
}

QString ConnectionUrl::redacted() const
{
    if (backend == Backend::Sqlite)
        return QStringLiteral("sqlite:") + directory;
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, host).arg(port).arg(databaseName);
}

QString ConnectionUrl::toString() const
{
    if (backend == Backend::Sqlite)
        return redacted();
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(user);
    url.setPassword(password);
    url.setHost(host);
    url.setPort(port);
    url.setPath(QLatin1Char('/') + databaseName);
    return url.toString();
}

} // namespace zanto::db
