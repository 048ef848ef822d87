#pragma once
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace zanto::test {

// A PostgreSQL server of the test's own, which the test may stop and start again on the same
// port (the shared server of the run must stay up for the other tests). Started through the
// project's cluster script; not available where the script cannot run a server.
class OwnPgServer {
public:
    OwnPgServer()
    {
        QString fonte = qEnvironmentVariable("ZANTO_SOURCE_DIR");
        if (fonte.isEmpty()) {
            // Written by the build next to the test programs.
            QFile f(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zanto-source-dir")));
            if (f.open(QIODevice::ReadOnly)) fonte = QString::fromUtf8(f.readAll()).trimmed();
        }
        if (fonte.isEmpty() || !m_pasta.isValid()) return;
        m_script = QDir(fonte).filePath(QStringLiteral("scripts/pg-cluster.sh"));
        // The server runs as its own system user, which must reach the cluster's folder.
        QFile::setPermissions(m_pasta.path(), QFile::permissions(m_pasta.path()) | QFile::ExeGroup | QFile::ExeOther);
        m_dir = m_pasta.filePath(QStringLiteral("c"));
        QString saida;
        if (run(QStringLiteral("start"), &saida)) m_url = saida.trimmed();
    }
    ~OwnPgServer()
    {
        if (!m_url.isEmpty()) run(QStringLiteral("stop"));
    }
    OwnPgServer(const OwnPgServer&) = delete;
    OwnPgServer& operator=(const OwnPgServer&) = delete;

    // Empty when no server could be started.
    const QString& url() const { return m_url; }
    // What the script said when it failed.
    const QString& error() const { return m_erro; }
    bool halt() { return run(QStringLiteral("halt")); }
    bool resume() { return run(QStringLiteral("resume")); }

private:
    bool run(const QString& comando, QString* saida = nullptr)
    {
        QProcess p;
        p.start(QStringLiteral("bash"), {m_script, comando, m_dir});
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return false;
        }
        if (saida) *saida = QString::fromUtf8(p.readAllStandardOutput());
        m_erro = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir m_pasta;
    QString m_script;
    QString m_dir;
    QString m_url;
    QString m_erro;
};

} // namespace zanto::test
