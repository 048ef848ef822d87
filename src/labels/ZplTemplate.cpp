#include "labels/ZplTemplate.h"

#include "core/U_ZANTO.h"

#include <QBitArray>

namespace zanto::labels {

namespace {

struct Piece {
    QString text;
    bool value = false;
    QString upper; // template pieces: the text in upper case, searched for markers in any case
};

bool containsInTemplate(const QVector<Piece>& pieces, const QString& marker)
{
    for (const Piece& p : pieces)
        if (!p.value && p.text.contains(marker, Qt::CaseSensitive)) return true;
    return false;
}

void replaceInTemplate(QVector<Piece>& pieces, const QString& marker, const QString& value)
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
            out << Piece{value, true, {}};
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

// A command of the template (never of a value) at position i.
bool commandAt(const QString& text, const QBitArray& fromValue, qsizetype i, QLatin1StringView cmd)
{
    if (i + cmd.size() > text.size() || text[i] != QLatin1Char(cmd.front())) return false;
    for (qsizetype k = i; k < i + cmd.size(); ++k)
        if (fromValue.testBit(int(k))) return false;
    return QStringView(text).mid(i, cmd.size()).compare(cmd, Qt::CaseInsensitive) == 0;
}

QString hexEscape(QChar c, QChar indicator)
{
    QString r;
    for (const char b : QString(c).toUtf8())
        r += indicator + QString::asprintf("%02X", uchar(b));
    return r;
}

bool isControl(QChar c) { return c == QLatin1Char('^') || c == QLatin1Char('~'); }

// Writes the values of the filled text so that the printer prints them as they are.
QString protectValues(const QString& text, const QBitArray& fromValue)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype fieldStart = 0; // where the current field's commands began (after the last ^FS)
    qsizetype i = 0;
    while (i < n) {
        if (commandAt(text, fromValue, i, QLatin1StringView("^FD")) || commandAt(text, fromValue, i, QLatin1StringView("^FV"))) {
            // The field data runs to the template's next command.
            qsizetype end = i + 3;
            while (end < n && !(isControl(text[end]) && !fromValue.testBit(int(end)))) ++end;
            // A ^FH among this field's commands, and its indicator (underscore by default).
            bool hasFh = false;
            QChar indicator = QLatin1Char('_');
            for (qsizetype k = fieldStart; k + 3 <= i; ++k) {
                if (!commandAt(text, fromValue, k, QLatin1StringView("^FH"))) continue;
                hasFh = true;
                indicator = QLatin1Char('_');
                if (k + 3 < i && !isControl(text[k + 3]) && text[k + 3].unicode() > 32) indicator = text[k + 3];
            }
            bool needed = false;
            for (qsizetype k = i + 3; k < end && !needed; ++k)
                needed = fromValue.testBit(int(k)) && (isControl(text[k]) || (hasFh && text[k] == indicator));
            if (needed && !hasFh) out += QLatin1String("^FH");
            out += QStringView(text).mid(i, 3);
            for (qsizetype k = i + 3; k < end; ++k) {
                const QChar c = text[k];
                const bool value = fromValue.testBit(int(k));
                // Once ^FH is added, the template's own indicators must print as they did.
                const bool escape = needed && ((value && (isControl(c) || c == indicator)) || (!value && !hasFh && c == indicator));
                if (escape) out += hexEscape(c, indicator);
                else out += c;
            }
            i = end;
            continue;
        }
        if (commandAt(text, fromValue, i, QLatin1StringView("^FS"))) {
            out += QStringView(text).mid(i, 3);
            i += 3;
            fieldStart = i;
            continue;
        }
        // A value outside field data sits in a command's parameters: it can hold no command.
        if (!(fromValue.testBit(int(i)) && isControl(text[i]))) out += text[i];
        ++i;
    }
    return out;
}

} // namespace

QString fillZplTemplate(const QString& modelo, const QVector<ColumnText>& row)
{
    QVector<Piece> pieces{Piece{modelo, false, modelo.toUpper()}};
    for (const ColumnText& c : row) {
        const QString marker = QStringLiteral("<<") + c.name + QStringLiteral(">>");
        if (containsInTemplate(pieces, marker)) replaceInTemplate(pieces, marker, c.text);
        const QString unicode = QStringLiteral("<<UNICODE ") + c.name + QStringLiteral(">>");
        if (containsInTemplate(pieces, unicode)) replaceInTemplate(pieces, unicode, module::hexParaTexto(c.text.toLatin1()));
    }
    QString text;
    qsizetype size = 0;
    for (const Piece& p : pieces) size += p.text.size();
    QBitArray fromValue{int(size)};
    for (const Piece& p : pieces) {
        if (p.value) fromValue.fill(true, int(text.size()), int(text.size() + p.text.size()));
        text += p.text;
    }
    return protectValues(text, fromValue);
}

} // namespace zanto::labels
