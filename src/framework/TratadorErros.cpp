/*
 * Turns an exception from a UI action into a report. reportarAtual rethrows the current exception
 * to sort it by type and turn it into text. It passes the text to the application's handler
 * object, or to a critical message box when there is none.
 */
#include "framework/TratadorErros.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "zanto/host_api.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <exception>

namespace zanto::framework {

void TratadorErros::executar(QWidget* parent, const std::function<void()>& acao)
{
    try {
        acao();
    } catch (...) {
        reportarAtual(parent);
    }
}

void TratadorErros::reportarAtual(QWidget* parent)
{
    QString texto;
    try {
        // Rethrowing needs an exception in flight, so this is only valid inside a catch block.
        throw;
    } catch (const db::Abort&) {
        // Abort is caught first, so it returns before any text or dialog.
        return;
    } catch (const db::DbError& e) {
        texto = e.message();
    } catch (const std::exception& e) {
        texto = QString::fromUtf8(e.what());
    } catch (...) {
        texto = QCoreApplication::translate("TratadorErros", "Erro desconhecido");
    }
    QObject* handler = qApp ? qApp->property(ZANTO_EXCEPTION_HANDLER_PROPERTY).value<QObject*>() : nullptr;
    // invokeMethod returns false when the handler has no invokable handleException(QString); the
    // message box is the fallback.
    if (handler && QMetaObject::invokeMethod(handler, "handleException", Qt::DirectConnection, Q_ARG(QString, texto))) return;
    QMessageBox::critical(parent, QCoreApplication::translate("TratadorErros", "Erro"), texto);
}

} // namespace zanto::framework
