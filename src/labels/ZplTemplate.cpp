#include "labels/ZplTemplate.h"

#include "labels/LabelError.h"

#include "core/U_ZANTO.h"

#include <QCoreApplication>

namespace zanto::labels {

namespace {

struct Piece {
    QString text;
    bool value = false;
    QString upper; // template pieces: the text in upper case, searched for markers in any case
    int column = -1; // values: the column of the row it came from
};

bool containsInTemplate(const QVector<Piece>& pieces, const QString& marker)
{
    for (const Piece& p : pieces)
        if (!p.value && p.text.contains(marker, Qt::CaseSensitive)) return true;
    return false;
}

void replaceInTemplate(QVector<Piece>& pieces, const QString& marker, const QString& value, int column)
{
    const QString markerUpper = marker.toUpper();
    QVector<Piece> out;
    out.reserve(pieces.size() + 8);
    for (const Piece& p : pieces) {
        if (p.value) {
            out << p;
            continue;
        }
        // Same length as the text for the markers' characters, so positions carry over.
        const bool mesmoTamanho = p.upper.size() == p.text.size();
        int from = 0;
        for (;;) {
            const int at = int(mesmoTamanho ? p.upper.indexOf(markerUpper, from) : p.text.indexOf(marker, from, Qt::CaseInsensitive));
            if (at < 0) break;
            if (at > from) out << Piece{p.text.mid(from, at - from), false, p.upper.mid(from, at - from)};
            out << Piece{value, true, {}, column};
            from = at + int(marker.size());
        }
        if (from == 0) {
            out << p;
            continue;
        }
        if (from < p.text.size()) out << Piece{p.text.mid(from), false, p.upper.mid(from)};
    }
    pieces = std::move(out);
}

QString hexEscape(QChar c, QChar indicator)
{
    QString r;
    for (const char b : QString(c).toUtf8())
        r += indicator + QString::asprintf("%02X", uchar(b));
    return r;
}

// The characters in force at a point of a label: ^CC, ^CT and ^CD (or their ~ forms) change them.
struct Prefixes {
    QChar caret = QLatin1Char('^');
    QChar tilde = QLatin1Char('~');
    QChar delimiter = QLatin1Char(',');
    bool starts(QChar c) const { return c == caret || c == tilde; }
};

// Writes the values of the filled text so that the printer prints them as they are, under the
// prefixes the template has set at each point; `owner` gives each character's column (-1: template).
QString protectValues(const QString& text, const QVector<int>& owner, const QVector<ColumnText>& row)
{
    const auto refuse = [&](qsizetype at, const QString& command, QChar separator) {
        const QString field = row.at(owner[at]).name;
        if (command.isEmpty())
            throw LabelError(QCoreApplication::translate("zanto::labels::ZplTemplate",
                                                         "O valor do campo %1 está antes do primeiro comando ZPL do layout e contém o prefixo \"%2\": a etiqueta não foi impressa.")
                                 .arg(field, QString(separator)));
        if (separator.isNull())
            throw LabelError(QCoreApplication::translate("zanto::labels::ZplTemplate",
                                                         "O valor do campo %1 forma o nome de um comando ZPL do layout (%2): a etiqueta não foi impressa.")
                                 .arg(field, command));
        throw LabelError(QCoreApplication::translate("zanto::labels::ZplTemplate",
                                                     "O valor do campo %1 está nos parâmetros do comando ZPL %2 do layout e contém o separador \"%3\": a etiqueta não foi impressa.")
                             .arg(field, command, QString(separator)));
    };
    const auto fromValue = [&](qsizetype k) { return owner[k] >= 0; };
    Prefixes p;
    bool fieldHasFh = false;
    QChar indicator = QLatin1Char('_');
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (fromValue(i) || !p.starts(c)) {
            // Only before the template's first command: a prefix here would start one.
            if (fromValue(i) && p.starts(c)) refuse(i, QString(), c);
            out += c;
            ++i;
            continue;
        }
        // A command of the template: its name is two characters (one for the font command A).
        const qsizetype nameLength = i + 1 < n && text[i + 1].toUpper() == QLatin1Char('A') ? 1 : 2;
        const qsizetype nameEnd = qMin(n, i + 1 + nameLength);
        const QString name = text.mid(i + 1, nameEnd - i - 1).toUpper();
        const QString command = c + name;
        for (qsizetype k = i + 1; k < nameEnd; ++k)
            if (fromValue(k)) refuse(k, QString(c) + text.mid(i + 1, nameEnd - i - 1), QChar());
        const bool format = c == p.caret;
        if (format && (name == QLatin1String("FD") || name == QLatin1String("FV"))) {
            // The field data runs to the template's next command.
            qsizetype end = nameEnd;
            while (end < n && !(!fromValue(end) && p.starts(text[end]))) ++end;
            qsizetype trigger = -1; // the first value character that needs the escape
            for (qsizetype k = nameEnd; k < end && trigger < 0; ++k)
                if (fromValue(k) && (p.starts(text[k]) || (fieldHasFh && text[k] == indicator))) trigger = k;
            const bool needed = trigger >= 0;
            if (needed && !fieldHasFh) out += p.caret + QStringLiteral("FH");
            out += QStringView(text).mid(i, nameEnd - i);
            for (qsizetype k = nameEnd; k < end; ++k) {
                const QChar d = text[k];
                const bool value = fromValue(k);
                // Once ^FH is added, the template's own indicators must print as they did.
                const bool escape = needed && ((value && (p.starts(d) || d == indicator)) || (!value && !fieldHasFh && d == indicator));
                if (!escape) {
                    out += d;
                    continue;
                }
                // A prefix that is the indicator or a hex digit would turn the escape into a command.
                const QString escaped = hexEscape(d, indicator);
                for (const QChar e : escaped)
                    if (p.starts(e)) refuse(trigger, command, text[trigger]);
                out += escaped;
            }
            i = end;
            continue;
        }
        // Parameters run to the template's next command; a value there may hold no separator,
        // and may not choose a prefix or the delimiter at all.
        out += QStringView(text).mid(i, nameEnd - i);
        const bool changesPrefix =
            name == QLatin1String("CC") || name == QLatin1String("CT") || name == QLatin1String("CD");
        const bool fieldHex = format && name == QLatin1String("FH");
        if (fieldHex) {
            fieldHasFh = true;
            indicator = QLatin1Char('_');
        }
        qsizetype k = nameEnd;
        for (; k < n && !(!fromValue(k) && p.starts(text[k])); ++k) {
            const QChar d = text[k];
            if (fromValue(k) && (changesPrefix || p.starts(d) || d == p.delimiter)) refuse(k, command, d);
            if (k == nameEnd) {
                if (name == QLatin1String("CC")) p.caret = d;
                else if (name == QLatin1String("CT")) p.tilde = d;
                else if (name == QLatin1String("CD")) p.delimiter = d;
                else if (fieldHex && d.unicode() > 32) indicator = d;
            }
            out += d;
        }
        if (format && name == QLatin1String("FS")) {
            fieldHasFh = false;
            indicator = QLatin1Char('_');
        }
        i = k;
    }
    return out;
}

} // namespace

QString fillZplTemplate(const QString& modelo, const QVector<ColumnText>& row)
{
    QVector<Piece> pieces{Piece{modelo, false, modelo.toUpper()}};
    for (int column = 0; column < row.size(); ++column) {
        const ColumnText& c = row[column];
        const QString marker = QStringLiteral("<<") + c.name + QStringLiteral(">>");
        if (containsInTemplate(pieces, marker)) replaceInTemplate(pieces, marker, c.text, column);
        const QString unicode = QStringLiteral("<<UNICODE ") + c.name + QStringLiteral(">>");
        if (containsInTemplate(pieces, unicode)) replaceInTemplate(pieces, unicode, module::hexParaTexto(c.text.toLatin1()), column);
    }
    QString text;
    QVector<int> owner;
    for (const Piece& p : pieces) {
        text += p.text;
        owner.insert(owner.size(), p.text.size(), p.value ? p.column : -1);
    }
    return protectValues(text, owner, row);
}

} // namespace zanto::labels
