/*
 * Splits SQL text into tokens that keep their exact text, so joining every token back gives the
 * input unchanged. lexSql scans left to right and picks a token kind from the first character.
 * Whitespace and comments stay in the list as trivia tokens, which nextSignificant skips. An
 * unterminated comment, string or quoted identifier throws a DbError of kind Syntax.
 */
#include "db/SqlLexer.h"
#include "db/DbError.h"

namespace zanto::db {

namespace {
bool identStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool identPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#'); }
}

SqlTokens lexSql(const QString& s)
{
    SqlTokens out;
    const int n = s.size();
    int i = 0;
    auto push = [&](SqlToken::Type t, int from, int to) { out.push_back({t, s.mid(from, to - from)}); };
    while (i < n) {
        const QChar c = s[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace()) ++i;
            push(SqlToken::Type::Space, start, i);
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n')) ++i;
            // A line comment stops before the newline, which then starts the following Space
            // token.
            push(SqlToken::Type::Comment, start, i);
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const int end = s.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                throw DbError(QStringLiteral("SQL error: unterminated comment"), DbError::Kind::Syntax);
            i = end + 2;
            push(SqlToken::Type::Comment, start, i);
        } else if (c == QLatin1Char('\'')) {
            ++i;
            for (;;) {
                if (i >= n)
                    throw DbError(QStringLiteral("SQL error: unterminated string literal (unbalanced quote)"),
                                  DbError::Kind::Syntax);
                if (s[i] == QLatin1Char('\'')) {
                    // Two quotes in a row inside a string are an escaped quote, so 'it''s' is one
                    // String token.
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            push(SqlToken::Type::String, start, i);
        } else if (c == QLatin1Char('"')) {
            // Quoted identifiers have no escape; the first closing double quote ends them.
            const int end = s.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                throw DbError(QStringLiteral("SQL error: unterminated quoted identifier"), DbError::Kind::Syntax);
            i = end + 1;
            push(SqlToken::Type::QuotedIdent, start, i);
        } else if (c == QLatin1Char(':') && i + 1 < n && (identPart(s[i + 1])) ) {
            ++i;
            while (i < n && identPart(s[i])) ++i;
            push(SqlToken::Type::Bind, start, i);
        } else if (identStart(c)) {
            while (i < n && identPart(s[i])) ++i;
            push(SqlToken::Type::Ident, start, i);
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && s[i].isDigit()) ++i;
            // A dot followed by another dot is left out of the number, so 1..10 lexes as 1, two
            // single dots, then 10.
            if (i < n && s[i] == QLatin1Char('.') && !(i + 1 < n && s[i + 1] == QLatin1Char('.'))) {
                ++i;
                while (i < n && s[i].isDigit()) ++i;
            }
            if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
                int j = i + 1;
                if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) ++j;
                // The exponent is taken only when digits follow, so in "2e" the number is 2 and
                // "e" starts an identifier.
                if (j < n && s[j].isDigit()) {
                    i = j;
                    while (i < n && s[i].isDigit()) ++i;
                }
            }
            push(SqlToken::Type::Number, start, i);
        } else {
            // Two-character operators kept together so that rewriting sees them whole.
            static const char* twos[] = {"||", "<=", ">=", "<>", "!=", ":=", "=>", "::"};
            bool two = false;
            if (i + 1 < n) {
                for (const char* t : twos) {
                    if (s[i] == QLatin1Char(t[0]) && s[i + 1] == QLatin1Char(t[1])) { two = true; break; }
                }
            }
            // Any other character is a one-character Punct unless it pairs with the next character
            // into one of the listed operators.
            i += two ? 2 : 1;
            push(SqlToken::Type::Punct, start, i);
        }
    }
    return out;
}

QString joinTokens(const SqlTokens& tokens, int from, int to)
{
    // A negative or too large end means the end of the list.
    if (to < 0 || to > tokens.size()) to = tokens.size();
    QString r;
    for (int i = from; i < to; ++i) r += tokens[i].text;
    return r;
}

int nextSignificant(const SqlTokens& tokens, int i)
{
    while (i < tokens.size() && tokens[i].isTrivia()) ++i;
    return i;
}

} // namespace zanto::db
