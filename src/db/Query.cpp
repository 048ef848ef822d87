/*
 * Holds a SELECT's whole result in memory as an editable dataset. open runs the statement through
 * Database::exec, and fetch copies every row into Row objects and builds Field objects typed from
 * driver metadata or, on SQLite, from declared types and first values. Navigation moves m_cur and
 * the bof/eof flags. Edits go into m_buffer, which Field reads before the stored row. post moves
 * the buffer into m_rows and either sends it at once through the update statements or, in cached
 * mode, marks its status for applyUpdates, and commitUpdates or cancelUpdates settle those marks.
 * Callbacks and signals, which are silenced while m_disabled is nonzero, report each step.
 */
#include "db/Query.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlLexer.h"
#include "db/SqliteFunctions.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace zanto::db {

namespace {

// Any type id not listed, QString included, maps to String.
FieldType fromMeta(int typeId)
{
    switch (typeId) {
    case QMetaType::Double: case QMetaType::Float: return FieldType::Float;
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: return FieldType::Integer;
    case QMetaType::QDateTime: case QMetaType::QDate: case QMetaType::QTime: return FieldType::DateTime;
    case QMetaType::QByteArray: return FieldType::Blob;
    case QMetaType::Bool: return FieldType::Boolean;
    default: return FieldType::String;
    }
}

FieldType fromDeclType(const QByteArray& declIn, bool* isDate)
{
    const QByteArray decl = declIn.toUpper();
    *isDate = false;
    // Checks run in order: "DATETIME" starts with DATE and so becomes a date, "INTEGER" matches
    // the INT prefix, BLOB is tested before TEXT, and "VARCHAR2(30)" falls through to String.
    if (decl.contains("TIMESTAMP") || decl.startsWith("DATE")) { *isDate = true; return FieldType::DateTime; }
    if (decl.startsWith("INT")) return FieldType::Integer;
    if (decl.startsWith("NUMERIC") || decl.startsWith("NUMBER") || decl.startsWith("DECIMAL") || decl.startsWith("REAL")
        || decl.startsWith("FLOAT") || decl.startsWith("DOUBLE"))
        return FieldType::Float;
    if (decl.contains("BLOB")) return FieldType::Blob;
    if (decl.contains("TEXT") || decl.contains("CLOB")) return FieldType::Memo;
    return FieldType::String;
}

// Rows written on the connection so far, counting those written by triggers: a statement on a
// view with INSTEAD OF triggers reports no rows of its own. -1 when not on SQLite.
qint64 sqliteTotalChanges(Database& db)
{
    if (db.dialect().kind() != DialectKind::Sqlite) return -1;
    const QVariant h = db.sql().driver()->handle();
    // The driver handle arrives in a QVariant; it is used only when its type name is exactly
    // "sqlite3*", otherwise the counter is reported as unavailable.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return -1;
    return sqlite3_total_changes64(*static_cast<sqlite3* const*>(h.constData()));
}

bool onlyComments(const QString& sql)
{
    const SqlTokens t = lexSql(sql);
    // True when the lexer finds no significant token, such as in a statement holding only "--
    // note".
    return nextSignificant(t, 0) >= t.size();
}

bool sameValue(const QVariant& a, const QVariant& b, bool ci)
{
    // A null matches only another null.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    // A string on either side compares as text, so "1" equals 1 but "1.0" does not; other values
    // compare as doubles when both convert, so int 1 equals 1.0.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), ci ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime) return a.toDateTime() == b.toDateTime();
    bool ok1 = false, ok2 = false;
    const double x = a.toDouble(&ok1), y = b.toDouble(&ok2);
    if (ok1 && ok2) return x == y;
    return a == b;
}

} // namespace

// --- Field ---------------------------------------------------------------------------------

QVariant Field::value() const
{
    const Query& q = *m_query;
    // The edit buffer wins over the stored row, so an edit is visible through the field before
    // post.
    if (q.m_buffer) return q.convert(m_index, q.m_buffer->values[m_index]);
    const auto* row = q.currentRowPtr();
    return row ? q.convert(m_index, row->values[m_index]) : QVariant();
}

QVariant Field::oldValue() const
{
    const auto* row = m_query->currentRowPtr();
    // An inserted row has no old value; an empty old vector marks an unchanged row, whose current
    // values are the old ones.
    if (m_query->m_state == Query::State::Insert || !row) return {};
    return m_query->convert(m_index, row->old.isEmpty() ? row->values[m_index] : row->old[m_index]);
}

bool Field::sameAsOld() const
{
    const Query& q = *m_query;
    const auto* row = q.currentRowPtr();
    if (q.m_state == Query::State::Insert || !row) return false;
    const QVariant& old = row->old.isEmpty() ? row->values[m_index] : row->old[m_index];
    const QVariant& now = q.m_buffer ? q.m_buffer->values[m_index] : row->values[m_index];
    // Type, nullness and equality must all match, so an int 1 against a double 1.0 counts as
    // changed.
    return now.typeId() == old.typeId() && now.isNull() == old.isNull() && now == old;
}

void Field::setStoredValue(const QVariant& v)
{
    Query& q = *m_query;
    Query::Row* row = q.currentRowPtr();
    if (!row || q.m_state == Query::State::Insert)
        throw DbError(QStringLiteral("No stored row to take a value for field %1").arg(m_name));
    // The stored row, its old copy and the buffer all get the value, so the column never differs
    // from its old value and runChangedColumns sends nothing for it.
    row->values[m_index] = v;
    if (!row->old.isEmpty()) row->old[m_index] = v;
    if (q.m_buffer) q.m_buffer->values[m_index] = v;
}

void Field::setValue(const QVariant& v)
{
    Query& q = *m_query;
    if (!q.m_buffer)
        throw DbError(QStringLiteral("Dataset not in edit or insert mode (field %1)").arg(m_name));
    QVariant value = v;
    // A value that is null or invalid becomes an invalid QVariant whatever the field type; other
    // values are converted by the field type below.
    if (!v.isNull() && v.isValid()) {
        switch (m_type) {
        case FieldType::Float: case FieldType::Currency: {
            bool ok = false;
            const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
            if (!ok) throw DbError(QStringLiteral("'%1' is not a valid number for field %2").arg(v.toString(), m_name),
                                   DbError::Kind::Parameter);
            value = d;
            break;
        }
        case FieldType::Integer: {
            bool ok = false;
            const qlonglong i = v.typeId() == QMetaType::QString ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
            if (!ok) throw DbError(QStringLiteral("'%1' is not a valid integer for field %2").arg(v.toString(), m_name),
                                   DbError::Kind::Parameter);
            value = i;
            break;
        }
        case FieldType::DateTime: {
            const QDateTime dt = v.toDateTime();
            if (!dt.isValid()) throw DbError(QStringLiteral("'%1' is not a valid date for field %2").arg(v.toString(), m_name),
                                             DbError::Kind::Parameter);
            value = dt;
            break;
        }
        case FieldType::String:
            value = v.toString();
            // A positive size truncates: with size 3, "ABCD" is stored as "ABC".
            if (m_size > 0 && value.toString().size() > m_size) value = value.toString().left(m_size);
            break;
        default:
            break;
        }
    } else {
        value = QVariant();
    }
    q.m_buffer->values[m_index] = value;
    // Only blob fields record a modified flag, which modified() reports.
    if (m_type == FieldType::Blob) q.m_buffer->blobModified[m_index] = true;
    if (!q.m_disabled) Q_EMIT q.rowChanged(q.m_cur);
}

bool Field::isNull() const
{
    const QVariant v = value();
    return v.isNull() || !v.isValid();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // A value at midnight prints as date only, in the form dd/MM/yyyy; any other time adds
        // HH:mm:ss.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy")) : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    // Fifteen significant digits hide binary noise, so 0.1+0.2 prints "0.3".
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

double Field::asFloat() const { return value().toDouble(); }
qint64 Field::asInteger() const { return value().toLongLong(); }
QDateTime Field::asDateTime() const { return value().toDateTime(); }
bool Field::asBoolean() const
{
    const QVariant v = value();
    // Text counts as true only for "1" or "true" in any case; "yes" is false.
    return v.typeId() == QMetaType::QString ? (v.toString() == QLatin1String("1") || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                                            : v.toBool();
}

bool Field::modified() const
{
    const Query& q = *m_query;
    // Only blob edits are tracked, so this stays false for every other field type.
    if (q.m_buffer) return q.m_buffer->blobModified.value(m_index);
    const auto* row = q.currentRowPtr();
    return row && row->blobModified.value(m_index);
}

// --- Query ---------------------------------------------------------------------------------

Query::Query(QObject* parent) : QObject(parent) {}
Query::Query(const QString& databaseName, QObject* parent) : QObject(parent), m_databaseName(databaseName) {}
Query::~Query() = default;

Database& Query::database() const
{
    // The database is looked up by name on every call; no pointer is kept.
    return Database::get(m_databaseName);
}

namespace {

// The parameters a statement names, in order, once per name. A program opens the same few
// statements over and over: they are lexed once per process (a bounded cache).
QStringList paramNames(const QString& text)
{
    // The mutex guards only the cache lookup and insert; lexing runs unlocked, so two threads may
    // lex the same text, and the later insert stores an equal list.
    static QMutex mutex;
    static QHash<QString, QStringList> cache;
    {
        QMutexLocker l(&mutex);
        const auto it = cache.constFind(text);
        if (it != cache.constEnd()) return *it;
    }
    QStringList names;
    QSet<QString> seen;
    for (const SqlToken& t : lexSql(text)) {
        if (!t.is(SqlToken::Type::Bind)) continue;
        const QString key = t.bindName();
        // Duplicates are detected by bindName, but the stored name is the token text without its
        // leading ':' as written.
        if (seen.contains(key)) continue;
        seen.insert(key);
        names << t.text.mid(1);
    }
    QMutexLocker l(&mutex);
    // Past 1024 entries the whole cache is dropped rather than evicting single texts.
    if (cache.size() >= 1024) cache.clear();
    cache.insert(text, names);
    return names;
}

} // namespace

void Query::syncParams()
{
    const QString text = sqlText();
    // m_paramsFor records the text the list was built for, so an unchanged text keeps the caller's
    // values.
    if (text == m_paramsFor) return;
    Params fresh;
    for (const QString& name : paramNames(text)) {
        // A parameter whose name survives a text change keeps its type and value; names no longer
        // in the text are dropped.
        if (const Param* old = m_params.find(name)) fresh.add(Param(name, old->dataType(), old->value()));
        else fresh.add(Param(name));
    }
    m_params = fresh;
    m_paramsFor = text;
}

Params& Query::params()
{
    syncParams();
    return m_params;
}

Param& Query::paramByName(const QString& name)
{
    syncParams();
    return m_params.paramByName(name);
}

void Query::setState(State s)
{
    if (m_state == s) return;
    m_state = s;
    Q_EMIT stateChanged();
}

void Query::open()
{
    // Opening an active query does nothing, and beforeOpen is not called.
    if (active()) return;
    if (beforeOpen) beforeOpen(*this);
    syncParams();
    Database& db = database();
    QSqlQuery q = db.exec(sqlText(), m_params);
    // A statement that returns no rows is refused even though exec has already run it.
    if (!q.isSelect())
        throw DbError(QStringLiteral("The statement returns no rows"), DbError::Kind::Syntax);
    fetch(q);
    // The cursor starts on the first row, or at -1 when there are none; bof is always set, and eof
    // only when the result is empty.
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    setState(State::Browse);
    if (!m_disabled) Q_EMIT reset();
    if (afterOpen) afterOpen(*this);
    // scrolled runs after afterOpen, so afterScroll sees a fully opened dataset.
    scrolled();
}

void Query::fetch(QSqlQuery& q)
{
    m_fields.clear();
    m_rows.clear();
    m_deleted.clear();
    m_buffer.reset();
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    const bool sqlite = q.driver() && database().dialect().kind() == DialectKind::Sqlite;
    // The translation is needed for the quoted identifiers and the date columns that expressions
    // produce.
    const auto translated = database().dialect().translate(sqlText());
    sqlite3_stmt* stmt = nullptr;
    if (sqlite) {
        const QVariant h = q.result()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0) stmt = *static_cast<sqlite3_stmt* const*>(h.constData());
    }
    // One flag per driver column plus one per memory field.
    m_sqliteDate = QVector<bool>(n + m_memoryFields.size(), false);
    QVector<bool> typeFromData(n, false);
    QVector<bool> maybeDate(n, false);
    for (int i = 0; i < n; ++i) {
        QString name = rec.fieldName(i);
        // Oracle reports unquoted names in upper case; a quoted alias keeps its letters.
        if (!translated->quotedNames.contains(name)) name = name.toUpper();
        FieldType t = fromMeta(rec.field(i).metaType().id());
        if (sqlite) {
            const char* decl = stmt ? sqlite3_column_decltype(stmt, i) : nullptr;
            if (decl) {
                bool isDate = false;
                t = fromDeclType(decl, &isDate);
                m_sqliteDate[i] = isDate;
            } else {
                // A column with no declared type is an expression; its type is settled below by
                // its first non-null value.
                typeFromData[i] = true; // an expression: typed by its first value
                // A date computed by an expression arrives as date text.
                maybeDate[i] = translated->dateColumnPositions.contains(i) || translated->dateColumns.contains(name);
            }
        }
        m_fields.push_back(std::make_unique<Field>(this, i, name, t, false, 0));
    }
    // Memory fields follow the driver columns at index n+k; their row slots are never filled from
    // the driver and stay null.
    const int total = n + m_memoryFields.size();
    for (int k = 0; k < m_memoryFields.size(); ++k) {
        const MemoryField& m = m_memoryFields[k];
        m_fields.push_back(std::make_unique<Field>(this, n + k, m.name, m.type, true, m.size));
    }
    while (q.next()) {
        auto row = std::make_unique<Row>();
        row->id = m_nextId++;
        row->values.resize(total);
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            if (typeFromData[i] && !v.isNull()) {
                // A candidate date column whose first non-null value parses as a date becomes
                // DateTime; any other first value sets the type from its QVariant type.
                if (maybeDate[i] && normalizeValue(v, true).typeId() == QMetaType::QDateTime) {
                    m_fields[size_t(i)]->m_type = FieldType::DateTime;
                    m_sqliteDate[i] = true;
                } else {
                    m_fields[size_t(i)]->m_type = fromMeta(v.typeId());
                }
                // Only the first non-null value decides; later rows are not re-examined.
                typeFromData[i] = false;
            }
            row->values[i] = std::move(v);
        }
        m_rows.push_back(std::move(row));
    }
}

QVariant Query::convert(int column, const QVariant& raw) const
{
    // A null value, typed or not, comes back as an invalid QVariant.
    if (raw.isNull() || !raw.isValid()) return raw.isValid() ? QVariant() : raw;
    const FieldType t = m_fields[size_t(column)]->m_type;
    switch (t) {
    case FieldType::Float:
    case FieldType::Currency:
        // Stored values keep their raw driver form; each read converts them by the field's current
        // type.
        return raw.typeId() == QMetaType::Double ? raw : QVariant(raw.toDouble());
    case FieldType::Integer:
        return raw.typeId() == QMetaType::LongLong ? raw : QVariant(raw.toLongLong());
    case FieldType::DateTime:
        if (raw.typeId() == QMetaType::QDateTime) return raw;
        // A date stored as text, as SQLite does, is parsed on each read.
        return normalizeValue(raw, true);
    default:
        return raw;
    }
}

QVariant Query::fieldValue(int row, int column) const
{
    // The current row is read from the buffer while it is being edited.
    if (row == m_cur && m_buffer) return convert(column, m_buffer->values[column]);
    if (row < 0 || row >= int(m_rows.size())) return {};
    return convert(column, m_rows[size_t(row)]->values[column]);
}

void Query::close()
{
    if (!active()) return;
    if (beforeClose) beforeClose(*this);
    m_buffer.reset();
    m_rows.clear();
    m_deleted.clear();
    // The Field objects are destroyed here, so Field pointers and references taken while the query
    // was open must not be used after close.
    m_fields.clear();
    m_cur = -1;
    m_eof = m_bof = true;
    setState(State::Inactive);
    if (!m_disabled) Q_EMIT reset();
    if (afterClose) afterClose(*this);
}

void Query::execSQL()
{
    syncParams();
    // The result is discarded; this runs statements whose rows are not wanted.
    database().exec(sqlText(), m_params);
}

Field* Query::findField(const QString& name) const
{
    // Linear, case-insensitive search; the first field with the name wins.
    for (const auto& f : m_fields)
        if (f->m_name.compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

Field& Query::fieldByName(const QString& name) const
{
    if (Field* f = findField(name)) return *f;
    throw DbError(QStringLiteral("Field '%1' not found").arg(name));
}

Field& Query::addMemoryField(const QString& name, FieldType type, int size)
{
    // The definition is recorded upper-cased, and fetch re-creates the field from it on each open.
    m_memoryFields.push_back({name.toUpper(), type, size});
    if (!active()) {
        // Created for real when the query opens; a placeholder lets callers keep a reference.
        static thread_local std::vector<std::unique_ptr<Field>> pending;
        // The placeholder has index -1 and lives in a thread-local list for the life of the
        // thread; the Field that open builds is a different object.
        pending.push_back(std::make_unique<Field>(this, -1, name.toUpper(), type, true, size));
        return *pending.back();
    }
    const int idx = int(m_fields.size());
    m_fields.push_back(std::make_unique<Field>(this, idx, name.toUpper(), type, true, size));
    // An open query gains the field at once, each row growing by one null slot.
    for (auto& r : m_rows) r->values.resize(idx + 1);
    m_sqliteDate.resize(idx + 1);
    return *m_fields.back();
}

// --- navigation ----------------------------------------------------------------------------

void Query::requireBrowse(const char* what)
{
    // Only checks that the query is open; edit and insert states pass.
    if (!active()) throw DbError(QStringLiteral("Cannot %1: dataset is closed").arg(QLatin1String(what)));
}

void Query::checkBrowseMode()
{
    // A pending edit is posted before any move; if applying it throws, the move does not happen.
    if (m_state == State::Edit || m_state == State::Insert) post();
}

void Query::scrolled()
{
    if (!m_disabled) Q_EMIT currentChanged(m_cur);
    if (afterScroll) afterScroll(*this);
}

void Query::first()
{
    requireBrowse("move");
    checkBrowseMode();
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    scrolled();
}

void Query::last()
{
    requireBrowse("move");
    checkBrowseMode();
    // On an empty result the cursor becomes -1 and both bof and eof hold.
    m_cur = int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.empty();
    scrolled();
}

void Query::next()
{
    requireBrowse("move");
    checkBrowseMode();
    m_bof = false;
    if (m_cur + 1 < int(m_rows.size())) {
        ++m_cur;
        scrolled();
    } else {
        // At the last row next sets eof without moving or calling scrolled, so a loop on eof ends
        // after the last row.
        m_eof = true;
    }
}

void Query::prior()
{
    requireBrowse("move");
    checkBrowseMode();
    m_eof = false;
    if (m_cur > 0) {
        --m_cur;
        scrolled();
    } else {
        // Likewise prior at the first row only sets bof.
        m_bof = true;
    }
}

void Query::moveTo(int row)
{
    requireBrowse("move");
    checkBrowseMode();
    // An out-of-range row is ignored silently, but any pending edit has already been posted.
    if (row < 0 || row >= int(m_rows.size())) return;
    m_cur = row;
    m_bof = m_eof = false;
    scrolled();
}

Query::Bookmark Query::bookmark() const
{
    const Row* r = currentRowPtr();
    // The row's id is handed out from m_nextId per query, so it stays with the row when inserts
    // and deletes shift positions; with no current row the bookmark is 0.
    return r ? r->id : 0;
}

bool Query::bookmarkValid(Bookmark b) const
{
    for (const auto& r : m_rows)
        if (r->id == b) return true;
    return false;
}

void Query::gotoBookmark(Bookmark b)
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i]->id == b) {
            moveTo(int(i));
            return;
        }
    // A bookmark whose row was deleted or refetched is not found.
    throw DbError(QStringLiteral("Record not found"));
}

bool Query::locate(const QString& fieldNames, const QVariantList& values, bool ci, bool partial)
{
    requireBrowse("locate");
    checkBrowseMode();
    // Names are separated by ';', with empty pieces skipped and each trimmed, and there must be
    // exactly one value per name.
    const QStringList names = fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size()) throw DbError(QStringLiteral("Locate: fields and values do not match"));
    QVector<int> cols;
    for (const QString& n : names) cols << fieldByName(n.trimmed()).index();
    for (size_t r = 0; r < m_rows.size(); ++r) {
        bool all = true;
        for (int k = 0; k < cols.size() && all; ++k) {
            const QVariant v = convert(cols[k], m_rows[r]->values[cols[k]]);
            // A string search value with partial set matches as a prefix, and a null field never
            // matches it; other values go through sameValue.
            if (partial && values[k].typeId() == QMetaType::QString)
                all = !v.isNull() && v.toString().startsWith(values[k].toString(), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
            else
                all = sameValue(v, values[k], ci);
        }
        // The first matching row in result order wins.
        if (all) {
            moveTo(int(r));
            return true;
        }
    }
    return false;
}

// --- editing -------------------------------------------------------------------------------

const QVector<QVariant>& Query::currentValues() const
{
    static const QVector<QVariant> none;
    const Row* r = currentRowPtr();
    // Returns the stored row, not the edit buffer.
    return r ? r->values : none;
}

void Query::edit()
{
    requireBrowse("edit");
    if (m_state == State::Edit || m_state == State::Insert) return;
    Row* r = currentRowPtr();
    if (!r) {
        // Editing with no current row, as on an empty dataset, starts an insert instead.
        insert();
        return;
    }
    if (beforeEdit) beforeEdit(*this);
    // The buffer is a full copy of the current row, with every blob flag reset.
    m_buffer = std::make_unique<Row>(*r);
    m_buffer->blobModified = QVector<bool>(r->values.size(), false);
    setState(State::Edit);
    if (afterEdit) afterEdit(*this);
}

void Query::insert()
{
    requireBrowse("insert");
    checkBrowseMode();
    if (beforeInsert) beforeInsert(*this);
    m_buffer = std::make_unique<Row>();
    m_buffer->id = m_nextId++;
    m_buffer->values.resize(int(m_fields.size()));
    m_buffer->blobModified = QVector<bool>(int(m_fields.size()), false);
    m_buffer->status = UpdateStatus::Inserted;
    // A new row goes before the current one, or at 0 when the dataset is empty.
    m_insertAt = m_cur < 0 ? 0 : m_cur;
    setState(State::Insert);
    if (onNewRecord) onNewRecord(*this);
    if (afterInsert) afterInsert(*this);
}

void Query::append()
{
    insert();
    // m_insertAt is moved to the end only after insert has run onNewRecord and afterInsert, so
    // those callbacks see the insert position at the current row.
    m_insertAt = int(m_rows.size());
}

void Query::post()
{
    if (m_state != State::Edit && m_state != State::Insert) return;
    if (beforePost) beforePost(*this);
    const bool inserting = m_state == State::Insert;
    auto row = std::move(m_buffer);
    if (inserting) {
        row->old.clear();
    } else {
        Row* cur = currentRowPtr();
        // The first change of a row keeps what was read as its old values.
        row->old = cur->status == UpdateStatus::Unmodified ? cur->values : cur->old;
        // A cached insert stays Inserted through later edits, so applyUpdates still sends an
        // insert.
        if (row->status != UpdateStatus::Inserted) row->status = UpdateStatus::Modified;
    }
    if (!m_cached) {
        try {
            applyRow(*row);
        } catch (...) {
            // The buffer is restored on failure, so the query stays in Edit or Insert and the row
            // in m_rows is unchanged.
            m_buffer = std::move(row); // the change stays in the buffer, still in edit mode
            throw;
        }
        // Once applied, the row counts as read again and keeps no old values.
        row->status = UpdateStatus::Unmodified;
        row->old.clear();
    }
    int at = m_cur;
    if (inserting) {
        // Clamped because rows may have been removed since insert recorded the position.
        at = std::clamp(m_insertAt, 0, int(m_rows.size()));
        m_rows.insert(m_rows.begin() + at, std::move(row));
        m_cur = at;
        if (!m_disabled) Q_EMIT rowInserted(at);
    } else {
        m_rows[size_t(m_cur)] = std::move(row);
        if (!m_disabled) Q_EMIT rowChanged(at);
    }
    m_eof = m_bof = false;
    setState(State::Browse);
    if (afterPost) afterPost(*this);
}

void Query::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert) return;
    if (beforeCancel) beforeCancel(*this);
    m_buffer.reset();
    setState(State::Browse);
    if (!m_disabled) Q_EMIT rowChanged(m_cur);
    if (afterCancel) afterCancel(*this);
}

bool Query::refreshRecord(const QString& keyField)
{
    // A pending edit is discarded, not posted.
    if (m_state == State::Edit || m_state == State::Insert) cancel();
    Row* r = currentRowPtr();
    if (!r) return false;
    const Field& key = fieldByName(keyField);
    syncParams();
    Query again(m_databaseName);
    // With m_sql "SELECT A, B FROM T" and key A, this reads "SELECT * FROM (SELECT A, B FROM T)
    // refresh_row_ WHERE refresh_row_.A = :refresh_key_".
    again.sql() << QStringLiteral("SELECT * FROM (") << m_sql
                << QStringLiteral(") refresh_row_ WHERE refresh_row_.%1 = :refresh_key_").arg(key.fieldName());
    // params() syncs to the wrapped text first, so every bind of the original statement already
    // has a slot that add fills.
    for (int i = 0; i < m_params.count(); ++i) again.params().add(m_params[i]);
    Param k(QStringLiteral("refresh_key_"), key.dataType(), key.value());
    again.params().add(k);
    bool wrapped = true;
    try {
        again.open();
    } catch (const DbError& e) {
        // Refused before reaching the server: a (+) join cannot be translated inside a subquery.
        if (e.kind() != DbError::Kind::Unsupported) throw;
        wrapped = false;
    }
    Query whole(m_databaseName);
    if (!wrapped) {
        // Read the statement as written and find the row by its key.
        whole.sql() = m_sql;
        for (int i = 0; i < m_params.count(); ++i) whole.params().add(m_params[i]);
        whole.open();
        // The fallback reads every row of the statement to find one key.
        if (!whole.locate(key.fieldName(), {key.value()})) return false;
    } else if (again.isEmpty()) {
        return false;
    }
    const Query& fresh = wrapped ? again : whole;
    for (int i = 0; i < fieldCount(); ++i) {
        const Field& f = field(i);
        // Memory fields and columns missing from the new result keep their current values.
        if (f.isInMemory()) continue;
        const Field* novo = fresh.findField(f.fieldName());
        if (!novo) continue;
        r->values[i] = novo->value();
    }
    // An unmodified row keeps no separate old values: what was read is what it holds.
    r->old.clear();
    r->status = UpdateStatus::Unmodified;
    if (!m_disabled) Q_EMIT rowChanged(m_cur);
    return true;
}

void Query::deleteRecord()
{
    requireBrowse("delete");
    // Deleting during an insert only discards the new row.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit) cancel();
    Row* r = currentRowPtr();
    if (!r) throw DbError(QStringLiteral("Cannot delete: dataset is empty"));
    if (beforeDelete) beforeDelete(*this);
    auto row = std::move(m_rows[size_t(m_cur)]);
    const int at = m_cur;
    // A cached insert never reached the database, so it is dropped without a statement.
    if (row->status == UpdateStatus::Inserted) {
        // Never reached the database; nothing to delete there.
    } else {
        // The old values feed the OLD_ binds of the delete statement.
        if (row->status == UpdateStatus::Unmodified) row->old = row->values;
        row->status = UpdateStatus::Deleted;
        if (!m_cached) {
            try {
                applyRow(*row);
            } catch (...) {
                row->status = UpdateStatus::Unmodified;
                m_rows[size_t(at)] = std::move(row);
                throw;
            }
        } else {
            // Cached deletes wait in m_deleted for applyUpdates or cancelUpdates.
            m_deleted.push_back(std::move(row));
        }
    }
    m_rows.erase(m_rows.begin() + at);
    // The cursor keeps its index, which now holds the next row; deleting the last row moves it to
    // the new last row, or to -1 when none remain.
    if (m_cur >= int(m_rows.size())) m_cur = int(m_rows.size()) - 1;
    m_eof = m_rows.empty();
    if (!m_disabled) Q_EMIT rowRemoved(at);
    if (afterDelete) afterDelete(*this);
    scrolled();
}

// --- cached updates ------------------------------------------------------------------------

bool Query::updatesPending() const
{
    if (!m_deleted.empty()) return true;
    for (const auto& r : m_rows)
        if (r->status != UpdateStatus::Unmodified) return true;
    return false;
}

Query::UpdateStatus Query::updateStatus() const
{
    const Row* r = currentRowPtr();
    return r ? r->status : UpdateStatus::Unmodified;
}

void Query::runUpdate(const QStringList& statement, const Row& row, bool mustFindRow)
{
    const QString text = statement.join(QLatin1Char('\n'));
    // The statement lines are joined with newlines; an empty or comment-only statement is skipped,
    // so a dataset may leave out one kind of change.
    if (text.trimmed().isEmpty() || onlyComments(text)) return;
    Params p;
    for (const SqlToken& t : lexSql(text)) {
        if (!t.is(SqlToken::Type::Bind)) continue;
        const QString name = t.bindName();
        if (p.find(name)) continue;
        // A bind named like :OLD_ID reads field ID from the row's old values; when the row keeps
        // none, its current values serve. Any other bind reads the field of the same name, and a
        // bind without a field throws.
        const bool old = name.startsWith(QLatin1String("OLD_"));
        Field* f = findField(old ? name.mid(4) : name);
        if (!f) throw DbError(QStringLiteral("Parameter '%1' not found").arg(name), DbError::Kind::Parameter);
        const QVector<QVariant>& src = old && !row.old.isEmpty() ? row.old : row.values;
        p.add(Param(name, f->dataType(), convert(f->index(), src[f->index()])));
    }
    Database& db = database();
    const qint64 before = sqliteTotalChanges(db);
    const QSqlQuery q = db.exec(text, p);
    // Only a DML statement with mustFindRow is checked for a hit; inserts and blocks are not.
    if (!mustFindRow || db.dialect().translate(text)->kind != Translated::Kind::Dml) return;
    requireFound(q, before);
}

void Query::requireFound(const QSqlQuery& q, qint64 sqliteBefore)
{
    // The row is found by the values it had when read; no row means they changed since.
    const bool found = sqliteBefore >= 0 ? sqliteTotalChanges(database()) > sqliteBefore : q.numRowsAffected() != 0;
    // A zero count means the row no longer held its old values, and RecordChanged is thrown.
    if (!found)
        throw DbError(QStringLiteral("Registro alterado ou excluído por outro usuário."), DbError::Kind::RecordChanged);
}

void Query::runChangedColumns(const Row& row)
{
    // Builds one UPDATE of only the listed columns that changed, matching the row by the key's old
    // value and by the old value of each column set plainly.
    const ChangedColumns& c = m_update->changedColumns;
    const Field& key = fieldByName(c.key);
    const QVector<QVariant>& old = row.old.isEmpty() ? row.values : row.old;
    QStringList sets, where;
    Params p;
    where << QStringLiteral("%1 = :OLD_%1").arg(key.fieldName());
    p.add(Param(QStringLiteral("OLD_") + key.fieldName(), key.dataType(), convert(key.index(), old[key.index()])));
    for (const QString& name : c.columns) {
        const Field& f = fieldByName(name);
        const QVariant antes = convert(f.index(), old[f.index()]);
        const QVariant agora = convert(f.index(), row.values[f.index()]);
        // An unchanged column is neither set nor checked, so another user's change to it is kept.
        if (sameValue(antes, agora, false)) continue;
        const QString col = f.fieldName();
        p.add(Param(col, f.dataType(), agora));
        // A stamp set here (empty when read) or moved forward; a correction by hand is checked.
        if (antes.isNull() && c.fillIfEmpty.contains(name, Qt::CaseInsensitive)) {
            // A column that was empty when read keeps whatever another user has written to it
            // meanwhile, and is not checked in WHERE.
            sets << QStringLiteral("%1 = NVL(%1, :%1)").arg(col);
        } else if (c.latest.contains(name, Qt::CaseInsensitive) && !agora.isNull()
                   && (antes.isNull() || QVariant::compare(agora, antes) == QPartialOrdering::Greater)) {
            // Under latest a larger value wins on the server: a smaller value written by another
            // user is replaced, and a larger one is kept; the column is not checked.
            sets << QStringLiteral("%1 = CASE WHEN %1 IS NULL OR %1 < :%1 THEN :%1 ELSE %1 END").arg(col);
        } else {
            sets << QStringLiteral("%1 = :%1").arg(col);
            // A null is compared in the text: a parameter alone in "IS NULL" has no type on every server.
            if (antes.isNull()) {
                where << QStringLiteral("%1 IS NULL").arg(col);
            } else {
                where << QStringLiteral("%1 = :OLD_%1").arg(col);
                // For example, changing B from 1 to 2 with key ID gives "UPDATE T SET B = :B WHERE
                // ID = :OLD_ID AND B = :OLD_B".
                p.add(Param(QStringLiteral("OLD_") + col, f.dataType(), antes));
            }
        }
    }
    // When nothing changed no statement runs, so no check for the row runs either.
    if (sets.isEmpty()) return;
    const QString text = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(c.table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
    Database& db = database();
    const qint64 before = sqliteTotalChanges(db);
    const QSqlQuery q = db.exec(text, p);
    requireFound(q, before);
}

void Query::applyRow(Row& row)
{
    // A dataset without update statements cannot be changed in either mode.
    if (!m_update)
        throw DbError(QStringLiteral("Cannot modify a read-only dataset"));
    switch (row.status) {
    case UpdateStatus::Modified:
        // When active, changed-column mode replaces modifySQL for modified rows; inserts and
        // deletes still use their statements.
        if (m_update->changedColumns.active()) runChangedColumns(row);
        else runUpdate(m_update->modifySQL, row, true);
        break;
    case UpdateStatus::Inserted: runUpdate(m_update->insertSQL, row, false); break;
    case UpdateStatus::Deleted: runUpdate(m_update->deleteSQL, row, true); break;
    case UpdateStatus::Unmodified: break;
    }
}

void Query::applyUpdates()
{
    checkBrowseMode();
    if (!m_cached) return;
    // Deletes run first, then inserted and modified rows in row order. The statuses stay as they
    // are, so a failure leaves every row marked and a retry sends them all again.
    for (auto& r : m_deleted) applyRow(*r);
    for (auto& r : m_rows)
        if (r->status != UpdateStatus::Unmodified) applyRow(*r);
}

void Query::commitUpdates()
{
    // No statement runs; this only clears the marks that applyUpdates reads.
    m_deleted.clear();
    for (auto& r : m_rows) {
        r->status = UpdateStatus::Unmodified;
        r->old.clear();
        r->blobModified.fill(false);
    }
}

void Query::cancelUpdates()
{
    if (m_state == State::Edit || m_state == State::Insert) cancel();
    for (size_t i = 0; i < m_rows.size();) {
        Row& r = *m_rows[i];
        if (r.status == UpdateStatus::Inserted) {
            // Cached inserts disappear, and modified rows get back the values they had when read.
            m_rows.erase(m_rows.begin() + long(i));
            continue;
        }
        if (r.status == UpdateStatus::Modified) r.values = r.old;
        r.status = UpdateStatus::Unmodified;
        r.old.clear();
        ++i;
    }
    for (auto& r : m_deleted) {
        r->values = r->old;
        r->old.clear();
        r->status = UpdateStatus::Unmodified;
        // Rows deleted while cached come back at the end of the list, not at their old positions.
        m_rows.push_back(std::move(r));
    }
    m_deleted.clear();
    if (m_cur >= int(m_rows.size())) m_cur = int(m_rows.size()) - 1;
    if (m_cur < 0 && !m_rows.empty()) m_cur = 0;
    m_eof = m_rows.empty();
    if (!m_disabled) Q_EMIT reset();
}

void Query::enableControls()
{
    // Calls nest as a counter; only the call that brings it to zero sends reset and
    // currentChanged, and a call at zero does nothing.
    if (m_disabled > 0 && --m_disabled == 0) {
        Q_EMIT reset();
        Q_EMIT currentChanged(m_cur);
    }
}

} // namespace zanto::db
