/*
 * Turns an operator's port name into a PrinterTarget and delivers label bytes to it: a print
 * queue, a raw TCP printer, or a file or device. resolvePrinterPort decides the target.
 * enviarDados is the dispatcher that enviarImpressora, sendWorkFile (for targets other than files)
 * and PortaTexto::fechar reach once their bytes are built. Field-list label text becomes
 * Windows-1252 bytes through textoAnsi, and ansiToText reads such bytes back through the same
 * table. PortaTexto keeps a file open between escreverLinha calls, or gathers the lines in a
 * buffer until fechar sends them as one job.
 */
#include "labels/PrinterPort.h"

#include "labels/LabelError.h"

#include "devices/NomePorta.h"
#include "platform/PrintQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpSocket>
#include <utility>

namespace zanto::labels {

using platform::PrintQueue;

namespace {

// Spaces and control characters at both ends.
bool blank(const QString& s)
{
    // Every character must be at or below U+0020 for the text to count as blank, so an empty
    // string is blank and " x " is not.
    for (const QChar c : s)
        if (c.unicode() > 32) return false;
    return true;
}

bool networkAddress(const QString& name, QString* host, quint16* port)
{
    // A single letter before the colon is a drive, not a host.
    static const QRegularExpression re(QStringLiteral("^(?:tcp://([^\\s/:]+|\\[[0-9A-Fa-f:.]+\\])|([^\\s/\\\\:]{2,}|\\[[0-9A-Fa-f:.]+\\])):(\\d{1,5})$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(name);
    if (!m.hasMatch()) return false;
    const int p = m.captured(3).toInt();
    // Five digits can still fall outside the port range, so "host:99999" or "host:0" is refused
    // here and the name falls back to a file path.
    if (p < 1 || p > 65535) return false;
    QString h = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    // The brackets are stripped, so "[::1]:9100" gives the host ::1.
    if (h.startsWith(QLatin1Char('['))) h = h.mid(1, h.size() - 2);
    *host = h;
    *port = quint16(p);
    return true;
}

PrinterTarget pathOrNetwork(const QString& name)
{
    PrinterTarget t;
    if (networkAddress(name, &t.host, &t.port)) {
        t.kind = PrinterTarget::Kind::Network;
        return t;
    }
    // Any name that is not a valid host and port stays unchanged as a file or device path.
    t.kind = PrinterTarget::Kind::File;
    t.path = name;
    return t;
}

QString portError(const QString& porta)
{
    return QCoreApplication::translate("zanto::labels::PrinterPort", "Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta);
}

bool writeFile(const QString& path, const QByteArray& data, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = f.errorString();
        return false;
    }
    // A short write and a failed flush both fail the call; a flush error does not replace the text
    // of an earlier write error.
    const bool written = f.write(data) == data.size();
    if (!written) *error = f.errorString();
    const bool flushed = f.flush();
    if (written && !flushed) *error = f.errorString();
    f.close();
    return written && flushed;
}

} // namespace

PrinterTarget resolvePrinterPort(const QString& port)
{
    PrinterTarget t;
    // Matching uses the trimmed name. GENERIC is tested before any override or [ports] entry, so
    // neither can redirect it, and TSPRN must match in exact case.
    const QString name = port.trimmed();
    if (name.toUpper() == QLatin1String("GENERIC")) {
        t.kind = PrinterTarget::Kind::Generic;
        return t;
    }
    if (name == QLatin1String("TSPRN")) {
        t.kind = PrinterTarget::Kind::TextPrinter;
        return t;
    }
    // Overrides win over the station file; the first key equal to the name, ignoring case,
    // decides.
    const QMap<QString, QString> overrides = devices::NomePorta::substituicoes();
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return pathOrNetwork(it.value());
    }
    QSettings ini(devices::NomePorta::arquivoEstacao(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("ports"));
    for (const QString& key : ini.childKeys()) {
        if (key.compare(name, Qt::CaseInsensitive) != 0) continue;
        const QString configured = ini.value(key).toString().trimmed();
        // An entry with an empty value is skipped, so the name falls through to the PRN and device
        // rules below.
        if (!configured.isEmpty()) return pathOrNetwork(configured);
    }
    if (name.compare(QLatin1String("PRN"), Qt::CaseInsensitive) == 0) {
        t.kind = PrinterTarget::Kind::DefaultQueue;
        return t;
    }
    // COMn and LPTn default to the system's devices; an absolute path or any other name stays
    // as written.
    return pathOrNetwork(devices::NomePorta::resolver(name));
}

QStringList configuredPorts()
{
    QSettings ini(devices::NomePorta::arquivoEstacao(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("ports"));
    // The station file's keys come first, as spelled there; an override key is added only when no
    // key differs from it just by case.
    QStringList ports = ini.childKeys();
    for (const QString& key : devices::NomePorta::substituicoes().keys())
        if (!ports.contains(key, Qt::CaseInsensitive)) ports << key;
    return ports;
}

bool sendToNetworkPrinter(const QString& host, quint16 port, const QByteArray& data, const TransportOptions& options,
                          QString* error)
{
    QTcpSocket socket;
    socket.connectToHost(host, port);
    // A printer that does not answer within connectTimeoutMs fails here, before any byte is sent.
    if (!socket.waitForConnected(options.connectTimeoutMs)) {
        if (error) *error = socket.errorString();
        socket.abort();
        return false;
    }
    QDeadlineTimer deadline(options.writeTimeoutMs);
    qint64 sent = 0;
    // A negative write result stops the loop, and the short count checked below marks the send as
    // failed.
    while (sent < data.size()) {
        const qint64 n = socket.write(data.constData() + sent, data.size() - sent);
        if (n < 0) break;
        sent += n;
    }
    bool ok = sent == data.size();
    // One deadline of writeTimeoutMs covers the whole drain, not each wait; the wait is clamped to
    // at least 1 ms, so it is never 0 or the -1 that means no limit.
    while (ok && socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())))) ok = false;
    }
    if (!ok) {
        if (error) *error = socket.error() == QAbstractSocket::UnknownSocketError || socket.error() == QAbstractSocket::SocketTimeoutError
                                ? QStringLiteral("the printer did not take the data in time")
                                : socket.errorString();
        socket.abort();
        return false;
    }
    // The data has already been taken. The disconnect only gets what is left of the same deadline,
    // and abort ends the socket either way, so a slow close never turns the send into a failure.
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
        socket.waitForDisconnected(int(qMax<qint64>(1, deadline.remainingTime())));
    socket.abort();
    return true;
}

bool imprimirSpoolRaw(const QString& parteNome, const QString& texto, QString* error)
{
    // An empty destination means no queue name contains the text, and the searched text goes into
    // the reason.
    const QString destination = PrintQueue::destinationContaining(parteNome);
    if (destination.isEmpty()) {
        if (error) *error = QStringLiteral("no print queue whose name contains \"%1\"").arg(parteNome);
        return false;
    }
    // The job is the text's UTF-8 bytes, with no line break added.
    return PrintQueue::print(destination, texto.toUtf8(), PrintQueue::Format::Raw, error);
}

bool enviarDados(const PrinterTarget& t, const QByteArray& data, const TransportOptions& options, QString* error)
{
    QString reason;
    bool ok = false;
    // Each branch leaves its reason in a local string; error is written only on failure, so the
    // caller's earlier text survives a success.
    switch (t.kind) {
    case PrinterTarget::Kind::Generic: {
        const QString destination = PrintQueue::destinationContaining(QStringLiteral("Generic"));
        if (destination.isEmpty()) reason = QStringLiteral("no print queue whose name contains \"Generic\"");
        else ok = PrintQueue::print(destination, data, PrintQueue::Format::Raw, &reason);
        break;
    }
    case PrinterTarget::Kind::TextPrinter:
    // TSPRN and PRN share the default queue; only TSPRN sends the bytes as a text job, and PRN
    // sends them raw.
    case PrinterTarget::Kind::DefaultQueue: {
        const QString destination = PrintQueue::defaultDestination();
        if (destination.isEmpty()) reason = QStringLiteral("no default print queue");
        else ok = PrintQueue::print(destination, data,
                                    t.kind == PrinterTarget::Kind::TextPrinter ? PrintQueue::Format::Text : PrintQueue::Format::Raw,
                                    &reason);
        break;
    }
    case PrinterTarget::Kind::Network:
        ok = sendToNetworkPrinter(t.host, t.port, data, options, &reason);
        break;
    case PrinterTarget::Kind::File:
        ok = writeFile(t.path, data, &reason);
        break;
    }
    if (!ok && error) *error = reason;
    return ok;
}

void enviarImpressora(const QString& texto, const QString& porta, const TransportOptions& options)
{
    // Blank text returns before the port is resolved, so even an unknown port raises nothing.
    if (blank(texto)) return;
    const PrinterTarget t = resolvePrinterPort(porta);
    QString error;
    bool ok = false;
    // GENERIC bypasses enviarDados and gets no line break, while every other target gets UTF-8
    // plus CR LF. Any failure becomes one LabelError carrying the port message and the transport's
    // reason.
    if (t.kind == PrinterTarget::Kind::Generic) ok = imprimirSpoolRaw(QStringLiteral("Generic"), texto, &error);
    else ok = enviarDados(t, texto.toUtf8() + "\r\n", options, &error);
    if (!ok) throw LabelError(portError(porta), error);
}

namespace {

// Windows-1252 from 0x80 to 0x9F; the five places it leaves free stand for themselves, as the
// system's conversion does.
constexpr char16_t kAnsi80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                  0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                  0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

bool sendWorkFile(const QString& arquivo, const QString& porta, const std::function<void(const QString&)>& message)
{
    bool failed = false;
    auto fail = [&](const QString& text) {
        failed = true;
        message(text);
    };
    // A missing file returns true without calling message.
    if (!QFile::exists(arquivo)) return true;
    try {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) {
            fail(QCoreApplication::translate("zanto::labels::PrinterPort", "Problemas ao acessar o arquivo de impressão \"%1\"!").arg(arquivo));
            return true;
        }
        const QByteArray data = f.readAll();
        if (f.error() != QFileDevice::NoError) {
            fail(QCoreApplication::translate("zanto::labels::PrinterPort", "Problemas ao ler o arquivo de impressão \"%1\"!").arg(arquivo));
            return true;
        }
        QByteArray text;
        // Lines are joined with their trailing CRs removed: "A\r\nB\r\n" splits into "A\r", "B\r"
        // and "", giving "AB".
        for (QByteArray line : data.split('\n')) {
            while (line.endsWith('\r')) line.chop(1);
            text += line;
        }
        // A file holding nothing or only line breaks sends nothing and returns false.
        if (text.isEmpty()) return false;
        QString reason;
        // The bytes are read as Windows-1252 and imprimirSpoolRaw re-encodes them as UTF-8,
        // without the line break the other roads add below.
        if (porta.toUpper() == QLatin1String("GENERIC")) {
            // A job the queue never took is not a printed label.
            if (!imprimirSpoolRaw(porta, ansiToText(text), &reason))
                fail(QCoreApplication::translate("zanto::labels::PrinterPort", "Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta));
            return failed;
        }
        text += "\r\n";
        const PrinterTarget target = resolvePrinterPort(porta);
        // Queues and network printers get the default TransportOptions.
        if (target.kind != PrinterTarget::Kind::File) {
            // Queues and network printers take it in one go.
            if (!enviarDados(target, text, {}, &reason)) fail(QCoreApplication::translate("zanto::labels::PrinterPort", "Problemas ao abrir a porta %1 da impressora !").arg(porta));
            return failed;
        }
        QFile out(target.path);
        // Unbuffered: a device that refuses the bytes says so at the write.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            fail(QCoreApplication::translate("zanto::labels::PrinterPort", "Problemas ao abrir a porta %1 da impressora !").arg(porta));
            return true;
        }
        if (out.write(text) != text.size()) {
            fail(QCoreApplication::translate("zanto::labels::PrinterPort", "Problemas ao enviar dados para a impressora !"));
            out.close();
            return true;
        }
        out.close();
        // A close error on a device is reported with its own message and makes the result true.
        if (out.error() != QFileDevice::NoError) fail(QCoreApplication::translate("zanto::labels::PrinterPort", "Problemas ao fechar a conexão com a impressora !"));
    } catch (const std::exception&) {
        // A std::exception raised while resolving or sending reaches the caller only through
        // message, as the connection text.
        fail(QCoreApplication::translate("zanto::labels::PrinterPort", "Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta));
    }
    return failed;
}

QByteArray textoAnsi(const QString& texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto.at(i).unicode();
        // Below 0x80 and from 0xA0 to 0xFF the code page matches Unicode, so the character is its
        // own byte: "é" (U+00E9) becomes 0xE9.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        char b = '?';
        // Other characters are looked up in the table, where slot k gives byte 0x80 + k; a
        // character found in no slot stays '?'.
        for (int k = 0; k < 32; ++k)
            if (kAnsi80[k] == u) b = char(0x80 + k);
        // A character beyond the 16-bit plane is one '?', not two.
        if (texto.at(i).isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) ++i;
        out += b;
    }
    return out;
}

QString ansiToText(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const uchar b = uchar(c);
        // Only bytes 0x80 to 0x9F go through the table; every other byte is the code point of the
        // same value.
        out += b >= 0x80 && b < 0xA0 ? QChar(kAnsi80[b - 0x80]) : QChar(b);
    }
    return out;
}

PortaTexto::PortaTexto(const QString& porta, const TransportOptions& options)
    : m_porta(porta), m_alvo(resolvePrinterPort(porta)), m_options(options)
{
    // Only file or device targets are opened now, so a bad path raises LabelError from the
    // constructor; queues and network printers are not reached until fechar.
    if (m_alvo.kind == PrinterTarget::Kind::File) {
        m_arquivo.setFileName(m_alvo.path);
        if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw LabelError(portError(m_porta), m_arquivo.errorString());
    }
    m_aberta = true;
}

PortaTexto::~PortaTexto()
{
    // Lines buffered for a queue or network target are dropped here; only fechar sends them.
    if (m_arquivo.isOpen()) m_arquivo.close();
}

void PortaTexto::escreverLinha(const QString& linha)
{
    // Each line is turned into Windows-1252 and ended with CR LF, whether it is written at once or
    // buffered.
    const QByteArray bytes = textoAnsi(linha) + "\r\n";
    if (m_arquivo.isOpen()) {
        if (m_arquivo.write(bytes) != bytes.size()) throw LabelError(portError(m_porta), m_arquivo.errorString());
    } else {
        m_buffer += bytes;
    }
}

void PortaTexto::fechar()
{
    if (!m_aberta) return;
    m_aberta = false;
    if (m_arquivo.isOpen()) {
        // The error text is read before close, and the flush is checked because a device may
        // refuse the bytes only at that point.
        const bool ok = m_arquivo.flush();
        const QString reason = m_arquivo.errorString();
        m_arquivo.close();
        if (!ok) throw LabelError(portError(m_porta), reason);
        return;
    }
    // When no line was written, no job is sent to a queue or network printer.
    if (m_buffer.isEmpty()) return;
    QString reason;
    // The buffer is emptied before the send, so a failed send leaves nothing behind for the
    // destructor.
    const QByteArray data = std::exchange(m_buffer, {});
    if (!enviarDados(m_alvo, data, m_options, &reason)) throw LabelError(portError(m_porta), reason);
}

} // namespace zanto::labels
