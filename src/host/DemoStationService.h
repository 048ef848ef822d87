#pragma once
#include "simulators/DemoStation.h"
#include "simulators/SimulatedStation.h"

#include <QJsonObject>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QLocalServer;

namespace zanto::host {

class DemoLink;

// The demo station's side of `zanto-client --demo`, in a process of its own so that its window
// takes clicks while the client's pH screens are modal: the simulated devices, and a local
// socket through which the client (which alone holds the database) hands it the halves to walk
// and tells it when the station's weighing opens and when a half was stored. The walk runs from
// the start, sends no tag while the weighing is closed and holds each stable weight until its
// half is stored or taken off. No widgets: DemoControlWindow shows it.
class DemoStationService : public QObject
{
    Q_OBJECT
public:
    // frames: the station record's frame formats (DemoLink::framesFromJson).
    explicit DemoStationService(const devices::TParametrizacaoPeriferico& frames, QObject* parent = nullptr);
    ~DemoStationService() override;

    // Opens the devices and listens on a socket in a folder of this user's only. False with
    // errorString() when something cannot be opened.
    bool start();
    QString errorString() const { return m_erro; }
    // The socket the client connects to; empty before start().
    QString serverName() const;
    bool clientConnected() const;

    simulators::SimulatedStation* station() const { return m_station.get(); }
    simulators::DemoStation::Endpoints endpoints() const;
    double opening() const { return m_opening; }
    QList<simulators::DemoStation::Opening> openings() const { return m_aberturas; }
    QString labelPrinter() const { return m_impressora; }
    QString labelFolder() const { return m_pastaEtiquetas; }
    QString labelImageFolder() const { return m_pastaImagens; }

    QString describe() const;
    QString statusText() const;
    static QString phaseText(simulators::SimulatedStation::Phase phase);
    // The station's texts are Portuguese: the language of its numbers and dates.
    static QLocale locale();

public Q_SLOTS:
    // The operator's choices: the client reads the halves again and sends them.
    void reloadHalves();
    void setOpening(double idHistoricoAberturaCamara);

Q_SIGNALS:
    void statusChanged(const QString& text);
    // The openings, the labels' folders or the devices' description changed.
    void informationChanged();
    // The client connected, or left (its process ended).
    void clientConnectedChanged(bool connected);
    // The client's window is on the screen: the station's window comes in front of it.
    void frontRequested();

private:
    void aceitar();
    void receber(const QJsonObject& m);
    void anunciar();

    std::unique_ptr<simulators::SimulatedStation> m_station;
    QTemporaryDir m_pasta;
    QLocalServer* m_servidor = nullptr;
    QPointer<DemoLink> m_link;
    QString m_erro;
    double m_opening = 0;
    QList<simulators::DemoStation::Opening> m_aberturas;
    QString m_impressora;
    QString m_pastaEtiquetas;
    QString m_pastaImagens;
};

} // namespace zanto::host
