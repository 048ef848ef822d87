#include "host/HostApplication.h"
#include "db/Query.h"
#include "zanto/host_api.h"

#include <QMessageBox>

namespace zanto::host {

namespace {

// The plain report: modal, but without a loop of its own, since it is shown from inside the
// delivery of the event that failed, which must be allowed to finish.
void mostrarErro(const QString& texto)
{
    auto* caixa = new QMessageBox(QMessageBox::Critical, QStringLiteral("Erro"), texto, QMessageBox::Ok);
    caixa->setObjectName(QStringLiteral("ErroNaoTratado"));
    caixa->setAttribute(Qt::WA_DeleteOnClose);
    caixa->setWindowModality(Qt::ApplicationModal);
    caixa->show();
}

} // namespace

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
            mostrarErro(QString::fromUtf8(e.what()));
        } catch (...) {
            mostrarErro(message);
        }
        reporting = false;
        return;
    }
    mostrarErro(message);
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
