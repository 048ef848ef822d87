/*
 * Builds the controllers of one opened chamber over the queries of the chamber list: the item
 * controller on the header table, and the weighing and anomaly controllers over the items. Changes
 * to the header query and to the item rows are all sent out as cabecalhoAlterado, so the form
 * redraws itself from cabecalho. abrir must run before the station state is read: it opens the
 * items and anomalies, configures weighing, optionally opens the readers and then the scale, and
 * stores the Station before emitting estacaoAberta. Header edits switch a browsing header query
 * into edit. Dialogs hold and release the weighing controller through suspender/retomar pairs.
 */
#include "ph/OpenedChamber.h"
#include "core/U_ZANTO.h"
#include "db/Query.h"
#include "ph/AnomalyController.h"
#include "ph/CarcassEntryController.h"
#include "ph/ChamberOpeningController.h"
#include "ph/SecondCopyController.h"
#include "ph/WeighingController.h"


namespace zanto::ph {

namespace {

// Header date columns copied into Header::datas, keyed exactly as written here.
const QStringList kDatas = {QStringLiteral("DATA_FECHAMENTO_CAMARA"), QStringLiteral("DATA_ABERTURA_CAMARA"),
                            QStringLiteral("DATA_INICIO_COLETA"), QStringLiteral("DATA_FIM_COLETA")};

} // namespace

// The controllers are children of this object and are deleted with it; the list controller must
// outlive it.
OpenedChamber::OpenedChamber(ChamberOpeningController* lista, QObject* parent) : QObject(parent), m_lista(lista)
{
    setObjectName(QStringLiteral("OpenedChamber"));
    m_itens = new CarcassEntryController(lista->MainTable, lista->Q_ValidaRegistroExpedidos, this);
    m_pesagem = new WeighingController(m_itens, this);
    m_anomalias = new AnomalyController(m_itens, this);
    db::Query* cab = lista->MainTable;
    // Reset, row, state and current-row changes of the header, plus row changes of the items, all
    // lead to one redraw signal.
    connect(cab, &db::Query::reset, this, &OpenedChamber::cabecalhoAlterado);
    connect(cab, &db::Query::rowChanged, this, &OpenedChamber::cabecalhoAlterado);
    connect(cab, &db::Query::stateChanged, this, &OpenedChamber::cabecalhoAlterado);
    connect(cab, &db::Query::currentChanged, this, &OpenedChamber::cabecalhoAlterado);
    connect(m_itens->Q_Historico_Abertura_Camara_Item, &db::Query::rowChanged, this, &OpenedChamber::cabecalhoAlterado);
}

OpenedChamber::~OpenedChamber() = default;

SecondCopyController* OpenedChamber::ligarSegundaVia(SecondCopyScreen* telas, labels::EtiquetaUi* ui)
{
    // A controller from an earlier call is deleted first, so any pointer to it held elsewhere
    // becomes invalid.
    delete m_segundaVia;
    m_segundaVia = new SecondCopyController(m_itens, telas, ui, this);
    ChamberOpeningController* lista = m_lista;
    // The company is read at call time from whatever row of the production-line query is current
    // then.
    m_segundaVia->empresaLinha = [lista] { return lista->Q_LinhaProducao->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value(); };
    // The second copy holds the station like the other dialogs.
    connect(m_segundaVia, &SecondCopyController::leitorSuspenso, this, &OpenedChamber::suspender);
    connect(m_segundaVia, &SecondCopyController::encerrado, this, &OpenedChamber::retomar);
    connect(m_segundaVia, &SecondCopyController::jaPesou, this, [this] { m_pesagem->v_JaPesou = true; });
    return m_segundaVia;
}

void OpenedChamber::abrir(bool abrirDispositivos)
{
    // The selection flags are reset and atualizandoPH is set before the items open.
    m_itens->SelecionandoRegistro = false;
    db::Query* linhas = m_lista->Q_LinhaProducao;
    const bool comLinha = linhas->active() && !linhas->isEmpty();
    Station e;
    // With no open line row, the setting is taken from a null value.
    e.mostraConferir = CarcassEntryController::mostraConferir(
        comLinha ? linhas->fieldByName(QStringLiteral("bloqueia_quarteio_pesagem_conf")).value() : QVariant());
    m_itens->atualizandoPH = true;
    m_itens->v_selecionando_registros = false;
    m_itens->abrirItens();
    e.empresa = comLinha ? linhas->fieldByName(QStringLiteral("codigo_empresa")).value() : QVariant();
    m_anomalias->lerParametros(e.empresa);
    m_anomalias->abrirAnomaliasDaLinhaAtual();
    e.terminal = module::obterNomeTerminal();
    m_pesagem->configurar(e.empresa, m_lista->empresaLinha(), e.terminal, false);
    const devices::TParametrizacaoPeriferico& p = m_pesagem->parametro;
    // Headless branch: no reader or scale is opened, and only the weighing flags are filled in.
    if (!abrirDispositivos) {
        e.pesagem = m_pesagem->controlesPesagem();
        e.grupoPesagem = e.pesagem && m_pesagem->v_utiliza_peso_abate_quarteio == 0;
        m_estacao = e;
        Q_EMIT estacaoAberta();
        return;
    }
    // A terminal without serial ports skips every reader, so phEditavel keeps its default of true.
    if (p.TerminalSemPortaSerial != 0) {
        e.semPortaSerial = true;
    } else {
        // A reader that does not activate is treated as a keyboard reader, which brings up the
        // bar-code panel.
        e.leitorTeclado = !m_pesagem->ativarLeitor();
        e.leitorSerial = p.TipoLeitor == QLatin1String("S");
        e.medidorPH = p.TerminalPossuiLeitorPH == 1;
        // With a serial meter the pH is not typed, whether its port opened or not.
        e.phEditavel = !(e.medidorPH && m_pesagem->ativarLeitorPH());
    }
    e.pesagem = m_pesagem->controlesPesagem();
    // The scale is configured only for a company that weighs, and always after the readers.
    if (e.pesagem) m_pesagem->configurarBalanca();
    // Example: weighing on and v_utiliza_peso_abate_quarteio equal to 0 gives a scale group; any
    // other value of that flag does not.
    e.grupoPesagem = e.pesagem && m_pesagem->v_utiliza_peso_abate_quarteio == 0;
    m_estacao = e;
    Q_EMIT estacaoAberta();
}

void OpenedChamber::gravarLinhaPendente()
{
    db::Query* q = m_itens->Q_Historico_Abertura_Camara_Item;
    // Only a row in Edit is posted; a failing post propagates to the caller.
    if (q->state() == db::Query::State::Edit) q->post();
}

void OpenedChamber::fecharDispositivos()
{
    m_pesagem->fecharDispositivos();
}

OpenedChamber::Header OpenedChamber::cabecalho() const
{
    Header h;
    db::Query* cab = m_lista->MainTable;
    // With the header query closed or empty, an empty Header is returned.
    if (!cab->active() || cab->isEmpty()) return h;
    // Optional columns go through findField, so a column missing from the query yields empty text
    // instead of an error.
    auto texto = [cab](const char* campo) {
        db::Field* f = cab->findField(QString::fromLatin1(campo));
        return f ? f->asString() : QString();
    };
    h.linha = texto("DESCRICAO_LINHA");
    h.dataAbate = cab->fieldByName(QStringLiteral("DATA_ABATE")).asDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    h.camara = texto("DESCRICAO_CAMARA");
    h.fiscal = texto("NOME_ENTIDADE");
    for (const QString& campo : kDatas) {
        db::Field* f = cab->findField(campo);
        // A missing or null date still gets its key, with a null QDateTime as its value.
        h.datas.insert(campo, f && !f->isNull() ? f->asDateTime() : QDateTime());
    }
    h.maturacao = cab->fieldByName(QStringLiteral("MATURACAO")).asInteger() == 1;
    h.liberada = cab->fieldByName(QStringLiteral("LIBERADA")).asInteger() == 1;
    return h;
}

const QString& OpenedChamber::formatoData()
{
    // Built once, on the first call, and shared by every later call.
    static const QString formato = QStringLiteral("dd/MM/yyyy HH:mm");
    return formato;
}

std::optional<QDateTime> OpenedChamber::lerData(const QString& texto)
{
    const QString t = texto.trimmed();
    // An empty text is a valid result carrying a null date, which clears the field; only
    // unreadable text returns nullopt.
    if (t.isEmpty()) return QDateTime();
    QDateTime d = QDateTime::fromString(t, formatoData());
    // Day, month and year alone are read as midnight of that day.
    if (!d.isValid()) d = QDateTime(QDate::fromString(t, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
    if (!d.isValid()) return std::nullopt;
    return d;
}

bool OpenedChamber::definirData(const QString& campo, const QString& texto)
{
    db::Query* cab = m_lista->MainTable;
    // With no header row there is nothing to set, and that counts as success.
    if (!cab->active() || cab->isEmpty()) return true;
    const std::optional<QDateTime> d = lerData(texto);
    if (!d) {
        Q_EMIT aviso(tr("Data inválida: %1").arg(texto.trimmed()));
        // The redraw puts the stored value back over the rejected text.
        Q_EMIT cabecalhoAlterado();
        return false;
    }
    if (cab->state() == db::Query::State::Browse) cab->edit();
    // A null date clears the column.
    cab->fieldByName(campo).setValue(d->isValid() ? QVariant(*d) : QVariant());
    return true;
}

void OpenedChamber::definirMarca(const QString& campo, bool marcada)
{
    db::Query* cab = m_lista->MainTable;
    if (!cab->active() || cab->isEmpty()) return;
    if (cab->state() == db::Query::State::Browse) cab->edit();
    // Stored as 1 or 0, the same values cabecalho reads.
    cab->fieldByName(campo).setValue(marcada ? 1 : 0);
}

QString OpenedChamber::consultaFiscais()
{
    // The aliases become the column titles of the search.
    return QStringLiteral(" SELECT /*PRG# 8011*/ c.codigo_entidade \"Código\", c.nome \"Funcionario\" FROM zanto_ven.entidade c, zanto_rh.funcionario f "
                          "  WHERE c.id_entidade = f.Id_Entidade ");
}

void OpenedChamber::definirFiscal(const QVariant& codigo)
{
    // A null code changes nothing.
    if (codigo.isNull()) return;
    db::Query* cab = m_lista->MainTable;
    if (cab->state() == db::Query::State::Browse) cab->edit();
    cab->fieldByName(QStringLiteral("codigo_entidade")).setValue(codigo);
}

void OpenedChamber::atualizarNomeFiscal()
{
    db::Query* cab = m_lista->MainTable;
    if (!cab->active() || cab->isEmpty()) return;
    const QVariant codigo = cab->fieldByName(QStringLiteral("codigo_entidade")).value();
    if (codigo.isNull()) return;
    if (cab->state() == db::Query::State::Browse) cab->edit();
    // The name is looked up in the entity table by the header's code.
    cab->fieldByName(QStringLiteral("NOME_ENTIDADE"))
        .setValue(module::buscaValor(QStringLiteral("ZANTO_VEN.ENTIDADE"), QStringLiteral("NOME"), QStringLiteral("CODIGO_ENTIDADE"), {}, codigo));
    Q_EMIT cabecalhoAlterado();
}

bool OpenedChamber::ocupada() const
{
    // One dialog at a time holds the station: a key that reaches the form again while one opens
    // does not open another on the same reader.
    return m_pesagem->maquina.estorno;
}

void OpenedChamber::suspender()
{
    m_pesagem->suspender();
}

// After a dialog that held the station (also one that failed): the reader is back and the
// weighing display reset.
void OpenedChamber::retomar()
{
    m_pesagem->retomar();
    // The bar-code panel follows the reader that was re-activated: it shows when ativarLeitor
    // fails.
    Q_EMIT leitorTecladoAlterado(!m_pesagem->ativarLeitor());
}

void OpenedChamber::iniciarBaixaManual()
{
    // The station stays held until the password check or the dialog ends.
    m_itens->atualizandoPH = false;
    suspender();
}

void OpenedChamber::encerrarBaixaManual()
{
    // The rows may store a typed pH again before the station is given back.
    m_itens->atualizandoPH = true;
    retomar();
}

void OpenedChamber::iniciarEscolhaBalanca()
{
    suspender();
}

void OpenedChamber::encerrarEscolhaBalanca(const QString& chave)
{
    // A scale that cannot be configured still gives the station back.
    struct Retomar {
        OpenedChamber* c;
        ~Retomar() { c->retomar(); }
    } retomar{this};
    escolherBalanca(chave);
}

void OpenedChamber::escolherBalanca(const QString& chave)
{
    const QString antes = m_pesagem->balanca;
    m_pesagem->balanca = chave;
    // The weighing is reconfigured only when the key changes.
    if (chave != antes) m_pesagem->configurarBalanca();
}

void OpenedChamber::definirPesagemAutomatica(bool automatica)
{
    m_pesagem->pesagemAutomatica = automatica;
}

void OpenedChamber::definirTara(std::optional<double> tara)
{
    m_pesagem->setTara(tara);
}

} // namespace zanto::ph
