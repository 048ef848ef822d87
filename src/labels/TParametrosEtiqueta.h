#pragma once
#include "db/Params.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace zanto::labels {

// One value for one named parameter of a label's data SQL.
struct TParametrosEtiqueta {
    QString nome;       // as written after the colon; compared without regard to case
    QVariant valor;     // null or invalid: SQL NULL
    db::FieldType tipoDados = db::FieldType::String;
};
using PParametrosEtiqueta = TParametrosEtiqueta*;

// The parameters of one print; owns its entries.
class TParametrosEtiquetaList {
public:
    TParametrosEtiquetaList() = default;
    TParametrosEtiquetaList(const TParametrosEtiquetaList&) = delete;
    TParametrosEtiquetaList& operator=(const TParametrosEtiquetaList&) = delete;

    // Takes the entry over; returns its index.
    int Add(PParametrosEtiqueta Value);
    int Add(const QString& nome, const QVariant& valor, db::FieldType tipoDados);
    PParametrosEtiqueta Get(int Index) const;
    // The first entry of that name, letter case ignored; null when there is none.
    PParametrosEtiqueta GetParam(const QString& ParamName) const;
    int Count() const { return int(m_items.size()); }

    PParametrosEtiqueta Items(int Index) const { return Get(Index); }
    PParametrosEtiqueta Params(const QString& ParamName) const { return GetParam(ParamName); }

private:
    std::vector<std::unique_ptr<TParametrosEtiqueta>> m_items;
};

} // namespace zanto::labels
