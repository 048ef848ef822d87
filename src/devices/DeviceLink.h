#pragma once
#include "devices/DataPacket.h"
#include "devices/TParametrizacaoPeriferico.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QSerialPort;
class QTcpSocket;

namespace zanto::devices {

// One device of a weighing station, kept linked for as long as the screen wants it: the tag
// reader, the pH meter or the scale (serial port or network client), each with its packet
// splitter, opened from the station record through the port routines (their warnings included).
//
//  - packet(): one frame as the device's splitter cuts it. Readers: the configured start string
//    up to CR LF, both dropped. Scale, serial or network alike: the characters CaracterInicio /
//    CaracterFim (codes, 0 = none), both kept, so positions count the start character as 1;
//    with neither set a received chunk is one frame.
//  - linkChanged(up): the lamp. Red when the port closes or fails (device unplugged, pseudo-
//    terminal gone: resource or read error), when the connection drops, and, with a silence timeout (continuous devices
//    such as the scale), when no frame arrives for that long. Green when the port is open (silent
//    devices) or when frames flow (with a silence timeout). On the network, silence also restarts
//    the connection (quietly), since a scale switched off and on leaves a dead connection behind.
//  - A device that goes away is reopened on its own with a back-off (first delay doubling up to
//    the longest), the same port path or address, and packets flow again. The loss is warned once
//    through the Notificador (port-unavailable text); attempts are silent; a later loss after a
//    recovery warns again. A first opening that fails shows the routine's own warning and is
//    retried the same way.
//  - close() closes the device and stops reopening. Destroying the link closes it.
//
// Opening does not look at TipoLeitor / TipoLeitorPH / TerminalSemPortaSerial: the screen
// decides which devices it opens (the scale only uses the reader types to keep off their
// ports). A dialog that reads the station's reader gets its packets from the screen's
// controller, which keeps the link open meanwhile; a port closed behind the link's back turns the
// lamp red but is not reopened.
// Everything runs on the owner's thread, with timers and signals.
//
// Wiring in the entry form's controller, for instance:
//     DeviceLink balanca{DeviceLink::Kind::Scale};
//     ScaleReadingPacer pausa;                       // TempoEspera
//     balanca.setSilenceTimeoutMs(3000);
//     connect(&balanca, &DeviceLink::packet, &pausa, &ScaleReadingPacer::push);
//     connect(&balanca, &DeviceLink::linkChanged, ...lamp...; on false also pausa.clear());
//     connect(&pausa, &ScaleReadingPacer::reading, ...processarLeituraBalanca...);
//     ConfiguracaoBalanca::configurarObjBalanca(objBalanca, parametroPeriferico);
//     pausa.setPauseMs(parametroPeriferico.TempoEspera);
//     balanca.open(parametroPeriferico);
class DeviceLink : public QObject
{
    Q_OBJECT
public:
    enum class Kind { TagReader, PhMeter, Scale };

    static constexpr int DefaultFirstRetryMs = 500;
    static constexpr int DefaultMaxRetryMs = 5000;

    explicit DeviceLink(Kind kind, QObject* parent = nullptr);
    ~DeviceLink() override;

    Kind kind() const { return m_kind; }

    // 0 (default): the lamp follows the port. Above 0: the lamp turns green on a frame and red
    // after this many ms without one. Takes effect at once.
    int silenceTimeoutMs() const { return m_silencioMs; }
    void setSilenceTimeoutMs(int ms);
    // Delays between reopening attempts.
    void setRetryDelays(int firstMs, int maxMs);
    int firstRetryMs() const { return m_primeiraEsperaMs; }
    int maxRetryMs() const { return m_maiorEsperaMs; }

    // Opens the device of this kind that the record configures (closing what was open before).
    // Tag reader: abrirPortaLeitor; pH meter: abrirPortaLeitorPH; scale: by balancaComunicacao,
    // "S" abrirPortaBalanca on a serial port then detectarPortaSerialBalanca, "I" abrirPortaBalanca
    // on the network client then verificarConexaoBalanca (the connection completes later); any
    // other value opens nothing and returns false. Returns true when a serial port is open or a
    // connection is under way; false otherwise, and then, when a port or address is configured,
    // attempts go on in the background until close() (never for a serial scale configured on
    // one of the station's serial reader ports, see Rotinas::readerDevices).
    bool open(const TParametrizacaoPeriferico& parametro);
    // Closes the port or the connection (fecharPorta) and stops reopening. The lamp turns red.
    void close();

    // open() called and close() not since: the link keeps trying.
    bool isActive() const { return m_ativo; }
    // The port is open or the connection is up right now.
    bool isOpen() const;
    // The lamp.
    bool isUp() const { return m_up; }
    bool isNetwork() const { return m_rede; }
    // Name of the device as the record writes it (port name, or address:port); used in warnings.
    QString deviceName() const { return m_nome; }

    // Clears the serial port's input and output buffers and any partial frame; errors ignored.
    void clearBuffers();

    // The components, for the screens' own needs (e.g. the serial port's settings); the link
    // owns them. The network client exists only for the scale.
    QSerialPort* serialPort() const { return m_serial; }
    QTcpSocket* tcpClient() const { return m_cliente; }
    DataPacket* splitter() { return &m_pacote; }

signals:
    void packet(const QString& frame);
    void linkChanged(bool up);
    // An attempt to reopen is scheduled in delayMs (the back-off as it goes).
    void retryScheduled(int delayMs);

private:
    void configurarPacote(const TParametrizacaoPeriferico& p);
    void aoAbrir();
    void aoPerder();
    void perder(bool avisar);
    void aoPacote(const QString& texto);
    void agendarTentativa();
    void tentar();
    void fecharComponentes();
    void definirUp(bool up);
    QTcpSocket* cliente();

    Kind m_kind;
    QSerialPort* m_serial = nullptr;
    QTcpSocket* m_cliente = nullptr;
    DataPacket m_pacote;
    QTimer m_tentativa;
    QTimer m_silencio;
    QTimer m_prazoRede;
    QPointer<QObject> m_verificacao;
    int m_silencioMs = 0;
    int m_primeiraEsperaMs = DefaultFirstRetryMs;
    int m_maiorEsperaMs = DefaultMaxRetryMs;
    int m_proximaEsperaMs = DefaultFirstRetryMs;
    bool m_ativo = false;
    bool m_rede = false;
    bool m_up = false;
    bool m_avisado = false;
    bool m_abortando = false;
    QString m_nome;
    QString m_caminho;   // serial: the device path that opened (or would open)
    QString m_host;
    quint16 m_porta = 0;
};

} // namespace zanto::devices
