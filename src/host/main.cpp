// zanto-client: the ERP desktop client shell. Opens the database, logs the user in, writes the
// connection parameters, loads the pH entry module and opens its screen.
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "devices/NomePorta.h"
#include "erp/ErpRoutines.h"
#include "erp/ReferenceDatabase.h"
#include "host/DemoSession.h"
#include "host/HostApplication.h"
#include "host/LoginDialog.h"
#include "host/ModuleLoader.h"
#include "host/StationNotices.h"
#include "platform/NomeComputador.h"
#include "platform/PrivateFiles.h"
#include "zanto/host_api.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <memory>
#include <stdexcept>

using namespace zanto;

namespace {

QString defaultDatabaseDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zanto/demo");
}

QString readSecretFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw db::DbError(QStringLiteral("Cannot read %1").arg(path));
    QString s = QString::fromUtf8(f.readAll());
    while (s.endsWith(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r'))) s.chop(1);
    return s;
}

// First use of the embedded database: create and seed the demo plant.
void ensureEmbeddedDatabase(const QString& dir, QSettings& station)
{
    if (QFile::exists(QDir(dir).filePath(QStringLiteral("main.db")))) return;
    db::Database d(QStringLiteral("zanto_client_setup"));
    const QString c = db::Database::openConnection(db::ConnectionUrl::parse(QStringLiteral("sqlite:") + dir), {}, {}, {}, true);
    d.attach(c);
    try {
        erp::ReferenceDatabase::create(d);
        erp::DemoOptions o;
        o.stationName = platform::NomeComputador::nome().left(15).toUpper();
        o.userPassword = station.value(QStringLiteral("demo/password"), erp::ReferenceDatabase::embeddedDemoPassword()).toString();
        QString role = station.value(QStringLiteral("database/role_password")).toString();
        if (role.isEmpty()) {
            static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
            for (int i = 0; i < 29; ++i) role += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(36)]);
            // The settings file holds the role password: owner only, also when it existed.
            platform::PrivateFiles::makeFolder(QFileInfo(station.fileName()).absolutePath());
            platform::PrivateFiles::makeFile(station.fileName());
            station.setValue(QStringLiteral("database/role_password"), role);
            station.sync();
            platform::PrivateFiles::tighten(station.fileName());
        }
        o.rolePassword = role;
        erp::ReferenceDatabase::seedDemo(d, o);
    } catch (...) {
        d.close();
        db::Database::closeConnection(c);
        QDir(dir).removeRecursively();
        throw;
    }
    d.close();
    db::Database::closeConnection(c);
}

// The sheets print without any window: a timer may run them where there is no display.
bool printsWithoutWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        for (const char* o : {"--print-day", "--print-sheet"})
            if (a == o || a.startsWith(QByteArray(o) + '=')) return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (printsWithoutWindow(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    host::HostApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zanto-client"));
    erp::registerRoutines();

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("ERP client shell with the pH entry module"));
    p.addHelpOption();
    p.addOption({QStringLiteral("db"), QStringLiteral("database URL (default: the embedded demo database)"), QStringLiteral("URL")});
    p.addOption({QStringLiteral("user"), QStringLiteral("log in as USER without the login window"), QStringLiteral("USER")});
    p.addOption({QStringLiteral("password-file"), QStringLiteral("file holding the password for --user"), QStringLiteral("FILE")});
    p.addOption({QStringLiteral("lang"), QStringLiteral("language: 1 Portuguese, 2 Spanish, 3 English"), QStringLiteral("N")});
    p.addOption({QStringLiteral("company"), QStringLiteral("default company"), QStringLiteral("N")});
    p.addOption({QStringLiteral("open-ph"), QStringLiteral("open \"Digitação de PH\" at start")});
    p.addOption({QStringLiteral("demo"), QStringLiteral("start the simulated tag reader, pH meter and scale, point this station at them "
                                                        "and show their control window (with --check: print where they are and exit)")});
    p.addOption({QStringLiteral("settings"), QStringLiteral("station settings file"), QStringLiteral("FILE")});
    p.addOption({QStringLiteral("module"), QStringLiteral("path of the pH entry module library"), QStringLiteral("FILE")});
    p.addOption({QStringLiteral("check"), QStringLiteral("log in, set up the session, load the module and exit: 0 when this station can start")});
    p.addOption({QStringLiteral("print-sheet"), QStringLiteral("write the sheets of --line and --date to --out as PDF and exit: filled, collection or checking"),
                 QStringLiteral("KIND")});
    p.addOption({QStringLiteral("line"), QStringLiteral("production line id for --print-sheet"), QStringLiteral("N")});
    p.addOption({QStringLiteral("date"), QStringLiteral("slaughter date for --print-sheet (dd/mm/yyyy)"), QStringLiteral("DATE")});
    p.addOption({QStringLiteral("print-day"), QStringLiteral("write the filled pH map, the collection sheet and the checking report of every line "
                                                             "with chamber openings on DATE (dd/mm/yyyy) to the folder --out as PDF and exit; "
                                                             "needs --user"),
                 QStringLiteral("DATE")});
    p.addOption({QStringLiteral("out"), QStringLiteral("PDF file for --print-sheet, folder for --print-day"), QStringLiteral("PATH")});
    p.process(app);
    const bool printSheet = p.isSet(QStringLiteral("print-sheet"));
    const bool printDay = p.isSet(QStringLiteral("print-day"));
    // Printing the sheets runs without any window: errors go to stderr as for --check.
    const bool check = p.isSet(QStringLiteral("check")) || printSheet || printDay;
    bool lineOk = false;
    const double sheetLine = p.value(QStringLiteral("line")).toDouble(&lineOk);
    const QDate sheetDate = QDate::fromString(p.value(QStringLiteral("date")), QStringLiteral("dd/MM/yyyy"));
    if (printSheet) {
        const QString kind = p.value(QStringLiteral("print-sheet"));
        const char* problem = nullptr;
        if (kind != QLatin1String("filled") && kind != QLatin1String("collection") && kind != QLatin1String("checking"))
            problem = "--print-sheet takes filled, collection or checking";
        else if (!lineOk) problem = "--line needs a production line id";
        else if (!sheetDate.isValid()) problem = "--date needs a date as dd/mm/yyyy";
        else if (p.value(QStringLiteral("out")).isEmpty()) problem = "--out needs a file name";
        if (problem) {
            std::fprintf(stderr, "zanto-client: %s\n", problem);
            return 1;
        }
    }
    const QDate archiveDate = QDate::fromString(p.value(QStringLiteral("print-day")), QStringLiteral("dd/MM/yyyy"));
    if (printDay) {
        const char* problem = nullptr;
        if (printSheet) problem = "--print-day and --print-sheet do not go together";
        else if (!archiveDate.isValid()) problem = "--print-day needs a date as dd/mm/yyyy";
        else if (p.value(QStringLiteral("out")).isEmpty()) problem = "--out needs the folder to write the day's sheets to";
        // The archive logs in like any user: who it is must be said, never assumed.
        else if (p.value(QStringLiteral("user")).isEmpty())
            problem = "--print-day needs --user (with --password-file, or PGPASSWORD for a server database)";
        if (problem) {
            std::fprintf(stderr, "zanto-client: %s\n", problem);
            return 1;
        }
    }

    if (p.isSet(QStringLiteral("settings"))) devices::NomePorta::definirArquivoEstacao(p.value(QStringLiteral("settings")));
    QSettings station(devices::NomePorta::arquivoEstacao(), QSettings::IniFormat);
    const int language = p.isSet(QStringLiteral("lang")) ? p.value(QStringLiteral("lang")).toInt()
                                                         : station.value(QStringLiteral("language"), 1).toInt();
    // The client's own windows (login, messages) show Qt's standard texts in that language too.
    QTranslator qtTexts;
    if (language != 3 && qtTexts.load(language == 2 ? QStringLiteral("qtbase_es") : QStringLiteral("qtbase_pt_BR"),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    QString url = p.value(QStringLiteral("db"));
    if (url.isEmpty()) url = station.value(QStringLiteral("database/url")).toString();
    const bool embedded = url.isEmpty();
    // A password on the command line or in a plain settings value is readable by others.
    if (!QUrl(url).password().isEmpty()) {
        std::fprintf(stderr, "zanto-client: the database URL must not carry a password: use --password-file or the PGPASSWORD variable\n");
        return 2;
    }
    try {
        if (embedded) {
            const QString dir = defaultDatabaseDir();
            ensureEmbeddedDatabase(dir, station);
            url = QStringLiteral("sqlite:") + dir;
        }
        const db::ConnectionUrl dbUrl = db::ConnectionUrl::parse(url);

        // Login: the embedded database presets the demo user.
        QString user = p.value(QStringLiteral("user"));
        QString password;
        if (!user.isEmpty()) {
            password = p.isSet(QStringLiteral("password-file")) ? readSecretFile(p.value(QStringLiteral("password-file"))) : QString();
        } else if (printSheet) {
            if (!embedded) throw std::runtime_error("--print-sheet on a server database needs --user and --password-file");
            user = QStringLiteral("ZANTO");
            password = station.value(QStringLiteral("demo/password"), erp::ReferenceDatabase::embeddedDemoPassword()).toString();
        } else {
            // Only the embedded demo database has a password worth offering.
            host::LoginDialog login(embedded ? QStringLiteral("ZANTO") : station.value(QStringLiteral("database/user")).toString(),
                                    embedded ? station.value(QStringLiteral("demo/password"), erp::ReferenceDatabase::embeddedDemoPassword()).toString()
                                             : QString());
            if (login.exec() != QDialog::Accepted) return 0;
            user = login.user();
            password = login.password();
        }
        const QString connection = db::Database::openConnection(dbUrl, user, password, QStringLiteral("zanto_host"));
        password.fill(QLatin1Char('\0'));

        // The host's own session set-up: role, regional parameters, company.
        const QString company = p.isSet(QStringLiteral("company")) ? p.value(QStringLiteral("company"))
                                                                   : station.value(QStringLiteral("company"), QStringLiteral("1")).toString();
        db::Database hostDb(QStringLiteral("Host"));
        hostDb.attach(connection);
        hostDb.exec(QStringLiteral("SET ROLE ZANTO_USER IDENTIFIED BY :senha"),
                    {db::Param(QStringLiteral("senha"), db::FieldType::String,
                               station.value(QStringLiteral("database/role_password")).toString())});
        hostDb.exec(QStringLiteral("BEGIN ZANTO.SET_NLS_PARAMETERS; END;"));
        hostDb.exec(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;"),
                    {db::Param(QStringLiteral("empresa"), db::FieldType::Float, company.toDouble())});

        host::ModuleLoader module(p.value(QStringLiteral("module")));
        module.load();
        auto syncParams = [&] {
            host::ModuleLoader::writeSessionParameters(hostDb, {{QStringLiteral("LANGUAGE"), QString::number(language)},
                                                                {QStringLiteral("DEFAULT COMPANY"), company},
                                                                {QStringLiteral("USER NAME"), user.toUpper()},
                                                                {QStringLiteral("SERVER NAME"), dbUrl.redacted()}});
            module.dbSync(connection);
        };
        syncParams();
        if (printDay || printSheet) {
            const QString erro = printDay ? module.printDay(archiveDate, p.value(QStringLiteral("out")),
                                                            [](const QString& linha) {
                                                                std::printf("zanto-client: %s\n", linha.simplified().toUtf8().constData());
                                                                std::fflush(stdout);
                                                            })
                                          : module.printSheet(p.value(QStringLiteral("print-sheet")), sheetLine, sheetDate,
                                                              p.value(QStringLiteral("out")));
            module.unload();
            hostDb.close();
            db::Database::closeConnection(connection);
            if (!erro.isEmpty()) {
                std::fprintf(stderr, "zanto-client: %s\n", erro.simplified().toUtf8().constData());
                return 1;
            }
            return 0;
        }
        // The simulated station walks the first opening of the demo line's latest slaughter day.
        std::unique_ptr<host::DemoSession> demo;
        if (p.isSet(QStringLiteral("demo"))) {
            demo = std::make_unique<host::DemoSession>(connection, company.toInt(), platform::NomeComputador::nomeTerminal());
            // The station's window lives in a process of its own, out of reach of the modal screens.
            demo->setStationWindow(!check);
            demo->start();
        }
        if (check) {
            if (demo) std::printf("zanto-client: demo: %s\n", demo->describe().toUtf8().constData());
            demo.reset();
            module.unload();
            hostDb.close();
            db::Database::closeConnection(connection);
            std::printf("zanto-client: ready\n");
            return 0;
        }

        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Zanto ERP — %1 @ %2").arg(user.toUpper(), dbUrl.redacted()));
        window.resize(900, 560);
        QMenu* producao = window.menuBar()->addMenu(QStringLiteral("&Produção"));
        producao->addAction(QStringLiteral("Digitação de PH"), &window, [&] { module.open(true); });
        producao->addSeparator();
        producao->addAction(QStringLiteral("&Sair"), &window, &QMainWindow::close);
        window.statusBar()->showMessage(QStringLiteral("Conectado: %1").arg(dbUrl.redacted()));
        // Messages of the module that belong to no open screen (labels that failed after their
        // screen was closed) are listed here.
        new host::StationNotices(&window);
        window.show();
        if (p.isSet(QStringLiteral("open-ph"))) QTimer::singleShot(0, &window, [&] { module.open(true); });
        const int rc = app.exec();
        demo.reset();
        module.unload();
        hostDb.close();
        db::Database::closeConnection(connection);
        return rc;
    } catch (const std::exception& e) {
        if (check) std::fprintf(stderr, "zanto-client: %s\n", QString::fromUtf8(e.what()).simplified().toUtf8().constData());
        else QMessageBox::critical(nullptr, QStringLiteral("Zanto ERP"), QString::fromUtf8(e.what()));
        return 1;
    }
}
