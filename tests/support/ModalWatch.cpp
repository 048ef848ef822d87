/*
 * Keeps modal windows from hanging the test suite. One shared Guard holds the per-case poll timer,
 * the pending watchers and the current deadline. The gtest listener, appended only once, polls
 * every 200 ms during each case. When the same modal window stays active past the deadline, it
 * fails the case and closes the modal windows; at the end of the case it deletes the poll and any
 * pending watchers and resets the deadline. quandoModal polls every 5 ms for an accepted modal
 * window and runs its action once. Everything is driven by timers, so an event loop must be
 * running.
 */
#include "support/ModalWatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

namespace zanto::test {

namespace {

struct Guard {
    QList<QPointer<QTimer>> watchers;
    QPointer<QTimer> poll;
    QPointer<QWidget> open;
    QElapsedTimer openSince;
    // Changed by prazoJanelasModais and reset to kModalDeadlineMs when each case starts and ends.
    int deadlineMs = kModalDeadlineMs;
};

Guard& guard()
{
    static Guard g;
    return g;
}

QString describe(QWidget* w)
{
    if (!w) return QStringLiteral("none");
    QString s = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) s += QLatin1Char(' ') + w->objectName();
    if (!w->windowTitle().isEmpty()) s += QStringLiteral(" \"") + w->windowTitle() + QLatin1Char('"');
    return s;
}

class CaseGuard : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        Guard& g = guard();
        g.deadlineMs = kModalDeadlineMs;
        g.open = nullptr;
        auto* poll = new QTimer(qApp);
        poll->setInterval(200);
        QObject::connect(poll, &QTimer::timeout, poll, [] {
            Guard& g = guard();
            QWidget* m = QApplication::activeModalWidget();
            // Any change of the active modal window, closing to none included, restarts the clock.
            // With 60000 ms and a 200 ms poll, one window that stays on top is failed at the first
            // tick after 60 s.
            if (m != g.open) {
                g.open = m;
                g.openSince.start();
                return;
            }
            if (m && g.openSince.elapsed() > g.deadlineMs) {
                ADD_FAILURE() << "a modal window was still open after " << g.deadlineMs / 1000 << " s: "
                              << describe(m).toStdString();
                // Clearing open makes the next tick treat whatever remains as newly opened, with a
                // fresh clock.
                g.open = nullptr;
                fecharJanelasModais();
            }
        });
        poll->start();
        g.poll = poll;
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        Guard& g = guard();
        // Watchers that already fired removed themselves with deleteLater, so their QPointer is
        // null and deleting it does nothing.
        delete g.poll.data();
        // A watcher left waiting must not act on a later case's windows.
        for (const QPointer<QTimer>& t : g.watchers)
            delete t.data();
        g.watchers.clear();
        g.deadlineMs = kModalDeadlineMs;
    }
};

} // namespace

void instalarGuardaModal()
{
    // Repeated calls must not append a second listener; gtest owns the one appended.
    static bool installed = false;
    if (installed) return;
    installed = true;
    ::testing::UnitTest::GetInstance()->listeners().Append(new CaseGuard);
}

void prazoJanelasModais(int ms)
{
    guard().deadlineMs = ms;
}

void fecharJanelasModais()
{
    // A window whose close opens another (a guard asking to save) gets that one closed too.
    for (int i = 0; i < 20; ++i) {
        QWidget* m = QApplication::activeModalWidget();
        if (!m) return;
        if (auto* d = qobject_cast<QDialog*>(m)) d->done(QDialog::Rejected);
        else m->close();
        // Hiding is the last resort when the close was refused; if the window is still on top,
        // stop rather than spin on it.
        if (QApplication::activeModalWidget() == m) m->hide();
        if (QApplication::activeModalWidget() == m) return;
    }
}

void quandoModal(std::function<bool(QWidget*)> aceita, std::function<void(QWidget*)> acao, const QString& oQue)
{
    Guard& g = guard();
    // Taken at call time, so a later prazoJanelasModais affects only watchers created after it.
    const int deadline = g.deadlineMs;
    auto waiting = std::make_shared<QElapsedTimer>();
    auto activating = std::make_shared<QElapsedTimer>();
    waiting->start();
    auto* timer = new QTimer(qApp);
    // Kept so OnTestEnd can delete it if it is still waiting.
    g.watchers << timer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* m = QApplication::activeModalWidget();
        if (m && m->isVisible() && aceita(m)) {
            // Keys reach the window's shortcuts only once it is active.
            if (!m->isActiveWindow()) {
                if (!activating->isValid()) activating->start();
                // After 1 s of failed activation the action runs anyway.
                if (activating->elapsed() < 1000) {
                    m->activateWindow();
                    return;
                }
            }
            timer->stop();
            // deleteLater, because this runs inside the timer's own timeout slot.
            timer->deleteLater();
            acao(m);
            return;
        }
        if (waiting->elapsed() > deadline) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no " << (oQue.isEmpty() ? std::string("awaited modal window") : oQue.toStdString()) << " within "
                          << deadline / 1000 << " s (open: " << describe(m).toStdString() << ")";
            fecharJanelasModais();
        }
    });
    timer->start();
}

void responderMensagem(QMessageBox::StandardButton botao, QString* texto)
{
    quandoModal<QMessageBox>([botao, texto](QMessageBox* m) {
        if (texto) *texto = m->text();
        // A box without the requested button is rejected instead.
        if (QAbstractButton* b = m->button(botao)) b->click();
        else m->reject();
    });
}

} // namespace zanto::test
