#include "report/Engine.h"
#include "report/DataSource.h"
#include "report/TextFormat.h"
#include "platform/Allocator.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <QRawFont>
#include <QTextLayout>
#include <QVarLengthArray>
#include <algorithm>
#include <optional>

namespace zanto::report {

namespace {

constexpr double kEps = 1e-6;
constexpr double kRefDpi = 1200;   // texts are measured at this resolution, whatever the device

QFont effectiveFont(const QFont& f)
{
    QFont out = f;
    if (out.pointSizeF() <= 0) out.setPointSizeF(10);
    return out;
}

// One pass over the report. Without the page count (0), the texts that show it are noted and
// filled in by fillPageCount() once the pages are known.
class Pass {
public:
    Pass(Report& r, int pageCount, const QDateTime& now, bool* pageCountAsked)
        : r(r), pageCount(pageCount), now(now), pageCountAsked(pageCountAsked)
    {
    }

    void fillPageCount(Layout& layout) const
    {
        const int count = int(layout.pages.size());
        for (const PendingCount& p : pending)
            layout.pages[p.page].items[p.item].text = pageCountText(p.sys, p.prefix, p.page + 1, count);
    }

    // The report's start: its handler, its first page and title. Then row() for each row of its
    // data (one row when it has none), then finish().
    void start()
    {
        out.pageSize = r.pageSizeMm();
        out.orientation = r.orientation;
        pageH = out.pageSize.height();
        if (r.beforePrint) r.beforePrint(r);
        d = r.data;
        n = d ? d->rowCount() : 1;
        if (d && n == 0 && !r.printIfEmpty) {
            empty = true;
            n = 0;
            return;
        }
        groups = int(r.groups.size());
        openGroupRows = QVector<int>(groups, -1);
        newPage(n > 0 && d ? 0 : -1);
        printBand(r.titleBand, d, n > 0 && d ? 0 : -1, r.margins.left(), r.bandWidth());
    }

    int rows() const { return n; }
    int rowsDone() const { return i; }
    bool rowsLeft() const { return i < n; }

    // The next row: the footers of the values it ends, the headers of those it starts, its detail.
    void row()
    {
        const int row = d ? i : -1;
        int brk = groups;
        for (int g = 0; g < groups && d; ++g)
            if (i == 0 || d->value(i, r.groups[g].field) != d->value(i - 1, r.groups[g].field)) {
                brk = g;
                break;
            }
        if (i > 0)
            for (int g = groups - 1; g >= brk; --g) {
                printBand(r.groups[g].footer, d, i - 1, r.margins.left(), r.bandWidth());
                openGroupRows[g] = -1;
            }
        for (int g = brk; g < groups; ++g) {
            if (r.groups[g].newPage && i > 0 && y > bodyTop + kEps) newPage(row);
            printBand(r.groups[g].header, d, row, r.margins.left(), r.bandWidth());
            openGroupRows[g] = row;
        }
        printBand(r.detail, d, row, r.margins.left(), r.bandWidth());
        ++i;
    }

    Layout finish()
    {
        if (empty) return std::move(out);
        const int last = d ? n - 1 : -1;
        // The summary follows the last values: a page it turns to shows their headers again.
        const QVector<int> lastValues = openGroupRows;
        if (n > 0)
            for (int g = groups - 1; g >= 0; --g) {
                printBand(r.groups[g].footer, d, last, r.margins.left(), r.bandWidth());
                openGroupRows[g] = -1;
            }
        openGroupRows = lastValues;
        printBand(r.summary, d, last, r.margins.left(), r.bandWidth());
        openGroupRows.fill(-1);
        closePage();
        return std::move(out);
    }

private:
    PrintContext context(DataSource* d, int row)
    {
        if (d && row >= 0) {
            d->setCurrent(row);
            if (d == r.data) masterRow = row;
        }
        PrintContext c;
        c.data = d;
        c.row = row;
        c.page = int(out.pages.size());
        c.knownPageCount = pageCount;
        c.pageCountAsked = pageCountAsked;
        return c;
    }

    double footerHeight()
    {
        return r.pageFooter.enabled && r.pageFooter.visible ? r.pageFooter.height : 0;
    }

    // A new page for a row of the report's data: the one being printed unless a group starts
    // the page with its next row. Its page header gets that row.
    void newPage() { newPage(masterRow); }
    void newPage(int pageRow)
    {
        const int current = masterRow;
        if (pageOpen) closePage();
        out.pages.append(LaidPage());
        pageOpen = true;
        y = r.margins.top();
        bodyBottom = pageH - r.margins.bottom() - footerHeight();
        if (r.pageHeader.enabled) {
            const PrintContext c = context(r.data, pageRow);
            if (r.pageHeader.beforePrint) r.pageHeader.beforePrint(r.pageHeader, c);
            if (r.pageHeader.visible) y += place(r.pageHeader, c, r.margins.left(), y, r.bandWidth(), 0);
        }
        if (r.columnHeader.enabled) {
            const PrintContext c = context(r.data, -1);
            if (r.columnHeader.beforePrint) r.columnHeader.beforePrint(r.columnHeader, c);
            if (r.columnHeader.visible) y += place(r.columnHeader, c, r.margins.left(), y, r.bandWidth(), 0);
        }
        bodyTop = y;
        reprintGroupHeaders();
        // The band that turned the page goes on with its own row.
        if (r.data && current >= 0) context(r.data, current);
    }

    // The headers of the values still printing, at the top of a page they run on to. They print
    // at the top whatever their size: a page that cannot hold them turns no further.
    void reprintGroupHeaders()
    {
        if (reprinting) return;
        reprinting = true;
        for (int g = 0; g < openGroupRows.size(); ++g)
            if (r.groups[g].reprintHeader && openGroupRows[g] >= 0)
                printBand(r.groups[g].header, r.data, openGroupRows[g], r.margins.left(), r.bandWidth());
        reprinting = false;
        bodyTop = y;
    }

    void closePage()
    {
        if (!pageOpen) return;
        pageOpen = false;
        if (!r.pageFooter.enabled) return;
        const PrintContext c = context(r.data, -1);
        if (r.pageFooter.beforePrint) r.pageFooter.beforePrint(r.pageFooter, c);
        if (!r.pageFooter.visible) return;
        const double h = measure(r.pageFooter, c);
        place(r.pageFooter, c, r.margins.left(), pageH - r.margins.bottom() - h, r.bandWidth(), 0);
    }

    // Formats are read once per pass: a detail formats the same fields row after row.
    const TextFormat::Parsed& fieldFormat(const QString& format) const
    {
        auto it = formats.constFind(format);
        if (it == formats.cend()) it = formats.insert(format, TextFormat::Parsed(format, r.locale));
        return *it;
    }

    static QString pageCountText(Element::Sys sys, const QString& prefix, int page, int count)
    {
        if (sys == Element::Sys::PageCount) return prefix + QString::number(count);
        return prefix + QCoreApplication::translate("zanto::report::Engine", "Página %1 de %2").arg(page).arg(count);
    }

    QString textOf(const Element& e, const PrintContext& c) const
    {
        switch (e.kind) {
        case Element::Kind::Label:
            return e.text;
        case Element::Kind::Field:
            return fieldFormat(e.format).apply(c.value(e.field));
        case Element::Kind::SysData:
            switch (e.sys) {
            case Element::Sys::DateTime:
                return e.text + TextFormat::dateTime(now, e.format.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : e.format);
            case Element::Sys::PageNumber:
                return e.text + QString::number(c.page);
            case Element::Sys::PageCount:
            case Element::Sys::PageNofM:
                return pageCountText(e.sys, e.text, c.page, c.knownPageCount);
            }
            return {};
        default:
            return {};
        }
    }

    double measureElement(const Element& e, const PrintContext& c) const
    {
        if (!e.stretch || (e.kind != Element::Kind::Label && e.kind != Element::Kind::Field)) return e.rect.height();
        return std::max(e.rect.height(), Engine::textHeight(textOf(e, c), effectiveFont(e.font), e.rect.width(), true));
    }

    double measure(const Band& b, const PrintContext& c) const
    {
        double h = b.height;
        for (const Element& e : b.elements)
            if (e.visible) h = std::max(h, e.rect.y() + measureElement(e, c));
        return h;
    }

    // Places a band's own elements at (x, top); returns its height.
    double place(const Band& b, const PrintContext& c, double x, double top, double width, int column)
    {
        const double h = measure(b, c);
        LaidPage& page = out.pages.last();
        LaidBand lb;
        lb.name = b.name;
        lb.type = b.type;
        lb.rect = QRectF(x, top, width, h);
        lb.row = c.row;
        lb.column = column;
        lb.background = b.background;
        page.bands.append(lb);
        for (const Element& e : b.elements) {
            if (!e.visible || e.kind == Element::Kind::SubReport) continue;
            // Built in one go: a default font would ask the application for its font first.
            LaidItem it{.name = e.name,
                        .band = b.name,
                        .kind = e.kind,
                        .rect = QRectF(x + e.rect.x(), top + e.rect.y(), e.rect.width(), measureElement(e, c)),
                        .text = textOf(e, c),
                        .alignment = e.alignment,
                        .font = effectiveFont(e.font),
                        .color = e.color,
                        .background = e.background,
                        .wordWrap = e.wordWrap || e.stretch,
                        .image = e.image,
                        .stretchImage = e.stretchImage,
                        .penWidth = e.penWidth};
            if (pageCount == 0 && e.kind == Element::Kind::SysData && (e.sys == Element::Sys::PageCount || e.sys == Element::Sys::PageNofM))
                pending.append({int(out.pages.size()) - 1, int(page.items.size()), e.sys, e.text});
            page.items.append(std::move(it));
        }
        return h;
    }

    // Prints a band at the cursor (its handler first), turning the page when it does not fit,
    // then the sub-reports it holds.
    void printBand(Band& b, DataSource* d, int row, double x, double width)
    {
        if (!b.enabled) return;
        const PrintContext c = context(d, row);
        if (b.beforePrint) b.beforePrint(b, c);
        if (!b.visible) return;
        const double h = measure(b, c);
        if (y + h > bodyBottom + kEps && y > bodyTop + kEps) newPage();
        const double top = y;
        const int pageAtTop = int(out.pages.size());
        place(b, context(d, row), x, top, width, 0);
        double end = top + h;
        for (Element& e : b.elements) {
            if (e.kind != Element::Kind::SubReport || !e.visible || !e.subReport) continue;
            const double subEnd = printSub(*e.subReport, x + e.rect.x(), e.rect.width(), top + e.rect.y());
            end = int(out.pages.size()) != pageAtTop ? subEnd : std::max(end, subEnd);
        }
        y = end;
        if (d && row >= 0) context(d, row);
    }

    // A sub-report from `startY`: its title across, then detail rows down its columns and across
    // (or across its columns and down), onto new pages as needed, then its summary across.
    // Returns where it ended.
    double printSub(Report& s, double x, double width, double startY)
    {
        if (s.beforePrint) s.beforePrint(s);
        y = startY;
        DataSource* d = s.data;
        const int n = d ? d->rowCount() : 1;
        printBand(s.titleBand, d, n > 0 && d ? 0 : -1, x, width);
        const int cols = std::max(1, s.columns);
        const double colW = (width - (cols - 1) * s.columnSpacing) / cols;
        auto colX = [&](int col) { return x + col * (colW + s.columnSpacing); };
        auto columnHeader = [&](int col) {
            const PrintContext c = context(d, -1);
            if (s.columnHeader.beforePrint) s.columnHeader.beforePrint(s.columnHeader, c);
            return s.columnHeader.visible ? place(s.columnHeader, c, colX(col), y, colW, col) : 0.0;
        };
        if (s.columnOrder == Report::ColumnOrder::AcrossThenDown) {
            printAcross(s, d, n, cols, colX, colW, columnHeader);
        } else {
            int col = 0;
            double colTop = y;
            double pageMax = y;
            int rowsInColumn = 0;
            bool pageTurned = false;   // by this sub-report, with nothing of it on the page yet
            auto turnPage = [&] {
                newPage();
                col = 0;
                colTop = y;
                pageMax = y;
                pageTurned = true;
            };
            auto startColumn = [&] {
                y = colTop;
                rowsInColumn = 0;
                if (!s.columnHeader.enabled) return;
                y += columnHeader(col);
                pageMax = std::max(pageMax, y);
            };
            if (n > 0 && s.detail.enabled) {
                // Its heading and a first row together, or on the next page.
                const double first = (s.columnHeader.enabled ? s.columnHeader.height : 0) + s.detail.height;
                if (y + first > bodyBottom + kEps && y > bodyTop + kEps) turnPage();
                startColumn();
            }
            for (int i = 0; i < n && s.detail.enabled; ++i) {
                const int row = d ? i : -1;
                const PrintContext c = context(d, row);
                if (s.detail.beforePrint) s.detail.beforePrint(s.detail, c);
                if (!s.detail.visible) continue;
                const double h = measure(s.detail, c);
                // A row that does not fit goes to the next column, or the next page; never over
                // the page footer unless it cannot fit on a page at all.
                if (y + h > bodyBottom + kEps && (rowsInColumn > 0 || (!pageTurned && y > bodyTop + kEps))) {
                    if (rowsInColumn == 0 || ++col >= cols) turnPage();
                    startColumn();
                }
                pageTurned = pageTurned && rowsInColumn == 0;
                y += place(s.detail, c, colX(col), y, colW, col);
                ++rowsInColumn;
                pageMax = std::max(pageMax, y);
            }
            y = pageMax;
        }
        printBand(s.summary, d, d ? n - 1 : -1, x, width);
        return y;
    }

    // Detail rows of a sub-report in lines across its columns, a line under the other.
    template <class ColX, class Header>
    void printAcross(Report& s, DataSource* d, int n, int cols, const ColX& colX, double colW, const Header& columnHeader)
    {
        if (n <= 0 || !s.detail.enabled) return;
        double lineTop = y;
        double lineHeight = 0;
        int col = 0;
        int linesOnPage = 0;
        auto startBlock = [&] {
            lineTop = y;
            if (!s.columnHeader.enabled) return;
            double h = 0;
            for (int k = 0; k < std::min(cols, n); ++k) h = std::max(h, columnHeader(k));
            lineTop = y + h;
        };
        const double first = (s.columnHeader.enabled ? s.columnHeader.height : 0) + s.detail.height;
        bool pageTurned = false;
        if (y + first > bodyBottom + kEps && y > bodyTop + kEps) {
            newPage();
            pageTurned = true;
        }
        startBlock();
        for (int i = 0; i < n; ++i) {
            const int row = d ? i : -1;
            const PrintContext c = context(d, row);
            if (s.detail.beforePrint) s.detail.beforePrint(s.detail, c);
            if (!s.detail.visible) continue;
            const double h = measure(s.detail, c);
            if (col >= cols) {
                lineTop += lineHeight;
                lineHeight = 0;
                col = 0;
                ++linesOnPage;
            }
            if (col == 0 && lineTop + h > bodyBottom + kEps && (linesOnPage > 0 || (!pageTurned && lineTop > bodyTop + kEps))) {
                newPage();
                pageTurned = true;
                linesOnPage = 0;
                startBlock();
            }
            place(s.detail, c, colX(col), lineTop, colW, col);
            lineHeight = std::max(lineHeight, h);
            ++col;
        }
        y = lineTop + lineHeight;
    }

    struct PendingCount {
        int page;
        int item;
        Element::Sys sys;
        QString prefix;
    };

    Report& r;
    int pageCount;
    QDateTime now;
    DataSource* d = nullptr;
    int n = 0;                    // rows of the report's data (1 without data)
    int i = 0;                    // the next of them
    int groups = 0;
    bool empty = false;           // no rows and nothing to print
    bool* pageCountAsked;
    QVector<PendingCount> pending;
    mutable QHash<QString, TextFormat::Parsed> formats;
    Layout out;
    double pageH = 0;
    double y = 0;
    double bodyTop = 0;
    double bodyBottom = 0;
    bool pageOpen = false;
    QVector<int> openGroupRows;   // per group, the first row of the value printing; -1 between values
    int masterRow = -1;           // the row of the report's own data last made current
    bool reprinting = false;
};

QRectF toDevice(const QRectF& mm, double sx, double sy)
{
    return {mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy};
}

// A report prints the same short texts over and over (captions, statuses, values): a text on
// one line is laid out once per font, box size and alignment, as QPainter::drawText would lay
// it out, and its glyphs placed again from then on. Anything else goes to drawText.
// Consecutive texts of one font and colour go to the device as one run of glyphs: flush()
// before anything else is painted or the pen changes. Only PDF output (files and printers)
// takes glyph runs as such; the preview records texts, so it gets them through drawText.
class TextRuns {
public:
    explicit TextRuns(const QPainter& p) : m_glyphs(p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf) {}

    void draw(QPainter& p, const QRectF& r, int flags, const QString& text)
    {
        if (text.isEmpty()) return;   // drawText would print nothing
        if (!m_glyphs || !fitsOneLine(p, flags, text)) {
            flush(p);
            p.drawText(r, flags, text);
            return;
        }
        const QFont& font = p.font();
        if (m_fonts.isEmpty() || m_fonts.at(m_fontIndex) != font) {
            m_fontIndex = int(m_fonts.indexOf(font));
            if (m_fontIndex < 0) {
                m_fontIndex = int(m_fonts.size());
                m_fonts.append(font);
            }
        }
        // Most texts are new or met in one box only: one hash of the text, then a short list.
        Shapes& shapes = m_laid[text];
        const Laid* it = nullptr;
        for (const Laid& l : shapes)
            if (l.font == m_fontIndex && l.flags == flags && l.size == r.size()) it = &l;
        if (!it) {
            shapes.append(layOut(font, p.layoutDirection(), r.size(), flags, text));
            Laid& l = shapes.last();
            l.font = m_fontIndex;
            l.flags = flags;
            l.size = r.size();
            it = &l;
        }
        if (it->viaDrawText) {
            flush(p);
            p.drawText(r, flags, text);
            return;
        }
        const QPointF origin = r.topLeft() + it->offset;
        for (const QGlyphRun& run : it->runs) {
            if (!m_indexes.isEmpty() && run.rawFont() != m_font) flush(p);
            m_font = run.rawFont();
            m_indexes += run.glyphIndexes();
            for (const QPointF& at : run.positions()) m_positions.append(origin + at);
        }
    }

    void flush(QPainter& p)
    {
        if (m_indexes.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(m_font);
        run.setGlyphIndexes(m_indexes);
        run.setPositions(m_positions);
        p.drawGlyphRun(QPointF(0, 0), run);
        m_indexes.clear();
        m_positions.clear();
    }

private:
    struct Laid {
        int font = -1;
        int flags = 0;
        QSizeF size;
        QList<QGlyphRun> runs;
        QPointF offset;        // of the line from the box's top-left corner
        bool viaDrawText = false;  // several lines, or overflows its box and drawText clips it
    };

    static bool fitsOneLine(const QPainter& p, int flags, const QString& text)
    {
        // The text's own direction (LayoutDirectionAuto) is left to right for the texts taken here.
        if (p.layoutDirection() == Qt::RightToLeft) return false;
        if (flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextShowMnemonic | Qt::TextHideMnemonic | Qt::TextExpandTabs |
                     Qt::TextJustificationForced | Qt::AlignJustify | Qt::TextDontClip | Qt::TextForceRightToLeft))
            return false;
        const QFont& f = p.font();
        if (f.underline() || f.overline() || f.strikeOut()) return false;
        // Trailing or leading blanks are measured differently on each side of the alignment.
        if (text.front().isSpace() || text.back().isSpace()) return false;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x20 || u == 0x9c) return false;
            // Right-to-left scripts start at U+0590.
            if (u >= 0x0590 && (c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c.direction() == QChar::DirR ||
                                c.direction() == QChar::DirAL))
                return false;
        }
        return true;
    }

    static Laid layOut(const QFont& font, Qt::LayoutDirection direction, const QSizeF& box, int flags, const QString& text)
    {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setTextDirection(direction);
        option.setAlignment(Qt::AlignLeft);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        const bool oneLine = !layout.createLine().isValid();
        layout.endLayout();
        Laid out;
        if (!oneLine) {
            out.viaDrawText = true;
            return out;
        }
        const double height = line.ascent() + line.descent();
        const double width = line.naturalTextWidth();
        double y = 0, boundsX = 0;
        if (flags & Qt::AlignBottom) y = box.height() - height;
        else if (flags & Qt::AlignVCenter) y = (box.height() - height) / 2;
        if (flags & Qt::AlignRight) boundsX = box.width() - width;
        else if (flags & Qt::AlignHCenter) boundsX = (box.width() - width) / 2;
        if (!QRectF(QPointF(0, 0), box).contains(QRectF(boundsX, y, width, height))) {
            out.viaDrawText = true;
            return out;
        }
        const double advance = line.horizontalAdvance();
        double x = 0;
        if (flags & Qt::AlignRight) x = box.width() - advance;
        else if (flags & Qt::AlignHCenter) x = (box.width() - advance) / 2;
        out.offset = QPointF(x, y);
        out.runs = layout.glyphRuns();
        return out;
    }

    using Shapes = QVarLengthArray<Laid, 1>;
    bool m_glyphs;
    QList<QFont> m_fonts;
    int m_fontIndex = 0;
    QHash<QString, Shapes> m_laid;
    QRawFont m_font;
    QList<quint32> m_indexes;
    QList<QPointF> m_positions;
};

} // namespace

struct LayoutSteps::State {
    explicit State(Report& r) : report(r), now(r.printTime.isValid() ? r.printTime : QDateTime::currentDateTime()) {}
    Report& report;
    QDateTime now;
    bool pageCountAsked = false;
    std::optional<Pass> pass;
    bool started = false;
    bool second = false;     // laying out again, with the page count
    bool complete = false;
    int rowsBefore = 0;      // rows of the first pass, when there is a second
    Layout layout;
};

LayoutSteps::LayoutSteps(Report& report) : d(std::make_unique<State>(report)) {}
LayoutSteps::~LayoutSteps() = default;

bool LayoutSteps::step()
{
    if (d->complete) return false;
    if (!d->pass) d->pass.emplace(d->report, 0, d->now, &d->pageCountAsked);
    if (!d->started) {
        d->started = true;
        d->pass->start();
        return true;
    }
    if (d->pass->rowsLeft()) {
        d->pass->row();
        return true;
    }
    Layout layout = d->pass->finish();
    if (d->second) {
        d->layout = std::move(layout);
        d->complete = true;
        return false;
    }
    // Only "page N of M" texts wanted the count: the first layout stands, with those filled in.
    // A handler that asked for it may have laid things out differently, so it runs again.
    if (d->pageCountAsked) {
        d->rowsBefore = d->pass->rows();
        const int count = int(layout.pages.size());
        d->second = true;
        d->started = false;
        d->pass.reset();
        d->pass.emplace(d->report, count, d->now, nullptr);
        return true;
    }
    d->pass->fillPageCount(layout);
    d->layout = std::move(layout);
    d->complete = true;
    return false;
}

bool LayoutSteps::complete() const { return d->complete; }

int LayoutSteps::rowsDone() const
{
    if (d->complete) return rowsTotal();
    return d->rowsBefore + (d->pass && d->started ? d->pass->rowsDone() : 0);
}

int LayoutSteps::rowsTotal() const
{
    const int current = d->pass && d->started ? d->pass->rows() : 0;
    return d->second ? d->rowsBefore + current : current;
}

Layout LayoutSteps::take() { return std::move(d->layout); }

Layout Engine::run()
{
    LayoutSteps steps(m_report);
    while (steps.step()) {
    }
    return steps.take();
}

double Engine::textWidth(const QString& text, const QFont& font)
{
    QImage ref(4, 4, QImage::Format_RGB32);
    const int dpm = int(kRefDpi / 0.0254 + 0.5);
    ref.setDotsPerMeterX(dpm);
    ref.setDotsPerMeterY(dpm);
    const QFontMetricsF fm(effectiveFont(font), &ref);
    // A glyph may reach past its advance (bold, italic): the inked part counts too.
    const double px = std::max(fm.horizontalAdvance(text), fm.tightBoundingRect(text).right());
    return px * 25.4 / kRefDpi;
}

double Engine::textHeight(const QString& text, const QFont& font, double widthMm, bool wrap)
{
    QImage ref(4, 4, QImage::Format_RGB32);
    const int dpm = int(kRefDpi / 0.0254 + 0.5);
    ref.setDotsPerMeterX(dpm);
    ref.setDotsPerMeterY(dpm);
    const QFontMetricsF fm(font, &ref);
    const double px = widthMm * kRefDpi / 25.4;
    const QRectF br = fm.boundingRect(QRectF(0, 0, px, 1e7), wrap ? int(Qt::TextWordWrap) : 0, text.isEmpty() ? QStringLiteral(" ") : text);
    return br.height() * 25.4 / kRefDpi;
}

void Engine::setPageLayout(const Layout& layout, QPagedPaintDevice& device)
{
    const QSizeF s = layout.pageSize;
    const QSizeF portrait(std::min(s.width(), s.height()), std::max(s.width(), s.height()));
    QPageLayout page(QPageSize(portrait, QPageSize::Millimeter), layout.orientation, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
    // Coordinates from the paper's edge on every device, a printer's unprintable margin included.
    page.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(page);
}

namespace {

// Paints the pages of a layout one after the other on a painter active on the device.
class PageWriter {
public:
    PageWriter(const Layout& layout, QPainter& p, QPagedPaintDevice& device)
        : layout(layout), p(p), device(device), sx(device.logicalDpiX() / 25.4), sy(device.logicalDpiY() / 25.4), texts(p)
    {
    }

    bool pagesLeft() const { return next < layout.pages.size(); }

    void paintNext()
    {
        if (next > 0) {
            texts.flush(p);
            device.newPage();
        }
        paintPage(layout.pages[next++]);
        // A step ends with everything of its page handed to the device.
        texts.flush(p);
    }

private:
    void usePen(const QPen& wanted)
    {
        textPen = false;
        if (pen && *pen == wanted) return;
        texts.flush(p);
        p.setPen(*(pen = wanted));
    }
    // Texts draw with a plain pen of their colour: compared by colour, without building a pen.
    void useTextPen(const QColor& color)
    {
        if (textPen && pen->color() == color) return;
        usePen(QPen(color));
        textPen = true;
    }

    void paintPage(const LaidPage& page)
    {
        for (const LaidBand& b : page.bands)
            if (b.background.isValid()) p.fillRect(toDevice(b.rect, sx, sy), b.background);
        for (const LaidItem& it : page.items) {
            const QRectF r = toDevice(it.rect, sx, sy);
            QPen shapePen;
            if (it.kind != Element::Kind::Label && it.kind != Element::Kind::Field && it.kind != Element::Kind::SysData) {
                texts.flush(p);
                shapePen = QPen(it.color);
                shapePen.setWidthF(std::max(1.0, it.penWidth * sx));
            }
            switch (it.kind) {
            case Element::Kind::Label:
            case Element::Kind::Field:
            case Element::Kind::SysData: {
                if (it.background.isValid()) {
                    texts.flush(p);
                    p.fillRect(r, it.background);
                }
                useTextPen(it.color);
                if (!font || *font != it.font) p.setFont(*(font = it.font));
                texts.draw(p, r, int(it.alignment) | (it.wordWrap ? int(Qt::TextWordWrap) : 0), it.text);
                break;
            }
            case Element::Kind::Image: {
                if (it.image.isNull()) break;
                if (it.stretchImage) {
                    p.drawImage(r, it.image);
                } else {
                    QSizeF sz = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                    p.drawImage(QRectF(r.center() - QPointF(sz.width() / 2, sz.height() / 2), sz), it.image);
                }
                break;
            }
            case Element::Kind::Line:
                usePen(shapePen);
                if (it.rect.width() >= it.rect.height())
                    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
                else
                    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
                break;
            case Element::Kind::Rectangle:
                usePen(shapePen);
                p.setBrush(it.background.isValid() ? QBrush(it.background) : QBrush());
                p.drawRect(r);
                break;
            case Element::Kind::Ellipse:
                usePen(shapePen);
                p.setBrush(it.background.isValid() ? QBrush(it.background) : QBrush());
                p.drawEllipse(r);
                break;
            case Element::Kind::SubReport:
                break;
            }
        }
    }

    const Layout& layout;
    QPainter& p;
    QPagedPaintDevice& device;
    const double sx, sy;
    // Setting a font or a pen costs even when it is the same: most items repeat the last ones.
    std::optional<QFont> font;
    std::optional<QPen> pen;
    TextRuns texts;
    bool textPen = false;   // the pen is a plain one of the last text's colour
    qsizetype next = 0;
};

} // namespace

void Engine::paint(const Layout& layout, QPainter& p, QPagedPaintDevice& device)
{
    PageWriter w(layout, p, device);
    while (w.pagesLeft()) w.paintNext();
}

bool Engine::paint(const Layout& layout, QPagedPaintDevice& device)
{
    PaintSteps steps(layout, device);
    if (!steps.begin()) return false;
    while (steps.step()) {
    }
    return steps.end();
}

struct PaintSteps::State {
    State(const Layout& layout, QPagedPaintDevice& device) : layout(layout), device(device) {}
    const Layout& layout;
    QPagedPaintDevice& device;
    QPainter painter;
    std::optional<PageWriter> writer;
    int done = 0;
};

PaintSteps::PaintSteps(const Layout& layout, QPagedPaintDevice& device) : d(std::make_unique<State>(layout, device)) {}

PaintSteps::~PaintSteps()
{
    if (d->painter.isActive()) d->painter.end();
}

bool PaintSteps::begin()
{
    Engine::setPageLayout(d->layout, d->device);
    if (!d->painter.begin(&d->device)) return false;
    d->writer.emplace(d->layout, d->painter, d->device);
    return true;
}

bool PaintSteps::step()
{
    if (!d->writer || !d->writer->pagesLeft()) return false;
    d->writer->paintNext();
    ++d->done;
    return d->writer->pagesLeft();
}

bool PaintSteps::end()
{
    d->writer.reset();
    return d->painter.isActive() && d->painter.end();
}

int PaintSteps::pagesDone() const { return d->done; }
int PaintSteps::pageCount() const { return int(d->layout.pages.size()); }

bool Engine::exportPdf(Report& report, const QString& path)
{
    return exportPdf(Engine(report).run(), report.title, path);
}

bool Engine::exportPdf(const Layout& layout, const QString& title, const QString& path)
{
    // Qt's PDF writer allocates and frees buffers of several megabytes for every page; with the
    // allocator's adaptive defaults a day's archive spends more time faulting memory in than painting.
    platform::Allocator::keepLargeBuffers();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    bool ok = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setTitle(title);
        ok = paint(layout, writer);
    }
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool Engine::exportPdf(Report& report, QIODevice& device)
{
    platform::Allocator::keepLargeBuffers();
    const Layout layout = Engine(report).run();
    QPdfWriter writer(&device);
    writer.setResolution(300);
    writer.setTitle(report.title);
    return paint(layout, writer);
}

} // namespace zanto::report
