// The programs' command-line text: one source for --help, --man and the parser's options.
#include "platform/CommandHelp.h"

#include <gtest/gtest.h>

#include <QCommandLineParser>
#include <QRegularExpression>

using zanto::platform::CommandHelp;

namespace {

// Builds the one CommandHelp that every test below renders or parses, so the strings they expect
// come from these fields. It has two synopsis forms, the first long enough to wrap. It has three
// description paragraphs: one plain, one indented, and one that starts with a dot and holds a
// backslash. It has two option sections, covering a short alias, value names, a default, a
// wrapping help text and a flag. It also has one example long enough to wrap and one see-also
// entry.
CommandHelp sample()
{
    CommandHelp h;
    h.program = QStringLiteral("zanto-sample");
    h.summary = QStringLiteral("turns frames into weights");
    h.synopsis = { QStringLiteral(
                       "decode [--width N] [--frame TEMPLATE] [--a-very-long-option-name VALUE] [--another-long-option VALUE] < FRAMES"),
        QStringLiteral("probe") };
    // The second paragraph starts with spaces and is expected verbatim, line by line, in both
    // outputs. The third begins with a dot and has a backslash, so the manual page must escape
    // both.
    h.description = { QStringLiteral("It reads one frame per line, writes one weight per line and keeps going after a damaged frame, "
                                     "which it names on standard error."),
        QStringLiteral("  .a line kept as written\n  -x"), QStringLiteral(".starts with a dot and has a \\ backslash") };
    // Each option is {names, value name, help, default}. "width" has a one-letter alias, so it
    // shows as "-w, --width N". "stable" has no value name and so takes no value. Its help is
    // deliberately longer than what fits beside the name column. The parse test picks sections by
    // these titles.
    h.sections = {
        { QStringLiteral("Options of decode"), QStringLiteral("The indicator's parameters."),
            { { { QStringLiteral("w"), QStringLiteral("width") }, QStringLiteral("N"), QStringLiteral("digits of the weight"), {} },
                { { QStringLiteral("frame") }, QStringLiteral("TEMPLATE"), QStringLiteral("frame template"),
                    QStringLiteral("\\x02{W}\\r") },
                { { QStringLiteral("decimal-separator") }, QStringLiteral("C"),
                    QStringLiteral("decimal separator of the weight, which the indicator may send as a comma or a full stop depending on "
                                   "its settings"),
                    {} },
                { { QStringLiteral("stable") }, {}, QStringLiteral("every reading counts as stable"), {} } } },
        { QStringLiteral("Other options"), {},
            { { { QStringLiteral("h"), QStringLiteral("help") }, {}, QStringLiteral("print this help"), {} } } },
    };
    // The command is longer than 79 columns, so text() has to carry it over more than one line.
    h.examples
        = { { QStringLiteral("echo '\\x02012500\\r' | zanto-sample decode --width 6 --frame '\\x02{W}\\r' --decimal-separator , --stable"),
            QStringLiteral("Prints 12.500.") } };
    h.seeAlso = { QStringLiteral("zanto-client") };
    return h;
}

TEST(CommandHelp, TextHasTheSynopsisEachOptionAndTheExamplesWithinSeventyNineColumns)
{
    const QString text = sample().text();
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Every line, including the wrapped synopsis and example, must fit in 79 columns; a failing
    // line is printed with the failure.
    for (const QString& l : lines) EXPECT_LE(l.size(), 79) << l.toStdString();
    // "Usage: zanto-sample " is 7 + 13 = 20 characters, which is why the continuation below is
    // expected to start with 20 spaces.
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("Usage: zanto-sample decode [--width N]"))) << text.toStdString();
    // A synopsis too long for one line goes on under its own start.
    EXPECT_TRUE(lines[1].startsWith(QString(20, QLatin1Char(' ')) + QLatin1Char('['))) << text.toStdString();
    // Further synopsis forms begin with "  or:  ". The summary follows them with its first letter
    // raised and a full stop added.
    EXPECT_TRUE(text.contains(QLatin1String("\n  or:  zanto-sample probe\nTurns frames into weights.\n")));
    EXPECT_TRUE(text.contains(QLatin1String("\n  .a line kept as written\n  -x\n")));
    EXPECT_TRUE(text.contains(QLatin1String("\nOptions of decode:\n  The indicator's parameters.\n")));
    // Help texts start at column 24. "  -w, --width N" is 15 characters, so 9 spaces pad it, and "
    // --stable" gets 14.
    EXPECT_TRUE(text.contains(QLatin1String("\n  -w, --width N         digits of the weight\n")));
    EXPECT_TRUE(text.contains(QLatin1String("\n  --stable              every reading counts as stable\n")));
    // A name wider than the column puts its text on the next line, at the column.
    EXPECT_TRUE(text.contains(QLatin1String("\n  --decimal-separator C\n                        decimal separator of the weight,")));
    EXPECT_TRUE(text.contains(QLatin1String("\nExamples:\n  echo '\\x02012500\\r' | zanto-sample decode --width 6 --frame")));
    // A long command goes on over lines as the shell takes it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n  echo [^\\n]* \\\\\\n    [^\\n]*--stable\\n      Prints 12\\.500\\.\\n"))
                    .match(text)
                    .hasMatch())
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1String("\nSee also: zanto-client.\n")));
}

TEST(CommandHelp, ManualPageEscapesWhatTroffWouldTakeAsItsOwn)
{
    const QString man = sample().manPage();
    // The title is the program name upper-cased with its hyphen written as \-. It is in section 1,
    // with an empty third field and a fourth field beginning "zanto ".
    EXPECT_TRUE(man.contains(QLatin1String("\n.TH \"ZANTO\\-SAMPLE\" 1 \"\" \"zanto ")));
    EXPECT_TRUE(man.contains(QLatin1String("\n.SH NAME\nzanto\\-sample \\- turns frames into weights\n")));
    // The synopsis puts the program name in bold with .B, then gives its arguments on the next
    // line with every hyphen escaped.
    EXPECT_TRUE(man.contains(QLatin1String("\n.B zanto\\-sample\ndecode [\\-\\-width N]")));
    // A text line never starts a request, and a backslash prints as itself.
    EXPECT_TRUE(man.contains(QLatin1String("\n\\&.starts with a dot and has a \\e backslash\n")));
    // An indented paragraph sits between .nf and .fi. Its leading dot follows spaces and stays as
    // it is, while its hyphen is still escaped.
    EXPECT_TRUE(man.contains(QLatin1String("\n.nf\n  .a line kept as written\n  \\-x\n.fi\n")));
    EXPECT_TRUE(man.contains(QLatin1String("\n.SS \"Options of decode\"\nThe indicator's parameters.\n")));
    // Each option becomes a .TP entry: names in bold with \fB...\fR, the value name in italics
    // with \fI...\fR, and the help on the next line.
    EXPECT_TRUE(man.contains(QLatin1String("\n.TP\n\\fB\\-w\\fR, \\fB\\-\\-width\\fR \\fIN\\fR\ndigits of the weight\n")));
    EXPECT_TRUE(man.contains(QLatin1String("\n.TP\n\\fB\\-\\-stable\\fR\nevery reading counts as stable\n")));
    // Backslashes inside the example command come out as \e, the same as in plain paragraphs.
    EXPECT_TRUE(man.contains(QLatin1String("\n.SH EXAMPLES\n.TP\n.B echo '\\ex02012500\\er' | zanto\\-sample decode")));
    EXPECT_TRUE(man.contains(QLatin1String("\n.SH SEE ALSO\n\\fBzanto\\-client\\fR(1)\n")));
    // Any line beginning with a dot must be a comment or one of the requests listed here, followed
    // by a space or the line's end. A text line that slipped through without \& would fail this
    // check.
    for (const QString& l : man.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (l.startsWith(QLatin1Char('.')))
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.(\\\\\"|TH|SH|SS|TP|PP|B|br|nf|fi)( |$)")).match(l).hasMatch())
                << l.toStdString();
}

TEST(CommandHelp, RequestsAreFoundBeforeALoneDoubleDash)
{
    using R = CommandHelp::Request;
    // Each case pairs the arguments, without the program name, with the request expected from
    // them.
    const struct {
        QStringList args;
        R expected;
    } cases[] = {
        { {}, R::None },
        { { QStringLiteral("seed"), QStringLiteral("--demo") }, R::None },
        { { QStringLiteral("--help") }, R::Help },
        { { QStringLiteral("seed"), QStringLiteral("-h") }, R::Help },
        { { QStringLiteral("--version"), QStringLiteral("--help") }, R::Version },
        { { QStringLiteral("--man") }, R::Manual },
        { { QStringLiteral("exec"), QStringLiteral("--"), QStringLiteral("--help") }, R::None },
        { { QStringLiteral("--helpful") }, R::None },
    };
    // From the cases: -h counts after a command word, and the first request wins, so --version
    // before --help gives Version. Nothing after a lone "--" counts. "--helpful" is not taken as
    // --help.
    for (const auto& c : cases) EXPECT_EQ(CommandHelp::request(c.args), c.expected) << c.args.join(QLatin1Char(' ')).toStdString();
}

TEST(CommandHelp, ParsingTheOptionsOfASectionSaysTheFirstProblemInOneLine)
{
    const CommandHelp h = sample();
    // positional is how many plain arguments the parse allows, and problem is the expected
    // one-line message, empty when all is well.
    const struct {
        QStringList args;
        int positional;
        QString problem;
    } cases[] = {
        { { QStringLiteral("--width"), QStringLiteral("6"), QStringLiteral("--stable") }, 0, {} },
        { { QStringLiteral("-w"), QStringLiteral("6") }, 0, {} },
        { { QStringLiteral("--bogus"), QStringLiteral("--other") }, 0, QStringLiteral("unknown options: bogus, other") },
        { { QStringLiteral("--bogus") }, 0, QStringLiteral("unknown option 'bogus'") },
        { { QStringLiteral("--width") }, 0, QStringLiteral("missing value after '--width'") },
        { { QStringLiteral("--stable=yes") }, 0, QStringLiteral("unexpected value after '--stable'") },
        { { QStringLiteral("extra") }, 0, QStringLiteral("unexpected argument 'extra'") },
        { { QStringLiteral("file.zpl") }, 1, {} },
        { { QStringLiteral("a.zpl"), QStringLiteral("b.zpl") }, 1, QStringLiteral("unexpected argument 'b.zpl'") },
    };
    // Each case gets a fresh parser. The test also expects several unknown options to be reported
    // together, while a single one is quoted.
    for (const auto& c : cases) {
        QCommandLineParser p;
        h.addOptions(p, QStringLiteral("Options of decode"));
        // The program name is put first because parse reads the list as a full argument vector
        // whose first entry is the program.
        EXPECT_EQ(CommandHelp::parse(p, QStringList { h.program } + c.args, c.positional), c.problem)
            << c.args.join(QLatin1Char(' ')).toStdString();
    }
    QCommandLineParser p;
    h.addOptions(p, QStringLiteral("Options of decode"));
    // An empty message means the arguments were accepted.
    ASSERT_TRUE(CommandHelp::parse(p, { h.program }).isEmpty());
    // The default of the help text is the parser's.
    EXPECT_EQ(p.value(QStringLiteral("frame")), QStringLiteral("\\x02{W}\\r"));
    // Only the options of the section asked for.
    QCommandLineParser outra;
    // This parser gets only "Other options", so an option from "Options of decode" is unknown to
    // it.
    h.addOptions(outra, QStringLiteral("Other options"));
    EXPECT_EQ(
        CommandHelp::parse(outra, { h.program, QStringLiteral("--width"), QStringLiteral("6") }), QStringLiteral("unknown option 'width'"));
    // A usage error is the program name, the problem, then a pointer to --help, all on one line.
    EXPECT_EQ(
        h.usageError(QStringLiteral("unknown option 'x'")), QStringLiteral("zanto-sample: unknown option 'x'; see zanto-sample --help"));
}

} // namespace
