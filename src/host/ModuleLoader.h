#pragma once
#include "zanto/host_api.h"

#include <QByteArray>
#include <QDate>
#include <QLibrary>
#include <QPair>
#include <QString>
#include <QVector>
#include <functional>

class QWidget;
namespace zanto::db { class Database; }

namespace zanto::host {

// Loads the pH entry module and calls its three exports in the order the contract fixes.
class ModuleLoader {
public:
    explicit ModuleLoader(const QString& path = {});
    ~ModuleLoader();

    // Throws when the library or one of its exports is missing.
    void load();
    bool loaded() const { return m_lib.isLoaded(); }
    void dbSync(const QString& qtConnectionName);
    void open(bool modal);
    // LibExit, then unload. Safe to call twice.
    void unload();
    // The module's sheets of a line and day as PDF; the error's text, empty on success.
    QString printSheet(const QString& tipo, double idLinha, const QDate& dia, const QString& caminho);
    // The day's archive into a folder; each line of what was done to `informar`. The error's
    // text, empty on success.
    QString printDay(const QDate& dia, const QString& pasta, const std::function<void(const QString&)>& informar);

    // Writes the connection parameters as "*BDE*" rows of zanto.zanto_session, in order.
    // The password is never written.
    static void writeSessionParameters(db::Database& db, const QVector<QPair<QString, QString>>& params);
    // Where the module is looked for by default: beside the executable's lib folder.
    static QString defaultPath();

private:
    QLibrary m_lib;
    ZantoDBSyncFn m_dbSync = nullptr;
    ZantoExFn m_ex = nullptr;
    ZantoLibExitFn m_exit = nullptr;
    QByteArray m_connection;
    ZantoHostHandle m_handle{};
    bool m_exited = false;
};

} // namespace zanto::host
