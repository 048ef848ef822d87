#pragma once
#include <QString>

namespace zanto::db {

// A parsed database URL: "sqlite:DIR" or "postgresql://user[:password]@host[:port]/dbname".
struct ConnectionUrl {
    enum class Backend { Sqlite, Postgres };
    Backend backend = Backend::Sqlite;
    QString directory;          // sqlite: folder with one file per schema
    QString user;
    QString password;           // never printed; see redacted()
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString databaseName;

    // Throws DbError on a malformed URL. When the URL has no password, PGPASSWORD is used.
    static ConnectionUrl parse(const QString& url);
    // The URL without its password, for messages.
    QString redacted() const;
    // The URL with its password, for handing to another process or thread.
    QString toString() const;
};

} // namespace zanto::db
