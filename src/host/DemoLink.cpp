/*
 * Carries JSON objects, one per line, over a local socket that the link owns, and turns the
 * station's frame formats and device endpoints into JSON and back. Incoming bytes gather in a
 * buffer, and ler cuts them at each newline and parses every line. A parsed message either
 * satisfies a pending waitFor or goes out through received. waitFor names the type it expects,
 * then blocks on the socket until ler stores a match, the link closes or the deadline passes. send
 * writes only while connected, so messages to a closed link are dropped without notice.
 */
#include "host/DemoLink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>
#include <QLocalSocket>

namespace zanto::host {

namespace {

// A line longer than this is no message of ours: the link drops it rather than grow.
constexpr qsizetype kLinhaMaxima = 16 * 1024 * 1024;

} // namespace

DemoLink::DemoLink(QLocalSocket* socket, QObject* parent) : QObject(parent), m_socket(socket)
{
    // Parenting the socket to the link means deleting the link deletes the socket; m_socket is a
    // QPointer, so it reads null once the socket is gone.
    socket->setParent(this);
    connect(socket, &QLocalSocket::readyRead, this, &DemoLink::ler);
    connect(socket, &QLocalSocket::disconnected, this, &DemoLink::closed);
}

DemoLink::~DemoLink()
{
    // Pending writes are flushed before disconnecting, so a message sent just before the link is
    // deleted still leaves.
    if (m_socket && m_socket->state() == QLocalSocket::ConnectedState) {
        m_socket->flush();
        m_socket->disconnectFromServer();
    }
}

bool DemoLink::connected() const
{
    return m_socket && m_socket->state() == QLocalSocket::ConnectedState;
}

void DemoLink::send(const QJsonObject& message)
{
    if (!connected())
        return;
    // Compact JSON escapes any newline inside strings, so the appended '\n' is the only line break
    // and ends exactly one message.
    m_socket->write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    m_socket->flush();
}

void DemoLink::ler()
{
    // A read may hold part of a line or several lines; the tail without a newline stays buffered
    // until the rest arrives.
    m_buffer += m_socket->readAll();
    for (;;) {
        const qsizetype fim = m_buffer.indexOf('\n');
        if (fim < 0) {
            // With no newline in sight, a buffer over 16 MiB is discarded whole; the remainder of
            // that line, when its newline comes, is parsed on its own and dropped.
            if (m_buffer.size() > kLinhaMaxima) {
                qWarning("demo station link: a line too long was dropped");
                m_buffer.clear();
            }
            return;
        }
        const QByteArray linha = m_buffer.left(fim);
        // The line and its newline are removed before parsing, so a bad line never holds up the
        // lines after it.
        m_buffer.remove(0, fim + 1);
        QJsonParseError erro;
        const QJsonDocument doc = QJsonDocument::fromJson(linha, &erro);
        // Empty lines, arrays and malformed text all fail this test and are skipped with a
        // warning.
        if (!doc.isObject()) {
            qWarning("demo station link: a message that is no JSON object was dropped: %s", qPrintable(erro.errorString()));
            continue;
        }
        const QJsonObject m = doc.object();
        // Only the first message of the awaited type is captured, and it is not emitted; clearing
        // m_esperado sends later messages of that type to received again.
        if (!m_esperado.isEmpty() && m.value(QStringLiteral("type")).toString() == m_esperado) {
            m_achado = m;
            m_esperado.clear();
            continue;
        }
        Q_EMIT received(m);
        if (!m_socket)
            return; // a receiver ended the link
    }
}

std::optional<QJsonObject> DemoLink::waitFor(const QString& type, int timeoutMs)
{
    // waitForReadyRead emits readyRead, so ler runs from inside this loop and fills m_achado when
    // the awaited type arrives.
    m_achado.reset();
    m_esperado = type;
    QDeadlineTimer limite(timeoutMs);
    while (!m_achado && connected() && !limite.hasExpired())
        m_socket->waitForReadyRead(int(qMax<qint64>(1, limite.remainingTime())));
    // After the wait, a late message of this type goes out through received like any other.
    m_esperado.clear();
    auto r = m_achado;
    m_achado.reset();
    return r;
}

QJsonObject DemoLink::framesToJson(const devices::TParametrizacaoPeriferico& p)
{
    // The keys are the field names, and framesFromJson reads the same keys back.
    return {{QStringLiteral("CaracterInicio"), p.CaracterInicio},
            {QStringLiteral("CaracterFim"), p.CaracterFim},
            {QStringLiteral("CaracterEstab"), p.CaracterEstab},
            {QStringLiteral("PosicoesInicioEstab"), p.PosicoesInicioEstab},
            {QStringLiteral("PosicoesInicioPeso"), p.PosicoesInicioPeso},
            {QStringLiteral("TamanhoString"), p.TamanhoString},
            {QStringLiteral("NumeroDecimais"), p.NumeroDecimais},
            {QStringLiteral("UtilizaEstabilizacaoBalanca"), p.UtilizaEstabilizacaoBalanca},
            {QStringLiteral("QuantidadeVerificacaoPeso"), p.QuantidadeVerificacaoPeso},
            {QStringLiteral("StringInicioLeitor"), p.StringInicioLeitor},
            {QStringLiteral("StringInicioLeitorPH"), p.StringInicioLeitorPH},
            {QStringLiteral("PosicaoInicioMedicaoPH"), p.PosicaoInicioMedicaoPH},
            {QStringLiteral("TamanhoMedicaoPH"), p.TamanhoMedicaoPH},
            {QStringLiteral("NumeroDecimaisMedicaoPH"), p.NumeroDecimaisMedicaoPH}};
}

devices::TParametrizacaoPeriferico DemoLink::framesFromJson(const QJsonObject& o)
{
    devices::TParametrizacaoPeriferico p;
    // Parametrizado is set whatever the object holds; missing keys read as 0 or empty, except
    // UtilizaEstabilizacaoBalanca, which defaults to 1.
    p.Parametrizado = true;
    p.CaracterInicio = o.value(QStringLiteral("CaracterInicio")).toInt();
    p.CaracterFim = o.value(QStringLiteral("CaracterFim")).toInt();
    p.CaracterEstab = o.value(QStringLiteral("CaracterEstab")).toString();
    p.PosicoesInicioEstab = o.value(QStringLiteral("PosicoesInicioEstab")).toInt();
    p.PosicoesInicioPeso = o.value(QStringLiteral("PosicoesInicioPeso")).toInt();
    p.TamanhoString = o.value(QStringLiteral("TamanhoString")).toInt();
    p.NumeroDecimais = o.value(QStringLiteral("NumeroDecimais")).toInt();
    p.UtilizaEstabilizacaoBalanca = o.value(QStringLiteral("UtilizaEstabilizacaoBalanca")).toInt(1);
    p.QuantidadeVerificacaoPeso = o.value(QStringLiteral("QuantidadeVerificacaoPeso")).toInt();
    p.StringInicioLeitor = o.value(QStringLiteral("StringInicioLeitor")).toString();
    p.StringInicioLeitorPH = o.value(QStringLiteral("StringInicioLeitorPH")).toString();
    p.PosicaoInicioMedicaoPH = o.value(QStringLiteral("PosicaoInicioMedicaoPH")).toInt();
    p.TamanhoMedicaoPH = o.value(QStringLiteral("TamanhoMedicaoPH")).toInt();
    p.NumeroDecimaisMedicaoPH = o.value(QStringLiteral("NumeroDecimaisMedicaoPH")).toInt();
    return p;
}

QJsonObject DemoLink::endpointsToJson(const simulators::DemoStation::Endpoints& e)
{
    return {{QStringLiteral("tagReader"), e.tagReaderPath},
            {QStringLiteral("phMeter"), e.phMeterPath},
            {QStringLiteral("scaleAddress"), e.scaleAddress},
            {QStringLiteral("scalePort"), e.scalePort}};
}

simulators::DemoStation::Endpoints DemoLink::endpointsFromJson(const QJsonObject& o)
{
    simulators::DemoStation::Endpoints e;
    e.tagReaderPath = o.value(QStringLiteral("tagReader")).toString();
    e.phMeterPath = o.value(QStringLiteral("phMeter")).toString();
    e.scaleAddress = o.value(QStringLiteral("scaleAddress")).toString();
    e.scalePort = o.value(QStringLiteral("scalePort")).toInt();
    return e;
}

QString DemoLink::describe(const simulators::DemoStation::Endpoints& e, double opening, qsizetype halves, const QString& labelPrinter,
                           const QString& labelFolder)
{
    // The text is looked up in DemoSession's translation context. The opening is printed with no
    // decimals: 1234.6 becomes "1235".
    QString t = QCoreApplication::translate("zanto::host::DemoSession", "Leitor de etiquetas %1, medidor de pH %2, balança %3:%4, abertura %5, %6 meias a pesar")
                    .arg(e.tagReaderPath, e.phMeterPath, e.scaleAddress)
                    .arg(e.scalePort)
                    .arg(opening, 0, 'f', 0)
                    .arg(halves);
    // The label part is added only when a printer address is known, which is after start().
    if (!labelPrinter.isEmpty())
        t += QCoreApplication::translate("zanto::host::DemoSession", ", etiquetas (porta PRN) em %1, guardadas em %2")
                 .arg(labelPrinter, QDir::toNativeSeparators(labelFolder));
    return t;
}

} // namespace zanto::host
