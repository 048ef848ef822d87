/*
 * Implements in C++ the stored procedures and functions the application calls by package name. It
 * registers them with the RoutineRegistry, together with the login and role verifiers and a
 * per-connection setup for SQLite. Most routines check their arguments with requireId, read with
 * db::Query or selectValue and write through Database::exec. Bad input throws a DbError of kind
 * Routine worded for the operator. The chamber routines form a chain: an opening per chamber for a
 * line and day, then its items per half, then the pH classification, which is also installed as
 * triggers on both backends. registerRoutines runs its body only on its first call.
 */
#include "erp/ErpRoutines.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/RoutineRegistry.h"
#include "erp/Auth.h"

#include <QRegularExpression>
#include <cmath>
#include <QSqlError>
#include <QSqlQuery>

namespace zanto::erp {

using db::Database;
using db::DbError;
using db::FieldType;
using db::Param;
using db::Params;

namespace {

// Numeric parameters are bound as Float, so ids, flags and counts all travel as doubles.
Param num(const char* name, const QVariant& v) { return Param(QString::fromLatin1(name), FieldType::Float, v); }
Param text(const char* name, const QVariant& v) { return Param(QString::fromLatin1(name), FieldType::String, v); }

// Returns argument i as a number. A missing, null or non-numeric argument throws with the given
// name, e.g. requireId({}, 0, "empresa") reports "Parâmetro empresa não informado.".
double requireId(const QVariantList& a, int i, const char* what)
{
    bool ok = false;
    const double d = a.value(i).toDouble(&ok);
    if (a.value(i).isNull() || !ok)
        throw DbError(QStringLiteral("Parâmetro %1 não informado.").arg(QLatin1String(what)), DbError::Kind::Routine);
    return d;
}

// Takes the query by value, so the result of db.exec can be passed straight in.
int affected(QSqlQuery q) { return q.numRowsAffected(); }

// --- session --------------------------------------------------------------------------------

void setNlsParameters(Database& db)
{
    // The session keeps "." as decimal mark and ISO dates; D and G of TO_CHAR follow it.
    if (db.dialect().kind() == db::DialectKind::Postgres) {
        // Only PostgreSQL gets these settings; other backends return with nothing done. The
        // results of the two SET statements are not checked.
        QSqlQuery q(db.sql());
        q.exec(QStringLiteral("SET lc_numeric TO 'C'"));
        q.exec(QStringLiteral("SET datestyle TO ISO, YMD"));
    }
}

// --- rights ---------------------------------------------------------------------------------

// A user without a row in zanto.usuario has no rights at all: unknown is never allowed, nor
// is a session without a verified login.
QVariant rightFlag(Database& db, const char* column)
{
    // With no session user the flag is 1, meaning the right is denied; e.g. GET_NO_INSERT returns
    // 1 before any verified login.
    if (db.session().user.isEmpty()) return QVariant(1);
    // The column name is spliced into the SQL text; registerRoutines passes only no_insert,
    // no_update and no_delete. Rows are matched on the SQL session user, and only active ones
    // count.
    const QVariant v = db.selectValue(QStringLiteral("SELECT %1 FROM zanto.usuario WHERE upper(username) = user AND ativo = 1")
                                          .arg(QLatin1String(column)));
    // A missing or inactive user gives NULL and so 1; otherwise the stored flag is returned as an
    // int.
    return v.isNull() ? QVariant(1) : QVariant(v.toInt());
}

// --- accounting inconsistencies ---------------------------------------------------------------

void gravaInconsistencia(Database& db)
{
    // Moves what the failed accounting left for this user into the list the screen shows.
    db::Query q(db.databaseName());
    // Only rows of the current session user are read, in id order, so the copies are inserted in
    // the order they were recorded.
    q.sql() << QStringLiteral("SELECT id_inconsistencia_pendente, codigo_empresa, data, chave, especie, documento, descricao_erro")
            << QStringLiteral("FROM zanto_fis.inconsistencia_contabil_pendente WHERE upper(usuario) = user ORDER BY id_inconsistencia_pendente");
    q.open();
    // With no pending rows nothing is inserted, but the delete below still runs.
    for (q.first(); !q.eof(); q.next()) {
        Params p{num("emp", q.fieldByName(QStringLiteral("codigo_empresa")).value()),
                 Param(QStringLiteral("data"), FieldType::DateTime, q.fieldByName(QStringLiteral("data")).value()),
                 num("chave", q.fieldByName(QStringLiteral("chave")).value()),
                 text("especie", q.fieldByName(QStringLiteral("especie")).value()),
                 text("doc", q.fieldByName(QStringLiteral("documento")).value()),
                 text("erro", q.fieldByName(QStringLiteral("descricao_erro")).value())};
        // Each pending row becomes a new row with a fresh sequence id, stamped with the session
        // user rather than the pending row's user column.
        db.exec(QStringLiteral("INSERT INTO zanto_fis.inconsistencia_contabilizacao (id_inconsistencia_contabilizacao, codigo_empresa, "
                               "data, chave, especie, documento, descricao_erro, usuario) VALUES "
                               "(zanto_fis.sq_inconsistencia_contabilizacao.NEXTVAL, :emp, :data, :chave, :especie, :doc, :erro, user)"),
                p);
    }
    // The pending rows are deleted only after every copy was inserted; if an insert throws, this
    // line is not reached and they stay pending.
    db.exec(QStringLiteral("DELETE zanto_fis.inconsistencia_contabil_pendente WHERE upper(usuario) = user"));
}

void zeraInconsistencia(Database& db)
{
    // Discards the session user's pending rows without copying them.
    db.exec(QStringLiteral("DELETE zanto_fis.inconsistencia_contabil_pendente WHERE upper(usuario) = user"));
}

// --- chamber openings -----------------------------------------------------------------------

// Carcasses of a line and slaughter date: slaughter records whose lot belongs to a purchase
// order of that line, slaughtered on that day. A half belongs to the chamber where its
// storage address (A or B) lies. Sanitary slaughters have no slaughter record and so no half.
const char* kRecordsOfLineAndDay =
    "FROM zanto_pec.registro_abate r, zanto_pec.lote_abate l, zanto_pec.ordem_compra_gado o "
    "WHERE l.id_lote_abate = r.id_lote_abate AND o.id_ordem_compra_gado = l.id_ordem_compra_gado "
    "AND o.id_linha_producao = :linha AND r.data_abate >= :dia AND r.data_abate < :dia_seguinte ";

Params dayParams(double linha, const QDateTime& day)
{
    // The window is [midnight, next midnight), so a slaughter at 23:59 counts for the day and one
    // at 00:00 of the next day does not.
    const QDateTime d0(day.date(), QTime(0, 0));
    return {num("linha", linha), Param(QStringLiteral("dia"), FieldType::DateTime, d0),
            Param(QStringLiteral("dia_seguinte"), FieldType::DateTime, d0.addDays(1))};
}

void geraHistoricoAberturaCamara(Database& db, const QVariantList& a)
{
    // Argument 0 is the line and argument 1 the slaughter date; only the date part of argument 1
    // is used.
    const double linha = requireId(a, 0, "id_linha_producao");
    const QDateTime dia = a.value(1).toDateTime();
    if (!dia.isValid()) throw DbError(QStringLiteral("Data de abate inválida."), DbError::Kind::Routine);
    // An unknown line is refused before anything is written.
    if (db.selectValue(QStringLiteral("SELECT count(*) FROM zanto_pcp.linha_producao WHERE id_linha_producao = :l"), {num("l", linha)}).toInt() == 0)
        throw DbError(QStringLiteral("Linha de produção %1 não cadastrada.").arg(linha), DbError::Kind::Routine);
    const Params p = dayParams(linha, dia);
    // One opening per chamber that holds a half of the day; closing sequence by chamber code.
    db::Query q(db.databaseName());
    // Chambers are found through the storage address of either half (A or B) of the day's records.
    // UNION and IN drop duplicates, so a chamber holding many halves appears once, and the order
    // by chamber code sets the closing sequence.
    q.sql() << QStringLiteral("SELECT c.id_camara, c.codigo_camara FROM zanto_mat.camara c WHERE c.id_camara IN (")
            << QStringLiteral(" SELECT e.id_camara FROM zanto_mat.endereco_almoxarifado e WHERE e.id_endereco_almoxarifado IN (")
            << QStringLiteral("  SELECT r.id_endereco_almoxarifado ") + QLatin1String(kRecordsOfLineAndDay)
            << QStringLiteral("  UNION SELECT r.id_endereco_almoxarifado_b ") + QLatin1String(kRecordsOfLineAndDay) + QStringLiteral("))")
            << QStringLiteral("ORDER BY c.codigo_camara");
    // The same linha, dia and dia_seguinte values serve both branches of the UNION.
    for (const Param& x : p) q.params().add(x);
    q.open();
    // seq counts every chamber found, including those skipped below. A re-run therefore gives each
    // chamber the same sequence: with chambers 10, 20 and 30, and 20 already opened, 30 still gets
    // 3.
    int seq = 0;
    for (q.first(); !q.eof(); q.next()) {
        ++seq;
        const double camara = q.fieldByName(QStringLiteral("id_camara")).asFloat();
        Params ins{num("linha", linha), num("camara", camara), Param(QStringLiteral("dia"), FieldType::DateTime, QDateTime(dia.date(), QTime(0, 0))),
                   num("seq", seq)};
        // An opening that already exists for this line, chamber and day is left unchanged, so
        // running the routine again adds only missing openings.
        if (db.selectValue(QStringLiteral("SELECT count(*) FROM zanto_pec.historico_abertura_camara WHERE id_linha_producao = :linha "
                                          "AND id_camara = :camara AND data_abate = :dia"), ins).toInt() > 0)
            continue;
        // New openings start with maturacao 0, liberada 0 and maturada 1, stamped with the session
        // user and SYSDATE.
        db.exec(QStringLiteral("INSERT INTO zanto_pec.historico_abertura_camara (id_historico_abertura_camara, id_linha_producao, id_camara, "
                               "data_abate, sequencia_fechamento, maturacao, liberada, maturada, usuario_criacao, data_criacao) VALUES "
                               "(zanto_pec.sq_historico_abertura_camara.NEXTVAL, :linha, :camara, :dia, :seq, 0, 0, 1, user, SYSDATE)"),
                ins);
    }
}

void classificaRegistro(Database& db, double idRegistro);

void geraHistAberturaCamaraItem(Database& db, const QVariantList& a)
{
    // The opening's line, slaughter date and chamber decide which records are its halves.
    const double id = requireId(a, 0, "id_historico_abertura_camara");
    db::Query h(db.databaseName());
    h.sql() << QStringLiteral("SELECT id_linha_producao, data_abate, id_camara FROM zanto_pec.historico_abertura_camara WHERE id_historico_abertura_camara = :id");
    h.paramByName(QStringLiteral("id")).setAsFloat(id);
    h.open();
    // An unknown opening throws before any item is inserted.
    if (h.isEmpty()) throw DbError(QStringLiteral("Abertura de câmara %1 não encontrada.").arg(id), DbError::Kind::Routine);
    // dayParams supplies linha, dia and dia_seguinte from the opening; camara and hist are added
    // for the item query.
    Params p = dayParams(h.fieldByName(QStringLiteral("id_linha_producao")).asFloat(), h.fieldByName(QStringLiteral("data_abate")).asDateTime());
    p.add(num("camara", h.fieldByName(QStringLiteral("id_camara")).value()));
    p.add(num("hist", id));
    // Band 1 is half A and band 2 half B; each half is matched to the chamber by its own storage
    // address.
    for (int banda = 1; banda <= 2; ++banda) {
        const QString endereco = banda == 1 ? QStringLiteral("r.id_endereco_almoxarifado") : QStringLiteral("r.id_endereco_almoxarifado_b");
        // Half B falls back to the carcass's first destination when it has no destination of its
        // own.
        const QString destino = banda == 1 ? QStringLiteral("r.id_destino_origem_final")
                                           : QStringLiteral("NVL(r.id_destino_origem_final_b, r.id_destino_origem_final)");
        db::Query q(db.databaseName());
        // Halves already listed for this opening and band are skipped, so a repeated call inserts
        // only new records, in slaughter sequence order.
        q.sql() << QStringLiteral("SELECT r.id_registro_abate, ") + destino + QStringLiteral(" id_destino ") + QLatin1String(kRecordsOfLineAndDay)
                << QStringLiteral("AND ") + endereco + QStringLiteral(" IN (SELECT e.id_endereco_almoxarifado FROM zanto_mat.endereco_almoxarifado e WHERE e.id_camara = :camara)")
                << QStringLiteral("AND NOT EXISTS (SELECT 1 FROM zanto_pec.historico_abertura_camara_item i WHERE i.id_historico_abertura_camara = :hist")
                << QStringLiteral("  AND i.id_registro_abate = r.id_registro_abate AND i.banda = ") + QString::number(banda) + QLatin1Char(')')
                << QStringLiteral("ORDER BY r.sequencia_abate");
        // Every query parameter is added, hist included, because both the chamber filter and the
        // NOT EXISTS test use them.
        for (const Param& x : p) q.params().add(x);
        q.open();
        // Each new item is inserted with conferir_pesagem 0 and the destination chosen above.
        for (q.first(); !q.eof(); q.next())
            db.exec(QStringLiteral("INSERT INTO zanto_pec.historico_abertura_camara_item (id_hist_abertura_camara_item, id_historico_abertura_camara, "
                                   "id_registro_abate, banda, id_destino_abate, conferir_pesagem) VALUES "
                                   "(zanto_pec.sq_hist_abertura_camara_item.NEXTVAL, :hist, :reg, :banda, :dest, 0)"),
                    {num("hist", id), num("reg", q.fieldByName(QStringLiteral("id_registro_abate")).value()), num("banda", banda),
                     num("dest", q.fieldByName(QStringLiteral("id_destino")).value())});
    }
    // After inserting, every item of the opening is reclassified, including those added by earlier
    // calls.
    db.exec(classificationStatement(QStringLiteral("id_historico_abertura_camara = :hist")), {num("hist", id)});
}

// The halves of an opening count as matured when the chamber stayed closed (from its closing,
// or from the slaughter date when no closing was recorded) at least the company's minimum
// maturation time in hours until it was opened.
void desclassPhTempoMaturacao(Database& db, const QVariantList& a)
{
    // Argument 0 is the opening whose maturation is judged.
    const double id = requireId(a, 0, "id_historico_abertura_camara");
    db::Query h(db.databaseName());
    // The (+) outer join on the company still finds an opening whose company has no parameters
    // row.
    h.sql() << QStringLiteral("SELECT h.data_abate, h.data_fechamento_camara, h.data_abertura_camara, p.tempo_minimo_maturacao")
            << QStringLiteral("FROM zanto_pec.historico_abertura_camara h, zanto_pcp.linha_producao l, zanto_pec.parametros p")
            << QStringLiteral("WHERE h.id_historico_abertura_camara = :id AND l.id_linha_producao = h.id_linha_producao")
            << QStringLiteral("AND p.codigo_empresa(+) = l.codigo_empresa");
    h.paramByName(QStringLiteral("id")).setAsFloat(id);
    h.open();
    // An unknown opening throws before anything is updated.
    if (h.isEmpty()) throw DbError(QStringLiteral("Abertura de câmara %1 não encontrada.").arg(id), DbError::Kind::Routine);
    // When no closing was recorded, time runs from the slaughter date; e.g. slaughter at 08:00 and
    // opening at 08:00 next day gives 86400 s, which meets a minimum of 24 h, so the opening is
    // matured.
    const QDateTime fechou = h.fieldByName(QStringLiteral("data_fechamento_camara")).isNull()
                                 ? h.fieldByName(QStringLiteral("data_abate")).asDateTime()
                                 : h.fieldByName(QStringLiteral("data_fechamento_camara")).asDateTime();
    const QDateTime abriu = h.fieldByName(QStringLiteral("data_abertura_camara")).asDateTime();
    const double minimo = h.fieldByName(QStringLiteral("tempo_minimo_maturacao")).asFloat();
    // An opening with no recorded opening time counts as matured.
    const bool maturada = !abriu.isValid() || fechou.secsTo(abriu) >= minimo * 3600.0;
    db.exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara SET maturada = :m WHERE id_historico_abertura_camara = :id"),
            {num("m", maturada ? 1 : 0), num("id", id)});
    // maturada feeds the pH upper limit, so every item of the opening is reclassified right after
    // the flag changes.
    db.exec(classificationStatement(QStringLiteral("id_historico_abertura_camara = :id")), {num("id", id)});
}

// --- classification ---------------------------------------------------------------------------

void classificaRegistro(Database& db, double idRegistro)
{
    // The carcass result is NE if it has any anomaly, else PH if any of its halves is PH, else EX.
    // The classification date is set on every call.
    db.exec(QStringLiteral(
                "UPDATE zanto_pec.registro_abate SET resultado_classificacao = CASE "
                "WHEN EXISTS (SELECT 1 FROM zanto_pec.historico_anomalia a WHERE a.id_registro_abate = registro_abate.id_registro_abate) THEN 'NE' "
                "WHEN EXISTS (SELECT 1 FROM zanto_pec.historico_abertura_camara_item i WHERE i.id_registro_abate = registro_abate.id_registro_abate "
                "AND i.resultado_classificacao = 'PH') THEN 'PH' "
                "ELSE 'EX' END, data_classificacao = SYSDATE WHERE id_registro_abate = :reg"),
            {num("reg", idRegistro)});
}

void classificaPh(Database& db, const QVariantList& a)
{
    const double reg = requireId(a, 0, "id_registro_abate");
    // Band 0 reclassifies both halves of the record; 1 or 2 only that half.
    const int banda = a.value(1).toInt();
    // Any other band is refused, e.g. 3 throws "Banda inválida: 3".
    if (banda < 0 || banda > 2) throw DbError(QStringLiteral("Banda inválida: %1").arg(banda), DbError::Kind::Routine);
    // An unknown record throws instead of silently updating nothing.
    if (db.selectValue(QStringLiteral("SELECT count(*) FROM zanto_pec.registro_abate WHERE id_registro_abate = :r"), {num("r", reg)}).toInt() == 0)
        throw DbError(QStringLiteral("Registro de abate %1 não encontrado.").arg(reg), DbError::Kind::Routine);
    // The filter is appended after WHERE in the classification statement.
    QString filter = QStringLiteral("id_registro_abate = :reg");
    if (banda != 0) filter += QStringLiteral(" AND banda = :banda");
    // The halves are classified before the carcass, because the carcass result reads the halves'
    // PH.
    db.exec(classificationStatement(filter), {num("reg", reg), num("banda", banda)});
    classificaRegistro(db, reg);
}

// --- weighing and quartering --------------------------------------------------------------------

// A half is cut into three quarters; each gets its share of the cold weights and an entry lot.
struct Peca { int peca; double parte; };
// The shares sum to 1.00, so the quarters carry the whole weight before rounding; 100 kg gives 48,
// 12 and 40 kg.
const Peca kPecas[] = {{1, 0.48}, {2, 0.12}, {3, 0.40}}; // hindquarter, flank, forequarter

void geraQuarteio(Database& db, const QVariantList& a)
{
    const double item = requireId(a, 0, "id_hist_abertura_camara_item");
    // Arguments follow the registered order: item, gross, net, tare, record and band.
    const double bruto = a.value(1).toDouble();
    const double liquido = a.value(2).toDouble();
    const double tara = a.value(3).toDouble();
    const double reg = requireId(a, 4, "id_registro_abate");
    const int banda = a.value(5).toInt();
    if (banda != 1 && banda != 2) throw DbError(QStringLiteral("Banda inválida: %1").arg(banda), DbError::Kind::Routine);
    // Net must be positive and no more than gross, and tare must not be negative; e.g. gross 100
    // with net 101 is refused. Written as !(liquido > 0), the test also refuses a NaN net.
    if (!(liquido > 0) || bruto < liquido || tara < 0)
        throw DbError(QStringLiteral("Peso inválido para a carcaça (bruto %1, líquido %2, tara %3).").arg(bruto).arg(liquido).arg(tara),
                      DbError::Kind::Routine);
    // The item row is read before the weighing update, so the check below sees its stored record
    // and band.
    db::Query it(db.databaseName());
    it.sql() << QStringLiteral("SELECT id_registro_abate, banda, id_tabela_pcp_tendal, peso_liquido FROM zanto_pec.historico_abertura_camara_item")
             << QStringLiteral("WHERE id_hist_abertura_camara_item = :item");
    it.paramByName(QStringLiteral("item")).setAsFloat(item);
    it.open();
    if (it.isEmpty()) throw DbError(QStringLiteral("Carcaça %1 não encontrada na abertura de câmara.").arg(item), DbError::Kind::Routine);
    // The item must belong to the given record and band, so a half cannot be weighed under another
    // half's item.
    if (it.fieldByName(QStringLiteral("id_registro_abate")).asFloat() != reg || it.fieldByName(QStringLiteral("banda")).asInteger() != banda)
        throw DbError(QStringLiteral("A carcaça informada não corresponde ao registro de abate e banda."), DbError::Kind::Routine);
    // The conditional update is the lock: on PostgreSQL a second station waits for the first
    // and then finds the half weighed; on SQLite the write lock serialises them.
    const int n = affected(db.exec(
        QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET peso_bruto = :bruto, peso_liquido = :liq, tara = :tara, "
                       "data_pesagem = SYSDATE, data_estorno = NULL, usuario_estorno = NULL "
                       "WHERE id_hist_abertura_camara_item = :item AND (peso_liquido IS NULL OR peso_liquido = 0)"),
        {num("bruto", bruto), num("liq", liquido), num("tara", tara), num("item", item)}));
    // Zero rows means the item already had a net weight, which is kept as first recorded.
    if (n != 1) throw DbError(QStringLiteral("Carcaça já pesada! Não é permitido pesar a mesma banda duas vezes."), DbError::Kind::Routine);
    // A live quarter for this half, one with no reversal date, also refuses the call.
    if (db.selectValue(QStringLiteral("SELECT count(*) FROM zanto_pcp.quarteio WHERE id_registro_abate = :reg AND banda = :banda "
                                      "AND data_estorno IS NULL"),
                       {num("reg", reg), num("banda", banda)}).toInt() > 0)
        throw DbError(QStringLiteral("Quarteio já gerado para esta banda da carcaça."), DbError::Kind::Routine);
    // id_tabela_pcp_tendal comes from the item row read earlier and is copied to every lot and
    // quarter below.
    const QVariant tabela = it.fieldByName(QStringLiteral("id_tabela_pcp_tendal")).value();
    // Company and product come from the carcass record and its species; they are looked up once
    // and reused for all three quarters.
    const QVariant empresa = db.selectValue(QStringLiteral("SELECT codigo_empresa FROM zanto_pec.registro_abate WHERE id_registro_abate = :reg"),
                                            {num("reg", reg)});
    const QVariant produto = db.selectValue(QStringLiteral("SELECT e.sequencial_produto FROM zanto_pec.registro_abate r, zanto_pec.especie_gado e "
                                                           "WHERE r.id_registro_abate = :reg AND e.id_especie_gado = r.id_especie"),
                                            {num("reg", reg)});
    // One lot and one quarter per piece, in the order of kPecas.
    for (const Peca& p : kPecas) {
        // Each quarter gets its own lot id from the sequence, and the same value is used as its
        // numero_lote.
        const double lote = db.selectValue(QStringLiteral("SELECT zanto_pcp.sq_lote_entrada.NEXTVAL id FROM dual")).toDouble();
        // Weights are split by share and rounded to three decimals, e.g. gross 250.5 × 0.12 =
        // 30.06 and net 245 × 0.48 = 117.6. Because of rounding, the three parts can differ
        // slightly from the whole.
        const Params w{num("lote", lote), num("emp", empresa), num("prod", produto), num("tab", tabela),
                       num("bruto", std::round(bruto * p.parte * 1000) / 1000), num("liq", std::round(liquido * p.parte * 1000) / 1000),
                       num("tara", std::round(tara * p.parte * 1000) / 1000), num("reg", reg), num("banda", banda), num("peca", p.peca),
                       num("item", item)};
        db.exec(QStringLiteral("INSERT INTO zanto_pcp.lote_entrada (id_lote_entrada, codigo_empresa, numero_lote, sequencial_produto, id_tabela_pcp, "
                               "data_producao, quantidade, peso_bruto, peso_liquido, tara, expedido, cancelado, usuario_criacao, data_criacao) "
                               "VALUES (:lote, :emp, :lote, :prod, :tab, SYSDATE, 1, :bruto, :liq, :tara, 0, 0, user, SYSDATE)"),
                w);
        // Each quarter row links the half, its piece number, origin 'H', the opening item and the
        // new lot.
        db.exec(QStringLiteral("INSERT INTO zanto_pcp.quarteio (id_quarteio, id_registro_abate, banda, peca, origem, id_hist_abertura_camara_item, "
                               "id_lote_entrada, id_tabela_pcp, peso_bruto, peso_liquido, tara, usuario_criacao, data_criacao) VALUES "
                               "(zanto_pcp.sq_quarteio.NEXTVAL, :reg, :banda, :peca, 'H', :item, :lote, :tab, :bruto, :liq, :tara, user, SYSDATE)"),
                w);
    }
}

void estornaQuarteio(Database& db, const QVariantList& a)
{
    const double reg = requireId(a, 0, "id_registro_abate");
    const int banda = a.value(1).toInt();
    if (banda != 1 && banda != 2) throw DbError(QStringLiteral("Banda inválida: %1").arg(banda), DbError::Kind::Routine);
    const Params rb{num("reg", reg), num("banda", banda)};
    // Checks first, so that a refused reversal changes nothing.
    db::Query lotes(db.databaseName());
    // A lot weighed at the boning room counts as deboned even before it is cancelled.
    lotes.sql() << QStringLiteral("SELECT l.expedido, l.cancelado, (SELECT count(*) FROM zanto_pec.pesagem_desossa d")
                << QStringLiteral("  WHERE d.id_lote_entrada = l.id_lote_entrada) desossas")
                << QStringLiteral("FROM zanto_pcp.quarteio q, zanto_pcp.lote_entrada l")
                << QStringLiteral("WHERE q.id_registro_abate = :reg AND q.banda = :banda AND q.data_estorno IS NULL")
                << QStringLiteral("AND l.id_lote_entrada = q.id_lote_entrada");
    for (const Param& x : rb) lotes.params().add(x);
    lotes.open();
    // A single live quarter whose lot is shipped, cancelled or has a boning weighing refuses the
    // whole reversal.
    for (lotes.first(); !lotes.eof(); lotes.next()) {
        if (lotes.fieldByName(QStringLiteral("expedido")).asInteger() == 1)
            throw DbError(QStringLiteral("Estorno não permitido! Carcaça já foi expedida."), DbError::Kind::Routine);
        if (lotes.fieldByName(QStringLiteral("cancelado")).asInteger() == 1 || lotes.fieldByName(QStringLiteral("desossas")).asInteger() > 0)
            throw DbError(QStringLiteral("Estorno não permitido! Carcaça já foi desossada ou cancelada."), DbError::Kind::Routine);
    }
    // Only a weighed half (net above zero) is cleared, and the reversal is stamped with the
    // session user.
    const int n = affected(db.exec(
        QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET peso_bruto = NULL, peso_liquido = NULL, tara = NULL, "
                       "data_pesagem = NULL, usuario_estorno = user, data_estorno = SYSDATE "
                       "WHERE id_registro_abate = :reg AND banda = :banda AND peso_liquido > 0"),
        rb));
    // Nothing cleared means the half was never weighed or was already reversed.
    if (n == 0) throw DbError(QStringLiteral("Estorno não permitido! A carcaça não foi pesada."), DbError::Kind::Routine);
    // Lots are cancelled before their quarters are marked reversed, because this subquery selects
    // only quarters whose data_estorno is still null.
    db.exec(QStringLiteral("UPDATE zanto_pcp.lote_entrada SET cancelado = 1, usuario_cancelamento = user, data_cancelamento = SYSDATE "
                           "WHERE id_lote_entrada IN (SELECT q.id_lote_entrada FROM zanto_pcp.quarteio q WHERE q.id_registro_abate = :reg "
                           "AND q.banda = :banda AND q.data_estorno IS NULL)"),
            rb);
    // Reversed quarters keep their rows with a date, so geraQuarteio, which counts only unreversed
    // ones, can quarter this half again.
    db.exec(QStringLiteral("UPDATE zanto_pcp.quarteio SET data_estorno = SYSDATE, usuario_estorno = user "
                           "WHERE id_registro_abate = :reg AND banda = :banda AND data_estorno IS NULL"),
            rb);
}

// --- layouts and stations ---------------------------------------------------------------------

void setarDataUtilizacao(Database& db, const QVariantList& a)
{
    // Stamps the layout as used now by the session user; an unknown id throws.
    const double id = requireId(a, 0, "id_layout_exp");
    const int n = affected(db.exec(QStringLiteral("UPDATE zanto_ven.layout_exp SET data_utilizacao = SYSDATE, usuario_utilizacao = user "
                                                  "WHERE id_layout_exp = :id"),
                                   {num("id", id)}));
    if (n == 0) throw DbError(QStringLiteral("Layout %1 não encontrado.").arg(id), DbError::Kind::Routine);
}

void setarPortaSerialBalanca(Database& db, const QVariantList& a)
{
    const double id = requireId(a, 0, "p_id_parametro_balanca_item");
    // The port name is trimmed, and a blank one is refused before the update.
    const QString porta = a.value(1).toString().trimmed();
    if (porta.isEmpty()) throw DbError(QStringLiteral("Porta serial não informada."), DbError::Kind::Routine);
    const int n = affected(db.exec(QStringLiteral("UPDATE zanto_pcp.parametro_balanca_item SET porta = :porta, data_alteracao_porta = SYSDATE "
                                                  "WHERE id_parametro_balanca_item = :id"),
                                   {text("porta", porta), num("id", id)}));
    // Zero affected rows means no scale item has this id.
    if (n == 0) throw DbError(QStringLiteral("Balança %1 não encontrada.").arg(id), DbError::Kind::Routine);
}

// A new anomaly reclassifies the halves of its carcass and the carcass itself, as a removal
// does through classifica_ph.
QStringList anomalyClassificationStatements(db::DialectKind kind)
{
    // Both statements are translated to the backend's dialect and use NEW, so they only work
    // inside a row trigger on the inserted anomaly.
    const db::Dialect& d = db::Dialect::get(kind);
    // Halves come first so the carcass statement, which looks for PH halves, sees their new
    // results.
    return {d.translate(classificationStatement(QStringLiteral("id_registro_abate = NEW.id_registro_abate")))->sql,
            d.translate(QStringLiteral(
                            "UPDATE zanto_pec.registro_abate SET resultado_classificacao = CASE "
                            "WHEN EXISTS (SELECT 1 FROM zanto_pec.historico_anomalia a WHERE a.id_registro_abate = registro_abate.id_registro_abate) THEN 'NE' "
                            "WHEN EXISTS (SELECT 1 FROM zanto_pec.historico_abertura_camara_item i WHERE i.id_registro_abate = registro_abate.id_registro_abate "
                            "AND i.resultado_classificacao = 'PH') THEN 'PH' "
                            "ELSE 'EX' END, data_classificacao = SYSDATE WHERE id_registro_abate = NEW.id_registro_abate"))
                ->sql};
}

// --- SQLite per-connection objects ---------------------------------------------------------------

void prepareSqliteConnection(const QSqlDatabase& c)
{
    // The probe checks the zanto_pec catalogue for the item table; when it is absent, no trigger
    // is installed.
    QSqlQuery probe(c);
    if (!probe.exec(QStringLiteral("SELECT 1 FROM zanto_pec.sqlite_master WHERE type = 'table' AND name = 'historico_abertura_camara_item'"))
        || !probe.next())
        return; // not created yet
    // A trigger that spans the schema files must be TEMP, and its target unqualified.
    QString body = db::Dialect::get(db::DialectKind::Sqlite)
                       .translate(classificationStatement(QStringLiteral("id_hist_abertura_camara_item = NEW.id_hist_abertura_camara_item")))
                       ->sql;
    // Only the UPDATE target loses its schema prefix; the subqueries keep their qualified names.
    body.replace(QLatin1String("UPDATE zanto_pec.historico_abertura_camara_item"), QLatin1String("UPDATE historico_abertura_camara_item"));
    QSqlQuery q(c);
    // Dropping first lets this run on every new connection without clashing with an existing temp
    // trigger.
    q.exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.tg_classifica_item"));
    // The trigger fires only when valor_ph is updated, and reclassifies just that item through
    // NEW. A failed create throws the driver's message.
    if (!q.exec(QStringLiteral("CREATE TEMP TRIGGER tg_classifica_item AFTER UPDATE OF valor_ph ON historico_abertura_camara_item "
                               "FOR EACH ROW BEGIN ") + body + QStringLiteral("; END")))
        throw DbError(q.lastError().text());
    // Both anomaly statements update qualified tables, so both prefixes are stripped before they
    // join the trigger body.
    QStringList anomalia = anomalyClassificationStatements(db::DialectKind::Sqlite);
    for (QString& st : anomalia) {
        st.replace(QLatin1String("UPDATE zanto_pec.historico_abertura_camara_item"), QLatin1String("UPDATE historico_abertura_camara_item"));
        st.replace(QLatin1String("UPDATE zanto_pec.registro_abate"), QLatin1String("UPDATE registro_abate"));
    }
    q.exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.tg_classifica_anomalia"));
    // The statements are joined with "; " and closed with a final ";", as a trigger body needs.
    if (!q.exec(QStringLiteral("CREATE TEMP TRIGGER tg_classifica_anomalia AFTER INSERT ON historico_anomalia "
                               "FOR EACH ROW BEGIN ") + anomalia.join(QStringLiteral("; ")) + QStringLiteral("; END")))
        throw DbError(q.lastError().text());
}

} // namespace

// The pH limits come from the carcass company's production parameters: below ph_minimo or
// above ph_maximo the half is disqualified by pH ("PH"). A half that has not matured (its
// chamber is not marked for maturation, or was opened before the minimum maturation time) is
// allowed ph_maximo_nao_maturado more, as the checking report counts it. A destination that
// disqualifies by pH brings its own upper limit, which takes the place of ph_maximo and still
// applies to a half that has not matured. A manual anomaly of the half (or of the whole
// carcass, band "AB") makes it "NE"; a half without pH is "NR"; otherwise it is "EX".
// The sum is rounded to the pH's two decimals: on SQLite 5.8 + 0.6 is 6.3999...
QString classificationStatement(const QString& filter)
{
    // me names the outer table so the subqueries correlate with the row being updated. The result
    // is plain text for Dialect::translate, with the caller's filter appended after WHERE.
    const QString me = QStringLiteral("historico_abertura_camara_item");
    // NULL when the company has no parameters row.
    const QString minimo = QStringLiteral(
        "(SELECT pc.ph_minimo FROM zanto_pcp.parametros pc, zanto_pec.registro_abate r "
        "WHERE r.id_registro_abate = %1.id_registro_abate AND pc.codigo_empresa = r.codigo_empresa)").arg(me);
    // NULL unless the half's destination disqualifies by pH.
    const QString destino = QStringLiteral(
        "(SELECT d.limite_ph FROM zanto_pec.destino_abate d WHERE d.id_destino_abate = %1.id_destino_abate AND d.desclassifica_ph = 1)").arg(me);
    // Example of an unmatured half with ph_maximo 5.8, ph_maximo_nao_maturado 0.6 and a
    // destination limit of 6.0: the two upper limits are 6.4 and 6.0, so a pH of 6.2 is PH.
    const QString maximo = QStringLiteral(
        "(SELECT CASE WHEN h.maturacao = 1 AND h.maturada = 1 THEN NVL(%2, pc.ph_maximo) "
        "ELSE ROUND(pc.ph_maximo + NVL(pc.ph_maximo_nao_maturado, 0), 2) END "
        "FROM zanto_pcp.parametros pc, zanto_pec.registro_abate r, zanto_pec.historico_abertura_camara h "
        "WHERE r.id_registro_abate = %1.id_registro_abate AND pc.codigo_empresa = r.codigo_empresa "
        "AND h.id_historico_abertura_camara = %1.id_historico_abertura_camara)").arg(me, destino);
    // Out of range means below the minimum, above the maximum or above the destination limit. A
    // comparison with a NULL limit is never true, so a missing limit adds no condition.
    const QString fora = QStringLiteral("(%1.valor_ph < %2 OR %1.valor_ph > %3 OR %1.valor_ph > %4)").arg(me, minimo, maximo, destino);
    // Band 1 matches anomalies of band 'A', any other band those of 'B', and 'AB' matches both
    // halves.
    const QString anomalia = QStringLiteral(
        "EXISTS (SELECT 1 FROM zanto_pec.historico_anomalia a WHERE a.id_registro_abate = %1.id_registro_abate "
        "AND a.banda IN ('AB', CASE WHEN %1.banda = 1 THEN 'A' ELSE 'B' END))").arg(me);
    // desclassificado_ph flags an out-of-range pH even when an anomaly makes the result NE. The
    // result checks NE first, then NR for a missing pH, then PH, then EX.
    return QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET "
                          "desclassificado_ph = CASE WHEN %1.valor_ph IS NOT NULL AND %2 THEN 1 ELSE 0 END, "
                          "resultado_classificacao = CASE WHEN %3 THEN 'NE' WHEN %1.valor_ph IS NULL THEN 'NR' WHEN %2 THEN 'PH' ELSE 'EX' END "
                          "WHERE ")
        .arg(me, fora, anomalia) + filter;
}

// Session-private tables: a view per table shows, and deletes, only the rows of the current
// database session; inserts through it are stamped with the session.
QStringList sessionViews(db::DialectKind kind)
{
    // key: the table's own key column, used by the SQLite triggers; without one the view
    // shows the row id as id_linha.
    struct T { const char* schema; const char* view; const char* columns; const char* key; };
    // Each entry gives the schema, the view name, the columns shown and the key. Rows are stored
    // in a table named after the view with _dados appended.
    const T tabelas[] = {{"zanto", "zanto_session", "name, c_value, n_value", nullptr},
                         {"zanto", "clausula_in", "chave, numero, data, caracter", nullptr},
                         {"zanto_fis", "inconsistencia_contabilizacao",
                          "id_inconsistencia_contabilizacao, codigo_empresa, data, chave, especie, documento, descricao_erro, usuario",
                          "id_inconsistencia_contabilizacao"}};
    QStringList out;
    for (const T& t : tabelas) {
        const QString schema = QString::fromLatin1(t.schema);
        const QString view = QString::fromLatin1(t.view);
        // e.g. the view zanto.clausula_in reads from clausula_in_dados.
        const QString dados = view + QStringLiteral("_dados");
        const QString cols = QString::fromLatin1(t.columns);
        if (kind == db::DialectKind::Postgres) {
            // The session id is the zanto.sessao setting when set, otherwise the backend process
            // id as text. With true as its second argument, current_setting returns NULL instead
            // of failing for an unset name.
            const QString sessao = QStringLiteral("COALESCE(current_setting('zanto.sessao', true), pg_backend_pid()::text)");
            // PostgreSQL can insert, update and delete through this single-table view. The default
            // stamps inserted rows with the same session expression the view filters on.
            out << QStringLiteral("ALTER TABLE %1.%2 ALTER COLUMN sessao SET DEFAULT %3").arg(schema, dados, sessao)
                << QStringLiteral("CREATE OR REPLACE VIEW %1.%2 AS SELECT %3 FROM %1.%4 WHERE sessao = %5").arg(schema, view, cols, dados, sessao);
            continue;
        }
        // SQLite: a view over the table in the same file, with INSTEAD OF triggers.
        const QString key = t.key ? QString::fromLatin1(t.key) : QStringLiteral("rowid");
        const QString keyOld = t.key ? QStringLiteral("OLD.") + key : QStringLiteral("OLD.id_linha");
        const QString shown = t.key ? cols : QStringLiteral("rowid AS id_linha, ") + cols;
        QStringList newCols;
        // e.g. "chave, numero" becomes "NEW.chave, NEW.numero" for the insert trigger.
        for (const QString& c : cols.split(QStringLiteral(", "))) newCols << QStringLiteral("NEW.") + c;
        // zanto_sessao() is called as an SQL function of the connection, and every trigger limits
        // its write to the current session's rows. The view names its table unqualified, which
        // SQLite resolves in the view's own schema.
        out << QStringLiteral("CREATE VIEW %1.%2 AS SELECT %3 FROM %4 WHERE sessao = zanto_sessao()").arg(schema, view, shown, dados)
            << QStringLiteral("CREATE TRIGGER %1.tg_%2_i INSTEAD OF INSERT ON %2 BEGIN INSERT INTO %3 (%4, sessao) VALUES (%5, zanto_sessao()); END")
                   .arg(schema, view, dados, cols, newCols.join(QStringLiteral(", ")))
            << QStringLiteral("CREATE TRIGGER %1.tg_%2_d INSTEAD OF DELETE ON %2 BEGIN DELETE FROM %3 WHERE %4 = %5 AND sessao = zanto_sessao(); END")
                   .arg(schema, view, dados, key, keyOld);
        QStringList sets;
        // The update trigger copies every listed column from NEW but never sessao, so a row cannot
        // move to another session.
        for (const QString& c : cols.split(QStringLiteral(", "))) sets << c + QStringLiteral(" = NEW.") + c;
        out << QStringLiteral("CREATE TRIGGER %1.tg_%2_u INSTEAD OF UPDATE ON %2 BEGIN UPDATE %3 SET %4 WHERE %5 = %6 AND sessao = zanto_sessao(); END")
                   .arg(schema, view, dados, sets.join(QStringLiteral(", ")), key, keyOld);
    }
    // For each table the view precedes its triggers, which are declared on it.
    return out;
}

QStringList postgresObjects()
{
    // Support statements come first, then the session views, then the two trigger functions with
    // their triggers. Each trigger is dropped before it is created, so the list can be run again.
    QStringList out = db::Dialect::postgresSupportStatements();
    out << sessionViews(db::DialectKind::Postgres);
    // The item trigger reclassifies only the updated row, matched on its own id through NEW.
    const QString body = db::Dialect::get(db::DialectKind::Postgres)
                             .translate(classificationStatement(QStringLiteral("id_hist_abertura_camara_item = NEW.id_hist_abertura_camara_item")))
                             ->sql;
    // RETURN NULL suffices because PostgreSQL ignores the value returned by an AFTER row trigger.
    out << QStringLiteral("CREATE OR REPLACE FUNCTION zanto_pec.tg_classifica_item() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN ")
               + body + QStringLiteral("; RETURN NULL; END $f$")
        << QStringLiteral("DROP TRIGGER IF EXISTS tg_classifica_item ON zanto_pec.historico_abertura_camara_item")
        << QStringLiteral("CREATE TRIGGER tg_classifica_item AFTER UPDATE OF valor_ph ON zanto_pec.historico_abertura_camara_item "
                          "FOR EACH ROW EXECUTE FUNCTION zanto_pec.tg_classifica_item()");
    // After each inserted anomaly, this trigger reclassifies the anomaly's halves and then its
    // carcass.
    out << QStringLiteral("CREATE OR REPLACE FUNCTION zanto_pec.tg_classifica_anomalia() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN ")
               + anomalyClassificationStatements(db::DialectKind::Postgres).join(QStringLiteral("; ")) + QStringLiteral("; RETURN NULL; END $f$")
        << QStringLiteral("DROP TRIGGER IF EXISTS tg_classifica_anomalia ON zanto_pec.historico_anomalia")
        << QStringLiteral("CREATE TRIGGER tg_classifica_anomalia AFTER INSERT ON zanto_pec.historico_anomalia "
                          "FOR EACH ROW EXECUTE FUNCTION zanto_pec.tg_classifica_anomalia()");
    return out;
}

QString mensagemErro(Database& db, const QString& raw)
{
    const QString t = raw.trimmed();
    // A constraint the plant worded itself.
    static const QRegularExpression pgName(QStringLiteral("constraint \"([^\"]+)\""));
    // A PostgreSQL message that names a constraint, e.g. 'violates foreign key constraint "fk_x"',
    // first looks up a message stored for that name, compared case-insensitively.
    if (const auto m = pgName.match(t); m.hasMatch()) {
        const QVariant own = db.selectValue(QStringLiteral("SELECT mensagem FROM zanto.mensagem_restricao WHERE lower(nome_restricao) = lower(:n)"),
                                            {text("n", m.captured(1))});
        // A stored message wins over every generic one below.
        if (!own.isNull()) return own.toString();
    }
    // Duplicate keys are recognised in both PostgreSQL and SQLite wording.
    if (t.contains(QLatin1String("duplicate key value")) || t.contains(QLatin1String("UNIQUE constraint failed")))
        return QStringLiteral("Registro já cadastrado! Não é permitido gravar informações duplicadas.");
    // A foreign key message that mentions update or delete means dependent rows exist; any other
    // means the referenced row is missing.
    if (t.contains(QLatin1String("foreign key constraint"), Qt::CaseInsensitive)) {
        if (t.contains(QLatin1String("update or delete"), Qt::CaseInsensitive))
            return QStringLiteral("Registro não pode ser excluído ou alterado: existem registros que dependem dele.");
        return QStringLiteral("Registro não pode ser gravado: a informação relacionada não existe.");
    }
    // Only one group matches, so joining both captures gives the column; e.g. "NOT NULL constraint
    // failed: usuario.nome" yields NOME.
    static const QRegularExpression notNull(QStringLiteral("(?:null value in column \"([^\"]+)\"|NOT NULL constraint failed: [\\w.]*?(\\w+)$)"));
    if (const auto m = notNull.match(t); m.hasMatch())
        return QStringLiteral("Campo obrigatório não informado: %1.").arg((m.captured(1) + m.captured(2)).toUpper());
    if (t.contains(QLatin1String("check constraint"), Qt::CaseInsensitive) || t.contains(QLatin1String("CHECK constraint failed")))
        return QStringLiteral("Valor inválido para o registro.");
    // A lost or refused connection gets a plain message.
    if (t.contains(QLatin1String("could not connect"), Qt::CaseInsensitive) || t.contains(QLatin1String("server closed the connection")))
        return QStringLiteral("Sem conexão com o banco de dados.");
    // The routines' own errors are already worded for the operator.
    return t;
}

void registerRoutines()
{
    // A second call returns at once, so the routines, verifiers and connection setup are
    // registered only once.
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = db::RoutineRegistry::instance();
    // Wraps a void routine as a procedure that returns a null QVariant; params lists the argument
    // names in call order.
    auto proc = [&r](const char* name, QStringList params, std::function<void(Database&, const QVariantList&)> fn) {
        r.addProcedure(QString::fromLatin1(name), params, [fn](Database& db, const QVariantList& a) {
            fn(db, a);
            return QVariant();
        });
    };
    proc("ZANTO.SET_NLS_PARAMETERS", {}, [](Database& db, const QVariantList&) { setNlsParameters(db); });
    // The company is kept in the Database session, where GET_EMPRESA reads it back; a missing
    // value throws.
    proc("ZANTO.PKG_ZANTO.SET_EMPRESA", {QStringLiteral("P_EMPRESA")}, [](Database& db, const QVariantList& a) {
        db.session().empresa = requireId(a, 0, "empresa");
    });
    r.addFunction(QStringLiteral("ZANTO.PKG_ZANTO.GET_EMPRESA"), {}, [](Database& db, const QVariantList&) {
        return QVariant(db.session().empresa);
    });
    r.addFunction(QStringLiteral("ZANTO.PKG_ZANTO.GET_NO_INSERT"), {}, [](Database& db, const QVariantList&) { return rightFlag(db, "no_insert"); });
    r.addFunction(QStringLiteral("ZANTO.PKG_ZANTO.GET_NO_UPDATE"), {}, [](Database& db, const QVariantList&) { return rightFlag(db, "no_update"); });
    r.addFunction(QStringLiteral("ZANTO.PKG_ZANTO.GET_NO_DELETE"), {}, [](Database& db, const QVariantList&) { return rightFlag(db, "no_delete"); });
    // Defined as an SQL expression of one argument ($1): 1 when the user has a usuario_empresa row
    // for that company, else 0.
    r.addSqlFunction(QStringLiteral("ZANTO.PERMISSAO_EMPRESA"), 1,
                     QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM zanto.usuario_empresa ue WHERE upper(ue.username) = :__USER "
                                    "AND ue.codigo_empresa = $1) THEN 1 ELSE 0 END"));
    r.addFunction(QStringLiteral("ZANTO.PKG_ERRO.MENSAGEM_ERRO"), {QStringLiteral("P_MENSAGEM")},
                  [](Database& db, const QVariantList& a) { return QVariant(mensagemErro(db, a.value(0).toString())); });
    proc("ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", {}, [](Database& db, const QVariantList&) { gravaInconsistencia(db); });
    proc("ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", {}, [](Database& db, const QVariantList&) { zeraInconsistencia(db); });
    // Parameter names follow the order in which the routine reads its arguments, e.g.
    // ID_LINHA_PRODUCAO is a.value(0).
    proc("ZANTO_PEC.PKG_HISTORICO_ABERTURA_CAMARA.GERA_HISTORICO_ABERTURA_CAMARA",
         {QStringLiteral("ID_LINHA_PRODUCAO"), QStringLiteral("DATA_ABATE")}, geraHistoricoAberturaCamara);
    proc("ZANTO_PEC.PKG_HISTORICO_ABERTURA_CAMARA.GERA_HIST_ABERTURA_CAMARA_ITEM", {QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")},
         geraHistAberturaCamaraItem);
    proc("ZANTO_PEC.PKG_HISTORICO_ABERTURA_CAMARA.DESCLASS_PH_TEMPO_MATURACAO", {QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")},
         desclassPhTempoMaturacao);
    proc("ZANTO_PCP.PKG_QUARTEIO.GERA_QUARTEIO_AUT_ABERT_CAMARA",
         {QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM"), QStringLiteral("PESO_BRUTO"), QStringLiteral("PESO_LIQUIDO"), QStringLiteral("TARA"),
          QStringLiteral("ID_REGISTRO_ABATE"), QStringLiteral("BANDA")},
         geraQuarteio);
    proc("ZANTO_PCP.PKG_QUARTEIO.ESTORNA_QUART_AUT_ABERT_CAMARA", {QStringLiteral("ID_REGISTRO_ABATE"), QStringLiteral("BANDA")}, estornaQuarteio);
    proc("ZANTO_PEC.PKG_REGISTRO_ABATE.CLASSIFICA_PH", {QStringLiteral("ID_REGISTRO_ABATE"), QStringLiteral("BANDA")}, classificaPh);
    proc("ZANTO_VEN.PKG_LAYOUT_EXP.SETAR_DATA_UTILIZACAO", {QStringLiteral("ID_LAYOUT_EXP")}, setarDataUtilizacao);
    proc("ZANTO_PCP.PKG_PARAMETRO_BALANCA_ITEM.SETAR_PORTA_SERIAL_BALANCA",
         {QStringLiteral("P_ID_PARAMETRO_BALANCA_ITEM"), QStringLiteral("P_PORTA")}, setarPortaSerialBalanca);

    // The login and role checks from Auth are installed as the Database verifiers.
    Database::setLoginVerifier(verifySqliteLogin);
    Database::setRoleVerifier(verifyRole);
    // Only SQLite connections get setup here; on PostgreSQL the triggers come from
    // postgresObjects.
    Database::addConnectionSetup([](const QSqlDatabase& c, db::DialectKind k) {
        if (k == db::DialectKind::Sqlite) prepareSqliteConnection(c);
    });
}

} // namespace zanto::erp
