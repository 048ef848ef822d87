/*
 * Reads the client's command line, with the station settings file as fallback for language and
 * company. parse strips the arguments that Qt's application object takes, and returns at once when
 * CommandHelp finds a request such as --help. Otherwise it runs a QCommandLineParser built from
 * the same table that prints the help, so the options accepted are the ones documented. It then
 * checks each value and the rules between the windowless modes. session fills the language and
 * company the command line left unset from the station file.
 */
#include "host/ClientOptions.h"

#include <QCommandLineParser>

namespace zanto::host {

namespace {

// Each title both heads a help section and names the section whose options parse registers with
// the parser.
const QString kOptions = QStringLiteral("Options");
const QString kHeadless = QStringLiteral("Modes without a window");

// The help table is the only list of options: each entry gives the option name, its value name
// (empty for a flag) and its help text.
platform::CommandHelp makeHelp()
{
    platform::CommandHelp h;
    h.program = QStringLiteral("zanto-client");
    h.summary = QStringLiteral("ERP client shell with the pH entry module");
    h.synopsis = {
        QStringLiteral("[--db URL] [--settings FILE] [--lang N] [--company N] [--open-ph] [--demo]"),
        QStringLiteral("--check --user USER [--password-file FILE] [--demo] [--db URL] [--settings FILE]"),
        QStringLiteral("--print-sheet KIND --line N --date DD/MM/YYYY --out FILE [--user USER --password-file FILE]"),
        QStringLiteral("--print-day DD/MM/YYYY --out FOLDER --user USER [--password-file FILE]"),
    };
    h.description = {
        QStringLiteral("zanto-client opens the plant's database, logs the user in, loads the pH entry module "
                       "(\"Digitação de PH\", in the menu Produção) and shows the main window. Without --db it uses the "
                       "embedded demo database under ~/.local/share/zanto/demo, created and seeded on first use, and offers "
                       "the demo user ZANTO in its login window."),
        QStringLiteral("The station settings file is ~/.config/zanto/estacao.ini, or the file named by ZANTO_STATION_FILE "
                       "or --settings. It holds the database URL and user, the role password, the language, the company "
                       "and the [ports] section. Because it holds a password it must be readable by its owner only: the "
                       "client makes it so (0600) when it finds it looser, and says so once."),
        QStringLiteral("A database URL never carries a password. A server's password comes from --password-file, "
                       "PGPASSWORD or ~/.pgpass; it is never printed."),
        QStringLiteral("The modes without a window need no display: when QT_QPA_PLATFORM is not set they run on Qt's "
                       "offscreen platform. They log in with --user, print one line on standard error when they fail "
                       "and exit with status 1; a URL that carries a password exits with status 2."),
    };
    // Entries with an empty value name, such as open-ph, demo and check, are read in parse only
    // through isSet.
    h.sections = {
        { kOptions, {},
            {
                { { QStringLiteral("db") }, QStringLiteral("URL"),
                    QStringLiteral("database URL: sqlite:FOLDER or postgresql://user@host:port/dbname (default: the station's, "
                                   "else the embedded demo database)"),
                    {} },
                { { QStringLiteral("user") }, QStringLiteral("USER"), QStringLiteral("log in as USER without the login window"), {} },
                { { QStringLiteral("password-file") }, QStringLiteral("FILE"),
                    QStringLiteral("file whose first line is the password of --user (readable by its owner only)"), {} },
                { { QStringLiteral("lang") }, QStringLiteral("N"), QStringLiteral("language: 1 Portuguese, 2 Spanish, 3 English"), {} },
                { { QStringLiteral("company") }, QStringLiteral("N"),
                    QStringLiteral("the session's company (default: the station's, else 1)"), {} },
                { { QStringLiteral("settings") }, QStringLiteral("FILE"), QStringLiteral("station settings file"), {} },
                { { QStringLiteral("module") }, QStringLiteral("FILE"),
                    QStringLiteral("the pH entry module's library (default: the one installed with the client, or beside it in a build)"),
                    {} },
                { { QStringLiteral("open-ph") }, {}, QStringLiteral("open \"Digitação de PH\" at start"), {} },
                { { QStringLiteral("demo") }, {},
                    QStringLiteral("start a simulated tag reader, pH meter and scale, point this station at them while the client "
                                   "runs and show their control window (with --check: print where they are and exit)"),
                    {} },
            } },
        { kHeadless, {},
            {
                { { QStringLiteral("check") }, {},
                    QStringLiteral("log in, set up the session, load the module and exit: 0 when this station can start; needs --user"),
                    {} },
                { { QStringLiteral("print-sheet") }, QStringLiteral("KIND"),
                    QStringLiteral("write one sheet of --line and --date to the PDF file --out and exit; KIND is filled, collection "
                                   "or checking"),
                    {} },
                { { QStringLiteral("line") }, QStringLiteral("N"), QStringLiteral("production line id for --print-sheet"), {} },
                { { QStringLiteral("date") }, QStringLiteral("DD/MM/YYYY"), QStringLiteral("slaughter date for --print-sheet"), {} },
                { { QStringLiteral("print-day") }, QStringLiteral("DD/MM/YYYY"),
                    QStringLiteral("write the filled pH map, the collection sheet and the checking report of every line with chamber "
                                   "openings that day to the folder --out and exit; needs --user"),
                    {} },
                { { QStringLiteral("out") }, QStringLiteral("PATH"), QStringLiteral("PDF file for --print-sheet, folder for --print-day"),
                    {} },
            } },
        platform::CommandHelp::otherOptions(),
    };
    h.examples = {
        { QStringLiteral("zanto-client --open-ph --lang 3"),
            QStringLiteral("Starts on the station's database with the pH entry screen open, in English.") },
        { QStringLiteral("zanto-client --demo"),
            QStringLiteral("Starts with simulated devices: open a chamber, open the weighing (F1), then press Continuar in the "
                           "window \"Estação simulada\".") },
        { QStringLiteral("zanto-client --check --user inspetor --password-file ~/.config/zanto/senha"),
            QStringLiteral("Tells whether this station can start, without opening a window.") },
        { QStringLiteral("zanto-client --print-day 14/12/2026 --out /srv/zanto/archive --user inspetor --password-file "
                         "~/.config/zanto/archive-password"),
            QStringLiteral("Writes the day's sheets of every line as PDF files, for a timer to run every morning.") },
    };
    h.seeAlso
        = { QStringLiteral("zanto-db"), QStringLiteral("zanto-devices"), QStringLiteral("zanto-devsim"), QStringLiteral("zanto-labelcap") };
    return h;
}

// The arguments Qt's application object takes for itself (-platform offscreen, -style fusion,
// with one dash or two), which it removes before the program sees the rest.
QStringList withoutQtArguments(const QStringList& args)
{
    // These Qt options take the next argument as their value, so the name and its value are
    // dropped together. Example: "-platform offscreen --lang 3" gives "platform", i skips
    // "offscreen", and the rest is "--lang 3".
    static const QStringList valued { QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"), QStringLiteral("qwindowtitle"),
        QStringLiteral("style"), QStringLiteral("stylesheet"), QStringLiteral("session"), QStringLiteral("display"),
        QStringLiteral("geometry") };
    static const QStringList flags { QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
        QStringLiteral("dograb") };
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Everything from "--" on is kept unchanged, including the "--" itself, so words after it
        // are never taken for Qt options.
        if (a == QLatin1String("--")) {
            rest += args.mid(i);
            break;
        }
        // Strips one or two leading dashes. An argument without a dash gets an empty name, which
        // matches neither list, so it is kept.
        const QString name = a.startsWith(QLatin1String("--")) ? a.mid(2) : a.startsWith(QLatin1Char('-')) ? a.mid(1) : QString();
        if (flags.contains(name)) continue;
        if (valued.contains(name)) {
            ++i;
            continue;
        }
        // Handles the name=value form: "--style=fusion" has the name "style=fusion", whose part
        // before '=' is "style", so the whole argument is dropped.
        if (valued.contains(name.section(QLatin1Char('='), 0, 0)) && name.contains(QLatin1Char('='))) continue;
        rest << a;
    }
    return rest;
}

// 1 (Portuguese), 2 (Spanish) or 3 (English); 0 when the text is anything else.
int languageNumber(const QString& text)
{
    // toInt with ok rejects text such as "2x" or an empty string. "0" and "4" do parse, but they
    // fall outside 1..3 and give 0, which callers treat as invalid.
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 1 && n <= 3 ? n : 0;
}

// A company number, whole and positive; 0 when the text is anything else.
int companyNumber(const QString& text)
{
    // Valid numbers start at 1, so 0 can serve as the failure value: "-5", "0" and "abc" all give
    // 0.
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 1 ? n : 0;
}

const QString kLanguageValues = QStringLiteral("1 (Portuguese), 2 (Spanish) or 3 (English)");

} // namespace

// Command-line values win. The station file is read only for what is still unset, and an absent
// key counts as "1".
std::optional<ClientOptions::Session> ClientOptions::session(const QSettings& station, QString* problem) const
{
    const QString file = station.fileName();
    auto fail = [problem](const QString& text) {
        *problem = text;
        return std::nullopt;
    };
    // The status is checked before any key is read: a file QSettings could not read or parse fails
    // the whole session instead of quietly yielding defaults.
    if (station.status() != QSettings::NoError)
        return fail(QStringLiteral("%1 cannot be read as station settings (damaged?): fix or remove it").arg(file));
    Session s;
    s.language = language;
    if (!s.language) {
        const QString text = station.value(QStringLiteral("language"), QStringLiteral("1")).toString();
        s.language = languageNumber(text);
        // Example: language=4 in the file gives 0, and the message names the file, the accepted
        // values and '4'.
        if (!s.language) return fail(QStringLiteral("%1: the key language takes %2, not '%3'").arg(file, kLanguageValues, text));
    }
    s.company = company;
    if (s.company.isEmpty()) {
        const QString text = station.value(QStringLiteral("company"), QStringLiteral("1")).toString();
        const int n = companyNumber(text);
        if (!n) return fail(QStringLiteral("%1: the key company takes a company number, not '%2'").arg(file, text));
        // The company is stored normalised: a file value "07" becomes "7".
        s.company = QString::number(n);
    }
    return s;
}

const platform::CommandHelp& ClientOptions::help()
{
    // Built on the first call and shared afterwards; parse calls help() several times.
    static const platform::CommandHelp h = makeHelp();
    return h;
}

std::optional<ClientOptions> ClientOptions::parse(const QStringList& all, QString* problem)
{
    // Qt's own arguments are removed first, so that the parser, which knows only this program's
    // options, does not reject them as unknown.
    const QStringList args = withoutQtArguments(all);
    ClientOptions o;
    o.request = platform::CommandHelp::request(args);
    // For a help-type request, only request is set, and all other parsing and checks are skipped.
    if (o.request != platform::CommandHelp::Request::None) return o;

    QCommandLineParser p;
    help().addOptions(p, kOptions);
    help().addOptions(p, kHeadless);
    auto fail = [problem](const QString& text) {
        *problem = text;
        return std::nullopt;
    };
    // The program name is placed in front, as a parser's argument list starts with it. A non-empty
    // result is the parser's complaint, passed on unchanged.
    const QString error = platform::CommandHelp::parse(p, QStringList { help().program } + args);
    if (!error.isEmpty()) return fail(error);
    auto value = [&p](const char* name) { return p.value(QString::fromLatin1(name)); };
    auto isSet = [&p](const char* name) { return p.isSet(QString::fromLatin1(name)); };

    o.db = value("db");
    o.user = value("user");
    // The flag is kept apart from the value, so callers can tell "--password-file given" from "not
    // given".
    o.passwordFileSet = isSet("password-file");
    o.passwordFile = value("password-file");
    o.settings = value("settings");
    o.module = value("module");
    o.openPh = isSet("open-ph");
    o.demo = isSet("demo");
    o.check = isSet("check");
    o.out = value("out");
    if (isSet("lang")) {
        // Example: "--lang 5" yields 0 and fails here, before any other value is checked.
        o.language = languageNumber(value("lang"));
        if (!o.language) return fail(QStringLiteral("--lang takes ") + kLanguageValues);
    }
    if (isSet("company")) {
        const int n = companyNumber(value("company"));
        if (!n) return fail(QStringLiteral("--company takes a company number"));
        // Normalised like the station's value: "--company 007" is stored as "7".
        o.company = QString::number(n);
    }
    // These options are set but may carry an empty value (for example "--db="), which would
    // otherwise fall back silently to the defaults; they are rejected here with the option named.
    for (const char* name : { "settings", "module", "password-file", "user", "db" })
        if (isSet(name) && value(name).isEmpty()) return fail(QStringLiteral("--%1 needs a value").arg(QLatin1String(name)));

    const bool printSheet = isSet("print-sheet");
    const bool printDay = isSet("print-day");
    if (printSheet) {
        const QString kind = value("print-sheet");
        if (kind != QLatin1String("filled") && kind != QLatin1String("collection") && kind != QLatin1String("checking"))
            return fail(QStringLiteral("--print-sheet takes filled, collection or checking"));
        bool lineOk = false;
        o.line = value("line").toDouble(&lineOk);
        if (!lineOk) return fail(QStringLiteral("--line needs a production line id"));
        // An absent --date also gives an invalid date, as does text in any other order, such as
        // year first.
        o.date = QDate::fromString(value("date"), QStringLiteral("dd/MM/yyyy"));
        if (!o.date.isValid()) return fail(QStringLiteral("--date needs a date as dd/mm/yyyy"));
        if (o.out.isEmpty()) return fail(QStringLiteral("--out needs a file name"));
        // sheetKind is set only after every check has passed, because printSheet() is true exactly
        // when it is non-empty.
        o.sheetKind = kind;
    }
    if (printDay) {
        // The two print modes exclude each other, since each gives --out a different meaning (a
        // file or a folder).
        if (printSheet) return fail(QStringLiteral("--print-day and --print-sheet do not go together"));
        const QDate day = QDate::fromString(value("print-day"), QStringLiteral("dd/MM/yyyy"));
        if (!day.isValid()) return fail(QStringLiteral("--print-day needs a date as dd/mm/yyyy"));
        if (o.out.isEmpty()) return fail(QStringLiteral("--out needs the folder to write the day's sheets to"));
        // The archive logs in like any user: who it is must be said, never assumed.
        if (o.user.isEmpty())
            return fail(QStringLiteral("--print-day needs --user (with --password-file, or PGPASSWORD for a server database)"));
        // Likewise, archiveDate is assigned last, because printDay() reads its validity.
        o.archiveDate = day;
    }
    // --line and --date mean nothing outside --print-sheet, so they are rejected rather than
    // ignored.
    if (!printSheet) {
        for (const char* name : { "line", "date" })
            if (isSet(name)) return fail(QStringLiteral("--%1 goes with --print-sheet").arg(QLatin1String(name)));
    }
    // --out without a print mode is rejected the same way.
    if (!printSheet && !printDay && isSet("out")) return fail(QStringLiteral("--out goes with --print-sheet or --print-day"));
    // --check opens no window, so there is no login window to ask who logs in.
    if (o.check && !printSheet && !printDay && o.user.isEmpty())
        return fail(QStringLiteral("--check needs --user (with --password-file, or PGPASSWORD for a server database)"));
    // Reaching here, the modes are consistent; headless() then derives the windowless case from
    // check, sheetKind and archiveDate.
    return o;
}

} // namespace zanto::host
