// zanto-db: creates, seeds and queries the reference ERP database.
#include "db/Database.h"
#include "db/ModuleDatabaseName.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "devices/NomePorta.h"
#include "erp/ErpRoutines.h"
#include "erp/ReferenceDatabase.h"
#include "platform/CommandHelp.h"
#include "platform/NomeComputador.h"
#include "platform/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>

using namespace zanto;

namespace {

// Thrown for bad command-line input. It is a separate type so that main can catch it before
// std::exception and exit with status 2 instead of 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every argument check ends here. The message travels inside the exception to main, which wraps it
// in the help text's usage-error form.
[[noreturn]] void usage(const QString& msg) { throw UsageError(msg.toStdString()); }

// Builds the help text. main uses the same object both to answer help requests and to format every
// usage error.
platform::CommandHelp help()
{
    platform::CommandHelp h;
    h.program = QStringLiteral("zanto-db");
    h.summary = QStringLiteral("creates, seeds and queries the reference ERP database");
    h.synopsis = {
        QStringLiteral("create [--db URL] [--force]"),
        QStringLiteral("seed [--db URL] --demo [--carcasses N] [--date YYYY-MM-DD] [--password-file FILE] [--role-password-file FILE] "
                       "[--station NAME] [--scale-port PORT] [--slaughter-line-weights] [--no-cold-weighing] [--no-previous-day]"),
        QStringLiteral("exec [--db URL] [--user USER --password-file FILE] [-p NAME=VALUE[:TYPE]]... STATEMENT"),
        QStringLiteral("users add NAME --password-file FILE [--db URL] [--no-insert] [--no-update] [--no-delete] [--write-off] "
                       "[--second-copy] [--companies LIST]"),
    };
    h.description = {
        QStringLiteral("zanto-db sets up the reference ERP database the client and the pH entry module run on: the embedded "
                       "database (sqlite:FOLDER, one file per ERP schema) or a PostgreSQL database."),
        QStringLiteral("create makes the schemas, tables, sequences and roles. seed --demo fills in the demo plant: companies, "
                       "lines, chambers, a slaughter day with its carcasses, label layouts, users and this station's devices. "
                       "exec runs one statement or anonymous block written in the ERP's Oracle form and prints a header and "
                       "tab-separated rows. users add adds a login with its rights; it runs as the database's owner."),
        QStringLiteral("--db defaults to ZANTO_DB_URL, else the embedded demo database (sqlite:~/.local/share/zanto/demo). A "
                       "database URL never carries a password: PostgreSQL takes it from PGPASSWORD or ~/.pgpass, exec from "
                       "--password-file. On PostgreSQL, seed --demo without --password-file gives each demo user a random "
                       "password, written to demo-passwords.txt beside the station settings file (readable by you only); it "
                       "prints that file's path, never the passwords."),
        QStringLiteral("Exit status: 0 on success, 1 when the database refuses or fails, 2 on a usage error."),
    };
    h.sections = {
        {QStringLiteral("Options of every command"), {}, {{{QStringLiteral("db")}, QStringLiteral("URL"),
            QStringLiteral("sqlite:FOLDER or postgresql://user@host:port/dbname"), {}}}},
        {QStringLiteral("Options of create"), {}, {{{QStringLiteral("force")}, {},
            QStringLiteral("drop an existing reference database and create it again"), {}}}},
        {QStringLiteral("Options of seed"),
         {},
         {
             {{QStringLiteral("demo")}, {}, QStringLiteral("seed the demo plant (required)"), {}},
             {{QStringLiteral("carcasses")}, QStringLiteral("N"), QStringLiteral("carcasses per chamber, 1 to 5000 (default 12)"), {}},
             {{QStringLiteral("date")}, QStringLiteral("YYYY-MM-DD"), QStringLiteral("the slaughter day (default: today)"), {}},
             {{QStringLiteral("password-file")}, QStringLiteral("FILE"), QStringLiteral("the password of every demo user"), {}},
             {{QStringLiteral("role-password-file")}, QStringLiteral("FILE"),
              QStringLiteral("the role password (default: the station's, generated and saved there when it has none)"), {}},
             {{QStringLiteral("station")}, QStringLiteral("NAME"), QStringLiteral("the station whose devices are set up (default: this computer's name)"), {}},
             {{QStringLiteral("scale-port")}, QStringLiteral("PORT"), QStringLiteral("TCP port of the station's network scale, 1 to 65535 (default 9101)"), {}},
             {{QStringLiteral("slaughter-line-weights")}, {}, QStringLiteral("a half's weight comes from the slaughter line instead of the scale"), {}},
             {{QStringLiteral("no-cold-weighing")}, {}, QStringLiteral("the halves are not weighed at the chamber opening"), {}},
             {{QStringLiteral("no-previous-day")}, {}, QStringLiteral("leave out the day before the slaughter day, already worked"), {}},
         }},
        {QStringLiteral("Options of exec"),
         {},
         {
             {{QStringLiteral("user")}, QStringLiteral("USER"), QStringLiteral("log in as USER (needs --password-file)"), {}},
             {{QStringLiteral("password-file")}, QStringLiteral("FILE"), QStringLiteral("file whose first line is the password"), {}},
             {{QStringLiteral("p")}, QStringLiteral("NAME=VALUE[:TYPE]"),
              QStringLiteral("a parameter of the statement; TYPE is string (default), integer, float or date; null is a "
                             "null value of a number or date"),
              {}},
         }},
        {QStringLiteral("Options of users add"),
         {},
         {
             {{QStringLiteral("password-file")}, QStringLiteral("FILE"), QStringLiteral("file whose first line is the new user's password"), {}},
             {{QStringLiteral("no-insert")}, {}, QStringLiteral("the user may not insert"), {}},
             {{QStringLiteral("no-update")}, {}, QStringLiteral("the user may not update"), {}},
             {{QStringLiteral("no-delete")}, {}, QStringLiteral("the user may not delete"), {}},
             {{QStringLiteral("write-off")}, {}, QStringLiteral("the user may write off cold weights by hand"), {}},
             {{QStringLiteral("second-copy")}, {}, QStringLiteral("the user may reprint labels"), {}},
             {{QStringLiteral("companies")}, QStringLiteral("LIST"), QStringLiteral("the companies the user may work for, as 1,2 (default)"), {}},
         }},
        platform::CommandHelp::otherOptions(),
    };
    h.examples = {
        {QStringLiteral("zanto-db create && zanto-db seed --demo --carcasses 20"),
         QStringLiteral("Creates the embedded demo database and seeds it with 20 carcasses per chamber.")},
        {QStringLiteral("PGPASSWORD=... zanto-db create --db postgresql://admin@127.0.0.1:5432/plant"),
         QStringLiteral("Creates the reference database on a PostgreSQL server, as its owner.")},
        {QStringLiteral("zanto-db exec -p e=1:integer 'select razao_social from zanto_fis.empresa where codigo_empresa = :e'"),
         QStringLiteral("Prints the name of company 1.")},
        {QStringLiteral("zanto-db users add balanceiro --password-file pw --no-delete --companies 1"),
         QStringLiteral("Adds a login that may not delete, for company 1.")},
    };
    h.seeAlso = {QStringLiteral("zanto-client"), QStringLiteral("zanto-devices")};
    return h;
}

// A non-empty ZANTO_DB_URL always wins. Otherwise the URL is "sqlite:" followed by a zanto/demo
// folder under the user's generic writable data location.
QString defaultUrl()
{
    const QString env = qEnvironmentVariable("ZANTO_DB_URL");
    if (!env.isEmpty()) return env;
    return QStringLiteral("sqlite:") + QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zanto/demo");
}

// Reads the whole file and removes only trailing '\n' and '\r' characters, so "secret\r\n" gives
// "secret". Spaces are kept as part of the password.
QString readSecretFile(const QString& path)
{
    QFile f(path);
    // An unreadable file is reported as a usage error (exit 2), not as a database failure.
    if (!f.open(QIODevice::ReadOnly)) usage(QStringLiteral("cannot read password file %1").arg(path));
    QString s = QString::fromUtf8(f.readAll());
    while (s.endsWith(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r'))) s.chop(1);
    // A file that holds only line breaks is rejected too, so an empty password never reaches the
    // database.
    if (s.isEmpty()) usage(QStringLiteral("password file %1 is empty").arg(path));
    return s;
}

// Options of the form --name VALUE or flags; positional words kept in order.
struct Args {
    // Words that are neither "-p" nor start with "--", in the order given. Each command checks how
    // many it got, for example exactly one STATEMENT for exec.
    QStringList positional;
    // Each valued option keeps every value it was given in order, which lets -p repeat.
    QMap<QString, QStringList> opts;
    QSet<QString> flags;
    // Returns def when the option never appeared. With duplicates such as --db a --db b, the later
    // "b" wins.
    QString value(const QString& k, const QString& def = {}) const { return opts.value(k).isEmpty() ? def : opts.value(k).last(); }
};

// Walks the words once. "-p" maps to key "p", "--name" maps to "name", and every other word,
// including a single-dash word like "-x", is positional. Flags take no value. A valued option
// always takes the next word, whatever it looks like, so "--db --force" makes "--force" the URL.
Args parse(const QStringList& in, const QSet<QString>& valued, const QSet<QString>& flagNames)
{
    Args a;
    for (int i = 0; i < in.size(); ++i) {
        const QString w = in[i];
        QString key;
        if (w == QLatin1String("-p")) key = QStringLiteral("p");
        else if (w.startsWith(QLatin1String("--"))) key = w.mid(2);
        if (key.isEmpty()) { a.positional << w; continue; }
        if (flagNames.contains(key)) { a.flags.insert(key); continue; }
        // An option this command does not list, as a flag or as a valued option, stops the run
        // before anything touches the database.
        if (!valued.contains(key)) usage(QStringLiteral("unknown option %1").arg(w));
        // A valued option given as the last word has nothing to take.
        if (i + 1 >= in.size()) usage(QStringLiteral("option %1 needs a value").arg(w));
        a.opts[key] << in[++i];
    }
    return a;
}

// A password on the command line is visible to every user of the machine (ps) and ends up
// in shell histories.
db::ConnectionUrl parseUrl(const QString& url)
{
    // QUrl is used here only to spot an embedded password. The real parsing is done by
    // ConnectionUrl::parse below.
    if (!QUrl(url).password().isEmpty())
        usage(QStringLiteral("the database URL must not carry a password: use --password-file or the PGPASSWORD variable"));
    return db::ConnectionUrl::parse(url);
}

// Settings that hold a secret are readable by their owner only, also when the file existed.
void makePrivateSettings(const QString& path)
{
    // The folder is handled first, then the file inside it. Callers run this before they write the
    // secret.
    platform::PrivateFiles::makeFolder(QFileInfo(path).absolutePath());
    platform::PrivateFiles::makeFile(path);
}

QString randomPassword(int length)
{
    // sizeof counts the terminating null, hence the -1. bounded(62) picks only among the 62
    // letters and digits, never the terminator.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString pw;
    // QRandomGenerator::system() draws from the operating system's random source, so every call
    // gives a fresh password.
    for (int i = 0; i < length; ++i) pw += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]);
    return pw;
}

// The embedded database's files are created on "create"; elsewhere they must exist.
QString openDb(db::Database& d, const QString& url, bool create, const QString& user = {}, const QString& password = {})
{
    // Parsing through parseUrl also rejects a URL that carries a password, before any connection
    // is tried.
    const db::ConnectionUrl u = parseUrl(url);
    // d is attached to the connection name that openConnection returns, and that name is also
    // handed back to the caller.
    const QString c = db::Database::openConnection(u, user, password, {}, create);
    d.attach(c);
    return c;
}

// An explicit file always wins and leaves the station settings untouched. Otherwise the password
// comes from database/role_password in the station's INI file. It is generated and stored only
// when that value is missing, so later seeds reuse it.
QString rolePasswordSetting(const QString& explicitFile)
{
    if (!explicitFile.isEmpty()) return readSecretFile(explicitFile);
    const QString arquivo = devices::NomePorta::arquivoEstacao();
    QSettings s(arquivo, QSettings::IniFormat);
    QString pw = s.value(QStringLiteral("database/role_password")).toString();
    if (pw.isEmpty()) {
        // A fresh random role password for this station: 29 capital letters and digits.
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        // bounded(36) matches the 36 characters of this alphabet, leaving out the terminating
        // null.
        for (int i = 0; i < 29; ++i) pw += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(36)]);
        // The file is made private before the secret is written. sync writes it at once instead of
        // when s is destroyed.
        makePrivateSettings(arquivo);
        s.setValue(QStringLiteral("database/role_password"), pw);
        s.sync();
    }
    // Also runs when a stored password was found, so an existing settings file is tightened on
    // every call.
    platform::PrivateFiles::tighten(arquivo);
    return pw;
}

// Turns one field into a cell of exec's output. Null or invalid values give an empty cell.
// Date-times use dd/MM/yyyy HH:mm:ss, doubles keep up to 15 significant digits, and byte arrays
// print as hex.
QString formatValue(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray().toHex());
    default: {
        QString s = v.toString();
        // Tabs and newlines become spaces, so a value can never split a cell or a row.
        s.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return s;
    }
    }
}

// Parses one -p argument. The text after the last colon counts as a type only when it names a
// known type. So "t=10:30" stays the string "10:30", "t=10:30:string" is also "10:30", and
// "e=1:integer" is the integer 1.
db::Param parseParam(const QString& texto)
{
    const int eq = texto.indexOf(QLatin1Char('='));
    // eq <= 0 rejects both a missing '=' and an empty name such as "=5".
    if (eq <= 0) usage(QStringLiteral("parameter '%1' is not NAME=VALUE[:TYPE]").arg(texto));
    // Spaces around the name are trimmed before the identifier check. The value is kept exactly as
    // written.
    const QString name = texto.left(eq).trimmed();
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!ident.match(name).hasMatch()) usage(QStringLiteral("parameter name '%1' is not valid").arg(name));
    QString value = texto.mid(eq + 1);
    QString type = QStringLiteral("string");
    const int colon = value.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        // Lower-cased first, so ":INTEGER" also selects the integer type.
        const QString t = value.mid(colon + 1).toLower();
        if (t == QLatin1String("string") || t == QLatin1String("integer") || t == QLatin1String("float") || t == QLatin1String("date")) {
            type = t;
            value = value.left(colon);
        }
    }
    // "null" in any case is an SQL null only for a typed parameter: date gives a null DateTime,
    // while integer or float give a null Float. Without a type it stays the text "null".
    if (value.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0 && type != QLatin1String("string"))
        return db::Param(name, type == QLatin1String("date") ? db::FieldType::DateTime : db::FieldType::Float, QVariant());
    if (type == QLatin1String("integer")) {
        bool ok = false;
        // toLongLong fails on text such as "1.5" or "abc" and on values beyond 64 bits, and each
        // of these ends in a usage error.
        const qlonglong i = value.toLongLong(&ok);
        if (!ok) usage(QStringLiteral("parameter %1: '%2' is not an integer").arg(name, value));
        return db::Param(name, db::FieldType::Integer, i);
    }
    if (type == QLatin1String("float")) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok) usage(QStringLiteral("parameter %1: '%2' is not a number").arg(name, value));
        return db::Param(name, db::FieldType::Float, d);
    }
    if (type == QLatin1String("date")) {
        QDateTime dt;
        // The patterns are tried in order until one parses. A value with date and hours:minutes
        // but no seconds fails the first pattern and matches the second.
        for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm:ss", "dd/MM/yyyy HH:mm:ss"}) {
            dt = QDateTime::fromString(value, QLatin1String(f));
            if (dt.isValid()) break;
        }
        // A bare date, in year-month-day or day/month/year form, becomes midnight of that day.
        if (!dt.isValid()) {
            QDate d = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid()) d = QDate::fromString(value, QStringLiteral("dd/MM/yyyy"));
            if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
        }
        if (!dt.isValid()) usage(QStringLiteral("parameter %1: '%2' is not a date").arg(name, value));
        return db::Param(name, db::FieldType::DateTime, dt);
    }
    return db::Param(name, db::FieldType::String, value);
}

// Opens with create set, then refuses (exit 1) if a reference database already exists. With
// --force it drops that database first and then creates the new one.
int cmdCreate(const QStringList& argv)
{
    const Args a = parse(argv, {QStringLiteral("db")}, {QStringLiteral("force")});
    if (!a.positional.isEmpty()) usage(QStringLiteral("create takes no arguments"));
    db::Database d(QStringLiteral("zanto_db_tool"));
    openDb(d, a.value(QStringLiteral("db"), defaultUrl()), true);
    if (erp::ReferenceDatabase::exists(d)) {
        if (!a.flags.contains(QStringLiteral("force"))) {
            std::fprintf(stderr, "zanto-db: the database already exists (use --force to recreate it)\n");
            return 1;
        }
        erp::ReferenceDatabase::drop(d);
    }
    erp::ReferenceDatabase::create(d);
    // The URL is parsed again only to print it in redacted form.
    std::printf("created %s\n", qPrintable(parseUrl(a.value(QStringLiteral("db"), defaultUrl())).redacted()));
    return 0;
}

// Turns the options into DemoOptions, prepares the passwords, and only then opens the existing
// database and seeds it. Options that are not given keep DemoOptions' own defaults.
int cmdSeed(const QStringList& argv)
{
    const Args a = parse(argv,
                         {QStringLiteral("db"), QStringLiteral("carcasses"), QStringLiteral("date"), QStringLiteral("password-file"),
                          QStringLiteral("role-password-file"), QStringLiteral("station"), QStringLiteral("scale-port")},
                         {QStringLiteral("demo"), QStringLiteral("slaughter-line-weights"), QStringLiteral("no-cold-weighing"),
                          QStringLiteral("no-previous-day")});
    if (!a.flags.contains(QStringLiteral("demo"))) usage(QStringLiteral("seed needs --demo"));
    erp::DemoOptions o;
    if (a.opts.contains(QStringLiteral("carcasses"))) {
        bool ok = false;
        o.carcassesPerChamber = a.value(QStringLiteral("carcasses")).toInt(&ok);
        // A failed conversion and an out-of-range value get the same message, for example "0" or
        // "12a".
        if (!ok || o.carcassesPerChamber < 1 || o.carcassesPerChamber > 5000) usage(QStringLiteral("--carcasses takes a number from 1 to 5000"));
    }
    if (a.opts.contains(QStringLiteral("date"))) {
        // Only the strict yyyy-MM-dd form is accepted here, unlike exec's date parameters.
        o.slaughterDate = QDate::fromString(a.value(QStringLiteral("date")), QStringLiteral("yyyy-MM-dd"));
        if (!o.slaughterDate.isValid()) usage(QStringLiteral("--date takes YYYY-MM-DD"));
    }
    if (a.opts.contains(QStringLiteral("scale-port"))) {
        bool ok = false;
        o.scalePort = a.value(QStringLiteral("scale-port")).toInt(&ok);
        if (!ok || o.scalePort < 1 || o.scalePort > 65535) usage(QStringLiteral("--scale-port takes a port from 1 to 65535"));
    }
    if (a.opts.contains(QStringLiteral("password-file"))) o.userPassword = readSecretFile(a.value(QStringLiteral("password-file")));
    o.slaughterLineWeights = a.flags.contains(QStringLiteral("slaughter-line-weights"));
    o.coldWeighing = !a.flags.contains(QStringLiteral("no-cold-weighing"));
    o.previousDay = !a.flags.contains(QStringLiteral("no-previous-day"));
    // Without --station, the computer's name is cut to 15 characters and upper-cased, so
    // "plant-scale-workstation" becomes "PLANT-SCALE-WOR".
    o.stationName = a.value(QStringLiteral("station"), platform::NomeComputador::nome().left(15).toUpper());
    const QString url = a.value(QStringLiteral("db"), defaultUrl());
    // Logins of a server get no known password: without --password-file each demo user gets a
    // random one, written to a file only this user can read.
    QString arquivoSenhas;
    // Only on PostgreSQL and without --password-file. Each demo user gets a 20-character password,
    // written as a "name password" line before the database is even opened. For the embedded
    // database, userPasswords stays empty.
    if (o.userPassword.isEmpty() && parseUrl(url).backend == db::ConnectionUrl::Backend::Postgres) {
        arquivoSenhas = QFileInfo(devices::NomePorta::arquivoEstacao()).absolutePath() + QStringLiteral("/demo-passwords.txt");
        makePrivateSettings(arquivoSenhas);
        QFile f(arquivoSenhas);
        // A password file that cannot be written ends the run as a usage error.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) usage(QStringLiteral("cannot write %1").arg(arquivoSenhas));
        for (const QString& u : erp::ReferenceDatabase::demoUsers()) {
            o.userPasswords.insert(u, randomPassword(20));
            f.write((u + QLatin1Char(' ') + o.userPasswords.value(u) + QLatin1Char('\n')).toUtf8());
        }
        f.close();
    }
    // Read or generated before connecting, so a newly generated role password is kept in the
    // station settings even if the seed fails.
    o.rolePassword = rolePasswordSetting(a.value(QStringLiteral("role-password-file")));
    db::Database d(QStringLiteral("zanto_db_tool"));
    // If opening or seeding throws, the password file is removed so no list of unapplied passwords
    // is left behind. The rethrow lets main pick the exit status.
    try {
        openDb(d, url, false);
        erp::ReferenceDatabase::seedDemo(d, o);
    } catch (...) {
        if (!arquivoSenhas.isEmpty()) QFile::remove(arquivoSenhas);
        throw;
    }
    std::printf("seeded the demo plant for %s (%d carcasses per chamber, station %s)\n",
                qPrintable(o.slaughterDate.toString(QStringLiteral("yyyy-MM-dd"))), o.carcassesPerChamber, qPrintable(o.stationName));
    if (!arquivoSenhas.isEmpty()) std::printf("demo user passwords written to %s\n", qPrintable(arquivoSenhas));
    return 0;
}

// Parses the parameters, picks the credentials, then either runs the statement or, for a query,
// prints a header line and one tab-separated line per row.
int cmdExec(const QStringList& argv)
{
    const Args a = parse(argv, {QStringLiteral("db"), QStringLiteral("user"), QStringLiteral("password-file"), QStringLiteral("p")}, {});
    if (a.positional.size() != 1) usage(QStringLiteral("exec takes exactly one statement"));
    db::Params params;
    for (const QString& p : a.opts.value(QStringLiteral("p"))) params.add(parseParam(p));
    QString user = a.value(QStringLiteral("user"));
    const QString url = a.value(QStringLiteral("db"), defaultUrl());
    QString password;
    // With --user a password file is required. Without --user, a password file is accepted only on
    // PostgreSQL, where it supplies the password of the user named in the URL.
    if (!user.isEmpty()) {
        if (!a.opts.contains(QStringLiteral("password-file"))) usage(QStringLiteral("--user needs --password-file"));
        password = readSecretFile(a.value(QStringLiteral("password-file")));
    } else if (a.opts.contains(QStringLiteral("password-file"))) {
        // The password of the URL's own user.
        const db::ConnectionUrl u = parseUrl(url);
        if (u.backend != db::ConnectionUrl::Backend::Postgres) usage(QStringLiteral("--password-file needs --user"));
        user = u.user;
        password = readSecretFile(a.value(QStringLiteral("password-file")));
    }
    // Opened under db::kDataBase, the same name the Query below is built with.
    db::Database d(db::kDataBase);
    openDb(d, url, false, user, password);
    const QString sql = a.positional.first();
    // The Oracle-form statement is translated only to classify it. A non-select runs through exec
    // with every parameter, prints nothing and exits 0.
    const auto t = d.dialect().translate(sql);
    if (t->kind != db::Translated::Kind::Select) {
        d.exec(sql, params);
        return 0;
    }
    db::Query q(db::kDataBase);
    q.sql() << sql;
    // Only parameters the query actually names are copied in. Extra -p values are ignored for a
    // select.
    for (const db::Param& p : params)
        if (q.params().find(p.name())) q.paramByName(p.name()) = p;
    q.open();
    QTextStream out(stdout);
    QStringList header;
    // Column names come in query order and line up with the cells of each row below.
    for (int i = 0; i < q.fieldCount(); ++i) header << q.field(i).fieldName();
    out << header.join(QLatin1Char('\t')) << '\n';
    // Walks from the first row until eof, so a query with no rows prints only the header.
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (int i = 0; i < q.fieldCount(); ++i) row << formatValue(q.field(i).value());
        out << row.join(QLatin1Char('\t')) << '\n';
    }
    return 0;
}

int cmdUsers(const QStringList& argv)
{
    // "add" is the only subcommand; the remaining words are parsed without it.
    if (argv.isEmpty() || argv.first() != QLatin1String("add")) usage(QStringLiteral("users takes: add NAME --password-file F"));
    const Args a = parse(argv.mid(1), {QStringLiteral("db"), QStringLiteral("password-file"), QStringLiteral("companies")},
                         {QStringLiteral("no-insert"), QStringLiteral("no-update"), QStringLiteral("no-delete"), QStringLiteral("write-off"),
                          QStringLiteral("second-copy")});
    if (a.positional.size() != 1) usage(QStringLiteral("users add takes one NAME"));
    if (!a.opts.contains(QStringLiteral("password-file"))) usage(QStringLiteral("users add needs --password-file"));
    erp::UserRights r;
    r.noInsert = a.flags.contains(QStringLiteral("no-insert"));
    r.noUpdate = a.flags.contains(QStringLiteral("no-update"));
    r.noDelete = a.flags.contains(QStringLiteral("no-delete"));
    r.writeOff = a.flags.contains(QStringLiteral("write-off"));
    r.secondCopy = a.flags.contains(QStringLiteral("second-copy"));
    // --companies replaces the default list completely. Empty entries are skipped and each number
    // is trimmed, so "1, ,2" gives 1 and 2, while "," leaves the list empty.
    if (a.opts.contains(QStringLiteral("companies"))) {
        r.companies.clear();
        for (const QString& c : a.value(QStringLiteral("companies")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = c.trimmed().toInt(&ok);
            if (!ok) usage(QStringLiteral("--companies takes numbers separated by commas"));
            r.companies << n;
        }
    }
    // The name is checked before connecting, so a bad name fails without touching the database.
    const QString name = erp::ReferenceDatabase::checkedUserName(a.positional.first());
    db::Database d(QStringLiteral("zanto_db_tool"));
    openDb(d, a.value(QStringLiteral("db"), defaultUrl()), false);
    // The password file is read only after the connection is open, so an unreadable file is
    // reported at this point.
    erp::ReferenceDatabase::addUser(d, name, readSecretFile(a.value(QStringLiteral("password-file"))), r);
    std::printf("user %s saved\n", qPrintable(name));
    return 0;
}

} // namespace

// Help requests and an empty command line are answered before QCoreApplication exists and before
// the ERP routines are registered. Usage errors exit with 2; DbError and any other std::exception
// exit with 1.
int main(int argc, char** argv)
{
    QStringList args;
    // Arguments are decoded with the local 8-bit encoding, skipping the program name.
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const platform::CommandHelp h = help();
    if (h.answer(platform::CommandHelp::request(args))) return 0;
    if (args.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(h.usageError(QStringLiteral("a command is needed: create, seed, exec or users"))));
        return 2;
    }
    QCoreApplication app(argc, argv);
    // Registered once, before any command opens the database.
    erp::registerRoutines();
    const QString cmd = args.takeFirst();
    try {
        if (cmd == QLatin1String("create")) return cmdCreate(args);
        if (cmd == QLatin1String("seed")) return cmdSeed(args);
        if (cmd == QLatin1String("exec")) return cmdExec(args);
        if (cmd == QLatin1String("users")) return cmdUsers(args);
        // usage throws, so an unknown command reaches the UsageError handler and exits with 2.
        usage(QStringLiteral("unknown command %1").arg(cmd));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(h.usageError(QString::fromStdString(e.what()))));
        return 2;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "zanto-db: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zanto-db: %s\n", e.what());
        return 1;
    }
}
