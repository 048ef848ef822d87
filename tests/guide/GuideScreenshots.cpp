// zanto-screenshots: takes the pictures of the user guide (docs/guide.md) from the real screens.
// It seeds the embedded demo plant in a folder of its own, logs in as the client does, loads the
// pH entry module through the host contract and walks an operator's day with real keys and
// clicks, grabbing each screen and dialog the guide shows. It runs on any Qt platform (the
// offscreen one in scripts/screenshots.sh) and touches nothing outside its temporary folder.
//
//   zanto-screenshots --out FOLDER [--lang 1|3]
//
// Exit status 0 when every picture was written; otherwise 1, with the step that failed and the
// windows open at that moment on standard error.
#include "db/Database.h"
#include "devices/RotinasBanco.h"
#include "devices/TParametrizacaoPeriferico.h"
#include "erp/ErpRoutines.h"
#include "erp/ReferenceDatabase.h"
#include "host/LoginDialog.h"
#include "host/ModuleLoader.h"
#include "simulators/DemoStation.h"
#include "simulators/SimulatedStation.h"
#include "platform/PseudoTerminal.h"
#include "zanto/host_api.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace zanto;

namespace {

// The station the pictures are taken on (the terminal name its device parameters are keyed by).
const QString kEstacao = QStringLiteral("GUIA");
const QString kUsuario = QStringLiteral("ZANTO");
const QString kSenha = QStringLiteral("zanto");
const int kEmpresa = 1;
// How long one step may wait for its screen; a loaded machine gets time, a hang does not.
const int kPrazoPassoMs = 30000;

class Falha : public std::runtime_error {
public:
    explicit Falha(const QString& m) : std::runtime_error(m.toStdString()) {}
};

// Errors no screen caught, as the client reports them; here each one fails the run.
class Aplicacao : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            QObject* h = property(ZANTO_EXCEPTION_HANDLER_PROPERTY).value<QObject*>();
            if (h) QMetaObject::invokeMethod(h, "handleException", Qt::DirectConnection, Q_ARG(QString, QString::fromUtf8(e.what())));
            else std::fprintf(stderr, "zanto-screenshots: %s\n", e.what());
        }
        return false;
    }
};

// A network scale on the loopback: it streams the station's frame of the weight set last.
class BalancaGuia : public QObject {
public:
    BalancaGuia()
    {
        if (!m_servidor.listen(QHostAddress::LocalHost, 0)) throw Falha(QStringLiteral("no loopback port for the scale"));
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_servidor.nextPendingConnection()) m_clientes << s;
        });
        connect(&m_relogio, &QTimer::timeout, this, [this] {
            if (!m_parametros.Parametrizado) return;
            simulators::SimulatedStation::enviarClientes(m_clientes, simulators::SimulatedStation::scaleFrame(m_parametros, m_peso, true));
        });
        m_relogio.start(100);
    }
    quint16 porta() const { return m_servidor.serverPort(); }
    void setParametros(const devices::TParametrizacaoPeriferico& p) { m_parametros = p; }
    void setPeso(double kg) { m_peso = kg; }

private:
    QTcpServer m_servidor;
    QTimer m_relogio;
    QList<QPointer<QTcpSocket>> m_clientes;
    devices::TParametrizacaoPeriferico m_parametros;
    double m_peso = 0;
};

// ---- the walk -------------------------------------------------------------------------------

// One step: waits until `pronto` holds (at most kPrazoPassoMs), then runs `acao`. An action that
// opens a modal window stays inside its loop; the next step is already scheduled and runs there.
struct Passo {
    QString nome;
    std::function<bool()> pronto;
    std::function<void()> acao;
};

QString g_pastaTemporaria;

[[noreturn]] void abandonar(const QString& motivo)
{
    std::fprintf(stderr, "zanto-screenshots: %s\n", motivo.toUtf8().constData());
    std::fprintf(stderr, "zanto-screenshots: windows open:\n");
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        QString texto;
        if (auto* m = qobject_cast<QMessageBox*>(w)) texto = m->text();
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->objectName() == QLatin1String("lblMsg") || l->objectName() == QLatin1String("lblMensagem")) texto += QLatin1Char(' ') + l->text();
        std::fprintf(stderr, "  %s \"%s\" %s\n", w->objectName().toUtf8().constData(), w->windowTitle().toUtf8().constData(),
                     texto.simplified().toUtf8().constData());
    }
    std::fflush(stderr);
    // Nested dialog loops cannot be unwound from here: the process ends, its folder with it.
    if (!g_pastaTemporaria.isEmpty()) QDir(g_pastaTemporaria).removeRecursively();
    std::_Exit(1);
}

class Roteiro : public QObject {
public:
    void adicionar(const QString& nome, std::function<bool()> pronto, std::function<void()> acao)
    {
        m_passos.append({nome, std::move(pronto), std::move(acao)});
    }
    void iniciar(std::function<void()> fim)
    {
        m_fim = std::move(fim);
        m_relogio.start();
        agendar(0);
    }

private:
    void agendar(int ms) { QTimer::singleShot(ms, this, [this] { tentar(); }); }
    void tentar()
    {
        if (m_indice >= m_passos.size()) {
            if (m_fim) std::exchange(m_fim, nullptr)();
            return;
        }
        const Passo& p = m_passos.at(m_indice);
        bool pronto = false;
        try {
            pronto = p.pronto();
        } catch (const std::exception& e) {
            abandonar(QStringLiteral("step \"%1\": %2").arg(p.nome, QString::fromUtf8(e.what())));
        }
        if (!pronto) {
            if (m_relogio.elapsed() > kPrazoPassoMs) abandonar(QStringLiteral("step \"%1\": its screen did not come").arg(p.nome));
            agendar(50);
            return;
        }
        ++m_indice;
        m_relogio.restart();
        agendar(0);
        try {
            p.acao();
        } catch (const std::exception& e) {
            abandonar(QStringLiteral("step \"%1\": %2").arg(p.nome, QString::fromUtf8(e.what())));
        }
    }

    QList<Passo> m_passos;
    int m_indice = 0;
    QElapsedTimer m_relogio;
    std::function<void()> m_fim;
};

// ---- finding and driving the real widgets ---------------------------------------------------

// A shown top-level window by its object name (the form's component name), once it is the
// active one: keys go to the focused widget of the active window only. The window on top gets
// activated as a window manager would when the dialog over it closes (the offscreen platform
// leaves that to the application).
QWidget* janela(const QString& nome)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->objectName() != nome) continue;
        QWidget* modal = QApplication::activeModalWidget();
        if (!w->isActiveWindow() && (!modal || modal == w)) w->activateWindow();
        return w->isActiveWindow() ? w : nullptr;
    }
    return nullptr;
}

// Shown at all, active or not.
bool aberta(const QString& nome)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == nome) return true;
    return false;
}

QWidget* foco()
{
    QWidget* w = QApplication::focusWidget();
    if (!w) throw Falha(QStringLiteral("no widget has the focus"));
    return w;
}

template <class T = QWidget>
T* filho(QWidget* w, const QString& nome)
{
    if (!w) throw Falha(QStringLiteral("no window to look for %1 in").arg(nome));
    T* c = w->findChild<T*>(nome);
    if (!c) throw Falha(QStringLiteral("%1 has no %2").arg(w->objectName(), nome));
    return c;
}

QMessageBox* caixaMensagem()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible()) return m;
    return nullptr;
}

void clicar(QWidget* w, const QString& nome)
{
    auto* b = filho<QAbstractButton>(w, nome);
    if (!b->isEnabled()) throw Falha(QStringLiteral("%1 is disabled").arg(nome));
    QTest::mouseClick(b, Qt::LeftButton);
}

void tecla(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

// With a serial reader nothing in the entry form may hold the focus: the keys go to the form.
QWidget* focoOu(QWidget* janela)
{
    QWidget* w = QApplication::focusWidget();
    return w ? w : janela;
}

// Types into the focused widget, following the focus as the form moves it.
void digitar(const QString& texto)
{
    for (QChar c : texto) {
        // QTest spells out ASCII only; the other letters go as the text of a key.
        if (c.unicode() < 128) QTest::keyClicks(foco(), QString(c));
        else QTest::sendKeyEvent(QTest::Click, foco(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

int colunaPeloTitulo(QTableView* g, const QString& titulo)
{
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (!g->isColumnHidden(c) && g->model()->headerData(c, Qt::Horizontal).toString() == titulo) return c;
    throw Falha(QStringLiteral("%1 has no column \"%2\"").arg(g->objectName(), titulo));
}

void clicarCelula(QTableView* g, int linha, int coluna)
{
    const QRect r = g->visualRect(g->model()->index(linha, coluna));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

class Fotografo {
public:
    explicit Fotografo(const QString& pasta) : m_pasta(pasta) {}
    void foto(QWidget* w, const QString& nome)
    {
        if (!w) throw Falha(QStringLiteral("nothing to grab for %1").arg(nome));
        const QString arquivo = QDir(m_pasta).filePath(nome + QStringLiteral(".png"));
        if (!w->grab().save(arquivo)) throw Falha(QStringLiteral("cannot write %1").arg(arquivo));
        std::printf("%s\n", QDir::toNativeSeparators(arquivo).toUtf8().constData());
        std::fflush(stdout);
    }

private:
    QString m_pasta;
};

// ---- the demo plant and the session, as the client sets them up ------------------------------

void semear(const QString& pasta, const QDate& diaAbate, quint16 portaBalanca, const QString& senhaPapel)
{
    const QString c = db::Database::openConnection(db::ConnectionUrl::parse(QStringLiteral("sqlite:") + pasta), {}, {}, {}, true);
    {
        db::Database d(QStringLiteral("guia_semente"));
        d.attach(c);
        erp::ReferenceDatabase::create(d);
        erp::DemoOptions o;
        o.slaughterDate = diaAbate;
        o.carcassesPerChamber = 6;
        o.stationName = kEstacao;
        o.userPassword = kSenha;
        o.rolePassword = senhaPapel;
        o.scalePort = portaBalanca;
        erp::ReferenceDatabase::seedDemo(d, o);
        d.close();
    }
    db::Database::closeConnection(c);
}

} // namespace

int main(int argc, char** argv)
{
    // Everything the client and the module keep (station settings, work folder, caches) goes to
    // a folder of this run.
    QTemporaryDir raiz(QDir::tempPath() + QStringLiteral("/zanto-screenshots.XXXXXX"));
    if (!raiz.isValid()) {
        std::fprintf(stderr, "zanto-screenshots: cannot create a temporary folder\n");
        return 1;
    }
    g_pastaTemporaria = raiz.path();
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        qputenv(v, QDir(raiz.path()).filePath(QString::fromLatin1(v).toLower()).toUtf8());
    qputenv("ZANTO_STATION_FILE", QDir(raiz.path()).filePath(QStringLiteral("estacao.ini")).toUtf8());
    qputenv("ClientName", kEstacao.toUtf8());

    Aplicacao app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zanto-screenshots"));
    // The client keeps its main window; here the walk alone ends the run.
    app.setQuitOnLastWindowClosed(false);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Takes the user guide's pictures from the real screens on the demo plant"));
    p.addHelpOption();
    p.addOption({QStringLiteral("out"), QStringLiteral("folder for the pictures (created when missing)"), QStringLiteral("FOLDER")});
    p.addOption({QStringLiteral("lang"), QStringLiteral("language of the screens: 1 Portuguese, 3 English"), QStringLiteral("N"),
                 QStringLiteral("1")});
    p.addOption({QStringLiteral("module"), QStringLiteral("path of the pH entry module library"), QStringLiteral("FILE")});
    p.process(app);
    const QString saida = p.value(QStringLiteral("out"));
    const int idioma = p.value(QStringLiteral("lang")).toInt();
    if (saida.isEmpty() || (idioma != 1 && idioma != 3)) {
        std::fprintf(stderr, "zanto-screenshots: --out FOLDER is required; --lang takes 1 or 3\n");
        return 1;
    }
    if (!QDir().mkpath(saida)) {
        std::fprintf(stderr, "zanto-screenshots: cannot create %s\n", saida.toUtf8().constData());
        return 1;
    }
    Fotografo f(saida);
    erp::registerRoutines();

    try {
        BalancaGuia balanca;
        // The tag reader of the demo: serial, on a pseudo-terminal (the bar-code box is hidden).
        platform::PseudoTerminal leitor;
        if (!leitor.abrir()) throw Falha(QStringLiteral("no pseudo-terminal for the tag reader: %1").arg(leitor.erro()));
        const QString pastaBanco = QDir(raiz.path()).filePath(QStringLiteral("banco"));
        const QString senhaPapel = QStringLiteral("GUIA%1").arg(QCoreApplication::applicationPid());
        {
            QSettings estacao(qEnvironmentVariable("ZANTO_STATION_FILE"), QSettings::IniFormat);
            estacao.setValue(QStringLiteral("database/role_password"), senhaPapel);
        }
        // The server's date, on which the list opens.
        const QDate diaAbate = QDate::currentDate();
        semear(pastaBanco, diaAbate, balanca.porta(), senhaPapel);

        // The client's login window, as it opens on the embedded demo database.
        {
            host::LoginDialog login(kUsuario, kSenha);
            login.setObjectName(QStringLiteral("LoginDialog"));
            login.show();
            f.foto(&login, QStringLiteral("login"));
        }

        const db::ConnectionUrl url = db::ConnectionUrl::parse(QStringLiteral("sqlite:") + pastaBanco);
        const QString conexao = db::Database::openConnection(url, kUsuario, kSenha, QStringLiteral("zanto_guia"));
        db::Database host(QStringLiteral("Host"));
        host.attach(conexao);
        host.exec(QStringLiteral("SET ROLE ZANTO_USER IDENTIFIED BY :senha"), {db::Param(QStringLiteral("senha"), db::FieldType::String, senhaPapel)});
        host.exec(QStringLiteral("BEGIN ZANTO.SET_NLS_PARAMETERS; END;"));
        host.exec(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;"),
                  {db::Param(QStringLiteral("empresa"), db::FieldType::Float, double(kEmpresa))});

        // The station's own frame format for the scale, and the halves of the day's first opening.
        QList<simulators::DemoStation::Half> meias;
        devices::TParametrizacaoPeriferico parametros;
        {
            db::Database local(db::kDataBase, db::Database::Scope::Thread);
            local.attach(conexao);
            local.exec(QStringLiteral("UPDATE zanto_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = :porta WHERE estacao = :estacao"),
                       {db::Param(QStringLiteral("porta"), db::FieldType::String, leitor.caminhoEscravo()),
                        db::Param(QStringLiteral("estacao"), db::FieldType::String, kEstacao)});
            parametros = devices::Rotinas::carregarParametrizacaoPeriferico(kEmpresa, kEstacao);
            balanca.setParametros(parametros);
            const double abertura = simulators::DemoStation::prepareFirstOpening(kEmpresa);
            if (abertura == 0) throw Falha(QStringLiteral("the demo plant has no chamber opening"));
            meias = simulators::DemoStation::halvesOfOpening(abertura);
        }
        if (meias.size() < 2) throw Falha(QStringLiteral("the first opening has fewer than two halves"));

        host::ModuleLoader modulo(p.value(QStringLiteral("module")));
        modulo.load();
        host::ModuleLoader::writeSessionParameters(host, {{QStringLiteral("LANGUAGE"), QString::number(idioma)},
                                                          {QStringLiteral("DEFAULT COMPANY"), QString::number(kEmpresa)},
                                                          {QStringLiteral("USER NAME"), kUsuario},
                                                          {QStringLiteral("SERVER NAME"), url.redacted()}});
        modulo.dbSync(conexao);

        Roteiro r;
        QPointer<QWidget> lista, detalhe;
        auto detalheAberto = [&] { return (detalhe = janela(QStringLiteral("F_DigitacaoPHDetalhe"))) != nullptr; };
        auto grade = [&] { return filho<QTableView>(detalhe, QStringLiteral("cxGrid1DBTableView1")); };
        const QString tagPesada = meias.at(0).simulated.tagCode;

        // The chamber-opening list, on the server's date.
        r.adicionar(QStringLiteral("list"), [&] {
            lista = janela(QStringLiteral("F_DigitacaoPH"));
            if (!lista) return false;
            // Past midnight the list opens on the next day: back to the demo's slaughter day.
            auto* data = filho<QDateEdit>(lista, QStringLiteral("cxDateEdit1"));
            if (data->date() != diaAbate) data->setDate(diaAbate);
            return filho<QAbstractItemView>(lista, QStringLiteral("cxGrid2"))->model()->rowCount() > 0;
        }, [&] {
            f.foto(lista, QStringLiteral("lista"));
            clicar(lista, QStringLiteral("B_Altera"));
        });
        // The carcass entry of the first opening: a pH typed in the first row.
        r.adicionar(QStringLiteral("entry form"), detalheAberto, [&] {
            grade()->setFocus();
            digitar(QStringLiteral("5.64"));
            tecla(foco(), Qt::Key_Return);
        });
        r.adicionar(QStringLiteral("pH stored"), [&] { return grade()->model()->index(0, colunaPeloTitulo(grade(), QStringLiteral("pH"))).data().toString().contains(QLatin1String("64")); },
                    [&] {
                        f.foto(detalhe, QStringLiteral("detalhe"));
                        tecla(grade(), Qt::Key_F1);
                    });
        // The weighing: the tag read by the serial reader, as in the demo, the half hung on the scale.
        auto lerEtiqueta = [&](const QString& codigo) { leitor.escrever(simulators::SimulatedStation::tagPacket(parametros, codigo)); };
        r.adicionar(QStringLiteral("weighing open"), [&] { return !grade()->isEnabled(); }, [&] {
            lerEtiqueta(tagPesada);
            balanca.setPeso(131.25);
        });
        r.adicionar(QStringLiteral("stable weight"), [&] { return filho<QAbstractButton>(detalhe, QStringLiteral("btnConfirma"))->isEnabled(); }, [&] {
            if (filho<QWidget>(detalhe, QStringLiteral("pnlCodigoBarra"))->isVisible())
                throw Falha(QStringLiteral("the bar-code box shows, which the demo's serial reader hides"));
            f.foto(detalhe, QStringLiteral("pesagem"));
            tecla(focoOu(detalhe), Qt::Key_F5);
        });
        // A tag that is not a carcass tag: the operator's message box.
        r.adicionar(QStringLiteral("weighing confirmed"), [&] { return !filho<QAbstractButton>(detalhe, QStringLiteral("btnConfirma"))->isEnabled(); }, [&] {
            balanca.setPeso(0);
            lerEtiqueta(QStringLiteral("R12345"));
        });
        r.adicionar(QStringLiteral("message box"), [] { return janela(QStringLiteral("F_MensagemPadrao")) != nullptr; }, [&] {
            QWidget* m = janela(QStringLiteral("F_MensagemPadrao"));
            f.foto(m, QStringLiteral("mensagem"));
            clicar(m, QStringLiteral("btnOk"));
        });
        // F6: the scale of this station.
        r.adicionar(QStringLiteral("message closed"), [&] { return !aberta(QStringLiteral("F_MensagemPadrao")) && janela(QStringLiteral("F_DigitacaoPHDetalhe")); },
                    [&] { tecla(focoOu(detalhe), Qt::Key_F6); });
        r.adicionar(QStringLiteral("scale dialog"), [] { return janela(QStringLiteral("F_DigitacaoPHDetalheBalanca")) != nullptr; }, [&] {
            QWidget* b = janela(QStringLiteral("F_DigitacaoPHDetalheBalanca"));
            f.foto(b, QStringLiteral("balanca"));
            clicar(b, QStringLiteral("B_Sair"));
        });
        // F2: the reversal offers the last weighing of this user.
        r.adicionar(QStringLiteral("scale dialog closed"), [&] { return !aberta(QStringLiteral("F_DigitacaoPHDetalheBalanca")) && janela(QStringLiteral("F_DigitacaoPHDetalhe")); },
                    [&] { tecla(focoOu(detalhe), Qt::Key_F2); });
        r.adicionar(QStringLiteral("reversal dialog"), [] {
            QWidget* e = janela(QStringLiteral("F_DigitacaoPHDetalheEstorno"));
            return e && !filho<QLabel>(e, QStringLiteral("lblPesoLiquido"))->text().isEmpty();
        }, [&] {
            QWidget* e = janela(QStringLiteral("F_DigitacaoPHDetalheEstorno"));
            f.foto(e, QStringLiteral("estorno"));
            clicar(e, QStringLiteral("SpeedButton1"));
        });
        // The weighing closed again (F1), the weighed half marked in the grid.
        r.adicionar(QStringLiteral("reversal closed"), [&] { return !aberta(QStringLiteral("F_DigitacaoPHDetalheEstorno")) && janela(QStringLiteral("F_DigitacaoPHDetalhe")); },
                    [&] { clicar(detalhe, QStringLiteral("btnAbrirPesagem")); });
        r.adicionar(QStringLiteral("weighing closed"), [&] { return grade()->isEnabled(); }, [&] {
            clicarCelula(grade(), 0, colunaPeloTitulo(grade(), QStringLiteral("...")));
        });
        // F3: the second copy asks who prints, then which labels and where.
        r.adicionar(QStringLiteral("half marked"), [&] {
            return grade()->model()->index(0, colunaPeloTitulo(grade(), QStringLiteral("..."))).data(Qt::CheckStateRole).toInt() == Qt::Checked
                   || grade()->model()->index(0, colunaPeloTitulo(grade(), QStringLiteral("..."))).data().toString() == QLatin1String("1");
        }, [&] {
            f.foto(detalhe, QStringLiteral("selecao"));
            tecla(grade(), Qt::Key_F3);
        });
        r.adicionar(QStringLiteral("second copy login"), [] { return janela(QStringLiteral("F_VerificaSenha")) != nullptr; }, [&] {
            QWidget* s = janela(QStringLiteral("F_VerificaSenha"));
            filho<QLineEdit>(s, QStringLiteral("Senha"))->setFocus();
            digitar(kSenha);
            f.foto(s, QStringLiteral("senha"));
            tecla(filho<QLineEdit>(s, QStringLiteral("Senha")), Qt::Key_Return);
        });
        r.adicionar(QStringLiteral("label choice"), [] {
            QWidget* e = janela(QStringLiteral("F_MensagemEtiqueta"));
            return e && filho<QLabel>(e, QStringLiteral("imgPreview"))->pixmap().width() > 0;
        }, [&] {
            QWidget* e = janela(QStringLiteral("F_MensagemEtiqueta"));
            f.foto(e, QStringLiteral("segunda-via"));
            tecla(e, Qt::Key_Escape);
        });
        // F4: the manual write-off, after the password.
        r.adicionar(QStringLiteral("label choice closed"), [&] { return !aberta(QStringLiteral("F_MensagemEtiqueta")) && !aberta(QStringLiteral("F_VerificaSenha")) && janela(QStringLiteral("F_DigitacaoPHDetalhe")); },
                    [&] { clicar(detalhe, QStringLiteral("btnBaixarCarcaca")); });
        r.adicionar(QStringLiteral("write-off login"), [] { return janela(QStringLiteral("F_VerificaSenha")) != nullptr; }, [&] {
            QWidget* s = janela(QStringLiteral("F_VerificaSenha"));
            filho<QLineEdit>(s, QStringLiteral("Senha"))->setFocus();
            digitar(kSenha);
            tecla(filho<QLineEdit>(s, QStringLiteral("Senha")), Qt::Key_Return);
        });
        r.adicionar(QStringLiteral("write-off dialog"), [] { return janela(QStringLiteral("F_DigitacaoPHDetalheBaixaManual")) != nullptr; }, [&] {
            QWidget* b = janela(QStringLiteral("F_DigitacaoPHDetalheBaixaManual"));
            filho<QWidget>(b, QStringLiteral("edtPercQuebra"))->setFocus();
            QTest::keyClick(foco(), Qt::Key_A, Qt::ControlModifier);
            digitar(QStringLiteral("2.5"));
            filho<QPlainTextEdit>(b, QStringLiteral("edtJustificativa"))->setFocus();
            digitar(QStringLiteral("Balança em manutenção"));
            f.foto(b, QStringLiteral("baixa"));
            clicar(b, QStringLiteral("B_Sair"));
        });
        // An anomaly for the current half: the motives offered, one chosen.
        r.adicionar(QStringLiteral("write-off closed"), [&] { return !aberta(QStringLiteral("F_DigitacaoPHDetalheBaixaManual")) && janela(QStringLiteral("F_DigitacaoPHDetalhe")); },
                    [&] { clicar(detalhe, QStringLiteral("btnAdicionaAnomalia")); });
        r.adicionar(QStringLiteral("anomaly motives"), [] { return janela(QStringLiteral("F_PesquisaMultiplaSelecao")) != nullptr; }, [&] {
            QWidget* m = janela(QStringLiteral("F_PesquisaMultiplaSelecao"));
            auto* g = filho<QTableView>(m, QStringLiteral("cxGrid1DBTableView1"));
            clicarCelula(g, 0, 0);
            f.foto(m, QStringLiteral("anomalia-motivos"));
            clicar(m, QStringLiteral("B_OK"));
        });
        r.adicionar(QStringLiteral("anomaly recorded"), [&] {
            return !aberta(QStringLiteral("F_PesquisaMultiplaSelecao"))
                   && filho<QAbstractItemView>(detalhe, QStringLiteral("grdAnomalias"))->model()->rowCount() > 0;
        }, [&] {
            f.foto(filho<QWidget>(detalhe, QStringLiteral("GroupBox2")), QStringLiteral("anomalias"));
            f.foto(detalhe, QStringLiteral("detalhe-completo"));
            clicar(detalhe, QStringLiteral("B_Sair"));
        });
        // Leaving the entry form may ask to save the header: yes.
        r.adicionar(QStringLiteral("entry form closed"), [&] {
            if (QMessageBox* m = caixaMensagem()) {
                QAbstractButton* sim = m->button(QMessageBox::Yes);
                QTest::mouseClick(sim ? sim : m->defaultButton(), Qt::LeftButton);
                return false;
            }
            return !aberta(QStringLiteral("F_DigitacaoPHDetalhe"));
        }, [&] {
            // Printing without a marked opening.
            clicar(lista, QStringLiteral("B_Print"));
        });
        r.adicionar(QStringLiteral("nothing marked"), [] { return caixaMensagem() != nullptr; }, [&] {
            QMessageBox* m = caixaMensagem();
            f.foto(m, QStringLiteral("imprimir-sem-marca"));
            QTest::mouseClick(m->button(QMessageBox::Ok), Qt::LeftButton);
        });
        r.adicionar(QStringLiteral("openings marked"), [] { return caixaMensagem() == nullptr; }, [&] {
            clicar(lista, QStringLiteral("b_SelecionarTodos"));
            f.foto(lista, QStringLiteral("lista-marcada"));
            clicar(lista, QStringLiteral("B_Print"));
        });
        r.adicionar(QStringLiteral("print dialog"), [] { return janela(QStringLiteral("F_DigitacaoPHPlanilhaPreenchida")) != nullptr; }, [&] {
            QWidget* d = janela(QStringLiteral("F_DigitacaoPHPlanilhaPreenchida"));
            // The picture shows what the operator sees: every option whole, the sort's two included.
            for (const QString& nome : {QStringLiteral("rdgOrdenarLote"), QStringLiteral("rdgOrdenarStatus"), QStringLiteral("CheckBox1")}) {
                auto* w = filho<QWidget>(d, nome);
                if (!w->isVisible() || w->height() < w->sizeHint().height() || !d->rect().contains(QRect(w->mapTo(d, QPoint(0, 0)), w->size())))
                    throw Falha(QStringLiteral("the print dialog shows %1 cut (%2 px of %3)").arg(nome).arg(w->height()).arg(w->sizeHint().height()));
            }
            f.foto(d, QStringLiteral("planilha"));
            clicar(d, QStringLiteral("B_Visualiza"));
        });
        r.adicionar(QStringLiteral("preview"), [] { return janela(QStringLiteral("F_Preview")) != nullptr; }, [&] {
            QWidget* v = janela(QStringLiteral("F_Preview"));
            f.foto(v, QStringLiteral("visualizacao"));
            clicar(v, QStringLiteral("B_Sair"));
        });
        r.adicionar(QStringLiteral("preview closed"), [] { return !aberta(QStringLiteral("F_Preview")) && janela(QStringLiteral("F_DigitacaoPHPlanilhaPreenchida")); }, [&] {
            clicar(janela(QStringLiteral("F_DigitacaoPHPlanilhaPreenchida")), QStringLiteral("B_Sair"));
        });
        r.adicionar(QStringLiteral("print dialog closed"), [] { return !aberta(QStringLiteral("F_DigitacaoPHPlanilhaPreenchida")) && janela(QStringLiteral("F_DigitacaoPH")); },
                    [&] { clicar(lista, QStringLiteral("B_Sair")); });
        r.adicionar(QStringLiteral("list closed"), [] { return !aberta(QStringLiteral("F_DigitacaoPH")); }, [] {});

        bool terminou = false;
        r.iniciar([&] {
            terminou = true;
            QCoreApplication::exit(0);
        });
        // The list runs modally, as the client's menu opens it; the walk goes on inside its loop.
        QTimer::singleShot(0, &app, [&] { modulo.open(true); });
        QTimer prazo;
        prazo.setSingleShot(true);
        QObject::connect(&prazo, &QTimer::timeout, [] { abandonar(QStringLiteral("the whole walk took too long")); });
        prazo.start(10 * kPrazoPassoMs);
        app.exec();
        if (!terminou) abandonar(QStringLiteral("the list closed before the walk ended"));
        modulo.unload();
        host.close();
        db::Database::closeConnection(conexao);
    } catch (const std::exception& e) {
        abandonar(QString::fromUtf8(e.what()));
    }
    return 0;
}
