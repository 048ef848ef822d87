#pragma once
#include "labels/PrinterPort.h"
#include "labels/TParametrosEtiqueta.h"

#include "db/ModuleDatabaseName.h"

#include <QString>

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

} // namespace zanto::labels
