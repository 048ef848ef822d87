/*
 * Prints labels from a ZPL layout. It reads the station's resolution code unless the caller gives
 * one, loads the layout's SQL and the template column for that code, and binds the print routine's
 * parameters to the SQL. It then sends one filled label per data row. fits() screens each
 * parameter value before converted() turns it into the parameter's type. Missing layouts, blank
 * fields and bad parameters are raised as LabelError, with Portuguese text for the operator.
 */
#include "labels/LayoutZpl.h"

#include "labels/LabelError.h"
#include "labels/ZplTemplate.h"

#include "core/U_ZANTO.h"
#include "db/ModuleDatabaseName.h"
#include "db/Query.h"

#include <QDateTime>

namespace zanto::labels {

using db::FieldType;
using db::Query;

namespace {

// Empty text and text made only of spaces or control characters both count as blank.
bool blank(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() > 32) return false;
    return true;
}

// Uses up to 15 significant digits without fixed decimals, so 1234 prints as "1234".
QString idText(double id) { return QString::number(id, 'g', 15); }

QString verify(const QString& what, double id)
{
    return QStringLiteral("O campo ") + what + QStringLiteral(" do Layout Etiqueta (") + idText(id)
           + QStringLiteral(") está vazio. Por favor verifique.");
}

// Whether the value can be given to a parameter of that type.
bool fits(const QVariant& v, FieldType t)
{
    // Null or invalid values always fit, and converted() later binds them as null.
    if (!v.isValid() || v.isNull()) return true;
    bool ok = true;
    switch (t) {
    case FieldType::Integer: {
        const double d = v.toDouble(&ok);
        // An integer must survive a round trip through qint64: 3.0 fits, 3.5 does not.
        return ok && d == double(qint64(d));
    }
    case FieldType::Float:
    case FieldType::Currency:
        v.toDouble(&ok);
        return ok;
    case FieldType::DateTime:
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) return v.toDateTime().isValid();
        // A value that is not a date variant must parse as an ISO 8601 date-time.
        return QDateTime::fromString(v.toString(), Qt::ISODate).isValid();
    default:
        return true;
    }
}

QVariant converted(const QVariant& v, FieldType t)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (t) {
    // Truncates through double; fits() has already ruled out a fractional part.
    case FieldType::Integer: return QVariant(qint64(v.toDouble()));
    case FieldType::Float:
    case FieldType::Currency: return QVariant(v.toDouble());
    case FieldType::DateTime:
        return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate ? QVariant(v.toDateTime())
                                                                                     : QVariant(QDateTime::fromString(v.toString(), Qt::ISODate));
    case FieldType::String: return QVariant(v.toString());
    default: return v;
    }
}

} // namespace

QString printerResolutionCode(const QString& databaseName)
{
    Query q(databaseName);
    q.sql() << QStringLiteral("SELECT RESOLUCAO_IMPRESSORA_ZEBRA FROM zanto_pcp.parametro_balanca")
            << QStringLiteral(" WHERE codigo_empresa = :codigo_empresa AND estacao = :estacao");
    const QVariant empresa = module::empresaAtual();
    q.paramByName(QStringLiteral("codigo_empresa")).setDataType(FieldType::Float);
    q.paramByName(QStringLiteral("codigo_empresa")).setValue(empresa.isNull() ? QVariant() : QVariant(empresa.toDouble()));
    q.paramByName(QStringLiteral("estacao")).setAsString(module::obterNomeTerminal());
    q.open();
    // When no row exists for this company and station, the code is "1", which resolutionDpi maps
    // to 203.
    return q.isEmpty() ? QStringLiteral("1") : q.field(0).asString();
}

int resolutionDpi(const QString& codigo)
{
    // "2" gives 300 and "3" gives 600; any other code, "1" included, gives 203.
    if (codigo == QLatin1String("2")) return 300;
    if (codigo == QLatin1String("3")) return 600;
    return 203;
}

ZplLayout readZplLayout(double idLayout, const QString& codigo, const QString& databaseName)
{
    Query layout(databaseName);
    layout.sql() << QStringLiteral("SELECT SQL, LAYOUT_ETIQUETA, LAYOUT_ETIQUETA_300dpi, LAYOUT_ETIQUETA_600dpi")
                 << QStringLiteral("  FROM zanto_ven.layout_exp")
                 << QStringLiteral(" WHERE ID_LAYOUT_EXP = :ID_LAYOUT_EXP AND NOVO_LAYOUT = 1");
    // Only layouts with NOVO_LAYOUT = 1 are found; any other layout is reported as not located.
    layout.paramByName(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(idLayout);
    layout.open();
    if (layout.isEmpty())
        throw LabelError(QStringLiteral("Layout Etiqueta (") + idText(idLayout) + QStringLiteral(") não localizado. Por favor verifique."));
    ZplLayout m;
    m.sql = layout.fieldByName(QStringLiteral("SQL")).asString();
    if (blank(m.sql)) throw LabelError(verify(QStringLiteral("Comando SQL"), idLayout));
    struct Choice { const char* code; const char* column; const char* caption; };
    static constexpr Choice choices[] = {
        {"1", "LAYOUT_ETIQUETA", "Código ZPL 203 dpi"},
        {"2", "LAYOUT_ETIQUETA_300dpi", "Código ZPL 300 dpi"},
        {"3", "LAYOUT_ETIQUETA_600dpi", "Código ZPL 600 dpi"},
    };
    // Only the column matching the code is read and checked. An unmatched code leaves templ empty
    // without an error, and fillLabel then yields empty text.
    for (const Choice& c : choices) {
        if (codigo != QLatin1String(c.code)) continue;
        m.templ = layout.fieldByName(QLatin1String(c.column)).asString();
        if (blank(m.templ)) throw LabelError(verify(QString::fromUtf8(c.caption), idLayout));
    }
    return m;
}

QString fillLabel(const QString& modelo, const db::Query& dados)
{
    if (modelo.isEmpty()) return {};
    QVector<ColumnText> row;
    row.reserve(dados.fieldCount());
    // Each column's name and string value are passed to fillZplTemplate.
    for (int i = 0; i < dados.fieldCount(); ++i) row << ColumnText{dados.field(i).fieldName(), dados.field(i).asString()};
    return fillZplTemplate(modelo, row);
}

bool imprimirLayoutZPL(const TParametrosEtiquetaList& parametros, const QString& porta, const QString& sqlSubstituto,
                       double idLayout, const QString& resolucaoSubstituta, const TransportOptions& options,
                       const QString& databaseName)
{
    // A resolution given by the caller replaces the station's setting.
    const QString codigo = resolucaoSubstituta.isEmpty() ? printerResolutionCode(databaseName) : resolucaoSubstituta;
    const ZplLayout layout = readZplLayout(idLayout, codigo, databaseName);
    const QString& sqlLayout = layout.sql;
    const QString& modelo = layout.templ;

    Query dados(databaseName);
    // A substitute SQL replaces the layout's SQL, but the layout is still read and its own SQL
    // must still be non-blank.
    dados.sql() << (sqlSubstituto.isEmpty() ? sqlLayout : sqlSubstituto);
    // Every parameter is checked for presence before any is bound, so the next loop can use the
    // entry without a null check.
    for (const db::Param& p : dados.params()) {
        if (!parametros.GetParam(p.name()))
            throw LabelError(QStringLiteral("Parâmetro (") + p.name() + QStringLiteral(") informado no SQL do Layout de Etiqueta (")
                             + idText(idLayout) + QStringLiteral(") não previsto na Rotina de Impressão"));
    }
    for (db::Param& p : dados.params()) {
        const TParametrosEtiqueta* e = parametros.GetParam(p.name());
        // The value's type comes from the routine's parameter entry, not from the query.
        if (!fits(e->valor, e->tipoDados))
            throw LabelError(QStringLiteral("Atenção Problemas no parâmetro ") + p.name() + QStringLiteral(" com valor ")
                             + e->valor.toString() + QStringLiteral(" e tipo de dados ") + QString::number(int(e->tipoDados)));
        p.setDataType(e->tipoDados);
        p.setValue(converted(e->valor, e->tipoDados));
    }
    dados.open();
    // Each data row sends one label and records one use of the layout; a query with no rows prints
    // nothing and still returns true.
    for (dados.first(); !dados.eof(); dados.next()) {
        enviarImpressora(fillLabel(modelo, dados), porta, options);
        module::registrarUsoLayout(databaseName, idLayout);
    }
    return true;
}

} // namespace zanto::labels
