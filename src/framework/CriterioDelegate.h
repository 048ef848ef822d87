#pragma once
#include <QStringList>
#include <QStyledItemDelegate>

namespace zanto::framework {

// Editors of the filter criteria grid: lists for connector, field and operator; the values are
// editable only where the operator uses them (not for "NULO"; the second only for "ENTRE").
class CriterioDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum Coluna { Conector, Campo, Operador, Valor1, Valor2 };

    explicit CriterioDelegate(QObject* parent = nullptr);
    void setCampos(const QStringList& campos) { m_campos = campos; }

    // Whether the value cell of a row may be edited under its operator.
    static bool editavel(int coluna, const QString& operador);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QStringList m_campos;
};

} // namespace zanto::framework
