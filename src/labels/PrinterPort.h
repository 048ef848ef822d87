#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

namespace zanto::labels {

// Limits of a network printer, so that a dead one cannot hold the sender.
struct TransportOptions {
    int connectTimeoutMs = 5000;
    int writeTimeoutMs = 10000;
};

// Where a port name leads.
struct PrinterTarget {
    enum class Kind { Generic, TextPrinter, DefaultQueue, Network, File };
    Kind kind = Kind::File;
    QString path;   // File: the file or device
    QString host;   // Network
    quint16 port = 0;
};

// Port names as the operator chooses them: "GENERIC" (any case) is a raw job on the first print
// queue whose name contains "Generic"; "TSPRN" (exactly) is text on the default queue; a name of
// the station's [ports] section (any case) goes where it points; PRN without an entry is the
// default queue (raw), LPTn and COMn the system's devices; "host:port" or "tcp://host:port" is a
// raw network printer; anything else is a file or device path.
PrinterTarget resolvePrinterPort(const QString& port);
// The names of the station's [ports] section, as written there.
QStringList configuredPorts();

// Sends one label text: nothing when it is blank; UTF-8 bytes, followed by a line break on
// every road but GENERIC. Any failure raises LabelError with the operator's message
// "Problemas ao abrir conexão com a porta <port> da impressora !".
void enviarImpressora(const QString& texto, const QString& porta, const TransportOptions& options = {});

// One raw job on the first print queue whose name contains `parteNome`; false (with the reason
// in `error`) when there is no such queue or the queue refuses the job.
bool imprimirSpoolRaw(const QString& parteNome, const QString& texto, QString* error = nullptr);

// Raw bytes to a network printer; false with the reason when it cannot connect or the bytes
// are not taken within the time-outs.
bool sendToNetworkPrinter(const QString& host, quint16 port, const QByteArray& data, const TransportOptions& options,
                          QString* error);

// Bytes as they are to a resolved port (no line break added); false with the reason.
bool enviarDados(const PrinterTarget& alvo, const QByteArray& data, const TransportOptions& options, QString* error);

// The generator's sender of a work file (field-list labels): the file's lines joined without a
// separator, then one line break, to the port as ANSI text (GENERIC: one raw job). Each failure
// goes to `message` with the operator's text. True when the send failed or there is no such file
// (without a message); false after a clean send, or when the file holds no text.
bool sendWorkFile(const QString& arquivo, const QString& porta, const std::function<void(const QString&)>& message);

// A port opened for text lines (field-list labels), ANSI text: a file or device is opened at
// once and written line by line; a queue or a network printer gets the lines as one job when
// the port is closed. Failures raise LabelError with the operator's port message.
class PortaTexto {
public:
    explicit PortaTexto(const QString& porta, const TransportOptions& options = {});
    ~PortaTexto(); // closes quietly when fechar() was not called
    PortaTexto(const PortaTexto&) = delete;
    PortaTexto& operator=(const PortaTexto&) = delete;

    void escreverLinha(const QString& linha);
    void fechar();

private:
    QString m_porta;
    PrinterTarget m_alvo;
    TransportOptions m_options;
    QFile m_arquivo;
    QByteArray m_buffer;
    bool m_aberta = false;
};

// Text as the ANSI code page (Windows-1252) writes it; characters outside it become '?'.
QByteArray textoAnsi(const QString& texto);
// Windows-1252 bytes read back as text.
QString ansiToText(const QByteArray& bytes);

} // namespace zanto::labels
