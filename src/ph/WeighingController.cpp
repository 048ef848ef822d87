/*
 * Drives a carcass weighing station: it opens the tag reader, pH meter and scale links from the
 * terminal's peripheral settings and stores weights and pH values on the chamber opening items
 * that CarcassEntryController holds. Tag and pH readings go through receber, which handles one at
 * a time and queues the rest while another is being handled or a message is open. Scale frames
 * pass through the pacer and the scale object into the state machine maquina, whose decision may
 * start btnConfirmaClick. configurar must run before weighing, since it loads the parameters, the
 * lines and the tare. A lost database is retried every second by a timer.
 */
#include "ph/WeighingController.h"

#include "core/U_ZANTO.h"
#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "devices/Rotinas.h"
#include "devices/ConfiguracaoBalanca.h"
#include "devices/RotinasBanco.h"
#include "devices/ScaleItems.h"
#include "ph/CarcassEntryController.h"
#include "ph/GravaPesagem.h"
#include "zanto/host_api.h"

#include <QCoreApplication>

namespace zanto::ph {

namespace {

// The key field of the item rows, used to relocate a half and to refresh one row after a failed pH
// store.
const QString kId = QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM");

// A null value counts as 0, so an empty weight or parameter compares as zero.
double comoNumero(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// Releases the station whatever way the confirmation ends.
struct FimConfirmacao {
    WeighingController& c;
    // Runs on every exit from btnConfirmaClick's scope, after any of its catches: it clears the
    // half, puts the waiting text back on the bar, lets pH edits through again and ends the
    // machine's confirmation.
    ~FimConfirmacao()
    {
        c.limparPesagem();
        Q_EMIT c.mensagemLeitura(WeighingController::aguardandoCarcaca());
        c.itens()->atualizandoPH = true;
        c.maquina.fimConfirmacao();
        Q_EMIT c.pesagemAlterada();
    }
};

} // namespace

// Every query is built with placeholder parameters of 0, which configurar fills with the company
// before opening them; no link is opened here.
WeighingController::WeighingController(CarcassEntryController* itens, QObject* parent) : QObject(parent), m_itens(itens)
{
    Q_ParametroGado = new db::Query(db::kDataBase, this);
    Q_ParametroGado->setObjectName(QStringLiteral("Q_ParametroGado"));
    Q_ParametroGado->sql() << QStringLiteral("SELECT p.*, l.novo_layout FROM zanto_pec.parametros p")
                           << QStringLiteral("  LEFT JOIN zanto_ven.layout_exp l ON l.id_layout_exp = p.layout_etiqueta_classificacao")
                           << QStringLiteral(" WHERE p.codigo_empresa = :codigo_empresa");
    Q_ParametroGado->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(0);

    // Lines with an active tendal order come first.
    const QString ordemAtiva = QStringLiteral(
        "(SELECT count(*) FROM zanto_pcp.historico_horas_tabela_pcp h, zanto_pcp.tabela_pcp t WHERE t.id_tabela_pcp = h.id_tabela_pcp "
        "AND t.origem = 'T' AND h.situacao = 'A' AND h.data_fim IS NULL AND t.id_linha_producao = lp.id_linha_producao)");
    Q_Linha = new db::Query(db::kDataBase, this);
    Q_Linha->setObjectName(QStringLiteral("Q_Linha"));
    // sem_op is 0 for a line with an active tendal order, so ordering by it puts those lines
    // first; only active tendal lines of permitted companies that are linked to the current
    // database user are listed.
    Q_Linha->sql() << QStringLiteral("SELECT lp.id_linha_producao, lp.descricao, lp.codigo_empresa,")
                   << QStringLiteral("       CASE WHEN ") + ordemAtiva + QStringLiteral(" > 0 THEN 0 ELSE 1 END sem_op")
                   << QStringLiteral("  FROM zanto_pcp.linha_producao lp")
                   << QStringLiteral(" WHERE lp.codigo_empresa = :CODIGO_EMPRESA AND lp.ativa = 1 AND lp.tipo_processo = 'T'")
                   << QStringLiteral("   AND ZANTO.PERMISSAO_EMPRESA(lp.codigo_empresa) = 1")
                   << QStringLiteral("   AND EXISTS (SELECT 1 FROM zanto_pcp.usuario_linha_producao u WHERE u.id_linha_producao = lp.id_linha_producao")
                   << QStringLiteral("               AND upper(u.username) = USER)")
                   << QStringLiteral(" ORDER BY sem_op, lp.descricao");
    Q_Linha->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(0);

    Q_LinhaPadrao = new db::Query(db::kDataBase, this);
    Q_LinhaPadrao->setObjectName(QStringLiteral("Q_LinhaPadrao"));
    // The same ordering without the active and user filters; its first row is the line configurar
    // selects in Q_Linha.
    Q_LinhaPadrao->sql() << QStringLiteral("SELECT lp.id_linha_producao, CASE WHEN ") + ordemAtiva + QStringLiteral(" > 0 THEN 0 ELSE 1 END sem_op")
                         << QStringLiteral("  FROM zanto_pcp.linha_producao lp")
                         << QStringLiteral(" WHERE lp.codigo_empresa = :CODIGO_EMPRESA AND lp.tipo_processo = 'T'")
                         << QStringLiteral("   AND ZANTO.PERMISSAO_EMPRESA(lp.codigo_empresa) = 1")
                         << QStringLiteral(" ORDER BY sem_op, lp.descricao");
    Q_LinhaPadrao->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(0);

    qryTaraGrupoEspecie = new db::Query(db::kDataBase, this);
    qryTaraGrupoEspecie->setObjectName(QStringLiteral("qryTaraGrupoEspecie"));
    // The tare for the species group of the slaughter record in its company; localizarCarcaca
    // falls back to the default tare when no row comes back.
    qryTaraGrupoEspecie->sql() << QStringLiteral("SELECT t.tara FROM zanto_pec.tara_grupo_especie t, zanto_pec.registro_abate r, zanto_pec.especie_gado e")
                               << QStringLiteral(" WHERE r.id_especie = e.id_especie_gado AND e.id_grupo_especie = t.id_grupo_especie")
                               << QStringLiteral("   AND r.codigo_empresa = t.codigo_empresa AND r.id_registro_abate = :p_id_registro_abate");
    qryTaraGrupoEspecie->paramByName(QStringLiteral("p_id_registro_abate")).setAsFloat(0);

    Q_Parametro_Balanca = new db::Query(db::kDataBase, this);
    Q_Parametro_Balanca->setObjectName(QStringLiteral("Q_Parametro_Balanca"));
    Q_Parametro_Balanca->sql() = devices::ScaleItems::sqlParametroBalanca();

    ComPortLeitor = new devices::DeviceLink(devices::DeviceLink::Kind::TagReader, this);
    ComPortLeitor->setObjectName(QStringLiteral("ComPortLeitor"));
    ComPortLeitorPH = new devices::DeviceLink(devices::DeviceLink::Kind::PhMeter, this);
    ComPortLeitorPH->setObjectName(QStringLiteral("ComPortLeitorPH"));
    ComPortBalanca = new devices::DeviceLink(devices::DeviceLink::Kind::Scale, this);
    ComPortBalanca->setObjectName(QStringLiteral("ComPortBalanca"));
    // A scale sends all the time: a few silent seconds mean it is gone.
    ComPortBalanca->setSilenceTimeoutMs(3000);
    // While the database is lost, tentarReconectar is tried once a second until it succeeds.
    m_religar.setInterval(1000);
    connect(&m_religar, &QTimer::timeout, this, &WeighingController::tentarReconectar);
    pausaBalanca = new devices::ScaleReadingPacer(this);
    connect(ComPortLeitor, &devices::DeviceLink::packet, this, &WeighingController::pacoteLeitor);
    // The pH link's buffers are cleared after each packet, and leituraPHTratada is emitted even
    // when the reading was only queued or was refused.
    connect(ComPortLeitorPH, &devices::DeviceLink::packet, this, [this](const QString& t) {
        gravarLeituraPH(t);
        ComPortLeitorPH->clearBuffers();
        Q_EMIT leituraPHTratada();
    });
    connect(ComPortBalanca, &devices::DeviceLink::packet, this, [this](const QString& t) {
        // Without a serial port only the network scale is heard.
        if (parametro.TerminalSemPortaSerial == 0 || ComPortBalanca->isNetwork()) pausaBalanca->push(t);
    });
    connect(pausaBalanca, &devices::ScaleReadingPacer::reading, this, [this](const QString& t) { processarLeituraBalanca(t); });
    // Lamps 0, 1 and 2 follow the tag reader, the pH meter and the scale; LampadaBanco follows the
    // database.
    connect(ComPortLeitor, &devices::DeviceLink::linkChanged, this, [this](bool up) { Q_EMIT lampada(0, up); });
    connect(ComPortLeitorPH, &devices::DeviceLink::linkChanged, this, [this](bool up) { Q_EMIT lampada(1, up); });
    connect(ComPortBalanca, &devices::DeviceLink::linkChanged, this, [this](bool up) {
        // Frames held by the pacer are dropped when the scale link goes down, so no stale weight
        // is processed after it.
        if (!up) pausaBalanca->clear();
        linkBalanca(up);
        Q_EMIT lampada(2, up);
    });
}

namespace {
// The host may follow the station's weighing (the demo station holds its tags while it is closed).
void anunciarPesagem(bool aberta)
{
    // The host is looked up on the application's property at each call; with no application or no
    // such property nothing is announced.
    QObject* host = QCoreApplication::instance() ? QCoreApplication::instance()->property(ZANTO_WEIGHING_STATUS_PROPERTY).value<QObject*>()
                                                 : nullptr;
    // Invoked directly, so the host has seen the new state before this returns.
    if (host) QMetaObject::invokeMethod(host, "weighingStatus", Qt::DirectConnection, Q_ARG(bool, aberta));
}

// ... and the halves stored (the demo station then takes the half off its scale).
void anunciarMeiaPesada(double idRegistroAbate, int banda)
{
    QObject* host = QCoreApplication::instance() ? QCoreApplication::instance()->property(ZANTO_WEIGHING_STATUS_PROPERTY).value<QObject*>()
                                                 : nullptr;
    // The half is announced only to a host that has a halfWeighed(QString) method.
    if (!host || host->metaObject()->indexOfMethod("halfWeighed(QString)") < 0) return;
    // The tag as TagCode::format builds it, without the origin digit: record 42 in band 2 gives
    // R00000000000422.
    const QString codigo = QStringLiteral("R%1%2").arg(qint64(idRegistroAbate), 13, 10, QLatin1Char('0')).arg(banda);
    QMetaObject::invokeMethod(host, "halfWeighed", Qt::DirectConnection, Q_ARG(QString, codigo));
}
} // namespace

WeighingController::~WeighingController()
{
    // The host is told the weighing closed only when it was open, and every link is closed on the
    // way out.
    if (maquina.aberta()) anunciarPesagem(false);
    fecharDispositivos();
}

namespace {
// Only the reader's port and framing settings are compared; a change elsewhere in the peripheral
// settings does not reopen the reader.
bool mesmoLeitor(const devices::TParametrizacaoPeriferico& a, const devices::TParametrizacaoPeriferico& b)
{
    return a.PortaComunicacaoLeitor == b.PortaComunicacaoLeitor && a.StringInicioLeitor == b.StringInicioLeitor
           && a.StringFimLeitor == b.StringFimLeitor && a.BitsSegundosLeitor == b.BitsSegundosLeitor
           && a.BitsDadosLeitor == b.BitsDadosLeitor && a.BitsParadaLeitor == b.BitsParadaLeitor
           && a.ParidadeLeitor == b.ParidadeLeitor && a.ControleFluxoLeitor == b.ControleFluxoLeitor;
}
} // namespace

bool WeighingController::ativarLeitor()
{
    // Only a reader of type S is opened; for any other type nothing is done and false comes back.
    if (parametro.TipoLeitor != QLatin1String("S")) return false;
    // A link already kept for this reader stays as it is: reopening it would drop a code on its way.
    if (ComPortLeitor->isActive() && m_leitorAberto && mesmoLeitor(*m_leitorAberto, parametro)) return true;
    ComPortLeitor->open(parametro);
    // Remembered so that a later call with the same settings keeps the open link.
    m_leitorAberto = parametro;
    return true;
}

void WeighingController::fecharLeitor()
{
    ComPortLeitor->close();
    // Forgetting the settings makes the next ativarLeitor open the link again.
    m_leitorAberto.reset();
}

void WeighingController::pacoteLeitor(const QString& texto)
{
    // A dialog that took the reader gets every code; otherwise the weighing handles it, unless
    // estorno holds the station.
    if (m_leitura) {
        // A copy: the dialog may give the reader back while it handles the code.
        const auto leitura = m_leitura;
        leitura(texto);
    } else if (!maquina.estorno) {
        processarCodigo(texto);
    }
    // Otherwise a dialog that reads no tags holds the station: the code is lost, as a reader
    // nobody listens to loses it.
    ComPortLeitor->clearBuffers();
}

void WeighingController::tomarLeitor(QObject* dono, std::function<void(const QString&)> leitura)
{
    // The previous owner loses the reader first, so only one owner at a time gets codes.
    devolverLeitor(m_donoLeitor);
    // A null owner only takes the reader back from whoever held it.
    if (!dono) return;
    m_donoLeitor = dono;
    m_leitura = std::move(leitura);
    // A dialog that goes away without giving the reader back loses it all the same.
    m_fimDonoLeitor = connect(dono, &QObject::destroyed, this, [this, dono] { devolverLeitor(dono); });
    ativarLeitor();
}

void WeighingController::devolverLeitor(QObject* dono)
{
    // Only the current owner can give the reader back; a null or former owner is ignored.
    if (!dono || dono != m_donoLeitor) return;
    disconnect(m_fimDonoLeitor);
    m_donoLeitor = nullptr;
    m_leitura = nullptr;
}

bool WeighingController::ativarLeitorPH()
{
    // Like the tag reader, only a pH meter of type S is opened, but its link is opened again on
    // every call.
    if (parametro.TipoLeitorPH != QLatin1String("S")) return false;
    ComPortLeitorPH->open(parametro);
    return true;
}

void WeighingController::fecharDispositivos()
{
    fecharLeitor();
    ComPortLeitorPH->close();
    ComPortBalanca->close();
    // Frames held by the pacer are dropped as well, so none is processed after the links close.
    pausaBalanca->clear();
}

bool WeighingController::configurarBalanca()
{
    // The company of the selected line is used; with no line open or listed, the company given to
    // configurar is used instead.
    const double empresa = Q_Linha->active() && !Q_Linha->isEmpty() ? Q_Linha->fieldByName(QStringLiteral("codigo_empresa")).asFloat()
                                                                    : m_empresa.toDouble();
    devices::ScaleItems::abrirParametroBalanca(*Q_Parametro_Balanca, empresa, terminal);
    balanca = devices::ScaleItems::escolherBalanca(*Q_Parametro_Balanca);
    // With no scale parameters for this company and terminal, opening the weighing is disabled and
    // v_JaPesou is set.
    if (Q_Parametro_Balanca->isEmpty()) {
        Q_EMIT mensagem(tr("É Necessário configurar a balança nos parâmetros do Terminal!"));
        v_JaPesou = true;
        Q_EMIT abrirPesagemHabilitado(false);
        return false;
    }
    // The peripheral settings are loaded again for the chosen scale item, replacing the ones
    // configurar loaded with item 0.
    parametro = devices::Rotinas::carregarParametrizacaoPeriferico(static_cast<int>(empresa), terminal,
                                                                   static_cast<int>(devices::ScaleItems::itemAtual(*Q_Parametro_Balanca)));
    devices::ConfiguracaoBalanca::configurarObjBalanca(objBalanca, parametro);
    pausaBalanca->setPauseMs(parametro.TempoEspera);
    // The tare goes back to the default from the cattle parameters until a tag picks a species
    // tare.
    setTara(taraPadrao());
    // Closed first, so that a change of line or item reopens the scale with the new settings.
    ComPortBalanca->close();
    // A station without serial ports does not open a serial scale it could not hear.
    if (parametro.balancaComunicacao == QLatin1String("I")
        || (parametro.balancaComunicacao == QLatin1String("S") && parametro.TerminalSemPortaSerial == 0))
        ComPortBalanca->open(parametro);
    return true;
}

double WeighingController::idHistoricoAberturaCamara() const
{
    // Read from the chamber opening's header row as MainTable currently holds it.
    return m_itens->MainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat();
}

// --- set-up ------------------------------------------------------------------------------------------

void WeighingController::configurar(const QVariant& codigoEmpresa, const QVariant& empresaLinha, const QString& nomeTerminal,
                                    bool abrirBalanca)
{
    m_empresa = codigoEmpresa;
    terminal = nomeTerminal;
    Q_ParametroGado->close();
    Q_ParametroGado->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa.toDouble());
    Q_ParametroGado->open();
    v_utiliza_peso_abate_quarteio = comoNumero(module::valorConfiguracao(QStringLiteral("UTILIZA_PESO_ABATE_QUARTEIO")));
    v_gerar_estoque_abate = module::valorConfiguracao(QStringLiteral("GERAR_ESTOQUE_ABATE")).toString();
    // The first load uses the line's company and item 0; configurarBalanca may later replace it
    // with the scale's own item.
    parametro = devices::Rotinas::carregarParametrizacaoPeriferico(empresaLinha.toInt(), terminal, 0);
    // Without cattle parameters this is 0; a value of 1 makes carcacaLocalizada's second argument
    // true.
    vFuncionamentoColetorPH = Q_ParametroGado->isEmpty() ? 0 : comoNumero(Q_ParametroGado->fieldByName(QStringLiteral("digita_ph_coletor")).value());
    // When controlesPesagem refuses, nothing below runs: the lines stay closed and the scale is
    // not configured.
    if (!controlesPesagem()) return;
    limparPesagem();
    Q_Linha->close();
    Q_Linha->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigoEmpresa.toDouble());
    Q_Linha->open();
    Q_LinhaPadrao->close();
    Q_LinhaPadrao->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigoEmpresa.toDouble());
    Q_LinhaPadrao->open();
    // The first default line, with lines that have an active order coming first, becomes the
    // selected line when it is in the user's list.
    if (!Q_LinhaPadrao->isEmpty())
        Q_Linha->locate(QStringLiteral("id_linha_producao"), {Q_LinhaPadrao->fieldByName(QStringLiteral("id_linha_producao")).asFloat()});
    // The open-weighing button follows whether the selected line has an active tendal order.
    Q_EMIT abrirPesagemHabilitado(buscarOPTendalAtiva());
    if (abrirBalanca) configurarBalanca();
}

QVariant WeighingController::linhaAtual() const
{
    if (!Q_Linha->active() || Q_Linha->isEmpty()) return {};
    return Q_Linha->fieldByName(QStringLiteral("id_linha_producao")).value();
}

bool WeighingController::selecionarLinha(const QVariant& id)
{
    // The order is searched and the scale reconfigured for the new line's company even when the id
    // is not found.
    if (Q_Linha->active()) Q_Linha->locate(QStringLiteral("id_linha_producao"), {id.toDouble()});
    const bool ok = buscarOPTendalAtiva();
    Q_EMIT abrirPesagemHabilitado(ok);
    configurarBalanca();
    return ok;
}

double WeighingController::taraPadrao() const
{
    if (!Q_ParametroGado->active() || Q_ParametroGado->isEmpty()) return 0;
    return comoNumero(Q_ParametroGado->fieldByName(QStringLiteral("tara_pesagem_carcaca")).value());
}

void WeighingController::setTara(std::optional<double> t)
{
    // std::nullopt clears the tare without a signal, and confirmar then stores a tare of 0.
    m_tara = t;
    if (t) Q_EMIT taraAlterada(*t);
}

bool WeighingController::buscarOPTendalAtiva()
{
    // With no line query open there is nothing to check, so weighing is allowed.
    if (!Q_Linha->active()) return true;
    db::Query q(db::kDataBase);
    q.sql() << QStringLiteral("SELECT DISTINCT h.id_tabela_pcp FROM zanto_pcp.historico_horas_tabela_pcp h, zanto_pcp.tabela_pcp t")
            << QStringLiteral(" WHERE t.id_tabela_pcp = h.id_tabela_pcp AND t.origem = 'T' AND h.situacao = 'A' AND h.data_fim IS NULL")
            << QStringLiteral("   AND t.id_linha_producao = :id_linha_producao");
    q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(linhaAtual().toDouble());
    q.open();
    if (!q.isEmpty()) {
        // The id is cut to a whole number before it is stored and shown, so 1234.0 is shown as
        // 1234.
        id_tabela_pcp = static_cast<double>(static_cast<qint64>(q.fieldByName(QStringLiteral("id_tabela_pcp")).asFloat()));
        Q_EMIT ordemProducao(QString::number(static_cast<qint64>(id_tabela_pcp)));
        return true;
    }
    const QString empresa = Q_Linha->isEmpty() ? QString() : Q_Linha->fieldByName(QStringLiteral("codigo_empresa")).asString();
    Q_EMIT mensagem(tr("Não é possível iniciar/estornar a pesagem! ") + QLatin1Char('\r') +
                    tr("Não existe Ordem de Produção Tendal ativa  para a empresa ") + empresa + tr(" !"));
    Q_EMIT ordemProducao(QString());
    // 0 marks that there is no order, and confirmar stops before storing when this search fails.
    id_tabela_pcp = 0;
    return false;
}

// --- the weighing ------------------------------------------------------------------------------------

void WeighingController::btnAbrirPesagemClick()
{
    // A refused control leaves the state unchanged and emits nothing.
    if (!controlesPesagem()) return;
    if (!maquina.aberta()) {
        maquina.abrir();
        // Opening forgets the last located half, so no pH can land on a half from an earlier
        // session until a tag is read.
        m_itemLocalizado = 0;
        m_itens->abrirItens();
    } else {
        maquina.fechar();
    }
    anunciarPesagem(maquina.aberta());
    // Open, the bar says what the station waits for; closed, it has nothing to say.
    Q_EMIT mensagemLeitura(maquina.aberta() ? aguardandoCarcaca() : QString());
    Q_EMIT leitorLimpo();
    Q_EMIT pesagemAlterada();
}

QString WeighingController::aguardandoCarcaca()
{
    return tr("Aguardando Leitura da Carcaça...");
}

void WeighingController::limparPesagem()
{
    maquina.limparPesagem();
    Q_EMIT mensagemLeitura(QString());
    Q_EMIT pesagemAlterada();
}

void WeighingController::suspender()
{
    // While estorno is set, codes that no dialog owns are dropped in pacoteLeitor and the frames
    // held by the pacer are cleared.
    maquina.estorno = true;
    maquina.pararLeituras();
    pausaBalanca->clear();
}

void WeighingController::retomar()
{
    maquina.estorno = false;
    // The reader is kept when its settings are unchanged, and the half is cleared.
    ativarLeitor();
    limparPesagem();
}

void WeighingController::mensagemAberta()
{
    // Counts the open message boxes; while any is open, receber queues readings instead of
    // handling them.
    ++m_mensagensAbertas;
}

void WeighingController::mensagemFechada()
{
    // Never goes below zero, so an unmatched close does not make the count negative.
    if (m_mensagensAbertas > 0) --m_mensagensAbertas;
    // Only one queued reading is started here; receber then drains the rest until a message opens
    // again.
    if (m_mensagensAbertas > 0 || m_lendo || m_fila.isEmpty()) return;
    const auto [tipo, texto] = m_fila.dequeue();
    receber(tipo, texto);
}

void WeighingController::processarCodigo(const QString& codigo)
{
    receber(Entrada::Etiqueta, codigo);
}

void WeighingController::receber(Entrada tipo, const QString& texto)
{
    // A reading that arrives while another is being handled, or while a message is open, waits in
    // arrival order.
    if (m_lendo || m_mensagensAbertas > 0) {
        m_fila.enqueue({tipo, texto});
        return;
    }
    m_lendo = true;
    // m_lendo is reset on every exit from this scope, including an exception out of tratar.
    struct Fim {
        bool& lendo;
        ~Fim() { lendo = false; }
    } fim{m_lendo};
    tratar(tipo, texto);
    // A message the reading opened holds the rest until it is closed.
    while (!m_fila.isEmpty() && m_mensagensAbertas == 0) {
        const auto [proximo, conteudo] = m_fila.dequeue();
        tratar(proximo, conteudo);
    }
}

void WeighingController::tratar(Entrada tipo, const QString& texto)
{
    // While the reconnect timer runs, one attempt is made at once; if it still fails, the reading
    // is dropped with a message instead of being queued.
    if (m_religar.isActive()) {
        tentarReconectar();
        if (m_religar.isActive()) {
            // Nothing of it could be stored: the operator reads it again once the link is back.
            Q_EMIT mensagem(tr("Sem conexão com o banco de dados! Aguarde a reconexão e repita a leitura."));
            return;
        }
    }
    // Whatever a reading runs into, the station reports it and goes on listening.
    QString erro;
    try {
        if (tipo == Entrada::Etiqueta) tratarCodigo(texto);
        else tratarLeituraPH(texto);
        return;
    } catch (const db::Abort&) {
        // Its message has been shown.
    } catch (const db::DbError& e) {
        erro = e.message();
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    db::Query& q = *m_itens->Q_Historico_Abertura_Camara_Item;
    if (tipo == Entrada::Etiqueta) {
        // The tag is refused as a whole: no half stays located for the scale.
        maquina.etiquetaRecusada();
        maquina.concluirEtiqueta();
        Q_EMIT mensagemLeitura(QString());
        Q_EMIT pesagemAlterada();
    } else {
        // The row shows what the database holds, not the value that was not stored.
        try {
            // A pending edit is cancelled, and the row is refreshed only when an error other than
            // Abort was caught; any error raised here is ignored.
            if (q.state() != db::Query::State::Browse) q.cancel();
            if (!erro.isEmpty() && q.active() && !q.isEmpty()) q.refreshRecord(kId);
        } catch (...) {
        }
    }
    // An Abort leaves erro empty, so it shows no second warning.
    if (!erro.isEmpty()) Q_EMIT aviso(erro);
    // Every failure ends with a connection check, which starts the reconnect timer when the server
    // was lost.
    verificarConexao();
}

void WeighingController::verificarConexao()
{
    // At most one reconnect cycle runs: a running timer or a live server returns at once.
    if (m_religar.isActive() || !db::Database::get(db::kDataBase).serverLost()) return;
    Q_EMIT lampada(LampadaBanco, false);
    Q_EMIT mensagemLeitura(tr("Sem conexão com o banco de dados. Reconectando..."));
    m_religar.start();
}

void WeighingController::tentarReconectar()
{
    db::Database& base = db::Database::get(db::kDataBase);
    // A failed attempt leaves the timer running for the next second.
    if (!base.reconnect()) return;
    m_religar.stop();
    Q_EMIT lampada(LampadaBanco, true);
    // What the station showed may be older than what is stored now: read the rows again and
    // start the current half over.
    maquina.limparPesagem();
    m_itens->atualizandoPH = true;
    try {
        db::Query& q = *m_itens->Q_Historico_Abertura_Camara_Item;
        if (q.state() != db::Query::State::Browse) q.cancel();
        // The cursor position is saved and the items are reopened there; when they could not be
        // opened, the items are opened afresh.
        m_itens->guardarPosicao();
        m_itens->reabrirNaPosicao(q);
        if (!q.active()) m_itens->abrirItens();
    } catch (const std::exception&) {
        // The timer was stopped above, so this check starts it again if the server is lost again,
        // and the restored message is not shown.
        verificarConexao();
        return;
    }
    Q_EMIT mensagemLeitura(tr("Conexão com o banco de dados restabelecida. Aguardando Leitura da Carcaça..."));
    Q_EMIT pesagemAlterada();
}

void WeighingController::tratarCodigo(const QString& codigo)
{
    const TagCode t = localizarCarcaca(codigo.trimmed());
    Q_EMIT leitorLimpo();
    // With UTILIZA_PESO_ABATE_QUARTEIO set to 1, a located tag is weighed at once with its band's
    // slaughter weight instead of waiting for the scale.
    if (v_utiliza_peso_abate_quarteio == 1 && t.valido() && maquina.leuEtiqueta) pesarPorPesoAbate(t.idRegistroAbate, t.banda);
}

TagCode WeighingController::localizarCarcaca(const QString& codigo)
{
    // iniciarEtiqueta is told whether weighing is controlled; when it refuses, the tag is marked
    // Invalid without being parsed.
    if (!maquina.iniciarEtiqueta(controlesPesagem())) {
        Q_EMIT mensagem(tr("É Necessário Abrir a Pesagem! "));
        TagCode t;
        t.falha = TagCode::Fault::Invalid;
        return t;
    }
    TagCode t = TagCode::parse(codigo);
    if (!t.valido()) {
        Q_EMIT mensagem(t.mensagem);
        // A tag refused before its band is read leaves the readings flowing, as the station always did.
        maquina.etiquetaRecusada(t.falha == TagCode::Fault::Invalid);
    } else {
        qryTaraGrupoEspecie->close();
        qryTaraGrupoEspecie->paramByName(QStringLiteral("p_id_registro_abate")).setAsFloat(t.idRegistroAbate);
        qryTaraGrupoEspecie->open();
        // The species group's tare replaces the default for this half; with no row, the default
        // from the cattle parameters applies.
        setTara(qryTaraGrupoEspecie->isEmpty() ? taraPadrao() : comoNumero(qryTaraGrupoEspecie->fieldByName(QStringLiteral("tara")).value()));
        db::Query& q = *m_itens->Q_Historico_Abertura_Camara_Item;
        // Remembered so that a failed locate leaves the cursor on the row it had before.
        const int antes = q.currentRow();
        // A half is found by slaughter record and band together, so record 42 with band 2 matches
        // only the B half.
        if (q.active() && q.locate(QStringLiteral("ID_REGISTRO_ABATE;BANDA"), {t.idRegistroAbate, t.banda})) {
            // Under controlled weighing a half with a net weight other than zero is refused;
            // otherwise it can be located again.
            if (controlesPesagem() && comoNumero(q.fieldByName(QStringLiteral("PESO_LIQUIDO")).value()) != 0) {
                Q_EMIT mensagem(tr("Carcaça já Pesada!"));
                maquina.etiquetaRecusada();
            } else {
                // This id, not the cursor, marks the half; confirmar and tratarLeituraPH relocate
                // to it when a reload has moved the cursor.
                m_itemLocalizado = q.fieldByName(kId).asFloat();
                Q_EMIT som(2);
                maquina.etiquetaLocalizada();
                Q_EMIT carcacaLocalizada(q.currentRow(), vFuncionamentoColetorPH == 1);
            }
        } else {
            if (q.active() && antes >= 0 && antes < q.recordCount()) q.moveTo(antes);
            Q_EMIT mensagem(tr("Registro Abate não localizado para Câmara e Data Abate selecionado!!!"));
            maquina.etiquetaRecusada();
        }
    }
    // concluirEtiqueta says whether the machine now waits for the scale, which chooses the bar's
    // text.
    const bool aguardando = maquina.concluirEtiqueta();
    Q_EMIT mensagemLeitura(aguardando ? tr("Aguardando Pesagem Carcaça...") : QString());
    Q_EMIT pesagemAlterada();
    return t;
}

void WeighingController::processarLeituraBalanca(const QString& frame)
{
    // A reading that arrives while a tag's message is open belongs to no half yet.
    if (!maquina.Pesando || m_lendo || m_mensagensAbertas > 0) return;
    try {
        objBalanca.processarString(frame);
        if (objBalanca.QuadroDanificado()) {
            // No reading: it neither confirms nor moves the weighing; the operator sees it counted.
            ++m_quadrosDanificados;
            m_ultimoQuadroDanificado = true;
            Q_EMIT quadrosBalanca(m_quadrosDanificados, true);
            return;
        }
        if (m_ultimoQuadroDanificado) {
            m_ultimoQuadroDanificado = false;
            Q_EMIT quadrosBalanca(m_quadrosDanificados, false);
        }
        // A frame still waiting for its repeats (bracketed frames) is no reading yet either.
        if (!objBalanca.StringProcessada()) return;
        leituraBalanca(objBalanca.Peso(), objBalanca.PesoEstavel());
    } catch (const std::exception& e) {
        // An error from the scale object is reported and its frame dropped, and the weighing goes
        // on.
        Q_EMIT erroRotina(QString::fromStdString(e.what()));
    }
}

void WeighingController::leituraBalanca(double bruto, bool estavel)
{
    // The machine decides from the gross weight, its stability, the current tare and the automatic
    // flag; Ignored emits nothing.
    const auto d = maquina.leitura(bruto, estavel, m_tara, pesagemAutomatica);
    if (d == WeighingStateMachine::Decision::Ignored) return;
    Q_EMIT pesagemAlterada();
    // Confirm starts the store straight from the reading, through the same path as the confirm
    // button.
    if (d == WeighingStateMachine::Decision::Confirm) btnConfirmaClick();
}

void WeighingController::linkBalanca(bool ativo)
{
    if (ativo) return;
    // The last reading is stale: it must not stay confirmable. A lost link says nothing about
    // the scale being empty, so it does not arm the next weighing either.
    maquina.linkPerdido();
    Q_EMIT pesagemAlterada();
}

void WeighingController::gravarLeituraPH(const QString& texto)
{
    receber(Entrada::PH, texto);
}

void WeighingController::tratarLeituraPH(const QString& texto)
{
    // The reading is trimmed and parsed by the peripheral settings; one that does not parse only
    // shows a message.
    const std::optional<double> valor = devices::Rotinas::parsePhReading(parametro, texto.trimmed());
    if (!valor) {
        Q_EMIT mensagem(devices::Rotinas::invalidPhReadingMessage(texto.trimmed()));
        return;
    }
    db::Query& q = *m_itens->Q_Historico_Abertura_Camara_Item;
    // With no items open, nothing is stored and nothing is said.
    if (!q.active() || q.isEmpty()) return;
    // Outside open, controlled weighing, the pH goes to whichever row is current.
    if (controlesPesagem() && maquina.aberta()) {
        // While weighing, the tags choose the half: a pH whose tag was not located (refused,
        // failed, not read) would land on the half before it, which has its own pH already.
        if (!maquina.leuEtiqueta || m_itemLocalizado == 0) {
            Q_EMIT mensagem(tr("Leia a etiqueta da carcaça antes da leitura do PH! A leitura não foi gravada."));
            return;
        }
        // When the located half is not among the rows, the pH is dropped without a message.
        if (q.fieldByName(kId).asFloat() != m_itemLocalizado && !q.locate(kId, {m_itemLocalizado})) return;
    }
    Q_EMIT som(1);
    m_itens->gravarPH(q.currentRow(), *valor);
}

// --- confirmation ----------------------------------------------------------------------------------------

void WeighingController::carimbarAbertura()
{
    db::Query* cab = m_itens->MainTable;
    const QString kAbertura = QStringLiteral("DATA_ABERTURA_CAMARA");
    // At most two tries: a RecordChanged error on the first post reloads the header and tries
    // again, while any other error, or a second failure, undoes the stamp and rethrows.
    for (int tentativa = 0;; ++tentativa) {
        // A header already stamped, by this station or another, is left as it is.
        if (!cab->fieldByName(kAbertura).isNull()) return;
        if (cab->state() == db::Query::State::Browse) cab->edit();
        cab->fieldByName(kAbertura).setValue(module::dataServidor());
        try {
            cab->post();
            cab->edit();
            return;
        } catch (const db::DbError& e) {
            // Another station saved the header first (its own stamp, a collection time): read
            // it again and stamp only when it is still unstamped.
            if (e.kind() != db::DbError::Kind::RecordChanged || tentativa > 0) {
                desfazerCarimbo();
                throw;
            }
            cab->refreshRecord(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"));
            cab->edit();
        } catch (...) {
            desfazerCarimbo();
            throw;
        }
    }
}

void WeighingController::desfazerCarimbo()
{
    // The header stays as the operator had it, unstamped.
    db::Query* cab = m_itens->MainTable;
    if (cab->state() == db::Query::State::Browse) cab->edit();
    // Only the date field is cleared, and the header stays in edit with the rest of the operator's
    // changes.
    cab->fieldByName(QStringLiteral("DATA_ABERTURA_CAMARA")).setValue(QVariant());
}

void WeighingController::btnConfirmaClick()
{
    // pH edits are held off during the check; a refused confirmation lets them through again at
    // once, and an accepted one lets them through in FimConfirmacao.
    m_itens->atualizandoPH = false;
    if (!maquina.podeConfirmar()) {
        m_itens->atualizandoPH = true;
        return;
    }
    maquina.inicioConfirmacao();
    // Declared before the try, so its destructor runs after any of the catches below.
    FimConfirmacao fim{*this};
    try {
        confirmar();
    } catch (const db::Abort&) {
        maquina.v_erro = true;
        maquina.pararLeituras();
    } catch (const std::exception& e) {
        // A lost connection or any other failure before the store: nothing was weighed.
        maquina.v_erro = true;
        maquina.pararLeituras();
        // A DbError's own message is preferred to what().
        const auto* erro = dynamic_cast<const db::DbError*>(&e);
        Q_EMIT aviso(tr("Erro ao Executar a pesagem : ") + (erro ? erro->message() : QString::fromStdString(e.what())));
    }
    verificarConexao();
}

void WeighingController::confirmar()
{
    // The order is searched again at confirmation, so a tendal order closed since the tag was read
    // stops the store.
    if (!buscarOPTendalAtiva()) {
        maquina.v_erro = true;
        maquina.pararLeituras();
        return;
    }
    const double peso = maquina.Peso_Gravar;
    // Written this way so that NaN fails too, since NaN > 0 is false.
    if (!(peso > 0)) {
        Q_EMIT mensagem(tr("É Necessário Informar o Peso!"));
        maquina.pararLeituras();
        maquina.v_erro = true;
        return;
    }
    db::Query& q = *m_itens->Q_Historico_Abertura_Camara_Item;
    // The half of the tag, wherever a reload has put the cursor since.
    if (m_itemLocalizado != 0 && (q.isEmpty() || q.fieldByName(kId).asFloat() != m_itemLocalizado))
        q.locate(kId, {m_itemLocalizado});
    // With no rows this returns without an error flag or a message.
    if (q.isEmpty()) return;
    if (comoNumero(q.fieldByName(QStringLiteral("PESO_LIQUIDO")).value()) != 0) {
        Q_EMIT mensagem(tr("Carcaça já Pesada, É necessário Fazer o estorno da Mesma!"));
        maquina.v_erro = true;
        maquina.pararLeituras();
        return;
    }
    try {
        // The header's opening date is stamped before the transaction; a failure other than Abort
        // goes up to btnConfirmaClick, which shows the warning.
        carimbarAbertura();
    } catch (const db::Abort&) {
        // The header's own warning has been shown; nothing is weighed.
        maquina.v_erro = true;
        maquina.pararLeituras();
        return;
    }

    // Without a tare, 0 is stored, and the gross weight is tare plus net: a tare of 12.5 and a net
    // of 130 store a PESO_BRUTO of 142.5.
    const double tara = m_tara.value_or(0);
    // Read before the edit, so gravarPesagem and the host get the row's own ids.
    const double item = q.fieldByName(kId).asFloat();
    const double registro = q.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).asFloat();
    const int banda = q.fieldByName(QStringLiteral("BANDA")).asInteger();
    db::Database& base = q.database();
    // The row's post and gravarPesagem are committed or rolled back together; the header stamp is
    // outside this transaction.
    db::Transaction t(base);
    try {
        if (q.state() == db::Query::State::Browse) q.edit();
        q.fieldByName(QStringLiteral("PESO_LIQUIDO")).setValue(peso);
        q.fieldByName(QStringLiteral("PESO_BRUTO")).setValue(tara + peso);
        q.fieldByName(QStringLiteral("TARA")).setValue(tara);
        q.fieldByName(QStringLiteral("ID_TABELA_PCP_TENDAL")).setValue(id_tabela_pcp);
        q.fieldByName(QStringLiteral("USUARIO_PESAGEM")).setValue(module::usuarioAtual());
        q.fieldByName(QStringLiteral("TIPO_PESAGEM")).setValue(QStringLiteral("B"));
        q.fieldByName(QStringLiteral("NOME_TERMINAL")).setValue(terminal);
        q.post();
        gravarPesagem(item, tara + peso, peso, tara, registro, banda);
        t.commit();
    } catch (const db::Abort&) {
        t.rollback();
        // After the rollback the rows are read again, so the half shows as unweighed.
        recarregarAposFalha();
        return;
    } catch (const std::exception& e) {
        t.rollback();
        recarregarAposFalha();
        // Only a failure other than Abort clears leuEtiqueta, so the tag has to be read again.
        maquina.leuEtiqueta = false;
        const auto* erro = dynamic_cast<const db::DbError*>(&e);
        Q_EMIT aviso(tr("Erro ao Executar a pesagem : ") + (erro ? erro->message() : QString::fromStdString(e.what())));
        return;
    }
    // The sound, the host announcement and pesagemGravada come only after the commit.
    Q_EMIT som(1);
    anunciarMeiaPesada(registro, banda);
    Q_EMIT pesagemGravada(item);
}

void WeighingController::recarregarAposFalha()
{
    // The row in memory took the weight before the store failed; read back what the database
    // holds so the screen shows the half unweighed and a new attempt is possible.
    db::Query& q = *m_itens->Q_Historico_Abertura_Camara_Item;
    m_itens->atualizandoPH = true;
    try {
        if (q.state() != db::Query::State::Browse) q.cancel();
    } catch (...) {
    }
    m_itens->guardarPosicao();
    m_itens->reabrirNaPosicao(q);
}

void WeighingController::pesarPorPesoAbate(double idRegistroAbate, int banda)
{
    db::Query p(db::kDataBase);
    // The half's slaughter weight is peso1 for band 1 and peso2 for any other band.
    p.sql() << QStringLiteral("SELECT CASE WHEN :banda = 1 THEN c.peso1 ELSE c.peso2 END peso_abate")
            << QStringLiteral("  FROM zanto_pec.carcaca_pesagem c, zanto_pec.registro_abate r")
            << QStringLiteral(" WHERE c.id_carcaca_pesagem = r.id_carcaca_pesagem AND r.id_registro_abate = :id");
    p.paramByName(QStringLiteral("banda")).setAsFloat(banda);
    p.paramByName(QStringLiteral("id")).setAsFloat(idRegistroAbate);
    p.open();
    // With no carcass weighing row nothing is confirmed, and the station goes on waiting for the
    // scale.
    if (p.isEmpty()) return;
    // This replaces whatever weight the scale set, then confirms through the same checks as a
    // scale confirmation, so podeConfirmar may still refuse it.
    maquina.Peso_Gravar = comoNumero(p.fieldByName(QStringLiteral("peso_abate")).value());
    btnConfirmaClick();
}

} // namespace zanto::ph
