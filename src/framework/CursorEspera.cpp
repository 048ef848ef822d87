/*
 * Shows the wait cursor from construction until destruction.
 */
#include "framework/CursorEspera.h"

#include <QApplication>

namespace zanto::framework {

CursorEspera::CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
CursorEspera::~CursorEspera() { QApplication::restoreOverrideCursor(); }

} // namespace zanto::framework
