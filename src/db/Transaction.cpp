/*
 * Each Transaction either opens a transaction or takes a savepoint. Commit, an explicit rollback
 * or the destructor then ends it, at most once, as m_done guards.
 */
#include "db/Transaction.h"

namespace zanto::db {

Transaction::Transaction(Database& db) : m_db(db)
{
    m_db.ensureConnected();
    if (m_db.transactionOpen()) {
        m_savepoint = m_db.savepoint();
    } else {
        m_db.startTransaction();
        m_own = true;
    }
}

Transaction::~Transaction()
{
    if (!m_done) rollback();
}

void Transaction::commit()
{
    if (m_done) return;
    m_done = true;
    if (m_own) m_db.commit();
    else m_db.releaseSavepoint(m_savepoint);
}

void Transaction::rollback() noexcept
{
    if (m_done) return;
    m_done = true;
    if (!m_own) {
        m_db.rollbackToSavepoint(m_savepoint);
        return;
    }
    try {
        m_db.rollback();
    } catch (...) {
        // If the rollback fails, the transaction is abandoned so that no exception leaves this
        // noexcept function.
        m_db.abandonTransaction();
    }
}

void runInTransaction(Database& db, const std::function<void()>& fn)
{
    Transaction t(db);
    // If fn throws, commit is skipped and the destructor rolls back.
    fn();
    t.commit();
}

} // namespace zanto::db
