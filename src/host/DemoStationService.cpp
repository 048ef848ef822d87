/*
 * Runs the demo's simulated station and serves it to the client over a local socket. start() opens
 * the simulated devices, then listens in a temporary folder; aceitar wraps the first connection in
 * a DemoLink, greets it with the devices' endpoints and routes its messages to receber. receber
 * either drives the station (weighing open, half stored, halves to walk) or keeps the openings and
 * label settings for the window to read. Every station change becomes one Portuguese status line,
 * built by statusText and emitted through anunciar.
 */
#include "host/DemoStationService.h"

#include "host/DemoLink.h"

#include <QJsonArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLocale>

namespace zanto::host {

using simulators::SimulatedStation;
using Phase = SimulatedStation::Phase;

DemoStationService::DemoStationService(const devices::TParametrizacaoPeriferico& frames, QObject* parent)
    : QObject(parent), m_station(std::make_unique<SimulatedStation>(frames))
{
    // A trainee's first run works without a click here: running, each tag waiting for the
    // weighing, each stable weight there until the half is stored, whether by F5 or by itself.
    m_station->setPaused(false);
    m_station->setHoldTagsUntilWeighingOpen(true);
    m_station->setHoldPlateauUntilStored(true);
    // Progress, pause and weighing changes all re-emit the whole status line, so the window never
    // has to assemble it from the separate signals.
    connect(m_station.get(), &SimulatedStation::progress, this, &DemoStationService::anunciar);
    connect(m_station.get(), &SimulatedStation::pausedChanged, this, &DemoStationService::anunciar);
    connect(m_station.get(), &SimulatedStation::weighingOpenChanged, this, &DemoStationService::anunciar);
}

DemoStationService::~DemoStationService()
{
    // The link is a child of this object, so QObject's destructor would only delete it after
    // m_station is gone. Deleting it here first keeps m_station alive for the closed handler,
    // which uses it.
    delete m_link.data();
    m_station.reset();
}

bool DemoStationService::start()
{
    // A second start() after a successful one is a no-op. After a failed one, m_servidor is still
    // null, so the next call tries everything again.
    if (m_servidor)
        return true;
    if (!m_pasta.isValid()) {
        m_erro = tr("Não foi possível criar a pasta do canal com o cliente: %1").arg(m_pasta.errorString());
        return false;
    }
    // Devices are opened before the socket exists, so the client can only connect once there are
    // endpoints to send in the hello message.
    if (!m_station->start()) {
        m_erro = m_station->errorString();
        return false;
    }
    auto* servidor = new QLocalServer(this);
    // UserAccessOption restricts the socket to this user, on top of it living in the private
    // temporary folder.
    servidor->setSocketOptions(QLocalServer::UserAccessOption);
    if (!servidor->listen(m_pasta.filePath(QStringLiteral("estacao")))) {
        m_erro = servidor->errorString();
        delete servidor;
        // A failed listen closes the devices again, so a failed start() leaves nothing open.
        m_station->stop();
        return false;
    }
    m_servidor = servidor;
    connect(m_servidor, &QLocalServer::newConnection, this, &DemoStationService::aceitar);
    // Publishes the first status line right away instead of waiting for the first station change.
    anunciar();
    return true;
}

QString DemoStationService::serverName() const
{
    return m_servidor ? m_servidor->fullServerName() : QString();
}

bool DemoStationService::clientConnected() const
{
    return m_link && m_link->connected();
}

simulators::DemoStation::Endpoints DemoStationService::endpoints() const
{
    return simulators::DemoStation::endpointsOf(*m_station);
}

void DemoStationService::aceitar()
{
    // Drains every pending connection in one pass. Once m_link is set, each later socket is
    // aborted and scheduled for deletion.
    while (QLocalSocket* s = m_servidor->nextPendingConnection()) {
        // One client: the client that started this station.
        if (m_link) {
            s->abort();
            s->deleteLater();
            continue;
        }
        m_link = new DemoLink(s, this);
        connect(m_link, &DemoLink::received, this, &DemoStationService::receber);
        connect(m_link, &DemoLink::closed, this, [this] {
            // The client is gone: its weighing with it.
            m_station->setWeighingOpen(false);
            Q_EMIT clientConnectedChanged(false);
        });
        // The hello message carries the endpoints, so the client can point the station's devices
        // at them. It is sent before clientConnectedChanged(true), which stops the no-client timer
        // in the station's main.
        m_link->send({{QStringLiteral("type"), QStringLiteral("hello")}, {QStringLiteral("devices"), DemoLink::endpointsToJson(endpoints())}});
        Q_EMIT clientConnectedChanged(true);
    }
}

void DemoStationService::receber(const QJsonObject& m)
{
    // A missing field reads as false, 0 or an empty string. For example, {"type":"weighing"} with
    // no "open" closes the weighing.
    const QString tipo = m.value(QStringLiteral("type")).toString();
    if (tipo == QLatin1String("weighing")) {
        m_station->setWeighingOpen(m.value(QStringLiteral("open")).toBool());
    } else if (tipo == QLatin1String("stored")) {
        m_station->halfStored(m.value(QStringLiteral("tag")).toString());
    } else if (tipo == QLatin1String("front")) {
        Q_EMIT frontRequested();
    } else if (tipo == QLatin1String("halves")) {
        m_opening = m.value(QStringLiteral("opening")).toDouble();
        QList<simulators::SimulatedHalf> meias;
        for (const QJsonValue& v : m.value(QStringLiteral("halves")).toArray()) {
            const QJsonObject h = v.toObject();
            // An entry that is not an object reads as an empty one, giving a half with an empty
            // tag, pH 0 and 0 kg.
            meias.append({h.value(QStringLiteral("tag")).toString(), h.value(QStringLiteral("ph")).toDouble(),
                          h.value(QStringLiteral("kg")).toDouble()});
        }
        m_station->setHalves(meias);
        Q_EMIT informationChanged();
        anunciar();
    } else if (tipo == QLatin1String("openings")) {
        m_aberturas.clear();
        for (const QJsonValue& v : m.value(QStringLiteral("openings")).toArray()) {
            const QJsonObject a = v.toObject();
            // A day that is not an ISO date such as 2024-05-17 becomes an invalid QDate; the entry
            // is kept anyway.
            m_aberturas.append({a.value(QStringLiteral("id")).toDouble(), QDate::fromString(a.value(QStringLiteral("day")).toString(), Qt::ISODate),
                                a.value(QStringLiteral("chamber")).toString()});
        }
        Q_EMIT informationChanged();
    } else if (tipo == QLatin1String("labels")) {
        m_impressora = m.value(QStringLiteral("printer")).toString();
        m_pastaEtiquetas = m.value(QStringLiteral("folder")).toString();
        m_pastaImagens = m.value(QStringLiteral("images")).toString();
        Q_EMIT informationChanged();
    } else {
        // Unknown types are only logged, so the connection stays up.
        qWarning("demo station: unknown message \"%s\" dropped", qPrintable(tipo));
    }
}

void DemoStationService::reloadHalves()
{
    // Nothing is sent before a client connects. Any answer comes back later as a message handled
    // by receber.
    if (m_link)
        m_link->send({{QStringLiteral("type"), QStringLiteral("reload")}});
}

void DemoStationService::setOpening(double id)
{
    if (m_link)
        m_link->send({{QStringLiteral("type"), QStringLiteral("opening")}, {QStringLiteral("id"), id}});
}

void DemoStationService::anunciar()
{
    Q_EMIT statusChanged(statusText());
}

QString DemoStationService::describe() const
{
    // Passes only the number of halves, not the halves themselves.
    return DemoLink::describe(endpoints(), m_opening, m_station->halves().size(), m_impressora, m_pastaEtiquetas);
}

QString DemoStationService::phaseText(Phase f)
{
    switch (f) {
    case Phase::Idle: return tr("nenhuma meia a pesar");
    case Phase::Empty: return tr("balança vazia");
    case Phase::Tag: return tr("etiqueta lida");
    case Phase::Ph: return tr("pH medido");
    case Phase::Rising: return tr("pendurando a meia");
    case Phase::Plateau: return tr("peso estável");
    case Phase::Falling: return tr("retirando a meia");
    case Phase::Finished: return tr("todas as meias passaram");
    }
    // Reached only by a value outside the listed enumerators; it gives an empty text.
    return {};
}

QLocale DemoStationService::locale()
{
    // Brazilian Portuguese uses a decimal comma, so 5.8 formatted with two decimals reads "5,80".
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QString DemoStationService::statusText() const
{
    const SimulatedStation& s = *m_station;
    QString t;
    const int i = s.currentHalf();
    // Before the walk starts, or after it ends, the index falls outside the halves (for example
    // -1), and only the phase text is shown.
    if (i >= 0 && i < s.halves().size()) {
        const simulators::SimulatedHalf h = s.halves().at(i);
        // With half index 1 of 3, tag A1, pH 5.8, 112.4 kg at Plateau, the result is "Meia 2 de 3
        // (A1, pH 5,80, 112,40 kg): peso estável". The four-string arg fills %3 to %6 in order.
        t = tr("Meia %1 de %2 (%3, pH %4, %5 kg): %6")
                .arg(i + 1)
                .arg(s.halves().size())
                .arg(h.tagCode, locale().toString(h.ph, 'f', 2), locale().toString(h.weightKg, 'f', 2), phaseText(s.phase()));
    } else {
        t = phaseText(s.phase());
    }
    // The suffixes are appended in a fixed order: first the wait for the weighing, then the pause.
    // Both can be present at once.
    if (s.waitingForWeighing())
        t += tr(" — aguardando a abertura da pesagem (F1)");
    if (s.paused())
        t += tr(" — pausado");
    return t;
}

} // namespace zanto::host
