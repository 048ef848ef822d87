// zanto-demo-station: the simulated station of `zanto-client --demo`, started by the client. It
// opens the simulated tag reader, pH meter and scale, prints "listening on <socket>" and shows
// its control window; it ends when the client that connected leaves.
#include "host/DemoControlWindow.h"
#include "host/DemoLink.h"
#include "host/DemoStationService.h"
#include "platform/CommandHelp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QJsonDocument>
#include <QTimer>

#include <cstdio>

using namespace zanto;
using zanto::platform::CommandHelp;

namespace {

const QString kOptions = QStringLiteral("Options");

const CommandHelp& help()
{
    static const CommandHelp h = [] {
        CommandHelp h;
        h.program = QStringLiteral("zanto-demo-station");
        h.summary = QStringLiteral("the simulated weighing station of the client's demo");
        h.synopsis = {QStringLiteral("--frames JSON [--no-window]")};
        h.description = {
            QStringLiteral("zanto-demo-station is started by zanto-client --demo, which hands it the station's frame formats. It "
                           "opens a simulated tag reader and pH meter on pseudo-terminals and a network scale on a free loopback "
                           "port, prints \"listening on SOCKET\" and waits for the client on that local socket; the client points "
                           "the station's devices at it and tells it which halves to send and when the weighing is open. Its "
                           "window \"Estação simulada\" steps through the halves. It ends when the client leaves, or after 30 "
                           "seconds when no client connects."),
            QStringLiteral("Exit status: 0 when the client left, 1 when the devices cannot be opened or no client came, 2 on a "
                           "usage error."),
        };
        h.sections = {
            {kOptions,
             {},
             {
                 {{QStringLiteral("frames")}, QStringLiteral("JSON"), QStringLiteral("the station's frame formats as a JSON object, as the client hands them over"), {}},
                 {{QStringLiteral("no-window")}, {}, QStringLiteral("run without the control window"), {}},
             }},
            CommandHelp::otherOptions(),
        };
        h.examples = {
            {QStringLiteral("zanto-client --demo"), QStringLiteral("The usual way: the client starts the demo station and ends it.")},
            {QStringLiteral("zanto-demo-station --no-window --frames '{\"CaracterInicio\":2,\"CaracterFim\":3,\"TamanhoString\":12}'"),
             QStringLiteral("Starts the devices alone for those frame formats (the fields left out are zero), as a test does, "
                            "and waits for a client on the socket it prints.")},
        };
        h.seeAlso = {QStringLiteral("zanto-client"), QStringLiteral("zanto-devsim")};
        return h;
    }();
    return h;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    if (help().answer(CommandHelp::request(words))) return 0;
    // The options before the application object, so that a bad one is said in one line.
    QCommandLineParser p;
    help().addOptions(p, kOptions);
    const QString problem = CommandHelp::parse(p, QStringList{help().program} + words);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(help().usageError(problem)));
        return 2;
    }
    const QJsonDocument formatos = QJsonDocument::fromJson(p.value(QStringLiteral("frames")).toUtf8());
    if (!formatos.isObject()) {
        std::fprintf(stderr, "%s\n", qPrintable(help().usageError(QStringLiteral("--frames needs the station's frame formats as a JSON object"))));
        return 2;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(help().program);
    host::DemoStationService estacao(host::DemoLink::framesFromJson(formatos.object()));
    if (!estacao.start()) {
        std::fprintf(stderr, "zanto-demo-station: %s\n", qPrintable(estacao.errorString()));
        return 1;
    }
    // The client waits for no one but the first connection: if it never comes, do not linger.
    QTimer semCliente;
    semCliente.setSingleShot(true);
    QObject::connect(&semCliente, &QTimer::timeout, &app, [&] {
        std::fprintf(stderr, "zanto-demo-station: no client connected\n");
        QCoreApplication::exit(1);
    });
    semCliente.start(30000);
    QObject::connect(&estacao, &host::DemoStationService::clientConnectedChanged, &app, [&](bool ligado) {
        semCliente.stop();
        if (!ligado) QCoreApplication::quit();
    });
    std::printf("listening on %s\n", qPrintable(estacao.serverName()));
    std::fflush(stdout);

    std::unique_ptr<host::DemoControlWindow> janela;
    if (!p.isSet(QStringLiteral("no-window"))) {
        janela = std::make_unique<host::DemoControlWindow>(&estacao);
        // Closing it leaves the devices to the client until the client ends.
        app.setQuitOnLastWindowClosed(false);
        janela->show();
        // The client's main window comes up after this one: the client says when, and this
        // window comes in front of it (also when the operator closed it meanwhile).
        QObject::connect(&estacao, &host::DemoStationService::frontRequested, janela.get(), [w = janela.get()] {
            w->showNormal();
            w->raise();
            w->activateWindow();
        });
    }
    const int rc = app.exec();
    janela.reset();
    return rc;
}
