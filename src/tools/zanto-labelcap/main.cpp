// zanto-labelcap: a raw label printer on the loopback that stores every job it receives and
// draws each one as a PNG; "render FILE.zpl -o FILE.png" draws one file.
#include "zanto-labelcap/LabelCapture.h"
#include "labels/ZplRenderer.h"
#include "platform/CommandHelp.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

using zanto::tools::LabelCapture;
using zanto::labels::ZplRenderer;
using zanto::platform::CommandHelp;

namespace {

// Section titles; the one passed to readOptions decides which option set is registered for the
// mode.
const QString kCapture = QStringLiteral("Options");
const QString kRender = QStringLiteral("Options of render");

const CommandHelp& help()
{
    // Built once on first use and shared by parsing, usage errors and help output.
    static const CommandHelp h = [] {
        CommandHelp h;
        h.program = QStringLiteral("zanto-labelcap");
        h.summary = QStringLiteral("a raw label printer on the loopback that keeps and draws every job");
        h.synopsis = {
            QStringLiteral("[--port PORT] [--dir FOLDER] [--dpi DPI] [--no-render]"),
            QStringLiteral("render FILE.zpl [-o FILE.png] [--dpi DPI]"),
        };
        h.description = {
            QStringLiteral("zanto-labelcap listens on 127.0.0.1 like a network label printer. Every connection is one job, "
                           "stored byte for byte as job-NNNN.zpl in the folder (an existing file is never overwritten) and "
                           "drawn as png/job-NNNN.png at the given resolution; it prints one line per job. Point a station's "
                           "printer port at it in the [ports] section of its settings, e.g. ZEBRA=127.0.0.1:9100."),
            QStringLiteral("render draws the labels of one ZPL file: the first to FILE.png, further ones to FILE-2.png and so "
                           "on, and prints the names written. Bar codes are drawn with libzint; commands it does not draw "
                           "are named on standard error."),
            QStringLiteral("Exit status: 0 on success, 1 when a file cannot be read or drawn, 2 on a usage error or when the "
                           "port cannot be opened."),
        };
        // Each option entry is names, value name, description and a last string; for port, dir and
        // dpi that string matches the default named in the description.
        h.sections = {
            {kCapture,
             {},
             {
                 {{QStringLiteral("port")}, QStringLiteral("PORT"), QStringLiteral("TCP port on 127.0.0.1, 0 to 65535 (0: any free port, printed; default 9100)"),
                  QStringLiteral("9100")},
                 {{QStringLiteral("dir")}, QStringLiteral("FOLDER"), QStringLiteral("folder for the captured jobs (default: the current one)"),
                  QStringLiteral(".")},
                 {{QStringLiteral("dpi")}, QStringLiteral("DPI"), QStringLiteral("resolution the jobs are drawn at: 152, 203 (default), 300 or 600"),
                  QStringLiteral("203")},
                 {{QStringLiteral("no-render")}, {}, QStringLiteral("keep the jobs only, without drawing them"), {}},
             }},
            {kRender,
             {},
             {
                 {{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("FILE.png"),
                  QStringLiteral("the PNG file (default: the ZPL file's name with .png)"), {}},
                 {{QStringLiteral("dpi")}, QStringLiteral("DPI"), QStringLiteral("printer resolution: 152, 203 (default), 300 or 600"),
                  QStringLiteral("203")},
             }},
            CommandHelp::otherOptions(),
        };
        h.examples = {
            {QStringLiteral("zanto-labelcap --port 9100 --dir ~/labels"),
             QStringLiteral("Captures the jobs sent to 127.0.0.1:9100 in ~/labels and draws them in ~/labels/png.")},
            {QStringLiteral("zanto-labelcap --port 0 --no-render"),
             QStringLiteral("Captures on any free port, printed on the first line, without drawing.")},
            {QStringLiteral("zanto-labelcap render job-0001.zpl -o label.png --dpi 300"),
             QStringLiteral("Draws one captured job as a 300 dpi printer would.")},
        };
        h.seeAlso = {QStringLiteral("zanto-client")};
        return h;
    }();
    return h;
}

// The options of the mode; false after a usage error said in one line.
bool readOptions(QCommandLineParser& p, const QString& section, const QStringList& args, int positional)
{
    // positional is 1 in render mode (the ZPL file) and 0 in capture mode, as main passes it.
    help().addOptions(p, section);
    const QString error = CommandHelp::parse(p, args, positional);
    if (error.isEmpty()) return true;
    // The error is printed in the usage form on standard error; main turns false into exit status
    // 2.
    std::fprintf(stderr, "%s\n", qPrintable(help().usageError(error)));
    return false;
}

// Accepts exactly 152, 203, 300 or 600. Anything else, e.g. "200" or "abc", prints a usage error
// and leaves *dpi untouched.
bool dpiValue(const QString& text, int* dpi)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || (v != 152 && v != 203 && v != 300 && v != 600)) {
        std::fprintf(stderr, "%s\n", qPrintable(help().usageError(QStringLiteral("invalid resolution %1 (152, 203, 300 or 600)").arg(text))));
        return false;
    }
    *dpi = v;
    return true;
}

// Render mode reads the one ZPL file and draws it. It prints each PNG written on standard output
// and each command not drawn on standard error. It returns 1 when the file cannot be read or
// drawn, and 0 otherwise.
int render(const QCommandLineParser& p, int dpi)
{
    // main has already checked that there is exactly one positional argument, so first() has an
    // element.
    const QString arquivo = p.positionalArguments().first();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zanto-labelcap render: %s: %s\n", qPrintable(arquivo), qPrintable(f.errorString()));
        return 1;
    }
    const QFileInfo fi(arquivo);
    // Without -o the name is derived: "labels/job-0001.zpl" gives "labels/job-0001.png", and
    // completeBaseName keeps inner dots, so "a.b.zpl" gives "a.b.png".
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
    // Commands that were not drawn are reported only after a successful render and do not change
    // the exit status.
    for (const QString& c : r.ignored()) std::fprintf(stderr, "zanto-labelcap render: not drawn: %s\n", qPrintable(c));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    // Help requests are answered before any parsing and end with status 0.
    if (help().answer(CommandHelp::request(words))) return 0;
    // The options before the application object, so that a bad one is said in one line.
    const bool renderMode = !words.isEmpty() && words.first() == QLatin1String("render");
    if (renderMode) words.removeFirst();
    QCommandLineParser p;
    // The program name is prepended because QCommandLineParser treats the first argument as the
    // program and skips it.
    if (!readOptions(p, renderMode ? kRender : kCapture, QStringList{help().program} + words, renderMode ? 1 : 0)) return 2;
    if (renderMode && p.positionalArguments().size() != 1) {
        std::fprintf(stderr, "%s\n", qPrintable(help().usageError(QStringLiteral("render needs one ZPL file"))));
        return 2;
    }
    int dpi = 0;
    // The resolution is checked in both modes, even when --no-render makes it unused.
    if (!dpiValue(p.value(QStringLiteral("dpi")), &dpi)) return 2;
    bool ok = true;
    // In render mode the port is not parsed: ok stays true and 0 passes the check. "-1" fails
    // toUInt and 70000 fails the range check.
    const uint port = renderMode ? 0 : p.value(QStringLiteral("port")).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "%s\n", qPrintable(help().usageError(QStringLiteral("invalid port %1 (0 to 65535)").arg(p.value(QStringLiteral("port"))))));
        return 2;
    }

    // A tool without a screen: fonts come from the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zanto-labelcap"));
    // Render mode returns here, before any server is created.
    if (renderMode) return render(p, dpi);
    const bool desenhar = !p.isSet(QStringLiteral("no-render"));
    LabelCapture capture(p.value(QStringLiteral("dir")));
    QString error;
    if (!capture.listen(QHostAddress::LocalHost, quint16(port), &error)) {
        std::fprintf(stderr, "zanto-labelcap: %s\n", qPrintable(error));
        return 2;
    }
    // Without this call the resolution stays 0, which leaves drawing off.
    if (desenhar) capture.setRenderDpi(dpi);
    QObject::connect(&capture, &LabelCapture::jobSaved, [](const LabelCapture::Job& job) {
        std::printf("job %d: %lld bytes -> %s\n", job.number, static_cast<long long>(job.data.size()),
                    qPrintable(QDir::toNativeSeparators(job.path)));
        // One line per job: the drawing goes to png/job-NNNN.png. A job that is not a label
        // (the text lines of a field-list layout) is kept as it came, with a note.
        if (!job.renderError.isEmpty())
            std::fprintf(stderr, "zanto-labelcap: job %d not drawn: %s\n", job.number, qPrintable(job.renderError));
        // Standard output is block-buffered when piped, so each job line is flushed for a reader
        // to see it at once.
        std::fflush(stdout);
    });
    QObject::connect(&capture, &LabelCapture::jobFailed, [](int number, const QString& reason) {
        std::fprintf(stderr, "zanto-labelcap: job %d not stored: %s\n", number, qPrintable(reason));
    });
    // capture.port() is the port actually bound, so --port 0 prints the one the system chose. The
    // folder is shown as an absolute path.
    std::printf("listening on 127.0.0.1:%u, jobs in %s\n", unsigned(capture.port()),
                qPrintable(QDir::toNativeSeparators(QDir(p.value(QStringLiteral("dir"))).absolutePath())));
    std::fflush(stdout);
    // Jobs are handled from here on through the signals connected above, inside the event loop.
    return app.exec();
}
