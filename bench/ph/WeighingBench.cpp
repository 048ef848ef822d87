// The weighing station on a chamber opening of 2,000 halves (1,000 carcasses per chamber), in
// scratch databases on SQLite and (when ZANTO_TEST_PG_URL names a server) PostgreSQL:
//  - a tag code located among the opening's halves, against the 100 ms between scale frames;
//  - 8 stations on their own PostgreSQL sessions confirming distinct halves of the opening at
//    once through the controller's confirmation, against the plant's pace of one half per 6 s per
//    station; afterwards every half must hold its weight and exactly 3 live quarters;
//  - a stable scale frame, with the half's tag located, until the automatic confirmation is
//    committed and the half's row shows its weight, against one frame interval: median and 99th
//    percentile over single weighings.
#include "core/U_ZANTO.h"
#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/QueryModel.h"
#include "simulators/DemoStation.h"
#include "simulators/SimulatedStation.h"
#include "erp/ErpRoutines.h"
#include "erp/ReferenceDatabase.h"
#include "ph/CarcassEntryController.h"
#include "ph/ChamberOpeningController.h"
#include "ph/TagCode.h"
#include "ph/WeighingController.h"
#include "support/ScratchDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

using namespace zanto;

namespace {

const QDate kDia(2026, 12, 15);
constexpr int kCarcacasPorCamara = 1000;
constexpr int kMeiasAbertura = 2 * kCarcacasPorCamara;
constexpr int kEstacoes = 8;
constexpr int kMeiasPorEstacao = 100;
constexpr double kIntervaloQuadroMs = 100.0;  // between two frames of the scale
constexpr double kSegundosPorMeia = 6.0;      // the plant's pace at one station

struct Backend {
    QString connection;
    bool postgres = false;
};

Backend g_sqlite, g_pg;
std::unique_ptr<db::Database> g_dataBase;
const Backend* g_ativo = nullptr;

void usar(const Backend& b)
{
    if (g_ativo == &b) return;
    g_dataBase.reset();
    g_dataBase = std::make_unique<db::Database>(QString(db::kDataBase));
    g_dataBase->attach(b.connection);
    // The demo's administrator operates the tendal lines of both companies.
    g_dataBase->session().user = QStringLiteral("ZANTO");
    g_ativo = &b;
}

void preparar(Backend& b, const db::ConnectionUrl& url, bool create)
{
    b.connection = db::Database::openConnection(url, {}, {}, {}, create);
    b.postgres = url.backend == db::ConnectionUrl::Backend::Postgres;
    db::Database d(QStringLiteral("bench_seed"));
    d.attach(b.connection);
    erp::ReferenceDatabase::create(d);
    erp::DemoOptions o;
    o.userPassword = QStringLiteral("bench-only");
    o.carcassesPerChamber = kCarcacasPorCamara;
    o.stationName = QStringLiteral("BENCH");
    o.slaughterDate = kDia;
    o.previousDay = false;
    erp::ReferenceDatabase::seedDemo(d, o);
}

// One station on the day's first chamber opening, set up as the entry form does, weighing opened.
// Its terminal has no device parameters: no device is opened, the readings are passed in decoded.
struct Estacao {
    std::unique_ptr<db::Query> mainTable;
    db::UpdateSql upd;
    std::unique_ptr<ph::ChamberOpeningController> lista;
    std::unique_ptr<ph::CarcassEntryController> itens;
    std::unique_ptr<ph::WeighingController> c;
    int localizadas = 0;
    int linhaLocalizada = -1;
    int gravadas = 0;
    QStringList falhas;

    explicit Estacao(const QString& terminal)
    {
        mainTable = std::make_unique<db::Query>(db::kDataBase);
        lista = std::make_unique<ph::ChamberOpeningController>(mainTable.get(), &upd);
        lista->abrirLinhas();
        lista->setDataAbate(kDia);
        lista->localizar();
        mainTable->first();
        lista->gerarItens();
        mainTable->edit();
        itens = std::make_unique<ph::CarcassEntryController>(mainTable.get(), lista->Q_ValidaRegistroExpedidos);
        itens->abrirItens();
        c = std::make_unique<ph::WeighingController>(itens.get());
        QObject::connect(c.get(), &ph::WeighingController::carcacaLocalizada, [this](int linha, bool) {
            ++localizadas;
            linhaLocalizada = linha;
        });
        QObject::connect(c.get(), &ph::WeighingController::pesagemGravada, [this](double) { ++gravadas; });
        QObject::connect(c.get(), &ph::WeighingController::mensagem, [this](const QString& t) { falhas << t; });
        QObject::connect(c.get(), &ph::WeighingController::aviso, [this](const QString& t) { falhas << t; });
        QObject::connect(c.get(), &ph::WeighingController::erroRotina, [this](const QString& t) { falhas << t; });
        c->configurar(lista->Q_LinhaProducao->fieldByName(QStringLiteral("codigo_empresa")).value(), lista->empresaLinha(), terminal);
        // No scale parameters for this terminal is not a fault of the weighing.
        falhas.clear();
        c->btnAbrirPesagemClick();
    }
    double idAbertura() const { return mainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat(); }
    int meias() const { return itens->Q_Historico_Abertura_Camara_Item->recordCount(); }
};

// A tag read with the weighing opened: the half located among the opening's rows. The station is
// then waiting for the weight; the op clears it again (a few flags and two signals) so that the
// next code is a fresh read, as after a confirmation.
void localizarEtiqueta(benchmark::State& state, const Backend& b)
{
    if (b.connection.isEmpty()) {
        state.SkipWithError("backend not available");
        return;
    }
    usar(b);
    Estacao e(QStringLiteral("BENCH"));
    if (e.meias() != kMeiasAbertura) {
        state.SkipWithError("the opening does not hold 2,000 halves");
        return;
    }
    QStringList codigos;
    for (const simulators::DemoStation::Half& h : simulators::DemoStation::halvesOfOpening(e.idAbertura()))
        codigos << h.simulated.tagCode;
    // Spread over the opening, not in row order.
    QStringList rodizio;
    for (int i = 0; i < codigos.size(); ++i) rodizio << codigos[(i * 7919) % codigos.size()];
    int i = 0;
    qint64 n = 0;
    QElapsedTimer relogio;
    relogio.start();
    for (auto _ : state) {
        e.c->processarCodigo(rodizio[i]);
        e.c->limparPesagem();
        if (++i == rodizio.size()) i = 0;
        ++n;
    }
    const double msPorLeitura = double(relogio.nsecsElapsed()) / 1e6 / double(n);
    state.counters["pct_of_frame"] = 100.0 * msPorLeitura / kIntervaloQuadroMs;
    if (e.localizadas != n || !e.falhas.isEmpty())
        state.SkipWithError(qPrintable(QStringLiteral("a tag was not located: ") + e.falhas.value(0)));
}

// 8 stations, each on its own session and thread, confirming distinct halves of the opening at
// once: tag, empty hook, the half hung (stable reading), F5. All open the opening unstamped, so
// their first confirmations race for the header's stamp. Timed from the start signal to the last
// station done; set-up (each station reads the 2,000 rows) is outside.
void oitoEstacoes(benchmark::State& state)
{
    if (g_pg.connection.isEmpty()) {
        state.SkipWithError("PostgreSQL not available");
        return;
    }
    usar(g_pg);
    double idAbertura = 0;
    QList<simulators::DemoStation::Half> meias;
    {
        Estacao e(QStringLiteral("BENCH"));
        idAbertura = e.idAbertura();
        for (const simulators::DemoStation::Half& h : simulators::DemoStation::halvesOfOpening(idAbertura))
            if (!h.weighed) meias << h;
    }
    if (meias.size() < kEstacoes * kMeiasPorEstacao) {
        state.SkipWithError("not enough unweighed halves left in the opening");
        return;
    }
    meias = meias.mid(0, kEstacoes * kMeiasPorEstacao);
    const db::Database::CloneSource fonte = g_dataBase->cloneSource();

    for (auto _ : state) {
        QSemaphore prontas, largada;
        QStringList falhas[kEstacoes];
        int gravadas[kEstacoes] = {};
        QHash<double, double> esperado[kEstacoes];  // half -> net weight confirmed
        auto estacao = [&](int n) {
            bool pronta = false;
            try {
                db::Database propria(db::kDataBase, db::Database::Scope::Thread);
                propria.openClone(fonte);
                Estacao e(QStringLiteral("BENCH%1").arg(n + 1, 2, 10, QLatin1Char('0')));
                pronta = true;
                prontas.release();
                largada.acquire();
                // Neighbouring halves go to different stations.
                for (int k = n; k < meias.size(); k += kEstacoes) {
                    const auto& h = meias[k];
                    e.c->processarCodigo(h.simulated.tagCode);
                    e.c->leituraBalanca(0, true);
                    e.c->leituraBalanca(e.c->valorTara().value_or(0) + h.simulated.weightKg, true);
                    esperado[n].insert(h.idItem, e.c->maquina.Peso_Gravar);
                    e.c->btnConfirmaClick();
                }
                gravadas[n] = e.gravadas;
                falhas[n] = e.falhas;
            } catch (const std::exception& x) {
                falhas[n] << QString::fromUtf8(x.what());
                if (!pronta) prontas.release();
            }
        };
        std::unique_ptr<QThread> threads[kEstacoes];
        for (int n = 0; n < kEstacoes; ++n) {
            threads[n].reset(QThread::create(estacao, n));
            threads[n]->start();
        }
        prontas.acquire(kEstacoes);
        QElapsedTimer relogio;
        relogio.start();
        largada.release(kEstacoes);
        for (auto& t : threads) t->wait();
        const double segundos = double(relogio.nsecsElapsed()) / 1e9;
        state.SetIterationTime(segundos);

        QString erro;
        QHash<double, double> todas;
        for (int n = 0; n < kEstacoes; ++n) {
            if (!falhas[n].isEmpty() && erro.isEmpty()) erro = QStringLiteral("station %1: %2").arg(n + 1).arg(falhas[n].first());
            if (gravadas[n] != kMeiasPorEstacao && erro.isEmpty())
                erro = QStringLiteral("station %1 stored %2 weighings").arg(n + 1).arg(gravadas[n]);
            todas.insert(esperado[n]);
        }
        // What the database holds for every half of the opening.
        QSqlQuery r = g_dataBase->exec(
            QStringLiteral("SELECT i.id_hist_abertura_camara_item, i.peso_liquido,"
                           " (SELECT count(*) FROM zanto_pcp.quarteio q WHERE q.id_hist_abertura_camara_item = i.id_hist_abertura_camara_item"
                           "     AND q.data_estorno IS NULL) vivos,"
                           " (SELECT count(*) FROM zanto_pcp.quarteio q WHERE q.id_hist_abertura_camara_item = i.id_hist_abertura_camara_item"
                           "     AND q.data_estorno IS NOT NULL) estornados"
                           "  FROM zanto_pec.historico_abertura_camara_item i WHERE i.id_historico_abertura_camara = :h"),
            {db::Param(QStringLiteral("h"), db::FieldType::Float, idAbertura)});
        int pesadas = 0, linhas = 0;
        while (r.next()) {
            ++linhas;
            const double id = r.value(0).toDouble();
            const bool pesada = !r.value(1).isNull() && r.value(1).toDouble() != 0;
            const int vivos = r.value(2).toInt(), estornados = r.value(3).toInt();
            pesadas += pesada;
            if (!erro.isEmpty()) continue;
            if (todas.contains(id)) {
                if (!pesada || std::abs(r.value(1).toDouble() - todas.value(id)) > 0.005)
                    erro = QStringLiteral("half %1 lost its weight").arg(id);
                else if (vivos != 3 || estornados != 0)
                    erro = QStringLiteral("half %1 has %2 quarters (%3 reversed)").arg(id).arg(vivos).arg(estornados);
            } else if (pesada || vivos != 0) {
                erro = QStringLiteral("half %1 was weighed by no station").arg(id);
            }
        }
        if (erro.isEmpty() && (linhas != kMeiasAbertura || pesadas != kEstacoes * kMeiasPorEstacao || todas.size() != pesadas))
            erro = QStringLiteral("%1 halves weighed of %2 confirmed").arg(pesadas).arg(todas.size());
        if (erro.isEmpty()
            && g_dataBase->selectValue(QStringLiteral("SELECT data_abertura_camara FROM zanto_pec.historico_abertura_camara WHERE id_historico_abertura_camara = :h"),
                                       {db::Param(QStringLiteral("h"), db::FieldType::Float, idAbertura)}).isNull())
            erro = QStringLiteral("the opening was not stamped");
        if (!erro.isEmpty()) {
            state.SkipWithError(qPrintable(erro));
            break;
        }
        const double porSegundo = kEstacoes * kMeiasPorEstacao / segundos;
        state.counters["halves_per_s"] = porSegundo;
        state.counters["x_plant_pace"] = porSegundo / (kEstacoes / kSegundosPorMeia);
    }
}

// The station of quadroAteLinha, kept from one repetition to the next (each repetition is one
// weighing); its grid model shows the weight column as the entry form does.
struct EstacaoQuadro {
    const Backend* backend = nullptr;
    std::unique_ptr<db::QueryModel> grade;  // before the station, so it goes first
    std::unique_ptr<Estacao> e;
    QList<simulators::DemoStation::Half> pendentes;
    int proxima = 0;
};
EstacaoQuadro g_quadro;

const QString kFormatoPeso = QStringLiteral("##,###,##0.0");

Estacao* estacaoQuadro(const Backend& b)
{
    if (g_quadro.backend == &b && g_ativo == &b) return g_quadro.e.get();
    // Freed on the connection it was built on, before another one replaces it.
    g_quadro = {};
    usar(b);
    g_quadro.backend = &b;
    g_quadro.e = std::make_unique<Estacao>(QStringLiteral("BENCH"));
    Estacao& e = *g_quadro.e;
    e.c->pesagemAutomatica = true;
    g_quadro.grade = std::make_unique<db::QueryModel>(e.itens->Q_Historico_Abertura_Camara_Item);
    g_quadro.grade->setColumns({{QStringLiteral("PESO_LIQUIDO"), {}, false, kFormatoPeso}});
    for (const simulators::DemoStation::Half& h : simulators::DemoStation::halvesOfOpening(e.idAbertura()))
        if (!h.weighed) g_quadro.pendentes << h;
    return &e;
}

// One weighing per repetition, at the plant's order of events: the scale back at zero, the next
// half's tag located, then (timed) its stable frame handed to the controller as the reading pause
// hands it over, with automatic confirmation, until the weighing is committed and the half's row
// of the grid shows the net weight. The first weighing also stamps the opening, as at the plant.
void quadroAteLinha(benchmark::State& state, const Backend& b)
{
    if (b.connection.isEmpty()) {
        state.SkipWithError("backend not available");
        return;
    }
    Estacao* e = estacaoQuadro(b);
    if (e->meias() != kMeiasAbertura) {
        state.SkipWithError("the opening does not hold 2,000 halves");
        return;
    }
    const devices::TParametrizacaoPeriferico& p = e->c->parametro;
    db::Query& itens = *e->itens->Q_Historico_Abertura_Camara_Item;
    for (auto _ : state) {
        if (g_quadro.proxima >= g_quadro.pendentes.size()) {
            state.SkipWithError("no unweighed half left in the opening");
            break;
        }
        const simulators::DemoStation::Half& h = g_quadro.pendentes[g_quadro.proxima++];
        e->c->processarLeituraBalanca(QString::fromLatin1(simulators::SimulatedStation::scaleFrame(p, 0, true)));
        e->linhaLocalizada = -1;
        e->c->processarCodigo(h.simulated.tagCode);
        if (!e->c->maquina.leuEtiqueta || e->linhaLocalizada < 0) {
            state.SkipWithError(qPrintable(QStringLiteral("tag not located: ") + e->falhas.value(0)));
            break;
        }
        const double tara = e->c->valorTara().value_or(0);
        const double bruto = std::round((tara + h.simulated.weightKg) * 1000.0) / 1000.0;
        const QString quadro = QString::fromLatin1(simulators::SimulatedStation::scaleFrame(p, bruto, true));
        const QString esperado = db::QueryModel::formatValue(bruto - tara, kFormatoPeso);
        const int gravadasAntes = e->gravadas;
        const QModelIndex celula = g_quadro.grade->index(e->linhaLocalizada, 0);

        QElapsedTimer relogio;
        relogio.start();
        e->c->processarLeituraBalanca(quadro);
        const QString mostrado = g_quadro.grade->data(celula, Qt::DisplayRole).toString();
        const double segundos = double(relogio.nsecsElapsed()) / 1e9;

        state.SetIterationTime(segundos);
        state.counters["pct_of_frame"] = 100.0 * segundos * 1000.0 / kIntervaloQuadroMs;
        QString erro;
        if (e->gravadas != gravadasAntes + 1 || !e->falhas.isEmpty())
            erro = QStringLiteral("not confirmed: ") + e->falhas.value(0);
        else if (itens.fieldValue(e->linhaLocalizada, itens.fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).index()).toDouble() != h.idItem
                 || mostrado != esperado)
            erro = QStringLiteral("the row shows \"%1\", not \"%2\"").arg(mostrado, esperado);
        else if (std::abs(g_dataBase->selectValue(QStringLiteral("SELECT peso_liquido FROM zanto_pec.historico_abertura_camara_item "
                                                                 "WHERE id_hist_abertura_camara_item = :i"),
                                                  {db::Param(QStringLiteral("i"), db::FieldType::Float, h.idItem)}).toDouble()
                          - (bruto - tara)) > 0.0005)
            erro = QStringLiteral("the weight of half %1 is not stored").arg(h.idItem);
        if (!erro.isEmpty()) {
            state.SkipWithError(qPrintable(erro));
            break;
        }
    }
}

double percentil99(const std::vector<double>& v)
{
    if (v.empty()) return 0;
    std::vector<double> o(v);
    std::sort(o.begin(), o.end());
    const auto k = std::size_t(std::ceil(0.99 * double(o.size()))) - 1;
    return o[std::min(k, o.size() - 1)];
}

} // namespace

BENCHMARK_CAPTURE(localizarEtiqueta, sqlite, g_sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(localizarEtiqueta, postgres, g_pg)->Unit(benchmark::kMicrosecond);
// Each run weighs its halves for good: one run per database.
BENCHMARK(oitoEstacoes)->Name("oitoEstacoes/postgres")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// One weighing per repetition: the aggregates are taken over single weighings.
constexpr int kPesagensQuadro = 200;
BENCHMARK_CAPTURE(quadroAteLinha, sqlite, g_sqlite)
    ->Iterations(1)->Repetitions(kPesagensQuadro)->ComputeStatistics("p99", percentil99)
    ->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(quadroAteLinha, postgres, g_pg)
    ->Iterations(1)->Repetitions(kPesagensQuadro)->ComputeStatistics("p99", percentil99)
    ->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    erp::registerRoutines();
    QTemporaryDir dir;
    preparar(g_sqlite, db::ConnectionUrl::parse(QStringLiteral("sqlite:") + dir.path()), true);
    const QString admin = qEnvironmentVariable("ZANTO_TEST_PG_URL");
    std::unique_ptr<bench::ScratchDatabase> scratch;
    if (!admin.isEmpty()) {
        scratch = std::make_unique<bench::ScratchDatabase>(db::ConnectionUrl::parse(admin));
        preparar(g_pg, scratch->url(), false);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_quadro = {};
    g_dataBase.reset();
    for (Backend* b : {&g_sqlite, &g_pg})
        if (!b->connection.isEmpty()) db::Database::closeConnection(b->connection);
    scratch.reset();
    return 0;
}
