#pragma once
#include "devices/TParametrizacaoPeriferico.h"
#include "simulators/DemoStation.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QLocalSocket;

namespace zanto::host {

// The channel between the client and its demo station process: one JSON object a line over a
// local socket, each with a "type". What the client sends: "halves" (the opening followed and
// its halves still to weigh), "openings", "labels" (where printed labels go), "weighing" (the
// station's weighing opened or closed), "stored" (the half of a tag was weighed and stored) and
// "front" (the client's window is up: the station's window comes in front). What the station sends: "hello" (where its devices are),
// "reload" and "opening" (the operator's choices in its window).
class DemoLink : public QObject
{
    Q_OBJECT
public:
    // Takes the socket over.
    explicit DemoLink(QLocalSocket* socket, QObject* parent = nullptr);
    ~DemoLink() override;

    void send(const QJsonObject& message);
    bool connected() const;
    // Waits (without an event loop) for the first message of `type`; other messages meanwhile
    // go out through `received` as usual. Empty at the deadline or when the link closes.
    std::optional<QJsonObject> waitFor(const QString& type, int timeoutMs);

    // The station record's frame formats, as far as the simulated devices need them.
    static QJsonObject framesToJson(const devices::TParametrizacaoPeriferico& p);
    static devices::TParametrizacaoPeriferico framesFromJson(const QJsonObject& o);
    static QJsonObject endpointsToJson(const simulators::DemoStation::Endpoints& e);
    static simulators::DemoStation::Endpoints endpointsFromJson(const QJsonObject& o);
    // One line naming the devices, for the console and the station's window.
    static QString describe(const simulators::DemoStation::Endpoints& e, double opening, qsizetype halves,
                            const QString& labelPrinter, const QString& labelFolder);

Q_SIGNALS:
    void received(const QJsonObject& message);
    void closed();

private:
    void ler();

    QPointer<QLocalSocket> m_socket;
    QByteArray m_buffer;
    QString m_esperado;
    std::optional<QJsonObject> m_achado;
};

} // namespace zanto::host
