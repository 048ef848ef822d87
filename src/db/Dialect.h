#pragma once
#include "db/SqlLexer.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <mutex>

namespace zanto::db {

enum class DialectKind { Oracle, Postgres, Sqlite };

// A function of the routine registry evaluated in C++ before the statement runs; its result is
// bound in place of the call.
struct InlineCall {
    struct Arg {
        bool isBind = false;
        QString bind;      // upper case, when isBind
        QVariant value;    // the literal, otherwise
    };
    QString bind;          // the synthesized bind name that receives the result
    QString routine;
    QVector<Arg> args;
};

struct Translated {
    enum class Kind { Select, Dml, Block, SetRole, Commit, Rollback, Other };
    Kind kind = Kind::Other;
    QString sql;               // backend text; each bind is the character Dialect::Placeholder
    QStringList binds;         // one upper-case bind name per placeholder, in order
    QVector<InlineCall> calls;
    QSet<QString> quotedNames; // identifiers written in double quotes, as written
    // Select: output columns that an expression may fill with a date (SYSDATE, TRUNC, date
    // arithmetic): by name (a quoted alias as written, others upper case), and by position for
    // unnamed items of the outermost list.
    QSet<QString> dateColumns;
    QSet<int> dateColumnPositions;
    QString blockBody;         // Block: the text between BEGIN and the final END
    QString roleName;          // SetRole
    QString rolePassword;      // SetRole; never shown in a message
    QString rolePasswordBind;  // SetRole: the password is this parameter (upper case)
};

// Translates statements written in the ERP's Oracle form into the backend's SQL.
// Unknown Oracle constructs raise DbError(Kind::Unsupported) naming the construct.
class Dialect {
public:
    static constexpr QChar Placeholder = QChar(0x0001);

    static const Dialect& get(DialectKind kind);
    DialectKind kind() const { return m_kind; }
    QString name() const;

    // Cached by statement text.
    std::shared_ptr<const Translated> translate(const QString& oracleSql) const;
    // Objects the PostgreSQL side needs so that translated statements run (e.g. TRUNC of a date).
    static QStringList postgresSupportStatements();

private:
    explicit Dialect(DialectKind k) : m_kind(k) {}
    std::shared_ptr<Translated> doTranslate(const QString& sql) const;

    DialectKind m_kind;
    mutable std::mutex m_mutex;
    mutable QHash<QString, std::shared_ptr<const Translated>> m_cache;
};

// Splits the text of a block body (or a script) into statements at top-level semicolons.
QStringList splitStatements(const QString& body);

} // namespace zanto::db
