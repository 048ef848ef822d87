#pragma once
#include "devices/TParametrizacaoPeriferico.h"

#include <QString>

namespace zanto::devices::Rotinas {

// Routines of the unit that read or write the station's device parameters on the
// database "Data_Base".

// The record of a station (terminal name, upper case) of a company for one scale item;
// item 0 takes the default item, or the station alone when it has none. No row leaves the
// default record (Parametrizado false). Database errors propagate (zanto::db::DbError).
TParametrizacaoPeriferico carregarParametrizacaoPeriferico(int codigoEmpresa, const QString& nomeEstacao,
                                                           int itemBalanca = 0);

// Stores a detected scale port in the station's item through the ERP routine. A database
// error is shown through the Notificador: the port found is still used.
void gravarPortaSerialNoBanco(double idParametroBalancaItem, const QString& porta);
// Installs gravarPortaSerialNoBanco as the store of detected ports.
void instalarGravadorPortaSerialBanco();

} // namespace zanto::devices::Rotinas
