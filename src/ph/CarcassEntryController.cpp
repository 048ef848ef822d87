/*
 * Drives the grid of carcass-half rows for one chamber opening. abrirItens loads the rows for the
 * header row under MainTable. Each edit made through gravarPH, alternarSelecionado,
 * alterarConferir or the marking commands posts the item query, which runs the beforePost and
 * afterPost hooks set in the constructor. beforePost checks rights and the pH range, writes any
 * pending header edit first, refuses halves whose quarters are shipped or cancelled, and stamps
 * collection times on the header. afterPost writes the row, and the partner half's
 * CONFERIR_PESAGEM, in one transaction. The flags v_selecionando_registros, SelecionandoRegistro
 * and atualizandoPH tell the hooks whether a post only carries a selection mark and whether the
 * list is reopened afterwards.
 */
#include "ph/CarcassEntryController.h"
#include "core/U_ZANTO.h"
#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "core/DireitosUsuario.h"

#include <QColor>

namespace zanto::ph {

namespace {

// Field names shared by the item query, its update object and the hooks; only kSelecionado is
// compared without regard to case, in beforePost.
const QString kId = QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM");
const QString kPh = QStringLiteral("VALOR_PH");
const QString kConferir = QStringLiteral("CONFERIR_PESAGEM");
const QString kSelecionado = QStringLiteral("SELECIONADO");

// Null and a value differ; two nulls do not.
bool difere(const QVariant& a, const QVariant& b)
{
    // Exactly one null side means a difference, so null against 0 differs while null against null
    // does not.
    if (a.isNull() || b.isNull()) return a.isNull() != b.isNull();
    bool oka = false, okb = false;
    // Numbers are compared as doubles first, so the text "7.0" and the double 7.0 count as equal.
    const double da = a.toDouble(&oka), db = b.toDouble(&okb);
    if (oka && okb) return da != db;
    // Only values that are not both numeric fall back to comparing their text.
    return a.toString() != b.toString();
}

// Null reads as zero, so CONFERIR_PESAGEM going from null to 0 is not counted as a change, while
// null to 1 is.
double comoNumero(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

QString textoSemPermissao() { return CarcassEntryController::tr("Usuário sem permissão para esta operação!"); }

QString textoPhInvalido()
{
    // The bounds are printed with two decimals, so the message reads 0.00 and 14.00.
    return CarcassEntryController::tr("Valor de PH inválido! Informe um valor entre %1 e %2.")
        .arg(QString::number(CarcassEntryController::kPhMinimo, 'f', 2), QString::number(CarcassEntryController::kPhMaximo, 'f', 2));
}

} // namespace

CarcassEntryController::CarcassEntryController(db::Query* mainTable, db::Query* validaExpedidos, QObject* parent)
    : QObject(parent), MainTable(mainTable), Q_ValidaRegistroExpedidos(validaExpedidos)
{
    // Owned through the Qt parent, so it is deleted with the controller.
    Q_Historico_Abertura_Camara_Item = new db::Query(db::kDataBase, this);
    Q_Historico_Abertura_Camara_Item->setObjectName(QStringLiteral("Q_Historico_Abertura_Camara_Item"));
    Q_Historico_Abertura_Camara_Item->sql()
        << QStringLiteral("SELECT h.id_hist_abertura_camara_item, h.id_historico_abertura_camara, h.id_registro_abate, h.id_destino_abate,")
        << QStringLiteral("       h.valor_ph, h.banda, h.resultado_classificacao, h.desclassificado_ph, h.peso_bruto, h.peso_liquido, h.tara,")
        << QStringLiteral("       h.id_tabela_pcp_tendal, h.usuario_pesagem, h.tipo_pesagem, h.quebra_manual, h.usuario_baixa, h.data_baixa,")
        << QStringLiteral("       SUBSTR(h.justificativa, 1, 500) justificativa, h.nome_terminal, NVL(h.conferir_pesagem, 0) conferir_pesagem,")
        << QStringLiteral("       to_char(l.sequencia,'00')||'-'||to_char(r.sequencia_abate,'0000')||'-'||h.banda lote_seq_banda,")
        << QStringLiteral("       d.numero_dia, da.sigla status, r.resultado_classificacao resultado_classificacao_abate,")
        << QStringLiteral("       da.desclassifica_ph, da.limite_ph, NVL(df.sigla, da.sigla) sigla_destino,")
        << QStringLiteral("       r.data_abate, r.codigo_empresa, r.cracha, r.id_carcaca_pesagem, 0 selecionado,")
        << QStringLiteral("       CASE WHEN h.banda = 1 THEN cp.peso1 ELSE cp.peso2 END peso_abate")
        << QStringLiteral("  FROM zanto_pec.historico_abertura_camara_item h")
        << QStringLiteral("  JOIN zanto_pec.registro_abate r ON r.id_registro_abate = h.id_registro_abate")
        << QStringLiteral("  JOIN zanto_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate")
        << QStringLiteral("  LEFT JOIN zanto_pec.dia d ON d.id_dia = r.id_dia")
        << QStringLiteral("  LEFT JOIN zanto_pec.destino_abate da ON da.id_destino_abate = h.id_destino_abate")
        // Band B takes its own final origin when it has one.
        << QStringLiteral("  LEFT JOIN zanto_pec.destino_abate df ON df.id_destino_abate =")
        << QStringLiteral("       CASE WHEN h.banda = 2 THEN NVL(r.id_destino_origem_final_b, r.id_destino_origem_final) ELSE r.id_destino_origem_final END")
        << QStringLiteral("  LEFT JOIN zanto_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem")
        << QStringLiteral(" WHERE h.id_historico_abertura_camara = :id_historico_abertura_camara")
        << QStringLiteral(" ORDER BY lote_seq_banda, status");
    // Gives the parameter a float value at construction; abrirItens sets the real header id before
    // each open.
    Q_Historico_Abertura_Camara_Item->paramByName(QStringLiteral("id_historico_abertura_camara")).setAsFloat(0);

    // Only the columns this station changed are written, and only while another station has not
    // changed them since the rows were read.
    auto& upd = UPD_Historico_Abertura_Camara_Item.changedColumns;
    upd.table = QStringLiteral("zanto_pec.historico_abertura_camara_item");
    upd.key = kId;
    // SELECIONADO and the joined display columns (status, lote_seq_banda, peso_abate and the like)
    // are not in this list.
    upd.columns = {kPh,
                   QStringLiteral("ID_TABELA_PCP_TENDAL"),
                   QStringLiteral("USUARIO_PESAGEM"),
                   QStringLiteral("TIPO_PESAGEM"),
                   QStringLiteral("QUEBRA_MANUAL"),
                   QStringLiteral("USUARIO_BAIXA"),
                   QStringLiteral("DATA_BAIXA"),
                   QStringLiteral("NOME_TERMINAL"),
                   kConferir};
    // With cached updates, post only keeps the change in the dataset. afterPost applies it inside
    // a transaction, and commitUpdates then clears it.
    Q_Historico_Abertura_Camara_Item->setCachedUpdates(true);
    Q_Historico_Abertura_Camara_Item->setUpdateObject(&UPD_Historico_Abertura_Camara_Item);
    // Both lambdas capture this, which is why the destructor clears them.
    Q_Historico_Abertura_Camara_Item->beforePost = [this](db::Query& q) { beforePost(q); };
    Q_Historico_Abertura_Camara_Item->afterPost = [this](db::Query& q) { afterPost(q); };

    // Returns a row when the half's slaughter record has a quarter that is not reversed, or a
    // weighing conference; alterarConferir uses it to refuse the check mark.
    Q_ValidaCarcacaQuarteada = new db::Query(db::kDataBase, this);
    Q_ValidaCarcacaQuarteada->setObjectName(QStringLiteral("Q_ValidaCarcacaQuarteada"));
    Q_ValidaCarcacaQuarteada->sql()
        << QStringLiteral("SELECT 1 possui_quarteio FROM zanto_pcp.quarteio q")
        << QStringLiteral(" WHERE q.id_registro_abate = :id_registro_abate AND q.data_estorno IS NULL")
        << QStringLiteral("UNION")
        << QStringLiteral("SELECT 1 possui_quarteio FROM zanto_pec.carcaca_pesagem_conferencia c")
        << QStringLiteral(" WHERE c.id_registro_abate = :id_registro_abate");
}

CarcassEntryController::~CarcassEntryController()
{
    // The hooks are cleared before the child queries are deleted, so a post during teardown cannot
    // reach this object.
    Q_Historico_Abertura_Camara_Item->beforePost = nullptr;
    Q_Historico_Abertura_Camara_Item->afterPost = nullptr;
}

void CarcassEntryController::recusar(const QString& texto)
{
    // The order matters: the warning goes out, cancel puts the row back to its old values, and
    // db::Abort then stops the post that called this.
    Q_EMIT aviso(texto);
    Q_Historico_Abertura_Camara_Item->cancel();
    throw db::Abort();
}

// --- rows and position ------------------------------------------------------------------------------

void CarcassEntryController::abrirItens()
{
    // The rights are read when the halves are opened, and hold on every write to them.
    m_semDireitoAlterar = module::DireitosUsuario::ler().NO_Update;
    db::Query& q = *Q_Historico_Abertura_Camara_Item;
    q.close();
    // The rows are those of whichever header row MainTable's cursor is on at the time of the call.
    q.paramByName(QStringLiteral("id_historico_abertura_camara"))
        .setAsFloat(MainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat());
    q.open();
    q.first();
    Q_EMIT itensRecarregados();
}

void CarcassEntryController::guardarPosicao()
{
    db::Query& q = *Q_Historico_Abertura_Camara_Item;
    // The key is kept rather than a row index, and null is kept when the query is closed or empty.
    BookMark = q.active() && !q.isEmpty() ? q.fieldByName(kId).value() : QVariant();
}

void CarcassEntryController::reabrirNaPosicao(db::Query& q)
{
    // The key stands for the row: reading again makes new rows.
    const QVariant chave = BookMark;
    // Cleared before reopening, so a stale key is never used by a later reopen.
    BookMark = QVariant();
    try {
        q.close();
        q.open();
        // When the key is no longer present, locate fails and the cursor stays wherever open left
        // it.
        if (!chave.isNull()) q.locate(kId, {chave.toDouble()});
    } catch (...) {
        try {
            // A failure is swallowed after one more attempt to open. itensRecarregados is emitted
            // either way, so the view always refreshes.
            if (!q.active()) q.open();
        } catch (...) {
        }
    }
    Q_EMIT itensRecarregados();
}

bool CarcassEntryController::mostraConferir(const QVariant& bloqueia)
{
    // Only the setting 2 shows the column: 2 or 2.0 give true, while null, 1 or any other value
    // give false.
    return !bloqueia.isNull() && bloqueia.toDouble() == 2;
}

// --- saving a row ------------------------------------------------------------------------------------

void CarcassEntryController::gravarCabecalhoPendente()
{
    // There is nothing to do unless the header is being edited and registroAlterado reports a
    // change.
    if (MainTable->state() != db::Query::State::Edit || !module::registroAlterado(MainTable)) return;
    // The header is posted and applied in a transaction of its own, before the item row is
    // touched.
    db::Transaction t(MainTable->database());
    try {
        MainTable->post();
        MainTable->applyUpdates();
        t.commit();
    } catch (...) {
        t.rollback();
        // If post succeeded but applying failed, the header is back in browse, so it is put into
        // edit again before the error goes on.
        if (MainTable->state() == db::Query::State::Browse) MainTable->edit();
        throw;
    }
    // Cached header changes are cleared only after the commit, and the header goes back into edit,
    // as the list expects.
    MainTable->commitUpdates();
    MainTable->edit();
}

void CarcassEntryController::beforePost(db::Query& q)
{
    // Reset first, so that any early return leaves afterPost with no partner-half update to run.
    m_conferirMudou = false;
    // During marcar every post only carries a selection mark, so all the rules below are skipped.
    if (v_selecionando_registros) return;
    if (m_semDireitoAlterar) {
        // Only the in-memory mark may change for a user who may not change the halves.
        for (int i = 0; i < q.fieldCount(); ++i) {
            const db::Field& f = q.field(i);
            if (f.fieldName().compare(kSelecionado, Qt::CaseInsensitive) == 0 || f.isInMemory()) continue;
            // Any stored field other than SELECIONADO whose value differs from the value read
            // refuses the whole post; in-memory fields are ignored.
            if (difere(f.value(), f.oldValue())) recusar(textoSemPermissao());
        }
    }
    try {
        // A header edit that is still pending is written before this row's checks run.
        gravarCabecalhoPendente();
    } catch (...) {
        // A refused header save refuses the row too, which goes back to what it was.
        q.cancel();
        throw;
    }
    // The position is kept now, so that afterPost can reopen the list on this same row.
    guardarPosicao();

    db::Field& ph = q.fieldByName(kPh);
    if (!ph.isNull()) {
        bool ok = false;
        const double v = ph.value().toDouble(&ok);
        // The negated range test also refuses NaN. For example, 14 passes while 14.5 and -0.1 are
        // refused.
        if (!ok || !(v >= kPhMinimo && v <= kPhMaximo)) recusar(textoPhInvalido());
        // The converted double is written back, so a value typed as text is stored as a number.
        ph.setValue(v);
    }

    db::Field& peso = q.fieldByName(QStringLiteral("PESO_LIQUIDO"));
    // This is the weighing case: the net weight changed but the pH did not.
    if (difere(peso.value(), peso.oldValue()) && !difere(ph.value(), ph.oldValue())) {
        // Only the weight changed: show the pH the table holds now, which is not this station's
        // to write.
        db::Query atual(db::kDataBase);
        atual.sql() << QStringLiteral("SELECT valor_ph FROM zanto_pec.historico_abertura_camara_item")
                    << QStringLiteral(" WHERE id_hist_abertura_camara_item = :id");
        atual.paramByName(QStringLiteral("id")).setAsFloat(q.fieldByName(kId).asFloat());
        atual.open();
        // If the row is gone from the table, the pH stays as it was read.
        if (!atual.isEmpty()) ph.setStoredValue(atual.fieldByName(QStringLiteral("valor_ph")).value());
    }

    const double id = q.fieldByName(kId).asFloat();
    // The shipped or cancelled check runs only when the pH itself changes.
    if (difere(ph.value(), ph.oldValue())) {
        db::Query& v = *Q_ValidaRegistroExpedidos;
        v.close();
        // The check query is narrowed to this item and its header, so only this half's quarters
        // come back.
        v.paramByName(QStringLiteral("id_hist_abertura_camara_item")).setAsFloat(id);
        v.paramByName(QStringLiteral("id_historico_abertura_camara")).setAsFloat(q.fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat());
        v.open();
        QString recusa;
        // The loop stops at the first refusal; within a row, shipped is tested before cancelled.
        for (v.first(); !v.eof() && recusa.isEmpty(); v.next()) {
            if (v.fieldByName(QStringLiteral("expedido")).asInteger() == 1) recusa = tr("Operação não permitida! Carcaça já foi Expedida!");
            else if (v.fieldByName(QStringLiteral("cancelado")).asInteger() == 1)
                recusa = tr("Operação não permitida! Carcaça já foi Desossada ou Cancelada no Sistema!");
        }
        // The query is closed before recusar, because recusar throws and would otherwise leave it
        // open.
        v.close();
        if (!recusa.isEmpty()) recusar(recusa);
    }

    // The first pH of a half stamps the collection on the header.
    if (q.state() == db::Query::State::Edit && ph.oldValue().isNull() && !ph.isNull()) {
        if (MainTable->state() == db::Query::State::Browse) MainTable->edit();
        // Server time is used, not the workstation clock.
        const QDateTime agora = module::dataServidor();
        db::Field& inicio = MainTable->fieldByName(QStringLiteral("DATA_INICIO_COLETA"));
        // The start is set only while it is empty, but the end moves to now on every first pH. For
        // example, a first pH at 08:00 sets both, and another half's first pH at 08:30 moves only
        // the end.
        if (inicio.isNull()) inicio.setValue(agora);
        MainTable->fieldByName(QStringLiteral("DATA_FIM_COLETA")).setValue(agora);
    }

    // Compared as numbers, so null to 0 is not a change, while 0 to 1 is.
    m_conferirMudou = difere(comoNumero(q.fieldByName(kConferir).value()), comoNumero(q.fieldByName(kConferir).oldValue()));
    // The pre-post pH is kept because afterPost compares it with the saved value to decide whether
    // to reopen.
    m_phAntes = ph.oldValue();
}

void CarcassEntryController::afterPost(db::Query& q)
{
    // Selection marks from marcar are never written.
    if (v_selecionando_registros) return;
    {
        // The row and its partner half's mark are saved together.
        db::Transaction t(q.database());
        try {
            q.applyUpdates();
            // The partner half is every item row with the same slaughter record and another banda.
            // For example, ticking banda 1 sets the banda 2 row of that record to the same value.
            if (m_conferirMudou) {
                db::Params p;
                p.add(db::Param(QStringLiteral("CONFERIR_PESAGEM"), db::FieldType::Float, comoNumero(q.fieldByName(kConferir).value())));
                p.add(db::Param(QStringLiteral("id_registro_abate"), db::FieldType::Float, q.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).asFloat()));
                p.add(db::Param(QStringLiteral("banda"), db::FieldType::Float, q.fieldByName(QStringLiteral("BANDA")).asFloat()));
                q.database().exec(QStringLiteral("update  zanto_pec.historico_abertura_camara_item set CONFERIR_PESAGEM = :CONFERIR_PESAGEM "
                                                 "where id_registro_abate = :id_registro_abate and banda <> :banda"),
                                  p);
            }
            t.commit();
        } catch (const db::DbError& e) {
            t.rollback();
            // Only a record-changed conflict is handled here; any other database error is rethrown
            // after the rollback.
            if (e.kind() != db::DbError::Kind::RecordChanged) throw;
            // This call never returns: it always throws.
            linhaAlteradaPorOutro(q);
        } catch (...) {
            t.rollback();
            throw;
        }
    }
    // Cached changes are cleared only once the transaction has committed.
    q.commitUpdates();
    m_conferirMudou = false;
    // Both sides are read as numbers, so a pH going from null to 7.1 counts as a change (0 against
    // 7.1), while null to 0 does not.
    const bool phMudou = comoNumero(q.fieldByName(kPh).value()) != comoNumero(m_phAntes);
    // The list is reopened only for a real pH change, outside marcar, and not for a selection
    // toggle.
    if (phMudou && atualizandoPH && !SelecionandoRegistro) reabrirNaPosicao(q);
    // Clears the flag that alternarSelecionado set for this post.
    if (SelecionandoRegistro) SelecionandoRegistro = false;
}

void CarcassEntryController::linhaAlteradaPorOutro(db::Query& q)
{
    // Another station changed what this one was writing: the row shows the stored values again
    // and the operator is told that this change was not stored.
    m_conferirMudou = false;
    db::Field& peso = q.fieldByName(QStringLiteral("PESO_LIQUIDO"));
    // Measured before the refresh, because refreshRecord replaces both the value and the old
    // value.
    const bool pesando = difere(peso.value(), peso.oldValue());
    try {
        q.refreshRecord(kId);
    } catch (...) {
        // If the row cannot be reread, its cached changes are dropped instead.
        q.cancelUpdates();
    }
    // A weighing that meets a stored non-zero weight gets its own record-changed error instead of
    // the generic warning. A stored weight of 0 falls through to the warning below.
    if (pesando && comoNumero(q.fieldByName(QStringLiteral("PESO_LIQUIDO")).value()) != 0)
        throw db::DbError(tr("Carcaça já pesada! Não é permitido pesar a mesma banda duas vezes."), db::DbError::Kind::RecordChanged);
    Q_EMIT aviso(textoLinhaAlterada(q.fieldByName(QStringLiteral("LOTE_SEQ_BANDA")).asString()));
    Q_EMIT itensRecarregados();
    // Abort stops the post silently, after the warning and the reload signal.
    throw db::Abort();
}

QString CarcassEntryController::textoLinhaAlterada(const QString& meia)
{
    // %1 is the row's LOTE_SEQ_BANDA, built in the item SQL from the lot sequence, the slaughter
    // sequence and the band.
    return tr("A carcaça %1 foi alterada por outra estação enquanto estava na tela. Ela foi lida de novo e a alteração feita aqui "
             "não foi gravada: confira e informe novamente, se for o caso.").arg(meia);
}

// --- commands ------------------------------------------------------------------------------------------

void CarcassEntryController::gravarPH(int row, const QVariant& valor)
{
    db::Query& q = *Q_Historico_Abertura_Camara_Item;
    // A closed query or a row outside 0..recordCount-1 is ignored without any warning.
    if (!q.active() || row < 0 || row >= q.recordCount()) return;
    if (q.currentRow() != row) q.moveTo(row);
    QVariant v = valor;
    if (v.typeId() == QMetaType::QString) {
        const QString texto = v.toString().trimmed();
        bool ok = true;
        // Blank text becomes null, which clears the pH, and a comma is read as the decimal point,
        // so " 6,5 " gives 6.5. Values that are not strings pass through unchanged and are checked
        // in beforePost.
        v = texto.isEmpty() ? QVariant() : QVariant(QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok));
        if (!ok) {
            // Never reaches the row: what was typed is not a number.
            Q_EMIT aviso(textoPhInvalido());
            throw db::Abort();
        }
    }
    q.edit();
    q.fieldByName(kPh).setValue(v);
    // Posting runs beforePost and afterPost, which hold every rule for this value.
    q.post();
}

void CarcassEntryController::alternarSelecionado(int row)
{
    db::Query& q = *Q_Historico_Abertura_Camara_Item;
    if (!q.active() || row < 0 || row >= q.recordCount()) return;
    if (q.currentRow() != row) q.moveTo(row);
    // The flag keeps afterPost from reopening the list; afterPost clears it on success, and the
    // catch clears it on failure.
    SelecionandoRegistro = true;
    try {
        q.edit();
        db::Field& f = q.fieldByName(kSelecionado);
        // A value of 1 becomes 0; any other value becomes 1.
        f.setValue(f.asInteger() == 1 ? 0 : 1);
        q.post();
    } catch (...) {
        SelecionandoRegistro = false;
        throw;
    }
}

bool CarcassEntryController::alterarConferir(int row, bool marcado)
{
    db::Query& q = *Q_Historico_Abertura_Camara_Item;
    if (!q.active() || row < 0 || row >= q.recordCount()) return false;
    if (q.currentRow() != row) q.moveTo(row);
    // Whether the row was already being edited is remembered, so that state can be restored
    // afterwards.
    const bool editando = q.state() == db::Query::State::Edit;
    // Rights are checked before the quarter check; a refusal here returns false instead of
    // throwing.
    if (m_semDireitoAlterar) {
        Q_EMIT aviso(textoSemPermissao());
        return false;
    }
    Q_ValidaCarcacaQuarteada->close();
    Q_ValidaCarcacaQuarteada->paramByName(QStringLiteral("id_registro_abate")).setAsFloat(q.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).asFloat());
    Q_ValidaCarcacaQuarteada->open();
    // The carcass counts as quartered only when a row with possui_quarteio equal to 1 comes back.
    const bool quarteada = !Q_ValidaCarcacaQuarteada->isEmpty() && Q_ValidaCarcacaQuarteada->fieldByName(QStringLiteral("possui_quarteio")).asInteger() == 1;
    Q_ValidaCarcacaQuarteada->close();
    if (quarteada) {
        Q_EMIT aviso(tr("Operação não permitida! Carcaça já foi quarteada ou conferida a pesagem!"));
        if (editando) {
            // cancel throws away the row's other pending edits, then edit opens the row again.
            q.cancel();
            q.edit();
        }
        return false;
    }
    q.edit();
    q.fieldByName(kConferir).setValue(marcado ? 1 : 0);
    // Posting sets m_conferirMudou in beforePost, and afterPost then copies the mark onto the
    // partner half.
    q.post();
    // Restores the edit state the row had before the call.
    if (editando && q.active() && !q.isEmpty()) q.edit();
    return true;
}

void CarcassEntryController::marcar(int modo, const QStringList& ordem)
{
    db::Query& q = *Q_Historico_Abertura_Camara_Item;
    if (!q.active()) return;
    // A pending edit is saved by the rules before the marks skip them.
    if (q.state() == db::Query::State::Edit) q.post();
    // While this is set, both hooks return at once, so each mark post skips the rules and is never
    // written.
    v_selecionando_registros = true;
    struct Fim {
        CarcassEntryController* c;
        // Runs on every way out, including exceptions. It sets atualizandoPH back to true, not to
        // whatever value it had before.
        ~Fim()
        {
            c->atualizandoPH = true;
            c->v_selecionando_registros = false;
        }
    } fim{this};
    // Keeps afterPost from reopening the list if it runs during the marks.
    atualizandoPH = false;
    QStringList chaves = ordem;
    if (chaves.isEmpty()) {
        const int ci = q.fieldByName(QStringLiteral("LOTE_SEQ_BANDA")).index();
        // Without an order, the keys are read by row index before any post moves the cursor.
        for (int r = 0; r < q.recordCount(); ++r) chaves << q.fieldValue(r, ci).toString();
    }
    for (const QString& chave : chaves) {
        // A key that is not found is skipped, and a repeated key finds the same first match each
        // time.
        if (!q.locate(QStringLiteral("LOTE_SEQ_BANDA"), {chave})) continue;
        const int atual = q.fieldByName(kSelecionado).asInteger();
        // In mode 1 only rows at 0 become 1; in mode 0 only rows at exactly 1 become 0; mode -1
        // turns any non-zero value into 0 and 0 into 1. For example, a row holding 2 is left alone
        // by modes 1 and 0, and set to 0 by -1.
        const int novo = modo == 1 ? 1 : modo == 0 ? 0 : (atual != 0 ? 0 : 1);
        if ((modo == 1 && atual != 0) || (modo == 0 && atual != 1) || novo == atual) continue;
        q.edit();
        q.fieldByName(kSelecionado).setValue(novo);
        q.post();
    }
    // The marks live in memory only: nothing of them is to be written.
    q.commitUpdates();
}

// Mode 1 marks, 0 unmarks and -1 inverts.
void CarcassEntryController::marcarTodos(const QStringList& ordem) { marcar(1, ordem); }
void CarcassEntryController::desmarcarTodos(const QStringList& ordem) { marcar(0, ordem); }
void CarcassEntryController::inverterSelecao(const QStringList& ordem) { marcar(-1, ordem); }

QList<double> CarcassEntryController::selecionados() const
{
    QList<double> ids;
    const db::Query& q = *Q_Historico_Abertura_Camara_Item;
    if (!q.active()) return ids;
    // Rows are read by index without moving the cursor, and only a value of exactly 1 counts as
    // marked.
    const int si = q.fieldByName(kSelecionado).index(), ii = q.fieldByName(kId).index();
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.fieldValue(r, si).toInt() == 1) ids << q.fieldValue(r, ii).toDouble();
    return ids;
}

// --- drawing ---------------------------------------------------------------------------------------------

bool CarcassEntryController::phEditavel(int row) const
{
    const db::Query& q = *Q_Historico_Abertura_Camara_Item;
    if (!q.active() || row < 0 || row >= q.recordCount()) return false;
    // A value of 1 locks the pH; any other value leaves it editable.
    return q.fieldValue(row, q.fieldByName(kSelecionado).index()).toInt() != 1;
}

QVariant CarcassEntryController::corFundo(int row) const
{
    // An empty QVariant leaves the view's own colour in place.
    if (row != Q_Historico_Abertura_Camara_Item->currentRow()) return {};
    return QColor(0x0A, 0x24, 0x6A);
}

QVariant CarcassEntryController::corTexto(int row) const
{
    if (row != Q_Historico_Abertura_Camara_Item->currentRow()) return {};
    return QColor(Qt::white);
}

} // namespace zanto::ph
