/*
 * Owns the module's database object and language dispatcher. The constructor builds the connection
 * parameters from the station settings file, hooks an after-connect step and loads the grid texts.
 * Each connect then sets the role from a password in the same file, then the server's national
 * settings, then the company taken from the parameters. SetEmpresa switches company later on the
 * open session.
 */
#include "core/TDataModule_Library.h"
#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "db/Query.h"
#include "devices/NomePorta.h"
#include "core/GridTexts.h"
#include "core/TsiLangDispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <QLocale>
#include <QSettings>

namespace zanto::module {

TDataModule_Library::TDataModule_Library(GridTexts* localizer, QObject* parent) : QObject(parent), cxLocalizer(localizer)
{
    Database1 = new db::Database(db::kDataBase, this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setParams(defaultParams());
    // The hook is registered here, so the role, national settings and company are set on each
    // connect this object makes.
    Database1->setAfterConnect([this](db::Database& d) { Database1AfterConnect(d); });
    siLangDispatcher_Main = new TsiLangDispatcher(this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    // The localizer starts inactive; DataModuleCreate only loads a file into it.
    if (cxLocalizer) cxLocalizer->setActive(false);
    DataModuleCreate(this);
}

TDataModule_Library::~TDataModule_Library()
{
    // Only lets go of an attached handle; the host's connection stays open.
    if (Database1) Database1->close();
}

void TDataModule_Library::DataModuleCreate(QObject*)
{
    // Beside the host's executable, not the module's file; absent means the built-in texts.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
    if (cxLocalizer && QFile::exists(path)) cxLocalizer->load(path);
}

QStringList TDataModule_Library::defaultParams()
{
    const QSettings s(devices::NomePorta::arquivoEstacao(), QSettings::IniFormat);
    // Only the server and the user come from the settings file. The password stays empty here, and
    // DEFAULT COMPANY=1 is the line defaultCompany later reads back.
    return {
        QStringLiteral("SERVER NAME=") + s.value(QStringLiteral("database/url")).toString(),
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + s.value(QStringLiteral("database/user")).toString(),
        QStringLiteral("PASSWORD="),
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

QString TDataModule_Library::rolePassword()
{
    return QSettings(devices::NomePorta::arquivoEstacao(), QSettings::IniFormat)
        .value(QStringLiteral("database/role_password"))
        .toString();
}

double TDataModule_Library::defaultCompany(const QStringList& params)
{
    for (const QString& line : params) {
        // Only the first matching line counts, even when its value cannot be read.
        if (!line.startsWith(QLatin1String("DEFAULT COMPANY="), Qt::CaseInsensitive)) continue;
        // 16 is the length of "DEFAULT COMPANY=". The locale parse runs first, so "2,5" works
        // under a comma locale, and the C-style parse is the fallback; e.g. " 3" gives 3 and "x"
        // gives 1.
        const QString v = line.mid(16).trimmed();
        bool ok = false;
        double d = QLocale().toDouble(v, &ok);
        if (!ok) d = v.toDouble(&ok);
        return ok ? d : 1;
    }
    return 1;
}

void TDataModule_Library::Database1AfterConnect(db::Database& sender)
{
    {
        // Bound, so that no character of the password can change the statement.
        db::Query q(db::kDataBase);
        q.sql() << QStringLiteral("SET ROLE ZANTO_USER IDENTIFIED BY :senha");
        // The role password is read from the settings on each connect, and it is cleared from the
        // parameter after the statement runs.
        q.paramByName(QStringLiteral("senha")).setAsString(rolePassword());
        q.execSQL();
        q.paramByName(QStringLiteral("senha")).clear();
    }
    {
        db::Query q(db::kDataBase);
        q.sql() << QStringLiteral("BEGIN ZANTO.SET_NLS_PARAMETERS; END;");
        q.execSQL();
    }
    db::Query q(db::kDataBase);
    q.sql() << QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;");
    // The company comes from the connection's own parameter lines, as set through setParams.
    q.paramByName(QStringLiteral("empresa")).setAsFloat(defaultCompany(sender.params()));
    q.execSQL();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    // This is the same call that runs at connect time, here for switching company on a session
    // that is already open.
    db::Query q(db::kDataBase);
    q.sql() << QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;");
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    q.execSQL();
}

} // namespace zanto::module
