// libFuzzer target: scale frames and packet splitting must never crash,
// never give a non-finite weight, never take a damaged frame as a reading and never hold more
// than their bound.
#include "devices/DivisorPacotes.h"
#include "devices/TBalanca.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

using zanto::devices::DivisorPacotes;
using zanto::devices::TBalanca;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 12)
        return 0;
    // The first bytes configure, the rest is the stream.
    auto s8 = [&](size_t i) { return qint16(int8_t(data[i])); };
    TBalanca b;
    b.setSeparadorDecimal((data[0] & 1) ? u',' : u'.');
    b.setPosicaoCaracterEstabilizacao(s8(1));
    b.setCaracterPesoEstavel(QString(QChar(char16_t(data[2]))));
    b.setPosicaoInicioPeso(s8(3));
    b.setTamanhoPeso(s8(4));
    b.setCasasDecimaisPeso(s8(5));
    b.setUtilizaEstabilizacaoBalanca(data[6] % 3);
    b.setQuantidadeVerificacoesPeso(data[7] % 5);
    b.setTamanhoBuffer((data[8] & 0x80) ? s8(8) & 0x3f : 0);
    b.setFormaEnvioPeso(data[9] & 1);
    b.setPosicaoInicioIndicadorPesagem(s8(10));
    b.setProtocoloCapturaPeso((data[9] & 2) ? 2 : 0);
    b.setUtilizaProtocoloPrt1(data[9] & 4);
    b.setCaracterInicioString(data[11]);

    DivisorPacotes d;
    d.setInicio(QByteArray(1, char(data[11])).repeated(1 + (data[0] >> 7)));
    if (data[0] & 2)
        d.setFim("\r\n");
    else if (data[0] & 4)
        d.setFim(QByteArray(1, char(data[2])));
    d.setIncluirStrings(data[0] & 8);
    d.setLimite(256);

    const QByteArray fluxo(reinterpret_cast<const char*>(data + 12), qsizetype(size - 12));
    // Frames are the stream cut at newlines, like one read each.
    for (const QByteArray& frame : fluxo.split('\n')) {
        const QString texto = QString::fromLatin1(frame);
        b.processarString(texto);
        if (!std::isfinite(b.Peso()))
            std::abort();
        // A frame that could not be read is never a reading, let alone a stable one.
        if (b.QuadroDanificado() && (b.PesoEstavel() || b.StringProcessada()))
            std::abort();
        b.geraStringLeitura(texto);
        if (b.tamanhoAcumulado() > std::max<qsizetype>(TBalanca::LimiteAcumulador, 64) + 1)
            std::abort();
        d.processar(frame);
        if (d.pendente() > d.limite())
            std::abort();
    }
    return 0;
}
