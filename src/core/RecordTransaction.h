#pragma once
#include <functional>

namespace zanto::db { class Query; }

namespace zanto::module {

// The save or delete of a detail form's record, with the records hanging off it, as one unit.
class RecordTransaction {
public:
    // Runs `alterar` (the post or the delete), applies the cached updates of `mainTable`, runs
    // `aoConfirmar` and commits. Ends only a transaction of its own: inside the caller's, a
    // failure undoes just this save. On failure it rolls back, runs `desfazer` (back to editing)
    // and rethrows the original error. The cached updates are marked done only after the commit.
    static void executar(db::Query& mainTable, const std::function<void()>& alterar, const std::function<void()>& aoConfirmar,
                         const std::function<void()>& desfazer);
};

} // namespace zanto::module
