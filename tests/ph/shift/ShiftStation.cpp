// One weighing station of the shift run, in a process of its own so that the run can kill it:
// the real list, carcass entry and weighing controllers on the database of SHIFT_DB_URL, fed by
// the simulated tag reader, pH meter and network scale of this process. It weighs its share of
// an opening's halves with automatic confirmation, goes back for the halves it missed (a lost
// server, a refused reading) and exits 0 once every one of them is weighed.
//
//   shift_station --opening ID --terminal NAME --part K/N [--user U --password P] [--typed-ph]
//                 [--kill-after N] [--faults]
//
// --part K/N: the halves whose position in the opening is K modulo N. --typed-ph: the pH is
// typed as the tag is located instead of read from the meter. --kill-after N: SIGKILL itself
// in the middle of the confirmation that follows its N-th weighing. --faults: a bad pH packet
// and a bad scale frame, a tag of another chamber and a scale link drop with a half hanging.
// Prints "PESADA <item>" for every weighing stored.
#include "db/ConnectionUrl.h"
#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "devices/ConfiguracaoBalanca.h"
#include "simulators/DemoStation.h"
#include "devices/Rotinas.h"
#include "devices/RotinasBanco.h"
#include "simulators/SimulatedStation.h"
#include "erp/ErpRoutines.h"
#include "ph/CarcassEntryController.h"
#include "ph/ChamberOpeningController.h"
#include "ph/OpenedChamber.h"
#include "ph/TagCode.h"
#include "ph/WeighingController.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <csignal>
#include <functional>
#include <cstdio>

using namespace zanto;
using simulators::SimulatedStation;

namespace {

void linha(const QString& texto)
{
    std::fprintf(stdout, "%s\n", qPrintable(texto));
    std::fflush(stdout);
}

void registro(const QString& texto)
{
    std::fprintf(stderr, "%s\n", qPrintable(texto));
    std::fflush(stderr);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser args;
    args.addOptions({{QStringLiteral("opening"), QStringLiteral("opening"), QStringLiteral("id")},
                     {QStringLiteral("terminal"), QStringLiteral("terminal"), QStringLiteral("name")},
                     {QStringLiteral("part"), QStringLiteral("part"), QStringLiteral("k/n")},
                     {QStringLiteral("user"), QStringLiteral("user"), QStringLiteral("u")},
                     {QStringLiteral("password"), QStringLiteral("password"), QStringLiteral("p")},
                     {QStringLiteral("typed-ph"), QStringLiteral("typed pH")},
                     {QStringLiteral("kill-after"), QStringLiteral("kill"), QStringLiteral("n")},
                     {QStringLiteral("faults"), QStringLiteral("faults")}});
    args.process(app);
    const double abertura = args.value(QStringLiteral("opening")).toDouble();
    const QString terminal = args.value(QStringLiteral("terminal"));
    const QStringList parte = args.value(QStringLiteral("part")).split(u'/');
    const int k = parte.value(0).toInt(), n = std::max(1, parte.value(1).toInt());
    const bool phDigitado = args.isSet(QStringLiteral("typed-ph"));
    const int matarApos = args.isSet(QStringLiteral("kill-after")) ? args.value(QStringLiteral("kill-after")).toInt() : -1;
    const bool falhas = args.isSet(QStringLiteral("faults"));

    erp::registerRoutines();
    qputenv("ClientName", terminal.toUtf8());
    db::Database base(db::kDataBase);
    try {
        base.open(db::ConnectionUrl::parse(qEnvironmentVariable("SHIFT_DB_URL")), args.value(QStringLiteral("user")),
                  args.value(QStringLiteral("password")));
    } catch (const std::exception& e) {
        registro(QStringLiteral("ERRO conexão: ") + QString::fromUtf8(e.what()));
        return 2;
    }

    // The list on the opening, its header in edit state as the list leaves it, and the entry.
    db::Query cabecalho(db::kDataBase);
    db::UpdateSql upd;
    ph::ChamberOpeningController lista(&cabecalho, &upd);
    lista.abrirLinhas();
    const QDate dia = QDateTime::fromString(qEnvironmentVariable("SHIFT_DAY"), Qt::ISODate).date();
    lista.setDataAbate(dia);
    lista.localizar();
    if (!cabecalho.locate(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), {abertura})) {
        registro(QStringLiteral("ERRO abertura não listada"));
        return 2;
    }
    cabecalho.edit();
    // The opened chamber as the entry form drives it, without a screen; the station's devices are
    // the simulated ones below.
    ph::OpenedChamber camara(&lista);
    ph::CarcassEntryController& itens = *camara.itens();
    ph::WeighingController& w = *camara.pesagem();
    QObject::connect(&w, &ph::WeighingController::mensagem, [](const QString& t) { registro(QStringLiteral("MSG ") + t); });
    QObject::connect(&w, &ph::WeighingController::aviso, [](const QString& t) { registro(QStringLiteral("AVISO ") + t); });
    QObject::connect(&itens, &ph::CarcassEntryController::aviso, [](const QString& t) { registro(QStringLiteral("AVISO ") + t); });
    QObject::connect(&camara, &ph::OpenedChamber::aviso, [](const QString& t) { registro(QStringLiteral("AVISO ") + t); });
    camara.abrir(false);

    // This station's halves, in the entry form's order.
    QList<simulators::DemoStation::Half> minhas;
    const QList<simulators::DemoStation::Half> todas = simulators::DemoStation::halvesOfOpening(abertura);
    for (int i = 0; i < todas.size(); ++i)
        if (i % n == k) minhas << todas[i];
    QHash<QString, double> phDaEtiqueta;
    for (const auto& h : minhas) phDaEtiqueta.insert(h.simulated.tagCode, h.simulated.ph);

    // The simulated devices, in the station record's frame formats, and the station on them.
    devices::TParametrizacaoPeriferico p = devices::Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("TESTE"));
    SimulatedStation sim(p);
    SimulatedStation::Timing t;
    t.frameIntervalMs = 15;
    t.emptyFrames = 4;
    t.tagFrames = 4;
    t.phFrames = 4;
    t.risingFrames = 3;
    t.plateauFrames = 10;
    t.fallingFrames = 3;
    sim.setTiming(t);
    if (!sim.start()) {
        registro(QStringLiteral("ERRO simulador: ") + sim.errorString());
        return 2;
    }
    p.TipoLeitor = QStringLiteral("S");
    p.PortaComunicacaoLeitor = sim.tagReaderPath();
    p.TipoLeitorPH = QStringLiteral("S");
    p.PortaComunicacaoLeitorPH = sim.phMeterPath();
    p.TerminalPossuiLeitorPH = 1;
    p.balancaComunicacao = QStringLiteral("I");
    p.balancaIP = sim.scaleAddress();
    p.balancaIpPorta = sim.scalePort();
    p.detectar_porta_serial = 0;
    w.parametro = p;
    w.ativarLeitor();
    if (!phDigitado) w.ativarLeitorPH();
    devices::ConfiguracaoBalanca::configurarObjBalanca(w.objBalanca, p);
    w.pausaBalanca->setPauseMs(p.TempoEspera);
    w.ComPortBalanca->open(p);
    w.pesagemAutomatica = true;
    w.btnAbrirPesagemClick();

    // The keyboard: the operator types the pH of the half just located.
    QString ultimaEtiqueta;
    QObject::connect(&sim, &SimulatedStation::tagSent, [&](const QString& c) { ultimaEtiqueta = c; });
    if (phDigitado) {
        QObject::connect(&w, &ph::WeighingController::carcacaLocalizada, [&](int row, bool) {
            if (!phDaEtiqueta.contains(ultimaEtiqueta)) return;
            try {
                itens.gravarPH(row, phDaEtiqueta.value(ultimaEtiqueta));
            } catch (const std::exception& e) {
                registro(QStringLiteral("ERRO pH digitado: ") + QString::fromUtf8(e.what()));
            }
        });
    }

    int pesadas = 0;
    bool armado = false;
    QObject::connect(&w, &ph::WeighingController::pesagemGravada, [&](double id) {
        linha(QStringLiteral("PESADA %1").arg(qint64(id)));
        ++pesadas;
        if (matarApos >= 0 && pesadas >= matarApos) armado = true;
        if (falhas && pesadas == 6) {
            // A bad pH packet and bad scale frames now, and a damaged frame marked stable while
            // the next half's weight is still rising.
            sim.sendBadFrame();
            sim.damageNextRise();
        }
        if (falhas && pesadas == 9 && sim.currentHalf() + 1 < sim.halves().size()) {
            // The scale's link drops while this half still hangs, and the next half's tag is
            // read before it is taken off: it must not get this half's weight.
            const QString proxima = sim.halves().at(sim.currentHalf() + 1).tagCode;
            registro(QStringLiteral("QUEDA DA BALANÇA com a meia pendurada"));
            sim.pause();
            w.ComPortBalanca->close();
            QTimer::singleShot(200, &w, [&w, p] { w.ComPortBalanca->open(p); });
            QTimer::singleShot(1200, &w, [&w, &sim, proxima] {
                w.processarCodigo(proxima);
                registro(w.maquina.confirmavel() ? QStringLiteral("ERRO a próxima meia pode ser confirmada com o peso da anterior")
                                                 : QStringLiteral("PRÓXIMA ETIQUETA lida com a meia anterior pendurada"));
                QTimer::singleShot(600, &sim, [&sim] { sim.resume(); });
            });
        }
        if (falhas && pesadas == 12) {
            // A tag of a carcass of no chamber of this day.
            QTimer::singleShot(0, &w, [&w] { w.processarCodigo(ph::TagCode::format(987654321, 1)); });
        }
    });
    // SIGKILL inside a confirmation: the row took the weight, nothing is stored or committed yet.
    QObject::connect(itens.Q_Historico_Abertura_Camara_Item, &db::Query::rowChanged, [&](int) {
        if (!armado || w.maquina.v_erro || w.maquina.estorno || w.maquina.podeConfirmar()) return;
        registro(QStringLiteral("SIGKILL"));
        std::raise(SIGKILL);
    });

    // Rounds over the halves not weighed yet, until none is left.
    int rodada = 0;
    const auto pendentes = [&] {
        QList<simulators::DemoStation::Half> faltam;
        for (const auto& h : minhas) {
            const QVariant liquido = base.selectValue(QStringLiteral("SELECT peso_liquido FROM zanto_pec.historico_abertura_camara_item "
                                                                     "WHERE id_hist_abertura_camara_item = :i"),
                                                      {db::Param(QStringLiteral("i"), db::FieldType::Float, h.idItem)});
            if (liquido.isNull() || liquido.toDouble() == 0) faltam << h;
        }
        return faltam;
    };
    std::function<void()> proximaRodada;
    proximaRodada = [&] {
        QList<simulators::DemoStation::Half> faltam;
        try {
            faltam = pendentes();
        } catch (const std::exception& e) {
            // The server may be away: ask again in a moment.
            registro(QStringLiteral("ERRO leitura das pendentes: ") + QString::fromUtf8(e.what()));
            base.reconnect();
            QTimer::singleShot(1000, &app, [&] { proximaRodada(); });
            return;
        }
        if (faltam.isEmpty()) {
            linha(QStringLiteral("FIM %1").arg(pesadas));
            app.exit(0);
            return;
        }
        if (++rodada > 8) {
            registro(QStringLiteral("ERRO %1 meias não pesadas").arg(faltam.size()));
            app.exit(1);
            return;
        }
        registro(QStringLiteral("RODADA %1: %2 meias").arg(rodada).arg(faltam.size()));
        for (auto& h : faltam) h.weighed = false;
        sim.setHalves(simulators::DemoStation::pendingHalves(faltam));
    };
    QObject::connect(&sim, &SimulatedStation::finished, &app, [&] { QTimer::singleShot(300, &app, [&] { proximaRodada(); }); },
                     Qt::QueuedConnection);
    // The devices link up before the first half.
    QTimer::singleShot(500, &app, [&] { proximaRodada(); });
    return app.exec();
}
