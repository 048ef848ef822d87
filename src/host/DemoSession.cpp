#include "host/DemoSession.h"

#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "simulators/DemoStation.h"
#include "devices/NomePorta.h"
#include "devices/RotinasBanco.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <stdexcept>

namespace zanto::host {

namespace {

using simulators::SimulatedStation;
using Phase = SimulatedStation::Phase;

// The device routines name the module's database; here it is the host's connection, seen
// only by this thread while the work runs.
class BancoLocal
{
public:
    explicit BancoLocal(const QString& conexao) : m_db(db::kDataBase, db::Database::Scope::Thread) { m_db.attach(conexao); }

private:
    db::Database m_db;
};

} // namespace

DemoSession::DemoSession(const QString& connectionName, int codigoEmpresa, const QString& stationName, QObject* parent)
    : QObject(parent), m_connection(connectionName), m_empresa(codigoEmpresa), m_estacao(stationName)
{
}

namespace {

const QString kChavePrn = QStringLiteral("ports/PRN");

} // namespace

DemoSession::~DemoSession()
{
    m_station.reset();
    devolverPortaEtiquetas();
    if (m_captura) {
        m_captura->terminate();
        if (!m_captura->waitForFinished(3000))
            m_captura->kill();
        m_captura->waitForFinished(1000);
    }
    if (!m_apontada)
        return;
    try {
        BancoLocal banco(m_connection);
        simulators::DemoStation::restoreStation(m_salvo);
    } catch (const std::exception& e) {
        qWarning("zanto-client: the station's device parameters could not be put back: %s", e.what());
    }
}

void DemoSession::start()
{
    if (m_station)
        return; // a second start would save the pointed columns as the ones to put back
    BancoLocal banco(m_connection);
    const devices::TParametrizacaoPeriferico p = devices::Rotinas::carregarParametrizacaoPeriferico(m_empresa, m_estacao);
    if (!p.Parametrizado)
        throw std::runtime_error(tr("A estação \"%1\" não tem parâmetros de balança na empresa %2.")
                                     .arg(m_estacao).arg(m_empresa).toStdString());
    m_station = std::make_unique<SimulatedStation>(p);
    m_station->setPaused(true);
    if (!m_station->start())
        throw std::runtime_error(tr("Não foi possível iniciar os dispositivos simulados: %1").arg(m_station->errorString()).toStdString());
    m_salvo = simulators::DemoStation::saveStation(m_estacao);
    simulators::DemoStation::pointStationAt(m_estacao, simulators::DemoStation::endpointsOf(*m_station));
    m_apontada = true;
    iniciarImpressora();
    m_aberturas = simulators::DemoStation::prepareOpenings(m_empresa);
    if (!m_aberturas.isEmpty()) {
        m_opening = m_aberturas.first().id;
        simulators::DemoStation::prepareOpening(m_opening);
    }
    carregarMeias();
    connect(m_station.get(), &SimulatedStation::progress, this, &DemoSession::anunciar);
    connect(m_station.get(), &SimulatedStation::pausedChanged, this, &DemoSession::anunciar);
    anunciar();
}

void DemoSession::iniciarImpressora()
{
    if (m_pastaEtiquetas.isEmpty())
        m_pastaEtiquetas = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/zanto/demo-labels");
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("zanto-labelcap"), {QCoreApplication::applicationDirPath()});
    if (programa.isEmpty())
        throw std::runtime_error(tr("A impressora de captura (zanto-labelcap) não está na pasta %1.")
                                     .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath())).toStdString());
    m_captura = std::make_unique<QProcess>();
    // A tool without windows, whatever platform the client draws on.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_captura->setProcessEnvironment(env);
    m_captura->start(programa, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--dir"), m_pastaEtiquetas});
    // Its first line names the port it took: "listening on 127.0.0.1:<port>, jobs in <folder>".
    const QRegularExpression escuta(QStringLiteral("^listening on (127\\.0\\.0\\.1:\\d+),"));
    QDeadlineTimer limite(10000);
    QString linha;
    if (m_captura->waitForStarted(int(limite.remainingTime()))) {
        while (!m_captura->canReadLine() && m_captura->state() == QProcess::Running && !limite.hasExpired())
            m_captura->waitForReadyRead(int(qMax<qint64>(1, limite.remainingTime())));
        linha = QString::fromUtf8(m_captura->readLine()).trimmed();
    }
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
    QSettings ini(devices::NomePorta::arquivoEstacao(), QSettings::IniFormat);
    m_prnAntes = ini.contains(kChavePrn) ? ini.value(kChavePrn) : QVariant();
    ini.setValue(kChavePrn, m_impressoraEtiquetas);
    ini.sync();
    m_prnApontada = true;
}

void DemoSession::devolverPortaEtiquetas()
{
    if (!m_prnApontada)
        return;
    QSettings ini(devices::NomePorta::arquivoEstacao(), QSettings::IniFormat);
    if (m_prnAntes.isValid())
        ini.setValue(kChavePrn, m_prnAntes);
    else
        ini.remove(kChavePrn);
    ini.sync();
    m_prnApontada = false;
}

QString DemoSession::labelImageFolder() const
{
    return m_pastaEtiquetas.isEmpty() ? QString() : QDir(m_pastaEtiquetas).filePath(QStringLiteral("png"));
}

void DemoSession::reloadHalves()
{
    if (!m_station)
        return;
    BancoLocal banco(m_connection);
    carregarMeias();
    anunciar();
}

void DemoSession::setOpening(double id)
{
    if (!m_station)
        return;
    BancoLocal banco(m_connection);
    simulators::DemoStation::prepareOpening(id);
    m_opening = id;
    carregarMeias();
    anunciar();
}

void DemoSession::carregarMeias()
{
    const auto meias = m_opening > 0 ? simulators::DemoStation::halvesOfOpening(m_opening) : QList<simulators::DemoStation::Half>();
    m_station->setHalves(simulators::DemoStation::pendingHalves(meias));
}

void DemoSession::anunciar()
{
    Q_EMIT statusChanged(statusText());
}

QString DemoSession::describe() const
{
    if (!m_station)
        return {};
    return tr("Leitor de etiquetas %1, medidor de pH %2, balança %3:%4, abertura %5, %6 meias a pesar")
        .arg(m_station->tagReaderPath(), m_station->phMeterPath(), m_station->scaleAddress())
        .arg(m_station->scalePort())
        .arg(m_opening, 0, 'f', 0)
        .arg(m_station->halves().size())
        + tr(", etiquetas (porta PRN) em %1, guardadas em %2").arg(m_impressoraEtiquetas, QDir::toNativeSeparators(m_pastaEtiquetas));
}

QString DemoSession::phaseText(Phase f)
{
    switch (f) {
    case Phase::Idle: return tr("nenhuma meia a pesar");
    case Phase::Empty: return tr("balança vazia");
    case Phase::Tag: return tr("etiqueta lida");
    case Phase::Ph: return tr("pH medido");
    case Phase::Rising: return tr("pendurando a meia");
    case Phase::Plateau: return tr("peso estável");
    case Phase::Falling: return tr("retirando a meia");
    case Phase::Finished: return tr("todas as meias passaram");
    }
    return {};
}

QString DemoSession::statusText() const
{
    if (!m_station)
        return {};
    const SimulatedStation& s = *m_station;
    QString t;
    const int i = s.currentHalf();
    if (i >= 0 && i < s.halves().size()) {
        const simulators::SimulatedHalf& h = s.halves()[i];
        t = tr("Meia %1 de %2 (%3, pH %4, %5 kg): %6")
                .arg(i + 1)
                .arg(s.halves().size())
                .arg(h.tagCode, QLocale().toString(h.ph, 'f', 2), QLocale().toString(h.weightKg, 'f', 2), phaseText(s.phase()));
    } else {
        t = phaseText(s.phase());
    }
    if (s.paused())
        t += tr(" — pausado");
    return t;
}

} // namespace zanto::host
