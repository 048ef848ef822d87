/*
 * CriterioDelegate supplies the editors of the five-column filter grid. The connector, field and
 * operator columns get combo boxes. The value columns get the standard editor, limited to 40
 * characters, or none when the row's operator does not use that value. setEditorData and
 * setModelData move combo text to and from the model's EditRole. Other editors use the base class
 * behaviour.
 */
#include "framework/CriterioDelegate.h"
#include "framework/ConstrutorFiltro.h"

#include <QComboBox>
#include <QLineEdit>

namespace zanto::framework {

CriterioDelegate::CriterioDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

bool CriterioDelegate::editavel(int coluna, const QString& operador)
{
    // NULO takes no value. Only ENTRE uses the second value.
    if (coluna == Valor1) return operador != QLatin1String("NULO");
    if (coluna == Valor2) return operador == QLatin1String("ENTRE");
    return true;
}

QWidget* CriterioDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The operator is read from the same row, so changing it changes which value cells open an
    // editor.
    const QString operador = index.siblingAtColumn(Operador).data(Qt::EditRole).toString();
    switch (index.column()) {
    case Conector:
    case Campo:
    case Operador: {
        auto* c = new QComboBox(parent);
        c->addItems(index.column() == Conector ? QStringList{QStringLiteral("E"), QStringLiteral("OU")}
                    : index.column() == Campo  ? m_campos
                                               : ConstrutorFiltro::operadores());
        return c;
    }
    default:
        // Returning no editor keeps the cell from being edited.
        if (!editavel(index.column(), operador)) return nullptr;
        auto* e = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (e) e->setMaxLength(40);
        return e;
    }
}

void CriterioDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* c = qobject_cast<QComboBox*>(editor)) {
        // A text not in the list gives index -1, which leaves the combo with no selection.
        c->setCurrentIndex(c->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CriterioDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* c = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, c->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace zanto::framework
