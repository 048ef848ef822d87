// zanto-labelcap: a raw label printer on the loopback that stores every job it receives and
// draws each one as a PNG; "render FILE.zpl -o FILE.png" draws one file.
#include "zanto-labelcap/LabelCapture.h"
#include "labels/ZplRenderer.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

using zanto::tools::LabelCapture;
using zanto::labels::ZplRenderer;

namespace {

bool dpiValue(const QString& text, int* dpi)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || (v != 152 && v != 203 && v != 300 && v != 600)) {
        std::fprintf(stderr, "zanto-labelcap: invalid resolution %s (152, 203, 300 or 600)\n", qPrintable(text));
        return false;
    }
    *dpi = v;
    return true;
}

int render(const QStringList& args, int dpiDefault)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Draws the labels of a ZPL file as PNG images."));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The ZPL file."));
    p.addOption({{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("The PNG file (default: the ZPL file's name with .png)."),
                 QStringLiteral("png")});
    p.addOption({QStringLiteral("dpi"), QStringLiteral("Printer resolution: 152, 203, 300 or 600."), QStringLiteral("dpi"),
                 QString::number(dpiDefault)});
    p.process(args);
    if (p.positionalArguments().size() != 1) {
        std::fprintf(stderr, "zanto-labelcap render: one ZPL file expected\n");
        return 2;
    }
    int dpi = 0;
    if (!dpiValue(p.value(QStringLiteral("dpi")), &dpi)) return 2;
    const QString arquivo = p.positionalArguments().first();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zanto-labelcap render: %s: %s\n", qPrintable(arquivo), qPrintable(f.errorString()));
        return 1;
    }
    const QFileInfo fi(arquivo);
    const QString png = p.isSet(QStringLiteral("output")) ? p.value(QStringLiteral("output"))
                                                          : fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".png");
    ZplRenderer r(dpi);
    QStringList written;
    QString error;
    if (!r.renderToFiles(f.readAll(), png, &written, &error)) {
        std::fprintf(stderr, "zanto-labelcap render: %s\n", qPrintable(error));
        return 1;
    }
    for (const QString& w : written) std::printf("%s\n", qPrintable(QDir::toNativeSeparators(w)));
    for (const QString& c : r.ignored()) std::fprintf(stderr, "zanto-labelcap render: not drawn: %s\n", qPrintable(c));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A tool without a screen: fonts come from the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zanto-labelcap"));
    const QStringList args = app.arguments();
    if (args.size() > 1 && args.at(1) == QLatin1String("render")) {
        QStringList rest = args;
        rest.removeAt(1);
        return render(rest, 203);
    }
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Captures raw label-printer jobs: one file per connection, drawn as a PNG.\n"
                                               "zanto-labelcap render FILE.zpl -o FILE.png draws one file."));
    p.addHelpOption();
    p.addOption({QStringLiteral("port"), QStringLiteral("TCP port on 127.0.0.1 (0: any free port)."), QStringLiteral("port"),
                 QStringLiteral("9100")});
    p.addOption({QStringLiteral("dir"), QStringLiteral("Folder for the captured jobs."), QStringLiteral("folder"),
                 QStringLiteral(".")});
    p.addOption({QStringLiteral("dpi"), QStringLiteral("Resolution the jobs are drawn at: 152, 203, 300 or 600."), QStringLiteral("dpi"),
                 QStringLiteral("203")});
    p.addOption({QStringLiteral("no-render"), QStringLiteral("Keep the jobs only, without drawing them.")});
    p.process(app);

    bool ok = false;
    const uint port = p.value(QStringLiteral("port")).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "zanto-labelcap: invalid port %s\n", qPrintable(p.value(QStringLiteral("port"))));
        return 2;
    }
    int dpi = 0;
    if (!dpiValue(p.value(QStringLiteral("dpi")), &dpi)) return 2;
    const bool desenhar = !p.isSet(QStringLiteral("no-render"));
    LabelCapture capture(p.value(QStringLiteral("dir")));
    QString error;
    if (!capture.listen(QHostAddress::LocalHost, quint16(port), &error)) {
        std::fprintf(stderr, "zanto-labelcap: %s\n", qPrintable(error));
        return 2;
    }
    if (desenhar) capture.setRenderDpi(dpi);
    QObject::connect(&capture, &LabelCapture::jobSaved, [](const LabelCapture::Job& job) {
        std::printf("job %d: %lld bytes -> %s\n", job.number, static_cast<long long>(job.data.size()),
                    qPrintable(QDir::toNativeSeparators(job.path)));
        // One line per job: the drawing goes to png/job-NNNN.png. A job that is not a label
        // (the text lines of a field-list layout) is kept as it came, with a note.
        if (!job.renderError.isEmpty())
            std::fprintf(stderr, "zanto-labelcap: job %d not drawn: %s\n", job.number, qPrintable(job.renderError));
        std::fflush(stdout);
    });
    QObject::connect(&capture, &LabelCapture::jobFailed, [](int number, const QString& reason) {
        std::fprintf(stderr, "zanto-labelcap: job %d not stored: %s\n", number, qPrintable(reason));
    });
    std::printf("listening on 127.0.0.1:%u, jobs in %s\n", unsigned(capture.port()),
                qPrintable(QDir::toNativeSeparators(QDir(p.value(QStringLiteral("dir"))).absolutePath())));
    std::fflush(stdout);
    return app.exec();
}
