/*
 * Turns an embedded SQL schema script into the statement list one backend runs. splitStatements
 * cuts the text into statements, and adaptSchemaScript rewrites each one by the form it starts
 * with: tables, indexes, sequences, foreign keys, and everything else, including inserts into
 * dual. PostgreSQL output starts with one CREATE SCHEMA per name in schemaNames(). SQLite output
 * starts with the table that stands in for sequences. Statements that do not fit the expected
 * forms throw through fail(), which stops the whole adaptation. schemaStatements registers and
 * reads the resource, then hands its UTF-8 text to adaptSchemaScript.
 */
#include "erp/SchemaScript.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

// Outside the namespace: Q_INIT_RESOURCE declares a global function.
static void initSchemaResource()
{
    Q_INIT_RESOURCE(erp_schema);
}

namespace zanto::erp {

namespace {

using Opt = QRegularExpression::PatternOption;
// Statements span several lines, so '.' must also match newlines; for example, the "(.*)" column
// list of an index may run over many lines. Case-insensitive matching lets the script write
// keywords in any case.
constexpr auto kRe = Opt::CaseInsensitiveOption | Opt::DotMatchesEverythingOption;

// Only the first 200 characters of the statement go into the message, so a long CREATE TABLE does
// not flood the error text.
[[noreturn]] void fail(const QString& what, const QString& statement)
{
    throw std::runtime_error(QStringLiteral("schema script: %1: %2")
                                 .arg(what, statement.left(200))
                                 .toStdString());
}

// Splits the script into statements: '--' comments dropped (outside string
// literals), a statement ends at a line whose last character is ';'.
QStringList splitStatements(const QString& script)
{
    QStringList out;
    QString current;
    // The quote state is not reset per line, so a literal that spans lines keeps "--" and ";"
    // inside it. A doubled '' flips the state twice and so leaves it unchanged.
    bool inQuote = false;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        QString line;
        line.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const QChar c = raw.at(i);
            if (!inQuote && c == QLatin1Char('-') && i + 1 < raw.size()
                && raw.at(i + 1) == QLatin1Char('-'))
                break;
            if (c == QLatin1Char('\''))
                inQuote = !inQuote;
            line.append(c);
        }
        const QString trimmed = line.trimmed();
        // Blank lines before a statement are skipped. A blank line inside a statement is kept as
        // an empty line.
        if (trimmed.isEmpty() && current.isEmpty())
            continue;
        if (!current.isEmpty())
            current.append(QLatin1Char('\n'));
        current.append(line.trimmed().isEmpty() ? QString() : line);
        // A ';' ends a statement only when it is the last character of a line and outside a
        // literal. For example, "a; b;" on one line gives the single statement "a; b".
        if (!inQuote && trimmed.endsWith(QLatin1Char(';'))) {
            QString stmt = current.trimmed();
            // Removes the closing ';'. A lone ";" leaves an empty statement, which is then
            // dropped.
            stmt.chop(1);
            stmt = stmt.trimmed();
            if (!stmt.isEmpty())
                out.append(stmt);
            current.clear();
        }
    }
    // Text left over with no closing ';' is an error, not a final statement.
    if (!current.trimmed().isEmpty())
        fail(QStringLiteral("statement without closing ';'"), current.trimmed());
    return out;
}

// Replaces whole words outside string literals.
QString replaceWordOutsideQuotes(const QString& text, const QString& word, const QString& by)
{
    const QRegularExpression re(QStringLiteral("\\b%1\\b").arg(word), Opt::CaseInsensitiveOption);
    QString out;
    qsizetype start = 0;
    bool inQuote = false;
    // The loop runs to text.size() inclusive, so the segment after the last quote is also flushed.
    // Even-numbered segments lie outside literals and are the only ones rewritten; the quotes
    // themselves are put back between segments.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text.at(i) == QLatin1Char('\'')) {
            QString part = text.mid(start, i - start);
            if (!inQuote)
                part.replace(re, by);
            out.append(part);
            if (i < text.size())
                out.append(QLatin1Char('\''));
            inQuote = !inQuote;
            start = i + 1;
        }
    }
    return out;
}

// One sequence parsed from a CREATE SEQUENCE statement, with PostgreSQL's default start and step
// of 1.
struct Sequence {
    QString name;  // schema.name, lower case
    qint64 start = 1;
    qint64 increment = 1;
};

Sequence parseSequence(const QString& stmt)
{
    static const QRegularExpression re(
        QStringLiteral("^CREATE\\s+SEQUENCE\\s+(\\w+)\\.(\\w+)"
                       "((?:\\s+(?:START\\s+WITH|INCREMENT\\s+BY)\\s+[-+]?\\d+)*)\\s*$"),
        kRe);
    const auto m = re.match(stmt);
    if (!m.hasMatch())
        fail(QStringLiteral("sequence not in the form 'CREATE SEQUENCE schema.name "
                            "[START WITH n] [INCREMENT BY n]'"),
             stmt);
    Sequence s;
    // The key is "schema.name" in lower case, matching the keys of the SQLite sequence table.
    s.name = (m.captured(1) + QLatin1Char('.') + m.captured(2)).toLower();
    static const QRegularExpression opt(
        QStringLiteral("(START\\s+WITH|INCREMENT\\s+BY)\\s+([-+]?\\d+)"), kRe);
    bool hasStart = false;
    // Group 3 holds the options in any order. If an option repeats, the last occurrence wins.
    auto it = opt.globalMatch(m.captured(3));
    while (it.hasNext()) {
        const auto o = it.next();
        const qint64 v = o.captured(2).toLongLong();
        if (o.captured(1).startsWith(QLatin1String("START"), Qt::CaseInsensitive)) {
            s.start = v;
            hasStart = true;
        } else {
            s.increment = v;
        }
    }
    // A step of 0 would make nextval return the same value forever, so it is rejected.
    if (s.increment == 0)
        fail(QStringLiteral("sequence with increment 0"), stmt);
    // A descending sequence without START begins at -1, as on PostgreSQL.
    if (!hasStart && s.increment < 0)
        s.start = -1;
    return s;
}

// Only tells which branch a statement belongs to. The stricter patterns in adaptSchemaScript then
// check its full form.
bool startsWithWords(const QString& stmt, const char* pattern)
{
    return QRegularExpression(QStringLiteral("^") + QLatin1String(pattern), kRe)
        .match(stmt)
        .hasMatch();
}

}  // namespace

QStringList schemaNames()
{
    return {QStringLiteral("zanto"),     QStringLiteral("zanto_pec"), QStringLiteral("zanto_pcp"),
            QStringLiteral("zanto_mat"), QStringLiteral("zanto_ven"), QStringLiteral("zanto_fis"),
            QStringLiteral("zanto_rh")};
}

QStringList adaptSchemaScript(const QString& script, SchemaBackend backend)
{
    static const QRegularExpression createTable(
        QStringLiteral("^CREATE\\s+TABLE\\s+(?:(\\w+)\\.)?(\\w+)\\s*\\("), kRe);
    static const QRegularExpression insertDual(
        QStringLiteral("^INSERT\\s+INTO\\s+(\\w+)\\.dual\\b"), kRe);
    // The column list runs from the first '(' to the end of the statement, including any trailing
    // clauses.
    static const QRegularExpression createIndex(
        QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)\\.(\\w+)\\s*(\\(.*\\))$"),
        kRe);
    static const QRegularExpression foreignKey(
        QStringLiteral("^ALTER\\s+TABLE\\s+.*\\bFOREIGN\\s+KEY\\b"), kRe);

    const QStringList schemas = schemaNames();
    const bool sqlite = backend == SchemaBackend::Sqlite;

    QStringList out;
    // The sequence table is created before any statement that may insert into it.
    if (sqlite) {
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS main.%1 "
                              "(name TEXT PRIMARY KEY, value NUMERIC, increment NUMERIC)")
                   .arg(QLatin1String(kSqliteSequenceTable));
    } else {
        for (const QString& s : schemas)
            out << QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(s);
    }

    for (const QString& stmt : splitStatements(script)) {
        if (startsWithWords(stmt, "CREATE\\s+TABLE\\b")) {
            const auto m = createTable.match(stmt);
            // Every table must name its schema, and the schema must be one of schemaNames().
            if (!m.hasMatch() || m.captured(1).isEmpty())
                fail(QStringLiteral("table not qualified by its schema"), stmt);
            const QString schema = m.captured(1).toLower();
            const QString table = m.captured(2).toLower();
            if (!schemas.contains(schema))
                fail(QStringLiteral("unknown schema '%1'").arg(schema), stmt);
            const bool isDual = table == QLatin1String("dual");
            // On SQLite, zanto_x.dual becomes main.dual so that dual resolves without a qualifier.
            // Other tables stay in their attached database.
            if (sqlite) {
                // An unqualified name looks in main first.
                out << (isDual ? QString(stmt).replace(m.capturedStart(1), m.capturedLength(1),
                                                       QStringLiteral("main"))
                               : stmt);
            } else {
                // On PostgreSQL, dual stays in its schema, and a view in public makes it reachable
                // unqualified.
                out << replaceWordOutsideQuotes(stmt, QStringLiteral("BLOB"), QStringLiteral("BYTEA"));
                if (isDual)
                    out << QStringLiteral("CREATE VIEW public.dual AS SELECT dummy FROM %1.dual")
                               .arg(schema);
            }
            continue;
        }
        if (startsWithWords(stmt, "CREATE\\s+(UNIQUE\\s+)?INDEX\\b")) {
            const auto m = createIndex.match(stmt);
            if (!m.hasMatch())
                fail(QStringLiteral("index not in the form 'CREATE [UNIQUE] INDEX name "
                                    "ON schema.table (columns)'"),
                     stmt);
            if (!sqlite) {
                out << stmt;
            } else {
                // SQLite puts the schema on the index name and leaves the table bare. For example,
                // "CREATE UNIQUE INDEX ix ON zanto_ven.ped (a)" becomes "CREATE UNIQUE INDEX
                // zanto_ven.ix ON ped (a)".
                out << QStringLiteral("CREATE %1INDEX %2.%3 ON %4 %5")
                           .arg(m.captured(1).isEmpty() ? QString() : QStringLiteral("UNIQUE "),
                                m.captured(3), m.captured(2), m.captured(4), m.captured(5));
            }
            continue;
        }
        if (startsWithWords(stmt, "CREATE\\s+SEQUENCE\\b")) {
            const Sequence s = parseSequence(stmt);
            if (!sqlite) {
                out << stmt;
            } else {
                // The stored value is the last value handed out, so it starts one step before the
                // start. For example, START WITH 10 INCREMENT BY 5 stores 5, and the first nextval
                // gives 10. A descending sequence with no START gets start -1 and step -1, which
                // stores 0.
                out << QStringLiteral("INSERT INTO main.%1 (name, value, increment) VALUES ('%2', %3, %4)")
                           .arg(QLatin1String(kSqliteSequenceTable), s.name)
                           .arg(s.start - s.increment)
                           .arg(s.increment);
            }
            continue;
        }
        // Checked only after the CREATE forms, so it applies to ALTER TABLE statements only.
        if (foreignKey.match(stmt).hasMatch()) {
            // Schemas are separate files on SQLite; a key cannot cross them.
            if (!sqlite)
                out << stmt;
            continue;
        }
        // SQLite passes other statements unchanged, except that inserts into any schema's dual are
        // redirected to main.
        if (sqlite) {
            const auto m = insertDual.match(stmt);
            out << (m.hasMatch()
                        ? QString(stmt).replace(m.capturedStart(1), m.capturedLength(1), QStringLiteral("main"))
                        : stmt);
        } else {
            out << replaceWordOutsideQuotes(stmt, QStringLiteral("BLOB"), QStringLiteral("BYTEA"));
        }
    }
    return out;
}

QStringList schemaStatements(SchemaBackend backend)
{
    // The embedded resource is registered on each call, before the file is opened.
    initSchemaResource();
    QFile file(QStringLiteral(":/sql/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("schema script: resource :/sql/schema.sql is missing");
    return adaptSchemaScript(QString::fromUtf8(file.readAll()), backend);
}

}  // namespace zanto::erp
