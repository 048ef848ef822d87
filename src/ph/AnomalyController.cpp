/*
 * Keeps the hand-recorded anomalies of a carcass half. Q_HistoricoAnomalia lists them for one
 * abate record and band. New rows are appended to it with cached updates: beforePost refuses a
 * shipped or cancelled half, and afterPost writes and commits each row. Removal runs
 * Q_ExcluiAnomalia, which deletes one row and reclassifies the half in a single block. Marked
 * halves are handled either in one synchronous loop (adicionar, excluir) or one half per
 * event-loop turn through m_lote. Both paths end by reloading the entry rows at the remembered
 * item, which also reopens the list.
 */
#include "ph/AnomalyController.h"
#include "core/U_ZANTO.h"
#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "ph/CarcassEntryController.h"

#include <QTimer>

namespace zanto::ph {

namespace {

// Builds from UTF-8 so the accented texts in the SQL and the column title keep their characters.
QString s(const char* t) { return QString::fromUtf8(t); }

// Field names shared by locate and fieldByName on the entry rows (kIdItem) and on the anomaly list
// (kMotivo).
const QString kIdItem = QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM");
const QString kMotivo = QStringLiteral("MOTIVO_DESCLASSIFICACAO");

} // namespace

AnomalyController::AnomalyController(CarcassEntryController* itens, QObject* parent) : QObject(parent), m_itens(itens)
{
    Q_HistoricoAnomalia = new db::Query(db::kDataBase, this);
    Q_HistoricoAnomalia->setObjectName(QStringLiteral("Q_HistoricoAnomalia"));
    // The band filter takes one band, or both when :banda is 'AB'. Only rows with manual = 1 are
    // listed, in insertion order of their ids.
    Q_HistoricoAnomalia->sql()
        << QStringLiteral("SELECT a.id_historico_anomalia, a.id_registro_abate, a.motivo_desclassificacao, a.resultado_classificacao,")
        << QStringLiteral("       a.ponto_controle,")
        << s("       CASE a.ponto_controle WHEN 'CUR' THEN 'CURRAL' WHEN 'CAL' THEN 'CALHA SANGRIA' WHEN 'CRO' THEN 'CRONOLOGIA'")
        << s("            WHEN 'DIF' THEN 'DIF' WHEN 'FIN' THEN 'CLAS. FINAL' WHEN 'PH' THEN 'pH' WHEN 'CAM' THEN 'CÂMARA' END descricao_ponto_controle,")
        << QStringLiteral("       a.banda, a.manual")
        << QStringLiteral("  FROM zanto_pec.historico_anomalia a")
        << QStringLiteral(" WHERE a.manual = 1")
        << QStringLiteral("   AND a.id_registro_abate = :id_registro_abate")
        << QStringLiteral("   AND (a.banda = :banda OR :banda = 'AB')")
        << QStringLiteral(" ORDER BY a.id_historico_anomalia");
    // Defaults so the query has values before the first abrirAnomalias sets the real half.
    Q_HistoricoAnomalia->paramByName(QStringLiteral("id_registro_abate")).setAsFloat(0);
    Q_HistoricoAnomalia->paramByName(QStringLiteral("banda")).setAsString(QStringLiteral("AB"));
    UPD_HistoricoAnomalia.insertSQL
        << QStringLiteral("INSERT INTO zanto_pec.historico_anomalia (ID_HISTORICO_ANOMALIA, ID_REGISTRO_ABATE, MOTIVO_DESCLASSIFICACAO,")
        << QStringLiteral("       RESULTADO_CLASSIFICACAO, PONTO_CONTROLE, BANDA, MANUAL)")
        << QStringLiteral("VALUES (:ID_HISTORICO_ANOMALIA, :ID_REGISTRO_ABATE, :MOTIVO_DESCLASSIFICACAO,")
        << QStringLiteral("       :RESULTADO_CLASSIFICACAO, :PONTO_CONTROLE, :BANDA, :MANUAL)");
    // With cached updates an appended row stays in the dataset's cache until afterPost applies it
    // through the INSERT of UPD_HistoricoAnomalia.
    Q_HistoricoAnomalia->setCachedUpdates(true);
    Q_HistoricoAnomalia->setUpdateObject(&UPD_HistoricoAnomalia);
    Q_HistoricoAnomalia->beforePost = [this](db::Query& q) { beforePost(q); };
    Q_HistoricoAnomalia->afterPost = [this](db::Query& q) { afterPost(q); };

    Q_ExcluiAnomalia = new db::Query(db::kDataBase, this);
    Q_ExcluiAnomalia->setObjectName(QStringLiteral("Q_ExcluiAnomalia"));
    // One PL/SQL block, so the reclassification by classifica_ph always runs right after the
    // delete. It takes the band as a number (see bandaNumerica).
    Q_ExcluiAnomalia->sql() << QStringLiteral("begin")
                            << QStringLiteral("  delete zanto_pec.historico_anomalia where id_historico_anomalia = :id_historico_anomalia;")
                            << QStringLiteral("  zanto_pec.pkg_registro_abate.classifica_ph(:id_registro_abate, :banda);")
                            << QStringLiteral("end;");
}

AnomalyController::~AnomalyController()
{
    // The queries are children and outlive this body, so the callbacks that capture `this` are
    // cleared first.
    Q_HistoricoAnomalia->beforePost = nullptr;
    Q_HistoricoAnomalia->afterPost = nullptr;
}

void AnomalyController::setPontoControle(const QString& p)
{
    // Only the two points of this screen are written here.
    m_pontoControle = p == QLatin1String("PH") ? QStringLiteral("PH") : QStringLiteral("CAM");
}

void AnomalyController::lerParametros(const QVariant& codigoEmpresa)
{
    db::Query q(db::kDataBase);
    q.sql() << QStringLiteral("SELECT utiliza_desclassificacao_banda FROM zanto_pec.parametros WHERE codigo_empresa = :codigo_empresa");
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa.toDouble());
    q.open();
    // No parameter row for the company counts as 0, so anomalies then apply to the whole carcass.
    m_utilizaBanda = q.isEmpty() ? 0 : int(q.field(0).asInteger());
}

QString AnomalyController::textoBanda(const QVariant& banda, int utilizaBanda)
{
    // Example: with utilizaBanda 0 any band gives "AB". Otherwise 1 gives "A", and any other
    // value, 2 or 0 alike, gives "B".
    if (utilizaBanda == 0) return QStringLiteral("AB");
    return banda.toInt() == 1 ? QStringLiteral("A") : QStringLiteral("B");
}

int AnomalyController::bandaNumerica(const QString& texto)
{
    // Inverse of textoBanda for the classification call: "A" gives 1, "B" gives 2, and "AB" or
    // anything else gives 0.
    if (texto == QLatin1String("A")) return 1;
    if (texto == QLatin1String("B")) return 2;
    return 0;
}

// --- the list ------------------------------------------------------------------------------------------

void AnomalyController::abrirAnomalias(double idRegistroAbate, const QString& banda)
{
    // Kept for sqlMotivos, which offers only motives not yet recorded for this half and band.
    m_idRegistro = idRegistroAbate;
    m_banda = banda;
    db::Query& q = *Q_HistoricoAnomalia;
    // A pending append or edit is dropped before closing, so a reopen never carries an unposted
    // row into the next half.
    if (q.state() == db::Query::State::Insert || q.state() == db::Query::State::Edit) q.cancel();
    q.close();
    q.paramByName(QStringLiteral("id_registro_abate")).setAsFloat(idRegistroAbate);
    q.paramByName(QStringLiteral("banda")).setAsString(banda);
    q.open();
}

void AnomalyController::abrirAnomaliasDaLinhaAtual()
{
    const db::Query& itens = *m_itens->Q_Historico_Abertura_Camara_Item;
    // With no rows the list is opened for id 0 and both bands.
    if (!itens.active() || itens.isEmpty()) {
        abrirAnomalias(0, QStringLiteral("AB"));
        return;
    }
    abrirAnomalias(itens.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).asFloat(),
                   textoBanda(itens.fieldByName(QStringLiteral("BANDA")).value(), m_utilizaBanda));
}

QString AnomalyController::sqlMotivos() const
{
    // Both values come from the rows read, never from typed text: the id is a number and the
    // band one of three fixed texts.
    const QString banda = m_banda == QLatin1String("A") || m_banda == QLatin1String("B") ? m_banda : QStringLiteral("AB");
    // The control point picks which visibility column filters the motives: "PH" uses visib_PH, and
    // anything else uses visib_camara.
    const QString visivel = m_pontoControle == QLatin1String("PH") ? QStringLiteral("m.visib_PH") : QStringLiteral("m.visib_camara");
    return QStringLiteral(" SELECT m.sigla \"Motivo\", m.descricao \"%1\" FROM zanto_pec.motivo_desclassificacao m "
                          " WHERE NVL(m.ativo, 1) = 1 AND %2 = 1 "
                          "   AND NOT EXISTS (SELECT 1 FROM zanto_pec.historico_anomalia a WHERE a.id_registro_abate = %3 "
                          "                      AND a.banda = '%4' AND a.motivo_desclassificacao = m.sigla) ")
        .arg(s("Descrição"), visivel, QString::number(qint64(m_idRegistro)), banda);
}

bool AnomalyController::variosSelecionados() const { return m_itens->selecionados().size() >= 2; }

QList<double> AnomalyController::marcadosEmOrdem() const { return m_itens->selecionados(); }

void AnomalyController::adicionarNaMeia(double idItem, const QStringList& motivos)
{
    db::Query& itens = *m_itens->Q_Historico_Abertura_Camara_Item;
    // locate also moves the current entry row to this half, which is the row beforePost checks.
    if (!itens.locate(kIdItem, {idItem})) return;
    const double banda = itens.fieldByName(QStringLiteral("BANDA")).asFloat();
    // Without anomalies per band the carcass takes one, through its half A.
    if ((m_utilizaBanda == 0 && banda == 1) || m_utilizaBanda == 1)
        inserirAnomalias(motivos, banda, itens.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).asFloat());
}

void AnomalyController::excluirDaMeia(double idItem, const QString& motivo)
{
    db::Query& itens = *m_itens->Q_Historico_Abertura_Camara_Item;
    db::Query& lista = *Q_HistoricoAnomalia;
    if (!itens.locate(kIdItem, {idItem})) return;
    // The list is reopened for this half's band so that locate finds the motive among this half's
    // anomalies only. A half without that motive is left untouched.
    abrirAnomalias(itens.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).asFloat(),
                   textoBanda(itens.fieldByName(QStringLiteral("BANDA")).value(), m_utilizaBanda));
    if (lista.locate(kMotivo, {motivo}))
        removerAnomalia(lista.fieldByName(QStringLiteral("ID_HISTORICO_ANOMALIA")).asFloat(),
                        lista.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).asFloat(), lista.fieldByName(QStringLiteral("BANDA")).asString());
}

// --- bulk operations with progress and cancel -------------------------------------------------------

bool AnomalyController::iniciarAdicionarEmLote(const QStringList& motivos)
{
    // An empty choice starts nothing.
    if (motivos.isEmpty()) return false;
    return iniciarLote(true, motivos);
}

bool AnomalyController::iniciarExcluirEmLote()
{
    db::Query& lista = *Q_HistoricoAnomalia;
    if (!lista.active() || lista.isEmpty()) return false;
    // The motive removed from every marked half is the one on the current anomaly row.
    return iniciarLote(false, {lista.fieldByName(kMotivo).asString()});
}

bool AnomalyController::iniciarLote(bool adicionar, const QStringList& motivos)
{
    db::Query& itens = *m_itens->Q_Historico_Abertura_Camara_Item;
    // Only one bulk operation at a time, and none without entry rows.
    if (m_lote.ativo || !itens.active() || itens.isEmpty()) return false;
    // A pending edit of the entry row is posted before locate moves away from it.
    if (itens.state() == db::Query::State::Edit) itens.post();
    const QList<double> marcados = marcadosEmOrdem();
    if (marcados.isEmpty()) return false;
    // lembrado keeps the current item id so encerrarLote can reload the rows back at it.
    m_lote = Lote{true, adicionar, false, motivos, marcados, 0, itens.fieldByName(kIdItem).value()};
    Q_EMIT progressoIniciado(int(marcados.size()));
    // The first step is deferred, so the caller can connect its progress dialog after this returns
    // and before any half is done.
    QTimer::singleShot(0, this, &AnomalyController::passoLote);
    return true;
}

void AnomalyController::cancelarLote()
{
    if (m_lote.ativo) m_lote.cancelar = true;
}

void AnomalyController::passoLote()
{
    if (!m_lote.ativo) return;
    // A cancel is seen only here, between halves. Example: with 8 marked, steps run for feitos 0
    // to 7, and the ninth call finds feitos 8 and ends.
    if (m_lote.cancelar || m_lote.feitos >= m_lote.marcados.size()) {
        encerrarLote({});
        return;
    }
    try {
        const double id = m_lote.marcados.at(m_lote.feitos);
        if (m_lote.adicionar) adicionarNaMeia(id, m_lote.motivos);
        else excluirDaMeia(id, m_lote.motivos.value(0));
    } catch (const std::exception& e) {
        // A failed post can leave the appended row in Insert state; it is cancelled so the list is
        // back in Browse.
        if (Q_HistoricoAnomalia->state() != db::Query::State::Browse && Q_HistoricoAnomalia->active()) Q_HistoricoAnomalia->cancel();
        encerrarLote(QString::fromUtf8(e.what()));
        return;
    }
    // feitos counts only halves that finished without a throw.
    Q_EMIT progresso(++m_lote.feitos);
    QTimer::singleShot(0, this, &AnomalyController::passoLote);
}

void AnomalyController::encerrarLote(const QString& falha)
{
    // m_lote is copied and reset before any signal, so a handler may start a new bulk operation.
    const Lote lote = m_lote;
    m_lote = Lote{};
    Q_EMIT progressoTerminado();
    // The prefixes match those of adicionar ("Erro ") and excluir ("Erro: ").
    if (!falha.isEmpty()) Q_EMIT erro((lote.adicionar ? tr("Erro ") : tr("Erro: ")) + falha);
    // What was done before a stop or a failure stays done: show it (as adicionar does, not
    // after a failure to add).
    if (falha.isEmpty() || !lote.adicionar) {
        try {
            // A failure of the reload gets its own erro, and loteTerminado still follows.
            recarregarItens(lote.lembrado);
        } catch (const std::exception& e) {
            Q_EMIT erro(tr("Erro: ") + QString::fromUtf8(e.what()));
        }
    }
    // cancelado is true only when the cancel came before all halves were done. A cancel that
    // arrives after 8 of 8 reports false.
    Q_EMIT loteTerminado(lote.feitos, int(lote.marcados.size()), lote.cancelar && lote.feitos < lote.marcados.size());
}

// --- adding ----------------------------------------------------------------------------------------------

void AnomalyController::inserirAnomalias(const QStringList& motivos, double banda, double idRegistroAbate)
{
    const QString texto = textoBanda(banda, m_utilizaBanda);
    db::Query& q = *Q_HistoricoAnomalia;
    for (const QString& motivo : motivos) {
        // Reopened for each motive, so locate sees the rows stored in earlier turns. A motive
        // already recorded, or repeated in motivos, adds nothing.
        abrirAnomalias(idRegistroAbate, texto);
        if (q.locate(kMotivo, {motivo})) continue;
        q.append();
        // The id comes from the sequence when the row is appended. An insert that fails or is
        // refused still uses up that value.
        q.fieldByName(QStringLiteral("ID_HISTORICO_ANOMALIA")).setValue(module::proximoValorSequencia(QStringLiteral("ZANTO_PEC.SQ_HISTORICO_ANOMALIA")));
        q.fieldByName(kMotivo).setValue(motivo);
        q.fieldByName(QStringLiteral("RESULTADO_CLASSIFICACAO")).setValue(QStringLiteral("NE"));
        q.fieldByName(QStringLiteral("BANDA")).setValue(texto);
        q.fieldByName(QStringLiteral("PONTO_CONTROLE")).setValue(m_pontoControle);
        q.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).setValue(idRegistroAbate);
        q.fieldByName(QStringLiteral("MANUAL")).setValue(1);
        // post runs beforePost, which may refuse the half, and then afterPost, which stores this
        // one row before the next motive.
        q.post();
    }
}

void AnomalyController::beforePost(db::Query& q)
{
    // A shipped or deboned half takes no new anomaly.
    const db::Query& itens = *m_itens->Q_Historico_Abertura_Camara_Item;
    // Without an entry row there is nothing to check, and the post goes on.
    if (!itens.active() || itens.isEmpty()) return;
    db::Query& v = *m_itens->Q_ValidaRegistroExpedidos;
    v.close();
    v.paramByName(QStringLiteral("id_hist_abertura_camara_item")).setAsFloat(itens.fieldByName(kIdItem).asFloat());
    v.paramByName(QStringLiteral("id_historico_abertura_camara")).setAsFloat(itens.fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat());
    v.open();
    QString recusa;
    // The loop stops at the first refusing row. Within a row, expedido is checked before
    // cancelado.
    for (v.first(); !v.eof() && recusa.isEmpty(); v.next()) {
        if (v.fieldByName(QStringLiteral("expedido")).asInteger() == 1) recusa = tr("Operação não permitida! Carcaça já foi Expedida!");
        else if (v.fieldByName(QStringLiteral("cancelado")).asInteger() == 1)
            recusa = tr("Operação não permitida! Carcaça já foi Desossada ou Cancelada no Sistema!");
    }
    v.close();
    if (recusa.isEmpty()) return;
    Q_EMIT aviso(recusa);
    // The append is cancelled before the throw, so the list does not keep the refused row.
    q.cancel();
    throw db::Abort();
}

void AnomalyController::afterPost(db::Query& q)
{
    // Each anomaly is stored on its own: a later failure keeps the earlier ones.
    db::Transaction t(q.database());
    try {
        // If applying or committing throws, commitUpdates is skipped and the error propagates out
        // of post to the caller's handler.
        q.applyUpdates();
        t.commit();
    } catch (...) {
        t.rollback();
        throw;
    }
    // Marks the cache as written only after the commit succeeded.
    q.commitUpdates();
}

bool AnomalyController::adicionar(const QStringList& motivos, bool paraSelecionados)
{
    db::Query& itens = *m_itens->Q_Historico_Abertura_Camara_Item;
    if (motivos.isEmpty() || !itens.active() || itens.isEmpty()) return false;
    // A pending edit is posted first so the remembered id and the band come from stored values.
    if (itens.state() == db::Query::State::Edit) itens.post();
    const QVariant lembrado = itens.fieldByName(kIdItem).value();
    bool progressoVisivel = false;
    try {
        if (paraSelecionados) {
            const QList<double> marcados = marcadosEmOrdem();
            // Example: 6 marked halves show the gauge, while 5 run without it.
            progressoVisivel = marcados.size() > kMarcadosSemProgresso;
            if (progressoVisivel) Q_EMIT progressoIniciado(int(marcados.size()));
            int feitos = 0;
            for (double id : marcados) {
                adicionarNaMeia(id, motivos);
                if (progressoVisivel) Q_EMIT progresso(++feitos);
            }
        } else {
            inserirAnomalias(motivos, itens.fieldByName(QStringLiteral("BANDA")).asFloat(),
                             itens.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).asFloat());
        }
        // Reached only when every half succeeded; after a failure the rows are not reloaded.
        recarregarItens(lembrado);
    } catch (const std::exception& e) {
        // Leaves the list in Browse after a failed post, as passoLote does.
        if (Q_HistoricoAnomalia->state() != db::Query::State::Browse && Q_HistoricoAnomalia->active()) Q_HistoricoAnomalia->cancel();
        Q_EMIT progressoTerminado();
        Q_EMIT erro(tr("Erro ") + QString::fromUtf8(e.what()));
        return false;
    }
    Q_EMIT progressoTerminado();
    return true;
}

// --- removing ----------------------------------------------------------------------------------------------

void AnomalyController::removerAnomalia(double idAnomalia, double idRegistroAbate, const QString& banda)
{
    db::Query& x = *Q_ExcluiAnomalia;
    x.paramByName(QStringLiteral("id_historico_anomalia")).setAsFloat(idAnomalia);
    x.paramByName(QStringLiteral("id_registro_abate")).setAsFloat(idRegistroAbate);
    // Example: "A" goes as 1, "B" as 2 and "AB" as 0.
    x.paramByName(QStringLiteral("banda")).setAsFloat(bandaNumerica(banda));
    // The delete and the reclassification stand or fall together.
    db::runInTransaction(x.database(), [&x] { x.execSQL(); });
}

bool AnomalyController::excluir(bool paraSelecionados)
{
    db::Query& lista = *Q_HistoricoAnomalia;
    db::Query& itens = *m_itens->Q_Historico_Abertura_Camara_Item;
    if (!lista.active() || lista.isEmpty() || !itens.active() || itens.isEmpty()) return false;
    if (itens.state() == db::Query::State::Edit) itens.post();
    const QVariant lembrado = itens.fieldByName(kIdItem).value();
    bool ok = true;
    QString falha;
    try {
        if (paraSelecionados) {
            const QString motivo = lista.fieldByName(kMotivo).asString();
            const QList<double> marcados = marcadosEmOrdem();
            const bool progressoVisivel = marcados.size() > kMarcadosSemProgresso;
            if (progressoVisivel) Q_EMIT progressoIniciado(int(marcados.size()));
            int feitos = 0;
            for (double id : marcados) {
                // Each half runs its own delete and reclassification transaction, so a failure
                // part way keeps the halves before it.
                excluirDaMeia(id, motivo);
                if (progressoVisivel) Q_EMIT progresso(++feitos);
            }
        } else {
            removerAnomalia(lista.fieldByName(QStringLiteral("ID_HISTORICO_ANOMALIA")).asFloat(),
                            lista.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).asFloat(), lista.fieldByName(QStringLiteral("BANDA")).asString());
        }
    } catch (const std::exception& e) {
        ok = false;
        falha = tr("Erro: ") + QString::fromUtf8(e.what());
    }
    Q_EMIT progressoTerminado();
    // The failure is reported before the reload, which runs in either case.
    if (!ok) Q_EMIT erro(falha);
    // What was removed before a failure stays removed: show it.
    try {
        recarregarItens(lembrado);
    } catch (const std::exception& e) {
        // A reload failure is reported only when no earlier error was, so one call gives at most
        // one erro box.
        if (ok) Q_EMIT erro(tr("Erro: ") + QString::fromUtf8(e.what()));
        ok = false;
    }
    return ok;
}

void AnomalyController::recarregarItens(const QVariant& idItem)
{
    // BookMark carries the remembered item id into reabrirNaPosicao. The list then follows
    // whatever entry row is current after the reopen.
    m_itens->BookMark = idItem;
    m_itens->reabrirNaPosicao(*m_itens->Q_Historico_Abertura_Camara_Item);
    abrirAnomaliasDaLinhaAtual();
}

} // namespace zanto::ph
