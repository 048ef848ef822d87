// zanto-demo-station: the simulated station of `zanto-client --demo`, started by the client. It
// opens the simulated tag reader, pH meter and scale, prints "listening on <socket>" and shows
// its control window; it ends when the client that connected leaves.
//
//   zanto-demo-station --frames JSON [--no-window]
#include "host/DemoControlWindow.h"
#include "host/DemoLink.h"
#include "host/DemoStationService.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QJsonDocument>
#include <QTimer>

#include <cstdio>

using namespace zanto;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zanto-demo-station"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("The simulated weighing station of zanto-client --demo"));
    p.addHelpOption();
    p.addOption({QStringLiteral("frames"), QStringLiteral("the station's frame formats, as the client hands them over"), QStringLiteral("JSON")});
    p.addOption({QStringLiteral("no-window"), QStringLiteral("run without the control window")});
    p.process(app);
    QJsonParseError erro;
    const QJsonDocument formatos = QJsonDocument::fromJson(p.value(QStringLiteral("frames")).toUtf8(), &erro);
    if (!formatos.isObject()) {
        std::fprintf(stderr, "zanto-demo-station: --frames needs the station's frame formats as a JSON object\n");
        return 1;
    }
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
    }
    const int rc = app.exec();
    janela.reset();
    return rc;
}
