/*
 * Runs the list of chamber-opening headers for one production line and slaughter date. abrirLinhas
 * loads the active 'M' lines of permitted companies, and selecionarLinha positions on one of them.
 * localizar asks a database package to generate that line's openings, and carregar then reopens
 * MainTable. The constructor rewrites MainTable's SQL and update object so each station writes
 * only the columns it changed, and hooks MainTable's posts, chaining the list's own afterPost.
 * Before a post, codes are resolved to ids and forbidden maturation, release and opening-date
 * changes are refused. After a post, the row and any reclassification are applied in one
 * transaction and the stamp columns are reread.
 */
#include "ph/ChamberOpeningController.h"
#include "core/U_ZANTO.h"
#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <QTime>

namespace zanto::ph {

namespace {

// Null and a value differ; two nulls do not.
bool difere(const QVariant& a, const QVariant& b)
{
    // An invalid QDateTime counts as null, so a cleared date equals null.
    const bool na = a.isNull() || (a.typeId() == QMetaType::QDateTime && !a.toDateTime().isValid());
    const bool nb = b.isNull() || (b.typeId() == QMetaType::QDateTime && !b.toDateTime().isValid());
    if (na || nb) return na != nb;
    // When either side is a date-time, the two sides are compared as date-times before any numeric
    // or text comparison.
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime) return a.toDateTime() != b.toDateTime();
    bool oka = false, okb = false;
    const double da = a.toDouble(&oka), db = b.toDouble(&okb);
    if (oka && okb) return da != db;
    return a.toString() != b.toString();
}

// These are the only columns the update object writes; IMPRIMIR and the joined names and codes are
// not among them.
const QStringList kColunasGravadas = {
    QStringLiteral("ID_LINHA_PRODUCAO"),      QStringLiteral("ID_CAMARA"),          QStringLiteral("ID_ENTIDADE_FUNCIONARIO"),
    QStringLiteral("DATA_ABATE"),             QStringLiteral("DATA_FECHAMENTO_CAMARA"), QStringLiteral("DATA_ABERTURA_CAMARA"),
    QStringLiteral("SEQUENCIA_FECHAMENTO"),   QStringLiteral("SEQUENCIA_ABERTURA"), QStringLiteral("MATURACAO"),
    QStringLiteral("DATA_INICIO_COLETA"),     QStringLiteral("DATA_FIM_COLETA"),    QStringLiteral("DATA_LIBERACAO"),
    QStringLiteral("USUARIO_LIBERACAO"),      QStringLiteral("LIBERADA")};

// Set once by whichever station gets there first.
const QStringList kCarimbos = {QStringLiteral("DATA_ABERTURA_CAMARA"), QStringLiteral("DATA_INICIO_COLETA")};

} // namespace

// The update object belongs to the list; this constructor only reconfigures it.
ChamberOpeningController::ChamberOpeningController(db::Query* mainTable, db::UpdateSql* updMainTable, QObject* parent)
    : QObject(parent), MainTable(mainTable), m_upd(updMainTable)
{
    Q_LinhaProducao = new db::Query(db::kDataBase, this);
    Q_LinhaProducao->setObjectName(QStringLiteral("Q_LinhaProducao"));
    // campo_ordem is 1 for lines of the session's company and 2 for the rest, which sorts the
    // session company's lines first.
    Q_LinhaProducao->sql()
        << QStringLiteral("SELECT l.id_linha_producao, l.codigo_empresa, l.descricao,")
        << QStringLiteral("       CASE WHEN l.codigo_empresa = ZANTO.PKG_ZANTO.Get_Empresa THEN 1 ELSE 2 END campo_ordem,")
        << QStringLiteral("       p.utiliza_liberacao_camara, pc.bloqueia_quarteio_pesagem_conf")
        << QStringLiteral("  FROM zanto_pcp.linha_producao l, zanto_fis.empresa e, zanto_pec.parametros p, zanto_pcp.parametros pc")
        << QStringLiteral(" WHERE e.codigo_empresa = l.codigo_empresa")
        << QStringLiteral("   AND p.codigo_empresa = l.codigo_empresa")
        << QStringLiteral("   AND pc.codigo_empresa = l.codigo_empresa")
        << QStringLiteral("   AND L.ATIVA =1")
        << QStringLiteral("   AND l.tipo_processo = 'M'")
        << QStringLiteral("   AND ZANTO.PERMISSAO_EMPRESA( e.codigo_empresa) = 1")
        << QStringLiteral(" ORDER BY campo_ordem, l.descricao");

    // The list's SQL is replaced entirely, not appended to.
    MainTable->sql().clear();
    MainTable->sql()
        << QStringLiteral("SELECT h.*, l.descricao descricao_linha, c.codigo_camara, c.descricao descricao_camara,")
        << QStringLiteral("       e.codigo_entidade, e.nome nome_entidade, 0 imprimir")
        << QStringLiteral("  FROM zanto_pec.historico_abertura_camara h, zanto_pcp.linha_producao l, zanto_mat.camara c, zanto_ven.entidade e")
        << QStringLiteral(" WHERE l.id_linha_producao = h.id_linha_producao")
        << QStringLiteral("   AND c.id_camara = h.id_camara")
        << QStringLiteral("   AND e.id_entidade(+) = h.id_entidade_funcionario")
        << QStringLiteral("   AND h.Id_Linha_Producao = :id_linha_producao")
        << QStringLiteral("   AND h.Data_Abate = :data_abate")
        << QStringLiteral("/* Clausula WHERE */")
        << QStringLiteral("/* Clausula ORDER BY */ ORDER BY h.sequencia_fechamento, c.codigo_camara");
    // Gives both parameters their types; carregar sets the real line and date before each open.
    MainTable->paramByName(QStringLiteral("id_linha_producao")).setAsFloat(0);
    MainTable->paramByName(QStringLiteral("data_abate")).setAsDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));

    // The explicit statements are emptied, leaving the changedColumns setup below to describe the
    // write.
    m_upd->insertSQL.clear();
    m_upd->deleteSQL.clear();
    m_upd->modifySQL.clear();
    // Several stations work one opening: each writes only what it changed, the stamps only
    // while they are empty and the end of the collection only forwards.
    m_upd->changedColumns.table = QStringLiteral("ZANTO_PEC.HISTORICO_ABERTURA_CAMARA");
    m_upd->changedColumns.key = QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA");
    m_upd->changedColumns.columns = kColunasGravadas;
    m_upd->changedColumns.fillIfEmpty = kCarimbos;
    m_upd->changedColumns.latest = {QStringLiteral("DATA_FIM_COLETA")};
    MainTable->setCachedUpdates(true);
    MainTable->setUpdateObject(m_upd);

    // Returns each item's quarters with their entry lot's shipped and cancelled flags. An item id
    // of 0 means every item of the opening, for example from the maturation check below; one id
    // narrows it to that half.
    Q_ValidaRegistroExpedidos = new db::Query(db::kDataBase, this);
    Q_ValidaRegistroExpedidos->setObjectName(QStringLiteral("Q_ValidaRegistroExpedidos"));
    Q_ValidaRegistroExpedidos->sql()
        << QStringLiteral("SELECT i.id_hist_abertura_camara_item, le.expedido, le.cancelado")
        << QStringLiteral("  FROM zanto_pec.historico_abertura_camara_item i, zanto_pcp.quarteio q, zanto_pcp.lote_entrada le")
        << QStringLiteral(" WHERE q.id_registro_abate = i.id_registro_abate")
        << QStringLiteral("   AND q.banda = i.banda")
        << QStringLiteral("   AND le.id_lote_entrada = q.id_lote_entrada")
        << QStringLiteral("   AND i.id_historico_abertura_camara = :id_historico_abertura_camara")
        << QStringLiteral("   AND (i.id_hist_abertura_camara_item = :id_hist_abertura_camara_item OR :id_hist_abertura_camara_item = 0)")
        << QStringLiteral(" ORDER BY i.id_hist_abertura_camara_item, q.id_quarteio");

    // Finds slaughter records addressed, on band A or band B, to this chamber with a slaughter
    // date on or after the given day.
    Q_ValidaRegistrosLiberados = new db::Query(db::kDataBase, this);
    Q_ValidaRegistrosLiberados->setObjectName(QStringLiteral("Q_ValidaRegistrosLiberados"));
    Q_ValidaRegistrosLiberados->sql()
        << QStringLiteral("SELECT r.id_registro_abate")
        << QStringLiteral("  FROM zanto_pec.registro_abate r, zanto_mat.endereco_almoxarifado e")
        << QStringLiteral(" WHERE (e.id_endereco_almoxarifado = r.id_endereco_almoxarifado")
        << QStringLiteral("        OR e.id_endereco_almoxarifado = r.ID_ENDERECO_ALMOXARIFADO_B)")
        << QStringLiteral("   AND e.id_camara = :ID_CAMARA")
        << QStringLiteral("   AND r.data_abate >= :DATA_ABATE");

    MainTable->beforePost = [this](db::Query& q) { MainTableBeforePost(q); };
    // The list's existing afterPost is kept so it can be called first on each post and restored by
    // the destructor.
    m_afterPostLista = MainTable->afterPost;
    MainTable->afterPost = [this](db::Query& q) { MainTableAfterPost(q); };
    m_listaViva = MainTable;
}

ChamberOpeningController::~ChamberOpeningController()
{
    // The list's beforePost is dropped and its original afterPost put back.
    if (m_listaViva) {
        m_listaViva->beforePost = nullptr;
        m_listaViva->afterPost = m_afterPostLista;
    }
}

void ChamberOpeningController::avisar(const QString& texto)
{
    Q_EMIT aviso(texto);
    // The warning is emitted first; Abort then stops the action that called this.
    throw db::Abort();
}

void ChamberOpeningController::executarBloco(const QString& chamada, const db::Params& params)
{
    db::Query q(db::kDataBase);
    // The call is wrapped in an anonymous PL/SQL block.
    q.sql() << QStringLiteral(" begin /*PRG# 8010*/ ") << chamada;
    // No commit is added for the reclassification call, because MainTableAfterPost runs it inside
    // its own transaction, which a commit would end early.
    if (!chamada.contains(QLatin1String("desclass_ph_tempo_maturacao"))) q.sql() << QStringLiteral(" commit; ");
    q.sql() << QStringLiteral(" end; ");
    // Each parameter is copied into the block query by its name.
    for (const db::Param& p : params) q.paramByName(p.name()) = p;
    q.execSQL();
}

// --- lines and list ----------------------------------------------------------------------------

void ChamberOpeningController::abrirLinhas()
{
    Q_LinhaProducao->close();
    Q_LinhaProducao->open();
    Q_LinhaProducao->first();
}

bool ChamberOpeningController::selecionarLinha(const QVariant& idLinhaProducao)
{
    if (!Q_LinhaProducao->active() || idLinhaProducao.isNull()) return false;
    // Returns false when the lines are closed, the id is null, or no line has that id.
    return Q_LinhaProducao->locate(QStringLiteral("ID_LINHA_PRODUCAO"), {idLinhaProducao.toDouble()});
}

QVariant ChamberOpeningController::linhaAtual() const
{
    // Null when no line is open or the list of lines is empty.
    if (!Q_LinhaProducao->active() || Q_LinhaProducao->isEmpty()) return {};
    return Q_LinhaProducao->fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).value();
}

void ChamberOpeningController::localizar()
{
    const QVariant linha = linhaAtual();
    const QDateTime dia(m_dataAbate, QTime(0, 0));
    // Openings are generated only for a chosen line and a valid date; the list is reloaded in
    // every case.
    if (!linha.isNull() && m_dataAbate.isValid()) {
        db::Params p;
        p.add(db::Param(QStringLiteral("id_linha_producao"), db::FieldType::Float, linha.toDouble()));
        p.add(db::Param(QStringLiteral("data_abate"), db::FieldType::DateTime, dia));
        executarBloco(QStringLiteral(" zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.gera_historico_abertura_camara(:id_linha_producao, :data_abate); "), p);
    }
    carregar();
}

void ChamberOpeningController::carregar()
{
    const QVariant linha = linhaAtual();
    const QDateTime dia(m_dataAbate, QTime(0, 0));
    MainTable->close();
    // With no line, id 0 is used.
    MainTable->paramByName(QStringLiteral("id_linha_producao")).setAsFloat(linha.isNull() ? 0.0 : linha.toDouble());
    MainTable->paramByName(QStringLiteral("data_abate")).setAsDateTime(dia);
    MainTable->open();
    if (linha.isNull()) {
        m_empresaLinha = QVariant();
        m_mostraLiberada = false;
    } else {
        m_empresaLinha = Q_LinhaProducao->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
        // Release handling is shown only when the line's company parameter is exactly 1.
        m_mostraLiberada = Q_LinhaProducao->fieldByName(QStringLiteral("UTILIZA_LIBERACAO_CAMARA")).asInteger() == 1;
    }
    Q_EMIT listaCarregada();
}

// --- marks ---------------------------------------------------------------------------------------

void ChamberOpeningController::marcarTodos(int valor)
{
    if (!MainTable->active()) return;
    const QString campoId = QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA");
    // The ids first: each post may move rows under a walk over the dataset itself.
    QList<double> ids;
    for (int r = 0; r < MainTable->recordCount(); ++r)
        ids << MainTable->fieldValue(r, MainTable->fieldByName(campoId).index()).toDouble();
    // Only consecutive repeats are skipped, because anterior holds only the last id inverted: ids
    // 5, 5, 7 toggle 5 once, while 5, 7, 5 toggle it twice.
    double anterior = 0;
    for (double id : ids) {
        if (!MainTable->locate(campoId, {id})) continue;
        if (valor < 0) {
            // Invert: a repeated id is processed once.
            if (id == anterior) continue;
            MainTable->edit();
            db::Field& f = MainTable->fieldByName(QStringLiteral("IMPRIMIR"));
            f.setValue(f.asInteger() == 1 ? 0 : 1);
            MainTable->post();
            anterior = id;
        } else {
            MainTable->edit();
            // Each post runs the header hooks, including the applyUpdates in MainTableAfterPost.
            MainTable->fieldByName(QStringLiteral("IMPRIMIR")).setValue(valor);
            MainTable->post();
        }
    }
}

void ChamberOpeningController::selecionarTodos() { marcarTodos(1); }
void ChamberOpeningController::desmarcarTodos() { marcarTodos(0); }
void ChamberOpeningController::inverterSelecao() { marcarTodos(-1); }

void ChamberOpeningController::alternarImprimir()
{
    if (!MainTable->active() || MainTable->isEmpty()) return;
    MainTable->edit();
    db::Field& f = MainTable->fieldByName(QStringLiteral("IMPRIMIR"));
    // Unlike LIBERADA below, this toggles 0 to 1 and every other value to 0.
    f.setValue(f.asInteger() == 0 ? 1 : 0);
    MainTable->post();
}

void ChamberOpeningController::alternarLiberada()
{
    if (!MainTable->active() || MainTable->isEmpty()) return;
    MainTable->edit();
    db::Field& f = MainTable->fieldByName(QStringLiteral("LIBERADA"));
    // A value of 1 becomes 0, and anything else becomes 1.
    f.setValue(f.asInteger() == 1 ? 0 : 1);
    MainTable->post();
}

QList<double> ChamberOpeningController::marcados() const
{
    QList<double> ids;
    if (!MainTable->active()) return ids;
    const int ci = MainTable->fieldByName(QStringLiteral("IMPRIMIR")).index();
    const int ii = MainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).index();
    for (int r = 0; r < MainTable->recordCount(); ++r)
        if (MainTable->fieldValue(r, ci).toInt() == 1) ids << MainTable->fieldValue(r, ii).toDouble();
    return ids;
}

bool ChamberOpeningController::gerarItens()
{
    if (!MainTable->active() || MainTable->isEmpty()) return false;
    // A pending header edit is saved first, so the package works from the stored header; with no
    // rows the method returns false.
    postarPendente();
    db::Params p;
    p.add(db::Param(QStringLiteral("id_historico_abertura_camara"), db::FieldType::Float,
                    MainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat()));
    executarBloco(QStringLiteral(" zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.gera_hist_abertura_camara_item(:id_historico_abertura_camara); "), p);
    return true;
}

void ChamberOpeningController::postarPendente()
{
    if (MainTable->state() == db::Query::State::Edit) MainTable->post();
}

// --- header validation and saving -----------------------------------------------------------------

void ChamberOpeningController::MainTableBeforePost(db::Query& q)
{
    // Typed codes are turned into ids on every post, inserts included, and a null code clears the
    // id.
    const QVariant codigoCamara = q.fieldByName(QStringLiteral("codigo_camara")).value();
    if (codigoCamara.isNull())
        q.fieldByName(QStringLiteral("ID_CAMARA")).clear();
    else
        q.fieldByName(QStringLiteral("ID_CAMARA"))
            .setValue(module::buscaValor(QStringLiteral("ZANTO_MAT.CAMARA"), QStringLiteral("ID_CAMARA"), QStringLiteral("CODIGO_CAMARA"), {},
                                         codigoCamara));
    const QVariant codigoEntidade = q.fieldByName(QStringLiteral("codigo_entidade")).value();
    if (codigoEntidade.isNull())
        q.fieldByName(QStringLiteral("id_entidade_funcionario")).clear();
    else
        q.fieldByName(QStringLiteral("id_entidade_funcionario"))
            .setValue(module::buscaValor(QStringLiteral("ZANTO_VEN.ENTIDADE"), QStringLiteral("ID_ENTIDADE"), QStringLiteral("CODIGO_ENTIDADE"), {},
                                         codigoEntidade));
    // The remaining checks apply only to edits of existing rows.
    if (q.state() != db::Query::State::Edit) return;

    const double id = q.fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat();
    db::Field& maturacao = q.fieldByName(QStringLiteral("MATURACAO"));
    if (difere(maturacao.value(), maturacao.oldValue())) {
        Q_ValidaRegistroExpedidos->close();
        // Item id 0 makes the check cover every item of this opening. Within each returned row,
        // shipped is tested before cancelled.
        Q_ValidaRegistroExpedidos->paramByName(QStringLiteral("id_hist_abertura_camara_item")).setAsFloat(0);
        Q_ValidaRegistroExpedidos->paramByName(QStringLiteral("id_historico_abertura_camara")).setAsFloat(id);
        Q_ValidaRegistroExpedidos->open();
        for (Q_ValidaRegistroExpedidos->first(); !Q_ValidaRegistroExpedidos->eof(); Q_ValidaRegistroExpedidos->next()) {
            if (Q_ValidaRegistroExpedidos->fieldByName(QStringLiteral("expedido")).asInteger() == 1) {
                Q_ValidaRegistroExpedidos->close();
                avisar(tr("Não é possível alterar o indicativo de Maturação da Câmara, pois já existem carcaças expedidas!"));
            }
            if (Q_ValidaRegistroExpedidos->fieldByName(QStringLiteral("cancelado")).asInteger() == 1) {
                Q_ValidaRegistroExpedidos->close();
                avisar(tr("Não é possível alterar o indicativo de Maturação da Câmara, pois já existem carcaças desossadas!"));
            }
        }
        Q_ValidaRegistroExpedidos->close();
    }

    db::Field& liberada = q.fieldByName(QStringLiteral("LIBERADA"));
    if (difere(liberada.value(), liberada.oldValue())) {
        // Unreleasing means a new value that is null or anything other than 1. It is refused while
        // any record addressed to this chamber has a slaughter date on or after today's server
        // date.
        if (liberada.value().isNull() || liberada.asInteger() != 1) {
            Q_ValidaRegistrosLiberados->close();
            Q_ValidaRegistrosLiberados->paramByName(QStringLiteral("DATA_ABATE")).setAsDateTime(QDateTime(module::dataServidor().date(), QTime(0, 0)));
            Q_ValidaRegistrosLiberados->paramByName(QStringLiteral("ID_CAMARA")).setAsFloat(q.fieldByName(QStringLiteral("ID_CAMARA")).asFloat());
            Q_ValidaRegistrosLiberados->open();
            const bool existe = !Q_ValidaRegistrosLiberados->isEmpty();
            Q_ValidaRegistrosLiberados->close();
            if (existe) {
                Q_EMIT aviso(tr("Atenção não foi possivel desfazer a liberação da Câmara, pois já existe carcaças endereçadas com data posterior!"));
                liberada.setValue(1);
                q.cancel();
                throw db::Abort();
            }
            // An allowed unrelease clears both the date and the user who released.
            q.fieldByName(QStringLiteral("DATA_LIBERACAO")).clear();
            q.fieldByName(QStringLiteral("USUARIO_LIBERACAO")).clear();
        } else {
            QDateTime agora = module::dataServidor();
            // The release time keeps whole seconds only, so 10:15:42.380 is stored as 10:15:42.
            agora.setTime(QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
            q.fieldByName(QStringLiteral("DATA_LIBERACAO")).setValue(agora);
            q.fieldByName(QStringLiteral("USUARIO_LIBERACAO")).setValue(module::usuarioAtual());
        }
    }

    db::Field& abertura = q.fieldByName(QStringLiteral("DATA_ABERTURA_CAMARA"));
    // The read opening date is kept for afterPost; it is invalid when that value was null.
    FDataAberturaOld = abertura.oldValue().toDateTime();
    // Changing the opening date of a maturation chamber (MATURACAO 1) is refused while any item
    // still has no pH.
    if (difere(abertura.value(), abertura.oldValue()) && maturacao.asInteger() == 1) {
        db::Query semPh(db::kDataBase);
        semPh.sql() << QStringLiteral("SELECT count(*) qtde")
                    << QStringLiteral("  FROM zanto_pec.historico_abertura_camara_item i, zanto_pec.historico_abertura_camara h")
                    << QStringLiteral(" WHERE h.id_historico_abertura_camara = i.id_historico_abertura_camara")
                    << QStringLiteral("   AND h.id_historico_abertura_camara = :id_historico_abertura_camara")
                    << QStringLiteral("   AND i.valor_ph IS NULL");
        semPh.paramByName(QStringLiteral("id_historico_abertura_camara")).setAsFloat(id);
        semPh.open();
        if (semPh.fieldByName(QStringLiteral("qtde")).asInteger() > 0)
            avisar(tr("Não é possível realizar a abertura da câmara, pois existem carcaças sem digitação de PH,\n"
                      "e a câmara está marcada como maturação."));
    }
}

void ChamberOpeningController::MainTableAfterPost(db::Query& q)
{
    // The list's own afterPost runs before this header is applied.
    if (m_afterPostLista) m_afterPostLista(q);
    const QVariant abertura = q.fieldByName(QStringLiteral("DATA_ABERTURA_CAMARA")).value();
    // An invalid old date becomes null, so a first opening date counts as a change.
    const QVariant antes = FDataAberturaOld.isValid() ? QVariant(FDataAberturaOld) : QVariant();
    try {
        // The header and its reclassification are saved together or not at all.
        db::Transaction t(q.database());
        q.applyUpdates();
        if (difere(abertura, antes)) {
            db::Params p;
            p.add(db::Param(QStringLiteral("id_historico_abertura_camara"), db::FieldType::Float,
                            q.fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat()));
            // This call runs inside the transaction above, because executarBloco adds no commit
            // for it.
            executarBloco(QStringLiteral(" zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.desclass_ph_tempo_maturacao(:id_historico_abertura_camara); "), p);
        }
        t.commit();
    } catch (...) {
        // Nothing was saved: the list shows the row as it was read.
        q.cancelUpdates();
        throw;
    }
    // Another station's stamp may have been kept instead of this one: show what is stored.
    bool carimbo = false;
    // The stamp columns and DATA_FIM_COLETA are compared before commitUpdates.
    for (const QString& c : kCarimbos + QStringList{QStringLiteral("DATA_FIM_COLETA")})
        carimbo = carimbo || difere(q.fieldByName(c).value(), q.fieldByName(c).oldValue());
    q.commitUpdates();
    if (carimbo) {
        try {
            q.refreshRecord(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"));
        } catch (const db::DbError&) {
            // Saved all the same; the screen catches up with the next reading.
        }
    }
    // The saved opening date becomes the old value for the next post.
    FDataAberturaOld = q.fieldByName(QStringLiteral("DATA_ABERTURA_CAMARA")).asDateTime();
}

} // namespace zanto::ph
