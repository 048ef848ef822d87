#pragma once
#include "report/Layout.h"

#include <QObject>
#include <QString>
#include <exception>
#include <memory>

namespace zanto::report {

class LayoutSteps;
class Report;

// A report made a step at a time, one step a turn of the event loop, so that a screen can show
// how far it is and stop it: first the layout, a row of the report's data a step; then, for a
// PDF file or a print queue, the pages, a page a step. Nothing leaves before the last page is
// painted: the PDF goes to a temporary file that replaces the target only at the end, and the
// queue gets the whole document as one job then. cancel() stops between two steps and leaves
// the target as it was.
class PrintJob : public QObject {
    Q_OBJECT
public:
    enum class Target { Layout, PdfFile, PrintQueue };
    enum class Stage { LayingOut, Painting, Sending };
    enum class Outcome { Running, Done, Cancelled, Failed };

    // The report (its data and handlers) must stay as it is until laidOut().
    static PrintJob* layOut(Report& report, QObject* parent = nullptr);
    static PrintJob* toPdf(Report& report, const QString& path, QObject* parent = nullptr);
    static PrintJob* toQueue(Report& report, const QString& destination, QObject* parent = nullptr);
    ~PrintJob() override;

    // The first step at the next turn of the event loop.
    void start();
    // Stops after the step in hand; ignored once the job has ended.
    void cancel();
    // Every step at once, without the event loop (a caller without a screen).
    Outcome runNow();

    Target target() const { return m_target; }
    Outcome outcome() const { return m_outcome; }
    bool running() const { return m_outcome == Outcome::Running && m_started; }
    // The pages, once laid out.
    const Layout& layout() const { return m_layout; }
    // Why it failed: an exception of the report's handlers (a database error), rethrown by
    // rethrowFailure(), or a file or queue that refused the document (errorText()).
    QString errorText() const { return m_errorText; }
    void rethrowFailure() const;

Q_SIGNALS:
    void stageStarted(zanto::report::PrintJob::Stage stage, int total);
    void progress(int done, int total);
    // The layout is complete: the report's data is no longer read.
    void laidOut();
    void finished(zanto::report::PrintJob::Outcome outcome);

private:
    PrintJob(Report& report, Target target, const QString& destination, QObject* parent);
    void step();
    // One step; false when the job has ended.
    bool advance();
    bool startPainting();
    bool finishOutput();
    void fail(const QString& text);
    void end(Outcome outcome);

    struct Output;
    Report& m_report;
    Target m_target;
    QString m_destination;
    Stage m_stage = Stage::LayingOut;
    Outcome m_outcome = Outcome::Running;
    bool m_started = false;
    bool m_cancel = false;
    std::unique_ptr<LayoutSteps> m_layoutSteps;
    Layout m_layout;
    std::unique_ptr<Output> m_out;
    QString m_errorText;
    std::exception_ptr m_failure;
};

} // namespace zanto::report
