/*
 * Keeps one process-wide, mutex-guarded table of routines keyed by name. The add helpers trim and
 * upper-case the routine name and the parameter names before storing them, and find and remove
 * upper-case their argument, so lookups ignore case.
 */
#include "db/RoutineRegistry.h"

namespace zanto::db {

RoutineRegistry& RoutineRegistry::instance()
{
    static RoutineRegistry r;
    return r;
}

static QStringList upperAll(const QStringList& l)
{
    QStringList r;
    for (const QString& s : l) r << s.trimmed().toUpper();
    return r;
}

void RoutineRegistry::add(Routine r)
{
    std::lock_guard lock(m_mutex);
    const QString key = r.name;
    // A routine with an existing name replaces the earlier one. Entries are held as shared
    // pointers to const, so a routine returned by find stays usable after it is replaced or
    // removed.
    m_routines.insert(key, std::make_shared<const Routine>(std::move(r)));
}

void RoutineRegistry::addProcedure(const QString& name, const QStringList& paramNames, Routine::Fn fn)
{
    add(Routine{name.trimmed().toUpper(), upperAll(paramNames), false, std::move(fn), {}});
}

void RoutineRegistry::addFunction(const QString& name, const QStringList& paramNames, Routine::Fn fn)
{
    add(Routine{name.trimmed().toUpper(), upperAll(paramNames), true, std::move(fn), {}});
}

void RoutineRegistry::addSqlFunction(const QString& name, int arity, const QString& sqlTemplate)
{
    QStringList params;
    // SQL functions get positional parameter names: arity 2 gives P1 and P2.
    for (int i = 1; i <= arity; ++i) params << QStringLiteral("P%1").arg(i);
    add(Routine{name.trimmed().toUpper(), params, true, {}, sqlTemplate});
}

std::shared_ptr<const Routine> RoutineRegistry::find(const QString& name) const
{
    std::lock_guard lock(m_mutex);
    // The name is upper-cased but not trimmed, so a name with surrounding spaces is not found.
    return m_routines.value(name.toUpper());
}

bool RoutineRegistry::remove(const QString& name)
{
    std::lock_guard lock(m_mutex);
    return m_routines.remove(name.toUpper()) > 0;
}

} // namespace zanto::db
