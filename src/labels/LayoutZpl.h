#pragma once
#include "labels/PrinterPort.h"
#include "labels/TParametrosEtiqueta.h"

#include "db/ModuleDatabaseName.h"

#include <QString>

namespace zanto::db { class Query; }

namespace zanto::labels {

// Prints every label of a template layout (NOVO_LAYOUT = 1) on a printer port: the data SQL
// (the layout's own, or `sqlSubstituto` when not empty, with the same parameters) gives one
// label per row, the template is the one of the station's printer resolution (or
// `resolucaoSubstituta` when not empty). Each row sent records the use of the layout. Checks
// raise LabelError with the operator's message; database and port errors pass through.
// Statements run on `databaseName`.
bool imprimirLayoutZPL(const TParametrosEtiquetaList& parametros, const QString& porta, const QString& sqlSubstituto,
                       double idLayout, const QString& resolucaoSubstituta, const TransportOptions& options = {},
                       const QString& databaseName = db::kDataBase);

// The station's printer resolution code ("1" 203, "2" 300, "3" 600 dpi); "1" without a row.
QString printerResolutionCode(const QString& databaseName = db::kDataBase);
// The dots per inch of a resolution code (203 for any code but "2" and "3").
int resolutionDpi(const QString& codigo);

// A template layout's data SQL and its template for a resolution code (empty for a code other
// than "1", "2" and "3"); the layout's checks raise LabelError as imprimirLayoutZPL's do.
struct ZplLayout {
    QString sql;
    QString templ;
};
ZplLayout readZplLayout(double idLayout, const QString& codigo, const QString& databaseName = db::kDataBase);
// The label of the current row of `dados` (empty without a template).
QString fillLabel(const QString& modelo, const db::Query& dados);

} // namespace zanto::labels
