#include "framework/NotificadorCaixaMensagem.h"

#include <QMessageBox>

namespace zanto::framework {

void NotificadorCaixaMensagem::advertencia(const QString& texto, const QString& titulo)
{
    QMessageBox::warning(nullptr, titulo, texto, QMessageBox::Ok);
}

} // namespace zanto::framework
