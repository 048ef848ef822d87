// Under a real window manager (openbox on an Xvfb display of the test's own): what only window
// stacking and the window system's key delivery show. The device warnings of an opening entry
// form come in front of the maximised form and hold its keys; the demo station's window comes
// in front of the client's main window when the client asks. Skipped where Xvfb or openbox is
// missing (scripts/install-deps.sh installs both).
#include "PhTestSupport.h"
#include "devices/Notificador.h"
#include "framework/NotificadorCaixaMensagem.h"
#include "host/DemoLink.h"
#include "ph/TF_DigitacaoPH.h"
#include "ph/TF_DigitacaoPHDetalhe.h"
#include "ph/WeighingController.h"
#include "framework/TDBGrid.h"
#include "framework/TSpeedButton.h"
#include "support/ModalWatch.h"
#include "support/WindowManagerDisplay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstring>

using namespace zanto;
using zanto::test::TestDb;
using zanto::test::WindowManagerDisplay;

namespace {

WindowManagerDisplay* g_tela = nullptr;

#define REQUIRE_WINDOW_MANAGER()                                                               \
    do {                                                                                       \
        if (!g_tela) GTEST_SKIP() << "Xvfb, openbox or xprop is missing";                      \
    } while (false)

// Where `janela` is in the stack, bottom first; -1 while it is not managed.
int posicao(const QList<quint64>& pilha, const QWidget* janela)
{
    return int(pilha.indexOf(quint64(janela->winId())));
}

class EntryFormUnderWindowManager : public ::testing::TestWithParam<TestDb::Backend>
{
protected:
    void SetUp() override
    {
        devices::Notificador::instalar(&notificador);
    }
    void TearDown() override { devices::Notificador::instalar(nullptr); }
    framework::NotificadorCaixaMensagem notificador;
};

// A station whose tag reader and pH meter are on ports that do not exist (and whose scale does
// not answer): the warnings of the opening come in front of the maximised entry form, and while they are open a real F1
// reaches no station command; once they are closed F1 opens the weighing.
TEST_P(EntryFormUnderWindowManager, DeviceWarningsComeInFrontOfTheFormAndHoldItsKeys)
{
    REQUIRE_WINDOW_MANAGER();
    auto base = test::plantaPh(GetParam(), 2);
    ZANTO_REQUIRE_DB(base);
    base->testDb().native(QStringLiteral("UPDATE zanto_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = '/dev/zanto-sem-leitor', "
                                         "utiliza_leitor_ph = 1, tipo_leitor_ph = 'S', porta_leitor_ph = '/dev/zanto-sem-medidor' "
                                         "WHERE estacao = 'TESTE'"));
    ph::TF_DigitacaoPH lista;
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista));
    lista.cxDateEdit1->setDate(TestDb::demoDay());
    ASSERT_GT(lista.MainTable->recordCount(), 0);

    bool rodou = false;
    // The first warning is the modal window on top; the form is behind it.
    const auto aviso = [](QWidget* w) { return qobject_cast<QMessageBox*>(w) && w->objectName() == QLatin1String("AvisoDispositivo"); };
    test::quandoModal(aviso, [&](QWidget*) {
        rodou = true;
        ph::TF_DigitacaoPHDetalhe* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<ph::TF_DigitacaoPHDetalhe*>(w); f && f->isVisible()) d = f;
        ASSERT_TRUE(d);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        QList<QMessageBox*> avisos;
        const auto visiveis = [&] {
            avisos.clear();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->objectName() == QLatin1String("AvisoDispositivo") && b->isVisible())
                    avisos << b;
            return avisos.size() >= 2;
        };
        ASSERT_TRUE(QTest::qWaitFor(visiveis, 20000)) << avisos.size();
        // Both managed and above the form, whichever the window manager stacked last.
        QList<quint64> pilha;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            pilha = g_tela->stacking();
            return posicao(pilha, d) >= 0
                   && std::all_of(avisos.begin(), avisos.end(), [&](QMessageBox* b) { return posicao(pilha, b) >= 0; });
        }, 20000));
        for (QMessageBox* b : avisos) {
            SCOPED_TRACE(b->text().toStdString());
            EXPECT_GT(posicao(pilha, b), posicao(pilha, d));
            EXPECT_TRUE(b->text().contains(QStringLiteral("não existe"))) << b->text().toStdString();
        }
        // A real key press, through the window system: not for the form while a warning is open.
        ASSERT_TRUE(d->btnAbrirPesagem->isEnabled());
        QTest::keyClick(d->windowHandle(), Qt::Key_F1);
        QCoreApplication::processEvents();
        EXPECT_FALSE(d->pesagem()->maquina.aberta());
        for (QMessageBox* b : avisos) b->button(QMessageBox::Ok)->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == d; }, 20000));
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        // With the warnings read, the same key works.
        QTest::keyClick(d->windowHandle(), Qt::Key_F1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->pesagem()->maquina.aberta(); }, 5000));
        if (d->pesagem()->maquina.aberta()) QTest::keyClick(d->windowHandle(), Qt::Key_F1);
        test::responderMensagem(QMessageBox::No);
        d->B_Sair->click();
    }, QStringLiteral("a device warning"));
    QTest::mouseClick(lista.B_Altera, Qt::LeftButton);
    EXPECT_TRUE(rodou);
}

INSTANTIATE_TEST_SUITE_P(Backends, EntryFormUnderWindowManager, ZANTO_BACKENDS);

// The demo station starts before the client's main window, which the window manager then puts
// on top; once the client says its window is up, the station's window comes in front of it.
TEST(DemoStationUnderWindowManager, TheStationWindowComesInFrontOfTheClientsWindow)
{
    REQUIRE_WINDOW_MANAGER();
    QProcess estacao;
    estacao.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), g_tela->display());
    estacao.setProcessEnvironment(env);
    estacao.start(QDir(ZANTO_BIN_DIR).filePath(QStringLiteral("zanto-demo-station")),
                  {QStringLiteral("--frames"), QStringLiteral("{\"CaracterInicio\":2,\"CaracterFim\":3,\"TamanhoString\":6}")});
    ASSERT_TRUE(estacao.waitForStarted(10000));
    QDeadlineTimer limite(20000);
    while (!estacao.canReadLine() && !limite.hasExpired() && estacao.state() == QProcess::Running) estacao.waitForReadyRead(100);
    const QString linha = QString::fromUtf8(estacao.readLine()).trimmed();
    ASSERT_TRUE(linha.startsWith(QLatin1String("listening on "))) << linha.toStdString();
    auto* s = new QLocalSocket;
    s->connectToServer(linha.mid(int(std::strlen("listening on "))));
    ASSERT_TRUE(s->waitForConnected(10000));
    host::DemoLink link(s);
    ASSERT_TRUE(link.waitFor(QStringLiteral("hello"), 10000));

    // The station's window: the managed window of its process.
    const auto janelaDaEstacao = [&]() -> quint64 {
        for (quint64 id : g_tela->stacking())
            if (g_tela->property(id, QStringLiteral("_NET_WM_PID")).contains(QString::number(estacao.processId()))) return id;
        return 0;
    };
    quint64 idEstacao = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (idEstacao = janelaDaEstacao()) != 0; }, 20000));

    QMainWindow principal;
    principal.resize(900, 560);
    principal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
    QList<quint64> pilha;
    ASSERT_TRUE(QTest::qWaitFor([&] { return posicao(pilha = g_tela->stacking(), &principal) >= 0; }, 20000));
    ASSERT_LT(pilha.indexOf(idEstacao), posicao(pilha, &principal)) << "the client's window was expected on top first";

    link.send({{QStringLiteral("type"), QStringLiteral("front")}});
    EXPECT_TRUE(QTest::qWaitFor([&] {
        pilha = g_tela->stacking();
        return pilha.indexOf(idEstacao) > posicao(pilha, &principal);
    }, 20000));

    estacao.terminate();
    if (!estacao.waitForFinished(10000)) {
        estacao.kill();
        estacao.waitForFinished(5000);
    }
}

} // namespace

int main(int argc, char** argv)
{
    bool listar = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listar = true;
    // Only a run of the cases needs the display.
    WindowManagerDisplay tela;
    if (!listar && WindowManagerDisplay::available()) {
        if (!tela.start()) {
            std::fprintf(stderr, "window manager display: %s\n", qPrintable(tela.error()));
            return 1;
        }
        g_tela = &tela;
        qputenv("DISPLAY", tela.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int rc = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        zanto::test::instalarGuardaModal();
        rc = RUN_ALL_TESTS();
    }
    g_tela = nullptr;
    tela.stop();
    return rc;
}
