#pragma once
#include "db/Query.h"
#include "db/QueryModel.h"

#include <QPointer>
#include <QTableView>

class QMenu;
namespace zanto::db { class Query; }

namespace zanto::framework {

// A table view on a Query: the view's current row follows the dataset's and the other way
// round, as data-aware grids do.
class TGradeDados : public QTableView {
    Q_OBJECT
public:
    explicit TGradeDados(const QString& name, QWidget* parent = nullptr);

    // Shows the query; with no columns, every field of the query in its order.
    void setDataSet(db::Query* q, const QVector<db::QueryModel::Column>& colunas = {});
    db::Query* dataSet() const { return m_query; }
    db::QueryModel* queryModel() const { return m_model; }
    // The field behind a view column; empty when none.
    QString fieldName(int coluna) const;

    // The header's menu of a column (-1: outside any column); its texts follow the grid texts
    // of the client's localisation file.
    QMenu* menuCabecalho(int coluna);

    void setReadOnly(bool ro);
    bool readOnly() const { return m_readOnly; }

    // Fits the columns to their caption and data, once for each set of columns.
    void ajustarColunas();

    // The check-box field that Space ticks on the current row, as a click on its cell does;
    // empty (the default) or not shown: Space keeps its usual meaning.
    void setMarkField(const QString& field) { m_markField = field; }
    QString markField() const { return m_markField; }

    // The first `count` columns stay in view when the grid scrolls sideways (a narrow screen):
    // once scrolled, a view of their own (objectName + "Fixas") shows them over the left edge,
    // sharing the rows, the current cell and the clicks. 0 (the default): none.
    void setFrozenColumns(int count);
    QTableView* frozenView() const { return m_fixas; }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

Q_SIGNALS:
    // Space on a row: the mark cell of that row, for the handler of a click on it.
    void markToggleRequested(const QModelIndex& markCell);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void seguirDataSet();
    // Width of the widest value a number column's display format shows; 0 for other columns.
    int larguraFormato(int coluna) const;
    QPointer<db::Query> m_query;
    db::QueryModel* m_model = nullptr;
    bool m_readOnly = false;
    QStringList m_colunasAjustadas; // the captions the widths were fitted to
    QString m_markField;
    void posicionarFixas();
    int larguraFixas() const;
    int m_colunasFixas = 0;
    QTableView* m_fixas = nullptr;
};

} // namespace zanto::framework
