#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <mutex>

namespace zanto::db {

class Database;

// ERP routines (package procedures and functions) that blocks and selects call by their
// ERP names. They run in C++ on the caller's connection, inside its transaction.
struct Routine {
    using Fn = std::function<QVariant(Database& db, const QVariantList& args)>;
    QString name;              // upper case, fully qualified: "ZANTO.PKG_ZANTO.SET_EMPRESA"
    QStringList paramNames;    // upper case, for calls with named arguments (p => value)
    bool isFunction = false;
    Fn fn;                     // procedures, and functions called with constant arguments
    // Functions whose arguments may be columns expand to this SQL (Oracle form) instead:
    // $1..$n stand for the arguments, :__USER and :__EMPRESA for the session's user and company.
    QString sqlTemplate;
};

class RoutineRegistry {
public:
    static RoutineRegistry& instance();

    void addProcedure(const QString& name, const QStringList& paramNames, Routine::Fn fn);
    void addFunction(const QString& name, const QStringList& paramNames, Routine::Fn fn);
    void addSqlFunction(const QString& name, int arity, const QString& sqlTemplate);

    // Exact, case-insensitive lookup of a qualified name; nullptr when unknown.
    std::shared_ptr<const Routine> find(const QString& name) const;
    bool remove(const QString& name);

private:
    void add(Routine r);
    mutable std::mutex m_mutex;
    QHash<QString, std::shared_ptr<const Routine>> m_routines;
};

} // namespace zanto::db
