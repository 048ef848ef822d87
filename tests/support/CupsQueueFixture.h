#pragma once
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <memory>

namespace zanto::test {

// A queue on the print scheduler the test run started (./test.sh sets ZANTO_TEST_CUPS_SERVER),
// named with the given prefix, whose device is a socket to a listener of this test: what is sent
// to the queue arrives here. Removed at the end; the test skips when there is no scheduler.
class CupsQueueFixture : public ::testing::Test {
protected:
    explicit CupsQueueFixture(QString prefixo) : m_prefixo(std::move(prefixo)) {}

    void SetUp() override
    {
        const QByteArray servidor = qgetenv("ZANTO_TEST_CUPS_SERVER");
        if (servidor.isEmpty()) GTEST_SKIP() << "no print scheduler for this run (./test.sh starts one and sets ZANTO_TEST_CUPS_SERVER)";
        m_lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        if (m_lpadmin.isEmpty()) GTEST_SKIP() << "lpadmin (cups-client) is not installed";
        // Our CUPS calls and Qt's print support ask the scheduler that CUPS_SERVER names; read
        // again, should an earlier test have asked the default one.
        qputenv("CUPS_SERVER", servidor);
        cupsSetServer(nullptr);
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        m_fila = QStringLiteral("%1_%2").arg(m_prefixo).arg(QCoreApplication::applicationPid());
        ASSERT_TRUE(lpadmin({QStringLiteral("-p"), m_fila, QStringLiteral("-E"), QStringLiteral("-v"),
                             QStringLiteral("socket://127.0.0.1:%1").arg(m_server.serverPort())}));
    }
    void TearDown() override
    {
        if (!m_fila.isEmpty()) lpadmin({QStringLiteral("-x"), m_fila});
    }
    bool lpadmin(const QStringList& args)
    {
        QProcess p;
        p.start(m_lpadmin, args);
        const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok) ADD_FAILURE() << "lpadmin " << qPrintable(args.join(QLatin1Char(' '))) << ": " << p.readAllStandardError().constData();
        return ok;
    }
    // The next job the queue's device receives; empty after 30 s without one.
    QByteArray proximoJob()
    {
        if (!m_server.hasPendingConnections() && !m_server.waitForNewConnection(30000)) return {};
        std::unique_ptr<QTcpSocket> s(m_server.nextPendingConnection());
        QByteArray data;
        while (s->state() == QAbstractSocket::ConnectedState) {
            if (!s->waitForReadyRead(10000)) break;
            data += s->readAll();
        }
        return data + s->readAll();
    }

    QTcpServer m_server;
    QString m_lpadmin;
    QString m_prefixo;
    QString m_fila;
};

} // namespace zanto::test
