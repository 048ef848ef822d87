// One template label filled from a row of 50 columns, against the 800 ms pause the generator
// takes after each copy: the filling should stay under 0.1% of it (0.8 ms).
#include "labels/TGeraEtiquetaTesteira.h"
#include "labels/ZplTemplate.h"

#include <benchmark/benchmark.h>

namespace {

using zanto::labels::ColumnText;

void FillFiftyColumns(benchmark::State& state)
{
    QVector<ColumnText> row;
    QString modelo = QStringLiteral("^XA^CI28^LH0,0\n");
    for (int i = 0; i < 50; ++i) {
        const QString nome = QStringLiteral("COLUNA_%1").arg(i, 2, 10, QLatin1Char('0'));
        // Some values carry characters a printer would take as commands.
        const QString valor = i % 10 == 0 ? QStringLiteral("Lote ^%1 ~ descrição").arg(i) : QStringLiteral("Valor %1 da etiqueta").arg(i);
        row.push_back({nome, valor});
        modelo += QStringLiteral("^FO%1,%2^A0N,24,24^FD<<%3>>^FS\n").arg(20 + (i % 2) * 400).arg(20 + (i / 2) * 30).arg(nome);
    }
    modelo += QStringLiteral("^FO20,800^BY2^BCN,80,Y,N,N^FD<<COLUNA_00>>^FS\n^XZ\n");
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QString zpl = zanto::labels::fillZplTemplate(modelo, row);
        bytes += zpl.size();
        benchmark::DoNotOptimize(zpl);
    }
    state.SetBytesProcessed(int64_t(bytes) * 2);
    state.counters["pause_ms"] = zanto::labels::TGeraEtiquetaTesteira::kPausaMs;
    // Share of the pause one label takes, in percent (target: at most 0.1).
    // (seconds per label) / (pause in seconds) * 100, as an inverted rate.
    const double pausa = zanto::labels::TGeraEtiquetaTesteira::kPausaMs / 1000.0;
    state.counters["pct_of_pause"] =
        benchmark::Counter(double(state.iterations()) * pausa / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FillFiftyColumns)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
