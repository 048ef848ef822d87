#pragma once
#include <QDateTime>
#include <QString>

namespace zanto::db {

// Oracle's TO_CHAR for numbers and dates, for backends that lack it. `decimal` and `group`
// are the NLS numeric characters that D and G stand for.
QString oracleNumberToChar(double value, const QString& format, QChar decimal = QLatin1Char('.'),
                           QChar group = QLatin1Char(','));
QString oracleDateToChar(const QDateTime& value, const QString& format);
// Oracle's plain TO_CHAR of a number: shortest text, no trailing zeros, "." as decimal mark.
QString oracleNumberText(double value);

} // namespace zanto::db
