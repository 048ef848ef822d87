#include "FrameworkTestSupport.h"
#include "PhTestSupport.h"
#include "core/U_ZANTO.h"
#include "framework/TSpeedButton.h"
#include "ph/ChamberOpeningController.h"
#include "ph/TF_DigitacaoPH.h"
#include "ph/TF_DigitacaoPHPlanilhaPreenchida.h"
#include "report/PrintJob.h"
#include "support/CupsQueueFixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace zanto;
using zanto::test::TestDb;

namespace {

// "&Imprime" of the sheet dialog sends the report to the station's default printer, here a
// queue of the test run's print scheduler whose device is this test's listener.
class SheetPrinterTest : public test::CupsQueueFixture, public ::testing::WithParamInterface<TestDb::Backend> {
protected:
    SheetPrinterTest() : CupsQueueFixture(QStringLiteral("Planilha_Zanto")) {}
    void SetUp() override
    {
        CupsQueueFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The queue is this user's default printer while the test runs.
        m_printerAntes = qgetenv("PRINTER");
        m_tinhaPrinter = qEnvironmentVariableIsSet("PRINTER");
        qputenv("PRINTER", m_fila.toUtf8());
    }
    void TearDown() override
    {
        if (m_tinhaPrinter) qputenv("PRINTER", m_printerAntes);
        else qunsetenv("PRINTER");
        CupsQueueFixture::TearDown();
    }

    // The pages of the next job as text; empty when none came or it cannot be read.
    QStringList paginasDoJob()
    {
        const QByteArray job = proximoJob();
        EXPECT_TRUE(job.startsWith("%PDF")) << "not a PDF job: " << job.left(16).toHex().constData();
        QTemporaryDir dir;
        QFile arquivo(dir.filePath(QStringLiteral("job.pdf")));
        if (!arquivo.open(QIODevice::WriteOnly)) return {};
        arquivo.write(job);
        arquivo.close();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo.fileName(), QStringLiteral("-")});
        if (!p.waitForFinished(30000)) return {};
        return QString::fromUtf8(p.readAllStandardOutput()).split(QChar(u'\f'), Qt::SkipEmptyParts);
    }

    // The title the scheduler keeps for the last job of the queue.
    QString tituloDoUltimoJob()
    {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, m_fila.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
        QString titulo;
        int ultimo = -1;
        for (int i = 0; i < n; ++i)
            if (jobs[i].id > ultimo) {
                ultimo = jobs[i].id;
                titulo = QString::fromUtf8(jobs[i].title);
            }
        cupsFreeJobs(n, jobs);
        return titulo;
    }

    // The report made behind the dialog's progress has gone out (or stopped).
    static bool terminou(ph::TF_DigitacaoPHPlanilhaPreenchida& d)
    {
        return QTest::qWaitFor([&] { return !d.trabalho(); }, 60000);
    }

    // Jobs the scheduler holds for the queue, in any state.
    int jobsDaFila()
    {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, m_fila.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
        cupsFreeJobs(n, jobs);
        return n;
    }

    QByteArray m_printerAntes;
    bool m_tinhaPrinter = false;
};

// Both reports go to the printer as one job each, with every page naming its chamber; a
// chamber of 100 carcasses (200 halves) takes two pages of the pH map.
TEST_P(SheetPrinterTest, PrintSendsTheSheetsStraightToTheDefaultPrinter)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    auto base = test::plantaPh(GetParam(), 100);
    ZANTO_REQUIRE_DB(base);
    test::ErrosCapturados erros;
    ph::TF_DigitacaoPH tela;
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    tela.cxDateEdit1->setDate(TestDb::demoDay());
    ASSERT_EQ(tela.MainTable->recordCount(), 3);
    tela.controle()->selecionarTodos();
    tela.preenchido = 0;
    module::limparClausulaIn(0);
    for (double id : tela.controle()->marcados()) module::inserirClausulaIn(0, id);

    ph::TF_DigitacaoPHPlanilhaPreenchida d(tela, &tela);
    d.show();
    QTest::mouseClick(d.B_Imprime, Qt::LeftButton);
    ASSERT_TRUE(terminou(d));
    ASSERT_TRUE(erros.mensagens.isEmpty()) << erros.mensagens.join(QLatin1Char('\n')).toStdString();
    QStringList paginas = paginasDoJob();
    ASSERT_GE(paginas.size(), 6);
    QStringList camaras;
    for (int p = 0; p < paginas.size(); ++p) {
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("Mapa de Registro de pH em Meia Carcaça"))) << "page " << p + 1;
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(paginas.size()))) << "page " << p + 1;
        QString camara;
        for (const char* c : {"Câmara 11", "Câmara 12", "Câmara 13"})
            if (paginas[p].contains(QString::fromUtf8(c))) camara = QString::fromUtf8(c);
        EXPECT_FALSE(camara.isEmpty()) << "page " << p + 1 << " names no chamber";
        camaras << camara;
    }
    // Each chamber on pages of its own, in order, with its totals at the end.
    EXPECT_EQ(camaras.count(QStringLiteral("Câmara 11")), 2);
    EXPECT_EQ(camaras.count(QStringLiteral("Câmara 12")), 2);
    EXPECT_EQ(camaras.count(QStringLiteral("Câmara 13")), 2);
    QStringList ordenadas = camaras;
    std::sort(ordenadas.begin(), ordenadas.end());
    EXPECT_EQ(camaras, ordenadas);
    for (int p = 0; p < paginas.size(); ++p)
        EXPECT_EQ(paginas[p].contains(QStringLiteral("TOTAL DE CARCAÇAS:")), p == paginas.size() - 1 || camaras[p] != camaras[p + 1])
            << "page " << p + 1;
    EXPECT_EQ(tituloDoUltimoJob(), QStringLiteral("Mapa de Registro de pH em Meia Carcaça"));

    // The checking report, with its destination.
    QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    QTest::keyClicks(d.Edit1, QStringLiteral("ue"));
    QTest::mouseClick(d.B_Imprime, Qt::LeftButton);
    ASSERT_TRUE(terminou(d));
    ASSERT_TRUE(erros.mensagens.isEmpty()) << erros.mensagens.join(QLatin1Char('\n')).toStdString();
    paginas = paginasDoJob();
    ASSERT_GE(paginas.size(), 3);
    EXPECT_TRUE(paginas.first().contains(QStringLiteral("Checagem do PH das Carcaças")));
    EXPECT_TRUE(paginas.join(QString()).contains(QStringLiteral("Destino: UE")));
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("PSO 008")));
    EXPECT_EQ(tituloDoUltimoJob(), QStringLiteral("Checagem do PH das Carcaças"));
    // The pH map's own totals are back after the checking report went out.
    EXPECT_EQ(tela.relatorios().Q_Total->sql(), ph::ChamberOpeningReports().Q_Total->sql());
}

// A checking report that cannot reach a printer says so, and the pH map printed next counts
// by its own totals again.
TEST_P(SheetPrinterTest, APrintThatFailsSaysSoAndTheMapGetsItsTotalsBack)
{
    auto base = test::plantaPh(GetParam());
    ZANTO_REQUIRE_DB(base);
    test::ErrosCapturados erros;
    ph::TF_DigitacaoPH tela;
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    tela.cxDateEdit1->setDate(TestDb::demoDay());
    tela.controle()->selecionarTodos();
    tela.preenchido = 1;
    module::limparClausulaIn(0);
    for (double id : tela.controle()->marcados()) module::inserirClausulaIn(0, id);
    const QStringList totais = tela.relatorios().Q_Total->sql();

    ph::TF_DigitacaoPHPlanilhaPreenchida d(tela, &tela);
    d.show();
    QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    // A station that reaches no print scheduler has no printer at all.
    QTemporaryDir semServidor;
    const QByteArray servidor = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QDir(semServidor.path()).filePath(QStringLiteral("nenhum.sock")).toUtf8());
    cupsSetServer(nullptr);
    QTest::mouseClick(d.B_Imprime, Qt::LeftButton);
    qputenv("CUPS_SERVER", servidor);
    cupsSetServer(nullptr);
    ASSERT_EQ(erros.mensagens.size(), 1);
    EXPECT_EQ(erros.mensagens[0], QStringLiteral("Não foi possível imprimir o relatório"));
    EXPECT_EQ(tela.relatorios().Q_Total->sql(), totais);

    QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    QTest::mouseClick(d.B_Imprime, Qt::LeftButton);
    ASSERT_TRUE(terminou(d));
    EXPECT_EQ(erros.mensagens.size(), 1) << erros.mensagens.join(QLatin1Char('\n')).toStdString();
    const QByteArray job = proximoJob();
    EXPECT_TRUE(job.startsWith("%PDF"));
    EXPECT_EQ(tituloDoUltimoJob(), QStringLiteral("Mapa de Registro de pH em Meia Carcaça"));
}

// A long sheet prints behind a progress dialog: its Cancel, pressed with the second page
// painted, stops it before anything reaches the queue and gives the reports their queries back;
// run to its end, the dialog closes by itself and the job goes out whole.
TEST_P(SheetPrinterTest, CancelWhilePrintingSendsNothingToThePrinter)
{
    auto base = test::plantaPh(GetParam(), 100);
    ZANTO_REQUIRE_DB(base);
    test::ErrosCapturados erros;
    ph::TF_DigitacaoPH tela;
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    tela.cxDateEdit1->setDate(TestDb::demoDay());
    tela.controle()->selecionarTodos();
    tela.preenchido = 1;
    module::limparClausulaIn(0);
    for (double id : tela.controle()->marcados()) module::inserirClausulaIn(0, id);
    const QStringList totais = tela.relatorios().Q_Total->sql();

    ph::TF_DigitacaoPHPlanilhaPreenchida d(tela, &tela);
    d.show();
    QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    QTest::mouseClick(d.B_Imprime, Qt::LeftButton);
    QPointer<report::PrintJob> job = d.trabalho();
    ASSERT_TRUE(job);
    QPointer<QProgressDialog> dialogo = d.findChild<QProgressDialog*>(QStringLiteral("ProgressoRelatorio"));
    ASSERT_TRUE(dialogo);
    // Opened, not run: the report is made behind it.
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_EQ(dialogo->windowModality(), Qt::WindowModal);
    EXPECT_EQ(tela.relatorios().Q_Total->sql(), tela.relatorios().Q_TotalChecagem->sql());
    bool pintando = false;
    int maximo = -1;
    QObject::connect(job, &report::PrintJob::stageStarted, &d, [&](report::PrintJob::Stage e, int) {
        pintando = e == report::PrintJob::Stage::Painting;
    });
    QObject::connect(job, &report::PrintJob::progress, &d, [&](int feitos, int) {
        if (!pintando || feitos != 2 || !dialogo) return;
        maximo = dialogo->maximum();
        QTest::mouseClick(dialogo->findChild<QPushButton*>(), Qt::LeftButton);
    });
    ASSERT_TRUE(terminou(d));
    EXPECT_TRUE(job.isNull() || job->outcome() == report::PrintJob::Outcome::Cancelled);
    EXPECT_GE(maximo, 3) << "the dialog counts the pages";
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogo.isNull(); }, 30000));
    EXPECT_EQ(jobsDaFila(), 0);
    EXPECT_TRUE(erros.mensagens.isEmpty()) << erros.mensagens.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tela.relatorios().Q_Total->sql(), totais);

    QTest::mouseClick(d.B_Imprime, Qt::LeftButton);
    ASSERT_TRUE(terminou(d));
    EXPECT_TRUE(proximoJob().startsWith("%PDF"));
    EXPECT_EQ(jobsDaFila(), 1);
    EXPECT_EQ(tituloDoUltimoJob(), QStringLiteral("Checagem do PH das Carcaças"));
}

INSTANTIATE_TEST_SUITE_P(Backends, SheetPrinterTest, ZANTO_BACKENDS);

} // namespace
