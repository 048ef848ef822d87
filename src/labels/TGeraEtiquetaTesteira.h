#pragma once
#include "labels/TEtiqueta.h"

#include "db/Database.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <memory>

class QSemaphore;

namespace zanto::labels {

class EtiquetaUi;
class TParametrosEtiquetaList;
class Resposta;

// A critical section padded as the label lock always was.
class TFixCriticalSection {
public:
    void Enter() { m_mutex.lock(); }
    void Leave() { m_mutex.unlock(); }
    bool TryEnter() { return m_mutex.tryLock(); }

private:
    QMutex m_mutex;
    [[maybe_unused]] char FDummy[96] = {};
};

// The process-wide label lock: requests that hold it print one at a time.
TFixCriticalSection& bloqueioEtiquetas();

// Prints the copies of one label request on a thread of its own, on a connection of its own,
// and frees itself when done. Messages and progress go to `ui` on its thread while the worker
// waits (`ui` must outlive the worker; none: nothing is shown). After each printed copy the
// worker pauses 800 ms holding the label lock, so that labels of one request or of several
// are never closer than that.
class TGeraEtiquetaTesteira : public QThread {
    Q_OBJECT
public:
    // Copies the request, clones the connection named by its dataBaseName (read here, on the
    // thread that owns it) and starts. Throws DbError when that database is not connected.
    static TGeraEtiquetaTesteira* CriarEtq(const TEtiqueta& etq, bool etqInterna, EtiquetaUi* ui);

    bool processoTerminado() const { return FprocessoTerminado.load(); }
    void setProcessoTerminado(bool v) { FprocessoTerminado.store(v); }
    // The pause after each printed copy.
    static constexpr int kPausaMs = 800;

    // Worker-side steps (run on this thread).
    QString gerarNumeroCaixa();
    bool imprimirEtiqueta(bool secundaria);
    void exibirMensagem();
    // Sends a work file to the port; true when the send failed (messages shown by the worker).
    bool imprimirArquivo(const QString& arquivo, const QString& porta);

    // Requests still running (user-interface thread).
    static int emExecucao();
    // A screen that goes away: the workers that report to it go on without it, and their
    // messages go to the station's screen from then on.
    static void soltarUi(EtiquetaUi* ui);
    // The station's screen (none: nullptr): it receives the messages of requests whose screen
    // went away, or that were made without one, and answers them without waiting for anybody.
    // Status, progress and the confirmation panel belong to the request's own screen only.
    static void setStationUi(EtiquetaUi* ui);
    // Before the module goes: every request stops after the label it is sending, shows
    // nothing more, and is waited for and freed.
    static void encerrarTodos();

protected:
    void run() override { Execute(); }

private:
    TGeraEtiquetaTesteira(EtiquetaUi* ui);
    ~TGeraEtiquetaTesteira() override;
    bool imprimirListaCampos(db::Query& layout, double idLayout);
    void montarParametros(const QString& sql, bool listaCampos, TParametrosEtiquetaList& parametros);
    void pausa(int ms);
    void encerrar();
    void Execute();
    void iniciarProcesso();
    void ganchosAposCopia();
    void mostrar(const QString& texto, int tamanhoFonte, bool som);
    // Runs `fn` on the user-interface thread, with the screen it runs for, and waits until it
    // answers. Only on the request's own screen, unless `mensagem`: a message goes to the
    // station's screen once the request's own went away.
    void naTela(std::function<void(EtiquetaUi*, Resposta)> fn, bool mensagem = false);

    bool validouEtq = false;
    bool etiquetaImpressa = false;
    bool Impressaodll = false;
    QString mensagemSincronizada;
    qint32 tamanhoFonteMsg = 0;
    bool disparaSomErro = false;
    qint32 quantidadeEtiquetasInternas = 0;
    TEtiqueta etiqueta;
    QString dataBaseNameThread;
    std::atomic<bool> FprocessoTerminado{false};
    TLoteAbate* loteAbate = nullptr;

    QMutex m_uiMutex;               // guards m_ui, m_espera and m_encerrar
    QWaitCondition m_acordar;
    EtiquetaUi* m_ui = nullptr;     // dropped by soltarUi when the screen goes
    std::shared_ptr<QSemaphore> m_espera;
    bool m_encerrar = false;
    db::Database::CloneSource m_clone;
    db::Database::CloneSource m_cloneRotinas; // "Data_Base", when the request names another database
};

// A request the generator ends: the copy loop stops without printing the rest.
struct FimRequisicao {};

} // namespace zanto::labels
