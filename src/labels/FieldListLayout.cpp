/*
 * Builds a SELECT over a data query from the fields of a field-list export layout, then reads the
 * result back as text. The rows of fieldListSql go one at a time into FieldListStatement::add,
 * which asks montarCampoLayout or adicionarCampoLayout for a column expression; both build on
 * core(). Each expression is aliased X plus its register order, and sql() wraps the data SQL as
 * the derived table DADOS. fieldListLines splits each result row into lines by column-name prefix,
 * while fieldListDirectText joins every value into one text.
 */
#include "labels/FieldListLayout.h"

#include "core/U_ZANTO.h"
#include "db/Query.h"

namespace zanto::labels {

using db::FieldType;

namespace {

// Doubles any embedded quote, so O'Brien becomes 'O''Brien'; identifier does the same with double
// quotes.
QString literal(const QString& s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }
QString identifier(const QString& s) { return QLatin1Char('"') + QString(s).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

// Strips characters of code 32 or below (spaces and control characters) from both ends only, never
// from the middle.
QString trimControls(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32) ++b;
    while (e > b && s[e - 1].unicode() <= 32) --e;
    return s.mid(b, e - b);
}

bool isNumber(FieldType t) { return t == FieldType::Integer || t == FieldType::Float || t == FieldType::Currency; }

enum class Core { Constant, Number, Date, Text, None };

struct Built {
    Core kind = Core::None;
    QString core;
};

// TIPO V, or U when unicodeIsColumn, names a column of dados through CONTEUDO; any other TIPO
// yields CONTEUDO as a quoted constant. For a column, its type decides the form: numbers use
// TO_CHAR with FORMATO and a comma decimal mark with a period group mark, dates use TO_CHAR with
// FORMATO, and strings (and memos when memoIsText) pass as is. Any other type gives None, which
// adds no expression.
Built core(const db::Query& campos, const db::Query& dados, bool unicodeIsColumn, bool memoIsText)
{
    const QString tipo = campos.fieldByName(QStringLiteral("TIPO")).asString();
    const QString conteudo = campos.fieldByName(QStringLiteral("CONTEUDO")).asString();
    const bool column = tipo == QLatin1String("V") || (unicodeIsColumn && tipo == QLatin1String("U"));
    if (!column) return {Core::Constant, literal(conteudo)};
    const FieldType t = dados.fieldByName(conteudo).dataType();
    const QString col = identifier(conteudo);
    const QString formato = literal(campos.fieldByName(QStringLiteral("FORMATO")).asString());
    if (isNumber(t))
        return {Core::Number, QStringLiteral("TO_CHAR(%1, %2, 'NLS_NUMERIC_CHARACTERS='',.''')").arg(col, formato)};
    if (t == FieldType::DateTime) return {Core::Date, QStringLiteral("TO_CHAR(%1, %2)").arg(col, formato)};
    if (t == FieldType::String || (memoIsText && t == FieldType::Memo)) return {Core::Text, col};
    return {};
}

QString fixedWidth(const Built& b, const db::Query& campos)
{
    // Numbers are trimmed before padding because TO_CHAR can leave a leading sign blank; RPAD then
    // pads or cuts the value to exactly TAMANHO characters.
    const QString inner = b.kind == Core::Number ? QStringLiteral("TRIM(%1)").arg(b.core) : b.core;
    return QStringLiteral("RPAD(%1, %2)").arg(inner).arg(campos.fieldByName(QStringLiteral("TAMANHO")).asInteger());
}

QString ordemRegistro(const db::Query& campos) { return campos.fieldByName(QStringLiteral("ORDEM_REGISTRO")).asString(); }

} // namespace

QStringList fieldListSql()
{
    // Ordering by register and then by field keeps each register's expressions adjacent, and
    // fieldListLines relies on that to group columns into lines.
    return {QStringLiteral("SELECT R.ORDEM ORDEM_REGISTRO, R.FIXO, C.ID_LAYOUT_EXP_CAMPO, C.ID_LAYOUT_EXP_REGISTRO, C.ORDEM, C.TIPO,"),
            QStringLiteral("       C.FORMATO, C.TAMANHO, C.CONTEUDO, C.NOME, C.ELIMINA_ESPACO_VAZIO"),
            QStringLiteral("  FROM ZANTO_VEN.LAYOUT_EXP_CAMPO C, ZANTO_VEN.LAYOUT_EXP_REGISTRO R"),
            QStringLiteral(" WHERE R.ID_LAYOUT_EXP_REGISTRO = C.ID_LAYOUT_EXP_REGISTRO"),
            QStringLiteral("   AND R.ID_LAYOUT_EXP = :ID_LAYOUT_EXP"),
            QStringLiteral(" ORDER BY R.ORDEM, C.ORDEM")};
}

QString montarCampoLayout(const db::Query& campos, const db::Query& dados)
{
    const Built b = core(campos, dados, true, true);
    if (b.kind == Core::None) return {};
    QString expr;
    // ELIMINA_ESPACO_VAZIO = 1 wins over FIXO; otherwise FIXO = 1 pads to TAMANHO, and otherwise
    // the expression stays bare.
    if (campos.fieldByName(QStringLiteral("ELIMINA_ESPACO_VAZIO")).asInteger() == 1) expr = QStringLiteral("TRIM(%1)").arg(b.core);
    else if (campos.fieldByName(QStringLiteral("FIXO")).asInteger() == 1) expr = fixedWidth(b, campos);
    else expr = b.core;
    expr += QStringLiteral(" AS X") + ordemRegistro(campos);
    // The UNICODE suffix on the alias is what tells fieldListDirectText to decode the column from
    // hexadecimal.
    if (campos.fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("U")) expr += QStringLiteral("UNICODE");
    return expr;
}

QString adicionarCampoLayout(const db::Query& campos, const db::Query& dados)
{
    const Built b = core(campos, dados, false, false);
    if (b.kind == Core::None) return {};
    // Always padded to TAMANHO, whatever FIXO holds.
    return fixedWidth(b, campos) + QStringLiteral(" AS X") + ordemRegistro(campos);
}

void FieldListStatement::add(const db::Query& campos, const db::Query& dados)
{
    const bool lean = m_variant == Variant::Lean;
    const QString expr = lean ? adicionarCampoLayout(campos, dados) : montarCampoLayout(campos, dados);
    if (expr.isEmpty()) return;
    // The first expression opens the SELECT and later ones are joined by commas. The Full variant
    // always adds a CR; the Lean variant adds one only when TIPO is not V.
    if (m_select.isEmpty()) {
        m_select = QStringLiteral("SELECT ") + expr;
        return;
    }
    if (!lean) {
        m_select += QStringLiteral(", \r") + expr;
        return;
    }
    const QString tipo = campos.fieldByName(QStringLiteral("TIPO")).asString();
    m_select += tipo == QLatin1String("V") ? QStringLiteral(",") + expr : QStringLiteral(",\r") + expr;
}

QString FieldListStatement::sql(const QString& sqlDados) const
{
    // The derived table gets a name: PostgreSQL refuses one without.
    const QString from = sqlDados + QStringLiteral(") DADOS");
    // With no expressions the statement still yields one row per data row, each holding a single
    // NULL column named LINHA.
    if (m_select.isEmpty()) return QStringLiteral("SELECT NULL LINHA FROM (") + from;
    return m_select + QStringLiteral("   FROM (") + from;
}

QStringList fieldListLines(db::Query& q, int maxRows)
{
    QStringList lines;
    QStringList keys;
    // A column's key is its name up to the first underscore.
    for (int i = 0; i < q.fieldCount(); ++i) keys << q.field(i).fieldName().section(QLatin1Char('_'), 0, 0);
    int rows = 0;
    // A negative maxRows reads every row; 0 reads none.
    for (q.first(); !q.eof() && (maxRows < 0 || rows < maxRows); q.next(), ++rows) {
        QString line;
        for (int i = 0; i < q.fieldCount(); ++i) {
            // A change of key closes the current line: columns keyed X1, X1, X2 give one line for
            // the first two values and another for the third.
            if (i > 0 && keys[i] != keys[i - 1]) {
                lines << trimControls(line);
                line.clear();
            }
            line += q.field(i).asString();
        }
        // The last segment closes each row, so every row contributes one line per distinct run of
        // keys.
        lines << trimControls(line);
    }
    return lines;
}

QString fieldListDirectText(db::Query& q)
{
    QString text;
    for (q.first(); !q.eof(); q.next())
        for (int i = 0; i < q.fieldCount(); ++i) {
            const db::Field& f = q.field(i);
            // UNICODE values are taken as Latin-1 hexadecimal bytes and decoded by hexParaTexto;
            // all other values are appended as they are.
            text += f.fieldName().contains(QLatin1String("UNICODE")) ? module::hexParaTexto(f.asString().toLatin1()) : f.asString();
        }
    return text;
}

} // namespace zanto::labels
