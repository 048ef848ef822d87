/*
 * Answers the worker first, then writes the message to the station log and offers it to the
 * client's stationMessage method, emitting undelivered when that call does not succeed.
 */
#include "labels/StationMessages.h"

#include "core/StationLog.h"
#include "zanto/host_api.h"

#include <QCoreApplication>
#include <QVariant>

namespace zanto::labels {

void StationMessages::exibirMensagem(const QString& texto, int tamanhoFonte, bool disparaSomErro, module::MessageKind kind, Resposta fechada)
{
    fechada();
    if (!module::StationLog::append(QStringLiteral("etiquetas"), texto))
        qWarning("station log %s cannot be written", qPrintable(module::StationLog::path()));
    QObject* client = qApp ? qApp->property(ZANTO_STATION_MESSAGES_PROPERTY).value<QObject*>() : nullptr;
    bool delivered = false;
    if (client) {
        try {
            // DirectConnection runs the method on this thread; invokeMethod returns false when the
            // client has no such invokable method, which also leads to undelivered.
            delivered = QMetaObject::invokeMethod(client, "stationMessage", Qt::DirectConnection, Q_ARG(QString, texto));
        } catch (const std::exception& e) {
            qWarning("station message: %s", e.what());
        }
    }
    if (!delivered) Q_EMIT undelivered(texto, tamanhoFonte, disparaSomErro, kind);
}

} // namespace zanto::labels
