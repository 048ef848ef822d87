#pragma once
#include "db/Database.h"

#include <functional>

namespace zanto::db {

// One unit of work on a database. When no transaction is open it begins one and its commit or
// rollback ends it. Inside a transaction someone else opened, the work runs in a savepoint: a
// rollback undoes only this work, a commit keeps it, and ending the transaction stays with its
// owner. Going out of scope without commit rolls back.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // True when this object began the transaction.
    bool ownsTransaction() const { return m_own; }
    void commit();
    // Never throws: it runs while another error is on its way.
    void rollback() noexcept;

private:
    Database& m_db;
    bool m_own = false;
    bool m_done = false;
    Database::Savepoint m_savepoint;
};

// Runs fn as one Transaction: committed when it returns, rolled back when it throws.
void runInTransaction(Database& db, const std::function<void()>& fn);

} // namespace zanto::db
