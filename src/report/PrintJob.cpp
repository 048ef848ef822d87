/*
 * Takes a report from layout to output as a chain of small steps, all run through advance(). While
 * laying out, each step feeds LayoutSteps one data row; startPainting() then opens the output (a
 * QSaveFile for a PDF, an in-memory QBuffer for the queue) and PaintSteps paints one page per
 * step, after which finishOutput() commits the file or hands the buffer to the print queue. end()
 * is the single exit: it discards any uncommitted file, releases the steppers and emits finished()
 * only once. start() runs the steps on the event loop; runNow() loops advance() directly.
 */
#include "report/PrintJob.h"
#include "platform/Allocator.h"
#include "platform/PrintQueue.h"
#include "report/Engine.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTimer>
#include <optional>

namespace zanto::report {

// Where the pages go while they are painted: a temporary file beside the target, or memory
// for the queue.
struct PrintJob::Output {
    std::optional<QSaveFile> file;
    QBuffer buffer;
    std::optional<QPdfWriter> writer;
    // Declared last so it is destroyed first: the painting steps go before the writer, and the
    // writer goes before the file or buffer it writes into.
    std::optional<PaintSteps> steps;
};

PrintJob::PrintJob(Report& report, Target target, const QString& destination, QObject* parent)
    : QObject(parent)
    , m_report(report)
    , m_target(target)
    , m_destination(destination)
    , m_out(std::make_unique<Output>())
{
}

PrintJob::~PrintJob()
{
    // A job dropped half-way leaves the target as it was.
    if (m_out && m_out->file) {
        // The painter and writer are released first so that nothing is still writing into the file
        // when its temporary copy is discarded.
        m_out->steps.reset();
        m_out->writer.reset();
        m_out->file->cancelWriting();
    }
}

PrintJob* PrintJob::layOut(Report& report, QObject* parent) { return new PrintJob(report, Target::Layout, {}, parent); }

PrintJob* PrintJob::toPdf(Report& report, const QString& path, QObject* parent)
{
    return new PrintJob(report, Target::PdfFile, path, parent);
}

PrintJob* PrintJob::toQueue(Report& report, const QString& destination, QObject* parent)
{
    return new PrintJob(report, Target::PrintQueue, destination, parent);
}

void PrintJob::start()
{
    // A second start(), or a start() after runNow(), does nothing.
    if (m_started) return;
    m_started = true;
    Q_EMIT stageStarted(Stage::LayingOut, 0);
    // Zero-delay timer: the first step runs only after control returns to the event loop, not
    // inside start().
    QTimer::singleShot(0, this, &PrintJob::step);
}

void PrintJob::cancel()
{
    // Only a flag, read at the next advance(); a step already in hand completes first.
    if (m_outcome == Outcome::Running) m_cancel = true;
}

PrintJob::Outcome PrintJob::runNow()
{
    // After start(), this returns the current outcome, which may still be Running.
    if (m_started) return m_outcome;
    m_started = true;
    while (advance()) { }
    return m_outcome;
}

void PrintJob::rethrowFailure() const
{
    if (m_failure) std::rethrow_exception(m_failure);
}

void PrintJob::step()
{
    // Each step schedules the next only while advance() reports more work, so the chain stops by
    // itself once end() has run.
    if (advance()) QTimer::singleShot(0, this, &PrintJob::step);
}

bool PrintJob::advance()
{
    if (m_outcome != Outcome::Running) return false;
    if (m_cancel) {
        end(Outcome::Cancelled);
        return false;
    }
    try {
        if (m_stage == Stage::LayingOut) {
            // Created on the first step inside the try, so anything its constructor throws ends
            // the job like any other step failure.
            if (!m_layoutSteps) m_layoutSteps = std::make_unique<LayoutSteps>(m_report);
            if (m_layoutSteps->step()) {
                Q_EMIT progress(m_layoutSteps->rowsDone(), m_layoutSteps->rowsTotal());
                return true;
            }
            // From here on the report's data is no longer read, which laidOut() announces.
            m_layout = m_layoutSteps->take();
            m_layoutSteps.reset();
            Q_EMIT laidOut();
            if (m_target == Target::Layout) {
                end(Outcome::Done);
                return false;
            }
            // On failure startPainting() has already called fail(), which ended the job.
            return startPainting();
        }
        if (m_out->steps->step()) {
            Q_EMIT progress(m_out->steps->pagesDone(), m_out->steps->pageCount());
            return true;
        }
        // One last progress report after the final page, so a progress display reaches the full
        // count.
        Q_EMIT progress(m_out->steps->pagesDone(), m_out->steps->pageCount());
        // The last page is in: only now does anything leave.
        if (m_cancel) {
            end(Outcome::Cancelled);
            return false;
        }
        if (finishOutput()) end(Outcome::Done);
        return false;
    } catch (...) {
        // Kept for rethrowFailure(); errorText() stays empty in this case.
        m_failure = std::current_exception();
        end(Outcome::Failed);
        return false;
    }
}

bool PrintJob::startPainting()
{
    // Qt's PDF writer allocates and frees buffers of several megabytes for every page.
    platform::Allocator::keepLargeBuffers();
    if (m_target == Target::PdfFile) {
        // QSaveFile writes into a temporary file; the path itself is replaced only by commit().
        m_out->file.emplace(m_destination);
        if (!m_out->file->open(QIODevice::WriteOnly)) {
            fail(m_out->file->errorString());
            return false;
        }
        m_out->writer.emplace(&*m_out->file);
    } else {
        if (m_destination.isEmpty()) {
            fail(QStringLiteral("no print destination"));
            return false;
        }
        m_out->buffer.open(QIODevice::WriteOnly);
        m_out->writer.emplace(&m_out->buffer);
    }
    // Pages are rendered at 300 dots per inch.
    m_out->writer->setResolution(300);
    m_out->writer->setTitle(m_report.title);
    m_out->steps.emplace(m_layout, *m_out->writer);
    if (!m_out->steps->begin()) {
        fail(QStringLiteral("the document cannot be painted"));
        return false;
    }
    m_stage = Stage::Painting;
    Q_EMIT stageStarted(Stage::Painting, m_out->steps->pageCount());
    return true;
}

bool PrintJob::finishOutput()
{
    // end() must run while the writer still exists, because the PDF is complete only after it.
    const bool painted = m_out->steps->end();
    m_out->steps.reset();
    m_out->writer.reset();
    if (!painted) {
        fail(QStringLiteral("the document cannot be painted"));
        return false;
    }
    if (m_target == Target::PdfFile) {
        if (!m_out->file->commit()) {
            // The reason is read before the reset, which destroys the file object. The reset also
            // means end() finds no file to cancel.
            const QString reason = m_out->file->errorString();
            m_out->file.reset();
            fail(reason);
            return false;
        }
        // Dropped after a successful commit, so end() has no temporary file to cancel.
        m_out->file.reset();
        return true;
    }
    m_stage = Stage::Sending;
    Q_EMIT stageStarted(Stage::Sending, 0);
    QString reason;
    // The queue job is named after the title, or after the report's name when the title is empty.
    const bool sent = platform::PrintQueue::print(m_destination, m_out->buffer.data(), platform::PrintQueue::Format::Pdf, &reason,
        m_report.title.isEmpty() ? m_report.name : m_report.title);
    m_out->buffer.close();
    // Frees the whole document held in memory, whether or not sending succeeded.
    m_out->buffer.setData(QByteArray());
    if (!sent) {
        fail(reason);
        return false;
    }
    return true;
}

void PrintJob::fail(const QString& text)
{
    m_errorText = text;
    end(Outcome::Failed);
}

void PrintJob::end(Outcome outcome)
{
    // Only the first outcome counts, so finished() is emitted once even if fail() and a later
    // end() both arrive.
    if (m_outcome != Outcome::Running) return;
    // Whatever was painted of a file stays out of the target.
    if (m_out->file) {
        // Same order as in the destructor: the painting objects go before the temporary file is
        // discarded.
        m_out->steps.reset();
        m_out->writer.reset();
        m_out->file->cancelWriting();
        m_out->file.reset();
    }
    m_out->steps.reset();
    m_out->writer.reset();
    m_layoutSteps.reset();
    m_outcome = outcome;
    Q_EMIT finished(outcome);
}

} // namespace zanto::report
