// The programs' command lines as a terminal or a timer runs them: no display, no Qt platform
// chosen. Help, version and manual page print and exit 0; a bad option or value is one line on
// standard error and a non-zero exit; nothing waits for a window.
#include "platform/CommandHelp.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The first case runs every program in this list with its help, version and manual options, taken
// from ZANTO_BIN_DIR.
const char* const kPrograms[] = { "zanto-client", "zanto-demo-station", "zanto-db", "zanto-devices", "zanto-devsim", "zanto-labelcap" };

// finished is false when the 30 second wait ran out. exitCode is -1 then, or whenever the process
// did not exit normally.
struct Result {
    bool finished = false;
    int exitCode = -1;
    QString out, err;
};

// Up to 30 seconds, then the program is killed and the case fails.
Result run(const QString& program, const QStringList& args)
{
    // One temporary runtime folder serves the whole test process and is shared by every run.
    static QTemporaryDir runtime;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these leaves no display and no chosen Qt platform, as under a timer. Removing
    // ZANTO_STATION_FILE means no station file from the environment is used.
    for (const char* v : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "ZANTO_STATION_FILE" }) env.remove(QString::fromLatin1(v));
    // The XDG folders point into the temporary folder, so the programs do not read or write the
    // user's own settings.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), runtime.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), runtime.filePath(QStringLiteral("data")));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZANTO_BIN_DIR "/") + program, args);
    Result r;
    r.finished = p.waitForFinished(30000);
    // A program that did not end is killed and reaped, and its output so far is still returned.
    if (!r.finished) {
        p.kill();
        p.waitForFinished(5000);
    }
    // A crash or a kill gives -1, which the callers' checks reject.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(CommandLine, EveryProgramPrintsItsHelpVersionAndManualWithoutADisplay)
{
    const QString version = zanto::platform::CommandHelp::version();
    for (const char* name : kPrograms) {
        const QString program = QString::fromLatin1(name);
        for (const char* help : { "--help", "-h" }) {
            const Result r = run(program, { QString::fromLatin1(help) });
            ASSERT_TRUE(r.finished) << name << " " << help;
            EXPECT_EQ(r.exitCode, 0) << name << " " << help << ": " << r.err.toStdString();
            // Help must begin with the usage line: "Usage: ", then the program name, then a space.
            EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: ") + program + QLatin1Char(' '))) << name << ": " << r.out.toStdString();
            // Everything after the Examples heading. It must begin with a two-space indent and
            // mention the program followed by a space.
            const QString examples = r.out.section(QStringLiteral("\nExamples:\n"), 1);
            EXPECT_TRUE(examples.startsWith(QLatin1String("  ")) && examples.contains(program + QLatin1Char(' '))) << name;
            EXPECT_TRUE(r.out.contains(QLatin1String("\n  -h, --help "))) << name;
            EXPECT_TRUE(r.err.isEmpty()) << name << ": " << r.err.toStdString();
        }
        Result r = run(program, { QStringLiteral("--version") });
        ASSERT_TRUE(r.finished) << name;
        EXPECT_EQ(r.exitCode, 0) << name;
        // The version output is exactly one line: the program name, a space and the shared
        // CommandHelp version.
        EXPECT_EQ(r.out, program + QLatin1Char(' ') + version + QLatin1Char('\n'));
        r = run(program, { QStringLiteral("--man") });
        ASSERT_TRUE(r.finished) << name;
        EXPECT_EQ(r.exitCode, 0) << name;
        // The manual title uses the upper-cased name with each hyphen escaped for roff, so
        // zanto-db must give .TH "ZANTO\-DB" 1.
        EXPECT_TRUE(r.out.contains(
            QStringLiteral("\n.TH \"") + program.toUpper().replace(QLatin1Char('-'), QStringLiteral("\\-")) + QStringLiteral("\" 1 ")))
            << name << ": " << r.out.left(300).toStdString();
        for (const char* section : { "\n.SH NAME\n", "\n.SH SYNOPSIS\n", "\n.SH OPTIONS\n", "\n.SH EXAMPLES\n" })
            EXPECT_TRUE(r.out.contains(QLatin1String(section))) << name << section;
    }
    // The help of a command is the program's.
    const struct {
        const char* program;
        QStringList args;
    } commands[] = { { "zanto-db", { QStringLiteral("seed"), QStringLiteral("--help") } },
        { "zanto-devices", { QStringLiteral("decode"), QStringLiteral("--help") } },
        { "zanto-devsim", { QStringLiteral("scale"), QStringLiteral("-h") } },
        { "zanto-labelcap", { QStringLiteral("render"), QStringLiteral("--help") } } };
    // A subcommand's help also exits 0 and starts with the program's own usage line.
    for (const auto& c : commands) {
        const Result r = run(QString::fromLatin1(c.program), c.args);
        EXPECT_EQ(r.exitCode, 0) << c.program;
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: ") + QString::fromLatin1(c.program))) << c.program;
    }
}

TEST(CommandLine, ABadOptionOrValueIsOneLineAndANonZeroExit)
{
    const struct {
        const char* program;
        const char* args;
        const char* says;
    } cases[] = {
        { "zanto-client", "--bogus", "unknown option 'bogus'" },
        { "zanto-client", "--lang 9", "--lang takes 1" },
        { "zanto-client", "--open-ph extra", "unexpected argument 'extra'" },
        { "zanto-client", "--print-sheet filled --line 1 --date 31/02/2026 --out x.pdf", "--date needs a date" },
        { "zanto-demo-station", "--bogus", "unknown option 'bogus'" },
        { "zanto-demo-station", "", "--frames needs the station's frame formats" },
        { "zanto-demo-station", "--frames [1]", "--frames needs the station's frame formats" },
        { "zanto-db", "", "a command is needed" },
        { "zanto-db", "drop", "unknown command drop" },
        { "zanto-db", "seed --demo --bogus", "unknown option --bogus" },
        { "zanto-db", "seed --demo --carcasses lots", "--carcasses takes a number" },
        { "zanto-devices", "", "a command is needed" },
        { "zanto-devices", "decode --bogus", "unknown option 'bogus'" },
        { "zanto-devices", "decode --decimais x", "--decimais expects a whole number" },
        { "zanto-devices", "listen", "--db URL is required" },
        { "zanto-devsim", "", "a device is needed" },
        { "zanto-devsim", "printer", "unknown device 'printer'" },
        { "zanto-devsim", "scale --tcp 0 --bogus", "unknown option 'bogus'" },
        { "zanto-devsim", "tag --pty --interval 0", "--interval expects a number" },
        { "zanto-labelcap", "--bogus", "unknown option 'bogus'" },
        { "zanto-labelcap", "--port 70000", "invalid port 70000" },
        { "zanto-labelcap", "--dpi 100", "invalid resolution 100" },
        { "zanto-labelcap", "render", "render needs one ZPL file" },
        { "zanto-labelcap", "listen", "unexpected argument 'listen'" },
    };
    for (const auto& c : cases) {
        const QString program = QString::fromLatin1(c.program);
        // Arguments are split on spaces with empty parts dropped, so an empty args string runs the
        // program with no arguments at all.
        const Result r = run(program, QString::fromLatin1(c.args).split(QLatin1Char(' '), Qt::SkipEmptyParts));
        ASSERT_TRUE(r.finished) << c.program << " " << c.args;
        // Greater than zero rules out both success and the -1 of a crash or timeout.
        EXPECT_GT(r.exitCode, 0) << c.program << " " << c.args;
        EXPECT_TRUE(r.out.isEmpty()) << c.program << " " << c.args << ": " << r.out.toStdString();
        // Exactly one newline on standard error means a single message line, which must also begin
        // with the program name and a colon.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << c.program << " " << c.args << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(program + QStringLiteral(": "))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << c.program << " " << c.args << ": " << r.err.toStdString();
    }
}

// --check opens no window: without the user there is no one to log in, which it says at once
// instead of waiting on a login window nobody sees.
TEST(CommandLine, ClientCheckWithoutUserFailsInOneLine)
{
    QTemporaryDir dir;
    // The second run adds --demo and a settings path inside an empty temporary folder.
    for (const QStringList& args : { QStringList { QStringLiteral("--check") },
             QStringList { QStringLiteral("--check"), QStringLiteral("--demo"), QStringLiteral("--settings"),
                 dir.filePath(QStringLiteral("estacao.ini")) } }) {
        const Result r = run(QStringLiteral("zanto-client"), args);
        ASSERT_TRUE(r.finished) << "zanto-client " << args.join(QLatin1Char(' ')).toStdString() << " hangs";
        // Both runs must fail with exit code 1 and this exact message, and must end instead of
        // waiting.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err,
            QStringLiteral("zanto-client: --check needs --user (with --password-file, or PGPASSWORD for a server database); "
                           "see zanto-client --help\n"));
        EXPECT_TRUE(r.out.isEmpty());
    }
}

} // namespace
