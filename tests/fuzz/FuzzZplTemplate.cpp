// libFuzzer target: a ZPL template filled with hostile values (carets, tildes, hex indicators,
// markers, invalid text), in the demo hock label or in a template of the input's own. Never a
// crash, and a value never becomes a command: the label has no more carets and tildes than its
// template, but for the ^FH a field with an escaped value gets.
#include "labels/ZplTemplate.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

using zanto::labels::ColumnText;
using zanto::labels::fillZplTemplate;

namespace {

const char* const kEtiqueta =
    "^XA^CI28^LH0,0\n"
    "^FO30,30^A0N,36,36^FD<<NOME_EMPRESA>> SIF <<SIF>>^FS\n"
    "^FO30,80^FH\\^A0N,28,28^FDLote <<LOTE>> \\5E <<unicode banda>>^FS\n"
    "^FO30,120^A0N,28,28^FD<<DESCRICAO_PECA>>  <<PESO_LIQUIDO>> kg^FS\n"
    "^FO<<SIF>>,160^BY2^BCN,80,Y,N,N^FD<<CODIGO_CARCACA>>^FS\n"
    "^FT30,250^FH^FV_7E <<Lote>>^FS^XZ\n";

qsizetype comandos(const QString& s) { return s.count(QLatin1Char('^')) + s.count(QLatin1Char('~')); }

qsizetype campos(const QString& s)
{
    return s.count(QLatin1String("^FD"), Qt::CaseInsensitive) + s.count(QLatin1String("^FV"), Qt::CaseInsensitive);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the template; the rest is NUL-separated: the template of the
    // input's own first, then NAME=VALUE columns (or, with the demo label, values in the
    // order of its columns).
    const bool proprio = data[0] & 1;
    const QStringList partes =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split(QChar(0));
    static const QStringList nomes{QStringLiteral("NOME_EMPRESA"), QStringLiteral("SIF"), QStringLiteral("LOTE"),
                                   QStringLiteral("BANDA"), QStringLiteral("DESCRICAO_PECA"), QStringLiteral("PESO_LIQUIDO"),
                                   QStringLiteral("CODIGO_CARCACA")};
    const QString modelo = proprio ? partes.value(0) : QString::fromLatin1(kEtiqueta);
    QVector<ColumnText> linha;
    for (qsizetype i = proprio ? 1 : 0, k = 0; i < partes.size(); ++i, ++k) {
        if (proprio)
            linha.push_back({partes[i].section(QLatin1Char('='), 0, 0), partes[i].section(QLatin1Char('='), 1)});
        else
            linha.push_back({nomes[k % nomes.size()], partes[i]});
    }
    const QString etiqueta = fillZplTemplate(modelo, linha);
    if (comandos(etiqueta) > comandos(modelo) + campos(modelo))
        std::abort();
    return 0;
}
