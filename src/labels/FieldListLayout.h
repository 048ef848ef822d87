#pragma once
#include <QString>
#include <QStringList>

namespace zanto::db { class Query; }

namespace zanto::labels {

// The fields of a field-list layout, joined with their register (register order as
// ORDEM_REGISTRO, and FIXO), in register then field order; parameter :ID_LAYOUT_EXP.
QStringList fieldListSql();

// One column expression of a field-list statement for the current row of `campos`, using the
// column types of the opened data query `dados`; empty when the field adds none.
QString montarCampoLayout(const db::Query& campos, const db::Query& dados);
// The carcass-entry form's leaner variant: always fixed width, TIPO U taken as constant text,
// memo columns skipped, no UNICODE alias.
QString adicionarCampoLayout(const db::Query& campos, const db::Query& dados);

// Builds the statement of a field-list layout from its column expressions.
class FieldListStatement {
public:
    enum class Variant { Full, Lean };
    explicit FieldListStatement(Variant v = Variant::Full) : m_variant(v) {}

    // Adds the current field of `campos` (nothing when it yields no expression).
    void add(const db::Query& campos, const db::Query& dados);
    bool isEmpty() const { return m_select.isEmpty(); }
    // The finished statement over the data SQL.
    QString sql(const QString& sqlDados) const;
    void clear() { m_select.clear(); }

private:
    Variant m_variant;
    QString m_select;
};

// The rows of an opened field-list statement as text lines: one line per register and row (of
// the first `maxRows` rows only, when not negative).
QStringList fieldListLines(db::Query& q, int maxRows = -1);
// The generator's direct mode: every value of every row, without line breaks; UNICODE columns
// decoded from hexadecimal UTF-16LE.
QString fieldListDirectText(db::Query& q);

} // namespace zanto::labels
