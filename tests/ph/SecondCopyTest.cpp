/*
 * Tests the second-copy label flow. SecondCopyBase opens the demo chamber as a station does,
 * builds the carcass-entry controller over its items, points the station's port file at a
 * temporary ini, maps COM2 to a loopback TCP printer and splits every carcass into three quarters.
 * The controller is then created with a scripted Operador that answers both screen interfaces. A
 * run starts with btnSegundaViaClick and goes through login, then the choice of port, pieces and
 * bands, then queued label generators that print asynchronously; tests wait on emAndamento and
 * TGeraEtiquetaTesteira::emExecucao. The cases check the requests, what each printer gets,
 * previews, field-list output to a file port, the form's real dialogs, and every run that ends
 * without labels.
 */
#include "FrameworkTestSupport.h"
#include "PhTestSupport.h"
#include "ph/CarcassEntryController.h"
#include "ph/ChamberOpeningController.h"
#include "ph/SecondCopyController.h"
#include "ph/SecondCopyDialogs.h"
#include "ph/TF_DigitacaoPH.h"
#include "ph/TF_DigitacaoPHDetalhe.h"
#include "framework/TDBGrid.h"
#include "devices/NomePorta.h"

#include "erp/ReferenceDatabase.h"
#include "framework/TF_MensagemPadrao.h"
#include "framework/TF_VerificaSenha.h"
#include "framework/TSpeedButton.h"
#include "labels/TF_MensagemEtiqueta.h"
#include "labels/ZplRenderer.h"
#include "labels/TelaEtiquetas.h"

#include "labels/EscolhaEtiqueta.h"
#include "labels/EtiquetaUi.h"
#include "labels/TGeraEtiquetaTesteira.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QDateEdit>
#include <QPointer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUuid>

using namespace zanto;
using zanto::labels::EscolhaEtiqueta;
using zanto::ph::CarcassEntryController;
using zanto::ph::ChamberOpeningController;
using zanto::ph::SecondCopyController;
using zanto::test::TestDb;

namespace {

// A float-typed named parameter.
db::Param num(const char* n, double v) { return db::Param(QString::fromLatin1(n), db::FieldType::Float, v); }

const QString kSucesso = QStringLiteral("Etiqueta Gerada com Sucesso!");
const QString kPorta = QStringLiteral("porta");
const QString kLogin = QStringLiteral("login");
// Shown when no half is ticked. It also closes several failed runs listed in fins.
const QString kSelecionar = QStringLiteral("É Necessário Selecionar uma etiqueta para a Impressão da Segunda Via!");
const QString kErro = QStringLiteral("Erro na Impressão da Etiqueta!");
const QString kSemPermissao =
    QStringLiteral("Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no cadastro de funcionário!");
const QString kSemLayout =
    QStringLiteral("É necessário informar o layout e quantidade de etiquetas a ser impressa no programa \"Parâmetros Compra de Gado\" !");

// The operator: answers each dialog as told, at once.
struct Operador : ph::SecondCopyScreen, labels::EtiquetaUi {
    bool conecta = true;
    QString usuario = QStringLiteral("ZANTO");
    // A null choice means the operator cancelled.
    std::optional<EscolhaEtiqueta> escolha;
    const db::Query* itens = nullptr;
    QStringList passos;   // what the operator saw, in order
    QStringList sucessos; // the messages shown as a success
    // Goes up on pedirLogin and down on liberarLogin, never below zero. Every run must end at
    // zero.
    int loginsAbertos = 0;

    void pedirLogin(std::function<void(bool, const QString&)> r) override
    {
        passos << QStringLiteral("login");
        ++loginsAbertos;
        r(conecta, usuario);
    }
    void liberarLogin() override
    {
        if (loginsAbertos > 0) --loginsAbertos;
    }
    void escolherImpressao(std::function<void(std::optional<EscolhaEtiqueta>)> r,
                           std::function<labels::LabelPreview(const EscolhaEtiqueta&)> p) override
    {
        passos << QStringLiteral("porta");
        // The preview function is kept so a test can call it later.
        previa = std::move(p);
        r(escolha);
    }
    std::function<labels::LabelPreview(const EscolhaEtiqueta&)> previa;
    void aviso(const QString& texto, std::function<void()> fechado) override
    {
        passos << QStringLiteral("aviso: ") + texto;
        // The warning is recorded with the prefix "aviso: " and closed at once.
        fechado();
    }
    // The marked lots are read from the grid query that abrir sets.
    QStringList lotesMarcados() override { return SecondCopyController::lotesMarcados(*itens); }
    void exibirMensagem(const QString& texto, int fonte, bool som, module::MessageKind tipo, labels::Resposta fechada) override
    {
        passos << texto;
        if (tipo == module::MessageKind::Success) sucessos << texto;
        // Every message must use size 27 with sound.
        EXPECT_EQ(fonte, 27);
        EXPECT_TRUE(som);
        fechada();
    }
};

// A raw printer on the loopback, read as the jobs arrive.
class Impressora : public QObject {
public:
    // Listens on port 0, so the system picks a free port. Each connection gets its own slot n in
    // m_dados. Data is appended as it arrives, and on disconnect the whole buffer becomes one job,
    // so jobs are ordered by disconnect time rather than by request.
    Impressora()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                const int n = int(m_dados.size());
                m_dados << QByteArray();
                connect(s, &QTcpSocket::readyRead, this, [this, s, n] { m_dados[n] += s->readAll(); });
                connect(s, &QTcpSocket::disconnected, this, [this, s, n] {
                    m_dados[n] += s->readAll();
                    jobs << QString::fromUtf8(m_dados[n]);
                    s->deleteLater();
                });
            }
        });
    }
    // The destination string that is written into the station ini for a port.
    QString porta() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    QStringList jobs;

private:
    QTcpServer m_server;
    QVector<QByteArray> m_dados;
};

class SecondCopyBase {
protected:
    void abrir(TestDb::Backend b)
    {
        base = test::plantaPh(b);
        if (!base) return;
        mainTable = std::make_unique<db::Query>(db::kDataBase);
        lista = std::make_unique<ChamberOpeningController>(mainTable.get(), &upd);
        lista->abrirLinhas();
        lista->setDataAbate(TestDb::demoDay());
        lista->localizar();
        ASSERT_TRUE(lista->gerarItens());
        mainTable->edit();
        itens = std::make_unique<CarcassEntryController>(mainTable.get(), lista->Q_ValidaRegistroExpedidos);
        itens->abrirItens();
        // The tests tick rows 0 to 2, so at least three rows are needed.
        ASSERT_GE(q().recordCount(), 3);
        op.itens = &q();
        // The printers are ports of the station: COM2 is the loopback printer.
        devices::NomePorta::definirArquivoEstacao(dir.filePath(QStringLiteral("estacao.ini")));
        portaEstacao(QStringLiteral("COM2"), impressora.porta());
        op.escolha = EscolhaEtiqueta{QStringLiteral("COM2")};
        // op serves as both the second-copy screen and the label UI.
        c = std::make_unique<SecondCopyController>(itens.get(), &op, &op);
        // The company is read from the current grid row whenever it is needed.
        c->empresaLinha = [this] { return q().fieldByName(QStringLiteral("CODIGO_EMPRESA")).value(); };
        QObject::connect(c.get(), &SecondCopyController::encerrado, [this] { ++encerrados; });
        QObject::connect(c.get(), &SecondCopyController::jaPesou, [this] { ++jaPesou; });
        // Every carcass of the opening quartered: three quarters of each half.
        base->db().exec(QStringLiteral(
            "INSERT INTO zanto_pcp.quarteio (id_quarteio, id_registro_abate, banda, peca, origem, id_hist_abertura_camara_item, peso_liquido) "
            "SELECT 100000 + i.id_hist_abertura_camara_item * 10 + p.peca, i.id_registro_abate, i.banda, p.peca, 'H', i.id_hist_abertura_camara_item, "
            "30 + p.peca FROM zanto_pec.historico_abertura_camara_item i, "
            "(SELECT 1 peca FROM dual UNION ALL SELECT 2 FROM dual UNION ALL SELECT 3 FROM dual) p "
            "WHERE i.id_historico_abertura_camara = :h"),
                        {num("h", mainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat())});
    }
    // Nothing of a test may print into the next one.
    void esperarGeradores()
    {
        // Waits up to 60 s for every generator, so labels queued by one test never print into the
        // next. It then unsets the station file.
        ate([] { return labels::TGeraEtiquetaTesteira::emExecucao() == 0; });
        devices::NomePorta::definirArquivoEstacao({});
    }
    // A port of the station's [ports] section.
    void portaEstacao(const QString& nome, const QString& destino)
    {
        // Writes the key "ports/<name>" of the station ini.
        QSettings s(dir.filePath(QStringLiteral("estacao.ini")), QSettings::IniFormat);
        s.setValue(QStringLiteral("ports/") + nome, destino);
    }

    db::Query& q() { return *itens->Q_Historico_Abertura_Camara_Item; }
    QVariant item(int row, const char* campo) { return q().fieldValue(row, q().fieldByName(QString::fromLatin1(campo)).index()); }
    // The tag code of the carcass of a row, for a band.
    QString codigo(int row, int banda)
    {
        // The same tag layout the carcass reader uses, built from the row's slaughter id and the
        // given band.
        return QStringLiteral("R%1").arg(qint64(item(row, "ID_REGISTRO_ABATE").toDouble()), 13, 10, QLatin1Char('0')) + QString::number(banda)
               + QLatin1Char('1');
    }
    void parametros(const QString& set)
    {
        base->db().exec(QStringLiteral("UPDATE zanto_pec.parametros SET ") + set);
        // The controller's parameter query is closed after each change, so the rows it read before
        // the change are not kept open.
        c->Q_ParametroGado->close();
    }
    double layoutLista()
    {
        // novo_layout = 0 selects the field-list layout; 1 selects the template layout.
        return base->db().selectValue(QStringLiteral("SELECT id_layout_exp FROM zanto_ven.layout_exp WHERE novo_layout = 0")).toDouble();
    }
    // Runs events in 20 ms slices until cond holds or the deadline passes. cond is checked once
    // more at the end, so a condition met at the last moment still counts.
    template <typename F> static bool ate(F cond, int ms = 60000)
    {
        QDeadlineTimer t(ms);
        while (!cond() && !t.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return cond();
    }
    // Lets whatever might print arrive.
    void rodarSemImprimir() { ate([] { return false; }, 300); }
    // Clicks and lets the messages run to the end of the run.
    void executar()
    {
        c->btnSegundaViaClick();
        // The run has ended once emAndamento is false. Printing may still be in progress.
        ASSERT_TRUE(ate([this] { return !c->emAndamento(); }));
    }
    // The numbers stored under key k in clausula_in, in ascending order.
    QList<double> chave(int k)
    {
        QList<double> out;
        db::Query r(db::kDataBase);
        r.sql() << QStringLiteral("SELECT numero FROM zanto.clausula_in WHERE chave = :k ORDER BY numero");
        r.paramByName(QStringLiteral("k")).setAsFloat(k);
        r.open();
        for (r.first(); !r.eof(); r.next()) out << r.field(0).asFloat();
        return out;
    }

    std::unique_ptr<test::BaseFramework> base;
    std::unique_ptr<db::Query> mainTable;
    db::UpdateSql upd;
    std::unique_ptr<ChamberOpeningController> lista;
    std::unique_ptr<CarcassEntryController> itens;
    Impressora impressora;
    Operador op;
    std::unique_ptr<SecondCopyController> c;
    int encerrados = 0;
    int jaPesou = 0;
    QTemporaryDir dir;
};

class SecondCopyTest : public SecondCopyBase, public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void SetUp() override { abrir(GetParam()); }
    // Waits for queued labels before the fixture is destroyed.
    void TearDown() override { esperarGeradores(); }
};

// Three ticked halves and two copies: three requests of two copies each; the success message
// comes at once, the labels afterwards, and each carries the bar code of its carcass, narrowed
// to the chosen quarter and band.
TEST_P(SecondCopyTest, EveryTickedRowBecomesARequestOfTheTemplateLayout)
{
    ZANTO_REQUIRE_DB(base);
    parametros(QStringLiteral("quantidade_etiquetas = 2"));
    // Only the Dianteiro piece, only band B, two copies.
    op.escolha->traseiro = op.escolha->pontaAgulha = false;   // Dianteiro only
    op.escolha->bandaA = false;                               // band B only
    for (int r : {0, 1, 2}) itens->alternarSelecionado(r);
    // The current row is remembered. The run must leave the cursor on it.
    const QVariant atual = item(1, "ID_HIST_ABERTURA_CAMARA_ITEM");
    q().moveTo(1);
    c->btnSegundaViaClick();
    // Right after the click, three generators are already queued, one per ticked half. The success
    // message does not wait for printing.
    EXPECT_EQ(labels::TGeraEtiquetaTesteira::emExecucao(), 3);
    ASSERT_TRUE(ate([this] { return !c->emAndamento(); }));
    EXPECT_EQ(op.passos, (QStringList{QStringLiteral("login"), QStringLiteral("porta"), kSucesso}));
    EXPECT_EQ(op.sucessos, QStringList{kSucesso});
    EXPECT_EQ(encerrados, 1);
    EXPECT_EQ(jaPesou, 0);
    EXPECT_EQ(op.loginsAbertos, 0);
    EXPECT_EQ(q().fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).value(), atual);
    EXPECT_EQ(chave(1), (QList<double>{3}));
    EXPECT_EQ(chave(3), (QList<double>{2}));
    // Three halves times two copies gives six jobs.
    ASSERT_TRUE(ate([this] { return labels::TGeraEtiquetaTesteira::emExecucao() == 0 && impressora.jobs.size() >= 6; }, 15000))
        << qPrintable(op.passos.join(QLatin1Char('|'))) << labels::TGeraEtiquetaTesteira::emExecucao() << " " << impressora.jobs.size();
    // An extra 200 ms lets any seventh job arrive before the count is checked.
    ate([] { return false; }, 200);
    ASSERT_EQ(impressora.jobs.size(), 6);
    QStringList esperados, lidos;
    // Band B is band 2, expected twice per row.
    for (int r : {0, 1, 2}) esperados << codigo(r, 2) << codigo(r, 2);
    for (const QString& j : impressora.jobs) {
        EXPECT_TRUE(j.contains(QStringLiteral("DIANTEIRO"))) << qPrintable(j);
        // The bar code is the ^FD data that follows a ^BC command, up to ^FS.
        const auto m = QRegularExpression(QStringLiteral("\\^BC[^\\^]*\\^FD([^\\^]*)\\^FS")).match(j);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(j);
        lidos << m.captured(1);
    }
    // Sorted, because jobs from different halves can arrive in any order.
    esperados.sort();
    lidos.sort();
    EXPECT_EQ(lidos.join(QLatin1Char(' ')), esperados.join(QLatin1Char(' '))) << qPrintable(impressora.jobs.first());
}

// A second F3 while the first run's copies are still queued (0.8 s a copy): each request keeps
// the quarters, bands, copies and port it was made with, whatever the next run chooses.
TEST_P(SecondCopyTest, ASecondRunLeavesTheFirstRunsLabelsAlone)
{
    ZANTO_REQUIRE_DB(base);
    Impressora outra;
    parametros(QStringLiteral("quantidade_etiquetas = 2"));
    itens->alternarSelecionado(0);
    executar();   // every quarter of both halves, two copies, to the first printer
    EXPECT_EQ(op.passos.last(), kSucesso);
    // Parameters and port change while the first run's copies are still queued.
    parametros(QStringLiteral("quantidade_etiquetas = 1"));
    portaEstacao(QStringLiteral("COM3"), outra.porta());
    op.escolha = EscolhaEtiqueta{QStringLiteral("COM3")};
    op.escolha->traseiro = op.escolha->pontaAgulha = false;
    executar();   // Dianteiro of both halves, one copy, to the other printer
    EXPECT_EQ(op.passos.last(), kSucesso);
    ASSERT_TRUE(ate([&] { return labels::TGeraEtiquetaTesteira::emExecucao() == 0 && impressora.jobs.size() >= 12 && outra.jobs.size() >= 2; }, 30000))
        << impressora.jobs.size() << " " << outra.jobs.size();
    ate([] { return false; }, 300);
    auto contar = [](const QStringList& jobs, const char* peca) {
        return int(std::count_if(jobs.begin(), jobs.end(), [peca](const QString& j) { return j.contains(QLatin1String(peca)); }));
    };
    // First run: three pieces, two bands and two copies give 12 jobs, 4 of each piece. Second run:
    // one piece, two bands and one copy give 2 jobs.
    ASSERT_EQ(impressora.jobs.size(), 12);
    EXPECT_EQ(contar(impressora.jobs, "TRASEIRO"), 4);
    EXPECT_EQ(contar(impressora.jobs, "PONTA DE AGULHA"), 4);
    EXPECT_EQ(contar(impressora.jobs, "DIANTEIRO"), 4);
    ASSERT_EQ(outra.jobs.size(), 2);
    EXPECT_EQ(contar(outra.jobs, "DIANTEIRO"), 2);
}

// A choice no label matches (band B only, where only band A of the carcass is quartered) sends
// nothing and says so instead of reporting success; beside labels that were requested, the
// halves without one are named.
TEST_P(SecondCopyTest, AChoiceThatMatchesNoLabelSaysThereIsNothingToPrint)
{
    ZANTO_REQUIRE_DB(base);
    const QString kNada = QStringLiteral("Nenhuma Etiqueta a Imprimir para as Peças e Bandas Selecionadas!");
    // Leaves only band A quartered for row 0's carcass.
    base->db().exec(QStringLiteral("DELETE FROM zanto_pcp.quarteio WHERE banda = 2 AND id_registro_abate = :r"),
                    {num("r", item(0, "ID_REGISTRO_ABATE").toDouble())});
    int outro = 1;
    while (item(outro, "ID_REGISTRO_ABATE") == item(0, "ID_REGISTRO_ABATE")) ++outro;
    const QString arquivo = dir.filePath(QStringLiteral("lista.txt"));
    struct Caso {
        const char* nome;
        bool lista;             // the field-list layout
        QList<int> marcadas;
        QStringList fim;        // the messages after the port choice
        int jaPesou;
        int etiquetas;          // labels of band B sent
    };
    const QString lote0 = item(0, "LOTE_SEQ_BANDA").toString();
    // Only the third case prints: three band B labels for the other carcass. Row 0's lot is named
    // after a carriage return beside the success message.
    const Caso casos[] = {
        {"template layout", false, {0}, {kNada}, 1, 0},
        {"field-list layout", true, {0}, {kNada}, 1, 0},
        {"one half with labels, one without", false, {0, outro}, {kSucesso, kNada + QLatin1Char('\r') + lote0}, 0, 3},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        parametros(QStringLiteral("layout_etiqueta_classificacao = (SELECT id_layout_exp FROM zanto_ven.layout_exp WHERE novo_layout = %1)")
                       .arg(k.lista ? 0 : 1));
        // Unticks whatever the previous case left ticked.
        for (int r = 0; r < q().recordCount(); ++r)
            if (item(r, "SELECIONADO").toString() == QLatin1String("1")) itens->alternarSelecionado(r);
        for (int r : k.marcadas) itens->alternarSelecionado(r);
        op.passos.clear();
        jaPesou = 0;
        // LPT1 maps to a file. No case may create it.
        portaEstacao(QStringLiteral("LPT1"), arquivo);
        op.escolha = EscolhaEtiqueta{k.lista ? QStringLiteral("LPT1") : QStringLiteral("COM2")};
        op.escolha->bandaA = false;
        executar();
        EXPECT_EQ(op.passos, QStringList({kLogin, kPorta}) + k.fim);
        EXPECT_EQ(jaPesou, k.jaPesou);
        ASSERT_TRUE(ate([&] { return labels::TGeraEtiquetaTesteira::emExecucao() == 0 && impressora.jobs.size() >= k.etiquetas; }));
        ate([] { return false; }, 200);
        EXPECT_EQ(impressora.jobs.size(), k.etiquetas);
        for (const QString& j : impressora.jobs) EXPECT_TRUE(j.contains(QLatin1String("Banda B"))) << qPrintable(j);
        impressora.jobs.clear();
        // Nothing was written to the port, not even an empty file.
        EXPECT_FALSE(QFile::exists(arquivo));
    }
}

// The preview of a choice is the first label of the first ticked half exactly as the printer
// then gets it, on either kind of layout; nothing is sent for it. Without a label to show, it
// says why.
TEST_P(SecondCopyTest, ThePreviewIsTheFirstLabelThePrinterGets)
{
    ZANTO_REQUIRE_DB(base);
    const QString arquivo = dir.filePath(QStringLiteral("lista.txt"));
    portaEstacao(QStringLiteral("LPT1"), arquivo);
    itens->alternarSelecionado(2);
    itens->alternarSelecionado(1);
    for (const bool lista : {false, true}) {
        SCOPED_TRACE(lista ? "field-list layout" : "template layout");
        // The port file is written again for each half: one half for the field-list layout.
        if (lista) itens->alternarSelecionado(2);
        parametros(QStringLiteral("layout_etiqueta_classificacao = (SELECT id_layout_exp FROM zanto_ven.layout_exp WHERE novo_layout = %1)")
                       .arg(lista ? 0 : 1));
        EscolhaEtiqueta e{lista ? QStringLiteral("LPT1") : QStringLiteral("COM2")};
        e.traseiro = false;
        e.bandaA = false;
        q().moveTo(0);
        const QVariant atual = item(0, "ID_HIST_ABERTURA_CAMARA_ITEM");
        const labels::LabelPreview p = c->preview(e);
        EXPECT_TRUE(p.message.isEmpty()) << qPrintable(p.message);
        // The preview is drawn at 203 dpi.
        EXPECT_EQ(p.dpi, 203);
        // The grid stays where it was.
        EXPECT_EQ(q().fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).value(), atual);
        rodarSemImprimir();
        EXPECT_TRUE(impressora.jobs.isEmpty());
        EXPECT_FALSE(QFile::exists(arquivo));
        // The same choice, printed.
        op.escolha = e;
        executar();
        ASSERT_TRUE(ate([&] { return labels::TGeraEtiquetaTesteira::emExecucao() == 0 && (lista || impressora.jobs.size() >= 4); }));
        QByteArray primeira;
        if (lista) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QList<QByteArray> linhas = f.readAll().split('\n');
            ASSERT_GE(linhas.size(), 2);
            // The first label of the field-list file is its first two lines, each ending with
            // '\n'.
            primeira = linhas[0] + '\n' + linhas[1] + '\n';
            f.close();
            QFile::remove(arquivo);
        } else {
            // The first ticked half in grid order is row 1: its request prints its rows in order.
            const QString codigo1 = codigo(1, 2);
            for (const QString& j : impressora.jobs)
                if (j.contains(codigo1)) {
                    primeira = j.toUtf8();
                    break;
                }
            // Drops the two trailing characters before the comparison.
            primeira.chop(2);   // the line break the port adds
        }
        EXPECT_EQ(p.text, primeira);
        // With Traseiro off, the first label shown is Ponta de Agulha.
        EXPECT_TRUE(p.text.contains("PONTA DE AGULHA")) << p.text.constData();
        impressora.jobs.clear();
    }

    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        QString mensagem;
    };
    // preparar changes are kept from case to case, and each later case still gets a message. So
    // the layout is checked before the bands, and ticking is checked before the layout.
    const Caso casos[] = {
        {"no band chosen", [] {}, QStringLiteral("Nenhuma Etiqueta a Imprimir para as Peças e Bandas Selecionadas!")},
        {"no layout", [this] { parametros(QStringLiteral("layout_etiqueta_classificacao = NULL")); }, kSemLayout},
        {"no ticked half", [this] { itens->alternarSelecionado(1); }, kSelecionar},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        k.preparar();
        EscolhaEtiqueta e{QStringLiteral("COM2")};
        e.bandaA = e.bandaB = false;
        const labels::LabelPreview p = c->preview(e);
        EXPECT_TRUE(p.text.isEmpty()) << p.text.constData();
        EXPECT_EQ(p.message, k.mensagem);
    }
}

// The choice dialog draws the first chosen label as the printer will draw it, and draws it again
// as quarters and bands are ticked or cleared.
TEST_P(SecondCopyTest, TheChoiceDialogDrawsTheFirstChosenLabel)
{
    ZANTO_REQUIRE_DB(base);
    QWidget janela;
    janela.show();
    // The real dialogs, shown on a visible window.
    ph::SecondCopyDialogs dialogos(&janela, itens.get());
    itens->alternarSelecionado(1);
    std::optional<EscolhaEtiqueta> escolhida;
    bool respondeu = false;
    dialogos.escolherImpressao([&](std::optional<EscolhaEtiqueta> e) { escolhida = e, respondeu = true; },
                               [this](const EscolhaEtiqueta& e) { return c->preview(e); });
    ASSERT_TRUE(dialogos.escolha);
    labels::TF_MensagemEtiqueta* d = dialogos.escolha;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    EXPECT_TRUE(d->pnlPreview->isVisible());
    // The drawing of a label of a chosen half, as the printer draws the text it gets.
    auto desenho = [](const QByteArray& zpl) {
        QList<QImage> imagens;
        labels::ZplRenderer r(203);
        EXPECT_TRUE(r.render(zpl, &imagens, nullptr));
        return imagens.value(0);
    };
    EscolhaEtiqueta todas{QStringLiteral("COM2")};
    ASSERT_FALSE(d->previewImage().isNull());
    // The dialog opens with every piece and band chosen.
    EXPECT_EQ(d->previewImage(), desenho(c->preview(todas).text));
    EXPECT_FALSE(d->imgPreview->pixmap().isNull());
    d->chkTraserio->setChecked(false);
    d->chkPontaAgulha->setChecked(false);
    d->chkBandaA->setChecked(false);
    d->ComboBox1->setCurrentText(QStringLiteral("COM2"));
    QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(ate([&] { return respondeu; }));
    ASSERT_TRUE(escolhida);
    const QImage mostrada = d->previewImage();
    // Printed: the first label the printer gets is the one shown.
    op.escolha = escolhida;
    executar();
    ASSERT_TRUE(ate([&] { return labels::TGeraEtiquetaTesteira::emExecucao() == 0 && !impressora.jobs.isEmpty(); }));
    ASSERT_EQ(impressora.jobs.size(), 1);
    EXPECT_TRUE(impressora.jobs[0].contains(QStringLiteral("DIANTEIRO"))) << qPrintable(impressora.jobs[0]);
    EXPECT_TRUE(impressora.jobs[0].contains(codigo(1, 2))) << qPrintable(impressora.jobs[0]);
    EXPECT_EQ(mostrada, desenho(impressora.jobs[0].toUtf8()));
    // The shown image no longer matches the all-pieces preview, so the dialog redrew it after the
    // boxes changed.
    EXPECT_NE(mostrada, desenho(c->preview(todas).text));
}

// The field-list layout is written at once to the chosen port, one line per register and row.
TEST_P(SecondCopyTest, AFieldListLayoutIsWrittenToThePortAtOnce)
{
    ZANTO_REQUIRE_DB(base);
    parametros(QStringLiteral("layout_etiqueta_classificacao = %1").arg(layoutLista()));
    const QString arquivo = dir.filePath(QStringLiteral("lpt1.txt"));
    portaEstacao(QStringLiteral("LPT1"), arquivo);
    op.escolha->porta = QStringLiteral("LPT1");
    op.escolha->pontaAgulha = op.escolha->dianteiro = false;  // Traseiro only
    op.escolha->bandaB = false;
    itens->alternarSelecionado(0);
    executar();
    EXPECT_EQ(op.passos.last(), kSucesso);
    EXPECT_EQ(labels::TGeraEtiquetaTesteira::emExecucao(), 0);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines are split on CRLF. One Traseiro label of one band gives two lines: a line that starts
    // with "Q" and ends with "A", then the piece line.
    const QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 2) << qPrintable(linhas.join(QLatin1Char('|')));
    EXPECT_TRUE(linhas[0].startsWith(QLatin1Char('Q'))) << qPrintable(linhas[0]);
    EXPECT_TRUE(linhas[0].endsWith(QLatin1Char('A'))) << qPrintable(linhas[0]);
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("TRASEIRO"))) << qPrintable(linhas[1]);
    // No temporary SQL is left behind after the run.
    EXPECT_TRUE(c->TempSQL.isEmpty());
}

// One way a run ends without labels: its setup, the steps the operator sees and how many jaPesou
// signals are expected.
struct Fim {
    const char* nome;
    std::function<void(Operador&, SecondCopyController&, CarcassEntryController&, test::BaseFramework&)> preparar;
    QStringList passos;
    int jaPesou;
};


// Rebuilt on each call. The test parameter indexes it, and the instantiation names tests after
// nome.
std::vector<Fim> fins()
{
    return {
        {"LoginNotCompleted", [](Operador& o, SecondCopyController&, CarcassEntryController& i, test::BaseFramework&) {
             // A failed login ends the run after the login step alone.
             o.conecta = false;
             i.alternarSelecionado(0);
         },
         {kLogin}, 0},
        {"UserWithoutTheRight", [](Operador& o, SecondCopyController&, CarcassEntryController& i, test::BaseFramework&) {
             o.usuario = QStringLiteral("OPERADOR");
             i.alternarSelecionado(0);
         },
         {kLogin, kSemPermissao}, 0},
        {"UnknownUser", [](Operador& o, SecondCopyController&, CarcassEntryController& i, test::BaseFramework&) {
             o.usuario = QStringLiteral("NINGUEM");
             i.alternarSelecionado(0);
         },
         {kLogin, kSemPermissao}, 0},
        {"ChoiceCancelled", [](Operador& o, SecondCopyController&, CarcassEntryController& i, test::BaseFramework&) {
             o.escolha.reset();
             i.alternarSelecionado(0);
         },
         {kLogin, kPorta}, 0},
        // Nothing ticked is said first: no password is asked, no port dialog opens.
        {"NoTickedRow", [](Operador&, SecondCopyController&, CarcassEntryController&, test::BaseFramework&) {},
         {kSelecionar}, 1},
        {"NoLayoutConfigured", [](Operador&, SecondCopyController& c, CarcassEntryController& i, test::BaseFramework& b) {
             b.db().exec(QStringLiteral("UPDATE zanto_pec.parametros SET layout_etiqueta_classificacao = NULL"));
             c.Q_ParametroGado->close();
             i.alternarSelecionado(0);
         },
         {kLogin, kPorta, QStringLiteral("aviso: ") + kSemLayout, kErro, kSelecionar}, 1},
        {"APortThatCannotBeOpened", [](Operador& o, SecondCopyController& c, CarcassEntryController& i, test::BaseFramework& b) {
             b.db().exec(QStringLiteral("UPDATE zanto_pec.parametros SET layout_etiqueta_classificacao = "
                                        "(SELECT id_layout_exp FROM zanto_ven.layout_exp WHERE novo_layout = 0)"));
             c.Q_ParametroGado->close();
             // LPT2 points into a folder that does not exist, so the file cannot be opened.
             QSettings(devices::NomePorta::arquivoEstacao(), QSettings::IniFormat)
                 .setValue(QStringLiteral("ports/LPT2"), QStringLiteral("/nonexistent-folder/lpt1"));
             o.escolha->porta = QStringLiteral("LPT2");
             i.alternarSelecionado(0);
             i.alternarSelecionado(1);
         },
         {kLogin, kPorta, kErro, kSelecionar}, 1},
        // A port that is not one of the station's (a typo) is refused before anything is written.
        {"APortThatIsNotTheStations", [](Operador& o, SecondCopyController&, CarcassEntryController& i, test::BaseFramework& b) {
             b.db().exec(QStringLiteral("UPDATE zanto_pec.parametros SET layout_etiqueta_classificacao = "
                                        "(SELECT id_layout_exp FROM zanto_ven.layout_exp WHERE novo_layout = 0)"));
             // "LPT 1", with a space, is not among the station's ports.
             o.escolha->porta = QStringLiteral("LPT 1");
             i.alternarSelecionado(0);
         },
         {kLogin, kPorta, QStringLiteral("Porta de Impressora Inválida (LPT 1)! Selecione uma das portas da lista.")}, 1},
        {"ALabelSqlThatFails", [](Operador&, SecondCopyController& c, CarcassEntryController& i, test::BaseFramework& b) {
             // The template layout's SQL is made to fail.
             b.db().exec(QStringLiteral("UPDATE zanto_ven.layout_exp SET sql = 'SELECT nada FROM tabela_que_nao_existe' WHERE novo_layout = 1"));
             c.Q_ParametroGado->close();
             i.alternarSelecionado(0);
         },
         {kLogin, kPorta, kErro, kSelecionar}, 1},
    };
}

} // namespace

// The form's own dialogs carry a run through: the login with a real password, the choice typed
// and ticked, the message box closed by the operator; none of them waits in a loop of its own.
TEST_P(SecondCopyTest, TheFormsDialogsCarryARunThrough)
{
    ZANTO_REQUIRE_DB(base);
    // A fresh user name: "OP_" plus the first 10 hex characters of a UUID, in upper case.
    const QString usuario = QStringLiteral("OP_") + QUuid::createUuid().toString(QUuid::Id128).left(10).toUpper();
    erp::UserRights direitos;
    direitos.companies = {};
    erp::ReferenceDatabase::addUser(base->db(), usuario, QStringLiteral("segredo"), direitos);
    // Moves the employee row, and with it the right, from ZANTO to the new user.
    base->db().exec(QStringLiteral("UPDATE zanto_rh.funcionario SET username = :u WHERE upper(username) = 'ZANTO'"),
                    {db::Param(QStringLiteral("u"), db::FieldType::String, usuario)});
    QWidget janela;
    janela.show();
    ph::SecondCopyDialogs dialogos(&janela, itens.get());
    labels::TelaEtiquetas tela(&janela);
    // A second controller driven by the real dialogs and message screen.
    SecondCopyController fluxo(itens.get(), &dialogos, &tela);
    fluxo.empresaLinha = c->empresaLinha;
    itens->alternarSelecionado(1);

    fluxo.btnSegundaViaClick();
    ASSERT_TRUE(dialogos.login);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogos.login));
    EXPECT_EQ(dialogos.login->windowTitle(), QStringLiteral("Login"));
    dialogos.login->Usuario->setText(usuario);
    QTest::keyClicks(dialogos.login->Senha, QStringLiteral("segredo"));
    dialogos.login->SpeedButton2->click();
    ASSERT_TRUE(ate([&] { return dialogos.escolha && dialogos.escolha->isVisible(); }, 20000));
    labels::TF_MensagemEtiqueta* e = dialogos.escolha;
    // The panel text ends with 17 spaces.
    EXPECT_EQ(e->Panel1->text(), QStringLiteral("Selecione a porta da Impressora") + QString(17, QLatin1Char(' ')));
    EXPECT_EQ(e->ComboBox1->currentText(), QStringLiteral("PRN"));
    e->ComboBox1->setCurrentText(QStringLiteral("COM2"));
    ASSERT_EQ(e->ComboBox1->currentText(), QStringLiteral("COM2"));
    e->chkTraserio->setChecked(false);
    e->chkPontaAgulha->setChecked(false);
    e->chkBandaB->setChecked(false);
    QTest::mouseClick(e->SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(ate([&] { return tela.mensagemAberta() && tela.mensagemAberta()->isVisible(); }, 20000));
    EXPECT_EQ(tela.mensagemAberta()->lblMsg->text(), kSucesso);
    EXPECT_EQ(tela.mensagemAberta()->kind(), module::MessageKind::Success);
    // The run stays open while the success message is shown, and ends only when OK is clicked.
    EXPECT_TRUE(fluxo.emAndamento());
    QTest::mouseClick(tela.mensagemAberta()->btnOk, Qt::LeftButton);
    ASSERT_TRUE(ate([&] { return !fluxo.emAndamento(); }));
    ASSERT_TRUE(ate([&] { return labels::TGeraEtiquetaTesteira::emExecucao() == 0 && !impressora.jobs.isEmpty(); }));
    ASSERT_EQ(impressora.jobs.size(), 1);
    EXPECT_TRUE(impressora.jobs[0].contains(QStringLiteral("DIANTEIRO"))) << qPrintable(impressora.jobs[0]);
    // Band B was cleared, so the label carries band 1.
    EXPECT_TRUE(impressora.jobs[0].contains(codigo(1, 1))) << qPrintable(impressora.jobs[0]);
    // The login and its verifying connection are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialogos.login);
}

class SecondCopyEndTest : public SecondCopyBase, public ::testing::TestWithParam<std::tuple<TestDb::Backend, int>> {
protected:
    void SetUp() override { abrir(std::get<0>(GetParam())); }
    void TearDown() override { esperarGeradores(); }
};

// Every way a run ends without labels: what the operator sees, and the run is always closed.
TEST_P(SecondCopyEndTest, RunsThatEndWithoutLabels)
{
    ZANTO_REQUIRE_DB(base);
    const Fim f = fins().at(size_t(std::get<1>(GetParam())));
    SCOPED_TRACE(f.nome);
    f.preparar(op, *c, *itens, *base);
    executar();
    EXPECT_EQ(op.passos, f.passos);
    // A run without labels says nothing as a success.
    EXPECT_TRUE(op.sucessos.isEmpty()) << qPrintable(op.sucessos.join(u'|'));
    EXPECT_EQ(jaPesou, f.jaPesou);
    EXPECT_EQ(encerrados, 1);
    EXPECT_EQ(op.loginsAbertos, 0);
    EXPECT_EQ(labels::TGeraEtiquetaTesteira::emExecucao(), 0);
    EXPECT_TRUE(impressora.jobs.isEmpty());
    // The typo port was never created as a relative file.
    EXPECT_FALSE(QFile::exists(QStringLiteral("LPT 1")));
}

INSTANTIATE_TEST_SUITE_P(Backends, SecondCopyTest, ZANTO_BACKENDS);
// One test per backend and per entry of fins.
INSTANTIATE_TEST_SUITE_P(Backends, SecondCopyEndTest, ::testing::Combine(::testing::Values(TestDb::Backend::Sqlite, TestDb::Backend::Postgres), ::testing::Range(0, int(fins().size()))),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == TestDb::Backend::Sqlite ? "Sqlite_" : "Postgres_")
                                    + fins().at(size_t(std::get<1>(info.param))).nome;
                         });

namespace {

class SecondCopyFormTest : public ::testing::TestWithParam<TestDb::Backend> {};

// F3 on the carcass entry form, once the weighing commands show the button, starts the second
// copy. With no half ticked it says so at once, before any password; with one ticked the login
// dialog opens on the form, and closing it ends the run.
TEST_P(SecondCopyFormTest, F3OpensTheLoginOfTheSecondCopy)
{
    auto base = test::plantaPh(GetParam());
    ZANTO_REQUIRE_DB(base);
    ph::TF_DigitacaoPH lista;
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
    lista.cxDateEdit1->setDate(TestDb::demoDay());
    ASSERT_GT(lista.MainTable->recordCount(), 0);
    bool rodou = false;
    // The callback runs when the detail form opens modally from the click on B_Altera at the end.
    test::quandoModal<ph::TF_DigitacaoPHDetalhe>([&rodou](ph::TF_DigitacaoPHDetalhe* d) {
        rodou = true;
        int encerrados = 0;
        QObject::connect(d->segundaVia(), &SecondCopyController::encerrado, [&encerrados] { ++encerrados; });
        EXPECT_EQ(d->btnSegundaVia->toolTip(), QStringLiteral("Imprime Segunda Via Etiqueta Garrão"));
        // Forces the button on, because it shows only once the weighing commands enable it.
        d->btnSegundaVia->setVisible(true);
        d->btnSegundaVia->setEnabled(true);
        d->cxGrid1DBTableView1->setFocus();
        QTest::keyClick(d->cxGrid1DBTableView1, Qt::Key_F3);
        auto* tela = d->findChild<labels::TelaEtiquetas*>();
        ASSERT_TRUE(tela);
        QPointer<framework::TF_MensagemPadrao> nada = tela->mensagemAberta();
        EXPECT_TRUE(nada && QTest::qWaitForWindowExposed(nada));
        // With nothing ticked, the message comes before any login dialog is created.
        EXPECT_FALSE(d->dialogosSegundaVia()->login);
        if (nada) {
            EXPECT_EQ(nada->lblMsg->text(), kSelecionar);
            EXPECT_EQ(nada->kind(), module::MessageKind::Error);
            QTest::keyClick(nada, Qt::Key_Return);
        }
        EXPECT_TRUE(QTest::qWaitFor([d] { return !d->segundaVia()->emAndamento(); }, test::kModalDeadlineMs));
        EXPECT_EQ(encerrados, 1);

        d->controle()->alternarSelecionado(0);
        d->cxGrid1DBTableView1->setFocus();
        QTest::keyClick(d->cxGrid1DBTableView1, Qt::Key_F3);
        QPointer<framework::TF_VerificaSenha> login = d->dialogosSegundaVia()->login;
        EXPECT_TRUE(login && QTest::qWaitForWindowExposed(login));
        EXPECT_TRUE(d->segundaVia()->emAndamento());
        // Closing the login without logging in ends the run at once; the next line checks it right
        // after the click.
        if (login) login->SpeedButton1->click();
        EXPECT_FALSE(d->segundaVia()->emAndamento());
        EXPECT_EQ(encerrados, 2);
        d->B_Sair->click();
    });
    QTest::mouseClick(lista.B_Altera, Qt::LeftButton);
    EXPECT_TRUE(rodou);
}

INSTANTIATE_TEST_SUITE_P(Backends, SecondCopyFormTest, ZANTO_BACKENDS);

} // namespace
