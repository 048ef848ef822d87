/*
 * Finds a cell in rows held in memory by row index and field name (case ignored); a missing row,
 * field or cell gives a null value.
 */
#include "report/DataSource.h"

namespace zanto::report {

QVariant TableDataSource::value(int row, const QString& field) const
{
    if (row < 0 || row >= m_rows.size()) return {};
    int c = -1;
    // The first matching name wins, so a repeated field name further along is never read.
    for (int i = 0; i < m_fields.size() && c < 0; ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0) c = i;
    if (c < 0 || c >= m_rows[row].size()) return {};
    return m_rows[row][c];
}

} // namespace zanto::report
