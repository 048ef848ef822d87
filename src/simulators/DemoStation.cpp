/*
 * Sets up the database side of a demo weighing station and the data the simulated devices play.
 * pointStationAt rewrites a station record so that its reader, pH meter and default scale items
 * use the simulator's endpoints. copyStation clones a station record with its items, and
 * removeStation deletes one. prepareFirstOpening runs the database packages that build the
 * cold-chamber openings of the latest slaughter day and the items of the first one.
 * halvesOfOpening reads those items, and pendingHalves keeps the unweighed ones in the form
 * SimulatedStation::setHalves takes.
 */
#include "simulators/DemoStation.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace zanto::simulators::DemoStation {

namespace {

using db::FieldType;
using db::Param;

// Rounds a field read as a float to the nearest integer, halves away from zero: 12.5 gives 13 and
// -12.5 gives -13.
qint64 inteiro(const db::Field& f) { return std::llround(f.asFloat()); }

// The columns of a table, as the server lists them: they name the copy's columns, never a value.
QStringList colunasDe(db::Database& banco, const QString& tabela)
{
    // The false condition returns no rows, but the result record still carries the column list.
    // The names are lowercased because copiarLinha looks each one up among parameters named in
    // lowercase.
    QSqlQuery q = banco.exec(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE 1 = 0"));
    const QSqlRecord r = q.record();
    QStringList nomes;
    for (int i = 0; i < r.count(); ++i)
        nomes << r.fieldName(i).toLower();
    return nomes;
}

// Copies one row, the columns named in `novos` taking their values.
void copiarLinha(db::Database& banco, const QString& tabela, const QString& chave, double id, const QStringList& colunas,
                 const db::Params& novos)
{
    // Each column is either bound to the parameter of the same name or read from the source row.
    // For columns (id_parametro_balanca, estacao, porta_leitor) with new values for the first two,
    // this gives "SELECT :id_parametro_balanca, :estacao, porta_leitor FROM t WHERE key =
    // :origem". A key that matches no row inserts nothing.
    QStringList valores;
    for (const QString& c : colunas)
        valores << (novos.find(c) ? QLatin1Char(':') + c : c);
    db::Params ps = novos;
    ps.add(Param(QStringLiteral("origem"), FieldType::Float, id));
    banco.exec(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + colunas.join(QStringLiteral(", "))
                   + QStringLiteral(") SELECT ") + valores.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabela
                   + QStringLiteral(" WHERE ") + chave + QStringLiteral(" = :origem"),
               ps);
}

// Runs a query with one parameter and collects the first column of each row as a double, in the
// query's order.
QList<double> chaves(db::Database& banco, const QString& sql, const Param& filtro)
{
    QList<double> ids;
    QSqlQuery q = banco.exec(sql, {filtro});
    while (q.next()) ids << q.value(0).toDouble();
    return ids;
}

// Items go first because they are found through the parent rows' ids. Deleting the parents first
// would leave those items out of reach of the subquery.
void apagarEstacao(db::Database& banco, const Param& estacao)
{
    banco.exec(QStringLiteral("DELETE FROM zanto_pcp.parametro_balanca_item WHERE id_parametro_balanca IN "
                              "(SELECT p.id_parametro_balanca FROM zanto_pcp.parametro_balanca p WHERE p.estacao = :estacao)"),
               {estacao});
    banco.exec(QStringLiteral("DELETE FROM zanto_pcp.parametro_balanca WHERE estacao = :estacao"), {estacao});
}

} // namespace

// A station that is not started gives empty paths and port 0, since the getters return those when
// the devices are closed.
Endpoints endpointsOf(const SimulatedStation& station)
{
    return {station.tagReaderPath(), station.phMeterPath(), station.scaleAddress(), station.scalePort()};
}

// Within one transaction, this sets both readers of every record of that station to type 'S' on
// the pseudo-terminal paths. It also switches each default scale item (padrao null or 1) to
// communication 'I' at the given address and port. It returns the number of station rows updated;
// 0 means no record carries that name, and then no item changes either.
int pointStationAt(const QString& stationName, const Endpoints& e, const QString& databaseName)
{
    db::Database& banco = db::Database::get(databaseName);
    const Param estacao(QStringLiteral("estacao"), FieldType::String, stationName);
    int estacoes = 0;
    db::runInTransaction(banco, [&] {
        QSqlQuery q = banco.exec(
            QStringLiteral("UPDATE zanto_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = :porta_leitor, "
                           "utiliza_leitor_ph = 1, tipo_leitor_ph = 'S', porta_leitor_ph = :porta_leitor_ph, "
                           "terminal_sem_porta_serial = 0 WHERE estacao = :estacao"),
            {Param(QStringLiteral("porta_leitor"), FieldType::String, e.tagReaderPath),
             Param(QStringLiteral("porta_leitor_ph"), FieldType::String, e.phMeterPath), estacao});
        // The count is taken from the first statement only. Item rows are not counted.
        estacoes = q.numRowsAffected();
        banco.exec(QStringLiteral("UPDATE zanto_pcp.parametro_balanca_item SET comunicacao = 'I', ip = :ip, ip_porta = :ip_porta "
                                  "WHERE NVL(padrao, 1) = 1 AND id_parametro_balanca IN "
                                  "(SELECT p.id_parametro_balanca FROM zanto_pcp.parametro_balanca p WHERE p.estacao = :estacao)"),
                   {Param(QStringLiteral("ip"), FieldType::String, e.scaleAddress),
                    Param(QStringLiteral("ip_porta"), FieldType::Integer, e.scalePort), estacao});
    });
    return estacoes;
}

// Clears the destination, then copies each source record under a new sequence id and the
// destination name. Its items are copied with new ids, pointing at the new record. It returns the
// number of records copied. When from equals to, the first delete removes the source rows, so
// nothing is copied and 0 is returned.
int copyStation(const QString& from, const QString& to, const QString& databaseName)
{
    db::Database& banco = db::Database::get(databaseName);
    int copiadas = 0;
    db::runInTransaction(banco, [&] {
        const Param destino(QStringLiteral("estacao"), FieldType::String, to);
        // What an earlier run left, also one that never got to clean up.
        apagarEstacao(banco, destino);
        // Read once and reused for every row copied.
        const QStringList colunasEstacao = colunasDe(banco, QStringLiteral("zanto_pcp.parametro_balanca"));
        const QStringList colunasItem = colunasDe(banco, QStringLiteral("zanto_pcp.parametro_balanca_item"));
        const QList<double> estacoes = chaves(banco, QStringLiteral("SELECT id_parametro_balanca FROM zanto_pcp.parametro_balanca "
                                                                    "WHERE estacao = :estacao ORDER BY id_parametro_balanca"),
                                              Param(QStringLiteral("estacao"), FieldType::String, from));
        for (double id : estacoes) {
            // The new id is drawn before the insert so that the copied items can point at it.
            const double novo = banco.selectValue(QStringLiteral("SELECT zanto_pcp.sq_parametro_balanca.NEXTVAL FROM dual")).toDouble();
            copiarLinha(banco, QStringLiteral("zanto_pcp.parametro_balanca"), QStringLiteral("id_parametro_balanca"), id, colunasEstacao,
                        {Param(QStringLiteral("id_parametro_balanca"), FieldType::Float, novo), destino});
            // Items are looked up under the original record's id, not the new one.
            const QList<double> itens = chaves(banco, QStringLiteral("SELECT id_parametro_balanca_item FROM zanto_pcp.parametro_balanca_item "
                                                                     "WHERE id_parametro_balanca = :id ORDER BY id_parametro_balanca_item"),
                                               Param(QStringLiteral("id"), FieldType::Float, id));
            for (double item : itens) {
                const double novoItem =
                    banco.selectValue(QStringLiteral("SELECT zanto_pcp.sq_parametro_balanca_item.NEXTVAL FROM dual")).toDouble();
                copiarLinha(banco, QStringLiteral("zanto_pcp.parametro_balanca_item"), QStringLiteral("id_parametro_balanca_item"), item,
                            colunasItem,
                            {Param(QStringLiteral("id_parametro_balanca_item"), FieldType::Float, novoItem),
                             Param(QStringLiteral("id_parametro_balanca"), FieldType::Float, novo)});
            }
            ++copiadas;
        }
    });
    return copiadas;
}

void removeStation(const QString& stationName, const QString& databaseName)
{
    db::Database& banco = db::Database::get(databaseName);
    db::runInTransaction(banco, [&] { apagarEstacao(banco, Param(QStringLiteral("estacao"), FieldType::String, stationName)); });
}

// (id * 37 + banda * 11) % 81 lies in 0..80. For id 10, band 1 gives 381 % 81 = 57, so 5.97, and
// band 2 gives 392 % 81 = 68, so 6.08.
double demoPh(qint64 id, int banda)
{
    // 5.40 to 6.20 in steps of 0.01, spread over the halves.
    return 5.40 + double((id * 37 + banda * 11) % 81) / 100.0;
}

// For id 10, (530 % 3801) / 100 = 5.30, so 105.30 kg for band 1 and 106.55 kg for band 2.
double demoWeight(qint64 id, int banda)
{
    // 100.00 to 140.00 kg; the two halves of a carcass weigh about the same.
    return 100.0 + double((id * 53) % 3801) / 100.0 + (banda == 2 ? 1.25 : 0.0);
}

// Each item becomes a Half with its label, a weighed flag and simulated device values derived only
// from the slaughter record id and the band. The same item therefore always gets the same tag, pH
// and weight.
QList<Half> halvesOfOpening(double idAbertura, const QString& databaseName)
{
    db::Query q(databaseName);
    q.sql() << QStringLiteral("SELECT h.id_hist_abertura_camara_item, h.id_registro_abate, h.banda, NVL(h.peso_liquido, 0) peso_liquido,")
            << QStringLiteral("       to_char(l.sequencia,'00')||'-'||to_char(r.sequencia_abate,'0000')||'-'||h.banda lote_seq_banda,")
            << QStringLiteral("       da.sigla status")
            << QStringLiteral("  FROM zanto_pec.historico_abertura_camara_item h")
            << QStringLiteral("  JOIN zanto_pec.registro_abate r ON r.id_registro_abate = h.id_registro_abate")
            << QStringLiteral("  JOIN zanto_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate")
            << QStringLiteral("  LEFT JOIN zanto_pec.destino_abate da ON da.id_destino_abate = h.id_destino_abate")
            << QStringLiteral(" WHERE h.id_historico_abertura_camara = :id_historico_abertura_camara")
            // The entry form's order.
            << QStringLiteral(" ORDER BY lote_seq_banda, status");
    q.paramByName(QStringLiteral("id_historico_abertura_camara")).setAsFloat(idAbertura);
    q.open();
    QList<Half> halves;
    for (q.first(); !q.eof(); q.next()) {
        Half h;
        h.idItem = q.fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).asFloat();
        h.idRegistroAbate = inteiro(q.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")));
        h.banda = int(inteiro(q.fieldByName(QStringLiteral("BANDA"))));
        h.loteSeqBanda = q.fieldByName(QStringLiteral("LOTE_SEQ_BANDA")).asString();
        // A null net weight reads as 0 through NVL, so the half counts as not yet weighed.
        h.weighed = q.fieldByName(QStringLiteral("PESO_LIQUIDO")).asFloat() != 0;
        h.simulated = {SimulatedStation::tagCode(h.idRegistroAbate, h.banda), demoPh(h.idRegistroAbate, h.banda),
                       demoWeight(h.idRegistroAbate, h.banda)};
        halves.append(h);
    }
    return halves;
}

// Keeps the order of the list and drops the halves already weighed.
QList<SimulatedHalf> pendingHalves(const QList<Half>& halves)
{
    QList<SimulatedHalf> r;
    for (const Half& h : halves)
        if (!h.weighed)
            r.append(h.simulated);
    return r;
}

// Takes the first active line of process type 'M' of the company by description, then that line's
// most recent slaughter date. It runs the package that generates the openings for that line and
// day, and lists them. It returns an empty list when there is no such line or no slaughter on it.
QList<Opening> prepareOpenings(int codigoEmpresa, const QString& databaseName)
{
    db::Database& banco = db::Database::get(databaseName);
    db::Query linha(databaseName);
    linha.sql() << QStringLiteral("SELECT l.id_linha_producao FROM zanto_pcp.linha_producao l")
                << QStringLiteral(" WHERE l.codigo_empresa = :codigo_empresa AND l.ativa = 1 AND l.tipo_processo = 'M'")
                << QStringLiteral(" ORDER BY l.descricao");
    linha.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(codigoEmpresa);
    linha.open();
    if (linha.isEmpty())
        return {};
    linha.first();
    const double idLinha = linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat();

    db::Query dia(databaseName);
    dia.sql() << QStringLiteral("SELECT r.data_abate FROM zanto_pec.registro_abate r, zanto_pec.lote_abate l, zanto_pec.ordem_compra_gado o")
              << QStringLiteral(" WHERE l.id_lote_abate = r.id_lote_abate AND o.id_ordem_compra_gado = l.id_ordem_compra_gado")
              << QStringLiteral("   AND o.id_linha_producao = :id_linha_producao")
              << QStringLiteral(" ORDER BY r.data_abate DESC");
    dia.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(idLinha);
    dia.open();
    if (dia.isEmpty())
        return {};
    dia.first();
    // Only the date is kept, at 00:00. The same value is passed to the procedure and compared with
    // h.data_abate.
    const QDateTime dataAbate(dia.fieldByName(QStringLiteral("DATA_ABATE")).asDateTime().date(), QTime(0, 0));

    banco.exec(QStringLiteral("BEGIN zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.gera_historico_abertura_camara(:id_linha_producao, :data_abate); END;"),
               {Param(QStringLiteral("id_linha_producao"), FieldType::Float, idLinha),
                Param(QStringLiteral("data_abate"), FieldType::DateTime, dataAbate)});
    db::Query abertura(databaseName);
    abertura.sql() << QStringLiteral("SELECT h.id_historico_abertura_camara, c.codigo_camara, c.descricao")
                   << QStringLiteral("  FROM zanto_pec.historico_abertura_camara h, zanto_mat.camara c")
                   << QStringLiteral(" WHERE c.id_camara = h.id_camara AND h.id_linha_producao = :id_linha_producao")
                   << QStringLiteral("   AND h.data_abate = :data_abate")
                   << QStringLiteral(" ORDER BY h.sequencia_fechamento, c.codigo_camara");
    abertura.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(idLinha);
    abertura.paramByName(QStringLiteral("data_abate")).setAsDateTime(dataAbate);
    abertura.open();
    QList<Opening> aberturas;
    for (abertura.first(); !abertura.eof(); abertura.next())
        aberturas.append({abertura.fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat(), dataAbate.date(),
                          abertura.fieldByName(QStringLiteral("DESCRICAO")).asString()});
    return aberturas;
}

// Runs the package that generates the items of one opening.
void prepareOpening(double idHistoricoAberturaCamara, const QString& databaseName)
{
    db::Database::get(databaseName)
        .exec(QStringLiteral("BEGIN zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.gera_hist_abertura_camara_item(:id_historico_abertura_camara); END;"),
              {Param(QStringLiteral("id_historico_abertura_camara"), FieldType::Float, idHistoricoAberturaCamara)});
}

// Returns 0 when there is no opening. Items are generated only for the first opening listed.
double prepareFirstOpening(int codigoEmpresa, const QString& databaseName)
{
    const QList<Opening> aberturas = prepareOpenings(codigoEmpresa, databaseName);
    if (aberturas.isEmpty())
        return 0;
    prepareOpening(aberturas.first().id, databaseName);
    return aberturas.first().id;
}

} // namespace zanto::simulators::DemoStation
