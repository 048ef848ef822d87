#include "db/BlockRunner.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/RoutineRegistry.h"
#include "db/SqlLexer.h"

namespace zanto::db {

void BlockRunner::run(const QString& body, const Params& params)
{
    const QStringList statements = splitStatements(body);
    SessionState& s = m_db.session();
    // Inside a transaction the block is a savepoint; outside, a transaction of its own.
    enum class Hold { Nothing, Own, Savepoint } hold = Hold::Nothing;
    Database::Savepoint sp;
    auto begin = [&](bool explicitTransaction, int depth) {
        if (!explicitTransaction && depth == 0) {
            m_db.beginWork();
            s.implicitDepth = 1;
            hold = Hold::Own;
        } else {
            // A transaction the callers hold; it must look to them as it did.
            s.explicitTransaction = explicitTransaction;
            s.implicitDepth = depth;
            sp = m_db.savepoint();
            hold = Hold::Savepoint;
        }
    };
    auto undo = [&] {
        if (hold == Hold::Own) {
            s.implicitDepth = 0;
            m_db.rollbackWork();
        } else if (hold == Hold::Savepoint) {
            m_db.rollbackToSavepoint(sp);
        }
        hold = Hold::Nothing;
    };
    begin(s.explicitTransaction, s.implicitDepth);
    try {
        for (const QString& st : statements) {
            const SqlTokens t = lexSql(st);
            const int h = nextSignificant(t, 0);
            if (h < t.size() && (t[h].isWord("COMMIT") || t[h].isWord("ROLLBACK")) && nextSignificant(t, h + 1) >= t.size()) {
                // Ends the session's whole transaction, the caller's included, then carries on
                // in a new one held as before.
                const bool wasExplicit = s.explicitTransaction;
                const int depth = hold == Hold::Own ? 0 : s.implicitDepth;
                hold = Hold::Nothing;
                s.explicitTransaction = false;
                s.implicitDepth = 0;
                if (t[h].isWord("COMMIT")) m_db.commitWork(); else m_db.rollbackWork();
                if (wasExplicit || depth > 0) {
                    m_db.beginWork();
                    begin(wasExplicit, depth);
                } else {
                    begin(false, 0);
                }
                continue;
            }
            runStatement(st, params);
        }
    } catch (...) {
        undo();
        throw;
    }
    if (hold == Hold::Own) {
        s.implicitDepth = 0;
        m_db.commitWork();
    } else {
        m_db.releaseSavepoint(sp);
    }
}

void BlockRunner::runStatement(const QString& statement, const Params& params)
{
    const SqlTokens t = lexSql(statement);
    const int h = nextSignificant(t, 0);
    if (h >= t.size()) return;
    const SqlToken& head = t[h];
    if (head.isWord("NULL") && nextSignificant(t, h + 1) >= t.size()) return;
    if (head.isWord("INSERT") || head.isWord("UPDATE") || head.isWord("DELETE")) {
        const auto tr = m_db.dialect().translate(statement);
        m_db.execTranslated(*tr, params);
        return;
    }
    if (head.isWord("SELECT")) throw DbError(QStringLiteral("SELECT inside a block needs INTO, which is not supported"),
                                             DbError::Kind::Unsupported);
    if (head.isWord("IF") || head.isWord("FOR") || head.isWord("LOOP") || head.isWord("WHILE") || head.isWord("EXECUTE"))
        throw DbError(QStringLiteral("Oracle construct not supported by this database: %1 in a block").arg(head.text.toUpper()),
                      DbError::Kind::Unsupported);
    callRoutine(statement, params);
}

void BlockRunner::callRoutine(const QString& statement, const Params& params)
{
    const SqlTokens t = lexSql(statement);
    int i = nextSignificant(t, 0);
    QString name;
    while (i < t.size() && (t[i].is(SqlToken::Type::Ident) || t[i].isPunct('.'))) name += t[i++].text;
    if (name.isEmpty()) throw DbError(QStringLiteral("SQL error: invalid statement in block: %1").arg(statement.left(80)),
                                      DbError::Kind::Syntax);
    i = nextSignificant(t, i);
    if (i < t.size() && t[i].isPunct(":="))
        throw DbError(QStringLiteral("Oracle construct not supported by this database: assignment in a block"),
                      DbError::Kind::Unsupported);
    auto r = RoutineRegistry::instance().find(name);
    if (!r) throw DbError(QStringLiteral("Unknown routine %1").arg(name.toUpper()), DbError::Kind::Routine);

    QVariantList positional;
    QHash<QString, QVariant> named;
    if (i < t.size()) {
        if (!t[i].isPunct('(')) throw DbError(QStringLiteral("SQL error: unexpected text after %1").arg(r->name), DbError::Kind::Syntax);
        int depth = 0, close = -1;
        for (int k = i; k < t.size(); ++k) {
            if (t[k].isPunct('(')) ++depth;
            else if (t[k].isPunct(')') && --depth == 0) { close = k; break; }
        }
        if (close < 0) throw DbError(QStringLiteral("SQL error: unbalanced parenthesis"), DbError::Kind::Syntax);
        if (nextSignificant(t, close + 1) < t.size())
            throw DbError(QStringLiteral("SQL error: unexpected text after %1(...)").arg(r->name), DbError::Kind::Syntax);
        int start = i + 1;
        depth = 0;
        for (int k = i + 1; k <= close; ++k) {
            if (k < close && t[k].isPunct('(')) { ++depth; continue; }
            if (k < close && t[k].isPunct(')')) { --depth; continue; }
            if (k == close || (depth == 0 && t[k].isPunct(','))) {
                SqlTokens arg = t.mid(start, k - start);
                start = k + 1;
                const int a0 = nextSignificant(arg, 0);
                if (a0 >= arg.size()) {
                    if (k == close && positional.isEmpty() && named.isEmpty()) break;
                    throw DbError(QStringLiteral("SQL error: empty argument in call of %1").arg(r->name), DbError::Kind::Syntax);
                }
                const int a1 = nextSignificant(arg, a0 + 1);
                if (a1 < arg.size() && arg[a1].isPunct("=>")) {
                    named.insert(arg[a0].text.toUpper(), evaluateArgument(joinTokens(arg, a1 + 1), params));
                } else {
                    if (!named.isEmpty())
                        throw DbError(QStringLiteral("SQL error: positional argument after a named one in call of %1").arg(r->name),
                                      DbError::Kind::Syntax);
                    positional << evaluateArgument(joinTokens(arg), params);
                }
            }
        }
    }
    if (!named.isEmpty()) {
        for (auto it = named.constBegin(); it != named.constEnd(); ++it) {
            const int idx = r->paramNames.indexOf(it.key());
            if (idx < 0) throw DbError(QStringLiteral("Routine %1 has no parameter %2").arg(r->name, it.key()), DbError::Kind::Routine);
            while (positional.size() <= idx) positional << QVariant();
            positional[idx] = it.value();
        }
    }
    if (!r->paramNames.isEmpty() && positional.size() > r->paramNames.size())
        throw DbError(QStringLiteral("Routine %1 called with too many arguments").arg(r->name), DbError::Kind::Routine);
    if (!r->fn) throw DbError(QStringLiteral("Routine %1 cannot be called in a block").arg(r->name), DbError::Kind::Routine);
    r->fn(m_db, positional);
}

QVariant BlockRunner::evaluateArgument(const QString& expr, const Params& params)
{
    const SqlTokens t = lexSql(expr);
    QVector<int> sig;
    for (int k = 0; k < t.size(); ++k)
        if (!t[k].isTrivia()) sig << k;
    if (sig.size() == 1) {
        const SqlToken& a = t[sig[0]];
        if (a.is(SqlToken::Type::Bind)) return params.paramByName(a.bindName()).value();
        if (a.is(SqlToken::Type::String)) return a.text.mid(1, a.text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        if (a.is(SqlToken::Type::Number)) return a.text.toDouble();
        if (a.isWord("NULL")) return QVariant();
    }
    if (sig.size() == 2 && t[sig[0]].isPunct('-') && t[sig[1]].is(SqlToken::Type::Number)) return -t[sig[1]].text.toDouble();
    // Anything else is an expression the database evaluates.
    return m_db.selectValue(QStringLiteral("SELECT ") + expr + QStringLiteral(" FROM dual"), params);
}

} // namespace zanto::db
