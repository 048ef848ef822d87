/*
 * Turns ZPL bytes into one grayscale image per label in two stages. Parser walks the stream
 * command by command, keeps the current field's settings, and turns each ^GB and each ^FD/^FV data
 * into an Item. At ^XZ, or at the end with a label still open, finishLabel measures text, sizes
 * the image and paints the Items. Bar codes become rectangles of dark modules through zint when
 * the build has it. Unhandled command names, listed once each, and failed bar codes with their
 * reason collect in the renderer's list, which ignored() returns after render.
 */
#include "labels/ZplRenderer.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QVector>
#include <memory>

#if defined(ZANTO_HAVE_ZINT)
#include <zint.h>
#endif

namespace zanto::labels {

namespace {

// One drawing of a label, in dots from the top left corner.
struct Item {
    // Text items get their size only in finishLabel, from the font; Box and Bars items are sized
    // when they are made.
    enum class Kind { Text, Box, Bars } kind = Kind::Text;
    QRect rect;
    QString text;
    int fontHeight = 0, fontWidth = 0;
    int blockWidth = 0, blockLines = 1, blockSpacing = 0;
    QChar justify = QLatin1Char('L');
    int thickness = 1;
    bool black = true;
    // Offsets relative to rect's top left corner, added when painting.
    QVector<QRect> bars;            // Bars: the dark modules
    QString interpretation;         // Bars: the line printed under them
};

// The settings gathered for the next field; field data or ^FS resets it, keeping only font and
// origin.
struct Field {
    int x = 0, y = 0;
    int fontHeight = 30, fontWidth = 0;
    int blockWidth = 0, blockLines = 1, blockSpacing = 0;
    QChar justify = QLatin1Char('L');
    bool hex = false;
    QChar hexIndicator = QLatin1Char('_');
    QString barcode;                // the ^B command waiting for the field data, if any
    QStringList barParams;
};

// Replaces each indicator followed by two hex digits with that byte, so "A_41" with '_' gives
// bytes A and 0x41 ('A'); an indicator without two valid digits is copied as it is. The bytes are
// then read as UTF-8, so a multibyte character can be escaped byte by byte.
QString decodeHex(const QByteArray& data, char indicator)
{
    QByteArray out;
    for (int i = 0; i < data.size(); ++i) {
        // The bound keeps both digit positions inside the data.
        if (data[i] == indicator && i + 2 < data.size()) {
            bool ok = false;
            const int v = data.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += char(v);
                i += 2;
                continue;
            }
        }
        out += data[i];
    }
    return QString::fromUtf8(out);
}

#if defined(ZANTO_HAVE_ZINT)
// The dark modules of a symbol, `module` dots wide and `height` dots high for linear codes.
bool encode(int symbology, const QByteArray& data, int module, int height, QVector<QRect>* bars, int* width, QString* error)
{
    // ZBarcode_Delete frees the symbol on every return path.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
    s->symbology = symbology;
    s->input_mode = DATA_MODE;
    const int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    // Warnings below ZINT_ERROR still draw; errors return zint's message.
    if (rc >= ZINT_ERROR) {
        *error = QString::fromLatin1(s->errtxt);
        return false;
    }
    // A single-row (linear) symbol gets the full bar height; stacked and matrix symbols such as QR
    // get rows `module` dots high, so their modules are square.
    const int rowHeight = s->rows == 1 ? height : module;
    for (int r = 0; r < s->rows; ++r) {
        int c = 0;
        // Each run of consecutive set columns becomes one rectangle: columns 4 to 6 set at module
        // 2 give x 8 and width 6.
        while (c < s->width) {
            auto set = [&](int col) { return (s->encoded_data[r][col >> 3] >> (col & 7)) & 1; };
            if (!set(c)) {
                ++c;
                continue;
            }
            int e = c;
            while (e < s->width && set(e)) ++e;
            bars->append(QRect(c * module, r * rowHeight, (e - c) * module, rowHeight));
            c = e;
        }
    }
    *width = s->width * module;
    return true;
}
#endif

class Parser {
public:
    Parser(int dpi, QStringList* ignored) : m_dpi(dpi), m_ignored(ignored) {}

    // Scans for a prefix and dispatches on the two characters after it. Field data is the
    // exception, because it may contain prefixes: it runs to the next ^FS instead. Only the
    // default ^ and ~ are recognised; ^CC and similar land in the ignored list.
    bool parse(const QByteArray& zpl, QList<QImage>* labels, QString* error)
    {
        int i = 0;
        const int n = int(zpl.size());
        while (i < n) {
            const char c = zpl[i];
            if (c != '^' && c != '~') {
                ++i;
                continue;
            }
            // A prefix with fewer than two characters after it ends the scan.
            if (i + 2 >= n) break;
            const QByteArray code = zpl.mid(i + 1, 2).toUpper();
            if (code == "FD" || code == "FV") {
                // i is left on ^FS, so the next pass handles it as a command; without ^FS the data
                // runs to the end of the input.
                int end = zpl.indexOf("^FS", i + 3);
                if (end < 0) end = n;
                field(zpl.mid(i + 3, end - i - 3));
                i = end;
                continue;
            }
            // A command's parameters run to the next caret or tilde.
            int j = i + 1;
            while (j < n && zpl[j] != '^' && zpl[j] != '~') ++j;
            // The parameters exclude the code: ^FO10,20 gives "10,20".
            QByteArray rest = zpl.mid(i + 3, j - i - 3).trimmed();
            if (!command(code, rest, error)) return false;
            // The label closes after its command is handled, so the image holds every item seen
            // since ^XA.
            if (code == "XZ") finishLabel(labels);
            i = j;
        }
        if (m_open) finishLabel(labels);
        // command always returns true, so drawing no label at all is the only way to fail.
        if (labels->isEmpty()) {
            *error = QStringLiteral("no label (^XA ... ^XZ) in the data");
            return false;
        }
        return true;
    }

private:
    // Empty entries are kept so that positions hold: ",50" gives "" and "50".
    static QStringList params(const QByteArray& rest)
    {
        QStringList out;
        for (const QByteArray& p : rest.split(',')) out << QString::fromLatin1(p.trimmed());
        return out;
    }
    // Missing, empty or non-numeric entries give the fallback.
    static int num(const QStringList& p, int i, int fallback)
    {
        if (i >= p.size() || p[i].isEmpty()) return fallback;
        bool ok = false;
        const int v = p[i].toInt(&ok);
        return ok ? v : fallback;
    }

    bool command(const QByteArray& code, const QByteArray& rest, QString* error)
    {
        Q_UNUSED(error)
        const QStringList p = params(rest);
        // Label home, width and length are not reset and carry over from earlier labels.
        if (code == "XA") {
            m_open = true;
            m_items.clear();
            m_f = Field{};
            m_f.fontHeight = m_defaultFont;
        } else if (code == "XZ") {
        } else if (code == "LH") {
            m_homeX = num(p, 0, 0);
            m_homeY = num(p, 1, 0);
        } else if (code == "FO" || code == "FT") {
            // The field origin is relative to the label home from ^LH; ^FT is handled exactly like
            // ^FO.
            m_f.x = m_homeX + num(p, 0, 0);
            m_f.y = m_homeY + num(p, 1, 0);
        } else if (code.at(0) == 'A') {
            // ^Afo,h,w: the font's name is the character after A, its orientation follows.
            const QStringList q = params(rest.mid(rest.indexOf(',') < 0 ? rest.size() : rest.indexOf(',')).mid(1));
            // For ^A0N,40,30 the code is "A0" and rest is "N,40,30"; dropping everything up to the
            // first comma leaves "40,30", giving height 40 and width 30.
            m_f.fontHeight = num(q, 0, m_f.fontHeight);
            m_f.fontWidth = num(q, 1, 0);
        } else if (code == "CF") {
            // ^CF's height is its second parameter; it becomes the default for later ^XA commands
            // and for the current field.
            m_defaultFont = num(p, 1, m_defaultFont);
            m_f.fontHeight = m_defaultFont;
            m_f.fontWidth = num(p, 2, 0);
        } else if (code == "FB") {
            m_f.blockWidth = num(p, 0, 0);
            // At least one line, so a block is never shorter than one font height.
            m_f.blockLines = qMax(1, num(p, 1, 1));
            m_f.blockSpacing = num(p, 2, 0);
            m_f.justify = p.size() > 3 && !p[3].isEmpty() ? p[3].at(0).toUpper() : QLatin1Char('L');
        } else if (code == "FH") {
            m_f.hex = true;
            m_f.hexIndicator = p.isEmpty() || p[0].isEmpty() ? QLatin1Char('_') : p[0].at(0);
        } else if (code == "BY") {
            // ^BY sets the module (at least 1 dot) and the bar height for all later bar codes; its
            // second parameter is not read.
            m_module = qMax(1, num(p, 0, m_module));
            m_barHeight = num(p, 2, m_barHeight);
        } else if (code == "BC" || code == "B3" || code == "BE" || code == "BQ") {
            // Only remembered here; the symbol is built when the field data arrives.
            m_f.barcode = QString::fromLatin1(code);
            m_f.barParams = p;
        } else if (code == "GB") {
            Item it;
            it.kind = Item::Kind::Box;
            const int t = qMax(1, num(p, 2, 1));
            it.rect = QRect(m_f.x, m_f.y, qMax(t, num(p, 0, 1)), qMax(t, num(p, 1, 1)));
            it.thickness = t;
            // A colour parameter starting with W draws white, and anything else draws black.
            it.black = !(p.size() > 3 && p[3].startsWith(QLatin1Char('W'), Qt::CaseInsensitive));
            m_items << it;
        } else if (code == "PW") {
            m_width = num(p, 0, 0);
        } else if (code == "LL") {
            m_length = num(p, 0, 0);
        } else if (code == "FS") {
            // After field data the field is already reset, so ^FS changes nothing there.
            resetField();
        } else if (code == "CI" || code == "PQ" || code == "MM" || code == "PR" || code == "MD" || code == "LR" || code == "FX") {
            // Encoding, quantity, media, speed, darkness, comments: nothing to draw.
        } else if (!m_ignored->contains(QString::fromLatin1(code))) {
            m_ignored->append(QString::fromLatin1(code));
        }
        return true;
    }

    // Font and origin persist across fields, while block, hex and bar-code settings do not: after
    // ^FB200,2^FD..^FS, the next field is a single unblocked line at the same position.
    void resetField()
    {
        const int font = m_f.fontHeight, fontW = m_f.fontWidth;
        const int x = m_f.x, y = m_f.y;
        m_f = Field{};
        m_f.fontHeight = font;
        m_f.fontWidth = fontW;
        m_f.x = x;
        m_f.y = y;
    }

    void field(const QByteArray& raw)
    {
        // Without ^FH the raw bytes are read as UTF-8.
        const QString data = m_f.hex ? decodeHex(raw, char(m_f.hexIndicator.toLatin1())) : QString::fromUtf8(raw);
        if (!m_f.barcode.isEmpty()) {
            bars(data);
        } else {
            Item it;
            it.kind = Item::Kind::Text;
            it.text = data;
            // Zero size until finishLabel measures the text with the font.
            it.rect = QRect(m_f.x, m_f.y, 0, 0);
            it.fontHeight = m_f.fontHeight;
            it.fontWidth = m_f.fontWidth;
            it.blockWidth = m_f.blockWidth;
            it.blockLines = m_f.blockLines;
            it.blockSpacing = m_f.blockSpacing;
            it.justify = m_f.justify;
            m_items << it;
        }
        resetField();
    }

    // ^BC and ^BE read the height from their second parameter and the interpretation flag from
    // their third; ^B3 reads each one position later, and ^BQ reads its module size from the
    // third. A flag starting with N hides the line under the bars.
    void bars(const QString& data)
    {
        Item it;
        it.kind = Item::Kind::Bars;
#if defined(ZANTO_HAVE_ZINT)
        const QStringList& p = m_f.barParams;
        int symbology = BARCODE_CODE128, height = num(p, 1, m_barHeight), module = m_module;
        bool interpretation = !(p.size() > 2 && p[2].startsWith(QLatin1Char('N'), Qt::CaseInsensitive));
        QByteArray payload = data.toUtf8();
        if (m_f.barcode == QLatin1String("B3")) {
            symbology = BARCODE_CODE39;
            height = num(p, 2, m_barHeight);
            interpretation = !(p.size() > 3 && p[3].startsWith(QLatin1Char('N'), Qt::CaseInsensitive));
        } else if (m_f.barcode == QLatin1String("BE")) {
            symbology = BARCODE_EANX;
        } else if (m_f.barcode == QLatin1String("BQ")) {
            symbology = BARCODE_QRCODE;
            module = qMax(1, num(p, 2, 3));
            interpretation = false;
            // "QA," and the like: error correction and input mode before the data.
            const int comma = payload.indexOf(',');
            // Only a comma within the first four characters counts as that prefix: "QA,12345"
            // encodes "12345", while "12345,6" is kept whole.
            if (comma >= 0 && comma <= 3) payload = payload.mid(comma + 1);
        }
        int width = 0;
        QString error;
        // A failed encode adds no item and is listed with zint's reason.
        if (!encode(symbology, payload, module, height, &it.bars, &width, &error)) {
            m_ignored->append(QStringLiteral("%1 (%2)").arg(m_f.barcode, error));
            return;
        }
        int h = 0;
        // The height comes from the bars, so a QR item is as tall as its rows.
        for (const QRect& r : std::as_const(it.bars)) h = qMax(h, r.bottom() + 1);
        it.rect = QRect(m_f.x, m_f.y, width, h);
        if (interpretation) it.interpretation = data;
        // The interpretation font scales with the module, with a floor of 12 dots: module 2 gives
        // 18.
        it.fontHeight = qMax(12, module * 9);
        m_items << it;
#else
        // Without zint no bar-code item is added, and the command is listed instead.
        Q_UNUSED(data)
        m_ignored->append(m_f.barcode + QStringLiteral(" (no bar-code library in this build)"));
#endif
    }

    // Two passes: the first fixes text sizes and takes the union of all items, interpretation
    // lines included; the second paints into an image sized by ^PW and ^LL, or by that extent plus
    // a 20-dot margin.
    void finishLabel(QList<QImage>* labels)
    {
        m_open = false;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setStyleHint(QFont::SansSerif);
        // The extent of what was drawn, unless the label says its size.
        QRect extent(0, 0, 1, 1);
        for (Item& it : m_items) {
            if (it.kind == Item::Kind::Text) {
                QFont f = font;
                f.setPixelSize(qMax(1, it.fontHeight));
                const QFontMetrics fm(f);
                const int w = it.blockWidth > 0 ? it.blockWidth : fm.horizontalAdvance(it.text);
                // Lines times font height plus the spacing between lines: 2 lines of 30 with
                // spacing 5 give 65.
                it.rect.setSize(QSize(qMax(1, w), it.fontHeight * it.blockLines + it.blockSpacing * (it.blockLines - 1)));
            }
            QRect r = it.rect;
            // An interpretation line adds its font height plus 4 dots below the bars.
            if (!it.interpretation.isEmpty()) r.setHeight(r.height() + it.fontHeight + 4);
            extent = extent.united(r);
        }
        // Items reaching x 399 with no ^PW give an image 419 dots wide.
        const int w = m_width > 0 ? m_width : extent.right() + 20;
        const int h = m_length > 0 ? m_length : extent.bottom() + 20;
        QImage img(w, h, QImage::Format_Grayscale8);
        img.fill(Qt::white);
        // Dots per inch become dots per metre: 203 dpi gives 7992.
        const int dotsPerMeter = int(m_dpi / 0.0254 + 0.5);
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        QPainter painter(&img);
        for (const Item& it : std::as_const(m_items)) {
            switch (it.kind) {
            case Item::Kind::Box: {
                const QColor cor = it.black ? Qt::black : Qt::white;
                // A thickness of half the smaller side or more fills the box, so ^GB100,6,3 is a
                // solid bar; otherwise four edges of that thickness are drawn.
                if (it.thickness * 2 >= qMin(it.rect.width(), it.rect.height())) {
                    painter.fillRect(it.rect, cor);
                } else {
                    const int t = it.thickness;
                    painter.fillRect(QRect(it.rect.left(), it.rect.top(), it.rect.width(), t), cor);
                    painter.fillRect(QRect(it.rect.left(), it.rect.bottom() - t + 1, it.rect.width(), t), cor);
                    painter.fillRect(QRect(it.rect.left(), it.rect.top(), t, it.rect.height()), cor);
                    painter.fillRect(QRect(it.rect.right() - t + 1, it.rect.top(), t, it.rect.height()), cor);
                }
                break;
            }
            case Item::Kind::Bars: {
                for (const QRect& b : it.bars) painter.fillRect(b.translated(it.rect.topLeft()), Qt::black);
                if (!it.interpretation.isEmpty()) {
                    QFont f = font;
                    f.setPixelSize(it.fontHeight);
                    painter.setFont(f);
                    painter.setPen(Qt::black);
                    // The line sits 3 dots under the bars, centred on their width.
                    painter.drawText(QRect(it.rect.left(), it.rect.bottom() + 3, it.rect.width(), it.fontHeight + 2),
                                     Qt::AlignHCenter | Qt::AlignTop, it.interpretation);
                }
                break;
            }
            case Item::Kind::Text: {
                QFont f = font;
                f.setPixelSize(qMax(1, it.fontHeight));
                // Stretch expresses the width as a percentage of the height, so width 20 at height
                // 40 gives 50; it is clamped to Qt's range of 1 to 4000.
                if (it.fontWidth > 0 && it.fontWidth != it.fontHeight) f.setStretch(qBound(1, it.fontWidth * 100 / it.fontHeight, 4000));
                painter.setFont(f);
                painter.setPen(Qt::black);
                if (it.blockWidth > 0) {
                    int align = Qt::AlignLeft;
                    if (it.justify == QLatin1Char('C')) align = Qt::AlignHCenter;
                    else if (it.justify == QLatin1Char('R')) align = Qt::AlignRight;
                    else if (it.justify == QLatin1Char('J')) align = Qt::AlignJustify;
                    // Block text wraps within the block width and is held to the rectangle
                    // measured for it.
                    painter.drawText(it.rect, align | Qt::AlignTop | Qt::TextWordWrap, it.text);
                } else {
                    // Unblocked text may run past its measured rectangle.
                    painter.drawText(it.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, it.text);
                }
                break;
            }
            }
        }
        painter.end();
        labels->append(img);
        // Cleared so that a label left open at the end does not repeat these items.
        m_items.clear();
    }

    int m_dpi;
    QStringList* m_ignored;
    bool m_open = false;
    QVector<Item> m_items;
    Field m_f;
    int m_homeX = 0, m_homeY = 0;
    // The ^CF default font height, applied again at each ^XA.
    int m_defaultFont = 30;
    int m_module = 2;
    int m_barHeight = 10;
    // From ^PW and ^LL; zero means the size comes from the content.
    int m_width = 0, m_length = 0;
};

} // namespace

// The ignored list and the output are cleared on each call, so ignored() reflects only the last
// render; error is written only on failure, and only when it is given.
bool ZplRenderer::render(const QByteArray& zpl, QList<QImage>* labels, QString* error)
{
    m_ignored.clear();
    labels->clear();
    Parser p(m_dpi, &m_ignored);
    QString e;
    const bool ok = p.parse(zpl, labels, &e);
    if (!ok && error) *error = e;
    return ok;
}

bool ZplRenderer::renderToFiles(const QByteArray& zpl, const QString& png, QStringList* written, QString* error)
{
    QList<QImage> labels;
    if (!render(zpl, &labels, error)) return false;
    const QFileInfo fi(png);
    for (int i = 0; i < labels.size(); ++i) {
        // Later labels go in png's directory with a -N suffix on the complete base name, so
        // job.v1.png is followed by job.v1-2.png.
        const QString path = i == 0 ? png : fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral("-%1.png").arg(i + 1);
        // The first file that cannot be written stops the loop; files written before it stay on
        // disk and remain listed in `written`.
        if (!labels[i].save(path, "PNG")) {
            if (error) *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
        if (written) written->append(path);
    }
    return true;
}

} // namespace zanto::labels
