#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace zanto::framework {

// Where errors of button and menu actions go. The module installs its error dialog; until then
// a plain critical message box shows the text. A silent abort (db::Abort) reports nothing.
class TratadorErros {
public:
    using Handler = std::function<void(const QString& mensagem, QWidget* parent)>;

    static void setHandler(Handler h);
    // Runs an action; an exception it raises is reported instead of crossing the event loop.
    static void executar(QWidget* parent, const std::function<void()>& acao);
    // Reports the exception being handled (call inside a catch block).
    static void reportarAtual(QWidget* parent);
};

} // namespace zanto::framework
