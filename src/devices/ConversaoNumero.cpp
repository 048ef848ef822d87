/*
 * Parses a number written with a given decimal separator, strictly: an optional sign, digits, the
 * separator followed by digits, and an optional exponent, surrounded only by spaces or tabs. The
 * text is rebuilt in C form and given to std::from_chars. Empty text, leftover characters, a range
 * error or a non-finite result give no value.
 */
#include "devices/ConversaoNumero.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <string>

namespace zanto::devices {

namespace {
bool branco(QChar c) { return c == u' ' || c == u'\t'; }
bool digito(QChar c) { return c >= u'0' && c <= u'9'; }
}

std::optional<double> ConversaoNumero::converter(QStringView texto, QChar separadorDecimal)
{
    qsizetype ini = 0, fim = texto.size();
    while (ini < fim && branco(texto[ini]))
        ++ini;
    while (fim > ini && branco(texto[fim - 1]))
        --fim;
    if (ini == fim)
        return std::nullopt;

    // Rebuild in the C form so that from_chars does the rounding.
    std::string c;
    c.reserve(size_t(fim - ini));
    qsizetype i = ini;
    if (texto[i] == u'+' || texto[i] == u'-')
        c.push_back(char(texto[i++].unicode()));
    int digitos = 0;
    while (i < fim && digito(texto[i])) {
        c.push_back(char(texto[i++].unicode()));
        ++digitos;
    }
    if (i < fim && texto[i] == separadorDecimal) {
        c.push_back('.');
        ++i;
        while (i < fim && digito(texto[i])) {
            c.push_back(char(texto[i++].unicode()));
            ++digitos;
        }
    }
    // At least one digit is needed before or after the separator, so "-" alone fails while ",5"
    // with a comma separator gives 0.5.
    if (digitos == 0)
        return std::nullopt;
    if (i < fim && (texto[i] == u'e' || texto[i] == u'E')) {
        c.push_back('e');
        ++i;
        if (i < fim && (texto[i] == u'+' || texto[i] == u'-'))
            c.push_back(char(texto[i++].unicode()));
        int expoente = 0;
        while (i < fim && digito(texto[i])) {
            c.push_back(char(texto[i++].unicode()));
            ++expoente;
        }
        // An exponent marker must have digits after it, so "1e" fails.
        if (expoente == 0)
            return std::nullopt;
    }
    // Any other character makes the whole text fail, so "1.234,5" with comma decimals returns
    // nothing.
    if (i != fim)
        return std::nullopt;

    const char* p = c.data();
    // from_chars does not accept a leading plus, so it is skipped.
    if (*p == '+')
        ++p;
    double valor = 0;
    const auto r = std::from_chars(p, c.data() + c.size(), valor);
    if (r.ec != std::errc() || r.ptr != c.data() + c.size() || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

QChar ConversaoNumero::separadorLocal()
{
    const QString p = QLocale().decimalPoint();
    // Falls back to a dot when the locale reports no decimal point.
    return p.isEmpty() ? QChar(u'.') : p.front();
}

} // namespace zanto::devices
