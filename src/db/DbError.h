#pragma once
#include <QString>
#include <stdexcept>

namespace zanto::db {

// Every failure of the database layer. `what()` carries the UTF-8 text; `message()` the
// QString. `kind` lets error wording tell apart the common database refusals.
class DbError : public std::runtime_error {
public:
    enum class Kind { Generic, Syntax, Unsupported, Parameter, UniqueViolation, ForeignKeyViolation,
                      NotNullViolation, Connection, Login, Routine, RecordChanged };

    explicit DbError(const QString& message, Kind kind = Kind::Generic)
        : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind) {}

    const QString& message() const { return m_message; }
    Kind kind() const { return m_kind; }

private:
    QString m_message;
    Kind m_kind;
};

} // namespace zanto::db
