/*
 * Shows each device warning as a modal warning box with a single OK button and no parent window.
 */
#include "devices/NotificadorCaixaMensagem.h"

#include <QMessageBox>

namespace zanto::devices {

void NotificadorCaixaMensagem::advertencia(const QString& texto, const QString& titulo)
{
    QMessageBox::warning(nullptr, titulo, texto, QMessageBox::Ok);
}

} // namespace zanto::devices
