#pragma once
#include <QDate>
#include <QMap>
#include <QStringList>
#include <QString>

namespace zanto::db { class Database; }

namespace zanto::erp {

struct DemoOptions {
    QDate slaughterDate = QDate::currentDate();
    int carcassesPerChamber = 12;
    // Password of every demo user. When empty, the embedded database uses
    // ReferenceDatabase::embeddedDemoPassword(); PostgreSQL has no built-in password and
    // refuses to seed unless userPasswords names one for each demo user.
    QString userPassword;
    // Per demo user (upper case), over userPassword.
    QMap<QString, QString> userPasswords;
    // The password of the role enabled after connecting; a station setting.
    QString rolePassword;
    // Host name of the local station (the terminal name the device parameters are keyed by).
    QString stationName;
    // Weight of a half taken from the slaughter line instead of the scale.
    bool slaughterLineWeights = false;
    // GERAR_ESTOQUE_ABATE "A": the halves are weighed at the chamber opening. The setting is
    // one row for the whole system, so the demo has it on or off for both companies.
    bool coldWeighing = true;
    // The day before the slaughter date, already worked: a maturation chamber whose halves
    // partly lack their pH, a half whose quarters were shipped, one whose quarters were
    // deboned, and anomalies recorded by hand.
    bool previousDay = true;
    int scalePort = 9101;
};

struct UserRights {
    bool noInsert = false;
    bool noUpdate = false;
    bool noDelete = false;
    bool writeOff = false;      // may write off cold weights by hand
    bool secondCopy = false;    // may reprint labels
    QList<int> companies{1, 2};
};

// The stand-in of the plant's ERP database.
class ReferenceDatabase {
public:
    // Creates the schemas (on SQLite the files must have been created by the connection).
    static void create(db::Database& db);
    // Drops everything created by create() (PostgreSQL: the schemas; SQLite: the tables).
    static void drop(db::Database& db);
    static bool exists(db::Database& db);
    // Loads the deterministic demo plant.
    static void seedDemo(db::Database& db, const DemoOptions& options);
    // The demo hock label template for a printer resolution in dpi (203, 300 or 600).
    static QString hockLabelTemplate(int dpi);
    // The demo logins seedDemo creates.
    static QStringList demoUsers();
    // The password the embedded demo's users get when none is given (the client offers it in
    // its login window for the embedded database only).
    static QString embeddedDemoPassword();
    // Adds (or updates) a login: a real role on PostgreSQL, an argon2id hash on SQLite.
    static void addUser(db::Database& db, const QString& name, const QString& password, const UserRights& rights);
    // Stores the hash of the role password that SET ROLE ... IDENTIFIED BY checks.
    static void setRolePassword(db::Database& db, const QString& role, const QString& password);
    // Rejects names that are not plain identifiers (they end up in DDL on PostgreSQL).
    static QString checkedUserName(const QString& name);
};

} // namespace zanto::erp
