/*
 * Runs a detail record's change, the flush of its cached updates and an after-save step in one
 * database transaction, and rolls back and restores editing on any failure.
 */
#include "core/RecordTransaction.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace zanto::module {

void RecordTransaction::executar(db::Query& mainTable, const std::function<void()>& alterar, const std::function<void()>& aoConfirmar,
                                 const std::function<void()>& desfazer)
{
    db::Transaction transacao(mainTable.database());
    try {
        alterar();
        mainTable.applyUpdates();
        if (aoConfirmar) aoConfirmar();
        transacao.commit();
    } catch (...) {
        transacao.rollback();
        try {
            if (desfazer) desfazer();
        } catch (...) {
            // The original error is the one to report.
        }
        throw;
    }
    // This is reached only after a successful commit, so after a rollback the cached updates stay
    // unmarked.
    mainTable.commitUpdates();
}

} // namespace zanto::module
