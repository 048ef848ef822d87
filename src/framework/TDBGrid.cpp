/*
 * Only a constructor; other code tells this grid apart by its type.
 */
#include "framework/TDBGrid.h"

namespace zanto::framework {

TDBGrid::TDBGrid(const QString& name, QWidget* parent) : TGradeDados(name, parent) {}

} // namespace zanto::framework
