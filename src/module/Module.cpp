// The module's entry points: load-time objects, DBSync, Ex_F_DigitacaoPH and LibExit.
#include "db/Database.h"
#include <cstring>
#include "db/DbError.h"
#include "db/Query.h"
#include "devices/Notificador.h"
#include "devices/Rotinas.h"
#include "devices/RotinasBanco.h"
#include "framework/GridLocalizer.h"
#include "framework/NotificadorCaixaMensagem.h"
#include "framework/SomErro.h"
#include "framework/TF_EntryGrid5.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "labels/StationMessages.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "labels/TelaEtiquetas.h"
#include "module/ModuleState.h"
#include "core/RelogioServidor.h"
#include "core/TDataModule_Library.h"
#include "module/TF_Erro.h"
#include "core/TsiLangDispatcher.h"
#include "core/U_ZANTO.h"
#include "ph/ChamberOpeningReports.h"
#include "ph/DayArchive.h"
#include "ph/TF_DigitacaoPH.h"
#include "ph/TF_DigitacaoPHDetalhe.h"
#include "ph/TF_ProcessarContabilizacaoInconsistencia.h"
#include "zanto/host_api.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace zanto::module {

framework::TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;
TF_Erro* F_Erro = nullptr;
TDataModule_Library* DataModule_Library = nullptr;
QPointer<ph::TF_DigitacaoPH> F_DigitacaoPH;
QPointer<ph::TF_DigitacaoPHDetalhe> F_DigitacaoPHDetalhe;

namespace {

QObject* g_application = nullptr;          // owns the module-wide objects
QPointer<QWidget> g_mainWindow;            // hidden parent of the module's screens
ModuleExceptionHandler* g_handler = nullptr;
labels::StationMessages* g_avisosEstacao = nullptr; // children of the module's application object
labels::TelaEtiquetas* g_telaEstacao = nullptr;
framework::NotificadorCaixaMensagem g_notificador;
qint64 g_clockOffsetMs = 0;

void createModuleObjects()
{
    if (g_application || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    g_application = new QObject;
    g_application->setObjectName(QStringLiteral("zanto_module_application"));
    F_PesquisaGlobal5 = new framework::TF_PesquisaGlobal5(nullptr);
    F_PesquisaGlobal5->setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    F_PesquisaGlobal5->hide();
    F_Erro = new TF_Erro(nullptr);
    F_Erro->hide();
    DataModule_Library = new TDataModule_Library(&framework::GridLocalizer::instance(), g_application);
    DataModule_Library->setObjectName(QStringLiteral("DataModule_Library"));
}

// The accounting inconsistency list with its rows read, for the error dialog to show in turn.
QDialog* listaInconsistencias()
{
    auto tela = std::make_unique<ph::TF_ProcessarContabilizacaoInconsistencia>(g_mainWindow);
    tela->reabrir();
    if (tela->Q_Inconsistencia->isEmpty()) return nullptr;
    return tela.release();
}

// Every hook the lower layers offer is wired here, when the host hands over its connection, and
// undone by unwireHooks at LibExit: nothing outside the module keeps pointing into its code.
void wireHooks()
{
    if (!g_handler) g_handler = new ModuleExceptionHandler(g_application);
    // Errors of screens and framework actions reach the error dialog through the application.
    qApp->setProperty(ZANTO_EXCEPTION_HANDLER_PROPERTY, QVariant::fromValue<QObject*>(g_handler));
    F_Erro->setInconsistencyScreen(listaInconsistencias);
    devices::Notificador::instalar(&g_notificador);
    devices::Rotinas::instalarGravadorPortaSerialBanco();
    // Label messages of requests whose screen was closed: the station's log and the client's
    // main window, or a message box of the module's own when the client takes none.
    if (!g_avisosEstacao) {
        g_avisosEstacao = new labels::StationMessages(g_application);
        g_telaEstacao = new labels::TelaEtiquetas(g_mainWindow, g_application);
        QObject::connect(g_avisosEstacao, &labels::StationMessages::undelivered, g_telaEstacao,
                         [](const QString& texto, int fonte, bool som, module::MessageKind kind) {
                             g_telaEstacao->exibirMensagem(texto, fonte, som, kind, labels::Resposta());
                         });
    }
    labels::TGeraEtiquetaTesteira::setStationUi(g_avisosEstacao);
}

void unwireHooks()
{
    qApp->setProperty(ZANTO_EXCEPTION_HANDLER_PROPERTY, QVariant());
    if (F_Erro) F_Erro->setInconsistencyScreen({});
    devices::Notificador::instalar(nullptr);
    devices::Rotinas::definirGravadorPortaSerial({});
    framework::SomErro::liberar();
    labels::TGeraEtiquetaTesteira::setStationUi(nullptr);
    g_handler = nullptr; // children of the module's application object
    g_avisosEstacao = nullptr;
    g_telaEstacao = nullptr;
}

// Load-time initialisation: the module-wide objects exist before the loader returns.
struct LoadTime {
    LoadTime() { createModuleObjects(); }
} g_loadTime;

double languageOf(const QStringList& params)
{
    for (const QString& line : params)
        if (line.startsWith(QLatin1String("LANGUAGE="), Qt::CaseInsensitive)) {
            bool ok = false;
            const int n = line.mid(9).trimmed().toInt(&ok);
            return ok ? n : 1;
        }
    return 1;
}

} // namespace

ModuleExceptionHandler::ModuleExceptionHandler(QObject* parent) : QObject(parent) {}

void ModuleExceptionHandler::handleException(const QString& message)
{
    if (!F_Erro) {
        QMessageBox::critical(g_mainWindow, QStringLiteral("Erro"), message);
        return;
    }
    F_Erro->Translate(nullptr, message);
}

QWidget* mainWindow() { return g_mainWindow; }

void setLocalClockOffsetMs(qint64 ms) { g_clockOffsetMs = ms; }

} // namespace zanto::module

using namespace zanto;
using namespace zanto::module;

extern "C" {

ZANTO_EXPORT void DBSync(void*, void* handle, void*)
{
    createModuleObjects();
    if (!g_mainWindow) {
        g_mainWindow = new QWidget;
        g_mainWindow->setObjectName(QStringLiteral("zanto_module_main_window"));
    }
    wireHooks();

    const auto* h = static_cast<const ZantoHostHandle*>(handle);
    if (!h || h->version != ZANTO_HOST_API_VERSION || !h->qtConnectionName)
        throw db::DbError(QStringLiteral("Invalid database handle"), db::DbError::Kind::Connection);
    const QString connection = QString::fromUtf8(h->qtConnectionName);
    db::Database* d = DataModule_Library->Database1;
    d->close();
    d->attach(connection);
    const QString linhas = copiarParametrosSessao();
    d->close();
    d->setParams(linhas.isEmpty() ? QStringList() : linhas.split(QLatin1Char('\n')));
    d->attach(connection);
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(int(languageOf(d->params())));
}

ZANTO_EXPORT void Ex_F_DigitacaoPH(void*, unsigned char modal)
{
    auto* tela = new ph::TF_DigitacaoPH(g_mainWindow);
    F_DigitacaoPH = tela;
    QObject::connect(tela, &ph::TF_DigitacaoPH::detalheAberto, tela, [](ph::TF_DigitacaoPHDetalhe* d) { F_DigitacaoPHDetalhe = d; });
    QDateTime servidor, local;
    try {
        servidor = dataServidor();
        local = QDateTime::currentDateTime().addMSecs(g_clockOffsetMs);
    } catch (...) {
        delete tela;
        throw;
    }
    if (!modal) {
        tela->setAttribute(Qt::WA_DeleteOnClose);
        tela->show();
        return;
    }
    struct Liberar {
        ph::TF_DigitacaoPH* t;
        ~Liberar() { delete t; }
    } liberar{tela};
    if (!relogioConfere(servidor, local)) {
        QMessageBox box(QMessageBox::Warning, QString(), QCoreApplication::translate("zanto::module", "Data/hora do servidor é muito diferente do computador local."),
                        QMessageBox::Ok, g_mainWindow);
        box.setObjectName(QStringLiteral("MsgRelogio"));
        box.exec();
        return;
    }
    tela->exec();
}

ZANTO_EXPORT void LibExit()
{
    unwireHooks();
    auto* pesquisa = F_PesquisaGlobal5;
    F_PesquisaGlobal5 = nullptr;
    delete pesquisa;
    auto* erro = F_Erro;
    F_Erro = nullptr;
    delete erro;
    auto* dm = DataModule_Library;
    DataModule_Library = nullptr;
    delete dm; // lets go of the host's connection without closing it
    // Screens opened without the modal flag and the module's own objects go before the code does.
    delete g_mainWindow.data();
    // Label requests still printing stop after their current label and are waited for: none
    // may run module code once the library is gone.
    labels::TGeraEtiquetaTesteira::encerrarTodos();
    delete g_application;
    g_application = nullptr;
}

namespace {
// Runs `f` for an entry point of plain C: 0 when it ends, else 1 and its error as one line in
// `erro` (UTF-8, cut to `tamanho`).
int comErroEm(char* erro, int tamanho, const std::function<void()>& f)
{
    QString mensagem;
    try {
        f();
        return 0;
    } catch (const std::exception& e) {
        mensagem = QString::fromUtf8(e.what());
    } catch (...) {
        mensagem = QStringLiteral("unexpected error");
    }
    if (erro && tamanho > 0) {
        const QByteArray m = mensagem.simplified().toUtf8().left(tamanho - 1);
        std::memcpy(erro, m.constData(), size_t(m.size()));
        erro[m.size()] = '\0';
    }
    return 1;
}
} // namespace

// The sheets of a line and day as PDF, without a window (after DBSync). 0 on success; otherwise
// 1 and a one-line message in `erro` (UTF-8, cut to `tamanhoErro`).
ZANTO_EXPORT int ZantoPrintSheet(const char* tipo, double idLinha, const char* dataIso, const char* caminho, char* erro, int tamanhoErro)
{
    return comErroEm(erro, tamanhoErro, [&] {
        ph::gravarPlanilhasPdf(QString::fromUtf8(tipo), idLinha, QDate::fromString(QString::fromUtf8(dataIso), Qt::ISODate),
                               QString::fromUtf8(caminho));
    });
}

// A day's archive: the sheets of every line with openings on the day, as PDF files in
// `pasta`, without a window (after DBSync). Each line of what was done goes to `linha` (UTF-8).
// 0 on success, with or without files; otherwise 1 and a one-line message in `erro`.
ZANTO_EXPORT int ZantoPrintDay(const char* dataIso, const char* pasta, void (*linha)(const char*, void*), void* contexto, char* erro,
                               int tamanhoErro)
{
    return comErroEm(erro, tamanhoErro, [&] {
        ph::DayArchive arquivo(QDate::fromString(QString::fromUtf8(dataIso), Qt::ISODate), QString::fromUtf8(pasta));
        arquivo.gravar([&](const QString& texto) {
            if (linha) linha(texto.toUtf8().constData(), contexto);
        });
    });
}

// Not part of the host contract: the local clock of the clock check, for tests.
ZANTO_EXPORT void ZantoSetLocalClockOffset(double seconds)
{
    setLocalClockOffsetMs(qint64(seconds * 1000.0));
}

} // extern "C"
