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
    if (!m_query || !m_query->active() || row < 0 || row >= m_query->recordCount()) return {};
    const db::Field* f = m_query->findField(field);
    return f ? m_query->fieldValue(row, f->index()) : QVariant();
}

void QueryDataSource::setCurrent(int row)
{
    if (m_query && m_query->active() && row >= 0 && row < m_query->recordCount() && m_query->currentRow() != row)
        m_query->moveTo(row);
}

} // namespace zanto::report
