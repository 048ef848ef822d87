#include "db/Database.h"
#include "db/BlockRunner.h"
#include "db/DbError.h"
#include "db/RoutineRegistry.h"
#include "db/SqliteFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUuid>
#include <cmath>
#include <memory>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace zanto::db {

namespace {

QMutex g_mutex;
QHash<QString, Database*>& registry()
{
    static QHash<QString, Database*> r;
    return r;
}
// Databases of Scope::Thread, seen only by their own thread.
thread_local QHash<QString, Database*> t_registry;
// Shared pointers keep references handed out by session() valid while the table changes.
QHash<QString, std::shared_ptr<SessionState>>& sessions()
{
    static QHash<QString, std::shared_ptr<SessionState>> s;
    return s;
}
Database::LoginVerifier& loginVerifier()
{
    static Database::LoginVerifier v;
    return v;
}
Database::RoleVerifier& roleVerifier()
{
    static Database::RoleVerifier v;
    return v;
}

QVector<Database::ConnectionSetup>& setups()
{
    static QVector<Database::ConnectionSetup> s;
    return s;
}

bool isSqlite(const QSqlDatabase& db) { return db.driverName() == QLatin1String("QSQLITE"); }

DbError::Kind errorKind(const QString& code, const QString& text)
{
    DbError::Kind kind = DbError::Kind::Generic;
    if (code == QLatin1String("23505") || text.contains(QLatin1String("UNIQUE constraint failed")))
        kind = DbError::Kind::UniqueViolation;
    else if (code == QLatin1String("23503") || text.contains(QLatin1String("FOREIGN KEY constraint failed")))
        kind = DbError::Kind::ForeignKeyViolation;
    else if (code == QLatin1String("23502") || text.contains(QLatin1String("NOT NULL constraint failed")))
        kind = DbError::Kind::NotNullViolation;
    return kind;
}

DbError toDbError(const QSqlError& e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty()) text = e.text().trimmed();
    DbError::Kind kind = errorKind(e.nativeErrorCode(), text);
    if (kind == DbError::Kind::Generic && e.type() == QSqlError::ConnectionError) kind = DbError::Kind::Connection;
    return DbError(text, kind);
}

// Qt's PostgreSQL driver prepares through a plain query, which runs every command the text
// holds. The server's own prepare (the unnamed statement of the extended protocol) takes one
// command only, so the text goes there first.
void requireOneStatement(const QSqlDatabase& db, const QString& numberedText)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "pg_conn*") != 0)
        throw DbError(QStringLiteral("No PostgreSQL connection handle"), DbError::Kind::Connection);
    PGconn* conn = *static_cast<PGconn* const*>(h.constData());
    PGresult* r = PQprepare(conn, "", numberedText.toUtf8().constData(), 0, nullptr);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const QString message = ok ? QString() : QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    const QString code = ok ? QString() : QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    PQclear(r);
    if (ok) return;
    if (code == QLatin1String("42601") && message.contains(QLatin1String("multiple commands")))
        throw DbError(QStringLiteral("SQL error: more than one statement in one execution"), DbError::Kind::Syntax);
    throw DbError(message.isEmpty() ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : message, errorKind(code, message));
}

void runPlain(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) throw toDbError(q.lastError());
}

// The key of each PostgreSQL connection's session-private rows, by Qt connection name, so a
// session re-established after the server dropped it finds its rows again.
QMutex g_serverSessionsMutex;
QHash<QString, QString> g_serverSessions;

void prepareServerSession(const QSqlDatabase& db, const QString& connection, const QString& key)
{
    // D and G of TO_CHAR follow lc_numeric; timestamps are exchanged as plain text.
    runPlain(db, QStringLiteral("SET lc_numeric TO 'C'"));
    runPlain(db, QStringLiteral("SET datestyle TO ISO, YMD"));
    runPlain(db, QStringLiteral("SET client_min_messages TO WARNING"));
    // Quotes are doubled and backslashes are plain characters in literals, whatever the
    // server's default, so a text value cannot end its literal early.
    runPlain(db, QStringLiteral("SET standard_conforming_strings TO on"));
    // The key of the session-private tables (zanto_session, clausula_in, ...).
    runPlain(db, QStringLiteral("SELECT set_config('zanto.sessao', '%1', false)").arg(key));
    QMutexLocker l(&g_serverSessionsMutex);
    g_serverSessions.insert(connection, key);
}

// After a failed statement: when the server has ended the session (restart, terminated
// backend, network cut), open it again on the same connection so the next statement works.
// The failed statement's transaction is gone with the old session.
PGconn* serverConnection(const Database& d)
{
    const QSqlDatabase db = d.sql();
    const QVariant h = db.isValid() && db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "pg_conn*") != 0) return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

// True when the session is (back) in working order.
bool recoverLostServerSession(Database& d) noexcept
{
    try {
        PGconn* conn = serverConnection(d);
        if (!conn) return true;
        if (PQstatus(conn) != CONNECTION_BAD) return true;
        SessionState& s = d.session();
        s.explicitTransaction = false;
        s.implicitDepth = 0;
        ++s.transactionSeq;
        PQreset(conn);
        if (PQstatus(conn) != CONNECTION_OK) return false;
        QString key;
        {
            QMutexLocker l(&g_serverSessionsMutex);
            key = g_serverSessions.value(d.connectionName());
        }
        if (key.isEmpty()) key = QUuid::createUuid().toString(QUuid::WithoutBraces);
        prepareServerSession(d.sql(), d.connectionName(), key);
        return true;
    } catch (...) {
    }
    return false;
}

// The value to bind for a parameter, and (in `t`) the type it is bound as.
QVariant bindValue(const Param& p, FieldType& t)
{
    const QVariant& v = p.value();
    const QString name = p.name();
    auto invalid = [&](const char* what) {
        return DbError(QStringLiteral("Parameter '%1': value is not a valid %2").arg(name, QLatin1String(what)),
                       DbError::Kind::Parameter);
    };
    t = p.dataType();
    if (t == FieldType::Unknown) {
        switch (v.typeId()) {
        case QMetaType::Double: case QMetaType::Float: t = FieldType::Float; break;
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort: t = FieldType::Integer; break;
        case QMetaType::QDateTime: case QMetaType::QDate: t = FieldType::DateTime; break;
        case QMetaType::Bool: t = FieldType::Boolean; break;
        case QMetaType::QByteArray: t = FieldType::Blob; break;
        default: t = FieldType::String; break;
        }
    }
    if (p.isNull()) {
        switch (t) {
        case FieldType::Float: case FieldType::Currency: return QVariant(QMetaType(QMetaType::Double));
        case FieldType::Integer: case FieldType::Boolean: return QVariant(QMetaType(QMetaType::LongLong));
        case FieldType::Blob: return QVariant(QMetaType(QMetaType::QByteArray));
        default: return QVariant(QMetaType(QMetaType::QString));
        }
    }
    switch (t) {
    case FieldType::Float:
    case FieldType::Currency: {
        bool ok = false;
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        if (!ok || !std::isfinite(d)) throw invalid("number");
        return d;
    }
    case FieldType::Integer: {
        bool ok = false;
        const qlonglong i = v.typeId() == QMetaType::QString ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
        if (!ok) throw invalid("integer");
        return i;
    }
    case FieldType::Boolean:
        return qlonglong(v.toBool() ? 1 : 0);
    case FieldType::DateTime: {
        QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
        if (v.typeId() == QMetaType::QString) {
            dt = QDateTime::fromString(v.toString().trimmed(), QLatin1String(kSqliteDateFormat));
            if (!dt.isValid()) dt = QDateTime::fromString(v.toString().trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            if (!dt.isValid()) dt = QDateTime(QDate::fromString(v.toString().trimmed(), QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
        }
        if (!dt.isValid()) throw invalid("date");
        return dt.toString(QLatin1String(kSqliteDateFormat));
    }
    case FieldType::Blob:
        return v.toByteArray();
    default:
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QLatin1String(kSqliteDateFormat));
        return v.toString();
    }
}

// PostgreSQL infers untyped parameters from their context; numbers and dates are typed so
// that functions such as TO_CHAR resolve. Texts stay untyped so that a key bound as text
// still compares with a numeric column.
QString pgPlaceholder(FieldType t)
{
    switch (t) {
    case FieldType::Float: case FieldType::Currency: case FieldType::Integer: case FieldType::Boolean:
        return QStringLiteral("CAST(? AS numeric)");
    case FieldType::DateTime: return QStringLiteral("CAST(? AS timestamp)");
    case FieldType::Blob: return QStringLiteral("CAST(? AS bytea)");
    case FieldType::Memo: return QStringLiteral("CAST(? AS text)");
    default: return QStringLiteral("?");
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

Database::Database(const QString& databaseName, QObject* parent) : Database(databaseName, Scope::Process, parent) {}

Database::Database(const QString& databaseName, Scope scope, QObject* parent) : QObject(parent), m_name(databaseName), m_scope(scope)
{
    if (m_scope == Scope::Thread) {
        t_registry.insert(m_name.toUpper(), this);
        return;
    }
    QMutexLocker l(&g_mutex);
    registry().insert(m_name.toUpper(), this);
}

Database::~Database()
{
    try { close(); } catch (...) {}
    if (m_scope == Scope::Thread) {
        auto it = t_registry.find(m_name.toUpper());
        if (it != t_registry.end() && it.value() == this) t_registry.erase(it);
        return;
    }
    QMutexLocker l(&g_mutex);
    auto it = registry().find(m_name.toUpper());
    if (it != registry().end() && it.value() == this) registry().erase(it);
}

Database* Database::find(const QString& databaseName)
{
    const QString key = databaseName.toUpper();
    if (Database* d = t_registry.value(key, nullptr)) return d;
    QMutexLocker l(&g_mutex);
    return registry().value(key, nullptr);
}

Database& Database::get(const QString& databaseName)
{
    if (Database* d = find(databaseName)) return *d;
    throw DbError(QStringLiteral("Database '%1' does not exist").arg(databaseName), DbError::Kind::Connection);
}

QString Database::paramValue(const QString& name) const
{
    const QString prefix = name + QLatin1Char('=');
    for (const QString& line : m_params)
        if (line.startsWith(prefix, Qt::CaseInsensitive)) return line.mid(prefix.size());
    return {};
}

QStringList Database::schemaNames()
{
    return {QStringLiteral("zanto"), QStringLiteral("zanto_pec"), QStringLiteral("zanto_pcp"), QStringLiteral("zanto_mat"),
            QStringLiteral("zanto_ven"), QStringLiteral("zanto_fis"), QStringLiteral("zanto_rh")};
}

void Database::setLoginVerifier(LoginVerifier v) { loginVerifier() = std::move(v); }
void Database::setRoleVerifier(RoleVerifier v) { roleVerifier() = std::move(v); }

void Database::addConnectionSetup(ConnectionSetup s)
{
    QMutexLocker l(&g_mutex);
    setups().push_back(std::move(s));
}

void Database::runConnectionSetup(const QString& connectionName)
{
    QVector<ConnectionSetup> list;
    {
        QMutexLocker l(&g_mutex);
        list = setups();
    }
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    const DialectKind kind = isSqlite(db) ? DialectKind::Sqlite : DialectKind::Postgres;
    for (const auto& s : list) s(db, kind);
}

QString Database::openConnection(const ConnectionUrl& url, const QString& user, const QString& password,
                                 const QString& connectionName, bool createFiles)
{
    const QString name = connectionName.isEmpty() ? QStringLiteral("zanto-") + QUuid::createUuid().toString(QUuid::Id128)
                                                  : connectionName;
    QString sessionUser;
    {
        QSqlDatabase db;
        if (url.backend == ConnectionUrl::Backend::Sqlite) {
            QDir dir(url.directory);
            const QString mainFile = dir.filePath(QStringLiteral("main.db"));
            if (!createFiles && !QFile::exists(mainFile))
                throw DbError(QStringLiteral("No database at %1 (create it with zanto-db create)").arg(url.directory),
                              DbError::Kind::Connection);
            if (createFiles && !dir.mkpath(QStringLiteral(".")))
                throw DbError(QStringLiteral("Cannot create the folder %1").arg(url.directory), DbError::Kind::Connection);
            if (createFiles) {
                // The files hold password hashes and the plant's data: owner only, also when
                // they were left with looser modes.
                QFile::setPermissions(dir.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QStringList files = schemaNames();
                files << QStringLiteral("main");
                for (const QString& base : files) {
                    const QString file = dir.filePath(base + QStringLiteral(".db"));
                    if (!QFile::exists(file)) {
                        QFile f(file);
                        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner) && !QFile::exists(file))
                            throw DbError(QStringLiteral("Cannot create the file %1").arg(file), DbError::Kind::Connection);
                    }
                    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
                }
            }
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(mainFile);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
            if (!db.open()) {
                DbError e = toDbError(db.lastError());
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name);
                throw DbError(e.message(), DbError::Kind::Connection);
            }
            try {
                auto* handle = *static_cast<sqlite3* const*>(db.driver()->handle().data());
                registerSqliteFunctions(handle);
                // "NAME" is a name, as on the server: an unknown one is an error, never a string.
                sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, static_cast<int*>(nullptr));
                sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, static_cast<int*>(nullptr));
                // Rollback journal: a commit that spans the schema files stays atomic.
                runPlain(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
                runPlain(db, QStringLiteral("PRAGMA foreign_keys=ON"));
                // LIKE compares letter case as on the ERP's server.
                runPlain(db, QStringLiteral("PRAGMA case_sensitive_like=ON"));
                for (const QString& schema : schemaNames()) {
                    const QString file = dir.filePath(schema + QStringLiteral(".db"));
                    if (!createFiles && !QFile::exists(file))
                        throw DbError(QStringLiteral("Schema file %1 is missing").arg(file), DbError::Kind::Connection);
                    QSqlQuery q(db);
                    q.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + schema);
                    q.addBindValue(file);
                    if (!q.exec()) throw toDbError(q.lastError());
                }
                if (!user.isEmpty()) {
                    if (!loginVerifier())
                        throw DbError(QStringLiteral("Logins are not available on this database"), DbError::Kind::Login);
                    loginVerifier()(db, user, password);
                }
            } catch (...) {
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name);
                throw;
            }
            // Only a login the verifier accepted has a user; an unverified connection has no
            // user and so no rights.
            sessionUser = user.isEmpty() ? QString() : user.trimmed().toUpper();
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(url.host);
            db.setPort(url.port);
            db.setDatabaseName(url.databaseName);
            // Oracle user names are case-insensitive; the PostgreSQL roles are the lower-case names.
            const QString login = user.isEmpty() ? url.user : user.trimmed().toLower();
            db.setUserName(login);
            db.setPassword(user.isEmpty() ? url.password : password);
            // From the session's start, so that the driver's own quoting (chosen when it opens)
            // follows the same rule as the SET below.
            // A server that went away holds the screen for a few seconds at most: connecting gives up
            // after 2 s, and a peer that stops answering is noticed within about 3 s.
            db.setConnectOptions(QStringLiteral("connect_timeout=2;keepalives_idle=2;keepalives_interval=1;keepalives_count=2;"
                                                "tcp_user_timeout=3000;options='-c standard_conforming_strings=on'"));
            if (!db.open()) {
                const QSqlError err = db.lastError();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name);
                const bool auth = err.databaseText().contains(QLatin1String("password"), Qt::CaseInsensitive)
                                  || err.databaseText().contains(QLatin1String("authentication"), Qt::CaseInsensitive);
                throw DbError(err.databaseText().trimmed().isEmpty() ? err.text() : err.databaseText().trimmed(),
                              auth ? DbError::Kind::Login : DbError::Kind::Connection);
            }
            try {
                prepareServerSession(db, name, QUuid::createUuid().toString(QUuid::WithoutBraces));
            } catch (...) {
                // A half-prepared session is never handed out, nor left registered.
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name);
                throw;
            }
            sessionUser = login.toUpper();
        }
    }
    {
        QMutexLocker l(&g_mutex);
        auto s = std::make_shared<SessionState>();
        s->user = sessionUser;
        sessions().insert(name, s);
    }
    try {
        runConnectionSetup(name);
    } catch (...) {
        closeConnection(name);
        throw;
    }
    return name;
}

void Database::closeConnection(const QString& connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    QMutexLocker l(&g_mutex);
    sessions().remove(connectionName);
}

void Database::open(const ConnectionUrl& url, const QString& user, const QString& password)
{
    close();
    m_connection = openConnection(url, user, password);
    m_owned = true;
    m_attached = false;
    if (m_afterConnect) {
        try {
            m_afterConnect(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void Database::attach(const QString& qtConnectionName)
{
    close();
    if (!QSqlDatabase::contains(qtConnectionName) || !QSqlDatabase::database(qtConnectionName, false).isOpen())
        throw DbError(QStringLiteral("Invalid database handle"), DbError::Kind::Connection);
    m_connection = qtConnectionName;
    m_attached = true;
    m_owned = false;
    QMutexLocker l(&g_mutex);
    if (!sessions().contains(qtConnectionName)) sessions().insert(qtConnectionName, std::make_shared<SessionState>());
}

Database::CloneSource Database::cloneSource() const
{
    const QSqlDatabase db = sql();
    if (!db.isValid() || !db.isOpen())
        throw DbError(QStringLiteral("Database '%1' is not connected").arg(m_name), DbError::Kind::Connection);
    CloneSource source;
    if (isSqlite(db)) {
        source.url.backend = ConnectionUrl::Backend::Sqlite;
        source.url.directory = QFileInfo(db.databaseName()).absolutePath();
    } else {
        source.url.backend = ConnectionUrl::Backend::Postgres;
        source.url.host = db.hostName();
        if (db.port() > 0) source.url.port = db.port();
        source.url.databaseName = db.databaseName();
        source.url.user = db.userName();
        source.url.password = db.password();
    }
    {
        QMutexLocker l(&g_mutex);
        if (auto s = sessions().value(m_connection)) source.session = *s;
    }
    {
        // The clone is the same session on another thread: it sees the same key-table rows.
        QSqlQuery k(db);
        if (k.exec(isSqlite(db) ? QStringLiteral("SELECT zanto_sessao()") : QStringLiteral("SELECT current_setting('zanto.sessao', true)"))
            && k.next())
            source.sessionKey = k.value(0).toString();
    }
    // A transaction is the source session's own.
    source.session.explicitTransaction = false;
    source.session.implicitDepth = 0;
    source.session.savepointSeq = 0;
    source.session.transactionSeq = 0;
    return source;
}

void Database::openClone(const CloneSource& source)
{
    close();
    m_connection = openConnection(source.url);
    m_owned = true;
    m_attached = false;
    if (!source.sessionKey.isEmpty()) {
        QSqlDatabase db = sql();
        if (isSqlite(db)) {
            setSqliteSessionKey(*static_cast<sqlite3* const*>(db.driver()->handle().data()), source.sessionKey.toUtf8());
        } else {
            QSqlQuery k(db);
            k.prepare(QStringLiteral("SELECT set_config('zanto.sessao', ?, false)"));
            k.addBindValue(source.sessionKey);
            if (!k.exec()) {
                close();
                throw DbError(k.lastError().text(), DbError::Kind::Connection);
            }
        }
    }
    QMutexLocker l(&g_mutex);
    sessions().insert(m_connection, std::make_shared<SessionState>(source.session));
}

void Database::close()
{
    if (m_connection.isEmpty()) return;
    const QString c = m_connection;
    m_connection.clear();
    const bool owned = m_owned;
    m_owned = m_attached = false;
    if (owned) closeConnection(c);
}

bool Database::serverLost() const
{
    PGconn* conn = serverConnection(*this);
    return conn && PQstatus(conn) == CONNECTION_BAD;
}

bool Database::reconnect()
{
    return recoverLostServerSession(*this);
}

bool Database::connected() const
{
    return !m_connection.isEmpty() && QSqlDatabase::database(m_connection, false).isOpen();
}

QSqlDatabase Database::sql() const
{
    return QSqlDatabase::database(m_connection, false);
}

const Dialect& Database::dialect() const
{
    return Dialect::get(isSqlite(sql()) ? DialectKind::Sqlite : DialectKind::Postgres);
}

SessionState& Database::session()
{
    QMutexLocker l(&g_mutex);
    auto& s = sessions()[m_connection];
    if (!s) s = std::make_shared<SessionState>();
    return *s;
}

void Database::ensureConnected()
{
    if (connected()) return;
    const QString url = paramValue(QStringLiteral("SERVER NAME")).trimmed();
    if (url.isEmpty())
        throw DbError(QStringLiteral("Database '%1' is not connected").arg(m_name), DbError::Kind::Connection);
    open(ConnectionUrl::parse(url), paramValue(QStringLiteral("USER NAME")), paramValue(QStringLiteral("PASSWORD")));
}

// --- transactions --------------------------------------------------------------------------

void Database::startTransaction()
{
    ensureConnected();
    SessionState& s = session();
    if (s.explicitTransaction)
        throw DbError(QStringLiteral("A transaction is already active"), DbError::Kind::Generic);
    beginWork();
    s.explicitTransaction = true;
}

void Database::commit()
{
    SessionState& s = session();
    if (!s.explicitTransaction) return;
    s.explicitTransaction = false;
    commitWork();
}

void Database::rollback()
{
    SessionState& s = session();
    if (!s.explicitTransaction) return;
    s.explicitTransaction = false;
    if (!sql().rollback()) throw toDbError(sql().lastError());
}

bool Database::inTransaction()
{
    return connected() && session().explicitTransaction;
}

bool Database::transactionOpen()
{
    if (!connected()) return false;
    const SessionState& s = session();
    return s.explicitTransaction || s.implicitDepth > 0;
}

void Database::beginWork()
{
    if (isSqlite(sql())) {
        // Takes the write lock now: a deferred transaction that read first would fail at
        // its first write, without waiting, while another connection writes.
        QSqlQuery q(sql());
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) throw toDbError(q.lastError());
    } else if (!sql().transaction()) {
        const DbError e = toDbError(sql().lastError());
        recoverLostServerSession(*this);
        throw e;
    }
    ++session().transactionSeq;
}

void Database::commitWork()
{
    if (!sql().commit()) {
        const DbError e = toDbError(sql().lastError());
        // SQLite keeps the transaction open after a failed commit; the server does not.
        sql().rollback();
        recoverLostServerSession(*this);
        throw e;
    }
}

void Database::rollbackWork()
{
    sql().rollback();
}

Database::Savepoint Database::savepoint()
{
    SessionState& s = session();
    Savepoint sp{QStringLiteral("zanto_sp_%1").arg(++s.savepointSeq), s.transactionSeq};
    runPlain(sql(), QStringLiteral("SAVEPOINT ") + sp.name);
    return sp;
}

void Database::releaseSavepoint(const Savepoint& sp)
{
    if (!transactionOpen() || sp.transaction != session().transactionSeq) return; // ended with its transaction
    QSqlQuery q(sql());
    if (q.exec(QStringLiteral("RELEASE SAVEPOINT ") + sp.name)) return;
    const DbError e = toDbError(q.lastError());
    abandonTransaction();
    throw e;
}

void Database::rollbackToSavepoint(const Savepoint& sp) noexcept
{
    try {
        if (transactionOpen() && sp.transaction == session().transactionSeq) {
            QSqlQuery q(sql());
            if (q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp.name)
                && q.exec(QStringLiteral("RELEASE SAVEPOINT ") + sp.name))
                return;
        }
    } catch (...) {
    }
    abandonTransaction();
}

void Database::abandonTransaction() noexcept
{
    try {
        SessionState& s = session();
        s.explicitTransaction = false;
        s.implicitDepth = 0;
        if (connected()) sql().rollback();
    } catch (...) {
    }
}

// --- statements ----------------------------------------------------------------------------

QSqlQuery Database::exec(const QString& oracleSql, const Params& params)
{
    ensureConnected();
    const auto run = [&]() -> QSqlQuery {
        const auto t = dialect().translate(oracleSql);
        switch (t->kind) {
        case Translated::Kind::Block:
            BlockRunner(*this).run(t->blockBody, params);
            return QSqlQuery(sql());
        case Translated::Kind::Commit: {
            // COMMIT ends whatever transaction is open, as on the ERP's server.
            SessionState& s = session();
            if (s.explicitTransaction) commit();
            return QSqlQuery(sql());
        }
        case Translated::Kind::Rollback:
            rollback();
            return QSqlQuery(sql());
        case Translated::Kind::SetRole: {
            if (!roleVerifier())
                throw DbError(QStringLiteral("Role %1 does not exist").arg(t->roleName), DbError::Kind::Login);
            // A bound password is taken as it is: no character of it reaches the statement.
            const QString password = t->rolePasswordBind.isEmpty() ? t->rolePassword
                                                                    : params.paramByName(t->rolePasswordBind).value().toString();
            roleVerifier()(*this, t->roleName, password);
            if (!session().roles.contains(t->roleName)) session().roles << t->roleName;
            return QSqlQuery(sql());
        }
        default:
            return execTranslated(*t, params);
        }
    };
    try {
        return run();
    } catch (const DbError&) {
        recoverLostServerSession(*this);
        throw;
    }
}

QSqlQuery Database::execTranslated(const Translated& t, const Params& params)
{
    const bool pg = dialect().kind() == DialectKind::Postgres;
    // Functions evaluated before the statement.
    Params extra;
    for (const InlineCall& c : t.calls) {
        auto r = RoutineRegistry::instance().find(c.routine);
        if (!r) throw DbError(QStringLiteral("Unknown routine %1").arg(c.routine), DbError::Kind::Routine);
        QVariantList args;
        for (const InlineCall::Arg& a : c.args)
            args << (a.isBind ? params.paramByName(a.bind).value() : a.value);
        QVariant result = r->fn(*this, args);
        extra.add(Param(c.bind, FieldType::Unknown, result));
    }
    QVariantList values;
    QVector<FieldType> types;
    values.reserve(t.binds.size());
    for (const QString& b : t.binds) {
        FieldType ft = FieldType::String;
        // Values the layer supplies itself are typed, so they may stand in a select list.
        if (b == QLatin1String("__USER")) { values << session().user; ft = FieldType::Memo; }
        else if (b == QLatin1String("__EMPRESA")) { values << session().empresa; ft = FieldType::Float; }
        else if (const Param* p = extra.find(b)) {
            values << bindValue(*p, ft);
            if (ft == FieldType::String) ft = FieldType::Memo;
        }
        else if (const Param* q = params.find(b)) values << bindValue(*q, ft);
        else throw DbError(QStringLiteral("Parameter '%1' not found").arg(b), DbError::Kind::Parameter);
        types << ft;
    }
    QString text, numbered;
    text.reserve(t.sql.size() + values.size() * 16);
    int vi = 0;
    for (QChar c : t.sql) {
        if (c == Dialect::Placeholder) {
            const QString ph = pg ? pgPlaceholder(types[vi]) : QStringLiteral("?");
            text += ph;
            if (pg) numbered += QString(ph).replace(QLatin1Char('?'), QLatin1Char('$') + QString::number(vi + 1));
            ++vi;
        } else {
            text += c;
            if (pg) numbered += c;
        }
    }
    if (pg) requireOneStatement(sql(), numbered);
    QSqlQuery q(sql());
    q.setForwardOnly(true);
    // Always prepared, also without values: the server takes exactly one statement.
    if (!q.prepare(text)) throw toDbError(q.lastError());
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) throw toDbError(q.lastError());
    return q;
}

QVariant Database::selectValue(const QString& oracleSql, const Params& params)
{
    QSqlQuery q = exec(oracleSql, params);
    if (!q.isActive() || !q.next()) return {};
    const QVariant v = q.value(0);
    if (dialect().kind() != DialectKind::Sqlite || v.typeId() != QMetaType::QString) return normalizeValue(v, false);
    // SQLite keeps dates as text: a column declared as a date, or one the statement computes.
    bool date = false;
    const QVariant h = q.result()->handle();
    sqlite3_stmt* stmt = h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0 ? *static_cast<sqlite3_stmt* const*>(h.constData()) : nullptr;
    if (const char* decl = stmt ? sqlite3_column_decltype(stmt, 0) : nullptr) {
        const QByteArray d = QByteArray(decl).toUpper();
        date = d.contains("TIMESTAMP") || d.startsWith("DATE");
    } else {
        const auto t = dialect().translate(oracleSql);
        QString name = q.record().fieldName(0);
        if (!t->quotedNames.contains(name)) name = name.toUpper();
        date = t->dateColumnPositions.contains(0) || t->dateColumns.contains(name);
    }
    return normalizeValue(v, date);
}

QVariant normalizeValue(const QVariant& v, bool sqliteDate)
{
    if (sqliteDate && v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        QDateTime dt = QDateTime::fromString(s, QLatin1String(kSqliteDateFormat));
        if (!dt.isValid() && s.size() == 10) dt = QDateTime(QDate::fromString(s, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        return dt.isValid() ? QVariant(dt) : v;
    }
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return v;
}

} // namespace zanto::db
