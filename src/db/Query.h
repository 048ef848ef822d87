#pragma once
#include "db/Params.h"
#include "db/ModuleDatabaseName.h"

#include <QDateTime>
#include <QObject>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace zanto::db {

class Database;
class Query;

// Silent abort: stops an action after its message was shown; nothing else reports it.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// A column of a Query: the value of the current row (or of the edit buffer while editing).
class Field {
public:
    Field(Query* q, int index, const QString& name, FieldType type, bool inMemory, int size)
        : m_query(q), m_index(index), m_name(name), m_type(type), m_inMemory(inMemory), m_size(size) {}

    const QString& fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    int index() const { return m_index; }
    bool isInMemory() const { return m_inMemory; }
    int size() const { return m_size; }

    QVariant value() const;
    QVariant oldValue() const;
    void setValue(const QVariant& v);
    void clear() { setValue(QVariant()); }
    bool isNull() const;

    QString asString() const;
    double asFloat() const;
    qint64 asInteger() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    void setAsString(const QString& v) { setValue(v); }
    void setAsFloat(double v) { setValue(v); }
    void setAsInteger(qint64 v) { setValue(v); }
    void setAsDateTime(const QDateTime& v) { setValue(v); }
    // Binary fields: set when the value was changed in this edit.
    bool modified() const;
    // The value is still the one oldValue() gives, as stored: a check without conversions.
    bool sameAsOld() const;
    // Another session stored v in this field of the current row: the row takes it as read
    // (old and new value alike), so it is shown but not written back as a change.
    void setStoredValue(const QVariant& v);

private:
    friend class Query;
    Query* m_query;
    int m_index;
    QString m_name;
    FieldType m_type;
    bool m_inMemory;
    int m_size;
};

// The statements that write a Query's cached changes back. Parameters named after fields take
// the new values; "OLD_" + field name takes the value the row had when read. A statement that
// is empty or only comments does nothing. A plain UPDATE or DELETE that finds no row fails
// with DbError::Kind::RecordChanged: someone else changed or deleted the row since it was read.
//
// With changedColumns set (a table), a modified row is written by an UPDATE made for it
// instead of modifySQL: it sets only the listed columns whose value changed in the row, finds
// the row by its key, and requires each of those columns to still hold the value it had when
// read (RecordChanged otherwise), so two sessions that change different columns of one row
// both keep their work. Columns in fillIfEmpty are written only while the table's value is
// empty, and those in latest keep the later of the two values; neither is checked. A stamp
// that was not empty when read, or that moves back, is written and checked like the others.
struct ChangedColumns {
    QString table;
    QString key;
    QStringList columns;
    QStringList fillIfEmpty;
    QStringList latest;
    bool active() const { return !table.isEmpty(); }
};

struct UpdateSql {
    QStringList modifySQL;
    QStringList insertSQL;
    QStringList deleteSQL;
    ChangedColumns changedColumns;
};

// The dataset of the screens: SQL in the ERP's Oracle form, named parameters, typed fields with
// old and new values, navigation, edit states, cached updates applied through an UpdateSql.
class Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
    using Hook = std::function<void(Query&)>;
    using Bookmark = quint64;

    explicit Query(QObject* parent = nullptr);
    explicit Query(const QString& databaseName, QObject* parent = nullptr);
    ~Query() override;

    void setDatabaseName(const QString& name) { m_databaseName = name; }
    const QString& databaseName() const { return m_databaseName; }
    Database& database() const;

    // The statement as a list of lines, as the screens edit it.
    QStringList& sql() { return m_sql; }
    const QStringList& sql() const { return m_sql; }
    void setSql(const QStringList& lines) { m_sql = lines; }
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }

    // Parameters follow the binds of the SQL text (values kept for names that stay).
    Params& params();
    Param& paramByName(const QString& name);

    void open();
    void close();
    void execSQL();
    bool active() const { return m_state != State::Inactive; }
    void setActive(bool a) { a ? open() : close(); }
    State state() const { return m_state; }

    // Fields.
    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int i) const { return *m_fields.at(size_t(i)); }
    Field* findField(const QString& name) const;
    Field& fieldByName(const QString& name) const;
    QVariant fieldValue(int row, int column) const;
    // A column that lives only in memory (selection marks and the like).
    Field& addMemoryField(const QString& name, FieldType type, int size = 0);

    // Navigation.
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    int recNo() const { return m_cur + 1; }      // 1-based; 0 when empty
    int currentRow() const { return m_cur; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const;
    void gotoBookmark(Bookmark b);
    // Finds the first row whose fields (names separated by ';') equal the values.
    bool locate(const QString& fieldNames, const QVariantList& values, bool caseInsensitive = false,
                bool partialKey = false);

    // Editing.
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode();
    // Reads the current row again from the database, found by its key field through the
    // query's own statement, and takes over what it holds now as its stored values; a pending
    // edit is dropped. False when the row is no longer there. For a row another session changed.
    bool refreshRecord(const QString& keyField);

    // Cached updates.
    void setCachedUpdates(bool on) { m_cached = on; }
    bool cachedUpdates() const { return m_cached; }
    void setUpdateObject(UpdateSql* u) { m_update = u; }
    UpdateSql* updateObject() const { return m_update; }
    bool updatesPending() const;
    UpdateStatus updateStatus() const;
    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();

    // Views stop following the dataset while disabled (bulk changes).
    void disableControls() { ++m_disabled; }
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    Hook beforeOpen, afterOpen, beforeClose, afterClose, beforeEdit, afterEdit, beforeInsert, afterInsert,
        beforePost, afterPost, beforeCancel, afterCancel, beforeDelete, afterDelete, afterScroll, onNewRecord;

Q_SIGNALS:
    void reset();                  // opened, closed, or many rows changed
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentChanged(int row);
    void stateChanged();

private:
    friend class Field;
    struct Row {
        quint64 id = 0;
        QVector<QVariant> values;
        QVector<QVariant> old;
        QVector<bool> blobModified;
        UpdateStatus status = UpdateStatus::Unmodified;
    };

    void syncParams();
    void fetch(QSqlQuery& q);
    QVariant convert(int column, const QVariant& raw) const;
    void setState(State s);
    void scrolled();
    void applyRow(Row& row);
    void runUpdate(const QStringList& statement, const Row& row, bool mustFindRow);
    void runChangedColumns(const Row& row);
    void requireFound(const QSqlQuery& q, qint64 sqliteBefore);
    void requireBrowse(const char* what);
    Row* currentRowPtr() const { return m_cur >= 0 && m_cur < int(m_rows.size()) ? m_rows[size_t(m_cur)].get() : nullptr; }
    const QVector<QVariant>& currentValues() const;

    QString m_databaseName = kDataBase;
    QStringList m_sql;
    QString m_paramsFor;
    Params m_params;
    State m_state = State::Inactive;
    std::vector<std::unique_ptr<Field>> m_fields;
    QVector<bool> m_sqliteDate;
    std::vector<std::unique_ptr<Row>> m_rows;
    std::vector<std::unique_ptr<Row>> m_deleted;
    std::unique_ptr<Row> m_buffer;   // edit or insert buffer
    int m_insertAt = -1;
    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;
    quint64 m_nextId = 1;
    bool m_cached = false;
    UpdateSql* m_update = nullptr;
    int m_disabled = 0;
    struct MemoryField { QString name; FieldType type; int size; };
    QVector<MemoryField> m_memoryFields;
};

} // namespace zanto::db
