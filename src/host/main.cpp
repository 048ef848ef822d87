// zanto-client: the ERP desktop client shell. Opens the database, logs the user in, writes the
// connection parameters, loads the pH entry module and opens its screen.
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/ModuleDatabaseName.h"
#include "devices/NomePorta.h"
#include "devices/RotinasBanco.h"
#include "devices/StationProbe.h"
#include "erp/ErpRoutines.h"
#include "erp/ReferenceDatabase.h"
#include "host/ClientOptions.h"
#include "host/DemoSession.h"
#include "host/HostApplication.h"
#include "host/LoginDialog.h"
#include "host/ModuleLoader.h"
#include "host/StationNotices.h"
#include "platform/NomeComputador.h"
#include "platform/PrivateFiles.h"
#include "platform/ProcessLifetime.h"
#include "zanto/host_api.h"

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
#include <optional>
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

// What the user is told when the station settings file was readable by others; empty when it
// was not.
QString tightenStationFile(const QString& path)
{
    const platform::PrivateFiles::Tightening t = platform::PrivateFiles::makeOwnerOnly(path);
    if (!t.wasLoose) return {};
    const QString mode = QStringLiteral("%1").arg(t.oldMode, 4, 8, QLatin1Char('0'));
    if (t.done)
        return QStringLiteral("%1 was open to other users (mode %2) and holds a password: it is now readable by its owner only (0600)")
            .arg(QDir::toNativeSeparators(path), mode);
    return QStringLiteral("%1 is open to other users (mode %2) and holds a password, but could not be made private: %3")
        .arg(QDir::toNativeSeparators(path), mode, t.error);
}

// Enables the session's role with the station's role password; a refusal names the file and
// the key to mend.
void enableRole(db::Database& hostDb, const QSettings& station)
{
    const QString key = QStringLiteral("database/role_password");
    const QString file = QDir::toNativeSeparators(station.fileName());
    const QString rolePassword = station.value(key).toString();
    if (rolePassword.isEmpty())
        throw std::runtime_error(QStringLiteral("the station settings %1 have no %2 (the password of the role ZANTO_USER)")
                                     .arg(file, key).toStdString());
    try {
        hostDb.exec(QStringLiteral("SET ROLE ZANTO_USER IDENTIFIED BY :senha"),
                    {db::Param(QStringLiteral("senha"), db::FieldType::String, rolePassword)});
    } catch (const db::DbError& e) {
        if (e.kind() != db::DbError::Kind::Login) throw;
        throw std::runtime_error(QStringLiteral("%1 (the key %2 of the station settings %3 does not hold this database's role password)")
                                     .arg(QString::fromUtf8(e.what()).trimmed(), key, file).toStdString());
    }
}

// What is missing of the devices this terminal's settings name (the demo's own while it runs).
QStringList probeDevices(const QString& connection, int company)
{
    db::Database moduleDb(db::kDataBase, db::Database::Scope::Thread);
    moduleDb.attach(connection);
    const devices::TParametrizacaoPeriferico p =
        devices::Rotinas::carregarParametrizacaoPeriferico(company, platform::NomeComputador::nomeTerminal());
    return devices::probeStationDevices(p);
}

} // namespace

int main(int argc, char** argv)
{
    // The command line first: help, version and a bad option need no display.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QString problem;
    const std::optional<host::ClientOptions> parsed = host::ClientOptions::parse(args, &problem);
    if (!parsed) {
        std::fprintf(stderr, "%s\n", host::ClientOptions::help().usageError(problem).toUtf8().constData());
        return 1;
    }
    const host::ClientOptions& o = *parsed;
    if (host::ClientOptions::help().answer(o.request)) return 0;
    // The modes without a window run where there is no display, from a timer or a terminal.
    if (o.headless() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    host::HostApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zanto-client"));
    // A signal ends the client as closing its window does: every loop ends, the screens close
    // their devices, the demo's helpers end and what the demo set up is taken away.
    platform::TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &platform::TerminationSignals::received, &app, [](int sinal) {
        std::fprintf(stderr, "zanto-client: %s received, closing\n", qPrintable(platform::TerminationSignals::name(sinal)));
        QCoreApplication::exit(0);
    });
    erp::registerRoutines();

    const bool printSheet = o.printSheet();
    const bool printDay = o.printDay();
    // Printing the sheets runs without any window: errors go to stderr as for --check.
    const bool check = o.headless();

    if (!o.settings.isEmpty()) {
        devices::NomePorta::definirArquivoEstacao(o.settings);
        // The module keeps its own copy of the device routines: it reads the file's name from here.
        qputenv("ZANTO_STATION_FILE", QFileInfo(o.settings).absoluteFilePath().toLocal8Bit());
    }
    // A settings file written by hand keeps the mode it was given: it holds the role password.
    const QString stationFile = devices::NomePorta::arquivoEstacao();
    // A folder in its place is left alone: neither read as settings nor made private.
    if (QFileInfo(stationFile).exists() && !QFileInfo(stationFile).isFile()) {
        std::fprintf(stderr, "zanto-client: the station settings %s is not a file\n", QDir::toNativeSeparators(stationFile).toUtf8().constData());
        return 1;
    }
    const QString stationNotice = tightenStationFile(stationFile);
    if (!stationNotice.isEmpty()) std::fprintf(stderr, "zanto-client: %s\n", stationNotice.toUtf8().constData());
    QSettings station(stationFile, QSettings::IniFormat);
    QString stationProblem;
    const std::optional<host::ClientOptions::Session> session = o.session(station, &stationProblem);
    if (!session) {
        std::fprintf(stderr, "zanto-client: %s\n", stationProblem.toUtf8().constData());
        return 1;
    }
    const int language = session->language;
    // The client's own windows (login, messages) show Qt's standard texts in that language too.
    QTranslator qtTexts;
    if (language != 3 && qtTexts.load(language == 2 ? QStringLiteral("qtbase_es") : QStringLiteral("qtbase_pt_BR"),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    QString url = o.db;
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
        QString user = o.user;
        QString password;
        if (!user.isEmpty()) {
            password = o.passwordFileSet ? readSecretFile(o.passwordFile) : QString();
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
        const QString company = session->company;
        db::Database hostDb(QStringLiteral("Host"));
        hostDb.attach(connection);
        enableRole(hostDb, station);
        hostDb.exec(QStringLiteral("BEGIN ZANTO.SET_NLS_PARAMETERS; END;"));
        hostDb.exec(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;"),
                    {db::Param(QStringLiteral("empresa"), db::FieldType::Float, company.toDouble())});

        host::ModuleLoader module(o.module);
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
            const QString erro = printDay ? module.printDay(o.archiveDate, o.out,
                                                            [](const QString& linha) {
                                                                std::printf("zanto-client: %s\n", linha.simplified().toUtf8().constData());
                                                                std::fflush(stdout);
                                                            })
                                          : module.printSheet(o.sheetKind, o.line, o.date, o.out);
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
        if (o.demo) {
            demo = std::make_unique<host::DemoSession>(connection, company.toInt(), platform::NomeComputador::nomeTerminal());
            // The station's window lives in a process of its own, out of reach of the modal screens.
            demo->setStationWindow(!check);
            demo->start();
        }
        if (check) {
            if (demo) std::printf("zanto-client: demo: %s\n", demo->describe().toUtf8().constData());
            // The station is ready only when the devices its settings name answer.
            const QStringList problemas = probeDevices(connection, company.toInt());
            demo.reset();
            if (!problemas.isEmpty()) {
                module.unload();
                hostDb.close();
                db::Database::closeConnection(connection);
                for (const QString& p : problemas) std::fprintf(stderr, "zanto-client: not ready: %s\n", p.toUtf8().constData());
                return 1;
            }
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
        auto* notices = new host::StationNotices(&window);
        if (!stationNotice.isEmpty()) notices->stationMessage(stationNotice);
        window.show();
        if (demo) demo->bringStationToFrontOf(&window);
        if (o.openPh) QTimer::singleShot(0, &window, [&] { module.open(true); });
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
