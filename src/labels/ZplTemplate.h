#pragma once
#include <QString>
#include <QVector>

namespace zanto::labels {

// One column of a label's data row: its name as the database reports it and its value as text.
struct ColumnText {
    QString name;
    QString text;
};

// Fills a ZPL template with one row. For each column in order, "<<NAME>>" is replaced (every
// letter case, once the exact form is present) by the value, and "<<UNICODE NAME>>" likewise by
// the text that the value's hexadecimal UTF-16LE digits encode. Values are data, never ZPL:
// they are not searched for markers again, and a value with a command prefix or the field's
// hex indicator is written through the field hex escape (^FH is added to its field when the
// template has none), so the printer prints it instead of taking it as a command. The prefixes
// are those in force at that point of the template (^CC, ^CT, ^CD and their ~ forms change them).
// A value outside field data (in a command's parameters) that holds a prefix or the delimiter,
// that forms a command's name, or that sits in ^CC, ^CT or ^CD, throws LabelError naming its column.
QString fillZplTemplate(const QString& modelo, const QVector<ColumnText>& row);

} // namespace zanto::labels
