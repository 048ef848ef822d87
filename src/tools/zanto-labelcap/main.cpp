// zanto-labelcap: a raw label printer on the loopback that stores every job it receives.
#include "zanto-labelcap/LabelCapture.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using zanto::tools::LabelCapture;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zanto-labelcap"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Captures raw label-printer jobs: one file per connection."));
    p.addHelpOption();
    p.addOption({QStringLiteral("port"), QStringLiteral("TCP port on 127.0.0.1 (0: any free port)."), QStringLiteral("port"),
                 QStringLiteral("9100")});
    p.addOption({QStringLiteral("dir"), QStringLiteral("Folder for the captured jobs."), QStringLiteral("folder"),
                 QStringLiteral(".")});
    p.process(app);

    bool ok = false;
    const uint port = p.value(QStringLiteral("port")).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "zanto-labelcap: invalid port %s\n", qPrintable(p.value(QStringLiteral("port"))));
        return 2;
    }
    LabelCapture capture(p.value(QStringLiteral("dir")));
    QString error;
    if (!capture.listen(QHostAddress::LocalHost, quint16(port), &error)) {
        std::fprintf(stderr, "zanto-labelcap: %s\n", qPrintable(error));
        return 2;
    }
    QObject::connect(&capture, &LabelCapture::jobSaved, [](const LabelCapture::Job& job) {
        std::printf("job %d: %lld bytes -> %s\n", job.number, static_cast<long long>(job.data.size()),
                    qPrintable(QDir::toNativeSeparators(job.path)));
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
