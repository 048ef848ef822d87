#pragma once
#include <QLineEdit>
#include <QStyledItemDelegate>

class QLabel;

namespace zanto::ph {

class CarcassEntryController;

// The pH cell of the entry form: a numeric edit within the pH bounds, offered only while the row
// may take a pH; the value goes to the rows, whose refusal the error dialog shows.
class PhCellDelegate : public QStyledItemDelegate {
public:
    PhCellDelegate(CarcassEntryController* c, QWidget* grade, const bool* habilitado);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override;

private:
    CarcassEntryController* m_c;
    QWidget* m_grade;
    const bool* m_habilitado;
};

// A date and time field as wide as its format, in whatever font the application has.
class DateTimeField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// A round lamp: green when on, red when off; the state is its "ligada" property.
void setLamp(QLabel* lampada, bool ligada);
// Amber over the link's colour while set (its "alerta" property): the link is up but what came
// over it could not be read.
void setLampWarning(QLabel* lampada, bool alerta);

} // namespace zanto::ph
