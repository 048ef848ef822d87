#pragma once
#include <QString>
#include <QStringList>

namespace zanto::db {
class Query;
}

namespace zanto::devices {

// The scales of a station as the entry form lists them (its dataset Q_Parametro_Balanca, which the
// scale dialog also shows), and the scale memory file that remembers the chosen item per screen.
// No widgets: the form owns the query and calls these.
namespace ScaleItems {

// Scale memory: file in the work folder, one section per screen, key "BALANCA" = item key as text.
inline constexpr QLatin1StringView ArquivoMemoria{"ZANTO_BALANCA_ANTENA.INI"};
inline constexpr QLatin1StringView SecaoEntrada{"F_DigitacaoPHDetalhe"};
inline constexpr QLatin1StringView ChaveBalanca{"BALANCA"};

// Statement of the item list: the station row with each of its items (one row with key 0 when it
// has none), the model name and routine, the item's own description (DESCRICAO_ITEM), default
// items first (PADRAO NULL, then 1).
QStringList sqlParametroBalanca();
// Closes and reopens the list on the database "Data_Base" for a company and a station (terminal
// name), on its first row. Database errors propagate (zanto::db::DbError).
void abrirParametroBalanca(db::Query& Q_Parametro_Balanca, double codigoEmpresa, const QString& estacao);
// ID_PARAMETRO_BALANCA_ITEM of the current row; 0 when the list is empty or closed.
double itemAtual(const db::Query& Q_Parametro_Balanca);
// Moves to the row of that item; false, and no move, when none has it.
bool localizarItem(db::Query& Q_Parametro_Balanca, double item);
// An item key as the memory file writes it ("7").
QString textoItem(double item);

// Full path of the memory file (created with the work folder on demand).
QString arquivoMemoria();
// The remembered key of a screen; empty when none.
QString lerBalancaLembrada(QLatin1StringView secao = SecaoEntrada);
void gravarBalancaLembrada(const QString& chave, QLatin1StringView secao = SecaoEntrada);

// Choosing the item when the scale is configured: with a remembered key, the list moves to its row
// (staying on the first row when the item no longer exists; the stale key stays in the file) and
// the key is returned; without one, the first row's key is remembered and returned. An empty list
// returns the remembered key (empty when none) and writes nothing; the caller then refuses to
// weigh. The result is the entry form's `balanca`.
QString escolherBalanca(db::Query& Q_Parametro_Balanca, QLatin1StringView secao = SecaoEntrada);

} // namespace ScaleItems
} // namespace zanto::devices
