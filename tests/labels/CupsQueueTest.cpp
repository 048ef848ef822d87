#include "labels/LabelError.h"
#include "labels/PrinterPort.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <memory>

using namespace zanto::labels;

namespace {

// A raw queue named with "Generic" on the scheduler the test run started, whose device is a
// socket to a listener of this test. Removed at the end.
class CupsQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray servidor = qgetenv("ZANTO_TEST_CUPS_SERVER");
        if (servidor.isEmpty()) GTEST_SKIP() << "no print scheduler for this run (./test.sh starts one and sets ZANTO_TEST_CUPS_SERVER)";
        m_lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        if (m_lpadmin.isEmpty()) GTEST_SKIP() << "lpadmin (cups-client) is not installed";
        // Only this process talks to that scheduler (read again, should an earlier test have
        // asked the default one).
        qputenv("CUPS_SERVER", servidor);
        cupsSetServer(nullptr);
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        m_fila = QStringLiteral("Generic_Zanto_%1").arg(QCoreApplication::applicationPid());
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
    // The next job the queue's device receives.
    QByteArray proximoJob()
    {
        if (!m_server.hasPendingConnections() && !m_server.waitForNewConnection(30000)) return "<no job>";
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
    QString m_fila;
};

// GENERIC (any case) is one raw job: the bytes reach the printer as they were sent, in UTF-8,
// without a line break added; a queue that refuses jobs is reported like any other failure.
TEST_F(CupsQueueTest, GenericJobsArriveUnchangedAndARefusalIsReported)
{
    const QString etiqueta = QStringLiteral("^XA^CI28\r\n^FO10,10^A0N,30,30^FH^FDAçougue _5E ~ 100%^FS\n^XZ");
    enviarImpressora(etiqueta, QStringLiteral("generic"));
    EXPECT_EQ(proximoJob(), etiqueta.toUtf8());

    ASSERT_TRUE(lpadmin({QStringLiteral("-p"), m_fila, QStringLiteral("-o"), QStringLiteral("printer-is-accepting-jobs=false")}));
    try {
        enviarImpressora(etiqueta, QStringLiteral("GENERIC"));
        ADD_FAILURE() << "a refused job was not reported";
    } catch (const LabelError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Problemas ao abrir conexão com a porta GENERIC da impressora !"));
        EXPECT_FALSE(e.detail().isEmpty());
    }
}

} // namespace
