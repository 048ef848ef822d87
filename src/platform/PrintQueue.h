#pragma once
#include <QByteArray>
#include <QString>

namespace zanto::platform {

// The system's print queues: one job of bytes to a named destination.
class PrintQueue
{
public:
    // Pdf: a document the scheduler converts for the printer, as any application's print job.
    enum class Format { Raw, Text, Pdf };

    // The first destination, in the system's listed order, whose name contains `namePart`
    // (letter case ignored); empty when there is none.
    static QString destinationContaining(const QString& namePart);
    // The default destination; empty when there is none.
    static QString defaultDestination();
    // One job on `destination`. False, with the reason in `error`, when the queue refuses it or
    // the destination does not exist.
    // `title` is the job's name in the queue.
    static bool print(const QString& destination, const QByteArray& data, Format format, QString* error,
                      const QString& title = QStringLiteral("Spooler Document Name"));
};

} // namespace zanto::platform
