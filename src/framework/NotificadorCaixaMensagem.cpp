#include "framework/NotificadorCaixaMensagem.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace zanto::framework {

void NotificadorCaixaMensagem::advertencia(const QString& texto, const QString& titulo)
{
    // Warnings come from inside a device link's handling: the box must not run a loop of its
    // own there, or the link's timers and readings would run under a handler not yet finished.
    // It opens once the event at hand is done: a screen opening its ports warns before it is
    // itself shown, and a box shown then would stay behind it while the screen took the keys.
    // Then it belongs to the window on top (its transient parent), in front of it and modal above it.
    QTimer::singleShot(0, qApp, [texto, titulo] {
        QWidget* dono = QApplication::activeModalWidget();
        if (!dono) dono = QApplication::activeWindow();
        auto* caixa = new QMessageBox(QMessageBox::Warning, titulo, texto, QMessageBox::Ok, dono);
        caixa->setObjectName(QStringLiteral("AvisoDispositivo"));
        caixa->setAttribute(Qt::WA_DeleteOnClose);
        caixa->setWindowModality(Qt::ApplicationModal);
        caixa->show();
    });
}

} // namespace zanto::framework
