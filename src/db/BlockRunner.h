#pragma once
#include "db/Params.h"

#include <QString>
#include <QVariant>

namespace zanto::db {

class Database;

// Runs the body of an anonymous block (BEGIN ... END;) statement by statement: DML through the
// dialect, routine calls through the routine registry, COMMIT and ROLLBACK on the session.
// A block that fails leaves nothing of its own behind, as on the ERP's server.
class BlockRunner {
public:
    explicit BlockRunner(Database& db) : m_db(db) {}
    void run(const QString& body, const Params& params);

private:
    void runStatement(const QString& statement, const Params& params);
    void callRoutine(const QString& statement, const Params& params);
    QVariant evaluateArgument(const QString& expr, const Params& params);

    Database& m_db;
};

} // namespace zanto::db
