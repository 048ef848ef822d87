#include "framework/NotificadorCaixaMensagem.h"

#include <QMessageBox>

namespace zanto::framework {

void NotificadorCaixaMensagem::advertencia(const QString& texto, const QString& titulo)
{
    // Warnings come from inside a device link's handling: the box must not run a loop of its
    // own there, or the link's timers and readings would run under a handler not yet finished.
    auto* caixa = new QMessageBox(QMessageBox::Warning, titulo, texto, QMessageBox::Ok);
    caixa->setObjectName(QStringLiteral("AvisoDispositivo"));
    caixa->setAttribute(Qt::WA_DeleteOnClose);
    caixa->setWindowModality(Qt::ApplicationModal);
    caixa->show();
}

} // namespace zanto::framework
