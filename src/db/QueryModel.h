#pragma once
#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

namespace zanto::db {

class Query;

// Shows a Query in Qt views: chosen columns with titles, check-box columns (1 = ticked),
// display formats, and row colours.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        bool checkBox = false;
        QString displayFormat;   // numbers: "0.00", "#,##0.000"; dates: a QDateTime format
        bool readOnly = true;
    };
    // A colour (QColor or QBrush, from the screens) for a row; an invalid QVariant keeps the view's own.
    using RowColour = std::function<QVariant(int row)>;

    explicit QueryModel(Query* query, QObject* parent = nullptr);

    void setColumns(const QVector<Column>& columns);
    const QVector<Column>& columns() const { return m_columns; }
    void setRowBackground(RowColour f) { m_background = std::move(f); }
    void setRowForeground(RowColour f) { m_foreground = std::move(f); }
    Query* query() const { return m_query; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Display text of a value under a format, the way the grid shows it.
    static QString formatValue(const QVariant& v, const QString& displayFormat);

private:
    int fieldIndex(int column) const;
    QPointer<Query> m_query;
    QVector<Column> m_columns;
    RowColour m_background, m_foreground;
};

} // namespace zanto::db
