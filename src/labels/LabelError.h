#pragma once
#include <QString>
#include <stdexcept>

namespace zanto::labels {

// A label that cannot be printed: `message()` is the text for the operator; `detail()` says
// what failed underneath (for logs), and may be empty.
class LabelError : public std::runtime_error {
public:
    explicit LabelError(const QString& message, const QString& detail = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_detail(detail) {}

    const QString& message() const { return m_message; }
    const QString& detail() const { return m_detail; }

private:
    QString m_message;
    QString m_detail;
};

} // namespace zanto::labels
