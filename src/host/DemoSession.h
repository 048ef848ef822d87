#pragma once
#include "simulators/DemoStation.h"
#include "simulators/SimulatedStation.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

class QProcess;

namespace zanto::host {

// What `zanto-client --demo` runs besides the client: the simulated devices of this station,
// the station's parameters pointed at them, and the halves they walk: those still to weigh of
// one opening of the demo line's latest slaughter day (the first at start; the operator may pick
// another), read when the opening is chosen and on reload. The walk starts paused, so that the
// operator can open the weighing first. Labels printed to the station's PRN port go to a capture printer
// (zanto-labelcap, next to the client) that keeps each job and its drawing in a folder.
class DemoSession : public QObject
{
    Q_OBJECT
public:
    // connectionName: the host's open Qt connection; stationName: this terminal's name.
    DemoSession(const QString& connectionName, int codigoEmpresa, const QString& stationName, QObject* parent = nullptr);
    // Puts the station's device parameters and its PRN port back as they were before start(), so
    // that the client started without --demo does not look for simulators that are gone, and
    // stops the capture printer.
    ~DemoSession() override;

    // Where the capture printer keeps the labels (default: the user's cache folder); set before start().
    void setLabelFolder(const QString& folder) { m_pastaEtiquetas = folder; }
    QString labelFolder() const { return m_pastaEtiquetas; }
    // The capture printer's address as the PRN port names it; empty before start().
    QString labelPrinter() const { return m_impressoraEtiquetas; }
    // The capture printer's drawings (png/ in the label folder).
    QString labelImageFolder() const;

    // Starts the simulators, points the station at them and loads the halves (once; a second
    // call does nothing). Throws std::exception with a message for the operator when the demo
    // cannot run.
    void start();
    // Reads the opening's halves again; the walk restarts at the first half still to weigh.
    void reloadHalves();
    // Follows another opening of the demo day (one of openings()), from its first half to weigh.
    void setOpening(double idHistoricoAberturaCamara);

    simulators::SimulatedStation* station() const { return m_station.get(); }
    double opening() const { return m_opening; }
    QList<simulators::DemoStation::Opening> openings() const { return m_aberturas; }
    // One line naming the devices, for the console and the window.
    QString describe() const;
    // The walk as the status line shows it.
    QString statusText() const;
    static QString phaseText(simulators::SimulatedStation::Phase phase);

Q_SIGNALS:
    void statusChanged(const QString& text);

private:
    void carregarMeias();
    void anunciar();
    void iniciarImpressora();
    void devolverPortaEtiquetas();

    QString m_connection;
    int m_empresa;
    QString m_estacao;
    std::unique_ptr<simulators::SimulatedStation> m_station;
    double m_opening = 0;
    QList<simulators::DemoStation::Opening> m_aberturas;
    simulators::DemoStation::SavedStation m_salvo;
    bool m_apontada = false;
    std::unique_ptr<QProcess> m_captura;
    QString m_pastaEtiquetas;
    QString m_impressoraEtiquetas;
    QVariant m_prnAntes; // the station's [ports] PRN before start(); invalid: there was none
    bool m_prnApontada = false;
};

} // namespace zanto::host
