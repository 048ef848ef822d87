#pragma once
#include <QString>
#include <QVector>

namespace zanto::db {

struct SqlToken {
    enum class Type { Space, Comment, Ident, QuotedIdent, String, Number, Bind, Punct };
    Type type;
    QString text;   // the token exactly as written

    bool is(Type t) const { return type == t; }
    bool isPunct(QChar c) const { return type == Type::Punct && text.size() == 1 && text[0] == c; }
    bool isPunct(const char* s) const { return type == Type::Punct && text == QLatin1String(s); }
    // Case-insensitive keyword test on an unquoted identifier.
    bool isWord(const char* w) const
    {
        return type == Type::Ident && text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isTrivia() const { return type == Type::Space || type == Type::Comment; }
    // Bind name without the colon, upper case (Oracle binds compare without regard to case).
    QString bindName() const { return text.mid(1).toUpper(); }
};

using SqlTokens = QVector<SqlToken>;

// Splits Oracle-form SQL into tokens. Throws DbError on an unterminated string, quoted
// identifier or comment.
SqlTokens lexSql(const QString& sql);
QString joinTokens(const SqlTokens& tokens, int from = 0, int to = -1);
// Index of the next non-trivia token at or after i, or tokens.size().
int nextSignificant(const SqlTokens& tokens, int i);

} // namespace zanto::db
