/*
 * Decodes escape sequences in one pass, copying other bytes as they are; at the first unknown, cut
 * or malformed escape it stops and returns an empty optional, filling erro, when given, with the
 * column of the escape letter.
 */
#include "devices/Escapes.h"

namespace zanto::devices {

namespace {
// Value of one hexadecimal digit in either case, or -1 so the caller can reject it.
int hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}

std::optional<QByteArray> Escapes::decodificar(QByteArrayView texto, QString* erro)
{
    QByteArray r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c != '\\') {
            r.append(c);
            continue;
        }
        if (i + 1 >= texto.size()) {
            if (erro)
                *erro = QStringLiteral("escape cut at the end of the line");
            return std::nullopt;
        }
        const char e = texto[++i];
        switch (e) {
        case 'r': r.append('\r'); break;
        case 'n': r.append('\n'); break;
        case 't': r.append('\t'); break;
        case '\\': r.append('\\'); break;
        case 'x': {
            const int a = i + 1 < texto.size() ? hex(texto[i + 1]) : -1;
            const int b = i + 2 < texto.size() ? hex(texto[i + 2]) : -1;
            if (a < 0 || b < 0) {
                if (erro)
                    *erro = QStringLiteral("\\x needs two hexadecimal digits (column %1)").arg(i);
                return std::nullopt;
            }
            // Example: text \x1B gives a = 1 and b = 11, so the byte 1 * 16 + 11 = 27; i += 2 then
            // skips both digits.
            r.append(char(a * 16 + b));
            i += 2;
            break;
        }
        default:
            if (erro)
                *erro = QStringLiteral("unknown escape \\%1 (column %2)").arg(QLatin1Char(e)).arg(i);
            return std::nullopt;
        }
    }
    return r;
}

} // namespace zanto::devices
