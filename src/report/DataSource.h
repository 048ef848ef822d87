#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace zanto::report {

// Rows as a report reads them. The engine never touches a database: whoever owns the data
// (a query, a list in memory) answers through this.
class DataSource {
public:
    virtual ~DataSource() = default;
    virtual int rowCount() const = 0;
    // Null for an unknown field or a row out of range.
    virtual QVariant value(int row, const QString& field) const = 0;
    // The row being printed; an owner that keeps a cursor follows it (handlers read from it).
    virtual void setCurrent(int row) {}
};

// Rows kept in memory, for reports over data that is not in a query.
class TableDataSource : public DataSource {
public:
    explicit TableDataSource(const QStringList& fields = {}) : m_fields(fields) {}
    void setFields(const QStringList& fields) { m_fields = fields; }
    void clear() { m_rows.clear(); }
    void append(const QVariantList& row) { m_rows.append(row); }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString& field) const override;

private:
    QStringList m_fields;
    QVector<QVariantList> m_rows;
};

} // namespace zanto::report
