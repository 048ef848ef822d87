/*
 * Reads a report's values from a db::Query by row and field name. It behaves as an empty source
 * when the query is gone (the QPointer becomes null) or inactive. Field positions are cached by
 * name and checked against the query's field list before each use.
 */
#include "report/QueryDataSource.h"
#include "db/Query.h"

namespace zanto::report {

db::Query* QueryDataSource::query() const { return m_query.data(); }

int QueryDataSource::rowCount() const
{
    return m_query && m_query->active() ? m_query->recordCount() : 0;
}

QVariant QueryDataSource::value(int row, const QString& field) const
{
    // An out-of-range row gives a null QVariant, as does an unknown field further down.
    if (!m_query || !m_query->active() || row < 0 || row >= m_query->recordCount()) return {};
    // The query may have been opened again with other columns since: the hint is checked.
    const int hint = m_columns.value(field, -1);
    if (hint >= 0 && hint < m_query->fieldCount() && m_query->field(hint).fieldName().compare(field, Qt::CaseInsensitive) == 0)
        return m_query->fieldValue(row, hint);
    const db::Field* f = m_query->findField(field);
    if (!f) return QVariant();
    m_columns.insert(field, f->index());
    return m_query->fieldValue(row, f->index());
}

void QueryDataSource::setCurrent(int row)
{
    // The cursor moves only when it is on another row.
    if (m_query && m_query->active() && row >= 0 && row < m_query->recordCount() && m_query->currentRow() != row)
        m_query->moveTo(row);
}

} // namespace zanto::report
