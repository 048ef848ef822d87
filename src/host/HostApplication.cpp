#include "host/HostApplication.h"
#include "db/Query.h"
#include "zanto/host_api.h"

#include <QMessageBox>
#include <QPointer>

namespace zanto::host {

HostApplication::HostApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void HostApplication::reportError(const QString& message)
{
    static bool reporting = false;
    QObject* handler = qApp ? qApp->property(ZANTO_EXCEPTION_HANDLER_PROPERTY).value<QObject*>() : nullptr;
    if (handler && !reporting) {
        reporting = true;
        try {
            QMetaObject::invokeMethod(handler, "handleException", Qt::DirectConnection, Q_ARG(QString, message));
        } catch (const std::exception& e) {
            // The handler itself failed (e.g. the connection is gone): the plain report.
            QMessageBox::critical(nullptr, QStringLiteral("Erro"), QString::fromUtf8(e.what()));
        } catch (...) {
            QMessageBox::critical(nullptr, QStringLiteral("Erro"), message);
        }
        reporting = false;
        return;
    }
    QMessageBox::critical(nullptr, QStringLiteral("Erro"), message);
}

bool HostApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::Abort&) {
        // A silent abort: the message was already shown.
    } catch (const std::exception& e) {
        reportError(QString::fromUtf8(e.what()));
    } catch (...) {
        reportError(QStringLiteral("Erro desconhecido."));
    }
    return false;
}

} // namespace zanto::host
