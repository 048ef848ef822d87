/*
 * Implements the simulated station: frame builders, device start and stop, and a timer-driven walk
 * through the halves. On each timer tick quadro works out the weight for the current phase and
 * streams a scale frame to every TCP client. It then counts the frame against the phase's length
 * and calls avancar when the length is reached. avancar picks the next phase, and entrar resets
 * the frame counter, writes the tag or pH packet to its pseudo-terminal and emits the signals.
 * Pause, the holds and step act only on when phases end; the scale keeps streaming throughout.
 */
#include "simulators/SimulatedStation.h"

#include "platform/PseudoTerminal.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cmath>

namespace zanto::simulators {

namespace {

// Right-aligned digits of value * 10^decimals in `width` characters; a value too wide for the
// field shows all nines, as an indicator at its limit would.
QByteArray digitos(double valor, int largura, int decimais)
{
    // For 12.345 kg, width 6 and 2 decimals: 1234.5 rounds to 1235, giving "001235". For 12345.67,
    // the value 1234567 has 7 digits and gives "999999". The sign is dropped, and negative
    // decimals count as 0.
    if (largura <= 0)
        return {};
    const double escalado = std::fabs(valor) * std::pow(10.0, std::max(0, decimais));
    QByteArray d = QByteArray::number(static_cast<long long>(std::llround(escalado)));
    if (d.size() > largura)
        return QByteArray(largura, '9');
    return QByteArray(largura - d.size(), '0') + d;
}

// Writes `campo` into `quadro` from the 1-based position, growing the frame as needed.
void colocar(QByteArray& quadro, int posicao, const QByteArray& campo)
{
    // A position of 1 or less writes at the start. Gaps are padded with '0': an empty frame,
    // position 3 and field "AB" give "00AB". A later field overwrites an earlier one where they
    // overlap.
    const int inicio = std::max(1, posicao) - 1;
    if (quadro.size() < inicio + campo.size())
        quadro.append(QByteArray(inicio + campo.size() - quadro.size(), '0'));
    quadro.replace(inicio, campo.size(), campo);
}

// Start character (position 1 when set), stability character and weight field; the filler is
// '0' so that nothing in the frame reads as blank and gets trimmed away.
QByteArray corpoBalanca(const TParametrizacaoPeriferico& p, const QByteArray& campoPeso, char estabilidade)
{
    // The start character is appended before any positioned field, so it takes position 1 and the
    // positions count it. The end character follows whatever currently ends the frame. Without a
    // stability position of at least 1, no stability character is written.
    QByteArray q;
    if (p.CaracterInicio != 0)
        q.append(char(p.CaracterInicio));
    if (p.PosicoesInicioEstab >= 1)
        colocar(q, p.PosicoesInicioEstab, QByteArray(1, estabilidade));
    colocar(q, p.PosicoesInicioPeso, campoPeso);
    if (p.CaracterFim != 0)
        q.append(char(p.CaracterFim));
    return q;
}

QByteArray corpoPH(const TParametrizacaoPeriferico& p, const QByteArray& campo)
{
    // The measure field is placed in a frame of its own before the start string is prepended. Its
    // position therefore counts from the first character after the start string: start string
    // "PH", position 1 and field "0597" give "PH0597\r\n".
    QByteArray q;
    colocar(q, p.PosicaoInicioMedicaoPH, campo);
    return p.StringInicioLeitorPH.toLatin1() + q + "\r\n";
}

} // namespace

// The precise timer keeps the frame interval close to the one configured; every timeout produces
// one scale frame.
SimulatedStation::SimulatedStation(const TParametrizacaoPeriferico& parametros, QObject* parent)
    : QObject(parent), m_parametros(parametros)
{
    m_relogio.setTimerType(Qt::PreciseTimer);
    connect(&m_relogio, &QTimer::timeout, this, &SimulatedStation::quadro);
}

SimulatedStation::~SimulatedStation()
{
    stop();
}

// Stopping first releases the devices of an earlier start. Each failure stops again, so the
// devices opened before it are released. The halves, phase and holds are left as they were.
bool SimulatedStation::start(quint16 porta)
{
    stop();
    m_leitor = std::make_unique<platform::PseudoTerminal>();
    m_medidor = std::make_unique<platform::PseudoTerminal>();
    if (!m_leitor->abrir()) {
        m_erro = m_leitor->erro();
        stop();
        return false;
    }
    if (!m_medidor->abrir()) {
        m_erro = m_medidor->erro();
        stop();
        return false;
    }
    m_servidor = new QTcpServer(this);
    connect(m_servidor, &QTcpServer::newConnection, this, &SimulatedStation::aceitarClientes);
    if (!m_servidor->listen(QHostAddress::LocalHost, porta)) {
        m_erro = m_servidor->errorString();
        stop();
        return false;
    }
    m_erro.clear();
    m_quadros = 0;
    // Clamped to at least 1 ms, since setTiming is not required before start.
    m_relogio.start(std::max(1, m_timing.frameIntervalMs));
    return true;
}

// Leaves the halves and the phase in place, so a later start resumes the walk where it was.
void SimulatedStation::stop()
{
    m_relogio.stop();
    // The QPointer is null for a client already deleted after its disconnection.
    for (const QPointer<QTcpSocket>& c : std::as_const(m_clientes))
        if (c) {
            c->abort();
            c->deleteLater();
        }
    m_clientes.clear();
    if (m_servidor) {
        m_servidor->close();
        m_servidor->deleteLater();
        m_servidor = nullptr;
    }
    m_leitor.reset();
    m_medidor.reset();
}

bool SimulatedStation::pronto() const
{
    return m_leitor && m_leitor->aberto() && m_medidor && m_medidor->aberto() && m_servidor && m_servidor->isListening();
}

QString SimulatedStation::tagReaderPath() const { return m_leitor ? m_leitor->caminhoEscravo() : QString(); }
QString SimulatedStation::phMeterPath() const { return m_medidor ? m_medidor->caminhoEscravo() : QString(); }
// 0 whenever the server is not listening.
quint16 SimulatedStation::scalePort() const { return m_servidor && m_servidor->isListening() ? m_servidor->serverPort() : 0; }

int SimulatedStation::scaleClients() const
{
    return int(std::count_if(m_clientes.begin(), m_clientes.end(), [](const QPointer<QTcpSocket>& c) {
        return c && c->state() == QAbstractSocket::ConnectedState;
    }));
}

void SimulatedStation::setTiming(const Timing& t)
{
    m_timing = t;
    // Each value is clamped to at least 1, so quadro never divides by zero and each timed phase
    // ends. A risingFrames of 0 becomes 1.
    for (int* v : {&m_timing.frameIntervalMs, &m_timing.emptyFrames, &m_timing.tagFrames, &m_timing.phFrames,
                   &m_timing.risingFrames, &m_timing.plateauFrames, &m_timing.fallingFrames})
        *v = std::max(1, *v);
    // A stopped timer picks the interval up in start.
    if (m_relogio.isActive())
        m_relogio.setInterval(m_timing.frameIntervalMs);
}

void SimulatedStation::setHalves(const QList<SimulatedHalf>& halves)
{
    m_halves = halves;
    m_indice = halves.isEmpty() ? -1 : 0;
    entrar(halves.isEmpty() ? Phase::Idle : Phase::Empty);
}

// --- frames -----------------------------------------------------------------------------------

QChar SimulatedStation::unstableCharacter(const TParametrizacaoPeriferico& p)
{
    // Always differs from the first stability character: 'I' when it begins with 'M', 'M'
    // otherwise, for example 'M' when it is "E".
    return p.CaracterEstab.startsWith(u'M') ? QChar(u'I') : QChar(u'M');
}

QByteArray SimulatedStation::scaleFrame(const TParametrizacaoPeriferico& p, double kg, bool stable)
{
    // With an empty stability string, even a stable weight carries the unstable character.
    const QChar marca = stable && !p.CaracterEstab.isEmpty() ? p.CaracterEstab.at(0) : unstableCharacter(p);
    return corpoBalanca(p, digitos(kg, p.TamanhoString, p.NumeroDecimais), char(marca.toLatin1()));
}

QByteArray SimulatedStation::damagedScaleFrame(const TParametrizacaoPeriferico& p, bool markedStable)
{
    // Zeros of the field's width with the middle one replaced: width 6 gives "000A00", and width 1
    // gives "A".
    QByteArray campo = digitos(0, std::max(1, p.TamanhoString), 0);
    campo[campo.size() / 2] = 'A';
    const QChar marca = markedStable && !p.CaracterEstab.isEmpty() ? p.CaracterEstab.at(0) : unstableCharacter(p);
    return corpoBalanca(p, campo, char(marca.toLatin1()));
}

QByteArray SimulatedStation::tagPacket(const TParametrizacaoPeriferico& p, const QString& code)
{
    return p.StringInicioLeitor.toLatin1() + code.toLatin1() + "\r\n";
}

QByteArray SimulatedStation::phPacket(const TParametrizacaoPeriferico& p, double ph)
{
    return corpoPH(p, digitos(ph, p.TamanhoMedicaoPH, p.NumeroDecimaisMedicaoPH));
}

QByteArray SimulatedStation::damagedPhPacket(const TParametrizacaoPeriferico& p)
{
    return corpoPH(p, QByteArray(std::max(1, p.TamanhoMedicaoPH), 'E'));
}

QString SimulatedStation::tagCode(qint64 idRegistroAbate, int banda, int origem)
{
    // The id is zero-padded to 13 digits: id 42, band 2 and origin 1 give "R000000000004221", 16
    // characters. Ids of more than 13 digits make a longer code.
    return QStringLiteral("R%1%2%3").arg(idRegistroAbate, 13, 10, QLatin1Char('0')).arg(banda).arg(origem);
}

// --- sequence ---------------------------------------------------------------------------------

int SimulatedStation::duracao(Phase fase) const
{
    // 0 means that no frame count ends the phase. Idle and Finished get 0 and so stay until
    // setHalves, step or repeatHalf has any effect.
    switch (fase) {
    case Phase::Empty: return m_timing.emptyFrames;
    case Phase::Tag: return m_timing.tagFrames;
    case Phase::Ph: return m_timing.phFrames;
    case Phase::Rising: return m_timing.risingFrames;
    case Phase::Plateau:
        // Held: no end of its own (0 frames), only the store or a step ends it.
        if (m_segurarPlateau) return 0;
        // A scale that judges stability by repeats needs that many equal frames and then some.
        if (m_parametros.UtilizaEstabilizacaoBalanca == 0)
            return std::max(m_timing.plateauFrames, m_parametros.QuantidadeVerificacaoPeso + 3);
        return m_timing.plateauFrames;
    case Phase::Falling: return m_timing.fallingFrames;
    case Phase::Idle:
    case Phase::Finished: break;
    }
    return 0;
}

void SimulatedStation::quadro()
{
    // Target weight 0 while Idle (index -1) and once Finished (index equal to the count of
    // halves).
    const double alvo = m_indice >= 0 && m_indice < m_halves.size() ? m_halves[m_indice].weightKg : 0.0;
    // k is the 1-based frame number within the phase. A 120 kg half with 8 rising frames sends 15
    // kg on frame 1 and 120 kg on frame 8. With 5 falling frames it sends 96 kg on frame 1 and 0
    // on frame 5.
    const double k = m_quadroNaFase + 1;
    switch (m_fase) {
    case Phase::Rising:
        m_peso = alvo * std::min(1.0, k / m_timing.risingFrames);
        m_estavel = false;
        break;
    case Phase::Plateau:
        m_peso = alvo;
        m_estavel = true;
        break;
    case Phase::Falling:
        m_peso = alvo * std::max(0.0, 1.0 - k / m_timing.fallingFrames);
        m_estavel = false;
        break;
    default:
        m_peso = 0;
        m_estavel = true;
        break;
    }
    enviarBalanca(scaleFrame(m_parametros, m_peso, m_estavel));
    ++m_quadros;
    // With 8 rising frames, this fires after the normal frame of k = 4. The flag is cleared, so
    // only one rise is damaged.
    if (m_danificarSubida && m_fase == Phase::Rising && 2 * int(k) >= m_timing.risingFrames) {
        m_danificarSubida = false;
        enviarBalanca(damagedScaleFrame(m_parametros, true));
    }
    const int d = duracao(m_fase);
    // While paused, the counter stands still. Phases of length 0 never end here.
    if (!m_pausado && d > 0 && ++m_quadroNaFase >= d)
        avancar();
}

// In Empty while the tag is held, the counter stays at or past the length. Each tick therefore
// calls avancar again, and the tag goes out on the first tick after the weighing opens.
void SimulatedStation::avancar()
{
    switch (m_fase) {
    case Phase::Empty:
        // A tag read with the weighing closed only earns the station a message.
        if (!waitingForWeighing()) entrar(Phase::Tag);
        break;
    case Phase::Tag: entrar(Phase::Ph); break;
    case Phase::Ph: entrar(Phase::Rising); break;
    case Phase::Rising: entrar(Phase::Plateau); break;
    case Phase::Plateau: entrar(Phase::Falling); break;
    case Phase::Falling:
        // Moving past the last half leaves the index equal to the count, which is what Finished
        // reports.
        ++m_indice;
        entrar(m_indice < m_halves.size() ? Phase::Empty : Phase::Finished);
        break;
    case Phase::Idle:
    case Phase::Finished: break;
    }
}

void SimulatedStation::entrar(Phase fase)
{
    // Re-entering the same phase still restarts its count and emits progress. The packets are only
    // written when the device is open, but tagSent and phSent are emitted either way.
    m_fase = fase;
    m_quadroNaFase = 0;
    if (fase == Phase::Tag || fase == Phase::Ph) {
        const SimulatedHalf& h = m_halves[m_indice];
        platform::PseudoTerminal* pty = fase == Phase::Tag ? m_leitor.get() : m_medidor.get();
        if (pty && pty->aberto()) {
            pty->ler(0); // whatever the application wrote to the device is dropped
            pty->escrever(fase == Phase::Tag ? tagPacket(m_parametros, h.tagCode) : phPacket(m_parametros, h.ph));
        }
        if (fase == Phase::Tag)
            Q_EMIT tagSent(h.tagCode);
        else
            Q_EMIT phSent(h.ph);
    }
    Q_EMIT progress(m_indice, fase);
    if (fase == Phase::Finished)
        Q_EMIT finished();
}

void SimulatedStation::step()
{
    // Skips the frame count and ignores pause. It still goes through avancar's checks, so a held
    // tag stays held and Idle or Finished do not move.
    avancar();
}

void SimulatedStation::setPaused(bool pausado)
{
    // Setting the current value emits nothing.
    if (pausado == m_pausado)
        return;
    m_pausado = pausado;
    Q_EMIT pausedChanged(pausado);
}

void SimulatedStation::setHoldTagsUntilWeighingOpen(bool segurar)
{
    m_segurarEtiquetas = segurar;
}

void SimulatedStation::setWeighingOpen(bool aberta)
{
    if (aberta == m_pesagemAberta)
        return;
    m_pesagemAberta = aberta;
    Q_EMIT weighingOpenChanged(aberta);
}

void SimulatedStation::setHoldPlateauUntilStored(bool segurar)
{
    // Read by duracao, so it takes effect from the next frame.
    m_segurarPlateau = segurar;
}

void SimulatedStation::halfStored(const QString& code)
{
    // Only a half on the plateau can be stored. Calls in any other phase are ignored.
    if (m_fase != Phase::Plateau || m_indice < 0 || m_indice >= m_halves.size())
        return;
    // "R", 13 digits of the slaughter record and the band: the origin digit may differ.
    const qsizetype semOrigem = 15;
    // The first 15 characters are compared, so "R000000000004221" matches "R000000000004223". A
    // code shorter than 15 characters never matches.
    if (m_halves[m_indice].tagCode.left(semOrigem) == code.left(semOrigem) && code.size() >= semOrigem)
        entrar(Phase::Falling);
}

void SimulatedStation::repeatHalf()
{
    if (m_halves.isEmpty())
        return;
    // From Finished (index equal to the count, say 3 of 3) this goes back to the last half (2).
    // From -1 it goes to the first half.
    m_indice = std::clamp(m_indice, 0, int(m_halves.size()) - 1);
    entrar(Phase::Empty);
}

void SimulatedStation::sendBadFrame()
{
    sendBadScaleFrame();
    sendBadPhPacket();
}

void SimulatedStation::sendBadScaleFrame()
{
    // Both go out between the regular frames. The weight stream and phase counters are unaffected.
    enviarBalanca(damagedScaleFrame(m_parametros, true));
    enviarBalanca(damagedScaleFrame(m_parametros, false));
}

void SimulatedStation::sendBadPhPacket()
{
    if (m_medidor && m_medidor->aberto()) {
        // Drains what the application wrote first, as entrar does, and writes nothing when the
        // meter is closed.
        m_medidor->ler(0);
        m_medidor->escrever(damagedPhPacket(m_parametros));
    }
}

// --- network scale ----------------------------------------------------------------------------

void SimulatedStation::aceitarClientes()
{
    // Takes every pending connection in one call, since one signal may stand for several.
    while (QTcpSocket* s = m_servidor->nextPendingConnection()) {
        // Deleted on disconnection; the QPointer left in the list turns null, and enviarClientes
        // later erases it.
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        // Whatever a client sends is read and dropped.
        connect(s, &QTcpSocket::readyRead, s, [s] { s->readAll(); });
        m_clientes.append(s);
    }
}

void SimulatedStation::enviarClientes(QList<QPointer<QTcpSocket>>& clientes, const QByteArray& dados)
{
    for (auto it = clientes.begin(); it != clientes.end();) {
        if (!*it || (*it)->state() != QAbstractSocket::ConnectedState) {
            it = clientes.erase(it);
            continue;
        }
        // A client with 64 KiB or more still unsent misses this frame but stays in the list.
        if ((*it)->bytesToWrite() < 64 * 1024) (*it)->write(dados);
        ++it;
    }
}

void SimulatedStation::enviarBalanca(const QByteArray& dados)
{
    enviarClientes(m_clientes, dados);
}

} // namespace zanto::simulators
