/*
 * Builds one program's command-line help in two forms from the same fields. text() lays the help
 * out for a terminal with wrap(), and manPage() writes it as troff, escaping each piece through
 * roff(). request() looks for --help, --version or --man in the raw arguments without any parser.
 * answer() prints the form that was asked for and returns false when none was. addOptions() passes
 * one section's options to a QCommandLineParser, and parse() turns the parser's result into a
 * one-line problem that usageError() frames.
 */
#include "platform/CommandHelp.h"

#include <QCommandLineParser>
#include <cstdio>

#ifndef ZANTO_VERSION
// Used when the build defines no version; version(), the --version line and the manual page's
// header all show it.
#define ZANTO_VERSION "0"
#endif

namespace zanto::platform {

namespace {

// Help lines end by column 79, and option descriptions start at column 24.
constexpr int kWidth = 79;
constexpr int kOptionColumn = 24;

// Words of `text` in lines of at most `width` columns, each line after the first indented by
// `indent`; the first continues where the caller stands.
QString wrap(const QString& text, int firstWidth, int width, int indent)
{
    QString out;
    int room = firstWidth;
    int used = 0;
    for (const QString& word : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Lines are filled greedily: a word joins the line when it fits with its separating space,
        // otherwise a break and `indent` spaces start a line of width minus indent. A word longer
        // than the room is never split and stands alone. Example: "aa bb cc" with firstWidth 5,
        // width 10, indent 2 gives "aa bb", then "cc" needs 8 > 5 columns and becomes "\n  cc".
        if (used > 0 && used + 1 + word.size() > room) {
            out += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            room = width - indent;
            used = 0;
        } else if (used > 0) {
            out += QLatin1Char(' ');
            ++used;
        }
        out += word;
        used += int(word.size());
    }
    return out;
}

// One-letter names get one dash and longer ones two: names {"o", "output"} with value "FILE" give
// "-o, --output FILE".
QString optionNames(const CommandHelp::Option& o)
{
    QStringList names;
    for (const QString& n : o.names) names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    QString s = names.join(QStringLiteral(", "));
    if (!o.value.isEmpty()) s += QLatin1Char(' ') + o.value;
    return s;
}

// Such a paragraph is printed verbatim by text() and placed between .nf and .fi by manPage().
bool preformatted(const QString& paragraph) { return paragraph.startsWith(QLatin1String("  ")); }

// troff: a backslash prints as \e, a minus as \-, and a line may not start with a control
// character.
QString roff(const QString& s)
{
    QString r;
    for (const QChar c : s) {
        if (c == QLatin1Char('\\'))
            r += QStringLiteral("\\e");
        else if (c == QLatin1Char('-'))
            r += QStringLiteral("\\-");
        else
            r += c;
    }
    return r;
}

// A line starting with . or ' would be read as a troff request, so the \& zero-width escape in
// front makes it plain text.
QString roffLine(const QString& s)
{
    const QString r = roff(s);
    return r.startsWith(QLatin1Char('.')) || r.startsWith(QLatin1Char('\'')) ? QStringLiteral("\\&") + r : r;
}

QString roffOption(const CommandHelp::Option& o)
{
    QStringList names;
    for (const QString& n : o.names)
        names << QStringLiteral("\\fB") + roff((n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n) + QStringLiteral("\\fR");
    QString s = names.join(QStringLiteral(", "));
    if (!o.value.isEmpty()) s += QStringLiteral(" \\fI") + roff(o.value) + QStringLiteral("\\fR");
    return s;
}

} // namespace

QString CommandHelp::version() { return QStringLiteral(ZANTO_VERSION); }

CommandHelp::Section CommandHelp::otherOptions()
{
    return {QStringLiteral("Other options"),
            {},
            {
                {{QStringLiteral("h"), QStringLiteral("help")}, {}, QStringLiteral("print this help and exit"), {}},
                {{QStringLiteral("version")}, {}, QStringLiteral("print the version and exit"), {}},
            }};
}

QString CommandHelp::versionLine() const { return program + QLatin1Char(' ') + version(); }

QString CommandHelp::text() const
{
    QString out;
    for (int i = 0; i < synopsis.size(); ++i) {
        // "Usage: " and "  or:  " are both seven columns, so wrapped lines indent under the
        // usage's first word. For example, program "zanto-db" makes a 16-column head, which leaves
        // 63 columns for the first line.
        const QString head = (i == 0 ? QStringLiteral("Usage: ") : QStringLiteral("  or:  ")) + program + QLatin1Char(' ');
        out += head + wrap(synopsis[i], kWidth - int(head.size()), kWidth, int(head.size())) + QLatin1Char('\n');
    }
    QString first = summary;
    // The summary is stored lower case without a full stop, so here it is turned into a sentence.
    if (!first.isEmpty()) first[0] = first[0].toUpper();
    out += wrap(first + QLatin1Char('.'), kWidth, kWidth, 0) + QLatin1Char('\n');
    for (const QString& p : description) {
        out += QLatin1Char('\n');
        out += preformatted(p) ? p : wrap(p, kWidth, kWidth, 0);
        out += QLatin1Char('\n');
    }
    for (const Section& s : sections) {
        out += QLatin1Char('\n') + s.title + QStringLiteral(":\n");
        if (!s.text.isEmpty()) out += QStringLiteral("  ") + wrap(s.text, kWidth - 2, kWidth, 2) + QLatin1Char('\n');
        for (const Option& o : s.options) {
            QString left = QStringLiteral("  ") + optionNames(o);
            // Names wider than 20 columns after the two-space indent would leave less than a
            // two-space gap, so their text starts on the next line at column 24. "  -o, --output
            // FILE" is 19 columns and is padded to 24 instead.
            if (left.size() + 2 > kOptionColumn)
                left += QLatin1Char('\n') + QString(kOptionColumn, QLatin1Char(' '));
            else
                left = left.leftJustified(kOptionColumn, QLatin1Char(' '));
            out += left + wrap(o.text, kWidth - kOptionColumn, kWidth, kOptionColumn) + QLatin1Char('\n');
        }
    }
    if (!examples.isEmpty()) {
        out += QStringLiteral("\nExamples:\n");
        // The first command line gets 75 columns after its two-space indent and later lines get 73
        // after four. With " \" added before each break, every line ends by column 79. The
        // explanation follows, indented six spaces.
        for (const Example& e : examples) {
            // A long command goes on over lines as a shell would take it.
            out += QStringLiteral("  ") + wrap(e.command, kWidth - 4, kWidth - 2, 4).replace(QLatin1Char('\n'), QStringLiteral(" \\\n"))
                + QLatin1Char('\n');
            out += QStringLiteral("      ") + wrap(e.text, kWidth - 6, kWidth, 6) + QLatin1Char('\n');
        }
    }
    if (!seeAlso.isEmpty()) out += QStringLiteral("\nSee also: ") + seeAlso.join(QStringLiteral(", ")) + QStringLiteral(".\n");
    return out;
}

QString CommandHelp::manPage() const
{
    QString out;
    // A line starting with .\" is a troff comment and does not show in the page.
    out += QStringLiteral(".\\\" Written by \"%1 --man\" from its own help text.\n").arg(program);
    // The header carries the upper-case name, section 1, an empty date, the version as source and
    // "User Commands" as the manual's title.
    out += QStringLiteral(".TH \"%1\" 1 \"\" \"zanto %2\" \"User Commands\"\n").arg(roff(program.toUpper()), roff(version()));
    // NAME holds "program \- summary", the line that whatis and apropos index.
    out += QStringLiteral(".SH NAME\n") + roff(program) + QStringLiteral(" \\- ") + roff(summary) + QLatin1Char('\n');
    out += QStringLiteral(".SH SYNOPSIS\n");
    // Each usage puts the program in bold on its own line and the arguments after it, with .br so
    // that the next usage starts a new line.
    for (const QString& s : synopsis)
        out += QStringLiteral(".B ") + roff(program) + QLatin1Char('\n') + roffLine(s) + QStringLiteral("\n.br\n");
    out += QStringLiteral(".SH DESCRIPTION\n");
    bool firstParagraph = true;
    for (const QString& p : description) {
        // .PP separates paragraphs; the first one follows the heading directly.
        if (!firstParagraph) out += QStringLiteral(".PP\n");
        firstParagraph = false;
        if (preformatted(p)) {
            out += QStringLiteral(".nf\n");
            for (const QString& line : p.split(QLatin1Char('\n'))) out += roffLine(line) + QLatin1Char('\n');
            out += QStringLiteral(".fi\n");
        } else {
            // troff fills text by itself, so the paragraph goes out as one line with its
            // whitespace collapsed.
            out += roffLine(p.simplified()) + QLatin1Char('\n');
        }
    }
    if (!sections.isEmpty()) {
        out += QStringLiteral(".SH OPTIONS\n");
        for (const Section& s : sections) {
            out += QStringLiteral(".SS \"") + roff(s.title) + QStringLiteral("\"\n");
            if (!s.text.isEmpty()) out += roffLine(s.text.simplified()) + QLatin1Char('\n');
            // .TP makes a tagged paragraph, with the option names as the tag and the text indented
            // below them.
            for (const Option& o : s.options)
                out += QStringLiteral(".TP\n") + roffOption(o) + QLatin1Char('\n') + roffLine(o.text.simplified()) + QLatin1Char('\n');
        }
    }
    if (!examples.isEmpty()) {
        out += QStringLiteral(".SH EXAMPLES\n");
        for (const Example& e : examples)
            out += QStringLiteral(".TP\n.B ") + roff(e.command) + QLatin1Char('\n') + roffLine(e.text.simplified()) + QLatin1Char('\n');
    }
    if (!seeAlso.isEmpty()) {
        out += QStringLiteral(".SH SEE ALSO\n");
        QStringList refs;
        // Each reference is a bold name with section 1; the references are comma separated, one
        // per line.
        for (const QString& s : seeAlso) refs << QStringLiteral("\\fB") + roff(s) + QStringLiteral("\\fR(1)");
        out += refs.join(QStringLiteral(",\n")) + QLatin1Char('\n');
    }
    return out;
}

CommandHelp::Request CommandHelp::request(const QStringList& args)
{
    // The scan stops at "--", after which every argument is positional. The first request found
    // wins, so "-h --version" asks for help.
    for (const QString& a : args) {
        if (a == QLatin1String("--")) break;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) return Request::Help;
        if (a == QLatin1String("--version")) return Request::Version;
        if (a == QLatin1String("--man")) return Request::Manual;
    }
    return Request::None;
}

bool CommandHelp::answer(Request r) const
{
    QString out;
    switch (r) {
    case Request::None:
        return false;
    case Request::Help:
        out = text();
        break;
    case Request::Version:
        out = versionLine() + QLatin1Char('\n');
        break;
    case Request::Manual:
        out = manPage();
        break;
    }
    // Printed as UTF-8 and flushed, so the text is out before the caller goes on.
    std::fputs(out.toUtf8().constData(), stdout);
    std::fflush(stdout);
    return true;
}

void CommandHelp::addOptions(QCommandLineParser& parser, const QString& sectionTitle) const
{
    for (const Section& s : sections) {
        // Titles must match exactly, and every section with this title contributes its options.
        if (s.title != sectionTitle) continue;
        for (const Option& o : s.options) {
            QCommandLineOption option(o.names, o.text, o.value, o.defaultValue);
            parser.addOption(option);
        }
    }
}

QString CommandHelp::parse(QCommandLineParser& parser, const QStringList& args, int positionalAllowed)
{
    if (!parser.parse(args)) {
        // A parser message such as "Unknown option 'x'." becomes "unknown option 'x'": it is
        // trimmed, its full stop is dropped and its first letter is lowered.
        QString e = parser.errorText().trimmed();
        if (e.endsWith(QLatin1Char('.'))) e.chop(1);
        if (!e.isEmpty()) e[0] = e[0].toLower();
        // Only the first of several problems: the line stays one line.
        return e.section(QLatin1Char('\n'), 0, 0);
    }
    // Positional arguments past the allowed count are extras. With positionalAllowed 1 and
    // arguments "a b", the problem is "unexpected argument 'b'"; only the first extra is named.
    const QStringList extra = parser.positionalArguments().mid(positionalAllowed);
    if (!extra.isEmpty()) return QStringLiteral("unexpected argument '%1'").arg(extra.first());
    return {};
}

// The program's name fills both %1 places: "zanto-db: unknown option 'x'; see zanto-db --help".
QString CommandHelp::usageError(const QString& problem) const { return QStringLiteral("%1: %2; see %1 --help").arg(program, problem); }

} // namespace zanto::platform
