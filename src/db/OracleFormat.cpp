/*
 * Reproduces Oracle's TO_CHAR output in C++ for numbers and dates, as plain text or through a
 * format mask. The three functions share no state, and each is a pure function of its arguments.
 * The number formatter splits the mask at its first decimal mark and counts digit slots on each
 * side. It then rounds the value to the fractional slot count and fills the integer part from
 * right to left. Last it places the sign and appends the decimal mark and fraction, trimming under
 * FM. The date formatter walks the mask, matching the longest token at each position and copying
 * anything else through.
 */
#include "db/OracleFormat.h"

#include <QLocale>
#include <cmath>

namespace zanto::db {

QString oracleNumberText(double v)
{
    // Negative zero compares equal to 0, so it also yields "0" and never "-0".
    if (v == 0) return QStringLiteral("0");
    // Ten fixed decimals round away anything finer; trailing zeros are stripped only when a point
    // is present, so 100 keeps its zeros, and 1.25 goes "1.2500000000" to "1.25".
    QString s = QString::number(v, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    // Oracle writes 0.5 as ".5".
    if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
    // At this point 0.5 has become ".5", -0.5 "-.5" and 12.50 "12.5".
    return s;
}

QString oracleNumberToChar(double value, const QString& formatIn, QChar decimal, QChar group)
{
    QString fmt = formatIn;
    bool fm = false;
    // The FM prefix is matched in any case and removed before the mask is scanned, so it never
    // counts as a mask character.
    if (fmt.startsWith(QLatin1String("FM"), Qt::CaseInsensitive)) { fm = true; fmt = fmt.mid(2); }
    int decPos = -1;
    // The first D (either case) or '.' splits the mask; a later one is treated as an ordinary
    // fractional character.
    for (int i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i].toUpper();
        if (c == QLatin1Char('D') || c == QLatin1Char('.')) { decPos = i; break; }
    }
    const QString intFmt = decPos < 0 ? fmt : fmt.left(decPos);
    const QString fracFmt = decPos < 0 ? QString() : fmt.mid(decPos + 1);
    int intSlots = 0, fracSlots = 0;
    // Only '0' and '9' are digit slots; G, ',' and any other character take no digit.
    for (QChar c : intFmt) if (c == QLatin1Char('0') || c == QLatin1Char('9')) ++intSlots;
    for (QChar c : fracFmt) if (c == QLatin1Char('0') || c == QLatin1Char('9')) ++fracSlots;

    const bool negative = value < 0;
    // Rounding happens here: the absolute value is printed with exactly fracSlots decimals, so
    // each fractional slot later gets one digit.
    const QString digits = QString::number(std::fabs(value), 'f', fracSlots);
    QString intDigits = digits.section(QLatin1Char('.'), 0, 0);
    QString fracDigits = fracSlots > 0 ? digits.section(QLatin1Char('.'), 1, 1) : QString();
    // A lone leading zero is dropped when there is a fraction or no integer slot: 0.5 with "9.99"
    // gives digits "0.50", an empty integer part, and finally "  .50".
    if (intDigits == QLatin1String("0") && (fracSlots > 0 || intSlots == 0)) intDigits.clear();
    // Too many integer digits fill the whole width with '#': 1234 with "999" gives "####", one
    // longer than the mask for the sign position.
    if (intDigits.size() > intSlots) return QString(fmt.size() + 1, QLatin1Char('#'));

    // Integer part, right to left; zeros are forced from the leftmost '0' of the mask onwards.
    int firstZero = intFmt.indexOf(QLatin1Char('0'));
    // Positions at or right of the leftmost '0' are padded with '0' instead of blanks: 5 with
    // "0999" gives "0005", then " 0005" with the sign blank.
    QString out;
    int di = intDigits.size() - 1;
    QString intOut;
    for (int i = intFmt.size() - 1; i >= 0; --i) {
        const QChar c = intFmt[i].toUpper();
        if (c == QLatin1Char('0') || c == QLatin1Char('9')) {
            if (di >= 0) intOut.prepend(intDigits[di--]);
            else if (firstZero >= 0 && i >= firstZero) intOut.prepend(QLatin1Char('0'));
            else intOut.prepend(QLatin1Char(' '));
        } else if (c == QLatin1Char('G') || c == QLatin1Char(',')) {
            // A separator shows only when a digit stands to its left.
            const bool anyDigitLeft = di >= 0 || (firstZero >= 0 && i > firstZero);
            // 1234 with "9G999" gives "1" + group + "234"; 12 with the same mask has no digit left
            // of G, so a blank stands there and the result is "    12".
            intOut.prepend(anyDigitLeft ? (c == QLatin1Char('G') ? group : QLatin1Char(',')) : QLatin1Char(' '));
        } else {
            // Any other mask character is copied as written, keeping its original case.
            intOut.prepend(intFmt[i]);
        }
    }
    // Zero with an all-9 mask and no decimals still prints one zero.
    if (intSlots > 0 && fracSlots == 0 && intDigits.isEmpty() && !intOut.contains(QLatin1Char('0')))
        intOut[intOut.size() - 1] = QLatin1Char('0');
    // The sign sits right before the first digit; a positive number leaves a blank in front.
    if (negative) {
        int f = 0;
        while (f < intOut.size() && intOut[f] == QLatin1Char(' ')) ++f;
        // -12 with "9999": intOut is "  12", so the sign lands after the blanks as "  -12"; the
        // positive case also adds one character, so both widths are the mask width plus one.
        out = intOut.left(f) + QLatin1Char('-') + intOut.mid(f);
    } else {
        out = QLatin1Char(' ') + intOut;
    }

    if (decPos >= 0) {
        // D stands for the caller's decimal character, while a literal '.' always prints '.'.
        out += fmt[decPos].toUpper() == QLatin1Char('D') ? decimal : QLatin1Char('.');
        QString fracOut;
        int fi = 0;
        for (QChar c : fracFmt) {
            // Each mask character adds exactly one character to fracOut, so fracOut and fracFmt
            // stay the same length, which the FM loop below relies on.
            if (c == QLatin1Char('0') || c == QLatin1Char('9')) fracOut += fi < fracDigits.size() ? fracDigits[fi++] : QLatin1Char('0');
            else fracOut += c;
        }
        if (fm) {
            // Fill mode drops trailing zeros that stand in '9' positions.
            int k = fracFmt.size() - 1;
            // The scan stops at the first non-'9' mask character or nonzero digit: 1.5 with
            // "FM9.99" gives fraction "50", which becomes "5", and the result is "1.5".
            while (k >= 0 && fracFmt[k] == QLatin1Char('9') && fracOut.endsWith(QLatin1Char('0'))) {
                fracOut.chop(1);
                --k;
            }
        }
        out += fracOut;
    }
    // FM also removes the sign blank and leading padding.
    if (fm) out = out.trimmed();
    return out;
}

QString oracleDateToChar(const QDateTime& dt, const QString& fmt)
{
    QString out;
    const QDate d = dt.date();
    const QTime t = dt.time();
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    int i = 0;
    // Tokens are matched on an upper-case copy so mask letters work in any case, while characters
    // that are copied through come from the original text.
    const QString up = fmt.toUpper();
    // Tokens are tried longest first: YYYY before YY, HH24 and HH12 before HH. Both HH and HH12
    // print hour 0 as 12 and hour 13 as 01. Text that matches no token, such as the letters of
    // "MON", is copied one character at a time.
    while (i < fmt.size()) {
        auto starts = [&](const char* s) { return up.mid(i).startsWith(QLatin1String(s)); };
        // Double-quoted text is copied without its quotes; an unterminated quote runs to the end
        // of the mask.
        if (fmt[i] == QLatin1Char('"')) {
            const int end = fmt.indexOf(QLatin1Char('"'), i + 1);
            out += fmt.mid(i + 1, (end < 0 ? fmt.size() : end) - i - 1);
            i = end < 0 ? fmt.size() : end + 1;
        } else if (starts("YYYY")) { out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')); i += 4; }
        else if (starts("YY")) { out += two(d.year() % 100); i += 2; }
        else if (starts("MM")) { out += two(d.month()); i += 2; }
        else if (starts("DD")) { out += two(d.day()); i += 2; }
        else if (starts("HH24")) { out += two(t.hour()); i += 4; }
        else if (starts("HH12")) { out += two(t.hour() % 12 == 0 ? 12 : t.hour() % 12); i += 4; }
        else if (starts("HH")) { out += two(t.hour() % 12 == 0 ? 12 : t.hour() % 12); i += 2; }
        else if (starts("MI")) { out += two(t.minute()); i += 2; }
        else if (starts("SS")) { out += two(t.second()); i += 2; }
        else { out += fmt[i]; ++i; }
    }
    return out;
}

} // namespace zanto::db
