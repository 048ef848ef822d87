#pragma once
#include "report/Layout.h"
#include "report/Report.h"

#include <memory>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

namespace zanto::report {

// Lays a report out in pages and paints the result on any paged device: a printer, a PDF file,
// the preview. "Page N of M" texts get M once the pages are known; a band handler that asks for
// the page count gets 0 in a first layout and the count in a second one.
class Engine {
public:
    explicit Engine(Report& report) : m_report(report) {}

    Layout run();

    // Paints every page; the device's page becomes the report's, with no margins of its own.
    static bool paint(const Layout& layout, QPagedPaintDevice& device);
    // Paints on a painter already active on `device` (the preview hands one out).
    static void paint(const Layout& layout, QPainter& painter, QPagedPaintDevice& device);
    static void setPageLayout(const Layout& layout, QPagedPaintDevice& device);

    // The report as a PDF file, replaced whole or not at all; false when it cannot be written.
    static bool exportPdf(Report& report, const QString& path);
    // Pages already laid out, the same way.
    static bool exportPdf(const Layout& layout, const QString& title, const QString& path);
    // The same into a device already open for writing (a file saved whole or not at all).
    static bool exportPdf(Report& report, QIODevice& device);

    // Millimetres a text takes on one line, up to the last inked point.
    static double textWidth(const QString& text, const QFont& font);
    // Millimetres a text takes in a width, wrapped (the measure of growing texts).
    static double textHeight(const QString& text, const QFont& font, double widthMm, bool wrap);

private:
    Report& m_report;
};

// A report laid out a row of its own data at a time (with all that row prints: its groups'
// bands, its sub-reports, the pages they turn), so that a screen can show how far it is and
// stop between two rows. The first step starts the report (its handler, its title); a report
// whose handlers ask for the page count is laid out twice, and its rows count twice.
class LayoutSteps {
public:
    explicit LayoutSteps(Report& report);
    ~LayoutSteps();

    // One step; false once the layout is complete.
    bool step();
    bool complete() const;
    int rowsDone() const;
    // Known after the first step; grows when a second layout is needed.
    int rowsTotal() const;
    Layout take();

private:
    struct State;
    std::unique_ptr<State> d;
};

// Paints a layout a page at a time. A PDF or a printer job is complete only after end().
class PaintSteps {
public:
    PaintSteps(const Layout& layout, QPagedPaintDevice& device);
    ~PaintSteps();

    // Sets the device's page and opens it; false when it cannot be painted on.
    bool begin();
    // Paints the next page; false once every page is painted.
    bool step();
    bool end();
    int pagesDone() const;
    int pageCount() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace zanto::report
