#pragma once
#include "host/DemoLink.h"
#include "simulators/DemoStation.h"
#include "simulators/SimulatedStation.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

class QProcess;
class QWidget;

namespace zanto::host {

// What `zanto-client --demo` runs besides the client: a demo station process of its own
// (zanto-demo-station, next to the client) with the simulated devices and their control window,
// which the client's modal screens do not block; the station's parameters pointed at those
// devices; and the halves they walk: those still to weigh of one opening of the demo line's
// latest slaughter day (the first at start; the operator may pick another in the station's
// window), read here, where the database is, and handed over. The station learns from here when
// the weighing opens and closes, and sends no tag while it is closed. Labels printed to the
// station's PRN port go to a capture printer (zanto-labelcap, next to the client) that keeps
// each job and its drawing in a folder.
// The real station's settings are never written: the demo copies the station's device rows under
// a terminal name of its own (demoStationName), points the copy at the simulators, and names
// that terminal and the capture printer in this process's environment (ZANTO_TERMINAL,
// ZANTO_PORTS), which the module reads. The helper processes end with the client, however it ends.
class DemoSession : public QObject
{
    Q_OBJECT
public:
    // connectionName: the host's open Qt connection; stationName: this terminal's name.
    DemoSession(const QString& connectionName, int codigoEmpresa, const QString& stationName, QObject* parent = nullptr);
    // Stops the capture printer and the demo station, removes the demo's own device rows and
    // gives this process its terminal name and ports back.
    ~DemoSession() override;

    // The terminal name the demo of a station runs under.
    static QString demoStationName(const QString& stationName);
    // The terminal name in use while the demo runs; empty before start().
    QString stationName() const { return m_estacaoDemo; }

    // Where the capture printer keeps the labels (default: the user's cache folder); set before start().
    void setLabelFolder(const QString& folder) { m_pastaEtiquetas = folder; }
    QString labelFolder() const { return m_pastaEtiquetas; }
    // The capture printer's address as the PRN port names it; empty before start().
    QString labelPrinter() const { return m_impressoraEtiquetas; }
    // The capture printer's drawings (png/ in the label folder).
    QString labelImageFolder() const;
    // Whether the demo station shows its window (not for --check); set before start().
    void setStationWindow(bool shown) { m_janela = shown; }
    // Talks to a demo station already listening on that socket instead of starting one; set
    // before start().
    void useRunningStation(const QString& serverName) { m_servidorEstacao = serverName; }

    // Starts the demo station and the capture printer, points the station at them and hands the
    // halves over (once; a second call does nothing). Throws std::exception with a message for
    // the operator when the demo cannot run.
    void start();
    // Reads the opening's halves again; the walk restarts at the first half still to weigh.
    void reloadHalves();
    // Follows another opening of the demo day (one of openings()), from its first half to weigh.
    void setOpening(double idHistoricoAberturaCamara);

    bool started() const { return m_link != nullptr; }
    simulators::DemoStation::Endpoints devices() const { return m_dispositivos; }
    double opening() const { return m_opening; }
    QList<simulators::DemoStation::Opening> openings() const { return m_aberturas; }
    // The halves handed to the station, in the order it walks them.
    QList<simulators::SimulatedHalf> halves() const { return m_meias; }
    // One line naming the devices, for the console.
    QString describe() const;
    // Asks the demo station to bring its window in front, once `window` (the client's main
    // window) is on the screen: started before it, the station's window would stay behind it.
    void bringStationToFrontOf(QWidget* window);

public Q_SLOTS:
    // The module's word on the station's weighing (ZANTO_WEIGHING_STATUS_PROPERTY of the host API).
    void weighingStatus(bool open);
    // The module stored the weighing of the half of that tag (without its origin digit): the
    // station takes it off its scale.
    void halfWeighed(const QString& tag);

Q_SIGNALS:
    // The demo station's process ended, or its link broke.
    void stationLost(const QString& reason);

private:
    QString iniciarEstacao(const QString& formatos);
    void receber(const QJsonObject& m);
    void carregarMeias();
    void enviarAberturas();
    void iniciarImpressora();
    void assumirIdentidade();
    void devolverIdentidade();

    QString m_connection;
    int m_empresa;
    QString m_estacao;
    bool m_janela = true;
    QString m_servidorEstacao;
    std::unique_ptr<QProcess> m_processoEstacao;
    QPointer<DemoLink> m_link;
    simulators::DemoStation::Endpoints m_dispositivos;
    double m_opening = 0;
    QList<simulators::DemoStation::Opening> m_aberturas;
    QList<simulators::SimulatedHalf> m_meias;
    QString m_estacaoDemo;
    bool m_estacaoCopiada = false;
    std::unique_ptr<QProcess> m_captura;
    QString m_pastaEtiquetas;
    QString m_impressoraEtiquetas;
    // ZANTO_TERMINAL and ZANTO_PORTS before start(); invalid: they were not set.
    QVariant m_terminalAntes;
    QVariant m_portasAntes;
    bool m_identidade = false;
};

} // namespace zanto::host
