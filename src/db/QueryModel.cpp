/*
 * Adapts a Query into a flat table for Qt views. With no Column list set, each field of the active
 * query becomes a column in query order. Once setColumns is called, columns follow that list and
 * map to fields by name through fieldIndex, which data, setData and flags all rely on. Display
 * text comes from formatValue, check-box columns read and write 0/1 values, and an edit moves the
 * query to the row, edits, sets the field and posts. Query signals become model resets, or
 * dataChanged for a single row.
 */
#include "db/QueryModel.h"
#include "db/Query.h"

#include <QLocale>

namespace zanto::db {

QueryModel::QueryModel(Query* query, QObject* parent) : QAbstractTableModel(parent), m_query(query)
{
    connect(query, &Query::reset, this, [this] { beginResetModel(); endResetModel(); });
    connect(query, &Query::rowChanged, this, [this](int row) {
        // A negative row stands for no particular row, so nothing is emitted; otherwise every
        // column of that row, from 0 to the last, is marked changed.
        if (row >= 0) Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // Inserts and removals are reported as full resets rather than row insert/remove
    // notifications, so views rebuild from rowCount.
    connect(query, &Query::rowInserted, this, [this] { beginResetModel(); endResetModel(); });
    connect(query, &Query::rowRemoved, this, [this] { beginResetModel(); endResetModel(); });
}

void QueryModel::setColumns(const QVector<Column>& columns)
{
    // A new column list changes columnCount and what each column shows, so it is wrapped in a
    // reset.
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

int QueryModel::fieldIndex(int column) const
{
    if (!m_query || !m_query->active()) return -1;
    // Without a column list the view column is the field index itself, bounded by the query's
    // field count.
    if (m_columns.isEmpty()) return column < m_query->fieldCount() ? column : -1;
    if (column < 0 || column >= m_columns.size()) return -1;
    // The field is looked up by name on each call, so a column whose field is absent from the
    // current query shows nothing and refuses edits.
    const Field* f = m_query->findField(m_columns[column].field);
    return f ? f->index() : -1;
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_query ? 0 : m_query->recordCount();
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    if (!m_columns.isEmpty()) return m_columns.size();
    // An inactive query with no column list has no known fields, so the table has zero columns.
    return m_query && m_query->active() ? m_query->fieldCount() : 0;
}

QString QueryModel::formatValue(const QVariant& v, const QString& fmt)
{
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        if (!fmt.isEmpty()) return dt.toString(fmt);
        // With no format, a value at exactly midnight shows only the date part and any other time
        // adds HH:mm:ss.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy")) : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    const bool numeric = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
    if (numeric && !fmt.isEmpty()) {
        const int dot = fmt.indexOf(QLatin1Char('.'));
        // Decimals are the characters after the dot: "#,##0.000" gives 3, "0.00" gives 2, and a
        // format without a dot gives 0.
        const int decimals = dot < 0 ? 0 : int(fmt.size() - dot - 1);
        const QLocale loc;
        // A comma anywhere in the format keeps the locale's group separators; otherwise they are
        // stripped, so "0.00" shows 1234.5 as 1234.50 in a locale that uses a dot for decimals.
        if (fmt.contains(QLatin1Char(','))) return loc.toString(v.toDouble(), 'f', decimals);
        QString s = loc.toString(v.toDouble(), 'f', decimals);
        s.remove(loc.groupSeparator());
        return s;
    }
    // Unformatted doubles use up to 15 significant digits with group separators removed, so 1234.5
    // shows as 1234.5 rather than 1,234.5.
    if (v.typeId() == QMetaType::Double) return QLocale().toString(v.toDouble(), 'g', 15).remove(QLocale().groupSeparator());
    return v.toString();
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_query) return {};
    const int fi = fieldIndex(index.column());
    if (fi < 0) return {};
    const bool check = !m_columns.isEmpty() && m_columns[index.column()].checkBox;
    switch (role) {
    case Qt::DisplayRole: {
        if (check) return {};
        return formatValue(m_query->fieldValue(index.row(), fi), m_columns.isEmpty() ? QString() : m_columns[index.column()].displayFormat);
    }
    case Qt::EditRole:
        return m_query->fieldValue(index.row(), fi);
    case Qt::CheckStateRole:
        if (!check) return {};
        // Only a stored value of exactly 1 is ticked; 0, null or any other number shows unchecked.
        return m_query->fieldValue(index.row(), fi).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        // The colour callbacks receive only the row, so a colour applies to every cell in it; with
        // no callback set the view keeps its own colour.
        return m_background ? m_background(index.row()) : QVariant();
    case Qt::ForegroundRole:
        return m_foreground ? m_foreground(index.row()) : QVariant();
    default:
        return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, o, role);
    if (!m_columns.isEmpty()) return section < m_columns.size() ? m_columns[section].title : QVariant();
    return m_query && section < m_query->fieldCount() ? m_query->field(section).fieldName() : QVariant();
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // With no column list the model is read only; with one, a writable column is either checkable
    // or editable, never both.
    if (!m_columns.isEmpty() && index.isValid() && !m_columns[index.column()].readOnly)
        f |= m_columns[index.column()].checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool QueryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !m_query || m_columns.isEmpty() || m_columns[index.column()].readOnly) return false;
    const int fi = fieldIndex(index.column());
    if (fi < 0) return false;
    // The query edits its current row, so moveTo must come before edit, and post saves the value
    // set on that row.
    m_query->moveTo(index.row());
    m_query->edit();
    QVariant v = value;
    // A check-box toggle arrives as a Qt::CheckState and is stored as 1 for Checked and 0
    // otherwise, matching how data reads it back.
    if (role == Qt::CheckStateRole) v = value.toInt() == Qt::Checked ? 1 : 0;
    m_query->field(fi).setValue(v);
    m_query->post();
    return true;
}

} // namespace zanto::db
