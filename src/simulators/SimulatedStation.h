#pragma once
#include "devices/TParametrizacaoPeriferico.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class QTcpServer;
class QTcpSocket;

namespace zanto::platform { class PseudoTerminal; }

namespace zanto::simulators {

using devices::TParametrizacaoPeriferico;

// One carcass half as the simulated devices present it.
struct SimulatedHalf
{
    QString tagCode;
    double ph = 0;
    double weightKg = 0;
};

// A whole weighing station in one process: a tag reader and a pH meter on pseudo-terminals and
// a network scale on a loopback TCP server, all speaking the frame formats of one station
// record. The scale streams a frame every frame interval; given a list of halves, the station
// walks them in order: empty scale, tag, pH, weight rising (unstable), stable plateau, weight
// falling back to zero, next half. Everything runs on timers of the owner's thread.
class SimulatedStation : public QObject
{
    Q_OBJECT
public:
    enum class Phase {
        Idle,     // no halves (or not started): the scale streams zero
        Empty,    // scale at zero before the tag of the current half
        Tag,      // the tag was just sent
        Ph,       // the pH was just sent
        Rising,   // the half is being hung: unstable, growing weight
        Plateau,  // stable weight of the half
        Falling,  // the half is taken off: unstable, back to zero
        Finished  // every half was walked: the scale streams zero
    };
    Q_ENUM(Phase)

    // Lengths of the phases in scale frames (each at least 1). When the station judges stability
    // by repeated readings, the plateau lasts at least the repeat count and three frames more.
    struct Timing
    {
        int frameIntervalMs = 100;
        int emptyFrames = 10;
        int tagFrames = 10;
        int phFrames = 10;
        int risingFrames = 8;
        int plateauFrames = 25;
        int fallingFrames = 5;
    };

    explicit SimulatedStation(const TParametrizacaoPeriferico& parametros, QObject* parent = nullptr);

    // Sends to every connected client of a loopback device and forgets the gone ones. A client
    // that stops reading does not grow the send buffer without end: it misses frames instead.
    static void enviarClientes(QList<QPointer<QTcpSocket>>& clientes, const QByteArray& dados);
    ~SimulatedStation() override;

    // Opens both pseudo-terminals and the scale server on 127.0.0.1 (port 0: any free one) and
    // starts streaming. False with errorString() when a device cannot be opened; then nothing
    // is left open.
    bool start(quint16 scalePort = 0);
    void stop();
    bool pronto() const;
    QString errorString() const { return m_erro; }

    QString tagReaderPath() const;
    QString phMeterPath() const;
    QString scaleAddress() const { return QStringLiteral("127.0.0.1"); }
    quint16 scalePort() const;
    // Scale clients connected right now.
    int scaleClients() const;

    TParametrizacaoPeriferico parametros() const { return m_parametros; }
    Timing timing() const { return m_timing; }
    // Takes effect from the next frame.
    void setTiming(const Timing& t);

    // Replaces the halves and starts over at the first (phase Empty; Idle when the list is empty).
    void setHalves(const QList<SimulatedHalf>& halves);
    QList<SimulatedHalf> halves() const { return m_halves; }
    // Index of the half being walked; -1 while Idle; the count of halves once Finished.
    int currentHalf() const { return m_indice; }
    Phase phase() const { return m_fase; }
    bool paused() const { return m_pausado; }
    // With the hold on, no tag is sent while the station's weighing is closed: the walk waits on
    // the empty scale (also a step) until setWeighingOpen(true). Off by default.
    void setHoldTagsUntilWeighingOpen(bool segurar);
    bool holdsTagsUntilWeighingOpen() const { return m_segurarEtiquetas; }
    bool weighingOpen() const { return m_pesagemAberta; }
    // With the hold on, the stable plateau lasts until the half is stored (halfStored) or taken
    // off (step), so that an operator confirming by hand has all the time needed. Off by default.
    void setHoldPlateauUntilStored(bool segurar);
    bool holdsPlateauUntilStored() const { return m_segurarPlateau; }
    // The next tag is held back because the weighing is closed.
    bool waitingForWeighing() const { return m_segurarEtiquetas && !m_pesagemAberta && m_fase == Phase::Empty; }
    // Weight of the last scale frame sent, and whether it was sent as stable.
    double currentWeight() const { return m_peso; }
    bool currentStable() const { return m_estavel; }
    // Scale frames sent since start.
    qint64 framesSent() const { return m_quadros; }

    // What the devices send, built from a station record.
    // Scale frame: start character, the stability character at its position, the weight
    // digits at theirs (implied decimals), stop character; positions count the start character.
    static QByteArray scaleFrame(const TParametrizacaoPeriferico& p, double kg, bool stable);
    // A scale frame whose weight field holds a letter, marked stable or unstable: a station must
    // take neither as a reading.
    static QByteArray damagedScaleFrame(const TParametrizacaoPeriferico& p, bool markedStable = false);
    // Tag packet: the reader's start string, the code, CR LF.
    static QByteArray tagPacket(const TParametrizacaoPeriferico& p, const QString& code);
    // pH packet: the meter's start string, the value digits at the measure position (implied
    // decimals), CR LF.
    static QByteArray phPacket(const TParametrizacaoPeriferico& p, double ph);
    // A pH packet whose measure field does not convert.
    static QByteArray damagedPhPacket(const TParametrizacaoPeriferico& p);
    // "R" + slaughter record id in 13 digits + band digit + origin digit.
    static QString tagCode(qint64 idRegistroAbate, int banda, int origem = 1);
    // The character the frames carry when the weight is not stable.
    static QChar unstableCharacter(const TParametrizacaoPeriferico& p);

public Q_SLOTS:
    // Ends the current phase now (also while paused).
    void step();
    void pause() { setPaused(true); }
    void resume() { setPaused(false); }
    // While paused the scale keeps streaming the current weight and no phase ends by itself.
    void setPaused(bool pausado);
    // What the station said of its weighing (F1); a held tag goes out with the next frame.
    void setWeighingOpen(bool aberta);
    // The station stored the half of that tag (the origin digit is not compared): when it is the
    // half on the plateau, it is taken off.
    void halfStored(const QString& code);
    // Goes back to the empty scale of the current half, so its tag is sent again.
    void repeatHalf();
    // Two damaged scale frames now, one marked stable and one unstable (the streaming goes on),
    // and one bad pH packet.
    void sendBadFrame();
    void sendBadScaleFrame();
    void sendBadPhPacket();
    // Halfway up the next rising weight, one damaged frame marked stable: a station that took it
    // as a reading would confirm a weight the scale never held.
    void damageNextRise() { m_danificarSubida = true; }

Q_SIGNALS:
    // Every phase change: the half index (as currentHalf()) and the phase entered.
    void progress(int half, zanto::simulators::SimulatedStation::Phase phase);
    void pausedChanged(bool paused);
    void weighingOpenChanged(bool open);
    void tagSent(const QString& code);
    void phSent(double ph);
    void finished();

private:
    void quadro();
    void entrar(Phase fase);
    void avancar();
    int duracao(Phase fase) const;
    void enviarBalanca(const QByteArray& dados);
    void aceitarClientes();

    TParametrizacaoPeriferico m_parametros;
    Timing m_timing;
    std::unique_ptr<platform::PseudoTerminal> m_leitor;
    std::unique_ptr<platform::PseudoTerminal> m_medidor;
    QTcpServer* m_servidor = nullptr;
    QList<QPointer<QTcpSocket>> m_clientes;
    QTimer m_relogio;
    QString m_erro;

    QList<SimulatedHalf> m_halves;
    int m_indice = -1;
    Phase m_fase = Phase::Idle;
    int m_quadroNaFase = 0;
    bool m_pausado = false;
    bool m_segurarEtiquetas = false;
    bool m_segurarPlateau = false;
    bool m_pesagemAberta = false;
    double m_peso = 0;
    bool m_estavel = true;
    qint64 m_quadros = 0;
    bool m_danificarSubida = false;
};

} // namespace zanto::simulators
