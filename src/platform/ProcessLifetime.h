#pragma once
#include <QObject>

class QProcess;
class QSocketNotifier;

namespace zanto::platform {

// How a program and the helpers it starts end together.
class ProcessLifetime
{
public:
    // The child started by `process` gets SIGTERM when this process ends in any way, SIGKILL
    // and a power cut's restart aside, so that no helper is left listening under init. Call it
    // before start(). Does nothing where the system cannot do it.
    static void endWithParent(QProcess& process);
};

// SIGTERM, SIGINT and SIGHUP turned into a signal of the event loop, so that a program ends
// from them as it does from a close: destructors run, children are ended, settings put back.
// One instance per process; the handlers are installed while it lives and the default ones
// are put back when it goes. A second signal while the first is handled ends the process at
// once, as an impatient operator expects.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Whether the handlers are in place (false where the system has no such signals).
    bool active() const { return m_notifier != nullptr; }
    // "SIGTERM", "SIGINT", "SIGHUP".
    static QString name(int signalNumber);

Q_SIGNALS:
    void received(int signalNumber);

private:
    void ler();
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace zanto::platform
