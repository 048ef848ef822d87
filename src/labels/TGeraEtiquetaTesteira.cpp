/*
 * Runs one label request on its own thread: it opens per-thread database connections from sources
 * cloned by the creating thread, then for each copy numbers the box, looks up the layout and
 * prints it, either through a ZPL layout or through a field-list file sent to the printer port.
 * Every call that touches a screen goes through naTela, which posts it to the screen's thread and
 * blocks the worker until a per-call semaphore is released, either by the screen's answer, by
 * soltarUi when the screen goes away, or by encerrar when the module ends. A global set of live
 * requests lets screens detach from requests and lets encerrarTodos stop and free them. Locks are
 * taken in a fixed order: a worker's m_uiMutex, then g_estacaoMutex, then g_entrega last;
 * g_vivosMutex comes before m_uiMutex. A process-wide critical section lets only one request print
 * at a time unless the printer spool is used.
 */
#include "labels/TGeraEtiquetaTesteira.h"

#include "labels/EtiquetaUi.h"
#include "labels/FieldListLayout.h"
#include "labels/PrinterPort.h"
#include "labels/LabelError.h"
#include "labels/LayoutZpl.h"
#include "labels/TParametrosEtiqueta.h"

#include "core/U_ZANTO.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "platform/PastaTemporaria.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QSemaphore>
#include <QSet>
#include <QTextStream>
#include <cmath>
#include <mutex>

namespace zanto::labels {

using db::FieldType;
using db::Query;

namespace {

// Created with the module, lives as long as the process.
TFixCriticalSection g_bloqueio;

// Up to 15 significant digits, so whole ids such as 12345 come out as "12345", with no decimals
// and no exponent.
QString idText(double id) { return QString::number(id, 'g', 15); }

QVariant dataOuNulo(const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// An invalid or null value becomes null; anything convertible to double becomes that double;
// anything else is returned unchanged. For example, "42" gives 42.0 and "abc" stays "abc".
QVariant numeroOuNulo(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QVariant(d) : v;
}

// A number through a picture whose 0 places are digits filled with zeros (and # places
// digits that may stay empty); other characters are written as they are.
QString formatarNumero(qint64 valor, const QString& picture)
{
    // The sign is dropped here and put back in front of the whole result at the end.
    QString digitos = QString::number(valor < 0 ? -valor : valor);
    int zeros = 0;
    for (QChar c : picture)
        if (c == QLatin1Char('0')) ++zeros;
    // The digits are left-padded to the number of 0 places. For example, 1234567 with "00000000"
    // has 8 zeros, so digitos becomes "01234567".
    if (digitos.size() < zeros) digitos = QString(zeros - digitos.size(), QLatin1Char('0')) + digitos;
    QString out;
    int d = digitos.size() - 1;
    int primeiroLugar = -1;
    // The loop walks the picture from right to left, so places take digits from the least
    // significant end; a # place with no digit left writes nothing.
    for (int i = picture.size() - 1; i >= 0; --i) {
        const QChar c = picture.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            // Because the loop runs right to left, this ends as the leftmost digit place.
            primeiroLugar = i;
            if (d >= 0) out.prepend(digitos.at(d--));
        } else {
            out.prepend(c);
        }
    }
    // Digits the picture has no room for go before its first digit place.
    if (d >= 0) {
        // Example: 123456789 with "000" fills the places with "789", leaving d = 5, and inserts
        // "123456" at place 0, giving "123456789". A picture with no digit places gets its digits
        // appended at the end.
        const int pos = primeiroLugar < 0 ? out.size() : primeiroLugar;
        out.insert(pos, digitos.left(d + 1));
    }
    return valor < 0 ? QLatin1Char('-') + out : out;
}

// The requests alive, so that a screen can let go of them and the module can end them.
QMutex g_vivosMutex;
// Each request adds itself in its constructor and removes itself in its destructor; guarded by
// g_vivosMutex.
QSet<TGeraEtiquetaTesteira*> g_vivos;

// The station's screen. Taken after a worker's own lock, never before it, and held while a call
// is posted to it, so that it cannot go between the reading and the posting.
QMutex g_estacaoMutex;
// The fallback screen for messages of requests that have no screen of their own; set by
// setStationUi and cleared by soltarUi.
EtiquetaUi* g_estacao = nullptr;

// Qt's event queue and QSemaphore order a handover inside Qt's own code, which a thread checker
// cannot see unless Qt itself was built for it. Every handover between a worker and the screen's
// thread also passes this lock, so that the checker sees the order the queue already gives. Taken
// last, held only around a post or a release; recursive because a post that fails frees the call
// (and releases its answer) at once.
std::recursive_mutex g_entrega;

// Every semaphore release a worker waits on goes through here, so it is ordered by g_entrega like
// the posts are.
void liberar(QSemaphore& s)
{
    std::lock_guard e(g_entrega);
    s.release();
}

} // namespace

// The single process-wide lock that Execute holds for a whole request unless the printer spool is
// used.
TFixCriticalSection& bloqueioEtiquetas() { return g_bloqueio; }

// A screen that is destroyed detaches from every request, so a worker blocked on a call to it is
// released rather than waiting forever.
EtiquetaUi::~EtiquetaUi() { TGeraEtiquetaTesteira::soltarUi(this); }

TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(EtiquetaUi* ui) : m_ui(ui)
{
    // Freed on the owner's thread once the worker is done; the request for it is handed over
    // like every other call (see g_entrega).
    connect(
        this, &QThread::finished, this,
        [this] {
            // The DirectConnection runs this on the worker thread as it finishes; the queued
            // lambda then runs deleteLater on the thread the object belongs to.
            std::lock_guard e(g_entrega);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    { std::lock_guard e(g_entrega); }
                    deleteLater();
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    // Registered before the thread starts, so emExecucao and encerrarTodos see the request from
    // its creation.
    QMutexLocker l(&g_vivosMutex);
    g_vivos.insert(this);
}

TGeraEtiquetaTesteira::~TGeraEtiquetaTesteira()
{
    QMutexLocker l(&g_vivosMutex);
    g_vivos.remove(this);
}

// Counts requests not yet deleted, including ones whose thread has finished but whose deleteLater
// has not yet run.
int TGeraEtiquetaTesteira::emExecucao()
{
    QMutexLocker l(&g_vivosMutex);
    return int(g_vivos.size());
}

void TGeraEtiquetaTesteira::setStationUi(EtiquetaUi* ui)
{
    QMutexLocker e(&g_estacaoMutex);
    g_estacao = ui;
}

// Clears the station screen only if it is this screen; another screen set since is left alone.
void TGeraEtiquetaTesteira::soltarUi(EtiquetaUi* ui)
{
    {
        QMutexLocker e(&g_estacaoMutex);
        if (g_estacao == ui) g_estacao = nullptr;
    }
    // g_vivosMutex is taken before each request's m_uiMutex, which matches the lock order
    // described in the overview.
    QMutexLocker l(&g_vivosMutex);
    for (TGeraEtiquetaTesteira* t : std::as_const(g_vivos)) {
        QMutexLocker u(&t->m_uiMutex);
        if (t->m_ui != ui) continue;
        // After this, the request's calls fall back to the station screen for messages only; other
        // calls are dropped by naTela.
        t->m_ui = nullptr;
        // A call the screen will never answer is answered here.
        if (t->m_espera) liberar(*t->m_espera);
    }
}

// Interruption stops the copy loop between copies; m_encerrar makes later naTela calls return at
// once and wakes pausa; a pending call is released so the worker is not left blocked.
void TGeraEtiquetaTesteira::encerrar()
{
    requestInterruption();
    QMutexLocker u(&m_uiMutex);
    m_encerrar = true;
    m_ui = nullptr;
    if (m_espera) liberar(*m_espera);
    m_acordar.wakeAll();
}

void TGeraEtiquetaTesteira::encerrarTodos()
{
    // The list is copied so that g_vivosMutex is not held while deleting: each destructor takes
    // that non-recursive mutex again.
    QList<TGeraEtiquetaTesteira*> vivos;
    {
        QMutexLocker l(&g_vivosMutex);
        vivos = g_vivos.values();
    }
    for (TGeraEtiquetaTesteira* t : vivos) t->encerrar();
    // Freed here, on the thread that owns them: a pending deleteLater goes with the object.
    for (TGeraEtiquetaTesteira* t : vivos) {
        // Each request's thread is joined before the object is deleted, so no worker is left
        // running on a freed object.
        t->wait();
        delete t;
    }
}

// Waits up to ms milliseconds but returns as soon as encerrar sets m_encerrar and wakes it; the
// loop absorbs spurious wakeups until the deadline.
void TGeraEtiquetaTesteira::pausa(int ms)
{
    QMutexLocker u(&m_uiMutex);
    QDeadlineTimer fim(ms);
    while (!m_encerrar && !fim.hasExpired()) m_acordar.wait(&m_uiMutex, fim);
}

// The request deletes itself on its owner's thread once its thread finishes (unless encerrarTodos
// deletes it first), so callers must not use the pointer after that.
TGeraEtiquetaTesteira* TGeraEtiquetaTesteira::CriarEtq(const TEtiqueta& etq, bool etqInterna, EtiquetaUi* ui)
{
    auto* t = new TGeraEtiquetaTesteira(ui);
    t->etiqueta = etq;
    // For an internal label, the requested count moves to quantidadeEtiquetasInternas and the
    // request itself prints one copy; other requests drop the extra-parameter query.
    if (etqInterna) {
        t->etiqueta.etiquetaInterna = true;
        t->quantidadeEtiquetasInternas = t->etiqueta.qtdEtiquetas;
        t->etiqueta.qtdEtiquetas = 1;
    } else {
        t->etiqueta.Q_ParametrosAdicionais = nullptr;
        t->etiqueta.atualizarQuantidadeEtiquetasInternasImpressas = false;
        t->etiqueta.etiquetaInterna = false;
    }
    const QString nome = t->etiqueta.dataBaseName.trimmed();
    // A blank name falls back to "data_base".
    t->dataBaseNameThread = nome.isEmpty() ? QStringLiteral("data_base") : nome;
    try {
        // Connection sources are cloned on the creating thread; Execute opens them on the worker's
        // thread, where connections must live.
        t->m_clone = db::Database::get(t->dataBaseNameThread).cloneSource();
        // A second source for the shared routines is needed only when the request uses a database
        // other than db::kDataBase.
        if (t->dataBaseNameThread.compare(db::kDataBase, Qt::CaseInsensitive) != 0)
            t->m_cloneRotinas = db::Database::get(db::kDataBase).cloneSource();
    } catch (...) {
        // The thread was never started, so deleting here is the only cleanup; the error still
        // reaches the caller.
        delete t;
        throw;
    }
    t->start();
    return t;
}

// The Resposta token's deleter releases the semaphore when its last copy is gone: when the screen
// finishes with it, or when the posted lambda is destroyed unrun. Exceptions from fn are logged
// and swallowed on the screen's thread.
void TGeraEtiquetaTesteira::naTela(std::function<void(EtiquetaUi*, Resposta)> fn, bool mensagem)
{
    // One semaphore per call: a late answer of an earlier call cannot release this one.
    auto respondida = std::make_shared<QSemaphore>();
    {
        QMutexLocker u(&m_uiMutex);
        // Once the module has ended, nothing is posted and nothing is waited for.
        if (m_encerrar) return;
        // Held until the call is posted: the station's screen cannot go in between.
        QMutexLocker e(&g_estacaoMutex);
        // A request's own screen takes every call; without one, only message calls go to the
        // station screen, and any other call is skipped without waiting.
        EtiquetaUi* ui = m_ui ? m_ui : mensagem ? g_estacao : nullptr;
        if (!ui) return;
        // Answered by encerrar() as well, should the module end first.
        m_espera = respondida;
        std::shared_ptr<void> token(nullptr, [respondida](void*) { liberar(*respondida); });
        // A screen that fails must not take the event loop down; the worker goes on either way.
        std::lock_guard entrega(g_entrega);
        QMetaObject::invokeMethod(
            ui,
            [ui, fn = std::move(fn), r = Resposta(std::move(token))]() mutable {
                { std::lock_guard entrega(g_entrega); } // after the post, before the call is read
                try {
                    fn(ui, std::move(r));
                } catch (const std::exception& e) {
                    qWarning("label screen: %s", e.what());
                } catch (...) {
                }
            },
            Qt::QueuedConnection);
    }
    // The semaphore may be released more than once, by the token and by encerrar or soltarUi; it
    // belongs to this call only, so extra releases do no harm.
    respondida->acquire();
    { std::lock_guard e(g_entrega); } // after the release, before the answer is read
    QMutexLocker u(&m_uiMutex);
    // Cleared so that a later soltarUi or encerrar does not release a call that has already ended.
    m_espera.reset();
}

void TGeraEtiquetaTesteira::exibirMensagem()
{
    // The shared fields are copied into the closure, so the screen shows the values as they were
    // when the call was posted.
    const QString texto = mensagemSincronizada;
    const int fonte = tamanhoFonteMsg;
    const bool som = disparaSomErro;
    // The generator only reports failures.
    naTela([texto, fonte, som](EtiquetaUi* ui, Resposta r) { ui->exibirMensagem(texto, fonte, som, module::MessageKind::Error, std::move(r)); },
           true);
}

// Blocks until the screen answers; disparaSomErro stays set, which imprimirArquivo reads to detect
// that a failure was reported.
void TGeraEtiquetaTesteira::mostrar(const QString& texto, int tamanhoFonte, bool som)
{
    mensagemSincronizada = texto;
    tamanhoFonteMsg = tamanhoFonte;
    disparaSomErro = som;
    exibirMensagem();
}

void TGeraEtiquetaTesteira::iniciarProcesso()
{
    FprocessoTerminado = false;
    etiqueta.iteracaoEtiquetas = 0;
    QObject* barraStatus = etiqueta.BarraStatus;
    // The start text shows the count as asked, before 0 or less becomes one copy.
    const QString pedido = QString::number(etiqueta.qtdEtiquetas);
    if (barraStatus) {
        // With 3 asked, the status reads "Etiquetas : 1 de 3"; with 0 asked, it reads "1 de 0"
        // even though one copy is printed.
        const QString texto = tr("Etiquetas : 1 de %1").arg(pedido);
        naTela([barraStatus, texto](EtiquetaUi* ui, Resposta) { ui->status(barraStatus, texto, true); });
    }
    // A count of 0 or less prints one copy, and the progress bar's total is set to match.
    const int total = etiqueta.qtdEtiquetas <= 0 ? 1 : etiqueta.qtdEtiquetas;
    etiqueta.qtdEtiquetas = total;
    QObject* barra = etiqueta.BarraProgressao;
    if (barra) naTela([barra, total](EtiquetaUi* ui, Resposta) { ui->progresso(barra, total); });
}

void TGeraEtiquetaTesteira::ganchosAposCopia()
{
    const TEtiqueta& e = etiqueta;
    if (QObject* barra = e.BarraProgressao) naTela([barra](EtiquetaUi* ui, Resposta) { ui->progresso(barra, -1); });
    if (QObject* status = e.BarraStatus) {
        // After the second of three copies this reads "Impressas: 2 de 3".
        const QString texto = tr("Etiquetas Impressas: %1 de %2").arg(e.iteracaoEtiquetas).arg(e.qtdEtiquetas);
        naTela([status, texto](EtiquetaUi* ui, Resposta) { ui->status(status, texto, false); });
    }
    // The screens' queries belong to the user-interface thread: they are reopened there.
    auto reabrir = [this](Query* q) {
        if (!q) return;
        naTela([q](EtiquetaUi*, Resposta) {
            try {
                q->close();
                q->open();
            } catch (...) {
            }
        });
    };
    reabrir(e.Q_Rastreabilidade);
    reabrir(e.Q_Resumo);
    if (Query* pallet = e.Q_BuscaPallet) {
        // This is read only after naTela returns, which waits for the screen to run the call.
        bool falhou = false;
        naTela([pallet, &falhou](EtiquetaUi*, Resposta) {
            try {
                pallet->close();
                pallet->open();
            } catch (...) {
                falhou = true;
            }
        });
        if (falhou) mostrar(tr("Problemas com a impressão da Etiqueta Pallet!"), 20, true);
    }
    if (Query* saldo = e.Q_SaldoProducao) {
        naTela([saldo](EtiquetaUi*, Resposta) {
            try {
                // The current product code is remembered so the cursor returns to the same product
                // after the reopen; an empty result leaves the query closed.
                const QString codigo = saldo->active() && !saldo->isEmpty() ? saldo->fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString()
                                                                            : QString();
                saldo->close();
                saldo->open();
                if (saldo->isEmpty()) saldo->close();
                else if (!codigo.isEmpty()) saldo->locate(QStringLiteral("CODIGO_PRODUTO"), {codigo});
            } catch (...) {
            }
        });
    }
}

// Example: sequence value 1234 with no stored format gives "00001234"; if imprime_empresa is "1"
// and the factory code is "7", the result is "00001234007". Any failure gives an empty number.
QString TGeraEtiquetaTesteira::gerarNumeroCaixa()
{
    try {
        etiqueta.codigoFabricaCodBar.clear();
        try {
            const QVariant f = module::buscaValor(QStringLiteral("zanto_pcp.linha_producao"), QStringLiteral("codigo_fabrica"),
                                                  QStringLiteral("id_linha_producao"), {}, idText(etiqueta.idLinhaProducao));
            // The factory code is kept in the request, which also feeds the CODIGO_FABRICA
            // parameter; a failed lookup leaves it empty.
            etiqueta.codigoFabricaCodBar = f.isNull() ? QString() : f.toString();
        } catch (...) {
        }
        Query p(dataBaseNameThread);
        p.sql() << QStringLiteral("SELECT p.formato_numero_caixa, p.imprime_empresa, e.sif")
                << QStringLiteral("  FROM zanto_pcp.parametro_numero_etiqueta p, zanto_fis.empresa e")
                << QStringLiteral(" WHERE e.codigo_empresa = p.codigo_empresa AND p.codigo_empresa = :codigo_empresa");
        const QVariant empresa = module::buscaValor(QStringLiteral("zanto_pcp.linha_producao"), QStringLiteral("CODIGO_EMPRESA"),
                                                    QStringLiteral("id_linha_producao"), {}, idText(etiqueta.idLinhaProducao));
        p.paramByName(QStringLiteral("codigo_empresa")).setDataType(FieldType::Float);
        p.paramByName(QStringLiteral("codigo_empresa")).setValue(numeroOuNulo(empresa));
        p.open();
        const QString formato = p.isEmpty() ? QString() : p.fieldByName(QStringLiteral("formato_numero_caixa")).asString();
        // Only the text "1" (after trimming) turns on the factory suffix; no parameter row means
        // no suffix and the default picture.
        const bool imprimeEmpresa = !p.isEmpty() && p.fieldByName(QStringLiteral("imprime_empresa")).asString().trimmed() == QLatin1String("1");
        const double valor = module::proximoValorSequencia(QStringLiteral("ZANTO_PCP.SQ_NUMERO_CAIXA"));
        QString numero = formatarNumero(qint64(std::llround(valor)), formato.isEmpty() ? QStringLiteral("00000000") : formato);
        if (imprimeEmpresa) numero += formatarNumero(qint64(etiqueta.codigoFabricaCodBar.trimmed().toDouble()), QStringLiteral("000"));
        return numero;
    } catch (...) {
        return {};
    }
}

bool TGeraEtiquetaTesteira::imprimirEtiqueta(bool secundaria)
{
    double idLayout = etiqueta.idLayoutImpressao;
    if (secundaria) {
        // A secondary layout id below 1 after truncation (0 or 0.7, for example) means there is no
        // secondary label, which counts as printed.
        if (std::trunc(etiqueta.idLayoutImpressaoSecundaria) < 1) return true;
        idLayout = etiqueta.idLayoutImpressaoSecundaria;
    }
    Query layout(dataBaseNameThread);
    layout.sql() << QStringLiteral("SELECT ID_LAYOUT_EXP, DESCRICAO, PREFIXO, EXTENSAO, TIPO, ID_IDIOMA, SQL, ATIVO,")
                 << QStringLiteral("       NVL(NOVO_LAYOUT, 0) NOVO_LAYOUT")
                 << QStringLiteral("  FROM zanto_ven.layout_exp WHERE ID_LAYOUT_EXP = :ID_LAYOUT_EXP");
    layout.paramByName(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(idLayout);
    layout.open();
    if (layout.isEmpty()) {
        mostrar(tr("Verifique a existência do Layout Informado(%1)!").arg(idText(idLayout)), 20, true);
        // FimRequisicao ends the whole request; Execute catches it without showing a further
        // message.
        throw FimRequisicao{};
    }
    // Layouts without NOVO_LAYOUT = 1 are printed through the field-list file; the rest go through
    // the ZPL layout.
    if (layout.fieldByName(QStringLiteral("NOVO_LAYOUT")).asString().trimmed() != QLatin1String("1"))
        return imprimirListaCampos(layout, idLayout);
    const QString sqlLayout = layout.fieldByName(QStringLiteral("SQL")).asString();
    layout.close();

    bool impresso = false;
    TParametrosEtiquetaList parametros;
    try {
        montarParametros(sqlLayout, false, parametros);
        impresso = imprimirLayoutZPL(parametros, etiqueta.portaImpressora, etiqueta.sqlFixaImpressao, idLayout, QString(), {},
                                     dataBaseNameThread);
    } catch (const LabelError& err) {
        mostrar(err.message(), 20, true);
        impresso = false;
    } catch (const db::DbError& err) {
        mostrar(err.message(), 20, true);
        impresso = false;
    } catch (const std::exception& err) {
        mostrar(QString::fromUtf8(err.what()), 20, true);
        impresso = false;
    }
    // etiquetaImpressa decides in Execute whether the weighing confirmation is shown for this
    // copy.
    etiquetaImpressa = impresso;
    return impresso;
}

// The request's values for the parameters `sql` uses (the field-list road leaves out the
// production-order ones and DATA).
void TGeraEtiquetaTesteira::montarParametros(const QString& sql, bool listaCampos, TParametrosEtiquetaList& parametros)
{
    // The probe query is never opened; it only parses the SQL so the parameter names it uses are
    // known.
    Query sonda(dataBaseNameThread);
    sonda.sql() << sql;
    auto usa = [&](const char* nome) {
        if (listaCampos) {
            // On the field-list path these four names are never added, even if the SQL uses them.
            for (const char* fora : {"DATA", "RASTREABILIDADE", "ID_TABELA_PCP", "ID_ITEM_TABELA_PCP"})
                if (qstrcmp(nome, fora) == 0) return false;
        }
        return sonda.params().find(QLatin1String(nome)) != nullptr;
    };
    const TEtiqueta& e = etiqueta;
    // The value is computed only for names the SQL uses, so lookups such as the scale lookup for
    // MAQUINA run only when needed.
    auto add = [&](const char* nome, FieldType tipo, const std::function<QVariant()>& valor) {
        if (usa(nome)) parametros.Add(QLatin1String(nome), valor(), tipo);
    };
    // The company comes from the production line when one is set; otherwise the request's own
    // company is used.
    auto empresa = [&e]() -> QVariant {
        if (e.idLinhaProducao != 0)
            return numeroOuNulo(module::buscaValor(QStringLiteral("zanto_pcp.linha_producao"), QStringLiteral("CODIGO_EMPRESA"),
                                                   QStringLiteral("id_linha_producao"), {}, idText(e.idLinhaProducao)));
        return numeroOuNulo(e.codigoEmpresa);
    };
    add("ID_LOTE_ENTRADA", FieldType::Float, [&] { return numeroOuNulo(e.idLoteEntrada); });
    add("NUMERO_CAIXA", FieldType::String, [&] { return QVariant(e.numeroCaixa); });
    add("ID_IDIOMA", FieldType::Float, [&] { return numeroOuNulo(e.idIdioma); });
    add("MAQUINA", FieldType::String, [&] {
        return module::buscaValor(QStringLiteral("zanto_pcp.parametro_balanca"), QStringLiteral("ID_PARAMETRO_BALANCA"),
                                  QStringLiteral("UPPER(ESTACAO)"), {}, module::obterNomeTerminal().toUpper());
    });
    add("DATA_IMPRESSA", FieldType::DateTime, [&] { return dataOuNulo(e.dataImpressa); });
    add("DATA_PRODUCAO", FieldType::DateTime, [&] { return dataOuNulo(e.dataProducao); });
    add("DATA", FieldType::DateTime, [&] { return dataOuNulo(e.dataProducao); });
    add("PESO", FieldType::Float, [&] { return QVariant(e.pesoLiquido); });
    add("NUMERO_LOTE", FieldType::Float, [&] { return QVariant(e.numeroLote); });
    add("DATA_VALIDADE", FieldType::DateTime, [&] { return dataOuNulo(e.dataValidade); });
    add("QUANTIDADE", FieldType::Float, [&] { return QVariant(double(e.qtdPC)); });
    add("CODIGO_PRODUTO", FieldType::String, [&] { return QVariant(e.codigoProduto); });
    add("TARA_CAIXA", FieldType::Float, [&] { return QVariant(e.taraCaixa); });
    add("TARA_EMBALAGEM", FieldType::Float, [&] { return QVariant(e.taraEmbalagem); });
    add("PESO_BRUTO", FieldType::Float, [&] { return QVariant(e.pesoBruto); });
    add("PESO_LIQUIDO", FieldType::Float, [&] { return QVariant(e.pesoLiquido); });
    add("SEQUENCIAL_PRODUTO", FieldType::Float, [&] { return QVariant(e.sequencialProduto); });
    add("CODIGO_EMPRESA", FieldType::Float, empresa);
    add("EMPRESA", FieldType::Float, empresa);
    add("CLIENTE", FieldType::Float, [&] { return numeroOuNulo(e.codigoCliente); });
    add("CODIGO_FABRICA", FieldType::String, [&] { return QVariant(e.codigoFabricaCodBar); });
    add("PRODUTO_SIMILAR", FieldType::String, [&] { return e.codigoProdutoSimilar; });
    add("SEQUENCIAL_PRODUTO_SIMILAR", FieldType::Float, [&] { return numeroOuNulo(e.sequencialProdutoSimilar); });
    add("ID_CARCACA_PESAGEM", FieldType::Float, [&] { return numeroOuNulo(e.idCarcacaPesagem); });
    add("CRACHA", FieldType::String, [&] { return QVariant(e.cracha); });
    add("DATA_ABATE", FieldType::DateTime, [&] { return e.dataAbate; });
    add("EMPRESA_CONECTADA", FieldType::Float, [&] { return numeroOuNulo(module::empresaAtual()); });
    add("ID_PALLET", FieldType::Float, [&] { return numeroOuNulo(e.idPallet); });
    add("ID_GANCHEIRA", FieldType::Float, [&] { return numeroOuNulo(e.idGancheira); });
    add("BANDA", FieldType::Integer, [&] { return QVariant(qint64(e.banda)); });
    add("RASTREABILIDADE", FieldType::String, [&] { return QVariant(e.rastreabilidade); });
    add("ID_TABELA_PCP", FieldType::Float, [&] { return numeroOuNulo(e.idTabelaPcp); });
    add("ID_ITEM_TABELA_PCP", FieldType::Float, [&] { return numeroOuNulo(e.idItemTabelaPcp); });
    // Extra parameters of internal labels; never set for other requests.
    if (Query* extra = listaCampos ? nullptr : e.Q_ParametrosAdicionais) {
        // Every row becomes a string parameter named by its parametro column, added after the
        // known ones.
        for (extra->first(); !extra->eof(); extra->next())
            parametros.Add(extra->fieldByName(QStringLiteral("parametro")).asString(),
                           extra->fieldByName(QStringLiteral("valor")).asString(), FieldType::String);
    }
}

namespace {

// True for an empty string or one made only of spaces and control characters (code 32 or below).
bool vazio(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() > 32) return false;
    return true;
}

// Binds by name: parameters that the list does not hold stay unset.
void ligar(Query& q, const TParametrosEtiquetaList& parametros)
{
    for (db::Param& p : q.params()) {
        const TParametrosEtiqueta* e = parametros.GetParam(p.name());
        if (!e) continue; // not one the generator knows: stays unset
        p.setDataType(e->tipoDados);
        p.setValue(e->valor);
    }
}

} // namespace

bool TGeraEtiquetaTesteira::imprimirListaCampos(Query& layout, double idLayout)
{
    bool impresso = false;
    bool escrito = false;
    QString arquivo;
    const QString descricao = layout.fieldByName(QStringLiteral("DESCRICAO")).asString();
    try {
        const QString base = platform::PastaTemporaria::caminho();
        // With no temporary path, the fallback folder is used as it is; otherwise a ZANTO
        // subfolder is created under the temporary path.
        const QString pasta = base.isEmpty() ? platform::PastaTemporaria::caminhoReserva() : QDir(base).filePath(QStringLiteral("ZANTO")) + QLatin1Char('/');
        if (!QDir().mkpath(pasta)) throw LabelError(tr("Problemas ao criar a pasta de impressão \"%1\"!").arg(pasta));
        const QString prefixo = pasta + QStringLiteral("etiqueta_") + etiqueta.numeroCaixa;
        // The name is claimed by creating the file: another session of this user with the same
        // box number takes another name instead of having its file printed and removed by this one.
        QString candidato = prefixo;
        // At most twelve names are tried: the plain prefix, then names with a timestamp; the
        // timestamp changes only once per second, so quick retries can hit the same name again.
        for (int renomeado = 0;; ++renomeado) {
            QFile reserva(candidato);
            // NewOnly fails if the file already exists; the empty file is left behind to hold the
            // name until it is removed at the end.
            if (reserva.open(QIODevice::WriteOnly | QIODevice::NewOnly)) break;
            // A failure while the file does not exist is an access problem, not a name clash.
            if (!QFile::exists(candidato))
                throw LabelError(tr("Problemas ao acessar o arquivo de impressão \"%1\"!").arg(candidato), reserva.errorString());
            if (renomeado == 11) throw LabelError(tr("O arquivo de impressão \"%1\" já existe!").arg(candidato));
            candidato = prefixo + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyy_HH_mm_ss"));
        }
        arquivo = candidato;
        // An inactive layout prints nothing, but its usage is still registered and the claimed
        // file is still removed below.
        if (layout.fieldByName(QStringLiteral("ATIVO")).asString().trimmed() == QLatin1String("0")) {
            mostrar(tr("O Layout Informado(%1) encontra-se inativo! Por favor, verifique!").arg(idText(idLayout)), 20, true);
        } else {
            // The request's fixed SQL replaces the layout's SQL unless it is blank.
            const QString sqlDados = vazio(etiqueta.sqlFixaImpressao) ? layout.fieldByName(QStringLiteral("SQL")).asString() : etiqueta.sqlFixaImpressao;
            TParametrosEtiquetaList parametros;
            montarParametros(sqlDados, true, parametros);
            Query dados(dataBaseNameThread);
            dados.sql() << sqlDados;
            ligar(dados, parametros);
            dados.open();
            Query campos(dataBaseNameThread);
            campos.sql() << fieldListSql();
            campos.paramByName(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(idLayout);
            campos.open();
            FieldListStatement comando;
            for (campos.first(); !campos.eof(); campos.next()) {
                comando.add(campos, dados);
                // One field of TIPO "U" is enough to send the lines straight to the port instead
                // of through the file.
                if (campos.fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("U")) Impressaodll = true;
            }
            Query linhas(dataBaseNameThread);
            linhas.sql() << comando.sql(sqlDados);
            ligar(linhas, parametros);
            linhas.open();
            // No rows means no label; the message lists every bound parameter, one per line, to
            // help the operator see what was used.
            if (linhas.isEmpty()) {
                QString lista;
                for (const db::Param& p : linhas.params()) lista += p.name() + QStringLiteral(" = ") + p.value().toString() + QLatin1Char('\r');
                mostrar(tr("Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: %2Total parametros: %3")
                            .arg(idText(idLayout), lista, QString::number(linhas.params().count())),
                        20, true);
            } else if (Impressaodll) {
                enviarImpressora(fieldListDirectText(linhas), etiqueta.portaImpressora);
                impresso = true;
            } else {
                QFile f(arquivo);
                if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    throw LabelError(tr("Problemas ao acessar o arquivo de impressão \"%1\"!").arg(arquivo), f.errorString());
                // Each line is written in ANSI with CRLF endings.
                for (const QString& l : fieldListLines(linhas)) f.write(textoAnsi(l) + "\r\n");
                if (!f.flush()) throw LabelError(tr("Problemas ao acessar o arquivo de impressão \"%1\"!").arg(arquivo), f.errorString());
                escrito = true;
            }
        }
    } catch (const FimRequisicao&) {
        // Passed on untouched so that Execute ends the request.
        throw;
    } catch (const std::exception& err) {
        QString texto;
        if (auto* l = dynamic_cast<const LabelError*>(&err)) texto = l->message();
        else if (auto* d = dynamic_cast<const db::DbError*>(&err)) texto = d->message();
        else texto = QString::fromUtf8(err.what());
        mostrar(tr("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r%1 - %2!\r\r%3").arg(idText(idLayout), descricao, texto),
                9, true);
    }
    // Layout usage is registered whether or not the print succeeded; a registration failure is
    // ignored.
    if (idLayout != 0) {
        try {
            module::registrarUsoLayout(dataBaseNameThread, idLayout);
        } catch (...) {
        }
    }
    // Only a file this request wrote whole is sent; the claimed name goes in every case.
    if (!Impressaodll) impresso = escrito && !imprimirArquivo(arquivo, etiqueta.portaImpressora);
    // The file goes whether it was printed or not, so no stale file keeps the box number's name.
    if (!arquivo.isEmpty()) QFile::remove(arquivo);
    // Reset so the next label starts on the file path again.
    Impressaodll = false;
    etiquetaImpressa = impresso;
    return impresso;
}

// Returns true on failure: either sendWorkFile reports one or any message was shown through
// mostrar, which sets disparaSomErro.
bool TGeraEtiquetaTesteira::imprimirArquivo(const QString& arquivo, const QString& porta)
{
    disparaSomErro = false;
    const bool falhou = sendWorkFile(arquivo, porta, [this](const QString& texto) { mostrar(texto, 20, true); });
    return falhou || disparaSomErro;
}

void TGeraEtiquetaTesteira::Execute()
{
    // With the printer spool, requests print in parallel; otherwise the process-wide lock makes
    // them take turns for the whole request.
    const bool comBloqueio = !etiqueta.usaSpoolImpressora;
    if (comBloqueio) bloqueioEtiquetas().Enter();
    try {
        // Qt connections belong to one thread: this one has its own, under the database's name,
        // so every statement run here (the shared routines' as well) goes through it.
        db::Database banco(dataBaseNameThread, db::Database::Scope::Thread);
        std::unique_ptr<db::Database> rotinas;
        const bool outroNome = dataBaseNameThread.compare(db::kDataBase, Qt::CaseInsensitive) != 0;
        if (outroNome) rotinas = std::make_unique<db::Database>(QString(db::kDataBase), db::Database::Scope::Thread);
        try {
            banco.openClone(m_clone);
            if (rotinas) rotinas->openClone(m_cloneRotinas);
        } catch (const db::DbError& err) {
            // The cloned passwords are overwritten whether the opening fails or succeeds, so they
            // do not stay in memory for the rest of the request.
            m_clone.url.password.fill(QLatin1Char('\0'));
            m_cloneRotinas.url.password.fill(QLatin1Char('\0'));
            mostrar(err.message(), 20, true);
            throw FimRequisicao{};
        }
        m_clone.url.password.fill(QLatin1Char('\0'));
        m_cloneRotinas.url.password.fill(QLatin1Char('\0'));
        iniciarProcesso();
        // An interruption from encerrar stops the loop between copies; the copy in progress still
        // finishes.
        for (int copia = 0; copia < etiqueta.qtdEtiquetas && !isInterruptionRequested(); ++copia) {
            etiqueta.iteracaoEtiquetas += 1;
            // Example: with three copies and box "123", the first copy keeps "123" and the next
            // two get new numbers; "ISENTO" is never renumbered, and an empty number is generated
            // on the first copy.
            if (etiqueta.numeroCaixa.toUpper() != QLatin1String("ISENTO")
                && (etiqueta.numeroCaixa.isEmpty() || etiqueta.iteracaoEtiquetas > 1))
                etiqueta.numeroCaixa = gerarNumeroCaixa();
            // Both flags start true for each copy; the copy's result is copied back after
            // printing.
            validouEtq = true;
            etiqueta.retornoValidacaoTesteira = true;
            if (etiqueta.imprimeTesteira) {
                // The secondary label is printed only when the main one succeeds.
                if (imprimirEtiqueta(false)) imprimirEtiqueta(true);
            }
            etiqueta.retornoValidacaoTesteira = validouEtq;
            ganchosAposCopia();
            // The confirmation panel is shown for kPausaMs when the copy printed or when no
            // printing was asked; pausa returns early if the module ends.
            if (etiquetaImpressa || !etiqueta.imprimeTesteira) {
                QObject* painel = etiqueta.pnlConfirmaPesagem;
                if (painel) naTela([painel](EtiquetaUi* ui, Resposta) { ui->confirmaPesagem(painel, true); });
                pausa(kPausaMs);
                if (painel) naTela([painel](EtiquetaUi* ui, Resposta) { ui->confirmaPesagem(painel, false); });
            } else {
                // A failed print marks this copy as not validated.
                etiqueta.retornoValidacaoTesteira = false;
            }
        }
    } catch (const FimRequisicao&) {
    } catch (const std::exception& err) {
        // Ends the request without a further message, as the screens expect.
        qWarning("label request ended: %s", err.what());
    }
    // Set after every ending, normal or not, and only then is the printing lock released for the
    // next request.
    FprocessoTerminado = true;
    if (comBloqueio) bloqueioEtiquetas().Leave();
}

} // namespace zanto::labels
