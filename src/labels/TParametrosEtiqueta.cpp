/*
 * Holds the parameters of one label print in insertion order, each owned through a unique_ptr: Add
 * appends and returns the new index, Get throws std::out_of_range outside 0..Count()-1, and
 * GetParam matches names after upper-casing both with the default locale.
 */
#include "labels/TParametrosEtiqueta.h"

#include <QLocale>
#include <stdexcept>

namespace zanto::labels {

int TParametrosEtiquetaList::Add(PParametrosEtiqueta Value)
{
    m_items.emplace_back(Value);
    return Count() - 1;
}

int TParametrosEtiquetaList::Add(const QString& nome, const QVariant& valor, db::FieldType tipoDados)
{
    return Add(new TParametrosEtiqueta{nome, valor, tipoDados});
}

PParametrosEtiqueta TParametrosEtiquetaList::Get(int Index) const
{
    if (Index < 0 || Index >= Count()) throw std::out_of_range("label parameter index out of range");
    return m_items[size_t(Index)].get();
}

PParametrosEtiqueta TParametrosEtiquetaList::GetParam(const QString& ParamName) const
{
    const QLocale locale;
    const QString wanted = locale.toUpper(ParamName);
    for (const auto& p : m_items)
        if (p && locale.toUpper(p->nome) == wanted) return p.get();
    return nullptr;
}

} // namespace zanto::labels
