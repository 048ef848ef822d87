#include "report/DataSource.h"
#include "report/Engine.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <memory>

using namespace zanto::report;

namespace {

// A queue on the scheduler the test run started, whose device is a socket to a listener of this
// test: what a report sends to the printer arrives here. Removed at the end.
class ReportPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray servidor = qgetenv("ZANTO_TEST_CUPS_SERVER");
        if (servidor.isEmpty()) GTEST_SKIP() << "no print scheduler for this run (./test.sh starts one and sets ZANTO_TEST_CUPS_SERVER)";
        m_lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        if (m_lpadmin.isEmpty()) GTEST_SKIP() << "lpadmin (cups-client) is not installed";
        // Qt's print support asks the scheduler that CUPS_SERVER names; read again, should an
        // earlier test have asked the default one.
        qputenv("CUPS_SERVER", servidor);
        cupsSetServer(nullptr);
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        m_fila = QStringLiteral("Relatorio_Zanto_%1").arg(QCoreApplication::applicationPid());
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
    QString m_fila;
};

// A two-page report painted on a QPrinter that names the queue reaches the printer as one job
// holding the report: its texts and its "page N of M" on each page.
TEST_F(ReportPrinterTest, AReportPrintedOnAQueueArrivesAsOneJobWithItsPages)
{
    TableDataSource linhas({QStringLiteral("ID"), QStringLiteral("VALOR")});
    for (int i = 1; i <= 30; ++i) linhas.append({i, i * 1000.5});
    Report r;
    r.title = QStringLiteral("Relação de teste");
    r.data = &linhas;
    r.printTime = QDateTime(QDate(2026, 12, 15), QTime(8, 5, 9));
    r.pageHeader.height = 20;
    r.pageHeader.add(Element::label(QStringLiteral("Titulo"), {0, 0, 100, 8}, QStringLiteral("Relação")));
    r.pageFooter.height = 10;
    r.pageFooter.add(Element::sysData(QStringLiteral("Pagina"), {120, 0, 70, 5}, Element::Sys::PageNofM));
    r.detail.height = 10;
    r.detail.add(Element::dataText(QStringLiteral("ID"), {0, 0, 20, 5}, QStringLiteral("ID")));
    r.detail.add(Element::dataText(QStringLiteral("VALOR"), {30, 0, 40, 5}, QStringLiteral("VALOR"), QStringLiteral("#,0.00;-#,0.00"), Qt::AlignRight));
    const Layout layout = Engine(r).run();
    ASSERT_EQ(layout.pages.size(), 2);

    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPrinterName(m_fila);
    // A queue Qt does not know turns the printer into a PDF file writer without a word.
    ASSERT_EQ(impressora.outputFormat(), QPrinter::NativeFormat) << "Qt's print support does not list the queue " << qPrintable(m_fila);
    impressora.setDocName(r.title);
    Engine::setPageLayout(layout, impressora);
    ASSERT_TRUE(Engine::paint(layout, impressora));

    const QByteArray job = proximoJob();
    ASSERT_FALSE(job.isEmpty()) << "no job reached the queue's device";
    ASSERT_TRUE(job.startsWith("%PDF") || job.startsWith("%!")) << "not PDF or PostScript: " << job.left(16).toHex().constData();
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty() || !job.startsWith("%PDF")) return;
    QTemporaryDir dir;
    QFile arquivo(dir.filePath(QStringLiteral("job.pdf")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(job);
    arquivo.close();
    QProcess proc;
    proc.start(pdftotext, {QStringLiteral("-layout"), arquivo.fileName(), QStringLiteral("-")});
    ASSERT_TRUE(proc.waitForFinished(30000));
    const QStringList paginas = QString::fromUtf8(proc.readAllStandardOutput()).split(QChar(u'\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 2);
    for (int p = 0; p < 2; ++p) {
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("Relação"))) << "page " << p + 1;
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("Página %1 de 2").arg(p + 1))) << "page " << p + 1;
    }
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("30.015,00")));
}

} // namespace
