#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace zanto::framework {

// Where errors of button and menu actions go: the application's error handler, the object in the
// application property of the host contract (the module installs its error dialog there); without
// one, a plain critical message box shows the text. A silent abort (db::Abort) reports nothing.
class TratadorErros {
public:
    // Runs an action; an exception it raises is reported instead of crossing the event loop.
    static void executar(QWidget* parent, const std::function<void()>& acao);
    // Reports the exception being handled (call inside a catch block).
    static void reportarAtual(QWidget* parent);
};

} // namespace zanto::framework
