/*
 * Runs one anonymous PL/SQL block that calls the ERP's quartering procedure with the weights of
 * one half. Every value, including the integer band, is bound by name as a float. The block itself
 * issues no commit, so what is kept is decided by the caller's transaction.
 */
#include "ph/GravaPesagem.h"

#include "db/ModuleDatabaseName.h"
#include "db/Query.h"

namespace zanto::ph {

void gravarPesagem(double idItem, double pesoBruto, double pesoLiquido, double tara, double idRegistroAbate, int banda)
{
    db::Query q(db::kDataBase);
    q.setObjectName(QStringLiteral("Q_GravaPesagem"));
    q.sql() << QStringLiteral("begin")
            << QStringLiteral("  zanto_pcp.pkg_quarteio.gera_quarteio_aut_abert_camara(:id_hist_abertura_camara_item, :peso_bruto,")
            << QStringLiteral("      :peso_liquido, :tara, :id_registro_abate, :banda);")
            << QStringLiteral("end;");
    q.paramByName(QStringLiteral("id_hist_abertura_camara_item")).setAsFloat(idItem);
    q.paramByName(QStringLiteral("peso_bruto")).setAsFloat(pesoBruto);
    q.paramByName(QStringLiteral("peso_liquido")).setAsFloat(pesoLiquido);
    q.paramByName(QStringLiteral("tara")).setAsFloat(tara);
    q.paramByName(QStringLiteral("id_registro_abate")).setAsFloat(idRegistroAbate);
    q.paramByName(QStringLiteral("banda")).setAsFloat(banda);
    q.execSQL();
}

} // namespace zanto::ph
