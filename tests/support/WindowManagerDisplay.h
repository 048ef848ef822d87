#pragma once
// A display of the test's own with a real window manager: Xvfb on a free display number and
// openbox on it, for the cases whose fault only a window manager shows (stacking, focus). Both
// are ended when the object goes; every wait has a deadline.
#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QThread>

#include <memory>

namespace zanto::test {

class WindowManagerDisplay
{
public:
    // Xvfb and openbox are installed by scripts/install-deps.sh; elsewhere the cases skip.
    static bool available()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
               && !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()
               && !QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty();
    }

    ~WindowManagerDisplay() { stop(); }

    // Starts both within the deadline; false with error() otherwise (nothing left running).
    bool start(const QString& screen = QStringLiteral("1366x768x24"), int deadlineMs = 20000)
    {
        QDeadlineTimer limite(deadlineMs);
        for (int n = 90; n < 190 && !limite.hasExpired(); ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) continue;
            m_xvfb = std::make_unique<QProcess>();
            m_xvfb->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_xvfb->start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"), screen,
                                                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!m_xvfb->waitForStarted(5000)) break;
            // Up once its socket is there; another run may have taken the number meanwhile.
            while (!limite.hasExpired() && m_xvfb->state() == QProcess::Running && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                QThread::msleep(20);
            if (m_xvfb->state() != QProcess::Running) continue;
            // Ours only when its lock names our server (a run beside this one may hold the number).
            QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(n));
            if (!lock.open(QIODevice::ReadOnly) || lock.readAll().trimmed().toLongLong() != m_xvfb->processId()) {
                stop();
                continue;
            }
            m_display = QStringLiteral(":%1").arg(n);
            break;
        }
        if (m_display.isEmpty()) return falhar(QStringLiteral("Xvfb did not start"));
        m_wm = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_wm->setProcessEnvironment(env);
        m_wm->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_wm->waitForStarted(5000)) return falhar(QStringLiteral("openbox did not start"));
        // Managing once it announces itself on the root window.
        while (!limite.hasExpired()) {
            if (m_wm->state() != QProcess::Running) return falhar(QStringLiteral("openbox ended"));
            if (xprop({QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}).contains(QLatin1String("window id"))) return true;
            QThread::msleep(50);
        }
        return falhar(QStringLiteral("openbox did not take the display in time"));
    }

    void stop()
    {
        for (auto* p : {m_wm.get(), m_xvfb.get()}) {
            if (!p || p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        m_wm.reset();
        m_xvfb.reset();
    }

    QString display() const { return m_display; }
    QString error() const { return m_erro; }

    // The managed windows from the bottom of the stack to its top.
    QList<quint64> stacking() const
    {
        QList<quint64> ids;
        const QString saida = xprop({QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
        for (auto it = hex.globalMatch(saida); it.hasNext();) ids << it.next().captured().toULongLong(nullptr, 16);
        return ids;
    }
    // A window's property as xprop prints it.
    QString property(quint64 window, const QString& name) const
    {
        return xprop({QStringLiteral("-id"), QString::number(window), name});
    }

    QString xprop(const QStringList& args) const
    {
        QProcess p;
        p.start(QStringLiteral("xprop"), QStringList{QStringLiteral("-display"), m_display} + args);
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(1000);
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private:
    bool falhar(const QString& motivo)
    {
        m_erro = motivo;
        stop();
        m_display.clear();
        return false;
    }

    std::unique_ptr<QProcess> m_xvfb;
    std::unique_ptr<QProcess> m_wm;
    QString m_display;
    QString m_erro;
};

} // namespace zanto::test
