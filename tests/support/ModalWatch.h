#pragma once
#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <functional>

// Driving dialogs shown with exec(): the one place of the suite that waits for a modal window.
// A watcher waits for its dialog until a deadline; at the deadline it fails the running case
// and closes whatever modal window is open, so that no case can hang on a dialog.
namespace zanto::test {

// How long a watcher waits for its dialog, and how long any modal window may stay open in the
// running case. Generous, so that a loaded machine does not fail a sound case.
constexpr int kModalDeadlineMs = 60000;

// Runs `acao` on the next modal window for which `aceita` is true, from the event loop.
// `oQue` names the awaited window in the failure at the deadline.
void quandoModal(std::function<bool(QWidget*)> aceita, std::function<void(QWidget*)> acao, const QString& oQue = {});

template <class T>
void quandoModal(std::function<void(T*)> acao)
{
    quandoModal([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                [acao](QWidget* w) { acao(qobject_cast<T*>(w)); }, QString::fromLatin1(T::staticMetaObject.className()));
}

// Answers the next message box with a button and keeps its text.
void responderMensagem(QMessageBox::StandardButton botao, QString* texto = nullptr);

// A case that keeps a modal window open on purpose for longer than kModalDeadlineMs: the
// deadline of its watchers and of any window left open, for the rest of the case.
void prazoJanelasModais(int ms);

// Closes every open modal window (the innermost first).
void fecharJanelasModais();

// Installs the per-case guard (called by the test main): watchers still waiting when a case
// ends are dropped, and a modal window left open past the deadline fails the case and is closed.
void instalarGuardaModal();

} // namespace zanto::test
