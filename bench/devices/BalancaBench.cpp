// Frames per second of processarString against what a 115,200-baud line can carry.
#include "devices/DivisorPacotes.h"
#include "devices/TBalanca.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

using zanto::devices::DivisorPacotes;
using zanto::devices::TBalanca;

namespace {

// 115,200 baud, 10 bits a byte on the wire.
constexpr double BytesPorSegundoLinha = 11520.0;

// frames/s divides the iteration count by elapsed seconds. x_line multiplies it by the frame's
// bytes over the line's 11,520 bytes a second. For example, a 9-byte frame lets the line carry
// 1,280 frames/s, so a decoder at 1,280,000 frames/s reports 1,000.
void reportarLinha(benchmark::State& state, qsizetype bytesPorQuadro)
{
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // How many times the line rate the decoder keeps up with.
    state.counters["x_line"] = benchmark::Counter(double(state.iterations()) * double(bytesPorQuadro)
                                                      / BytesPorSegundoLinha,
                                                  benchmark::Counter::kIsRate);
}

void BM_processarString_posicional(benchmark::State& state)
{
    TBalanca b;
    b.setSeparadorDecimal(u'.');
    b.setPosicaoCaracterEstabilizacao(2);
    b.setCaracterPesoEstavel(QStringLiteral("S"));
    b.setPosicaoInicioPeso(3);
    b.setTamanhoPeso(6);
    b.setCasasDecimaisPeso(3);
    b.setQuantidadeVerificacoesPeso(3);
    // The four frames are: stable, flagged M, one with a letter among the digits, and a second
    // stable value. The mask i++ & 3 cycles through them only because there are exactly four.
    const QStringList quadros = {QStringLiteral("\x02S012000\r"), QStringLiteral("\x02M012350\r"),
                                 QStringLiteral("\x02S01A000\r"), QStringLiteral("\x02S250000\r")};
    qsizetype i = 0;
    for (auto _ : state) {
        b.processarString(quadros[i++ & 3]);
        benchmark::DoNotOptimize(b.Peso());
    }
    // All four frames are 9 characters, so the first one's size stands for each.
    reportarLinha(state, quadros.front().size());
}
BENCHMARK(BM_processarString_posicional);

void BM_processarString_colchetes(benchmark::State& state)
{
    TBalanca b;
    b.setSeparadorDecimal(u'.');
    b.setProtocoloCapturaPeso(2);
    // This frame is 11 characters, so the line's limit here is about 1,047 frames/s.
    const QString quadro = QStringLiteral("[001.250]\r\n");
    for (auto _ : state) {
        b.processarString(quadro);
        benchmark::DoNotOptimize(b.Peso());
    }
    reportarLinha(state, quadro.size());
}
BENCHMARK(BM_processarString_colchetes);

// The whole serial path: split a stream of frames, then decode each.
void BM_divisor_e_processarString(benchmark::State& state)
{
    TBalanca b;
    b.setSeparadorDecimal(u'.');
    b.setPosicaoCaracterEstabilizacao(2);
    b.setCaracterPesoEstavel(QStringLiteral("S"));
    b.setPosicaoInicioPeso(3);
    b.setTamanhoPeso(6);
    b.setCasasDecimaisPeso(3);
    DivisorPacotes d;
    d.setInicio("\x02");
    d.setFim("\r");
    d.setIncluirStrings(true);
    // Each read holds eight frames. The counters below count frames split by the divider, not
    // iterations.
    const QByteArray leitura = QByteArray("\x02S012000\r").repeated(8);
    qint64 quadros = 0;
    for (auto _ : state) {
        // Each packet is decoded as Latin-1, so every byte becomes one character of the frame.
        for (const QByteArray& p : d.processar(leitura)) {
            b.processarString(QString::fromLatin1(p));
            ++quadros;
        }
        benchmark::DoNotOptimize(b.Peso());
    }
    state.counters["frames/s"] = benchmark::Counter(double(quadros), benchmark::Counter::kIsRate);
    state.counters["x_line"] = benchmark::Counter(double(quadros) * 10.0 / BytesPorSegundoLinha,
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_divisor_e_processarString);

} // namespace

BENCHMARK_MAIN();
