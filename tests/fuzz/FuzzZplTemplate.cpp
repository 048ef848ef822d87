// libFuzzer target: a ZPL template filled with hostile values (carets, tildes, hex indicators,
// markers, invalid text), in the demo hock label or in a template of the input's own, which may
// change the command prefixes and the delimiter. Never a crash; the label is refused (LabelError)
// or, read as the printer reads it under the prefixes in force, it has the same commands with the
// same number of parameters as the template filled with empty values, but for the ^FH a field
// with an escaped value gets: no value adds a command or changes a command's parameters.
#include "labels/LabelError.h"
#include "labels/ZplTemplate.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <utility>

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

// The commands of a label as a printer reads them: each name with the number of delimiters in
// its parameters (field data is not parameters), the ^FH of fields left out.
QVector<std::pair<QString, qsizetype>> comandos(const QString& s)
{
    QChar caret = QLatin1Char('^'), tilde = QLatin1Char('~'), delimiter = QLatin1Char(',');
    QVector<std::pair<QString, qsizetype>> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] != caret && s[i] != tilde) ++i;
    while (i < n) {
        const bool format = s[i] == caret;
        const qsizetype nameLength = i + 1 < n && s[i + 1].toUpper() == QLatin1Char('A') ? 1 : 2;
        const QString name = s.mid(i + 1, nameLength).toUpper();
        i = qMin(n, i + 1 + nameLength);
        const bool data = format && (name == QLatin1String("FD") || name == QLatin1String("FV"));
        qsizetype delimiters = 0;
        for (qsizetype k = i; i < n && s[i] != caret && s[i] != tilde; ++i) {
            if (i == k && name == QLatin1String("CC")) caret = s[i];
            else if (i == k && name == QLatin1String("CT")) tilde = s[i];
            else if (i == k && name == QLatin1String("CD")) delimiter = s[i];
            else if (!data && s[i] == delimiter) ++delimiters;
        }
        if (!(format && name == QLatin1String("FH"))) out.push_back({name, data ? 0 : delimiters});
    }
    return out;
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
    QVector<ColumnText> vazia = linha;
    for (ColumnText& c : vazia)
        c.text.clear();
    const QString esperada = fillZplTemplate(modelo, vazia); // no value: nothing to refuse
    QString etiqueta;
    try {
        etiqueta = fillZplTemplate(modelo, linha);
    } catch (const zanto::labels::LabelError&) {
        return 0;
    }
    if (comandos(etiqueta) != comandos(esperada))
        std::abort();
    return 0;
}
