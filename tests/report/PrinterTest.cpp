#include "report/DataSource.h"
#include "report/Engine.h"
#include "support/CupsQueueFixture.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanto::report;

namespace {

// What a report sends to the printer arrives at this test's listener.
class ReportPrinterTest : public zanto::test::CupsQueueFixture {
protected:
    ReportPrinterTest() : CupsQueueFixture(QStringLiteral("Relatorio_Zanto")) {}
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
