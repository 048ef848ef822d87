#pragma once
#include "db/ConnectionUrl.h"
#include "db/ModuleDatabaseName.h"
#include "db/Dialect.h"
#include "db/Params.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <functional>

namespace zanto::db {

// What a database session carries on the server side in the ERP: its user, its current
// company, the roles it enabled. Kept per Qt connection, so every Database attached to the
// same connection sees the same session.
struct SessionState {
    QString user;                 // upper case, as Oracle reports USER
    double empresa = 1;
    QStringList roles;
    bool explicitTransaction = false;
    int implicitDepth = 0;        // blocks running in a transaction of their own
    int savepointSeq = 0;
    quint64 transactionSeq = 0;   // counts server transactions begun, so a savepoint knows whether its own is still open
};

// A named database of the module ("Data_Base"): either an owned connection opened from a URL,
// or attached to a connection the host opened. Statements are written in the ERP's Oracle form
// and translated for the backend.
class Database : public QObject {
    Q_OBJECT
public:
    using Hook = std::function<void(Database&)>;
    using LoginVerifier = std::function<void(const QSqlDatabase&, const QString& user, const QString& password)>;
    using RoleVerifier = std::function<void(Database&, const QString& role, const QString& password)>;

    // Process: the name is seen by every thread. Thread: the name is seen only by the thread
    // that creates the object, where it hides a process database of the same name; such an
    // object must be destroyed on that thread. Qt connections belong to one thread, so a
    // worker gives its own "Data_Base" to the statements and routines it runs.
    enum class Scope { Process, Thread };
    explicit Database(const QString& databaseName = kDataBase, QObject* parent = nullptr);
    Database(const QString& databaseName, Scope scope, QObject* parent = nullptr);
    ~Database() override;

    // Registry by database name; names compare without regard to case.
    static Database* find(const QString& databaseName);
    static Database& get(const QString& databaseName);

    QString databaseName() const { return m_name; }
    QStringList params() const { return m_params; }
    void setParams(const QStringList& params) { m_params = params; }
    // Value of "NAME=value" in the parameter list; empty when absent.
    QString paramValue(const QString& name) const;

    void setAfterConnect(Hook hook) { m_afterConnect = std::move(hook); }

    // Opens a connection of its own and runs the after-connect hook.
    void open(const ConnectionUrl& url, const QString& user = {}, const QString& password = {});
    // Uses a connection that someone else opened; the after-connect hook does not run.
    void attach(const QString& qtConnectionName);

    // What another thread needs to open a second session like this one: the connection's
    // URL (with its password: never print it) and the session state (user, company, roles).
    struct CloneSource {
        ConnectionUrl url;
        SessionState session;
        QString sessionKey;   // the key of the session-private tables; the clone shares it
    };
    // Read on the thread that owns the connection.
    CloneSource cloneSource() const;
    // Opens an owned connection from a clone source and takes its session state over (the source
    // session already passed the login and role checks). The after-connect hook does not run.
    void openClone(const CloneSource& source);
    // Closes an owned connection; an attached one is only let go.
    void close();
    bool connected() const;
    // The server ended this session (restart, network cut); false on the embedded database.
    bool serverLost() const;
    // Opens a lost server session again on the same connection (also an attached one); true
    // when the session works again, or was never lost.
    bool reconnect();
    bool isAttached() const { return m_attached; }
    QString connectionName() const { return m_connection; }
    QSqlDatabase sql() const;
    const Dialect& dialect() const;
    SessionState& session();

    // Opens a Qt connection for a URL: SQLite files attached under the schema names with the
    // SQL functions registered, or a PostgreSQL login. With a user and password on SQLite, the
    // login verifier checks them. Returns the connection name.
    static QString openConnection(const ConnectionUrl& url, const QString& user = {}, const QString& password = {},
                                  const QString& connectionName = {}, bool createFiles = false);
    static void closeConnection(const QString& connectionName);
    static QStringList schemaNames();
    static void setLoginVerifier(LoginVerifier v);
    static void setRoleVerifier(RoleVerifier v);
    // Work done on every new connection (objects that live per connection). Runs again for a
    // connection with runConnectionSetup, e.g. after its schema was created.
    using ConnectionSetup = std::function<void(const QSqlDatabase&, DialectKind)>;
    static void addConnectionSetup(ConnectionSetup s);
    static void runConnectionSetup(const QString& connectionName);

    // Transactions. On SQLite a transaction takes the write lock when it begins, so that a
    // second writer waits for the busy timeout instead of failing halfway.
    void startTransaction();
    void commit();
    void rollback();
    // True while an explicit transaction is open.
    bool inTransaction();
    // True while any transaction is open: an explicit one or a block's own.
    bool transactionOpen();

    // Runs one statement or anonymous block. For a SELECT the returned query is positioned
    // before the first row.
    QSqlQuery exec(const QString& oracleSql, const Params& params = {});
    // First column of the first row, or a null QVariant.
    QVariant selectValue(const QString& oracleSql, const Params& params = {});

    // Connects from the parameter list ("SERVER NAME" holds the URL) when a statement runs
    // before anything attached or opened the database.
    void ensureConnected();

    // Internal to the block runner: a statement inside a block.
    QSqlQuery execTranslated(const Translated& t, const Params& params);
    // Internal to the block runner and Transaction: the server transaction without the
    // session's bookkeeping. commitWork rolls back when the commit fails.
    void beginWork();
    void commitWork();
    void rollbackWork();

    // A savepoint of the open transaction; it remembers which transaction it belongs to.
    struct Savepoint {
        QString name;
        quint64 transaction = 0;
    };
    Savepoint savepoint();
    // Nothing to do when the savepoint's transaction already ended. A failure rolls back the
    // whole transaction (the session then has none) and throws.
    void releaseSavepoint(const Savepoint& sp);
    // Undoes the work since the savepoint and releases it. When that cannot be done (the
    // savepoint or its transaction is gone), the whole transaction is rolled back instead, so
    // that nothing of the failed work stays and the session has no transaction. Never throws.
    void rollbackToSavepoint(const Savepoint& sp) noexcept;
    // Rolls back whatever is open on the server and clears the session's transaction state.
    void abandonTransaction() noexcept;

private:
    QString m_name;
    QStringList m_params;
    QString m_connection;
    bool m_attached = false;
    bool m_owned = false;
    Scope m_scope = Scope::Process;
    Hook m_afterConnect;
};

// Converts a value read from the backend into the layer's types: dates arrive as QDateTime.
QVariant normalizeValue(const QVariant& v, bool sqliteDate);

} // namespace zanto::db
