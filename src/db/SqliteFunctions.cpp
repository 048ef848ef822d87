/*
 * Supplies the Oracle-style scalar functions that translated statements call on SQLite, registered
 * per connection by registerSqliteFunctions. Dates travel as text in kSqliteDateFormat: parseDate
 * accepts that form (with an optional T, seconds and fraction), and TO_CHAR, TRUNC and the
 * zanto_add/zanto_sub arithmetic treat any text it accepts as a date. The sequence functions share
 * one map of last values per connection, created at registration and freed through the nextval
 * destructor. The session key is a heap string owned in the same way by the zanto_sessao
 * registration.
 */
#include "db/SqliteFunctions.h"
#include "db/OracleFormat.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QUuid>
#include <cmath>
#include <sqlite3.h>

namespace zanto::db {

namespace {

QString textArg(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char16_t*>(sqlite3_value_text16(v));
    // sqlite3_value_bytes16 counts bytes, so it is halved to get UTF-16 units; a null pointer
    // gives an empty QString.
    return p ? QString::fromUtf16(p, sqlite3_value_bytes16(v) / 2) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because the UTF-8 buffer is destroyed when
    // this function returns.
    sqlite3_result_text(ctx, u.constData(), u.size(), SQLITE_TRANSIENT);
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

QDateTime parseDate(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2}))?(?:\\.\\d+)?)?$"));
    const auto m = re.match(s.trimmed());
    if (!m.hasMatch()) return {};
    // Missing time parts capture as empty and convert to 0, so a plain date becomes midnight; an
    // impossible day or month gives an invalid QDateTime, and callers then treat the text as not a
    // date.
    return QDateTime(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                     QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()));
}

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, QDateTime::currentDateTime().toString(QLatin1String(kSqliteDateFormat)));
}

void fnNvl(sqlite3_context* ctx, int, sqlite3_value** a)
{
    // The chosen argument is returned as it is, with its SQLite type unchanged.
    sqlite3_result_value(ctx, isNull(a[0]) ? a[1] : a[0]);
}

void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (isNull(a[0])) { sqlite3_result_null(ctx); return; }
    const int type = sqlite3_value_type(a[0]);
    if (argc == 1) {
        // With no format, numbers become Oracle-style text and any other value is returned
        // unchanged.
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) resultText(ctx, oracleNumberText(sqlite3_value_double(a[0])));
        else sqlite3_result_value(ctx, a[0]);
        return;
    }
    const QString fmt = textArg(a[1]);
    QChar dec = QLatin1Char('.'), grp = QLatin1Char(',');
    if (argc == 3) {
        // The two quoted characters are the decimal mark, then the group mark: ',.' gives comma
        // decimals and dot groups.
        static const QRegularExpression re(QStringLiteral("NLS_NUMERIC_CHARACTERS\\s*=\\s*'(.)(.)'"), QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(textArg(a[2]));
        if (!m.hasMatch()) { sqlite3_result_error(ctx, "TO_CHAR: invalid NLS parameter", -1); return; }
        dec = m.captured(1)[0];
        grp = m.captured(2)[0];
    }
    if (type == SQLITE_TEXT) {
        const QString s = textArg(a[0]);
        const QDateTime dt = parseDate(s);
        // Text is tried first as a date, then as a number; text that is neither raises an error.
        if (dt.isValid()) { resultText(ctx, oracleDateToChar(dt, fmt)); return; }
        bool ok = false;
        const double d = s.trimmed().toDouble(&ok);
        if (!ok) { sqlite3_result_error(ctx, "TO_CHAR: invalid number", -1); return; }
        resultText(ctx, oracleNumberToChar(d, fmt, dec, grp));
        return;
    }
    resultText(ctx, oracleNumberToChar(sqlite3_value_double(a[0]), fmt, dec, grp));
}

void pad(sqlite3_context* ctx, int argc, sqlite3_value** a, bool right)
{
    if (isNull(a[0]) || isNull(a[1])) { sqlite3_result_null(ctx); return; }
    QString s = sqlite3_value_type(a[0]) == SQLITE_TEXT ? textArg(a[0]) : oracleNumberText(sqlite3_value_double(a[0]));
    const qint64 n = sqlite3_value_int64(a[1]);
    const QString p = argc > 2 ? textArg(a[2]) : QStringLiteral(" ");
    // A length of zero or less, or an empty pad string, gives NULL.
    if (n <= 0 || p.isEmpty()) { sqlite3_result_null(ctx); return; }
    // Lengths over one million are rejected with an error instead of being built.
    if (n > 1'000'000) { sqlite3_result_error(ctx, "RPAD/LPAD: length too large", -1); return; }
    // A string already long enough is cut from the left for both functions: LPAD('abcdef', 3)
    // gives abc.
    if (s.size() >= n) { resultText(ctx, s.left(n)); return; }
    QString fill;
    while (fill.size() < n - s.size()) fill += p;
    fill.truncate(n - s.size());
    resultText(ctx, right ? s + fill : fill + s);
}
void fnRpad(sqlite3_context* c, int n, sqlite3_value** a) { pad(c, n, a, true); }
void fnLpad(sqlite3_context* c, int n, sqlite3_value** a) { pad(c, n, a, false); }

void fnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (isNull(a[0])) { sqlite3_result_null(ctx); return; }
    // Only text that parses as a date is truncated to midnight; other text falls through to
    // numeric truncation.
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
        const QDateTime dt = parseDate(textArg(a[0]));
        if (dt.isValid()) {
            resultText(ctx, QDateTime(dt.date(), QTime(0, 0)).toString(QLatin1String(kSqliteDateFormat)));
            return;
        }
    }
    const double v = sqlite3_value_double(a[0]);
    const int places = argc > 1 ? sqlite3_value_int(a[1]) : 0;
    const double f = std::pow(10.0, places);
    // TRUNC(12.345, 2) computes trunc(1234.5)/100 = 12.34, and TRUNC(1234, -2) gives 1200.
    const double r = std::trunc(v * f) / f;
    // With no decimal places the result comes back as an integer while it is below 9e15 in size;
    // otherwise it stays a double.
    if (places <= 0 && std::fabs(r) < 9e15) sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(r));
    else sqlite3_result_double(ctx, r);
}

bool dateArg(sqlite3_value* v, QDateTime* dt)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    *dt = parseDate(textArg(v));
    return dt->isValid();
}

// + and - as Oracle does them: a date plus or minus days (fractions are hours, minutes,
// seconds) is a date, a date minus a date is days; numbers as SQLite does them.
void arithmetic(sqlite3_context* ctx, sqlite3_value** a, bool add)
{
    if (isNull(a[0]) || isNull(a[1])) { sqlite3_result_null(ctx); return; }
    QDateTime d0, d1;
    const bool date0 = dateArg(a[0], &d0), date1 = dateArg(a[1], &d1);
    if (date0 && date1) {
        if (add) { sqlite3_result_error(ctx, "a date cannot be added to a date", -1); return; }
        // Date minus date is d0 minus d1 in days, so twelve hours apart gives 0.5.
        sqlite3_result_double(ctx, d1.secsTo(d0) / 86400.0);
        return;
    }
    if (date0 || date1) {
        // A number minus a date is rejected; date plus number, number plus date and date minus
        // number are allowed.
        if (date1 && !add) { sqlite3_result_error(ctx, "a date cannot be subtracted from a number", -1); return; }
        sqlite3_value* n = date0 ? a[1] : a[0];
        // sqlite3_value_numeric_type also accepts text that looks numeric, so '1.5' counts as a
        // number here.
        if (sqlite3_value_numeric_type(n) != SQLITE_INTEGER && sqlite3_value_numeric_type(n) != SQLITE_FLOAT) {
            sqlite3_result_error(ctx, "invalid number in date arithmetic", -1);
            return;
        }
        const double days = (date0 && !add ? -1 : 1) * sqlite3_value_double(n);
        // Days become seconds rounded to the nearest second: adding 1.5 moves the date by 129600
        // seconds, which is 36 hours.
        const QDateTime r = (date0 ? d0 : d1).addSecs(qint64(std::llround(days * 86400.0)));
        resultText(ctx, r.toString(QLatin1String(kSqliteDateFormat)));
        return;
    }
    if (sqlite3_value_numeric_type(a[0]) == SQLITE_INTEGER && sqlite3_value_numeric_type(a[1]) == SQLITE_INTEGER) {
        const sqlite3_int64 x = sqlite3_value_int64(a[0]), y = sqlite3_value_int64(a[1]);
        sqlite3_int64 r = 0;
        // Two integers are combined exactly unless the 64-bit result would overflow; in that case
        // the code falls through to double arithmetic.
        if (!(add ? __builtin_add_overflow(x, y, &r) : __builtin_sub_overflow(x, y, &r))) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    const double x = sqlite3_value_double(a[0]), y = sqlite3_value_double(a[1]);
    sqlite3_result_double(ctx, add ? x + y : x - y);
}
void fnAdd(sqlite3_context* c, int, sqlite3_value** a) { arithmetic(c, a, true); }
void fnSub(sqlite3_context* c, int, sqlite3_value** a) { arithmetic(c, a, false); }

void fnSign(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) { sqlite3_result_null(ctx); return; }
    const double v = sqlite3_value_double(a[0]);
    sqlite3_result_int(ctx, v > 0 ? 1 : v < 0 ? -1 : 0);
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) { sqlite3_result_null(ctx); return; }
    // Casing goes through QString, so non-ASCII letters change case as well.
    resultText(ctx, textArg(a[0]).toUpper());
}
void fnLower(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) { sqlite3_result_null(ctx); return; }
    resultText(ctx, textArg(a[0]).toLower());
}

// Sequences: main.zanto_sequence(name, value, increment), value = the last number handed out.
using CurrvalMap = QHash<QString, double>;

void fnNextval(sqlite3_context* ctx, int, sqlite3_value** a)
{
    sqlite3* db = sqlite3_context_db_handle(ctx);
    // Sequence names are trimmed and lower-cased, so ' Seq ' and 'seq' refer to the same row and
    // the same map entry.
    const QByteArray name = textArg(a[0]).trimmed().toLower().toUtf8();
    sqlite3_stmt* st = nullptr;
    // UPDATE with RETURNING increments the sequence and reads the new value in one statement.
    if (sqlite3_prepare_v2(db, "UPDATE main.zanto_sequence SET value = value + increment WHERE name = ?1 RETURNING value",
                           -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_bind_text(st, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const double v = sqlite3_column_double(st, 0);
        sqlite3_finalize(st);
        // The value is recorded for CURRVAL in this connection's map only.
        static_cast<CurrvalMap*>(sqlite3_user_data(ctx))->insert(QString::fromUtf8(name), v);
        sqlite3_result_double(ctx, v);
        return;
    }
    // SQLITE_DONE means no row matched the name.
    const QByteArray msg = rc == SQLITE_DONE ? "sequence " + name + " does not exist" : QByteArray(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_result_error(ctx, msg.constData(), msg.size());
}

void fnCurrval(sqlite3_context* ctx, int, sqlite3_value** a)
{
    const QString name = textArg(a[0]).trimmed().toLower();
    auto* map = static_cast<CurrvalMap*>(sqlite3_user_data(ctx));
    // Calling CURRVAL before any NEXTVAL of that sequence on this connection is an error.
    if (!map->contains(name)) {
        const QByteArray msg = "sequence " + name.toUtf8() + ".CURRVAL is not yet defined in this session";
        sqlite3_result_error(ctx, msg.constData(), msg.size());
        return;
    }
    sqlite3_result_double(ctx, map->value(name));
}

void deleteCurrval(void* p) { delete static_cast<CurrvalMap*>(p); }

// The connection's own session key: rows of session-private tables carry it.
void fnSessao(sqlite3_context* ctx, int, sqlite3_value**)
{
    const auto* key = static_cast<const QByteArray*>(sqlite3_user_data(ctx));
    // SQLITE_STATIC is used because the key lives as long as the function's registration.
    sqlite3_result_text(ctx, key->constData(), key->size(), SQLITE_STATIC);
}

void deleteSessao(void* p) { delete static_cast<QByteArray*>(p); }

} // namespace

void registerSqliteFunctions(sqlite3* db)
{
    // All functions except sysdate and the sequence functions are marked deterministic, so SQLite
    // may treat repeated calls with the same arguments as equal.
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "sysdate", 0, SQLITE_UTF8, nullptr, fnSysdate, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "nvl", 2, det, nullptr, fnNvl, nullptr, nullptr, nullptr);
    for (int n = 1; n <= 3; ++n)
        sqlite3_create_function_v2(db, "to_char", n, det, nullptr, fnToChar, nullptr, nullptr, nullptr);
    for (int n = 2; n <= 3; ++n) {
        sqlite3_create_function_v2(db, "rpad", n, det, nullptr, fnRpad, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(db, "lpad", n, det, nullptr, fnLpad, nullptr, nullptr, nullptr);
    }
    for (int n = 1; n <= 2; ++n)
        sqlite3_create_function_v2(db, "trunc", n, det, nullptr, fnTrunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "sign", 1, det, nullptr, fnSign, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "zanto_add", 2, det, nullptr, fnAdd, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "zanto_sub", 2, det, nullptr, fnSub, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "upper", 1, det, nullptr, fnUpper, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "lower", 1, det, nullptr, fnLower, nullptr, nullptr, nullptr);
    // Each connection starts with a fresh random key, so it sees only its own session rows until
    // setSqliteSessionKey replaces the key.
    auto* sessao = new QByteArray(QUuid::createUuid().toByteArray(QUuid::WithoutBraces));
    sqlite3_create_function_v2(db, "zanto_sessao", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, sessao, fnSessao, nullptr, nullptr, deleteSessao);
    auto* currval = new CurrvalMap;
    // Only the nextval registration carries the map's destructor; currval shares the same pointer
    // without one, so the map is freed once.
    sqlite3_create_function_v2(db, "zanto_nextval", 1, SQLITE_UTF8, currval, fnNextval, nullptr, nullptr, deleteCurrval);
    sqlite3_create_function_v2(db, "zanto_currval", 1, SQLITE_UTF8, currval, fnCurrval, nullptr, nullptr, nullptr);
}

void setSqliteSessionKey(sqlite3* db, const QByteArray& key)
{
    // Registering the same name and arity again replaces the earlier function, and SQLite runs the
    // earlier destructor, which frees the old key.
    sqlite3_create_function_v2(db, "zanto_sessao", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, new QByteArray(key), fnSessao, nullptr, nullptr,
                               deleteSessao);
}

} // namespace zanto::db
