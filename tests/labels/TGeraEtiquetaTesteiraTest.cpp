#include "labels/EtiquetaUi.h"
#include "labels/StationMessages.h"
#include "labels/TGeraEtiquetaTesteira.h"

#include "zanto-labelcap/LabelCapture.h"
#include "devices/NomePorta.h"
#include "zanto/host_api.h"

#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "db/Params.h"
#include "LabelTestSupport.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include "platform/PastaTemporaria.h"
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace zanto;
using namespace zanto::labels;
using db::FieldType;
using db::Param;
using test::TestDb;
using tools::LabelCapture;

namespace {

// The operator's screen: records what the worker hands over and answers at once.
class Tela : public EtiquetaUi {
public:
    struct Mensagem {
        QString texto;
        int fonte = 0;
        bool som = false;
    };
    QVector<Mensagem> mensagens;
    QStringList estados;
    QStringList painel;
    bool segurar = false;           // keep the box open (the answer is held)
    QVector<Resposta> abertas;

    void exibirMensagem(const QString& texto, int tamanhoFonte, bool som, zanto::module::MessageKind, Resposta fechada) override
    {
        mensagens << Mensagem{texto, tamanhoFonte, som};
        if (segurar) abertas << fechada;
        else fechada();
    }
    void status(QObject*, const QString& texto, bool inicio) override { estados << (inicio ? QStringLiteral("*") : QString()) + texto; }
    void confirmaPesagem(QObject*, bool visivel) override { painel << (visivel ? QStringLiteral("show") : QStringLiteral("hide")); }
};

// The jobs the capture printer stored, handed from its thread under a lock of their own.
class Capturados {
public:
    void add(const LabelCapture::Job& j)
    {
        QMutexLocker l(&m_mutex);
        m_jobs << j;
    }
    QVector<LabelCapture::Job> lista() const
    {
        QMutexLocker l(&m_mutex);
        return m_jobs;
    }
    qsizetype size() const { return lista().size(); }
    bool isEmpty() const { return size() == 0; }
    LabelCapture::Job operator[](qsizetype i) const { return lista().value(i); }
    void clear()
    {
        QMutexLocker l(&m_mutex);
        m_jobs.clear();
    }

private:
    mutable QMutex m_mutex;
    QVector<LabelCapture::Job> m_jobs;
};

// The capture printer, on a thread of its own so that arrival times do not depend on the
// test's thread. A plain thread that is joined, and jobs handed over directly under the lock
// above, so that a thread checker sees every handover (Qt's own are hidden from it).
class Impressora {
public:
    explicit Impressora(const QString& pasta)
    {
        m_thread = std::thread([this, pasta] {
            QEventLoop loop;
            LabelCapture capture(pasta);
            const bool ok = capture.listen(QHostAddress::LocalHost, 0, nullptr);
            QObject::connect(&capture, &LabelCapture::jobSaved, &capture, [this](const LabelCapture::Job& j) { jobs.add(j); },
                             Qt::DirectConnection);
            // Stopped through a flag, not a posted call: nothing of Qt's passes between the threads.
            QTimer parada;
            QObject::connect(&parada, &QTimer::timeout, &loop, [this, &loop] {
                if (m_parar) loop.quit();
            });
            parada.start(20);
            {
                std::lock_guard l(m_mutex);
                m_ok = ok;
                m_port = capture.port();
                m_pronta = true;
            }
            m_cond.notify_all();
            if (ok) loop.exec();
        });
        std::unique_lock l(m_mutex);
        m_cond.wait(l, [this] { return m_pronta; });
    }
    ~Impressora()
    {
        m_parar = true;
        m_thread.join();
    }
    bool ok() const { return m_ok; }
    QString porta() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    Capturados jobs;

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_pronta = false;
    std::atomic<bool> m_parar{false};
    bool m_ok = false;
    quint16 m_port = 0;
};

class TGeraEtiquetaTesteiraTest : public test::EstacaoEtiquetas {
protected:
    void SetUp() override
    {
        test::EstacaoEtiquetas::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        impressora = std::make_unique<Impressora>(dir.path());
        ASSERT_TRUE(impressora->ok());
        layout(901, QStringLiteral("SELECT 'L' AS R, :NUMERO_CAIXA AS CAIXA FROM dual"), QStringLiteral("^XA^FD<<R>><<CAIXA>>^FS^XZ"));
    }
    void TearDown() override
    {
        impressora.reset();
        test::EstacaoEtiquetas::TearDown();
    }

    void layout(double id, const QString& sql, const QVariant& zpl)
    {
        db->exec(QStringLiteral("INSERT INTO zanto_ven.layout_exp (id_layout_exp, descricao, sql, layout_etiqueta, novo_layout, ativo) "
                                "VALUES (:id, 'teste', :s, :z, 1, 1)"),
                 {Param(QStringLiteral("id"), FieldType::Float, id), Param(QStringLiteral("s"), FieldType::String, sql),
                  Param(QStringLiteral("z"), FieldType::String, zpl)});
    }

    TEtiqueta pedido(int copias, double idLayout = 901) const
    {
        TEtiqueta e;
        e.qtdEtiquetas = copias;
        e.idLayoutImpressao = idLayout;
        e.portaImpressora = impressora->porta();
        e.BarraStatus = const_cast<QObject*>(&barra);
        e.pnlConfirmaPesagem = const_cast<QObject*>(&barra);
        return e;
    }

    static void rodar(int ms)
    {
        QDeadlineTimer t(ms);
        while (!t.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    template <typename F> static bool ate(F cond, int ms = 60000)
    {
        QDeadlineTimer t(ms);
        while (!cond() && !t.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return cond();
    }

    // Runs the requests to their end and waits for `jobs` captured jobs.
    void executar(const QVector<TEtiqueta>& pedidos, int jobs, QVector<QPointer<TGeraEtiquetaTesteira>> threads = {})
    {
        for (const TEtiqueta& e : pedidos) threads << TGeraEtiquetaTesteira::CriarEtq(e, false, &tela);
        QDeadlineTimer limite(60000);
        auto vivos = [&] {
            for (const auto& t : threads)
                if (t) return true;
            return false;
        };
        while ((vivos() || impressora->jobs.size() < jobs) && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(vivos()) << "a request did not end";
        // Anything more that arrives would be a fault too.
        QDeadlineTimer folga(300);
        while (!folga.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QStringList textos() const
    {
        QStringList out;
        for (const auto& j : impressora->jobs.lista()) out << QString::fromUtf8(j.data);
        return out;
    }

    std::unique_ptr<Impressora> impressora;
    Tela tela;
    QObject barra;
};

TEST_P(TGeraEtiquetaTesteiraTest, CopiesArriveInOrderWithOwnBoxNumbersAndThePauseBetween)
{
    executar({pedido(3)}, 3);
    ASSERT_EQ(impressora->jobs.size(), 3);
    EXPECT_TRUE(tela.mensagens.isEmpty()) << qPrintable(tela.mensagens.value(0).texto);
    static const QRegularExpression re(QStringLiteral("^\\^XA\\^FDL(\\d{8})\\^FS\\^XZ\r\n$"));
    qint64 anterior = 0;
    for (int i = 0; i < 3; ++i) {
        const auto m = re.match(textos()[i]);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(textos()[i]);
        const qint64 caixa = m.captured(1).toLongLong();
        // Each copy draws the next box number, in the order the copies were taken.
        if (i > 0) {
            EXPECT_EQ(caixa, anterior + 1);
        }
        anterior = caixa;
        EXPECT_EQ(impressora->jobs[i].number, i + 1);
    }
    for (int i = 1; i < 3; ++i)
        EXPECT_GE(impressora->jobs[i].arrivedMs - impressora->jobs[i - 1].arrivedMs, TGeraEtiquetaTesteira::kPausaMs);
    EXPECT_EQ(tela.estados, (QStringList{QStringLiteral("*Etiquetas : 1 de 3"), QStringLiteral("Etiquetas Impressas: 1 de 3"),
                                        QStringLiteral("Etiquetas Impressas: 2 de 3"), QStringLiteral("Etiquetas Impressas: 3 de 3")}));
    EXPECT_EQ(tela.painel, (QStringList{QStringLiteral("show"), QStringLiteral("hide"), QStringLiteral("show"), QStringLiteral("hide"),
                                        QStringLiteral("show"), QStringLiteral("hide")}));
    // The worker recorded the use of the layout on its own connection.
    EXPECT_FALSE(db->selectValue(QStringLiteral("SELECT data_utilizacao FROM zanto_ven.layout_exp WHERE id_layout_exp = 901")).isNull());
}

TEST_P(TGeraEtiquetaTesteiraTest, TwoRequestsStartedTogetherPrintOneAfterTheOther)
{
    TEtiqueta a = pedido(3), b = pedido(3);
    a.sqlFixaImpressao = QStringLiteral("SELECT 'A' AS R, :NUMERO_CAIXA AS CAIXA FROM dual");
    b.sqlFixaImpressao = QStringLiteral("SELECT 'B' AS R, :NUMERO_CAIXA AS CAIXA FROM dual");
    executar({a, b}, 6);
    ASSERT_EQ(impressora->jobs.size(), 6);
    QString ordem;
    for (const QString& t : textos()) ordem += t.mid(6, 1);
    EXPECT_TRUE(ordem == QLatin1String("AAABBB") || ordem == QLatin1String("BBBAAA")) << qPrintable(ordem);
    // The second request starts only after the first one's last pause.
    for (int i = 1; i < 6; ++i)
        EXPECT_GE(impressora->jobs[i].arrivedMs - impressora->jobs[i - 1].arrivedMs, TGeraEtiquetaTesteira::kPausaMs) << i;
    EXPECT_TRUE(tela.mensagens.isEmpty());
}

TEST_P(TGeraEtiquetaTesteiraTest, FailedCopiesEachShowTheirMessage)
{
    // A port nothing listens on: the printer refuses the connection.
    QTcpServer fechado;
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost, 0));
    const QString recusa = QStringLiteral("127.0.0.1:%1").arg(fechado.serverPort());
    fechado.close();
    layout(902, QStringLiteral("SELECT coluna_inexistente FROM dual"), QStringLiteral("^XA^FD<<X>>^FS^XZ"));
    layout(903, QStringLiteral("SELECT 1 AS X FROM dual"), QVariant());

    struct Caso {
        const char* nome;
        double layout;
        QString porta;
        int mensagens;        // one per copy tried
        QString texto;        // exact, or a part when `parte`
        bool parte;
    };
    const QVector<Caso> casos = {
        {"refused printer", 901, recusa, 3, QStringLiteral("Problemas ao abrir conexão com a porta ") + recusa + QStringLiteral(" da impressora !"), false},
        {"layout SQL fails", 902, {}, 3, QStringLiteral("coluna_inexistente"), true},
        {"no template", 903, {}, 3, QStringLiteral("O campo Código ZPL 203 dpi do Layout Etiqueta (903) está vazio. Por favor verifique."), false},
        // A missing layout ends the request: the other copies are not tried.
        {"missing layout", 999, {}, 1, QStringLiteral("Verifique a existência do Layout Informado(999)!"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        tela.mensagens.clear();
        tela.painel.clear();
        TEtiqueta e = pedido(3, c.layout);
        if (!c.porta.isEmpty()) e.portaImpressora = c.porta;
        executar({e}, 0);
        EXPECT_TRUE(impressora->jobs.isEmpty());
        ASSERT_EQ(tela.mensagens.size(), c.mensagens);
        for (const auto& m : tela.mensagens) {
            if (c.parte) {
                EXPECT_TRUE(m.texto.contains(c.texto, Qt::CaseInsensitive)) << qPrintable(m.texto);
            } else {
                EXPECT_EQ(m.texto, c.texto);
            }
            EXPECT_EQ(m.fonte, 20);
            EXPECT_TRUE(m.som);
        }
        // No pause for a copy that was not printed.
        EXPECT_TRUE(tela.painel.isEmpty());
    }
}

TEST_P(TGeraEtiquetaTesteiraTest, BoxNumberRulesAndCopyCount)
{
    struct Caso {
        const char* nome;
        int copias;
        QString numeroCaixa;
        double secundaria;
        int jobs;
    };
    const QVector<Caso> casos = {
        {"no copies counts as one, ISENTO kept", 0, QStringLiteral("isento"), 0, 1},
        {"negative counts as one, a secondary of 0.5 is none", -2, QStringLiteral("ISENTO"), 0.5, 1},
        {"ISENTO kept for every copy", 2, QStringLiteral("Isento"), 0, 2},
        {"a given number for the first copy only", 2, QStringLiteral("CX1"), 0, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        impressora->jobs.clear();
        tela.estados.clear();
        TEtiqueta e = pedido(c.copias);
        e.numeroCaixa = c.numeroCaixa;
        e.idLayoutImpressaoSecundaria = c.secundaria;
        executar({e}, c.jobs);
        ASSERT_EQ(impressora->jobs.size(), c.jobs);
        const QStringList t = textos();
        EXPECT_EQ(t[0], QStringLiteral("^XA^FDL") + c.numeroCaixa + QStringLiteral("^FS^XZ\r\n"));
        // The start shows the count as asked; the copies count what was printed.
        ASSERT_FALSE(tela.estados.isEmpty());
        EXPECT_EQ(tela.estados.first(), QStringLiteral("*Etiquetas : 1 de ") + QString::number(c.copias));
        EXPECT_EQ(tela.estados.last(), QStringLiteral("Etiquetas Impressas: %1 de %1").arg(c.jobs));
        if (c.jobs > 1 && c.numeroCaixa.toUpper() == QLatin1String("ISENTO")) {
            EXPECT_EQ(t[1], t[0]);
        } else if (c.jobs > 1) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\^XA\\^FDL\\d{8}\\^FS")).match(t[1]).hasMatch()) << qPrintable(t[1]);
        }
        EXPECT_TRUE(tela.mensagens.isEmpty());
    }
}

TEST_P(TGeraEtiquetaTesteiraTest, ASecondaryLayoutPrintsAfterThePrimary)
{
    layout(904, QStringLiteral("SELECT 'S' AS R FROM dual"), QStringLiteral("^XA^FD<<R>>^FS^XZ"));
    TEtiqueta e = pedido(2);
    e.numeroCaixa = QStringLiteral("ISENTO");
    e.idLayoutImpressaoSecundaria = 904;
    executar({e}, 4);
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("^XA^FDLISENTO^FS^XZ\r\n"), QStringLiteral("^XA^FDS^FS^XZ\r\n"),
                                     QStringLiteral("^XA^FDLISENTO^FS^XZ\r\n"), QStringLiteral("^XA^FDS^FS^XZ\r\n")}));
}

// A request for a production line numbers its boxes with the line's company settings.
TEST_P(TGeraEtiquetaTesteiraTest, BoxNumbersFollowTheLineCompanyPicture)
{
    const double linha = db->selectValue(QStringLiteral("SELECT min(id_linha_producao) FROM zanto_pcp.linha_producao WHERE codigo_empresa = 1")).toDouble();
    db->exec(QStringLiteral("UPDATE zanto_pcp.linha_producao SET codigo_fabrica = '7' WHERE id_linha_producao = :l"),
             {Param(QStringLiteral("l"), FieldType::Float, linha)});
    layout(905, QStringLiteral("SELECT :NUMERO_CAIXA AS CAIXA, :CODIGO_FABRICA AS F FROM dual"), QStringLiteral("<<CAIXA>>|<<F>>"));
    struct Caso {
        const char* nome;
        QString formato;
        int imprimeEmpresa;
        QString padrao;
    };
    const QVector<Caso> casos = {
        {"picture and factory code", QStringLiteral("000000000"), 1, QStringLiteral("^\\d{9}007\\|7\r\n$")},
        {"picture with text, no factory code", QStringLiteral("CX-0000"), 0, QStringLiteral("^CX-\\d{4}\\|7\r\n$")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        impressora->jobs.clear();
        db->exec(QStringLiteral("UPDATE zanto_pcp.parametro_numero_etiqueta SET formato_numero_caixa = :f, imprime_empresa = :i WHERE codigo_empresa = 1"),
                 {Param(QStringLiteral("f"), FieldType::String, c.formato), Param(QStringLiteral("i"), FieldType::Float, double(c.imprimeEmpresa))});
        TEtiqueta e = pedido(1, 905);
        e.idLinhaProducao = linha;
        executar({e}, 1);
        ASSERT_EQ(impressora->jobs.size(), 1);
        EXPECT_TRUE(QRegularExpression(c.padrao).match(textos()[0]).hasMatch()) << qPrintable(textos()[0]);
        EXPECT_TRUE(tela.mensagens.isEmpty());
    }
}

// The worker waits for the operator, and so does every other request: the box holds the lock.
TEST_P(TGeraEtiquetaTesteiraTest, AnOpenMessageHoldsTheWorkerAndTheOtherRequests)
{
    layout(903, QStringLiteral("SELECT 1 AS X FROM dual"), QVariant());
    tela.segurar = true;
    QPointer<TGeraEtiquetaTesteira> a = TGeraEtiquetaTesteira::CriarEtq(pedido(2, 903), false, &tela);
    ASSERT_TRUE(ate([&] { return tela.mensagens.size() == 1; }));
    QPointer<TGeraEtiquetaTesteira> b = TGeraEtiquetaTesteira::CriarEtq(pedido(1), false, &tela);
    rodar(1500);
    EXPECT_EQ(tela.mensagens.size(), 1);
    EXPECT_TRUE(impressora->jobs.isEmpty());
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->processoTerminado());
    // The operator closes it: the second copy fails in turn.
    tela.abertas.takeFirst()();
    ASSERT_TRUE(ate([&] { return tela.mensagens.size() == 2; }));
    rodar(500);
    EXPECT_TRUE(impressora->jobs.isEmpty());
    // A screen that goes away without answering lets the worker go on as well.
    tela.segurar = false;
    tela.abertas.clear();
    executar({}, 1, {a, b});
    EXPECT_EQ(tela.mensagens.size(), 2);
    EXPECT_EQ(impressora->jobs.size(), 1);
}

// A field-list layout of one register with the given fields (tipo, conteudo).
void layoutLista(db::Database& db, double id, const QString& sql, int ativo, const QVector<QPair<QString, QString>>& campos)
{
    db.exec(QStringLiteral("INSERT INTO zanto_ven.layout_exp (id_layout_exp, descricao, sql, novo_layout, ativo) VALUES (:id, 'lista', :s, 0, :a)"),
            {Param(QStringLiteral("id"), FieldType::Float, id), Param(QStringLiteral("s"), FieldType::String, sql),
             Param(QStringLiteral("a"), FieldType::Float, double(ativo))});
    db.exec(QStringLiteral("INSERT INTO zanto_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) VALUES (:id, :id, 1, 0)"),
            {Param(QStringLiteral("id"), FieldType::Float, id)});
    int ordem = 0;
    for (const auto& c : campos) {
        ++ordem;
        db.exec(QStringLiteral("INSERT INTO zanto_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo, tamanho, "
                               "elimina_espaco_vazio) VALUES (:c, :id, :o, :t, :v, 10, 1)"),
                {Param(QStringLiteral("c"), FieldType::Float, id * 10 + ordem), Param(QStringLiteral("id"), FieldType::Float, id),
                 Param(QStringLiteral("o"), FieldType::Float, double(ordem)), Param(QStringLiteral("t"), FieldType::String, c.first),
                 Param(QStringLiteral("v"), FieldType::String, c.second)});
    }
}

// Field-list layouts: lines through the work file (one job), the direct mode of UNICODE fields
// straight to the printer, and an inactive layout that prints nothing.
TEST_P(TGeraEtiquetaTesteiraTest, FieldListLayoutsPrintFromTheWorker)
{
    const QString sql = QStringLiteral("SELECT 'abc' AS A, :NUMERO_CAIXA AS CAIXA, '41004200' AS H FROM dual");
    layoutLista(*db, 950, sql, 1, {{QStringLiteral("V"), QStringLiteral("A")}, {QStringLiteral("V"), QStringLiteral("CAIXA")}});
    layoutLista(*db, 951, sql, 1, {{QStringLiteral("V"), QStringLiteral("A")}, {QStringLiteral("U"), QStringLiteral("H")}});
    layoutLista(*db, 952, sql, 0, {{QStringLiteral("V"), QStringLiteral("A")}});
    executar({pedido(1, 950), pedido(1, 951), pedido(1, 952)}, 2);
    ASSERT_EQ(impressora->jobs.size(), 2);
    QStringList t = textos();
    t.sort();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^abc\\d{8}\r\n$")).match(t[0]).hasMatch()) << qPrintable(t[0]);
    EXPECT_EQ(t[1], QStringLiteral("abcAB\r\n"));
    ASSERT_EQ(tela.mensagens.size(), 1);
    EXPECT_EQ(tela.mensagens[0].texto, QStringLiteral("O Layout Informado(952) encontra-se inativo! Por favor, verifique!"));
    EXPECT_EQ(tela.mensagens[0].fonte, 20);
    // The work files go once sent.
    EXPECT_TRUE(QDir(platform::PastaTemporaria::caminho() + QStringLiteral("/ZANTO")).entryList({QStringLiteral("etiqueta_*")}, QDir::Files).isEmpty());
}

// A work file of the same box number that is already there (another session's) is left alone:
// the request claims another name, prints and removes only its own file.
TEST_P(TGeraEtiquetaTesteiraTest, AFieldListLabelLeavesAnotherSessionsWorkFileAlone)
{
    layoutLista(*db, 954, QStringLiteral("SELECT 'abc' AS A, :NUMERO_CAIXA AS CAIXA FROM dual"), 1,
                {{QStringLiteral("V"), QStringLiteral("A")}, {QStringLiteral("V"), QStringLiteral("CAIXA")}});
    const QString pasta = platform::PastaTemporaria::caminho() + QStringLiteral("/ZANTO");
    ASSERT_TRUE(pasta.startsWith(dir.path())) << pasta.toStdString();
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString alheio = pasta + QStringLiteral("/etiqueta_CX7");
    {
        QFile f(alheio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("another session's label\r\n");
    }
    TEtiqueta e = pedido(1, 954);
    e.numeroCaixa = QStringLiteral("CX7");
    executar({e}, 1);
    ASSERT_EQ(impressora->jobs.size(), 1);
    EXPECT_EQ(textos()[0], QStringLiteral("abcCX7\r\n"));
    QFile f(alheio);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the other session's file was removed";
    EXPECT_EQ(f.readAll(), QByteArray("another session's label\r\n"));
    EXPECT_EQ(QDir(pasta).entryList({QStringLiteral("etiqueta_*")}, QDir::Files), QStringList{QStringLiteral("etiqueta_CX7")});
    EXPECT_TRUE(tela.mensagens.isEmpty());
}

// A field-list layout whose data has no row for the request prints nothing and names its
// parameters to the operator, once per copy; no pause follows.
TEST_P(TGeraEtiquetaTesteiraTest, AFieldListLayoutWithoutRowsSaysSo)
{
    layoutLista(*db, 953, QStringLiteral("SELECT 'abc' AS A, :NUMERO_CAIXA AS CAIXA FROM dual WHERE 1 = 0"), 1,
                {{QStringLiteral("V"), QStringLiteral("A")}, {QStringLiteral("V"), QStringLiteral("CAIXA")}});
    executar({pedido(2, 953)}, 0);
    EXPECT_TRUE(impressora->jobs.isEmpty());
    ASSERT_EQ(tela.mensagens.size(), 2);
    static const QRegularExpression re(QStringLiteral(
        "^Etiqueta não impressa, faça a pesagem novamente\\.Layout \\(953\\) ! Parametros: NUMERO_CAIXA = \\d{8}\rTotal parametros: 1$"));
    for (const auto& m : tela.mensagens) {
        EXPECT_TRUE(re.match(m.texto).hasMatch()) << qPrintable(m.texto);
        EXPECT_EQ(m.fonte, 20);
        EXPECT_TRUE(m.som);
    }
    EXPECT_TRUE(tela.painel.isEmpty());
    EXPECT_EQ(tela.estados.last(), QStringLiteral("Etiquetas Impressas: 2 de 2"));
}

// A screen that goes away without answering lets its worker go on; the module's end stops
// every request and waits for it.
TEST_P(TGeraEtiquetaTesteiraTest, ScreensThatGoAndTheModulesEnd)
{
    layout(903, QStringLiteral("SELECT 1 AS X FROM dual"), QVariant());
    auto outra = std::make_unique<Tela>();
    outra->segurar = true;
    QPointer<TGeraEtiquetaTesteira> a = TGeraEtiquetaTesteira::CriarEtq(pedido(2, 903), false, outra.get());
    ASSERT_TRUE(ate([&] { return outra->mensagens.size() == 1; }));
    outra.reset();
    ASSERT_TRUE(ate([&] { return !a; }));

    tela.segurar = true;
    QPointer<TGeraEtiquetaTesteira> b = TGeraEtiquetaTesteira::CriarEtq(pedido(3, 903), false, &tela);
    // b holds the label lock while its message is open; only then c comes and waits for it.
    ASSERT_TRUE(ate([&] { return tela.mensagens.size() == 1; }));
    QPointer<TGeraEtiquetaTesteira> c = TGeraEtiquetaTesteira::CriarEtq(pedido(1), false, &tela);
    EXPECT_EQ(TGeraEtiquetaTesteira::emExecucao(), 2);
    TGeraEtiquetaTesteira::encerrarTodos();
    EXPECT_EQ(TGeraEtiquetaTesteira::emExecucao(), 0);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    rodar(300);
    EXPECT_EQ(tela.mensagens.size(), 1);
    // The lock is free again.
    tela.segurar = false;
    executar({pedido(1)}, 1);
    EXPECT_EQ(impressora->jobs.size(), 1);
}

// The client's side of the station's messages, as the host contract names it. (The main
// window's list is tested with the client; no widget works here while workers post.)
class Cliente : public QObject {
    Q_OBJECT
public:
    Cliente() { qApp->setProperty(ZANTO_STATION_MESSAGES_PROPERTY, QVariant::fromValue<QObject*>(this)); }
    ~Cliente() override { qApp->setProperty(ZANTO_STATION_MESSAGES_PROPERTY, QVariant()); }
    QStringList textos;
public Q_SLOTS:
    void stationMessage(const QString& texto) { textos << texto; }
};

// The entry form closes while its labels are still queued: they keep printing, and what fails
// afterwards goes to the station's place, written to the station's log and handed to the
// client's main window, without waiting for anybody. A request made without a screen reports
// there too. The status and the panel belong to the request's own screen only.
TEST_P(TGeraEtiquetaTesteiraTest, MessagesOfAScreenThatWentGoToTheStation)
{
    devices::NomePorta::definirArquivoEstacao(dir.filePath(QStringLiteral("estacao.ini")));
    Cliente cliente;
    // The station's place, noting what else would reach it.
    struct Estacao : StationMessages {
        QStringList outros;
        void status(QObject*, const QString& texto, bool) override { outros << texto; }
        void progresso(QObject*, int) override { outros << QStringLiteral("progresso"); }
        void confirmaPesagem(QObject*, bool) override { outros << QStringLiteral("painel"); }
    } estacao;
    QStringList semCliente;
    QObject::connect(&estacao, &StationMessages::undelivered, [&](const QString& t, int, bool) { semCliente << t; });
    TGeraEtiquetaTesteira::setStationUi(&estacao);
    layout(903, QStringLiteral("SELECT 1 AS X FROM dual"), QVariant());
    const QString falha = QStringLiteral("O campo Código ZPL 203 dpi do Layout Etiqueta (903) está vazio. Por favor verifique.");

    auto formulario = std::make_unique<Tela>();
    formulario->segurar = true;
    QPointer<TGeraEtiquetaTesteira> a = TGeraEtiquetaTesteira::CriarEtq(pedido(3, 903), false, formulario.get());
    ASSERT_TRUE(ate([&] { return formulario->mensagens.size() == 1; }));
    formulario.reset();   // closed with the first message open
    ASSERT_TRUE(ate([&] { return !a; }));
    EXPECT_EQ(cliente.textos, QStringList(2, falha));
    EXPECT_TRUE(estacao.outros.isEmpty()) << qPrintable(estacao.outros.join(QLatin1Char('|')));

    QPointer<TGeraEtiquetaTesteira> b = TGeraEtiquetaTesteira::CriarEtq(pedido(1, 903), false, nullptr);
    ASSERT_TRUE(ate([&] { return !b; }));
    EXPECT_EQ(cliente.textos.size(), 3);
    EXPECT_TRUE(semCliente.isEmpty());

    // The station's log has every one of them.
    QFile log(dir.filePath(QStringLiteral("estacao.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 3);
    for (const QString& l : linhas) EXPECT_TRUE(l.endsWith(QStringLiteral(" etiquetas: ") + falha)) << qPrintable(l);

    // Without a client that takes them, the module is told to show them itself.
    qApp->setProperty(ZANTO_STATION_MESSAGES_PROPERTY, QVariant());
    QPointer<TGeraEtiquetaTesteira> c = TGeraEtiquetaTesteira::CriarEtq(pedido(1, 903), false, nullptr);
    ASSERT_TRUE(ate([&] { return !c; }));
    EXPECT_EQ(semCliente, QStringList{falha});
    EXPECT_EQ(cliente.textos.size(), 3);

    // A station that goes is let go of: a request without a screen then shows nothing.
    {
        StationMessages breve;
        TGeraEtiquetaTesteira::setStationUi(&breve);
    }
    QPointer<TGeraEtiquetaTesteira> d = TGeraEtiquetaTesteira::CriarEtq(pedido(1, 903), false, nullptr);
    ASSERT_TRUE(ate([&] { return !d; }));
    EXPECT_EQ(semCliente.size(), 1);
    TGeraEtiquetaTesteira::setStationUi(nullptr);
    devices::NomePorta::definirArquivoEstacao({});
}

INSTANTIATE_TEST_SUITE_P(Backends, TGeraEtiquetaTesteiraTest, ZANTO_BACKENDS);

} // namespace

#include "TGeraEtiquetaTesteiraTest.moc"
