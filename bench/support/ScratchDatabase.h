#pragma once
#include "db/Database.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace zanto::bench {

// A database of its own on the PostgreSQL server an administrator URL names, created for one
// benchmark run and dropped (with any session still on it) when this goes away.
class ScratchDatabase {
public:
    explicit ScratchDatabase(const db::ConnectionUrl& admin)
        : m_admin(admin), m_name(QStringLiteral("zb_") + QUuid::createUuid().toString(QUuid::Id128).left(16))
    {
        run(QStringLiteral("CREATE DATABASE ") + m_name);
        m_url = admin;
        m_url.databaseName = m_name;
    }
    ~ScratchDatabase() { run(QStringLiteral("DROP DATABASE ") + m_name + QStringLiteral(" WITH (FORCE)")); }
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    // Where the benchmark connects.
    const db::ConnectionUrl& url() const { return m_url; }

private:
    void run(const QString& sql) const
    {
        const QString c = db::Database::openConnection(m_admin);
        QSqlQuery(QSqlDatabase::database(c)).exec(sql);
        db::Database::closeConnection(c);
    }
    db::ConnectionUrl m_admin, m_url;
    QString m_name;
};

} // namespace zanto::bench
