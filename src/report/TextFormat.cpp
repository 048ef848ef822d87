/*
 * Turns cell values into report text. Numbers go through a section format such as
 * "#,##0.00;(#,##0.00);-" in the given locale; dates, date-times and times go through the same
 * string read as date letters. Parsed splits and reads a format once so a column can reuse it for
 * every row, while the static number and apply build a new Parsed on each call. Values without a
 * format get fixed day/month/year dates and ungrouped numbers.
 */
#include "report/TextFormat.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>

namespace zanto::report {

namespace {

bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    // Bool, Char and strings are not listed, so apply prints them through QVariant::toString.
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isDate(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QTime;
}

} // namespace

QString TextFormat::number(double v, const QString& format, const QLocale& locale)
{
    return Parsed(format, locale).number(v);
}

TextFormat::Parsed::Parsed(const QString& format, const QLocale& locale)
    : m_format(format), m_locale(locale), m_grouped(locale), m_ungrouped(locale)
{
    // Two copies of the locale: one with group separators, for patterns containing ',', and one
    // without.
    m_grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    m_ungrouped.setNumberOptions(QLocale::OmitGroupSeparator);
    // Sections are split at ';': the first for positive values, the second for negatives, the
    // third for zero.
    for (const QString& fmt : format.split(u';')) {
        // Literal text around a digit pattern.
        Section s;
        int first = -1, last = -1;
        for (int i = 0; i < fmt.size(); ++i) {
            const QChar c = fmt[i];
            // ',' and '.' count as pattern only after the first '#' or '0', so punctuation before
            // the digits stays in the prefix.
            if (c == u'#' || c == u'0' || ((c == u',' || c == u'.') && first >= 0)) {
                if (first < 0) first = i;
                last = i;
            }
        }
        // A section without '#' or '0' prints its own text, whatever the value.
        if (first < 0) {
            s.literal = fmt;
            m_sections << s;
            continue;
        }
        s.pattern = true;
        // Trace for "R$ #,##0.00": first is 3, last 10, pattern "#,##0.00", prefix "R$ ", no
        // suffix. That gives decimals 2, minDecimals 2, grouping on, minInt 1.
        const QString pattern = fmt.mid(first, last - first + 1);
        const int dot = int(pattern.indexOf(u'.'));
        const QString intPart = dot < 0 ? pattern : pattern.left(dot);
        const QString decPart = dot < 0 ? QString() : pattern.mid(dot + 1);
        s.decimals = int(decPart.count(u'0') + decPart.count(u'#'));
        s.minDecimals = int(decPart.count(u'0'));
        s.grouping = intPart.contains(u',');
        s.minInt = int(intPart.count(u'0'));
        s.prefix = fmt.left(first);
        s.suffix = fmt.mid(last + 1);
        m_sections << s;
    }
    // The same string is also converted once into a Qt date format, for date values.
    m_qtDate = format.isEmpty() ? QString() : qtDateFormat(format);
}

QString TextFormat::Parsed::section(double v, const Section& s) const
{
    if (!s.pattern) return s.literal;
    const QLocale& loc = s.grouping ? m_grouped : m_ungrouped;
    // Rounded by the locale to s.decimals places.
    QString text = loc.toString(v, 'f', s.decimals);
    // Optional decimals ('#') drop their trailing zeros.
    if (s.decimals > s.minDecimals) {
        const QChar dp = loc.decimalPoint().at(0);
        // Trace: "0.0#" with 1.5 gives "1.50", then "1.5". "0.##" with 2 gives "2.00", then "2.",
        // and the lone point is dropped too, leaving "2".
        int keep = int(text.size());
        const int dpAt = int(text.lastIndexOf(dp));
        while (keep > dpAt + 1 + s.minDecimals && text[keep - 1] == u'0') --keep;
        if (keep == dpAt + 1) keep = dpAt;
        text.truncate(keep);
    }
    // With no '0' before the point, "#.##" prints 0.5 as ".5".
    if (s.minInt == 0 && std::abs(v) < 1 && text.startsWith(u'0')) text.remove(0, 1);
    return s.prefix + text + s.suffix;
}

QString TextFormat::Parsed::number(double v) const
{
    if (m_sections.isEmpty()) return {};
    // A negative value in a second section is formatted by its magnitude, so the sign comes only
    // from that section's text. With "#,##0.00;(#,##0.00)" and an English locale, -1234.5 gives
    // "(1,234.50)". Zero uses the third section only when one exists.
    if (v < 0 && m_sections.size() > 1) return section(-v, m_sections[1]);
    if (v == 0 && m_sections.size() > 2) return section(0, m_sections[2]);
    return section(v, m_sections[0]);
}

QString TextFormat::qtDateFormat(const QString& format)
{
    // Each run of one letter, in any case, becomes one Qt token. All other characters are gathered
    // into quoted literals, with quotes inside doubled.
    QString out, literal;
    bool afterHour = false;
    auto flushLiteral = [&] {
        if (literal.isEmpty()) return;
        out += u'\'' + QString(literal).replace(u'\'', QStringLiteral("''")) + u'\'';
        literal.clear();
    };
    for (int i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        int n = 1;
        while (i + n < format.size() && format[i + n].toLower() == c) ++n;
        QString token;
        switch (c.unicode()) {
        case 'd': token = n >= 4 ? QStringLiteral("dddd") : n == 3 ? QStringLiteral("ddd") : n == 2 ? QStringLiteral("dd") : QStringLiteral("d"); break;
        case 'y': token = n >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy"); break;
        // Hours always become 24-hour H or HH.
        case 'h': token = n >= 2 ? QStringLiteral("HH") : QStringLiteral("H"); afterHour = true; break;
        case 'n': token = n >= 2 ? QStringLiteral("mm") : QStringLiteral("m"); break;
        case 's': token = n >= 2 ? QStringLiteral("ss") : QStringLiteral("s"); break;
        // 'm' means minutes when it follows an hour token and month otherwise. Literals between
        // them do not end that state, but any other date token does. So "dd/mm/yyyy hh:nn:ss"
        // becomes "dd'/'MM'/'yyyy' 'HH':'mm':'ss".
        case 'm':
            if (afterHour) token = n >= 2 ? QStringLiteral("mm") : QStringLiteral("m");
            else token = n >= 4 ? QStringLiteral("MMMM") : n == 3 ? QStringLiteral("MMM") : n == 2 ? QStringLiteral("MM") : QStringLiteral("M");
            break;
        default:
            literal += format.mid(i, n);
            i += n;
            continue;
        }
        if (c != u'h' && c != u'm' && c != u'n' && c != u's') afterHour = false;
        flushLiteral();
        out += token;
        i += n;
    }
    flushLiteral();
    return out;
}

QString TextFormat::dateTime(const QDateTime& v, const QString& format)
{
    return v.toString(qtDateFormat(format));
}

QString TextFormat::apply(const QVariant& value, const QString& format, const QLocale& locale)
{
    return Parsed(format, locale).apply(value);
}

QString TextFormat::Parsed::apply(const QVariant& value) const
{
    if (!value.isValid() || value.isNull()) return {};
    if (isDate(value)) {
        // A date alone is taken at midnight, and a time alone is placed on 30 December 1899.
        QDateTime dt = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
        if (value.typeId() == QMetaType::QTime) dt = QDateTime(QDate(1899, 12, 30), value.toTime());
        if (!m_format.isEmpty()) return dt.toString(m_qtDate);
        // Without a format, a midnight time prints only the date, so a QTime of 00:00 shows as
        // 30/12/1899.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    if (isNumeric(value)) {
        if (!m_format.isEmpty()) return number(value.toDouble());
        // Without a format a number is a code or a key (D.I.A., inconsistency key): grouping
        // would read as decimals here ("2.024.123"). Quantities carry formats of their own.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return m_ungrouped.toString(value.toDouble(), 'g', 15);
        return m_ungrouped.toString(value.toLongLong());
    }
    // Strings, booleans and every other type use QVariant's own text.
    return value.toString();
}

} // namespace zanto::report
