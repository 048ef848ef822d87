#pragma once
#include "report/Layout.h"
#include "report/Report.h"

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

    // The report as a PDF file; false when the file cannot be written.
    static bool exportPdf(Report& report, const QString& path);
    // The same into a device already open for writing (a file saved whole or not at all).
    static bool exportPdf(Report& report, QIODevice& device);

    // Millimetres a text takes on one line, up to the last inked point.
    static double textWidth(const QString& text, const QFont& font);
    // Millimetres a text takes in a width, wrapped (the measure of growing texts).
    static double textHeight(const QString& text, const QFont& font, double widthMm, bool wrap);

private:
    Report& m_report;
};

} // namespace zanto::report
