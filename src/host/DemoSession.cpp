/*
 * Runs the demo beside the client. It starts the station helper process and the capture printer
 * helper, and talks to the station over a DemoLink. It copies the station's device rows under a
 * demo terminal name and points the copy at the simulated devices. It sets environment variables
 * so the module in this process uses that name and sends PRN output to the capture printer. The
 * setters must be called before start(), which runs once. Afterwards the station's "reload" and
 * "opening" messages reach receber, and the module's slots forward the weighing state to the
 * station. The destructor undoes the same steps.
 */
#include "host/DemoSession.h"

#include "host/DemoLink.h"
#include "zanto/host_api.h"

#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "simulators/DemoStation.h"
#include "devices/NomePorta.h"
#include "devices/RotinasBanco.h"
#include "platform/NomeComputador.h"
#include "platform/ProcessLifetime.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace zanto::host {

namespace {

// How long a helper process may take to start and say where it listens.
constexpr int kEsperaMs = 10000;

// The first line a helper process prints, without an event loop; empty when it ends or says
// nothing in time.
QString primeiraLinha(QProcess& p)
{
    // One deadline covers both the start and the wait for the line, so the whole takes at most 10
    // s.
    QDeadlineTimer limite(kEsperaMs);
    if (!p.waitForStarted(int(limite.remainingTime())))
        return {};
    // Waits for a whole line; it stops early if the process exits, so a crash is reported at once
    // instead of at the deadline.
    while (!p.canReadLine() && p.state() == QProcess::Running && !limite.hasExpired())
        p.waitForReadyRead(int(qMax<qint64>(1, limite.remainingTime())));
    return QString::fromUtf8(p.readLine()).trimmed();
}

// The device routines name the module's database; here it is the host's connection, seen
// only by this thread while the work runs.
class BancoLocal
{
public:
    // Each method that reads or writes rows builds one on its stack, so the connection is attached
    // only for that scope.
    explicit BancoLocal(const QString& conexao) : m_db(db::kDataBase, db::Database::Scope::Thread) { m_db.attach(conexao); }

private:
    db::Database m_db;
};

} // namespace

DemoSession::DemoSession(const QString& connectionName, int codigoEmpresa, const QString& stationName, QObject* parent)
    : QObject(parent), m_connection(connectionName), m_empresa(codigoEmpresa), m_estacao(stationName)
{
}

DemoSession::~DemoSession()
{
    // The property is cleared only while it still names this session, so a session registered
    // later keeps its registration.
    if (QCoreApplication::instance() && QCoreApplication::instance()->property(ZANTO_WEIGHING_STATUS_PROPERTY).value<QObject*>() == this)
        QCoreApplication::instance()->setProperty(ZANTO_WEIGHING_STATUS_PROPERTY, QVariant());
    // The station's process ends once its link is gone.
    if (m_link)
        m_link->disconnect(this);
    delete m_link.data();
    // With useRunningStation no process was started, and the external station is left running.
    // Otherwise the station gets 3 s to end after losing its link, then a terminate, then a kill;
    // the last wait reaps it.
    if (m_processoEstacao) {
        if (!m_processoEstacao->waitForFinished(3000)) {
            m_processoEstacao->terminate();
            if (!m_processoEstacao->waitForFinished(3000))
                m_processoEstacao->kill();
        }
        m_processoEstacao->waitForFinished(1000);
    }
    devolverIdentidade();
    if (m_captura) {
        // The capture printer has no link to lose, so it is asked to end at once.
        m_captura->terminate();
        if (!m_captura->waitForFinished(3000))
            m_captura->kill();
        m_captura->waitForFinished(1000);
    }
    // Rows are removed only if this session copied them; a start that failed earlier leaves
    // nothing to remove.
    if (!m_estacaoCopiada)
        return;
    try {
        BancoLocal banco(m_connection);
        simulators::DemoStation::removeStation(m_estacaoDemo);
    } catch (const std::exception& e) {
        // Harmless where it stays: no real terminal has that name, and the next demo replaces it.
        qWarning("zanto-client: the demo station's device rows could not be removed: %s", e.what());
    }
}

QString DemoSession::demoStationName(const QString& stationName)
{
    return (QStringLiteral("DEMO-") + stationName).left(60).toUpper();
}

void DemoSession::start()
{
    if (m_link)
        return; // a second start would save the pointed columns as the ones to put back
    BancoLocal banco(m_connection);
    const devices::TParametrizacaoPeriferico p = devices::Rotinas::carregarParametrizacaoPeriferico(m_empresa, m_estacao);
    if (!p.Parametrizado)
        throw std::runtime_error(tr("A estação \"%1\" não tem parâmetros de balança na empresa %2.")
                                     .arg(m_estacao).arg(m_empresa).toStdString());
    // The frame formats reach the station as one command-line argument in compact JSON; a running
    // station given by useRunningStation never receives them.
    const QString formatos = QString::fromUtf8(QJsonDocument(DemoLink::framesToJson(p)).toJson(QJsonDocument::Compact));
    const QString servidor = m_servidorEstacao.isEmpty() ? iniciarEstacao(formatos) : m_servidorEstacao;

    // One 10 s deadline is shared by the connect and the wait for "hello".
    QDeadlineTimer limite(kEsperaMs);
    auto* socket = new QLocalSocket;
    socket->connectToServer(servidor);
    if (!socket->waitForConnected(int(qMax<qint64>(1, limite.remainingTime())))) {
        const QString motivo = socket->errorString();
        delete socket;
        throw std::runtime_error(tr("Não foi possível falar com a estação simulada: %1").arg(motivo).toStdString());
    }
    // From here the link owns the socket, so deleting the link on failure also deletes the socket.
    auto* link = new DemoLink(socket, this);
    const auto ola = link->waitFor(QStringLiteral("hello"), int(qMax<qint64>(1, limite.remainingTime())));
    if (!ola) {
        delete link;
        throw std::runtime_error(tr("A estação simulada não respondeu.").toStdString());
    }
    // m_link is set only after "hello", so started() stays false when the station never answered.
    m_link = link;
    m_dispositivos = DemoLink::endpointsFromJson(ola->value(QStringLiteral("devices")).toObject());
    // receber is connected only now, so any message that arrived while waiting for "hello" was not
    // handled.
    connect(link, &DemoLink::received, this, &DemoSession::receber);
    connect(link, &DemoLink::closed, this, [this] { Q_EMIT stationLost(tr("A estação simulada terminou.")); });

    // The station's own rows are only read: the demo runs under an identity of its own, pointed
    // at the simulators, so that a client that ends in any way leaves the real settings as they were.
    m_estacaoDemo = demoStationName(m_estacao);
    // The copy is made first so that only the copy is pointed at the simulators; the real
    // terminal's rows are only read.
    simulators::DemoStation::copyStation(m_estacao, m_estacaoDemo);
    m_estacaoCopiada = true;
    simulators::DemoStation::pointStationAt(m_estacaoDemo, m_dispositivos);
    // The printer must be running before assumirIdentidade, which writes its address into the PRN
    // entry.
    iniciarImpressora();
    assumirIdentidade();
    link->send({{QStringLiteral("type"), QStringLiteral("labels")},
                {QStringLiteral("printer"), m_impressoraEtiquetas},
                {QStringLiteral("folder"), m_pastaEtiquetas},
                {QStringLiteral("images"), labelImageFolder()}});
    // The first opening is followed. With no openings, m_opening stays 0 and the station receives
    // an empty list of halves.
    m_aberturas = simulators::DemoStation::prepareOpenings(m_empresa);
    if (!m_aberturas.isEmpty()) {
        m_opening = m_aberturas.first().id;
        simulators::DemoStation::prepareOpening(m_opening);
    }
    enviarAberturas();
    carregarMeias();
    // From now on the module tells this session when the weighing opens.
    QCoreApplication::instance()->setProperty(ZANTO_WEIGHING_STATUS_PROPERTY, QVariant::fromValue<QObject*>(this));
}

QString DemoSession::iniciarEstacao(const QString& formatos)
{
    // Only the client's own folder is searched.
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("zanto-demo-station"), {QCoreApplication::applicationDirPath()});
    if (programa.isEmpty())
        throw std::runtime_error(tr("A estação simulada (zanto-demo-station) não está na pasta %1.")
                                     .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath())).toStdString());
    m_processoEstacao = std::make_unique<QProcess>();
    platform::ProcessLifetime::endWithParent(*m_processoEstacao);
    QStringList args = {QStringLiteral("--frames"), formatos};
    // Without a window, the station runs on the offscreen platform with --no-window.
    if (!m_janela) {
        args << QStringLiteral("--no-window");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_processoEstacao->setProcessEnvironment(env);
    }
    m_processoEstacao->start(programa, args);
    // Its first line names its socket: "listening on <socket>".
    const QString linha = primeiraLinha(*m_processoEstacao);
    // The error shows what the process wrote to stderr, or Qt's error string when it wrote
    // nothing.
    if (!linha.startsWith(QLatin1String("listening on "))) {
        const QString motivo = QString::fromUtf8(m_processoEstacao->readAllStandardError()).trimmed();
        throw std::runtime_error(tr("Não foi possível iniciar a estação simulada: %1")
                                     .arg(motivo.isEmpty() ? m_processoEstacao->errorString() : motivo)
                                     .toStdString());
    }
    QProcess* p = m_processoEstacao.get();
    // Reading every line keeps the pipe drained; each line goes to this console with the station's
    // name in front.
    connect(p, &QProcess::readyReadStandardOutput, this, [p] {
        while (p->canReadLine()) std::fprintf(stdout, "zanto-demo-station: %s", p->readLine().constData());
        std::fflush(stdout);
    });
    connect(p, &QProcess::readyReadStandardError, this, [p] { std::fputs(p->readAllStandardError().constData(), stderr); });
    // "listening on abc" yields "abc".
    return linha.mid(int(std::strlen("listening on ")));
}

void DemoSession::receber(const QJsonObject& m)
{
    // Only "reload" and "opening" are acted on; other types are ignored. The opening id travels as
    // a JSON number and is read as a double.
    const QString tipo = m.value(QStringLiteral("type")).toString();
    try {
        if (tipo == QLatin1String("reload"))
            reloadHalves();
        else if (tipo == QLatin1String("opening"))
            setOpening(m.value(QStringLiteral("id")).toDouble());
    } catch (const std::exception& e) {
        // The operator's pick in the station's window cannot reach the client's screens.
        qWarning("zanto-client: demo station: %s", e.what());
    }
}

void DemoSession::weighingStatus(bool open)
{
    // Before start, or once the link is gone, the state is dropped.
    if (m_link)
        m_link->send({{QStringLiteral("type"), QStringLiteral("weighing")}, {QStringLiteral("open"), open}});
}

void DemoSession::halfWeighed(const QString& tag)
{
    if (m_link)
        m_link->send({{QStringLiteral("type"), QStringLiteral("stored")}, {QStringLiteral("tag"), tag}});
}

namespace {
// Sends once, when its window is first exposed.
class AoExpor : public QObject
{
public:
    // Parented to the window, so it is freed with the window if the window is never exposed.
    AoExpor(QWindow* janela, std::function<void()> acao) : QObject(janela), m_acao(std::move(acao)) { janela->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Expose also arrives when a window stops being visible; isExposed keeps only the one that
        // shows it. Returning false lets the window handle the event as usual.
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed()) {
            o->removeEventFilter(this);
            m_acao();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_acao;
};
} // namespace

void DemoSession::bringStationToFrontOf(QWidget* window)
{
    // The action may run later; the QPointer makes it do nothing if the session was destroyed by
    // then.
    const QPointer<DemoSession> viva(this);
    auto pedir = [viva] {
        if (viva && viva->m_link) viva->m_link->send({{QStringLiteral("type"), QStringLiteral("front")}});
    };
    QWindow* janela = window ? window->windowHandle() : nullptr;
    // A widget without a native window yet, or a window already on screen, gets the request at
    // once.
    if (janela && !janela->isExposed())
        new AoExpor(janela, pedir);
    else
        pedir();
}

void DemoSession::iniciarImpressora()
{
    // The default folder is used only if setLabelFolder gave none.
    if (m_pastaEtiquetas.isEmpty())
        m_pastaEtiquetas = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/zanto/demo-labels");
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("zanto-labelcap"), {QCoreApplication::applicationDirPath()});
    if (programa.isEmpty())
        throw std::runtime_error(tr("A impressora de captura (zanto-labelcap) não está na pasta %1.")
                                     .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath())).toStdString());
    m_captura = std::make_unique<QProcess>();
    platform::ProcessLifetime::endWithParent(*m_captura);
    // A tool without windows, whatever platform the client draws on.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_captura->setProcessEnvironment(env);
    // Port 0 leaves the choice of port to the printer, which reports the port it took in its first
    // line.
    m_captura->start(programa, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--dir"), m_pastaEtiquetas});
    // Its first line names the port it took: "listening on 127.0.0.1:<port>, jobs in <folder>".
    const QRegularExpression escuta(QStringLiteral("^listening on (127\\.0\\.0\\.1:\\d+),"));
    const QString linha = primeiraLinha(*m_captura);
    const auto m = escuta.match(linha);
    if (!m.hasMatch()) {
        const QString motivo = QString::fromUtf8(m_captura->readAllStandardError()).trimmed();
        throw std::runtime_error(tr("Não foi possível iniciar a impressora de captura: %1")
                                     .arg(motivo.isEmpty() ? m_captura->errorString() : motivo)
                                     .toStdString());
    }
    m_impressoraEtiquetas = m.captured(1);
    // What it says of each job goes on to the console; a pipe nobody reads would stop it.
    QProcess* p = m_captura.get();
    connect(p, &QProcess::readyReadStandardOutput, this, [p] {
        while (p->canReadLine()) std::fprintf(stdout, "zanto-labelcap: %s", p->readLine().constData());
        std::fflush(stdout);
    });
    connect(p, &QProcess::readyReadStandardError, this, [p] { std::fputs(p->readAllStandardError().constData(), stderr); });
}

void DemoSession::assumirIdentidade()
{
    // In this process only, and in memory: the module names its station and resolves PRN from
    // the environment first, and nothing of it outlives the client.
    m_terminalAntes = qEnvironmentVariableIsSet(platform::NomeComputador::kVariavelTerminal)
                          ? QVariant(qEnvironmentVariable(platform::NomeComputador::kVariavelTerminal))
                          : QVariant();
    // An invalid QVariant records "not set", which is kept apart from "set but empty".
    m_portasAntes = qEnvironmentVariableIsSet(devices::NomePorta::kVariavelPortas)
                        ? QVariant(qEnvironmentVariable(devices::NomePorta::kVariavelPortas))
                        : QVariant();
    qputenv(platform::NomeComputador::kVariavelTerminal, m_estacaoDemo.toUtf8());
    QStringList portas;
    if (m_portasAntes.isValid()) portas << m_portasAntes.toString();
    portas << QStringLiteral("PRN=") + m_impressoraEtiquetas;
    qputenv(devices::NomePorta::kVariavelPortas, portas.join(QLatin1Char(';')).toUtf8());
    // Marks the change so devolverIdentidade undoes it once, and only after it was made.
    m_identidade = true;
}

void DemoSession::devolverIdentidade()
{
    if (!m_identidade)
        return;
    // Each variable gets back its exact earlier value, or is unset if it was not set before.
    const auto devolver = [](const char* nome, const QVariant& antes) {
        if (antes.isValid())
            qputenv(nome, antes.toString().toUtf8());
        else
            qunsetenv(nome);
    };
    devolver(platform::NomeComputador::kVariavelTerminal, m_terminalAntes);
    devolver(devices::NomePorta::kVariavelPortas, m_portasAntes);
    m_identidade = false;
}

QString DemoSession::labelImageFolder() const
{
    // A folder "/c/labels" gives "/c/labels/png"; the result is empty while no folder is set.
    return m_pastaEtiquetas.isEmpty() ? QString() : QDir(m_pastaEtiquetas).filePath(QStringLiteral("png"));
}

void DemoSession::reloadHalves()
{
    if (!m_link)
        return;
    // This scope is needed because the call comes from the station's message or from outside;
    // start() holds its own.
    BancoLocal banco(m_connection);
    carregarMeias();
}

void DemoSession::setOpening(double id)
{
    if (!m_link)
        return;
    BancoLocal banco(m_connection);
    // The opening is prepared before m_opening changes, so if preparing throws the session keeps
    // following its previous opening.
    simulators::DemoStation::prepareOpening(id);
    m_opening = id;
    carregarMeias();
}

void DemoSession::carregarMeias()
{
    // An m_opening of 0 means no opening, so an empty list is sent; pendingHalves keeps the halves
    // still to weigh.
    const auto meias = m_opening > 0 ? simulators::DemoStation::halvesOfOpening(m_opening) : QList<simulators::DemoStation::Half>();
    m_meias = simulators::DemoStation::pendingHalves(meias);
    QJsonArray lista;
    for (const simulators::SimulatedHalf& h : std::as_const(m_meias))
        lista.append(QJsonObject{{QStringLiteral("tag"), h.tagCode}, {QStringLiteral("ph"), h.ph}, {QStringLiteral("kg"), h.weightKg}});
    // m_link is set on every path that reaches here: start() sets it before calling, and the other
    // callers return when it is null.
    m_link->send({{QStringLiteral("type"), QStringLiteral("halves")}, {QStringLiteral("opening"), m_opening}, {QStringLiteral("halves"), lista}});
}

void DemoSession::enviarAberturas()
{
    QJsonArray lista;
    for (const simulators::DemoStation::Opening& a : std::as_const(m_aberturas))
        lista.append(QJsonObject{{QStringLiteral("id"), a.id}, {QStringLiteral("day"), a.day.toString(Qt::ISODate)}, {QStringLiteral("chamber"), a.chamber}});
    m_link->send({{QStringLiteral("type"), QStringLiteral("openings")}, {QStringLiteral("openings"), lista}});
}

QString DemoSession::describe() const
{
    // Empty before start(), or once the link is gone.
    if (!m_link)
        return {};
    return DemoLink::describe(m_dispositivos, m_opening, m_meias.size(), m_impressoraEtiquetas, m_pastaEtiquetas);
}

} // namespace zanto::host
