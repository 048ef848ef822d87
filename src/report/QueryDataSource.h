#pragma once
#include "report/DataSource.h"
#include "db/Query.h"

#include <QHash>
#include <QPointer>

namespace zanto::report {

// Feeds a report from an open query; the query's cursor follows the row being printed, so
// band handlers that read the query see that row.
class QueryDataSource : public DataSource {
public:
    explicit QueryDataSource(db::Query* query) : m_query(query) {}
    db::Query* query() const;
    int rowCount() const override;
    QVariant value(int row, const QString& field) const override;
    void setCurrent(int row) override;

private:
    QPointer<db::Query> m_query;
    // Where each field was last found: a report asks for the same few fields row after row.
    mutable QHash<QString, int> m_columns;
};

} // namespace zanto::report
