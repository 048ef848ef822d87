#pragma once

namespace zanto::ph {

// The ERP's quartering call: stores the cold weights of one half and creates its quarters.
// Runs on the module's connection, inside the caller's transaction; throws DbError on refusal.
void gravarPesagem(double idHistAberturaCamaraItem, double pesoBruto, double pesoLiquido, double tara,
                   double idRegistroAbate, int banda);

} // namespace zanto::ph
