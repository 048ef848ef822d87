#include "framework/TratadorErros.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <exception>

namespace zanto::framework {

namespace {
TratadorErros::Handler& handler()
{
    static TratadorErros::Handler h;
    return h;
}
} // namespace

void TratadorErros::setHandler(Handler h) { handler() = std::move(h); }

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
        throw;
    } catch (const db::Abort&) {
        return;
    } catch (const db::DbError& e) {
        texto = e.message();
    } catch (const std::exception& e) {
        texto = QString::fromUtf8(e.what());
    } catch (...) {
        texto = QCoreApplication::translate("TratadorErros", "Erro desconhecido");
    }
    if (handler()) handler()(texto, parent);
    else QMessageBox::critical(parent, QCoreApplication::translate("TratadorErros", "Erro"), texto);
}

} // namespace zanto::framework
