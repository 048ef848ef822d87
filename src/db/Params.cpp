/*
 * Case-insensitive lookup and insert-or-replace over the ordered parameter list. The non-const
 * overloads reuse the const ones, and add overwrites a same-named parameter in place, keeping its
 * position.
 */
#include "db/Params.h"
#include "db/DbError.h"

namespace zanto::db {

const Param* Params::find(const QString& name) const
{
    // Linear scan that returns the first match whatever the case, so "id" finds "ID".
    for (const Param& p : m_list)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

Param* Params::find(const QString& name)
{
    return const_cast<Param*>(std::as_const(*this).find(name));
}

const Param& Params::paramByName(const QString& name) const
{
    if (const Param* p = find(name)) return *p;
    throw DbError(QStringLiteral("Parameter '%1' not found").arg(name), DbError::Kind::Parameter);
}

Param& Params::paramByName(const QString& name)
{
    return const_cast<Param&>(std::as_const(*this).paramByName(name));
}

Param& Params::add(const Param& p)
{
    if (Param* old = find(p.name())) {
        *old = p;
        return *old;
    }
    m_list.push_back(p);
    // The reference points into the vector and may dangle after a later add appends.
    return m_list.last();
}

} // namespace zanto::db
