/*
 * The entry form's small widgets: a delegate that edits the pH cell with a numeric edit and passes
 * the value to the controller, a line edit sized to fit a date and time, and the lamp helpers. A
 * lamp keeps its state in two dynamic properties, "ligada" and "alerta". Amber can therefore be
 * set and cleared without losing the green or red underneath.
 */
#include "ph/EntryFormWidgets.h"
#include "framework/TNumEdit.h"
#include "framework/TratadorErros.h"
#include "ph/CarcassEntryController.h"

#include <QLabel>

#include <algorithm>

namespace zanto::ph {

PhCellDelegate::PhCellDelegate(CarcassEntryController* c, QWidget* grade, const bool* habilitado)
    : QStyledItemDelegate(grade), m_c(c), m_grade(grade), m_habilitado(habilitado)
{
}

QWidget* PhCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The flag is read through the pointer on each edit, so the form can turn editing off later
    // without rebuilding the delegate; returning null gives the view no editor, and the cell stays
    // read-only.
    if (!*m_habilitado || !m_c->phEditavel(index.row())) return nullptr;
    auto* e = new framework::TNumEdit(QStringLiteral("edtPH"), parent);
    e->setDecimals(2);
    e->setShowSeparator(false);
    e->setMinValue(CarcassEntryController::kPhMinimo);
    e->setMaxValue(CarcassEntryController::kPhMaximo);
    // The row refuses an out-of-range pH itself; the cell does not hold the focus.
    e->OnOutOfRange = [](framework::TNumEdit*) {};
    return e;
}

void PhCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* e = static_cast<framework::TNumEdit*>(editor);
    const QVariant v = index.data(Qt::EditRole);
    if (v.isNull()) e->clear();
    else e->setValue(v.toDouble());
}

void PhCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    auto* e = static_cast<framework::TNumEdit*>(editor);
    // An emptied edit becomes a null QVariant, which the controller receives as a cleared pH
    // rather than as zero.
    const QVariant v = e->text().trimmed().isEmpty() ? QVariant() : QVariant(e->Value());
    const int linha = index.row();
    // Whatever gravarPH throws is caught here and shown over the grid, instead of leaving the
    // view's commit.
    framework::TratadorErros::executar(m_grade, [this, linha, v] { m_c->gravarPH(linha, v); });
}

QSize DateTimeField::sizeHint() const
{
    // The line edit's hint is 17 "x" wide; the style's frame around it is kept.
    const QSize base = QLineEdit::sizeHint();
    const QFontMetrics fm(font());
    const int wanted = std::max(fm.horizontalAdvance(placeholderText()), fm.horizontalAdvance(QStringLiteral("88/88/8888 88:88")));
    // Only the shortfall is added: with 'x' 7 px wide and a wanted width of 110 px, 110 + 1 - 119
    // is negative, so the hint stays at the base width.
    return {base.width() + std::max(0, wanted + 1 - 17 * fm.horizontalAdvance(QLatin1Char('x'))), base.height()};
}

void setLamp(QLabel* lampada, bool ligada)
{
    lampada->setProperty("ligada", ligada);
    // While amber is set, only the property changes; clearing the warning repaints from it.
    if (lampada->property("alerta").toBool()) return;
    lampada->setStyleSheet(ligada ? QStringLiteral("QLabel { background: #00c000; border-radius: 7px; }")
                                  : QStringLiteral("QLabel { background: #d00000; border-radius: 7px; }"));
}

void setLampWarning(QLabel* lampada, bool alerta)
{
    lampada->setProperty("alerta", alerta);
    if (alerta)
        lampada->setStyleSheet(QStringLiteral("QLabel { background: #ffa000; border-radius: 7px; }"));
    else
        setLamp(lampada, lampada->property("ligada").toBool());
}

} // namespace zanto::ph
