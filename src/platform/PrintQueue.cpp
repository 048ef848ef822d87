/*
 * Sends byte jobs to CUPS destinations when built with CUPS; otherwise every call reports nothing
 * found or no service. Dests fetches the destination list and frees it at the end of its scope, so
 * each lookup sees the current list. print() follows CUPS's streaming sequence: create the job,
 * start its single document, write the bytes, then finish. A failure once the job exists cancels
 * that job.
 */
#include "platform/PrintQueue.h"

#if defined(ZANTO_HAVE_CUPS)
#include <cups/cups.h>
#endif

namespace zanto::platform {

#if defined(ZANTO_HAVE_CUPS)

namespace {

struct Dests {
    cups_dest_t* list = nullptr;
    int count = 0;
    Dests() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &list); }
    ~Dests() { cupsFreeDests(count, list); }
    // Copying is deleted so that the list from cupsGetDests2 is freed exactly once.
    Dests(const Dests&) = delete;
    Dests& operator=(const Dests&) = delete;
};

QString lastError()
{
    const char* s = cupsLastErrorString();
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

QString PrintQueue::destinationContaining(const QString& namePart)
{
    const Dests d;
    for (int i = 0; i < d.count; ++i) {
        const QString name = QString::fromUtf8(d.list[i].name);
        if (name.contains(namePart, Qt::CaseInsensitive)) return name;
    }
    return {};
}

QString PrintQueue::defaultDestination()
{
    const Dests d;
    // With no name given, cupsGetDest picks the default destination out of the fetched list.
    const cups_dest_t* def = cupsGetDest(nullptr, nullptr, d.count, d.list);
    return def ? QString::fromUtf8(def->name) : QString();
}

bool PrintQueue::print(const QString& destination, const QByteArray& data, Format format, QString* error, const QString& title)
{
    auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    if (destination.isEmpty()) return fail(QStringLiteral("no print destination"));
    const QByteArray dest = destination.toUtf8();
    const QByteArray name = title.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, dest.constData(), name.constData(), 0, nullptr);
    if (job <= 0) return fail(lastError());
    // Raw bytes reach the printer without filtering; Text and Pdf are converted by the scheduler's
    // filters.
    const char* type = format == Format::Raw ? CUPS_FORMAT_RAW : format == Format::Pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_TEXT;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, dest.constData(), job, name.constData(), type, 1) != HTTP_STATUS_CONTINUE) {
        // The reason is read before cupsCancelJob2, which would replace CUPS's last error.
        const QString reason = lastError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, dest.constData(), job, 0);
        return fail(reason);
    }
    const bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size())) == HTTP_STATUS_CONTINUE;
    const ipp_status_t status = cupsFinishDocument(CUPS_HTTP_DEFAULT, dest.constData());
    // Statuses up to IPP_STATUS_OK_CONFLICTING count as success. A failed write or any worse
    // status cancels the job.
    if (!written || status > IPP_STATUS_OK_CONFLICTING) {
        const QString reason = lastError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, dest.constData(), job, 0);
        return fail(reason);
    }
    return true;
}

#else

// No print-queue service in this build.
QString PrintQueue::destinationContaining(const QString&) { return {}; }
QString PrintQueue::defaultDestination() { return {}; }
bool PrintQueue::print(const QString&, const QByteArray&, Format, QString* error, const QString&)
{
    if (error) *error = QStringLiteral("no print-queue service in this build");
    return false;
}

#endif

} // namespace zanto::platform
