// Query against a bare QSqlQuery: open and fetch 2,000 rows of a five-table join.
// PostgreSQL runs when ZANTO_TEST_PG_URL names a server (a scratch database is created there).
#include "db/Database.h"
#include "db/Query.h"
#include "erp/ErpRoutines.h"
#include "erp/ReferenceDatabase.h"
#include "support/ScratchDatabase.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>

using namespace zanto;

namespace {

// Both benchmarks run this join on the same rows in the same order. The Query side passes it as
// written, with its named :emp. fetchBare uses the dialect-translated copy kept in
// Backend::nativeSql.
const char* kJoin =
    "select r.id_registro_abate, r.sequencia_abate, r.data_abate, r.cracha, l.sequencia, o.numero_ordem, o.data_abate data_ordem,\n"
    "       c.peso1, c.peso2, d.numero_dia\n"
    "  from zanto_pec.registro_abate r, zanto_pec.lote_abate l, zanto_pec.ordem_compra_gado o, zanto_pec.carcaca_pesagem c, zanto_pec.dia d\n"
    " where l.id_lote_abate = r.id_lote_abate and o.id_ordem_compra_gado = l.id_ordem_compra_gado\n"
    "   and c.id_carcaca_pesagem = r.id_carcaca_pesagem and d.id_dia = r.id_dia and r.codigo_empresa >= :emp\n"
    " order by r.id_registro_abate";

// Per-engine state filled by prepare. A null database marks an engine that was never prepared, and
// both benchmarks then skip it.
struct Backend {
    QString connection;
    // kJoin translated once for this engine, with positional parameters, so fetchBare pays no
    // translation cost inside its loop.
    QString nativeSql;
    std::unique_ptr<db::Database> database;
    int rows = 0; // slaughtered carcasses of the seed: what both sides must fetch
};

QTemporaryDir* g_dir;
Backend g_sqlite, g_pg;

void prepare(Backend& b, const db::ConnectionUrl& url, bool create, const QString& name)
{
    b.connection = db::Database::openConnection(url, {}, {}, {}, create);
    b.database = std::make_unique<db::Database>(name);
    b.database->attach(b.connection);
    erp::ReferenceDatabase::create(*b.database);
    erp::DemoOptions o;
    o.userPassword = QStringLiteral("bench-only");
    o.carcassesPerChamber = 400; // 5 chambers: 2,000 carcasses on the day, plus the worked day before
    o.stationName = QStringLiteral("BENCH");
    erp::ReferenceDatabase::seedDemo(*b.database, o);
    QString sql = QString::fromLatin1(kJoin);
    b.nativeSql = b.database->dialect().translate(sql)->sql;
    // Each dialect placeholder becomes a numeric-cast ?. SQLite then drops the cast again, leaving
    // a bare ? for the one value fetchBare binds.
    b.nativeSql.replace(db::Dialect::Placeholder, QStringLiteral("CAST(? AS numeric)"));
    if (b.database->dialect().kind() == db::DialectKind::Sqlite) b.nativeSql.replace(QStringLiteral("CAST(? AS numeric)"), QStringLiteral("?"));
    // The same filter with the bound value 1 written in, so the expected count follows the seed
    // rather than a fixed 2,000.
    b.rows = b.database->selectValue(QStringLiteral("SELECT count(*) FROM zanto_pec.registro_abate WHERE codigo_empresa >= 1")).toInt();
}

void fetchQuery(benchmark::State& state, Backend& b)
{
    if (!b.database) {
        state.SkipWithError("backend not available");
        return;
    }
    for (auto _ : state) {
        // The query is built anew each iteration, so construction, parameter binding and open all
        // fall inside the timed loop.
        db::Query q(b.database->databaseName());
        q.sql() << QString::fromLatin1(kJoin);
        q.paramByName(QStringLiteral("emp")).setAsFloat(1);
        q.open();
        double sum = 0;
        // Column 7 is c.peso1 in select order. Summing it and handing the sum to DoNotOptimize
        // keeps the reads from being dropped.
        for (q.first(); !q.eof(); q.next()) sum += q.field(7).asFloat();
        benchmark::DoNotOptimize(sum);
        if (q.recordCount() != b.rows) state.SkipWithError("not every carcass fetched");
    }
}

void fetchBare(benchmark::State& state, Backend& b)
{
    if (!b.database) {
        state.SkipWithError("backend not available");
        return;
    }
    for (auto _ : state) {
        // Passing false takes the connection prepare opened without opening it again.
        QSqlQuery q(QSqlDatabase::database(b.connection, false));
        q.setForwardOnly(true);
        q.prepare(b.nativeSql);
        q.addBindValue(1.0);
        q.exec();
        double sum = 0;
        int rows = 0;
        while (q.next()) {
            // All ten selected columns are read on every row, not only peso1, so the baseline
            // fetches whole rows.
            for (int i = 0; i < 10; ++i) benchmark::DoNotOptimize(q.value(i));
            sum += q.value(7).toDouble();
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
        if (rows != b.rows) state.SkipWithError("not every carcass fetched");
    }
}

} // namespace

// These are registered before main runs. The captured globals are only read when
// RunSpecifiedBenchmarks calls the functions, which happens after prepare.
BENCHMARK_CAPTURE(fetchQuery, sqlite, g_sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fetchBare, sqlite, g_sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fetchQuery, postgres, g_pg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fetchBare, postgres, g_pg)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    erp::registerRoutines();
    g_dir = new QTemporaryDir;
    prepare(g_sqlite, db::ConnectionUrl::parse(QStringLiteral("sqlite:") + g_dir->path()), true, QStringLiteral("bench_sqlite"));
    const QString admin = qEnvironmentVariable("ZANTO_TEST_PG_URL");
    std::unique_ptr<bench::ScratchDatabase> scratch;
    // Without the variable, g_pg keeps a null database and both postgres benchmarks skip.
    if (!admin.isEmpty()) {
        scratch = std::make_unique<bench::ScratchDatabase>(db::ConnectionUrl::parse(admin));
        prepare(g_pg, scratch->url(), false, QStringLiteral("bench_pg"));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Each Database is released before its connection is closed. The scratch PostgreSQL database
    // is released after that, and the temporary directory holding the SQLite file goes last.
    for (Backend* b : {&g_sqlite, &g_pg}) {
        if (!b->database) continue;
        b->database.reset();
        db::Database::closeConnection(b->connection);
    }
    scratch.reset();
    delete g_dir;
    return 0;
}
