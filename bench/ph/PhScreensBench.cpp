// The pH screens against the bare item query on the same rows, on SQLite and (when
// ZANTO_TEST_PG_URL names a server) PostgreSQL, each in a scratch database:
//  - a chamber of 1,200 halves: the entry form's rows opened; one pH saved and the rows read again
//    at the same position;
//  - a day of 6,000 halves: the filled pH map written to PDF.
// Compare the two sides of a ratio from separate runs (--benchmark_filter): a run after the PDF's
// works on a heap the PDF grew, and the bare fetch then measures half again as slow.
#include "core/U_ZANTO.h"
#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "db/Query.h"
#include "erp/ErpRoutines.h"
#include "erp/ReferenceDatabase.h"
#include "ph/CarcassEntryController.h"
#include "ph/ChamberOpeningController.h"
#include "ph/ChamberOpeningReports.h"
#include "support/ScratchDatabase.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>

using namespace zanto;

namespace {

const QDate kDia(2026, 12, 15);

struct Backend {
    QString connection;
    bool postgres = false;
    int halves = 0;          // halves of the chamber (or of the day) measured
    double idLinha = 0;
    QList<double> aberturas; // openings of the line and day, in list order
};

QTemporaryDir* g_dir;
Backend g_chamberSqlite, g_chamberPg, g_daySqlite, g_dayPg;
// "Data_Base" on the backend being measured; the screens' queries all use that name.
std::unique_ptr<db::Database> g_dataBase;
const Backend* g_ativo = nullptr;

void usar(const Backend& b)
{
    if (g_ativo == &b) return;
    g_dataBase.reset();
    g_dataBase = std::make_unique<db::Database>(QString(db::kDataBase));
    g_dataBase->attach(b.connection);
    // The screens run as the demo's administrator, who may see both companies.
    g_dataBase->session().user = QStringLiteral("ZANTO");
    g_ativo = &b;
}

// A scratch demo plant; the first line's openings of the day created with their halves.
void preparar(Backend& b, const db::ConnectionUrl& url, bool create, int carcacasPorCamara, bool phPreenchido)
{
    b.connection = db::Database::openConnection(url, {}, {}, {}, create);
    b.postgres = url.backend == db::ConnectionUrl::Backend::Postgres;
    {
        db::Database d(QStringLiteral("bench_seed"));
        d.attach(b.connection);
        erp::ReferenceDatabase::create(d);
        erp::DemoOptions o;
        o.userPassword = QStringLiteral("bench-only");
        o.carcassesPerChamber = carcacasPorCamara;
        o.stationName = QStringLiteral("BENCH");
        o.slaughterDate = kDia;
        o.previousDay = false;
        erp::ReferenceDatabase::seedDemo(d, o);
    }
    usar(b);
    db::Query mainTable(db::kDataBase);
    db::UpdateSql upd;
    ph::ChamberOpeningController lista(&mainTable, &upd);
    lista.abrirLinhas();
    lista.setDataAbate(kDia);
    lista.localizar();
    b.idLinha = lista.linhaAtual().toDouble();
    for (mainTable.first(); !mainTable.eof(); mainTable.next()) {
        b.aberturas << mainTable.fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat();
        lista.gerarItens();
    }
    if (phPreenchido) g_dataBase->exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET valor_ph = 5.62"));
}

QString sqlNativo(const QString& sql)
{
    QString n = g_dataBase->dialect().translate(sql)->sql;
    n.replace(db::Dialect::Placeholder, g_ativo->postgres ? QStringLiteral("CAST(? AS numeric)") : QStringLiteral("?"));
    return n;
}

// The item query's own text, run through QSqlQuery for each opening: every column of every row read.
int buscarNu(const QString& nativo, const QList<double>& aberturas)
{
    int linhas = 0;
    for (double id : aberturas) {
        QSqlQuery q(QSqlDatabase::database(g_ativo->connection, false));
        q.setForwardOnly(true);
        q.prepare(nativo);
        q.addBindValue(id);
        q.exec();
        const int colunas = q.record().count();
        while (q.next()) {
            for (int i = 0; i < colunas; ++i) benchmark::DoNotOptimize(q.value(i));
            ++linhas;
        }
    }
    return linhas;
}

// The entry form over the first opening of the day, as the list leaves it.
struct Tela {
    db::Query mainTable{db::kDataBase};
    db::UpdateSql upd;
    ph::ChamberOpeningController lista{&mainTable, &upd};
    std::unique_ptr<ph::CarcassEntryController> itens;
    Tela()
    {
        lista.abrirLinhas();
        lista.setDataAbate(kDia);
        lista.localizar();
        mainTable.first();
        mainTable.edit();
        itens = std::make_unique<ph::CarcassEntryController>(&mainTable, lista.Q_ValidaRegistroExpedidos);
    }
};

bool pronto(benchmark::State& state, const Backend& b)
{
    if (b.connection.isEmpty()) {
        state.SkipWithError("backend not available");
        return false;
    }
    usar(b);
    return true;
}

void abrirItens(benchmark::State& state, const Backend& b)
{
    if (!pronto(state, b)) return;
    Tela t;
    for (auto _ : state) {
        t.itens->abrirItens();
        benchmark::DoNotOptimize(t.itens->Q_Historico_Abertura_Camara_Item->recordCount());
    }
    if (t.itens->Q_Historico_Abertura_Camara_Item->recordCount() != b.halves) state.SkipWithError("unexpected number of halves");
}

void itensNu(benchmark::State& state, const Backend& b)
{
    if (!pronto(state, b)) return;
    Tela t;
    const QString nativo = sqlNativo(t.itens->Q_Historico_Abertura_Camara_Item->sqlText());
    int linhas = 0;
    for (auto _ : state) linhas = buscarNu(nativo, {b.aberturas.first()});
    if (linhas != b.halves) state.SkipWithError("unexpected number of halves");
}

// A pH typed on a row in the middle; the rows come back on that row.
void gravarPh(benchmark::State& state, const Backend& b)
{
    if (!pronto(state, b)) return;
    Tela t;
    t.itens->abrirItens();
    db::Query& q = *t.itens->Q_Historico_Abertura_Camara_Item;
    const int linha = q.recordCount() / 2;
    q.moveTo(linha);
    const double id = q.fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).asFloat();
    t.itens->gravarPH(linha, 5.50); // the first pH stamps the header once
    int n = 0;
    for (auto _ : state) t.itens->gravarPH(linha, (++n % 2) ? 5.61 : 5.72);
    if (q.fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).asFloat() != id || q.recordCount() != b.halves)
        state.SkipWithError("the rows did not come back at the same position");
}

// The least a saved pH costs: the bare update committed, then the bare fetch of the rows.
void gravarNu(benchmark::State& state, const Backend& b)
{
    if (!pronto(state, b)) return;
    Tela t;
    t.itens->abrirItens();
    db::Query& q = *t.itens->Q_Historico_Abertura_Camara_Item;
    q.moveTo(q.recordCount() / 2);
    const double id = q.fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).asFloat();
    const QString nativo = sqlNativo(q.sqlText());
    QSqlDatabase c = QSqlDatabase::database(b.connection, false);
    const QString update = sqlNativo(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET valor_ph = :ph WHERE id_hist_abertura_camara_item = :id"));
    int n = 0;
    for (auto _ : state) {
        c.transaction();
        QSqlQuery u(c);
        u.prepare(update);
        u.addBindValue((++n % 2) ? 5.61 : 5.72);
        u.addBindValue(id);
        u.exec();
        c.commit();
        benchmark::DoNotOptimize(buscarNu(nativo, {b.aberturas.first()}));
    }
}

void mapaPdf(benchmark::State& state, const Backend& b)
{
    if (!pronto(state, b)) return;
    const QString pdf = g_dir->filePath(QStringLiteral("mapa.pdf"));
    for (auto _ : state) ph::gravarPlanilhasPdf(QStringLiteral("filled"), b.idLinha, kDia, pdf);
    if (QFileInfo(pdf).size() < 10000) state.SkipWithError("no PDF written");
}

// The same map's queries and data without painting: where the PDF's time goes.
void mapaSemPdf(benchmark::State& state, const Backend& b)
{
    if (!pronto(state, b)) return;
    module::limparClausulaIn(0);
    for (double id : b.aberturas) module::inserirClausulaIn(0, id);
    for (auto _ : state) {
        ph::ChamberOpeningReports r;
        r.preenchido = 1;
        r.idLinhaProducao = b.idLinha;
        r.dataAbate = kDia;
        r.executar(r.bkpSQL, {}, [](report::Report& rel) { benchmark::DoNotOptimize(&rel); });
    }
}

void diaNu(benchmark::State& state, const Backend& b)
{
    if (!pronto(state, b)) return;
    Tela t;
    const QString nativo = sqlNativo(t.itens->Q_Historico_Abertura_Camara_Item->sqlText());
    int linhas = 0;
    for (auto _ : state) linhas = buscarNu(nativo, b.aberturas);
    if (linhas != b.halves) state.SkipWithError("unexpected number of halves");
}

} // namespace

BENCHMARK_CAPTURE(abrirItens, sqlite, g_chamberSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(itensNu, sqlite, g_chamberSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gravarPh, sqlite, g_chamberSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gravarNu, sqlite, g_chamberSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(abrirItens, postgres, g_chamberPg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(itensNu, postgres, g_chamberPg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gravarPh, postgres, g_chamberPg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gravarNu, postgres, g_chamberPg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mapaPdf, sqlite, g_daySqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mapaSemPdf, sqlite, g_daySqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(diaNu, sqlite, g_daySqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mapaPdf, postgres, g_dayPg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mapaSemPdf, postgres, g_dayPg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(diaNu, postgres, g_dayPg)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    erp::registerRoutines();
    g_dir = new QTemporaryDir;
    QDir().mkpath(g_dir->filePath(QStringLiteral("camara")));
    QDir().mkpath(g_dir->filePath(QStringLiteral("dia")));
    // 600 carcasses per chamber: 1,200 halves in the first; 1,000: a day of 6,000 halves on the first line.
    g_chamberSqlite.halves = 1200;
    g_daySqlite.halves = 6000;
    preparar(g_chamberSqlite, db::ConnectionUrl::parse(QStringLiteral("sqlite:") + g_dir->filePath(QStringLiteral("camara"))), true, 600, false);
    preparar(g_daySqlite, db::ConnectionUrl::parse(QStringLiteral("sqlite:") + g_dir->filePath(QStringLiteral("dia"))), true, 1000, true);
    const QString admin = qEnvironmentVariable("ZANTO_TEST_PG_URL");
    std::vector<std::unique_ptr<bench::ScratchDatabase>> scratch;
    if (!admin.isEmpty()) {
        const db::ConnectionUrl adminUrl = db::ConnectionUrl::parse(admin);
        for (auto [b, n, ph] : {std::tuple{&g_chamberPg, 600, false}, std::tuple{&g_dayPg, 1000, true}}) {
            scratch.push_back(std::make_unique<bench::ScratchDatabase>(adminUrl));
            b->halves = n == 600 ? 1200 : 6000;
            preparar(*b, scratch.back()->url(), false, n, ph);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_dataBase.reset();
    for (Backend* b : {&g_chamberSqlite, &g_daySqlite, &g_chamberPg, &g_dayPg})
        if (!b->connection.isEmpty()) db::Database::closeConnection(b->connection);
    scratch.clear();
    delete g_dir;
    return 0;
}
