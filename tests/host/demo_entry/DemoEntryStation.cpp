// The client's side of the demo in a process of its own, for the case that clicks the demo
// station's window while this process's entry form is open: the real chamber list and entry
// form on the database of DEMO_DB_URL, and the client's demo session talking to the station
// listening at --station.
//
//   demo_entry_station --station SOCKET [--user U --password P]
//
// Prints "FORM <opening>" once the entry form of the session's opening is shown, "WEIGHING 0|1"
// after each F1, "LOCATED <row>" when a tag located a half, "CONFIRMABLE" the first time F5 may
// confirm, "STORED <item>" when a weighing was stored and "MSG <text>" for each station message.
// Reads commands on standard input: "F1" and "F5" press those keys in the entry form; "QUIT"
// closes the form and ends.
#include "db/ConnectionUrl.h"
#include "db/Database.h"
#include "db/ModuleDatabaseName.h"
#include "erp/ErpRoutines.h"
#include "host/DemoSession.h"
#include "ph/TF_DigitacaoPH.h"
#include "ph/TF_DigitacaoPHDetalhe.h"
#include "ph/WeighingController.h"
#include "framework/TDBGrid.h"
#include "framework/TSpeedButton.h"

#include <QApplication>
#include <QPushButton>
#include <QCommandLineParser>
#include <QDateEdit>
#include <QPointer>
#include <QSocketNotifier>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace zanto;

namespace {

void linha(const QString& texto)
{
    std::fprintf(stdout, "%s\n", texto.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ClientName", "TESTE");
    QApplication app(argc, argv);
    QCommandLineParser args;
    args.addOptions({{QStringLiteral("station"), QStringLiteral("station"), QStringLiteral("socket")},
                     {QStringLiteral("user"), QStringLiteral("user"), QStringLiteral("u")},
                     {QStringLiteral("password"), QStringLiteral("password"), QStringLiteral("p")}});
    args.process(app);
    erp::registerRoutines();

    QString conexao;
    try {
        conexao = db::Database::openConnection(db::ConnectionUrl::parse(qEnvironmentVariable("DEMO_DB_URL")), args.value(QStringLiteral("user")),
                                               args.value(QStringLiteral("password")), QStringLiteral("demo_entry"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "connection: %s\n", e.what());
        return 2;
    }
    db::Database base(db::kDataBase);
    base.attach(conexao);

    host::DemoSession demo(conexao, 1, QStringLiteral("TESTE"));
    demo.useRunningStation(args.value(QStringLiteral("station")));
    try {
        demo.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demo: %s\n", e.what());
        return 2;
    }

    ph::TF_DigitacaoPH lista;
    lista.show();
    lista.cxDateEdit1->setDate(QDate::fromString(qEnvironmentVariable("DEMO_DAY"), Qt::ISODate));
    if (!lista.MainTable->locate(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), {demo.opening()})) {
        std::fprintf(stderr, "the session's opening is not listed\n");
        return 2;
    }

    // The commands, once the entry form is up.
    QPointer<ph::TF_DigitacaoPHDetalhe> detalhe;
    QSocketNotifier entrada(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pendente;
    QObject::connect(&entrada, &QSocketNotifier::activated, &app, [&] {
        char buf[256];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            entrada.setEnabled(false);
            if (detalhe) detalhe->close();
            return;
        }
        pendente.append(buf, n);
        for (qsizetype fim; (fim = pendente.indexOf('\n')) >= 0;) {
            const QByteArray comando = pendente.left(fim).trimmed();
            pendente.remove(0, fim + 1);
            if (!detalhe) continue;
            if (comando == "F1") {
                detalhe->cxGrid1DBTableView1->setFocus();
                QTest::keyClick(detalhe->cxGrid1DBTableView1, Qt::Key_F1);
                linha(QStringLiteral("WEIGHING %1").arg(detalhe->pesagem()->maquina.aberta() ? 1 : 0));
            } else if (comando == "F5") {
                // While weighing the grid is locked: the key goes where the focus is, or to the form.
                QWidget* alvo = QApplication::focusWidget();
                QTest::keyClick(alvo ? alvo : detalhe.data(), Qt::Key_F5);
            } else if (comando == "QUIT") {
                detalhe->close();
            }
        }
    });
    // The entry form runs its own loop: it is found once it is the modal window.
    QTimer procura;
    QObject::connect(&procura, &QTimer::timeout, &app, [&] {
        auto* d = qobject_cast<ph::TF_DigitacaoPHDetalhe*>(QApplication::activeModalWidget());
        if (!d || detalhe) return;
        procura.stop();
        detalhe = d;
        ph::WeighingController* w = d->pesagem();
        QObject::connect(w, &ph::WeighingController::mensagem, d, [](const QString& t) { linha(QStringLiteral("MSG ") + t.trimmed()); });
        QObject::connect(w, &ph::WeighingController::carcacaLocalizada, d, [](int row, bool) { linha(QStringLiteral("LOCATED %1").arg(row)); });
        QObject::connect(w, &ph::WeighingController::pesagemGravada, d, [](double item) { linha(QStringLiteral("STORED %1").arg(qint64(item))); });
        QObject::connect(w, &ph::WeighingController::pesagemAlterada, d, [d] {
            static bool dito = false;
            if (!dito && d->btnConfirma->isEnabled()) {
                dito = true;
                linha(QStringLiteral("CONFIRMABLE"));
            }
        });
        linha(QStringLiteral("FORM %1").arg(qint64(demo.opening())));
    });
    procura.start(20);
    QTimer::singleShot(0, &lista, [&] {
        QTest::mouseClick(lista.B_Altera, Qt::LeftButton);
        // The entry form was closed: the run ends.
        QCoreApplication::quit();
    });
    const int rc = app.exec();
    return rc;
}
