/*
 * Turns Oracle-style SQL text into text for the chosen target: Oracle, PostgreSQL or SQLite.
 * Dialect::translate first looks in a per-dialect cache guarded by a mutex; on a miss, doTranslate
 * lexes the text and sorts it into an anonymous block, COMMIT, ROLLBACK, SET ROLE, SELECT, DML or
 * other. For the non-Oracle targets it then rewrites (+) outer joins into ANSI joins, rewrites
 * division and (on SQLite) addition chains, and re-lexes the text after each step. Emitter writes
 * the final text, replacing bind names with placeholders and registered routines with templates or
 * inline-call binds, and records the bind order in Translated. splitStatements splits a block body
 * at top-level semicolons.
 */
#include "db/Dialect.h"
#include "db/DbError.h"
#include "db/RoutineRegistry.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace zanto::db {

namespace {

using T = SqlToken::Type;

// Every refusal of an Oracle construct goes through here, with kind Unsupported, so callers can
// tell "cannot translate" apart from syntax or routine errors.
[[noreturn]] void unsupported(const QString& what)
{
    throw DbError(QStringLiteral("Oracle construct not supported by this database: %1").arg(what),
                  DbError::Kind::Unsupported);
}

// True when the token matches any of the listed words; the matching rule itself is isWord's.
bool isKeyword(const SqlToken& t, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (t.isWord(w)) return true;
    return false;
}

// Index of the matching ')' for the '(' at i, or -1.
int matchParen(const SqlTokens& t, int i)
{
    // The token at i must be '(' so that depth first becomes 1. Nested pairs raise and lower
    // depth, so for "f(a(b))" starting at the first '(' the result is the last ')'. A ')' with no
    // open partner takes depth below zero, never to zero, so it is not matched.
    int depth = 0;
    for (int k = i; k < t.size(); ++k) {
        if (t[k].isPunct('(')) ++depth;
        else if (t[k].isPunct(')')) {
            if (--depth == 0) return k;
        }
    }
    return -1;
}

// Splits the tokens in [from, to) at top-level commas.
QVector<QPair<int, int>> splitArgs(const SqlTokens& t, int from, int to)
{
    // Parentheses raise the depth, so in "a, f(b, c)" only the first comma splits, giving two
    // pairs.
    QVector<QPair<int, int>> out;
    int depth = 0, start = from;
    for (int k = from; k < to; ++k) {
        if (t[k].isPunct('(')) ++depth;
        else if (t[k].isPunct(')')) --depth;
        else if (depth == 0 && t[k].isPunct(',')) {
            out.push_back({start, k});
            start = k + 1;
        }
    }
    // An empty range with no commas gives no pairs at all. A trailing comma, as in "a," gives a
    // second, empty pair.
    if (start < to || !out.isEmpty()) out.push_back({start, to});
    return out;
}

// Index of the ')' of an outer-join mark "(+)" that starts at i (spaces, line breaks and comments
// allowed inside, as Oracle takes them), or -1.
int outerMarkEnd(const SqlTokens& t, int i)
{
    if (i >= t.size() || !t[i].isPunct('(')) return -1;
    const int plus = nextSignificant(t, i + 1);
    if (plus >= t.size() || !t[plus].isPunct('+')) return -1;
    const int close = nextSignificant(t, plus + 1);
    return close < t.size() && t[close].isPunct(')') ? close : -1;
}

QString unquoteString(const QString& lit)
{
    // Expects the literal with both quotes: 'it''s' yields it's.
    return lit.mid(1, lit.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
}

QString quoteString(const QString& s)
{
    // Reverse of unquoteString: it's becomes 'it''s'.
    QString r = s;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// ---------------------------------------------------------------------------------------------
// Oracle outer joins written with (+) become ANSI LEFT JOINs. Handled shape: the outermost
// SELECT with a plain comma list of tables and (+) conditions joined by AND in its WHERE.
// Anything else with (+) is refused rather than guessed.
// ---------------------------------------------------------------------------------------------
SqlTokens convertOuterJoins(const SqlTokens& in)
{
    // Conditions move into ON clauses and get joined on one line, where a "--" comment would
    // swallow whatever follows it; such comments carry nothing for the server.
    SqlTokens t = in;
    // Only "--" comments are blanked. Block comments can stay, because they end on their own.
    for (SqlToken& tk : t)
        if (tk.type == T::Comment && tk.text.startsWith(QLatin1String("--"))) tk = SqlToken{T::Space, QStringLiteral(" ")};

    // The first pass scans the outermost level for SELECT, FROM and WHERE in that order. whereEnd
    // stays at the end of the tokens unless a clause keyword or an unmatched ')' ends the WHERE
    // first.
    int depth = 0, selectAt = -1, fromAt = -1, whereAt = -1, whereEnd = t.size();
    for (int i = 0; i < t.size(); ++i) {
        const SqlToken& tk = t[i];
        // A whole (+) mark is skipped so that its parentheses never change depth. A mark met at
        // any depth other than zero is refused.
        if (const int e = outerMarkEnd(t, i); e >= 0) {
            if (depth != 0) unsupported(QStringLiteral("(+) outer join inside a subquery or parentheses"));
            i = e;
            continue;
        }
        if (tk.isPunct('(')) { ++depth; continue; }
        if (tk.isPunct(')')) {
            // A ')' with no opening partner in this statement closes some outer scope, so the
            // WHERE clause ends there.
            if (--depth < 0) { whereEnd = i; break; }
            continue;
        }
        if (depth != 0) continue;
        // Only the first SELECT, the first FROM after it and the first WHERE after that are kept,
        // all at depth zero.
        if (selectAt < 0 && tk.isWord("SELECT")) selectAt = i;
        else if (fromAt < 0 && selectAt >= 0 && tk.isWord("FROM")) fromAt = i;
        else if (whereAt < 0 && fromAt >= 0 && tk.isWord("WHERE")) whereAt = i;
        else if (whereAt >= 0 && isKeyword(tk, {"ORDER", "GROUP", "HAVING", "UNION", "MINUS", "INTERSECT", "EXCEPT", "FOR"})) {
            whereEnd = i;
            break;
        }
    }
    // Any (+) mark in a statement lacking this SELECT…FROM…WHERE shape is refused.
    if (selectAt < 0 || fromAt < 0 || whereAt < 0) unsupported(QStringLiteral("(+) outer join outside a WHERE clause"));
    // (+) inside parentheses of the WHERE clause (a subquery or an OR group) is not handled.
    {
        // The first pass only checked depth counted from the start of the statement. This pass
        // counts depth from WHERE alone, so "(a.x = b.y(+) OR …)" inside the clause is caught.
        int d = 0;
        for (int i = whereAt; i < whereEnd; ++i) {
            if (const int e = outerMarkEnd(t, i); e >= 0) {
                if (d != 0) unsupported(QStringLiteral("(+) outer join inside parentheses"));
                i = e;
                continue;
            }
            if (t[i].isPunct('(')) ++d;
            else if (t[i].isPunct(')')) --d;
        }
    }

    // One FROM item. alias is upper-cased. on holds the conditions that mark the item as outer.
    // refs holds the other aliases those conditions mention, and the item can be joined only after
    // all of them. placed records that the item was written into the new FROM.
    struct Item { QString text; QString alias; bool outer = false; QStringList on; QSet<QString> refs; bool placed = false; };
    QVector<Item> items;
    // Each top-level comma-separated item between FROM and WHERE is one table reference.
    for (auto [a, b] : splitArgs(t, fromAt + 1, whereAt)) {
        QStringList words;
        for (int k = a; k < b; ++k) {
            if (t[k].isTrivia()) continue;
            // A parenthesis (a subquery) or an explicit JOIN/ON in the FROM list makes the
            // comma-list rewrite unsound, so it is refused.
            if (t[k].isPunct('(') || isKeyword(t[k], {"JOIN", "ON"})) unsupported(QStringLiteral("(+) outer join mixed with JOIN or a subquery in FROM"));
            words << t[k].text;
        }
        // "schema . table alias" arrives as tokens; rebuild name and alias without the comments.
        QString joined;
        bool gap = false;
        for (int k = a; k < b; ++k) {
            if (t[k].isTrivia()) { gap = true; continue; }
            // Tokens separated by trivia get one space, except next to a dot. For example "hr .
            // emp  e" becomes "hr.emp e", which splits into name and alias.
            if (gap && !joined.isEmpty() && !joined.endsWith(QLatin1Char('.')) && !t[k].isPunct('.')) joined += QLatin1Char(' ');
            joined += t[k].text;
            gap = false;
        }
        QStringList parts = joined.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Only "name" or "name alias" is accepted; "emp AS e" gives three words and is refused.
        if (parts.isEmpty() || parts.size() > 2) unsupported(QStringLiteral("(+) outer join with FROM item \"%1\"").arg(joined));
        Item it;
        it.text = joined;
        QString name = parts[0];
        // Without an alias, the last dotted segment names the table: "hr.emp" gives alias EMP.
        it.alias = (parts.size() == 2 ? parts[1] : name.section(QLatin1Char('.'), -1)).toUpper();
        items.push_back(it);
    }
    // Case-insensitive lookup of a FROM item by alias; -1 when no item has it.
    auto itemOf = [&](const QString& alias) -> int {
        for (int k = 0; k < items.size(); ++k)
            if (items[k].alias == alias.toUpper()) return k;
        return -1;
    };

    // Conjuncts of the WHERE clause at depth 0, aware of BETWEEN ... AND.
    QVector<QPair<int, int>> conj;
    {
        // Splits the WHERE clause at top-level AND. After a BETWEEN, the next AND belongs to it
        // and does not split, so "x BETWEEN 1 AND 5 AND y = 2" gives two conditions.
        int d = 0, start = whereAt + 1;
        bool between = false;
        for (int i = whereAt + 1; i < whereEnd; ++i) {
            if (t[i].isPunct('(')) ++d;
            else if (t[i].isPunct(')')) --d;
            else if (d == 0 && t[i].isWord("BETWEEN")) between = true;
            else if (d == 0 && t[i].isWord("OR")) {
                // An OR at the top level would change meaning if conditions moved into ON.
                unsupported(QStringLiteral("(+) outer join with OR in the WHERE clause"));
            } else if (d == 0 && t[i].isWord("AND")) {
                // Clearing the flag means only the first AND after each BETWEEN is skipped.
                if (between) { between = false; continue; }
                conj.push_back({start, i});
                start = i + 1;
            }
        }
        // The text after the last AND is always a condition, even when there was no AND.
        conj.push_back({start, whereEnd});
    }

    // Conditions without (+) stay in the WHERE clause; those with (+) move into the ON clause of
    // their outer table.
    QStringList rest;
    for (auto [a, b] : conj) {
        QString outerAlias;
        QSet<QString> refs;
        QString text;
        for (int i = a; i < b; ++i) {
            // The (+) tokens are left out of the condition text; only the alias in front of them
            // is recorded.
            if (const int e = outerMarkEnd(t, i); e >= 0) {
                // The qualifier of the column right before (+) names the outer table.
                int k = i - 1;
                while (k >= a && t[k].isTrivia()) --k;
                int dot = k - 1;
                // Only the pattern alias '.' column just before the mark is accepted. For example
                // "d.id(+)" makes D the outer alias.
                if (k < a || t[k].type != T::Ident || dot < a || !t[dot].isPunct('.') || dot - 1 < a)
                    unsupported(QStringLiteral("(+) on an unqualified column"));
                const QString alias = t[dot - 1].text.toUpper();
                if (!outerAlias.isEmpty() && outerAlias != alias)
                    unsupported(QStringLiteral("(+) on two tables in one condition"));
                outerAlias = alias;
                i = e;
                continue;
            }
            // An identifier directly followed by '.' that names a FROM item counts as a reference.
            // It decides the order in which the LEFT JOINs can be written.
            if (t[i].type == T::Ident && i + 1 < b && t[i + 1].isPunct('.') && itemOf(t[i].text) >= 0)
                refs.insert(t[i].text.toUpper());
            // Remaining block comments turn into single spaces.
            text += t[i].type == T::Comment ? QStringLiteral(" ") : t[i].text;
        }
        text = text.trimmed();
        // A condition without a mark goes back to the WHERE clause as it was written, trimmed.
        if (outerAlias.isEmpty()) {
            if (!text.isEmpty()) rest << text;
            continue;
        }
        const int idx = itemOf(outerAlias);
        if (idx < 0) unsupported(QStringLiteral("(+) on unknown table alias %1").arg(outerAlias));
        // Every condition on the same outer alias is added to that item's ON list. These
        // conditions are joined with AND when the item is placed.
        items[idx].outer = true;
        items[idx].on << text;
        // An item never waits for itself.
        refs.remove(outerAlias);
        items[idx].refs.unite(refs);
    }

    QString from;
    QSet<QString> placed;
    // Items that are not outer form the base of the new FROM in their original order, joined by
    // CROSS JOIN, as the comma list joined them before.
    for (Item& it : items) {
        if (it.outer) continue;
        from += from.isEmpty() ? it.text : QStringLiteral(" CROSS JOIN ") + it.text;
        placed.insert(it.alias);
        it.placed = true;
    }
    if (from.isEmpty()) unsupported(QStringLiteral("(+) outer join on every table"));
    // Repeats until a pass places nothing. An outer item is placed once every alias its ON refers
    // to is placed. Example: FROM a, b, c WHERE a.id = b.aid(+) AND b.x = c.bx(+) yields "a LEFT
    // JOIN b ON a.id = b.aid LEFT JOIN c ON b.x = c.bx".
    for (bool progress = true; progress;) {
        progress = false;
        for (Item& it : items) {
            if (it.placed) continue;
            bool ready = true;
            for (const QString& r : std::as_const(it.refs))
                if (!placed.contains(r)) ready = false;
            if (!ready) continue;
            from += QStringLiteral(" LEFT JOIN ") + it.text + QStringLiteral(" ON ") + it.on.join(QStringLiteral(" AND "));
            it.placed = true;
            placed.insert(it.alias);
            progress = true;
        }
    }
    // An item still unplaced is waiting on aliases that never get placed, directly or through each
    // other.
    for (const Item& it : items)
        if (!it.placed) unsupported(QStringLiteral("(+) outer joins that refer to each other in a cycle"));

    // Keeps the text up to and including FROM, inserts the new FROM and the remaining conditions,
    // or "1 = 1" when none remain, then appends the tail that began at whereEnd. The result is
    // lexed again for the later steps.
    QString out = joinTokens(t, 0, fromAt + 1) + QLatin1Char(' ') + from + QStringLiteral(" WHERE ")
        + (rest.isEmpty() ? QStringLiteral("1 = 1") : rest.join(QStringLiteral(" AND "))) + QLatin1Char(' ')
        + joinTokens(t, whereEnd);
    return lexSql(out);
}

// ---------------------------------------------------------------------------------------------
// Oracle divides numbers with their fraction (1/24 is an hour); both backends would divide two
// integers without it, so every division keeps its fraction. SQLite has no date type either:
// dates are "YYYY-MM-DD HH:MM:SS" texts, on which + and - would do number arithmetic, so its
// additive chains become calls of zanto_add/zanto_sub, which do Oracle's date arithmetic on
// date texts and plain arithmetic otherwise.
// ---------------------------------------------------------------------------------------------

bool isClauseWord(const SqlToken& tk)
{
    // Words that join, end or qualify expressions. When one of them stands where an operand could
    // be, it is not taken as a column name or an alias.
    return isKeyword(tk, {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "IS", "LIKE", "BETWEEN", "AS", "ON",
                          "JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "CROSS", "FULL", "GROUP", "ORDER", "BY", "HAVING",
                          "UNION", "MINUS", "EXCEPT", "INTERSECT", "ALL", "DISTINCT", "WHEN", "THEN", "ELSE", "END",
                          "ASC", "DESC", "INTO", "VALUES", "SET", "UPDATE", "DELETE", "INSERT", "EXISTS", "ESCAPE",
                          "FOR", "WITH", "ANY", "SOME", "PRIOR", "USING", "RETURNING", "OVER", "PARTITION"});
}

// Holds a reference to the token vector, which must outlive the rewriter. range, term and atomEnd
// call one another for parentheses and CASE bodies. Every division gains " * 1.0"; a chain of +
// and - becomes nested zanto_add/zanto_sub calls only when chains is set.
class ArithmeticRewriter {
public:
    // `chains`: additive chains become function calls (SQLite); otherwise only divisions change.
    ArithmeticRewriter(const SqlTokens& t, bool chains) : m_t(t), m_chains(chains) {}

    // Any range of tokens: finds the additive chains in it.
    QString range(int from, int to)
    {
        // Trivia and tokens that start no term are copied as they are. Parenthesised groups that
        // are not terms are rewritten inside.
        QString r;
        int i = from;
        while (i < to) {
            if (m_t[i].isTrivia()) { r += m_t[i++].text; continue; }
            const int e = termEnd(i, to);
            if (e < 0) {
                if (m_t[i].isPunct('(')) {
                    const int close = closeOf(i, to);
                    r += QLatin1Char('(') + range(i + 1, close) + QLatin1Char(')');
                    i = close + 1;
                } else {
                    r += m_t[i++].text;
                }
                continue;
            }
            // Collects term, op, term, … as long as each + or - is followed by a term. A trailing
            // "a +" stops the chain before the '+'.
            QVector<QPair<int, int>> terms{{i, e}};
            QStringList ops;
            int j = nextSignificant(m_t, e);
            while (j < to && (m_t[j].isPunct('+') || m_t[j].isPunct('-'))) {
                const int k = nextSignificant(m_t, j + 1);
                const int e2 = k < to ? termEnd(k, to) : -1;
                if (e2 < 0) break;
                ops << m_t[j].text;
                terms.push_back({k, e2});
                j = nextSignificant(m_t, e2);
            }
            // On PostgreSQL, or for a lone term, only the term is rewritten. Any following '+' is
            // handled on the next loop pass and copied unchanged.
            if (ops.isEmpty() || !m_chains) {
                r += term(i, e);
                i = e;
                continue;
            }
            QString expr = term(terms[0].first, terms[0].second);
            // Left-associative nesting: "a + b - c" becomes "zanto_sub(zanto_add(a, b), c)".
            for (int n = 0; n < ops.size(); ++n)
                expr = (ops[n] == QLatin1String("+") ? QStringLiteral("zanto_add(") : QStringLiteral("zanto_sub(")) + expr
                       + QStringLiteral(", ") + term(terms[n + 1].first, terms[n + 1].second) + QLatin1Char(')');
            r += expr;
            // Continues after the last term. Trivia between the terms of a chain is not kept.
            i = terms.last().second;
        }
        return r;
    }

    // One past the end of the multiplicative term that starts at i, or -1 when none starts there.
    int termEnd(int i, int to) const
    {
        // Atoms joined by * or /. A trailing operator with no atom after it is left outside the
        // term.
        int e = atomEnd(i, to);
        if (e < 0) return -1;
        for (;;) {
            const int op = nextSignificant(m_t, e);
            if (op >= to || !(m_t[op].isPunct('*') || m_t[op].isPunct('/'))) return e;
            const int next = nextSignificant(m_t, op + 1);
            const int e2 = next < to ? atomEnd(next, to) : -1;
            if (e2 < 0) return e;
            e = e2;
        }
    }

private:
    // Throws a Syntax error when the matching ')' is missing or lies beyond `to`.
    int closeOf(int open, int to) const
    {
        const int c = matchParen(m_t, open);
        if (c < 0 || c >= to) throw DbError(QStringLiteral("SQL error: unbalanced parenthesis"), DbError::Kind::Syntax);
        return c;
    }

    // Skips leading unary signs, then accepts a parenthesised group, a literal or bind, CASE …
    // END, or a name. A dotted name may be followed by call parentheses. Clause words and other
    // punctuation start no atom and give -1.
    int atomEnd(int i, int to) const
    {
        while (i < to && (m_t[i].isPunct('+') || m_t[i].isPunct('-'))) i = nextSignificant(m_t, i + 1);
        if (i >= to) return -1;
        const SqlToken& tk = m_t[i];
        if (tk.isPunct('(')) return closeOf(i, to) + 1;
        if (tk.type == T::Number || tk.type == T::String || tk.type == T::Bind) return i + 1;
        if (tk.type != T::Ident && tk.type != T::QuotedIdent) return -1;
        // Counts nested CASE/END pairs. If no END closes the CASE before `to`, the result is -1.
        if (tk.isWord("CASE")) {
            int depth = 0;
            for (int k = i; k < to; ++k) {
                if (m_t[k].isWord("CASE")) ++depth;
                else if (m_t[k].isWord("END") && --depth == 0) return k + 1;
            }
            return -1;
        }
        if (tk.type == T::Ident && isClauseWord(tk)) return -1;
        int k = i;
        while (k + 2 < to && m_t[k + 1].isPunct('.') && (m_t[k + 2].type == T::Ident || m_t[k + 2].type == T::QuotedIdent)) k += 2;
        const int nx = nextSignificant(m_t, k + 1);
        // A name followed by '(' is a function call, and its argument list belongs to the atom.
        if (nx < to && m_t[nx].isPunct('(')) return closeOf(nx, to) + 1;
        return k + 1;
    }

    // A term: divisions keep their fraction; parentheses and CASE bodies are ranges again.
    QString term(int from, int to)
    {
        QString r;
        for (int i = from; i < to; ++i) {
            const SqlToken& tk = m_t[i];
            if (tk.isPunct('(')) {
                const int close = closeOf(i, to);
                r += QLatin1Char('(') + range(i + 1, close) + QLatin1Char(')');
                i = close;
            } else if (tk.isWord("CASE")) {
                // atomEnd gives one past END, so `end` is the END token itself; the body between
                // is rewritten as a range.
                const int end = atomEnd(i, to) - 1;
                r += tk.text + range(i + 1, end) + m_t[end].text;
                i = end;
            } else if (tk.isPunct('/')) {
                r += QStringLiteral(" * 1.0 / ");
            } else {
                r += tk.text;
            }
        }
        return r;
    }

    const SqlTokens& m_t;
    bool m_chains;
};

// Output names of select-list items whose value may be a date computed by an expression
// (SYSDATE, TRUNC, date arithmetic, NVL/COALESCE of those): SQLite gives such columns no
// declared type. Items are looked at in every select list, the outer lists first.
void dateExpressions(const SqlTokens& t, Translated& out)
{
    // dateLike is true for a lone SYSDATE; for any top-level binary + or -; for a TRUNC(…) call;
    // and for NVL, COALESCE, GREATEST or LEAST when the first argument is date-like. Enclosing
    // parentheses are peeled first. A + or - counts as binary only after an operand: in "x + 1" it
    // does, in "-x" or "a * -1" it does not.
    std::function<bool(int, int)> dateLike = [&](int a, int b) -> bool {
        QVector<int> sig;
        for (int k = a; k < b; ++k)
            if (!t[k].isTrivia()) sig << k;
        if (sig.isEmpty()) return false;
        // Strip enclosing parentheses.
        if (t[sig.first()].isPunct('(') && matchParen(t, sig.first()) == sig.last())
            return dateLike(sig.first() + 1, sig.last());
        if (sig.size() == 1) return t[sig[0]].isWord("SYSDATE");
        // A binary + or - at the top level.
        int depth = 0;
        for (int n = 0; n < sig.size(); ++n) {
            const SqlToken& tk = t[sig[n]];
            if (tk.isPunct('(')) ++depth;
            else if (tk.isPunct(')')) --depth;
            else if (depth == 0 && n > 0 && (tk.isPunct('+') || tk.isPunct('-'))) {
                const SqlToken& prev = t[sig[n - 1]];
                if (prev.isPunct(')') || prev.type == T::Number || prev.type == T::String || prev.type == T::Bind
                    || prev.type == T::QuotedIdent || (prev.type == T::Ident && !isClauseWord(prev)))
                    return true;
            }
        }
        if (t[sig[0]].type == T::Ident && sig.size() >= 3 && t[sig[1]].isPunct('(') && matchParen(t, sig[1]) == sig.last()) {
            if (t[sig[0]].isWord("TRUNC")) return true;
            if (isKeyword(t[sig[0]], {"NVL", "COALESCE", "GREATEST", "LEAST"})) {
                const auto args = splitArgs(t, sig[1] + 1, sig.last());
                return !args.isEmpty() && dateLike(args[0].first, args[0].second);
            }
        }
        return false;
    };

    // One select list: its parenthesis depth and the token range from just after SELECT to its
    // FROM, to the ')' that closes its scope, or to the end of the tokens.
    struct List { int depth; int from; int to; };
    QVector<List> lists;
    {
        int depth = 0;
        // Keyed by depth, so a later SELECT at the same depth (after a UNION, say) starts a new
        // list once the previous one has ended.
        QHash<int, int> selectAt; // depth -> first token of a select list still open there
        for (int k = 0; k < t.size(); ++k) {
            const SqlToken& tk = t[k];
            if (tk.isPunct('(')) { ++depth; continue; }
            if (tk.isPunct(')')) {
                if (selectAt.contains(depth)) lists.push_back({depth, selectAt.take(depth), k});
                --depth;
                continue;
            }
            if (tk.isWord("SELECT")) selectAt.insert(depth, k + 1);
            else if (tk.isWord("FROM") && selectAt.contains(depth)) lists.push_back({depth, selectAt.take(depth), k});
        }
        // A SELECT with no FROM, such as "SELECT SYSDATE", ends at the end of the tokens.
        for (auto it = selectAt.cbegin(); it != selectAt.cend(); ++it) lists.push_back({it.key(), it.value(), int(t.size())});
    }
    // Outer lists come first, and the stable sort keeps the text order within one depth. The
    // `seen` check below therefore lets the outermost list decide each name.
    std::stable_sort(lists.begin(), lists.end(), [](const List& x, const List& y) { return x.depth < y.depth; });
    QSet<QString> seen;
    for (const List& l : lists) {
        const auto items = splitArgs(t, l.from, l.to);
        const bool outermost = l.depth == lists.first().depth;
        bool star = false;
        for (int n = 0; n < items.size(); ++n) {
            auto [a, b] = items[n];
            QVector<int> sig;
            for (int k = a; k < b; ++k)
                if (!t[k].isTrivia()) sig << k;
            // A leading DISTINCT, UNIQUE or ALL on the first item is not part of the expression.
            if (n == 0 && !sig.isEmpty() && isKeyword(t[sig[0]], {"DISTINCT", "UNIQUE", "ALL"})) {
                a = sig[0] + 1;
                sig.removeFirst();
            }
            if (sig.isEmpty()) continue;
            // After a * item the column positions are unknown, so later unnamed items are no
            // longer recorded by position.
            if (t[sig.last()].isPunct('*')) star = true;
            QString name;
            int exprEnd = b;
            const SqlToken& last = t[sig.last()];
            // An alias is a final plain or quoted name after AS, after ')', or after a word.
            // Example: "hire_date + 1 due" gives name DUE and expression "hire_date + 1".
            // "e.hire_date" gives no alias, because the word before is '.'. Quoted aliases keep
            // their case; plain ones are upper-cased.
            if (sig.size() >= 2 && (last.type == T::QuotedIdent || (last.type == T::Ident && !isClauseWord(last)))) {
                const SqlToken& before = t[sig[sig.size() - 2]];
                if (before.isWord("AS")) exprEnd = sig[sig.size() - 2];
                else if (!before.isPunct('.') && !(before.type == T::Punct && !before.isPunct(')'))) exprEnd = sig.last();
                if (exprEnd != b)
                    name = last.type == T::QuotedIdent ? last.text.mid(1, last.text.size() - 2) : last.text.toUpper();
            }
            const bool date = dateLike(a, exprEnd);
            if (!name.isEmpty()) {
                // Only the first list to use a name decides it. A later item with that name is
                // skipped even if it is a date.
                if (seen.contains(name)) continue;
                seen.insert(name);
                if (date) out.dateColumns.insert(name);
            } else if (date && outermost && !star) {
                out.dateColumnPositions.insert(n);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------

class Emitter {
public:
    Emitter(DialectKind k, Translated& out) : m_kind(k), m_out(out) {}

    void put(const SqlTokens& t, int from, int to);

private:
    // Each placeholder is appended together with its bind name, so binds[i] names the i-th
    // placeholder in the output.
    void placeholder(const QString& name)
    {
        m_out.sql += Dialect::Placeholder;
        m_out.binds << name;
    }
    int emitDotted(const SqlTokens& t, int i, int to);
    int emitFunctionCall(const SqlTokens& t, const std::shared_ptr<const Routine>& r, int nameEnd, int to);
    int emitToChar(const SqlTokens& t, int i, int to);

    DialectKind m_kind;
    Translated& m_out;
};

// Non-identifier tokens are copied, except that binds become placeholders and "=>" is refused.
// Identifiers go through the checks below, in order; the first that matches decides the output.
void Emitter::put(const SqlTokens& t, int from, int to)
{
    const bool sqlite = m_kind == DialectKind::Sqlite;
    const bool pg = m_kind == DialectKind::Postgres;
    for (int i = from; i < to; ++i) {
        const SqlToken& tk = t[i];
        switch (tk.type) {
        case T::Bind:
            placeholder(tk.bindName());
            continue;
        case T::QuotedIdent: {
            const QString inner = tk.text.mid(1, tk.text.size() - 2);
            m_out.quotedNames.insert(inner);
            // Oracle folds unquoted names to upper case and PostgreSQL to lower case, so an
            // all-upper quoted name in Oracle is an all-lower one in PostgreSQL.
            if (pg && inner == inner.toUpper())
                m_out.sql += QLatin1Char('"') + inner.toLower() + QLatin1Char('"');
            else
                m_out.sql += tk.text;
            continue;
        }
        case T::Ident:
            break;
        default:
            if (tk.isPunct("=>")) unsupported(QStringLiteral("named argument (=>) outside a block"));
            m_out.sql += tk.text;
            continue;
        }

        // prevDot and nextDot look at the adjacent token only, so a dot must touch the names
        // around it.
        const bool prevDot = i > from && t[i - 1].isPunct('.');
        const int nx = nextSignificant(t, i + 1);
        const bool nextParen = nx < to && t[nx].isPunct('(');
        const bool nextDot = i + 1 < to && t[i + 1].isPunct('.');

        // A name that starts a dotted chain goes to emitDotted, which returns the index of the
        // chain's last token; the loop's ++i then moves past it.
        if (!prevDot && nextDot) {
            i = emitDotted(t, i, to);
            continue;
        }
        if (prevDot) {
            m_out.sql += tk.text;
            continue;
        }
        // These words are refused whatever the target.
        if (isKeyword(tk, {"ROWNUM", "ROWID", "SYSTIMESTAMP", "NVL2", "DECODE", "LISTAGG", "ADD_MONTHS",
                           "MONTHS_BETWEEN", "LAST_DAY", "TO_DATE", "TO_NUMBER", "MERGE"})) {
            unsupported(tk.text.toUpper());
        }
        if (tk.isWord("CONNECT") && nx < to && t[nx].isWord("BY")) unsupported(QStringLiteral("CONNECT BY"));
        // USER as a value becomes a bind named __USER.
        if (tk.isWord("USER") && !nextParen) {
            placeholder(QStringLiteral("__USER"));
            continue;
        }
        // PostgreSQL gets LOCALTIMESTAMP(0), which has whole seconds, and SQLite gets a sysdate()
        // call; Oracle keeps the word.
        if (tk.isWord("SYSDATE") && !nextParen) {
            m_out.sql += pg ? QStringLiteral("LOCALTIMESTAMP(0)") : sqlite ? QStringLiteral("sysdate()") : tk.text;
            continue;
        }
        if (tk.isWord("NVL") && nextParen && m_kind != DialectKind::Oracle) {
            m_out.sql += QStringLiteral("COALESCE");
            continue;
        }
        if (sqlite && tk.isWord("LEAST") && nextParen) { m_out.sql += QStringLiteral("MIN"); continue; }
        if (sqlite && tk.isWord("GREATEST") && nextParen) { m_out.sql += QStringLiteral("MAX"); continue; }
        if (tk.isWord("MINUS") && m_kind != DialectKind::Oracle) { m_out.sql += QStringLiteral("EXCEPT"); continue; }
        if (tk.isWord("TO_CHAR") && nextParen && pg) {
            i = emitToChar(t, i, to);
            continue;
        }
        // "DELETE emp" becomes "DELETE FROM emp" off Oracle. "DELETE FROM" is left alone.
        if (tk.isWord("DELETE") && m_kind != DialectKind::Oracle && nx < to && !t[nx].isWord("FROM")
            && t[nx].type == T::Ident) {
            m_out.sql += tk.text + QStringLiteral(" FROM");
            continue;
        }
        // On Oracle the call is left as written. Elsewhere a registered function is replaced by
        // its template or an inline-call bind.
        if (nextParen && m_kind != DialectKind::Oracle) {
            // A registered function without a schema.
            if (auto r = RoutineRegistry::instance().find(tk.text); r && r->isFunction) {
                i = emitFunctionCall(t, r, i + 1, to);
                continue;
            }
        }
        m_out.sql += tk.text;
    }
}

// A dotted name starting at i: schema.table.column, seq.NEXTVAL, or a package function.
int Emitter::emitDotted(const SqlTokens& t, int i, int to)
{
    // Gathers name '.' name … while the dots touch the names. `end` is one past the last name
    // token.
    QStringList parts;
    int k = i;
    while (k < to && t[k].type == T::Ident) {
        parts << t[k].text;
        if (k + 2 < to && t[k + 1].isPunct('.') && t[k + 2].type == T::Ident) k += 2;
        else break;
    }
    const int end = k + 1; // one past the last name token
    const QString full = parts.join(QLatin1Char('.'));
    const QString last = parts.last().toUpper();

    if (m_kind == DialectKind::Oracle) {
        m_out.sql += joinTokens(t, i, end);
        return end - 1;
    }
    // Sequence access becomes a function call on the lower-cased sequence name. Example:
    // HR.ORD_SEQ.NEXTVAL becomes nextval('hr.ord_seq') on PostgreSQL and
    // zanto_nextval('hr.ord_seq') on SQLite.
    if ((last == QLatin1String("NEXTVAL") || last == QLatin1String("CURRVAL")) && parts.size() >= 2) {
        const QString seq = parts.mid(0, parts.size() - 1).join(QLatin1Char('.')).toLower();
        const bool next = last == QLatin1String("NEXTVAL");
        if (m_kind == DialectKind::Postgres)
            m_out.sql += QStringLiteral("%1(%2)").arg(next ? QStringLiteral("nextval") : QStringLiteral("currval"), quoteString(seq));
        else
            m_out.sql += QStringLiteral("%1(%2)").arg(next ? QStringLiteral("zanto_nextval") : QStringLiteral("zanto_currval"), quoteString(seq));
        return end - 1;
    }
    // The full dotted name is looked up as a routine. Procedures cannot appear inside a statement.
    if (auto r = RoutineRegistry::instance().find(full)) {
        if (!r->isFunction) unsupported(QStringLiteral("procedure %1 called inside a statement").arg(full.toUpper()));
        return emitFunctionCall(t, r, end, to);
    }
    const int nx = nextSignificant(t, end);
    // A PKG_ qualifier, or a three-part name followed by '(', is taken as a routine call. Since
    // none is registered under that name, it fails here instead of reaching the server. Any other
    // chain is copied as a column reference.
    if (parts.size() >= 2 && (parts[parts.size() - 2].startsWith(QLatin1String("PKG_"), Qt::CaseInsensitive)
                              || (nx < to && t[nx].isPunct('(') && parts.size() == 3))) {
        throw DbError(QStringLiteral("Unknown routine %1").arg(full.toUpper()), DbError::Kind::Routine);
    }
    m_out.sql += joinTokens(t, i, end);
    return end - 1;
}

// `nameEnd` is the token after the name and `last` the index of the last consumed token. Without
// parentheses the routine takes no arguments. For "f()", the one empty argument that splitArgs
// returns is dropped.
int Emitter::emitFunctionCall(const SqlTokens& t, const std::shared_ptr<const Routine>& r, int nameEnd, int to)
{
    // Arguments, if any.
    QVector<QPair<int, int>> args;
    int last = nameEnd - 1;
    const int nx = nextSignificant(t, nameEnd);
    if (nx < to && t[nx].isPunct('(')) {
        const int close = matchParen(t, nx);
        if (close < 0 || close >= to) throw DbError(QStringLiteral("SQL error: unbalanced parenthesis"), DbError::Kind::Syntax);
        args = splitArgs(t, nx + 1, close);
        if (args.size() == 1 && nextSignificant(t, args[0].first) >= args[0].second) args.clear();
        last = close;
    }
    // Each $n in the template is replaced by the n-th argument text in parentheses. The result is
    // lexed and emitted again through put, so binds and functions inside the template are
    // translated as well. Example: template "upper($1)" with argument :x emits "(upper((?)))" with
    // bind x, where ? stands for the placeholder.
    if (!r->sqlTemplate.isEmpty()) {
        QString text = r->sqlTemplate;
        // Replace from the highest index so that $1 does not eat the start of $10.
        for (int a = args.size(); a >= 1; --a)
            text.replace(QStringLiteral("$%1").arg(a), QLatin1Char('(') + joinTokens(t, args[a - 1].first, args[a - 1].second) + QLatin1Char(')'));
        // A $ followed by a digit after replacement means the template needs more arguments than
        // the call gave.
        if (text.contains(QLatin1Char('$')) && text.contains(QRegularExpression(QStringLiteral("\\$\\d"))))
            throw DbError(QStringLiteral("Routine %1 called with too few arguments").arg(r->name), DbError::Kind::Routine);
        const SqlTokens sub = lexSql(text);
        m_out.sql += QLatin1Char('(');
        put(sub, 0, sub.size());
        m_out.sql += QLatin1Char(')');
        return last;
    }
    // Without a template the routine runs outside the statement. Its result comes in through a
    // bind named __F0, __F1, … numbered by the calls already recorded, so each name is unique
    // within one translation.
    InlineCall call;
    call.routine = r->name;
    call.bind = QStringLiteral("__F%1").arg(m_out.calls.size());
    for (auto [a, b] : args) {
        QVector<int> sig;
        for (int k = a; k < b; ++k)
            if (!t[k].isTrivia()) sig << k;
        InlineCall::Arg arg;
        bool negative = false;
        // "-5" arrives as two tokens, '-' and 5, and becomes the single number -5.0.
        if (sig.size() == 2 && t[sig[0]].isPunct('-') && t[sig[1]].type == T::Number) {
            negative = true;
            sig.removeFirst();
        }
        // Each argument must be a single bind, string, number or NULL; expressions and column
        // references are refused. Numbers are stored as doubles.
        if (sig.size() != 1)
            throw DbError(QStringLiteral("Routine %1 needs bind variables or literals as arguments here").arg(r->name),
                          DbError::Kind::Routine);
        const SqlToken& at = t[sig[0]];
        if (at.type == T::Bind) { arg.isBind = true; arg.bind = at.bindName(); }
        else if (at.type == T::String) arg.value = unquoteString(at.text);
        else if (at.type == T::Number) arg.value = (negative ? -1 : 1) * at.text.toDouble();
        else if (at.isWord("NULL")) arg.value = QVariant();
        else throw DbError(QStringLiteral("Routine %1 needs bind variables or literals as arguments here").arg(r->name),
                           DbError::Kind::Routine);
        call.args << arg;
    }
    placeholder(call.bind);
    m_out.calls << call;
    return last;
}

// TO_CHAR on PostgreSQL: the format masks are the same; the third (NLS) argument is not.
// D and G follow lc_numeric, which the session keeps at "C" (D='.', G=','), so the NLS
// characters are applied by swapping those two in the result.
int Emitter::emitToChar(const SqlTokens& t, int i, int to)
{
    // `open` is the call's '(' and `close` its ')', which is also the return value. One argument
    // becomes a cast to text. Two pass through to PostgreSQL's to_char. Three need literal format
    // and NLS strings.
    const int open = nextSignificant(t, i + 1);
    const int close = matchParen(t, open);
    if (close < 0 || close >= to) throw DbError(QStringLiteral("SQL error: unbalanced parenthesis"), DbError::Kind::Syntax);
    const auto args = splitArgs(t, open + 1, close);
    auto literalArg = [&](int n) -> const SqlToken* {
        QVector<int> sig;
        for (int k = args[n].first; k < args[n].second; ++k)
            if (!t[k].isTrivia()) sig << k;
        return sig.size() == 1 && t[sig[0]].type == T::String ? &t[sig[0]] : nullptr;
    };
    if (args.size() == 1) {
        m_out.sql += QStringLiteral("CAST((");
        put(t, args[0].first, args[0].second);
        m_out.sql += QStringLiteral(") AS TEXT)");
        return close;
    }
    if (args.size() == 2) {
        m_out.sql += QStringLiteral("to_char(");
        put(t, args[0].first, args[0].second);
        m_out.sql += QLatin1Char(',');
        put(t, args[1].first, args[1].second);
        m_out.sql += QLatin1Char(')');
        return close;
    }
    if (args.size() != 3) unsupported(QStringLiteral("TO_CHAR with %1 arguments").arg(args.size()));
    const SqlToken* fmtTok = literalArg(1);
    const SqlToken* nlsTok = literalArg(2);
    if (!fmtTok || !nlsTok) unsupported(QStringLiteral("TO_CHAR with a non-literal format or NLS argument"));
    const QString fmt = unquoteString(fmtTok->text);
    const QString nls = unquoteString(nlsTok->text);
    // The unquoted NLS text must be NLS_NUMERIC_CHARACTERS = 'xy', where x is the decimal mark and
    // y the group mark.
    static const QRegularExpression re(QStringLiteral("^\\s*NLS_NUMERIC_CHARACTERS\\s*=\\s*'(.)(.)'\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(nls);
    if (!m.hasMatch()) unsupported(QStringLiteral("TO_CHAR NLS argument \"%1\"").arg(nls));
    // A format with D or G but no literal '.' or ',' is wrapped in translate. Example: NLS ',.'
    // and format '999G999D99' on 1234.5 give "1,234.50" from to_char, which becomes "1.234,50".
    // Without D or G the NLS argument has no effect and is dropped.
    const bool usesDG = fmt.contains(QLatin1Char('D'), Qt::CaseInsensitive) || fmt.contains(QLatin1Char('G'), Qt::CaseInsensitive);
    const bool usesLiteralMarks = fmt.contains(QLatin1Char('.')) || fmt.contains(QLatin1Char(','));
    if (usesDG && usesLiteralMarks) unsupported(QStringLiteral("TO_CHAR mixing D/G with '.'/',' under an NLS argument"));
    if (usesDG) m_out.sql += QStringLiteral("translate(");
    m_out.sql += QStringLiteral("to_char(");
    put(t, args[0].first, args[0].second);
    m_out.sql += QLatin1Char(',') + fmtTok->text + QLatin1Char(')');
    if (usesDG) m_out.sql += QStringLiteral(", '.,', ") + quoteString(m.captured(1) + m.captured(2)) + QLatin1Char(')');
    return close;
}

} // namespace

// ---------------------------------------------------------------------------------------------

const Dialect& Dialect::get(DialectKind kind)
{
    // One instance per kind, built on first use and shared. Any value other than Oracle or
    // Postgres yields the SQLite instance.
    static const Dialect oracle(DialectKind::Oracle), postgres(DialectKind::Postgres), sqlite(DialectKind::Sqlite);
    switch (kind) {
    case DialectKind::Oracle: return oracle;
    case DialectKind::Postgres: return postgres;
    case DialectKind::Sqlite: break;
    }
    return sqlite;
}

QString Dialect::name() const
{
    switch (m_kind) {
    case DialectKind::Oracle: return QStringLiteral("oracle");
    case DialectKind::Postgres: return QStringLiteral("postgres");
    case DialectKind::Sqlite: break;
    }
    return QStringLiteral("sqlite");
}

// The translation runs outside the lock, so two threads may translate the same text at once; the
// later insert replaces the earlier one. Results are shared read-only between callers. The cache
// key is the exact text, including spaces and letter case.
std::shared_ptr<const Translated> Dialect::translate(const QString& sql) const
{
    {
        std::lock_guard lock(m_mutex);
        auto it = m_cache.constFind(sql);
        if (it != m_cache.constEnd()) return it.value();
    }
    std::shared_ptr<const Translated> t = doTranslate(sql);
    // A password written in the text stays out of the cache.
    if (t->kind == Translated::Kind::SetRole && !t->rolePassword.isEmpty()) return t;
    std::lock_guard lock(m_mutex);
    // Once past 4096 entries the cache is emptied completely rather than trimmed.
    if (m_cache.size() > 4096) m_cache.clear(); // statements built from user filters must not pile up
    m_cache.insert(sql, t);
    return t;
}

// Produces a fresh Translated each time; translate alone caches it. Errors surface as DbError.
std::shared_ptr<Translated> Dialect::doTranslate(const QString& sql) const
{
    auto out = std::make_shared<Translated>();
    SqlTokens t = lexSql(sql);
    const int first = nextSignificant(t, 0);
    // Text with nothing but spaces and comments counts as empty.
    if (first >= t.size()) throw DbError(QStringLiteral("SQL error: empty statement"), DbError::Kind::Syntax);
    const SqlToken& head = t[first];

    if (head.isWord("DECLARE")) unsupported(QStringLiteral("DECLARE section in an anonymous block"));
    // The last significant token other than ';' must be END. The text between BEGIN and END is
    // stored untranslated. Example: "BEGIN a; b; END;" stores " a; b; ". Nested BEGIN or DECLARE
    // inside is refused.
    if (head.isWord("BEGIN")) {
        // The body runs statement by statement through the block runner.
        int endAt = -1;
        for (int k = t.size() - 1; k > first; --k) {
            if (t[k].isTrivia() || t[k].isPunct(';')) continue;
            if (t[k].isWord("END")) endAt = k;
            break;
        }
        if (endAt < 0) throw DbError(QStringLiteral("SQL error: anonymous block without END"), DbError::Kind::Syntax);
        for (int k = first + 1; k < endAt; ++k)
            if (t[k].isWord("BEGIN") || t[k].isWord("DECLARE"))
                unsupported(QStringLiteral("nested block"));
        out->kind = Translated::Kind::Block;
        out->blockBody = joinTokens(t, first + 1, endAt);
        return out;
    }
    // Trailing semicolon of a single statement.
    int lastSig = t.size() - 1;
    while (lastSig > first && t[lastSig].isTrivia()) --lastSig;
    // Only one trailing ';' is dropped; any other ';' outside quotes and comments is an error
    // below.
    if (t[lastSig].isPunct(';')) t.remove(lastSig);
    // One execution runs one statement; several run only as the statements of an anonymous block.
    for (int k = first; k < t.size(); ++k)
        if (t[k].isPunct(';'))
            throw DbError(QStringLiteral("SQL error: more than one statement in one execution (a ';' outside quotes and "
                                         "comments); run them one by one or inside BEGIN ... END"),
                          DbError::Kind::Syntax);

    QVector<int> sig;
    for (int k = first; k < t.size(); ++k)
        if (!t[k].isTrivia()) sig << k;
    // COMMIT or ROLLBACK count only when they stand alone; with more words they fall through as
    // Other.
    if (sig.size() == 1 && head.isWord("COMMIT")) { out->kind = Translated::Kind::Commit; return out; }
    if (sig.size() == 1 && head.isWord("ROLLBACK")) { out->kind = Translated::Kind::Rollback; return out; }
    // Accepts exactly three significant tokens, or six with IDENTIFIED BY. The password may be a
    // bind, a string (unquoted), a quoted name (quotes removed) or a bare word.
    if (head.isWord("SET") && sig.size() >= 3 && t[sig[1]].isWord("ROLE")) {
        // SET ROLE name [IDENTIFIED BY password]
        out->kind = Translated::Kind::SetRole;
        out->roleName = t[sig[2]].text.toUpper();
        if (sig.size() == 6 && t[sig[3]].isWord("IDENTIFIED") && t[sig[4]].isWord("BY")) {
            const SqlToken& p = t[sig[5]];
            if (p.type == T::Bind)
                out->rolePasswordBind = p.bindName();
            else
                out->rolePassword = p.type == T::String ? unquoteString(p.text)
                                  : p.type == T::QuotedIdent ? p.text.mid(1, p.text.size() - 2) : p.text;
        } else if (sig.size() != 3) {
            // Never echo the statement: it carries a password.
            throw DbError(QStringLiteral("SQL error: malformed SET ROLE statement"), DbError::Kind::Syntax);
        }
        return out;
    }
    // WITH counts as a query; an unknown leading word makes the statement Other and still passes
    // through the rewrites.
    if (head.isWord("SELECT") || head.isWord("WITH")) out->kind = Translated::Kind::Select;
    else if (isKeyword(head, {"INSERT", "UPDATE", "DELETE"})) out->kind = Translated::Kind::Dml;
    else if (head.isWord("MERGE")) unsupported(QStringLiteral("MERGE"));
    else out->kind = Translated::Kind::Other;

    // The join conversion runs only when a (+) mark is present, so other statements keep their
    // tokens unchanged.
    if (m_kind != DialectKind::Oracle) {
        bool hasOuter = false;
        for (int k = 0; k < t.size(); ++k)
            if (outerMarkEnd(t, k) >= 0) { hasOuter = true; break; }
        if (hasOuter) t = convertOuterJoins(t);
    }
    // Date columns are found after the join rewrite but before the arithmetic rewrite, so dateLike
    // still sees + and - rather than zanto_add calls.
    if (out->kind == Translated::Kind::Select) dateExpressions(t, *out);
    // On PostgreSQL only divisions change; on SQLite addition chains become calls as well. The
    // rewritten text is lexed again for the Emitter.
    if (m_kind != DialectKind::Oracle) t = lexSql(ArithmeticRewriter(t, m_kind == DialectKind::Sqlite).range(0, t.size()));
    Emitter(m_kind, *out).put(t, 0, t.size());
    return out;
}

// Statements for the caller to run on a PostgreSQL database: a trunc for timestamps and
// date-plus-number operators. Example: zanto_date_add(d, 1/24) adds round(0.0417 * 86400) = 3600
// seconds. The operators are created only if to_regoperator finds them missing; the functions are
// replaced each time.
QStringList Dialect::postgresSupportStatements()
{
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION public.trunc(timestamp without time zone) RETURNS timestamp without time zone "
                       "LANGUAGE sql IMMUTABLE AS 'SELECT date_trunc(''day'', $1)'"),
        QStringLiteral("CREATE OR REPLACE FUNCTION public.trunc(timestamp with time zone) RETURNS timestamp without time zone "
                       "LANGUAGE sql STABLE AS 'SELECT date_trunc(''day'', $1::timestamp)'"),
        // Oracle date arithmetic: a date plus or minus a number of days (fractions are hours,
        // minutes and seconds, to the second) is a date.
        QStringLiteral("CREATE OR REPLACE FUNCTION public.zanto_date_add(timestamp without time zone, numeric) RETURNS timestamp without time zone "
                       "LANGUAGE sql IMMUTABLE AS 'SELECT date_trunc(''second'', $1 + make_interval(secs => round($2 * 86400)))'"),
        QStringLiteral("CREATE OR REPLACE FUNCTION public.zanto_date_add(numeric, timestamp without time zone) RETURNS timestamp without time zone "
                       "LANGUAGE sql IMMUTABLE AS 'SELECT public.zanto_date_add($2, $1)'"),
        QStringLiteral("CREATE OR REPLACE FUNCTION public.zanto_date_sub(timestamp without time zone, numeric) RETURNS timestamp without time zone "
                       "LANGUAGE sql IMMUTABLE AS 'SELECT public.zanto_date_add($1, -$2)'"),
        QStringLiteral("DO $d$ BEGIN "
                       "IF to_regoperator('public.+(timestamp without time zone, numeric)') IS NULL THEN "
                       "CREATE OPERATOR public.+ (LEFTARG = timestamp without time zone, RIGHTARG = numeric, FUNCTION = public.zanto_date_add); "
                       "END IF; "
                       "IF to_regoperator('public.+(numeric, timestamp without time zone)') IS NULL THEN "
                       "CREATE OPERATOR public.+ (LEFTARG = numeric, RIGHTARG = timestamp without time zone, FUNCTION = public.zanto_date_add); "
                       "END IF; "
                       "IF to_regoperator('public.-(timestamp without time zone, numeric)') IS NULL THEN "
                       "CREATE OPERATOR public.- (LEFTARG = timestamp without time zone, RIGHTARG = numeric, FUNCTION = public.zanto_date_sub); "
                       "END IF; END $d$"),
    };
}

// Splits at semicolons outside parentheses; quotes and comments are already single tokens. Empty
// pieces are dropped. Text after the last ';' is kept only if it has a significant token.
QStringList splitStatements(const QString& body)
{
    const SqlTokens t = lexSql(body);
    QStringList out;
    int depth = 0, start = 0;
    for (int k = 0; k < t.size(); ++k) {
        if (t[k].isPunct('(')) ++depth;
        else if (t[k].isPunct(')')) --depth;
        else if (depth == 0 && t[k].isPunct(';')) {
            const QString s = joinTokens(t, start, k).trimmed();
            if (!s.isEmpty()) out << s;
            start = k + 1;
        }
    }
    const SqlTokens tail = t.mid(start);
    if (nextSignificant(tail, 0) < tail.size()) out << joinTokens(t, start).trimmed();
    return out;
}

} // namespace zanto::db
