/*
 * Exercises WeighingController, the weighing side of a pH station, against a planted demo database
 * on each backend. Estacao builds the chain the station uses: a header query and UpdateSql under
 * ChamberOpeningController, which locates the demo day's openings and generates their items; the
 * header is put in edit state; CarcassEntryController opens the carcass rows; WeighingController
 * is configured with the line's company and a terminal. Every controller signal is appended to a
 * list the tests check. Tests drive the controller with tags, scale readings and confirmations,
 * also through pseudo-terminal ports, two concurrent stations and a server that halts.
 */
#include "PhTestSupport.h"
#include "devices/TParametrizacaoPeriferico.h"
#include "ph/CarcassEntryController.h"
#include "ph/ChamberOpeningController.h"
#include "ph/TagCode.h"
#include "ph/WeighingController.h"

#include <gtest/gtest.h>

#include "platform/PseudoTerminal.h"
#include "support/OwnPgServer.h"

#include <QSemaphore>
#include <QTest>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <atomic>

using namespace zanto;
using zanto::ph::CarcassEntryController;
using zanto::ph::ChamberOpeningController;
using zanto::ph::TagCode;
using zanto::ph::WeighingController;
using zanto::test::BaseFramework;
using zanto::test::TestDb;

namespace {

// Ids and weights travel as doubles, so every bound number is a float parameter.
db::Param num(const char* n, double v) { return db::Param(QString::fromLatin1(n), db::FieldType::Float, v); }

// One weighing station on the demo day's first opening: the list, its header in edit state, the
// carcass rows and the weighing side, with everything the station would show collected.
struct Estacao {
    // The header query is shared by the list and the items, and through the items by the weighing.
    // Members are destroyed in reverse order, so it outlives all three.
    std::unique_ptr<db::Query> mainTable;
    db::UpdateSql upd;
    std::unique_ptr<ChamberOpeningController> lista;
    std::unique_ptr<CarcassEntryController> itens;
    std::unique_ptr<WeighingController> c;
    // Collected signal texts. avisos gathers the warnings of all three controllers, leitura the
    // reading bar's texts.
    QStringList mensagens, avisos, leitura;
    // Item ids, in order, of each weighing the controller reports stored.
    QList<double> gravadas;
    // Sound codes in the order they were emitted.
    QList<int> sons;

    void abrir(const QString& terminal = QStringLiteral("TESTE"))
    {
        mainTable = std::make_unique<db::Query>(db::kDataBase);
        lista = std::make_unique<ChamberOpeningController>(mainTable.get(), &upd);
        QObject::connect(lista.get(), &ChamberOpeningController::aviso, [this](const QString& t) { avisos << t; });
        // Order matters: lines opened, the demo day set, its openings located, then items
        // generated. If gerarItens fails, the ASSERT leaves abrir with a fatal failure, which
        // Fixture::abrir turns into false.
        lista->abrirLinhas();
        lista->setDataAbate(TestDb::demoDay());
        lista->localizar();
        ASSERT_TRUE(lista->gerarItens());
        // The header stays in edit state for the whole weighing. The first confirmation test
        // checks it is still editing after the stamp.
        mainTable->edit();
        itens = std::make_unique<CarcassEntryController>(mainTable.get(), lista->Q_ValidaRegistroExpedidos);
        QObject::connect(itens.get(), &CarcassEntryController::aviso, [this](const QString& t) { avisos << t; });
        itens->abrirItens();
        c = std::make_unique<WeighingController>(itens.get());
        QObject::connect(c.get(), &WeighingController::mensagem, [this](const QString& t) { mensagens << t; });
        QObject::connect(c.get(), &WeighingController::aviso, [this](const QString& t) { avisos << t; });
        QObject::connect(c.get(), &WeighingController::mensagemLeitura, [this](const QString& t) { leitura << t; });
        QObject::connect(c.get(), &WeighingController::pesagemGravada, [this](double id) { gravadas << id; });
        QObject::connect(c.get(), &WeighingController::som, [this](int s) { sons << s; });
        // The station takes the line's company code, the line's company and a terminal name. The
        // terminal name is stored with each weighing: the first test reads back TESTE.
        c->configurar(lista->Q_LinhaProducao->fieldByName(QStringLiteral("codigo_empresa")).value(), lista->empresaLinha(), terminal);
    }
    db::Query& q() { return *itens->Q_Historico_Abertura_Camara_Item; }
    // Reads a field by row and column index rather than through the current record.
    QVariant item(int row, const char* campo) { return q().fieldValue(row, q().fieldByName(QString::fromLatin1(campo)).index()); }
    // The code the reader would send for this row: the slaughter record id and the half (BANDA)
    // formatted by TagCode.
    QString tag(int row) { return TagCode::format(item(row, "ID_REGISTRO_ABATE").toDouble(), item(row, "BANDA").toInt()); }
    double idHist() { return mainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat(); }
    // Tag, then the half hung: a stable reading.
    void pesar(int row, double bruto)
    {
        // The tag locates the half, then a stable gross reading follows. With pesagemAutomatica
        // this alone stores the half; otherwise btnConfirmaClick is still needed.
        c->processarCodigo(tag(row));
        c->leituraBalanca(bruto, true);
    }
};

struct Fixture {
    // Declared before the station, so the station is destroyed first, while the database is still
    // open.
    std::unique_ptr<BaseFramework> base;
    Estacao e;
    bool abrir(TestDb::Backend b, int carcacas = 2)
    {
        // The plant fails when the backend is not available. carcacas is passed to plantaPh; the
        // outage test asks for 3.
        base = test::plantaPh(b, carcacas);
        if (!base) return false;
        e.abrir();
        // A fatal assertion inside e.abrir only returns from that function, so HasFatalFailure is
        // checked here to report it as false.
        return !::testing::Test::HasFatalFailure();
    }
    db::Database& db() { return base->db(); }
    QVariant gravado(double idItem, const char* coluna)
    {
        // The column name is spliced into the statement; only the item id is bound.
        return db().selectValue(QStringLiteral("SELECT %1 FROM zanto_pec.historico_abertura_camara_item WHERE id_hist_abertura_camara_item = :id")
                                    .arg(QString::fromLatin1(coluna)),
                                {num("id", idItem)});
    }
    int quartos(double idItem)
    {
        // Counts the item's quarters that were not reversed (data_estorno null). The tests expect
        // 3 for each stored half.
        return db().selectValue(QStringLiteral("SELECT count(*) FROM zanto_pcp.quarteio WHERE id_hist_abertura_camara_item = :id AND data_estorno IS NULL"),
                                {num("id", idItem)}).toInt();
    }
    int quartosDaAbertura()
    {
        // The same count over every item of the station's current opening, joined on the item id.
        return db().selectValue(QStringLiteral("SELECT count(*) FROM zanto_pcp.quarteio q, zanto_pec.historico_abertura_camara_item i "
                                               "WHERE i.id_hist_abertura_camara_item = q.id_hist_abertura_camara_item "
                                               "AND i.id_historico_abertura_camara = :h AND q.data_estorno IS NULL"),
                                {num("h", e.idHist())}).toInt();
    }
};

class WeighingControllerTest : public ::testing::TestWithParam<TestDb::Backend> {};

TEST_P(WeighingControllerTest, ConfirmationStoresTheHalfItsQuartersAndStampsTheOpening)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    // A weighing needs an active production order, whose id must then be positive; the no-order
    // test shows the opposite case.
    ASSERT_TRUE(e.c->controlesPesagem());
    EXPECT_GT(e.c->id_tabela_pcp, 0);
    // Starting state: the half has no net weight and the header has no opening stamp.
    ASSERT_TRUE(f.gravado(e.item(0, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble(), "peso_liquido").isNull());
    EXPECT_TRUE(e.mainTable->fieldByName(QStringLiteral("DATA_ABERTURA_CAMARA")).isNull());
    // Opens the weighing, as F1 does on the station.
    e.c->btnAbrirPesagemClick();
    const double id = e.item(1, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble();
    e.pesar(1, 121.35);
    // Tag plus stable reading make the half confirmable. If not, the collected messages say why.
    ASSERT_TRUE(e.c->maquina.confirmavel()) << qPrintable(e.mensagens.join(u'|'));
    EXPECT_EQ(e.leitura.last(), QStringLiteral("Aguardando Pesagem Carcaça..."));
    e.c->btnConfirmaClick();
    EXPECT_TRUE(e.mensagens.isEmpty()) << qPrintable(e.mensagens.join(u'|'));
    EXPECT_TRUE(e.avisos.isEmpty()) << qPrintable(e.avisos.join(u'|'));
    EXPECT_EQ(e.gravadas, QList<double>{id});
    // The two sound codes emitted for the tag and the store, in that order.
    EXPECT_EQ(e.sons, (QList<int>{2, 1}));
    // The species group's tare of company 1.
    EXPECT_NEAR(f.gravado(id, "peso_liquido").toDouble(), 121.35 - 0.85, 1e-9);
    // Gross is the reading as given and tare is 0.85, so the net checked above is 121.35 − 0.85 =
    // 120.50.
    EXPECT_NEAR(f.gravado(id, "peso_bruto").toDouble(), 121.35, 1e-9);
    EXPECT_NEAR(f.gravado(id, "tara").toDouble(), 0.85, 1e-9);
    EXPECT_EQ(f.gravado(id, "tipo_pesagem").toString(), QStringLiteral("B"));
    EXPECT_EQ(f.gravado(id, "nome_terminal").toString(), QStringLiteral("TESTE"));
    EXPECT_EQ(f.gravado(id, "usuario_pesagem").toString().toUpper(), f.db().session().user.toUpper());
    EXPECT_EQ(f.gravado(id, "id_tabela_pcp_tendal").toDouble(), e.c->id_tabela_pcp);
    EXPECT_EQ(f.quartos(id), 3);
    EXPECT_FALSE(e.mainTable->fieldByName(QStringLiteral("DATA_ABERTURA_CAMARA")).isNull());
    EXPECT_FALSE(f.db().selectValue(QStringLiteral("SELECT data_abertura_camara FROM zanto_pec.historico_abertura_camara WHERE id_historico_abertura_camara = :h"),
                                    {num("h", e.idHist())}).isNull());
    // Stamping the opening leaves the header query in edit state.
    EXPECT_EQ(e.mainTable->state(), db::Query::State::Edit);
    EXPECT_EQ(e.leitura.last(), QStringLiteral("Aguardando Leitura da Carcaça..."));
    EXPECT_FALSE(e.c->maquina.confirmavel());
    // The same reading again, or F5, weighs nothing more.
    e.c->leituraBalanca(121.35, true);
    e.c->btnConfirmaClick();
    // Still one weighing: a new store needs a new tag.
    EXPECT_EQ(e.gravadas.size(), 1);
    EXPECT_EQ(f.quartos(id), 3);
    // A second half: its tag is located but the scale must go down first.
    const QDateTime carimbo = e.mainTable->fieldByName(QStringLiteral("DATA_ABERTURA_CAMARA")).asDateTime();
    e.pesar(2, 118);
    EXPECT_FALSE(e.c->maquina.confirmavel());
    // The zero reading stands for the scale emptied. Only after it does 118 make the second half
    // confirmable.
    e.c->leituraBalanca(0, true);
    e.c->leituraBalanca(118, true);
    e.c->btnConfirmaClick();
    EXPECT_EQ(e.gravadas.size(), 2);
    // The second store keeps the first confirmation's stamp.
    EXPECT_EQ(e.mainTable->fieldByName(QStringLiteral("DATA_ABERTURA_CAMARA")).asDateTime(), carimbo);
}

// Right after F1 the reading bar says what the station waits for; closing the weighing empties it.
TEST_P(WeighingControllerTest, OpeningTheWeighingSaysWhatItWaitsFor)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    e.leitura.clear();
    e.c->btnAbrirPesagemClick();
    ASSERT_TRUE(e.c->maquina.aberta());
    ASSERT_FALSE(e.leitura.isEmpty());
    EXPECT_EQ(e.leitura.last(), QStringLiteral("Aguardando Leitura da Carcaça..."));
    // A second F1 closes the weighing and the reading bar is emptied.
    e.c->btnAbrirPesagemClick();
    ASSERT_FALSE(e.c->maquina.aberta());
    EXPECT_EQ(e.leitura.last(), QString());
}

TEST_P(WeighingControllerTest, AutomaticConfirmationWeighsOncePerTag)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    // With automatic weighing, a stable reading stores without F5.
    e.c->pesagemAutomatica = true;
    e.c->btnAbrirPesagemClick();
    e.pesar(0, 120);
    // More stable readings on the same hanging half, and then F5, store nothing more: one weighing
    // and 3 quarters.
    e.c->leituraBalanca(120.5, true);
    e.c->leituraBalanca(119.8, true);
    e.c->btnConfirmaClick();
    EXPECT_EQ(e.gravadas.size(), 1);
    EXPECT_EQ(f.quartosDaAbertura(), 3);
}

// One refused tag: the code to send, whether the weighing is opened first, and the one message
// expected.
struct CasoEtiqueta {
    const char* nome;
    std::function<QString(Estacao&)> codigo;
    bool abrirPesagem;
    const char* mensagem;
};

TEST_P(WeighingControllerTest, RefusedTagsShowTheirMessageAndWeighNothing)
{
    // A good tag is 16 characters. "bad origin" keeps 16 with a 7 as the last character; "short"
    // keeps 15.
    const CasoEtiqueta casos[] = {
        {"weighing closed", [](Estacao& e) { return e.tag(0); }, false, "É Necessário Abrir a Pesagem! "},
        {"carcass of another opening", [](Estacao&) { return TagCode::format(999999, 1); }, true,
         "Registro Abate não localizado para Câmara e Data Abate selecionado!!!"},
        {"bad origin", [](Estacao& e) { return e.tag(0).left(15) + QLatin1Char('7'); }, true, "Código de Barras com Origem (7) Inválida!"},
        {"short", [](Estacao& e) { return e.tag(0).left(15); }, true, "O Código de Barras deve ter 16 posições! "},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A fresh plant for each case, so no case sees another's state. A skip here ends the whole
        // test.
        Fixture f;
        if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
        auto& e = f.e;
        e.c->pesagemAutomatica = true;
        if (caso.abrirPesagem) e.c->btnAbrirPesagemClick();
        // A refused tag leaves the cursor where it was and no tag read. The reading and F5 that
        // follow then store nothing.
        const int linha = e.q().currentRow();
        e.c->processarCodigo(caso.codigo(e));
        EXPECT_EQ(e.mensagens, QStringList{QString::fromUtf8(caso.mensagem)});
        EXPECT_EQ(e.q().currentRow(), linha);
        EXPECT_FALSE(e.c->maquina.leuEtiqueta);
        e.c->leituraBalanca(120, true);
        e.c->btnConfirmaClick();
        EXPECT_TRUE(e.gravadas.isEmpty());
        EXPECT_EQ(f.quartosDaAbertura(), 0);
    }
}

TEST_P(WeighingControllerTest, TareFromTheSpeciesGroupElseTheCompanyDefault)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    // Changes company 1's species group tare, which the next tag takes up.
    f.db().exec(QStringLiteral("UPDATE zanto_pec.tara_grupo_especie SET tara = 1.25 WHERE codigo_empresa = 1"));
    e.c->btnAbrirPesagemClick();
    e.c->processarCodigo(e.tag(0));
    EXPECT_EQ(e.c->valorTara(), std::optional<double>(1.25));
    // Clears the weighing before the next tag. With the group tares deleted, that tag falls back
    // to 0.85, the company default.
    e.c->limparPesagem();
    f.db().exec(QStringLiteral("DELETE FROM zanto_pec.tara_grupo_especie"));
    e.c->processarCodigo(e.tag(1));
    EXPECT_EQ(e.c->valorTara(), std::optional<double>(0.85));
    // A tare the operator cleared weighs the gross.
    e.c->setTara(std::nullopt);
    e.c->leituraBalanca(100, true);
    e.c->btnConfirmaClick();
    ASSERT_EQ(e.gravadas.size(), 1);
    EXPECT_DOUBLE_EQ(f.gravado(e.gravadas[0], "peso_liquido").toDouble(), 100);
}

TEST_P(WeighingControllerTest, AlreadyWeighedHalves)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    e.c->btnAbrirPesagemClick();
    e.pesar(0, 120);
    e.c->btnConfirmaClick();
    ASSERT_EQ(e.gravadas.size(), 1);
    // Its tag read again.
    e.c->processarCodigo(e.tag(0));
    EXPECT_EQ(e.mensagens, QStringList{QStringLiteral("Carcaça já Pesada!")});
    EXPECT_EQ(e.q().currentRow(), 0);
    // Weighed by another station after this one read the rows: the store refuses, nothing is
    // kept, and the row shows what the database holds.
    const double outro = e.item(1, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble();
    e.mensagens.clear();
    // Half 1 is located first, then another station's weight is written behind this station's
    // back.
    e.c->processarCodigo(e.tag(1));
    ASSERT_TRUE(e.c->maquina.leuEtiqueta);
    f.db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET peso_liquido = 99, tipo_pesagem = 'B', nome_terminal = 'OUTRA' "
                               "WHERE id_hist_abertura_camara_item = :i"),
                {num("i", outro)});
    // Half 0's 120 still hangs, so the scale goes to zero before 130 arms half 1.
    e.c->leituraBalanca(0, true);
    e.c->leituraBalanca(130, true);
    e.c->btnConfirmaClick();
    ASSERT_EQ(e.avisos.size(), 1);
    EXPECT_TRUE(e.avisos[0].startsWith(QStringLiteral("Erro ao Executar a pesagem : "))) << qPrintable(e.avisos[0]);
    EXPECT_EQ(e.gravadas.size(), 1);
    EXPECT_EQ(f.gravado(outro, "nome_terminal").toString(), QStringLiteral("OUTRA"));
    EXPECT_DOUBLE_EQ(f.gravado(outro, "peso_liquido").toDouble(), 99);
    EXPECT_EQ(f.quartos(outro), 0);
    // After the refusal the row is reloaded and shows the other station's 99.
    EXPECT_EQ(e.q().fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).asFloat(), outro);
    EXPECT_DOUBLE_EQ(e.q().fieldByName(QStringLiteral("PESO_LIQUIDO")).asFloat(), 99);
    // Confirming a half whose row already shows a weight.
    e.c->maquina.leuEtiqueta = true;
    e.c->maquina.Nova_Pesagem = true;
    e.c->leituraBalanca(130, true);
    e.c->btnConfirmaClick();
    EXPECT_EQ(e.mensagens.last(), QStringLiteral("Carcaça já Pesada, É necessário Fazer o estorno da Mesma!"));
    EXPECT_EQ(e.gravadas.size(), 1);
}

TEST_P(WeighingControllerTest, NoActiveOrderDisablesTheWeighing)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    QList<bool> habilitado;
    QStringList op;
    QObject::connect(e.c.get(), &WeighingController::abrirPesagemHabilitado, [&](bool h) { habilitado << h; });
    QObject::connect(e.c.get(), &WeighingController::ordemProducao, [&](const QString& t) { op << t; });
    e.c->btnAbrirPesagemClick();
    e.c->processarCodigo(e.tag(0));
    // Ends every order's hours, leaving no active order by confirmation time.
    f.db().exec(QStringLiteral("UPDATE zanto_pcp.historico_horas_tabela_pcp SET data_fim = SYSDATE"));
    e.c->leituraBalanca(120, true);
    e.c->btnConfirmaClick();
    EXPECT_TRUE(e.gravadas.isEmpty());
    ASSERT_EQ(e.mensagens.size(), 1);
    EXPECT_TRUE(e.mensagens[0].startsWith(QStringLiteral("Não é possível iniciar/estornar a pesagem! \rNão existe Ordem de Produção Tendal ativa  para a empresa 1 !")))
        << qPrintable(e.mensagens[0]);
    // The order id is reset to 0, the order text emptied, row selection refused, and the button
    // disabled once.
    EXPECT_EQ(e.c->id_tabela_pcp, 0);
    EXPECT_EQ(op.last(), QString());
    EXPECT_FALSE(e.c->selecionarLinha(e.c->linhaAtual()));
    EXPECT_EQ(habilitado, QList<bool>{false});
}

TEST_P(WeighingControllerTest, MaturationChamberWithoutPhRefusesTheFirstWeighing)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    // Marks the opening as maturation in the database.
    f.db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara SET maturacao = 1 WHERE id_historico_abertura_camara = :h"), {num("h", e.idHist())});
    // The edit is cancelled and the openings located again so the header holds the new flag. The
    // same opening is then found and edited again.
    e.mainTable->cancel();
    e.lista->localizar();
    ASSERT_TRUE(e.mainTable->locate(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), {e.idHist()}));
    e.mainTable->edit();
    e.c->btnAbrirPesagemClick();
    e.pesar(0, 120);
    e.c->btnConfirmaClick();
    ASSERT_EQ(e.avisos.size(), 1);
    // The first store of a maturation opening without pH is refused: nothing stored and no stamp,
    // in the query or the database.
    EXPECT_TRUE(e.avisos[0].startsWith(QStringLiteral("Não é possível realizar a abertura da câmara"))) << qPrintable(e.avisos[0]);
    EXPECT_TRUE(e.gravadas.isEmpty());
    EXPECT_EQ(f.quartosDaAbertura(), 0);
    EXPECT_TRUE(e.mainTable->fieldByName(QStringLiteral("DATA_ABERTURA_CAMARA")).isNull());
    EXPECT_TRUE(f.db().selectValue(QStringLiteral("SELECT data_abertura_camara FROM zanto_pec.historico_abertura_camara WHERE id_historico_abertura_camara = :h"),
                                   {num("h", e.idHist())}).isNull());
}

TEST_P(WeighingControllerTest, SlaughterLineWeightMode)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    f.db().exec(QStringLiteral("UPDATE zanto.config_zanto SET utiliza_peso_abate_quarteio = 1"));
    // configurar is called again after the change, so the station reads the configuration anew.
    e.c->configurar(e.lista->Q_LinhaProducao->fieldByName(QStringLiteral("codigo_empresa")).value(), e.lista->empresaLinha(), QStringLiteral("TESTE"));
    e.c->btnAbrirPesagemClick();
    // Not in this opening: nothing stored.
    e.c->processarCodigo(TagCode::format(999999, 1));
    EXPECT_TRUE(e.gravadas.isEmpty());
    for (int row : {0, 1}) {
        // In this mode the tag alone stores the half: no scale reading or F5 is given.
        e.c->processarCodigo(e.tag(row));
        ASSERT_EQ(e.gravadas.size(), row + 1) << qPrintable(e.mensagens.join(u'|') + e.avisos.join(u'|'));
        const double id = e.gravadas.last();
        const QString coluna = e.item(row, "BANDA").toInt() == 1 ? QStringLiteral("peso1") : QStringLiteral("peso2");
        // Half 1's weight is carcaca_pesagem.peso1, any other half's is peso2, reached through the
        // slaughter record of the stored item.
        const double abate = f.db().selectValue(QStringLiteral("SELECT c.%1 FROM zanto_pec.carcaca_pesagem c, zanto_pec.registro_abate r, "
                                                               "zanto_pec.historico_abertura_camara_item i WHERE i.id_hist_abertura_camara_item = :i "
                                                               "AND r.id_registro_abate = i.id_registro_abate AND c.id_carcaca_pesagem = r.id_carcaca_pesagem")
                                                    .arg(coluna),
                                                {num("i", id)}).toDouble();
        EXPECT_NEAR(f.gravado(id, "peso_liquido").toDouble(), abate, 1e-9);
    }
}

TEST_P(WeighingControllerTest, PhFromTheMeter)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    // The meter's packet: value from position 1, 4 characters, 2 decimals, so "0583" becomes 5.83.
    e.c->parametro.PosicaoInicioMedicaoPH = 1;
    e.c->parametro.TamanhoMedicaoPH = 4;
    e.c->parametro.NumeroDecimaisMedicaoPH = 2;
    const double id = e.item(0, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble();
    // With the weighing closed, the pH goes to the current row.
    e.q().moveTo(0);
    // A packet that does not convert is refused and stores nothing.
    e.c->gravarLeituraPH(QStringLiteral("5x8?"));
    EXPECT_EQ(e.mensagens, QStringList{QStringLiteral("Leitura de PH inválida: 5x8?")});
    EXPECT_TRUE(f.gravado(id, "valor_ph").isNull());
    EXPECT_TRUE(e.sons.isEmpty());
    // The trailing carriage return falls outside the 4 characters read.
    e.c->gravarLeituraPH(QStringLiteral("0583\r"));
    EXPECT_NEAR(f.gravado(id, "valor_ph").toDouble(), 5.83, 1e-9);
    EXPECT_EQ(e.sons, QList<int>{1});
}

TEST_P(WeighingControllerTest, ADroppedScaleLinkTakesTheConfirmationAway)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    e.c->btnAbrirPesagemClick();
    e.pesar(0, 120);
    ASSERT_TRUE(e.c->maquina.confirmavel());
    // Losing the scale link takes away a confirmable half.
    e.c->linkBalanca(false);
    EXPECT_FALSE(e.c->maquina.confirmavel());
}

// The server ends the station's session just before a confirmation: the operator sees the
// error, nothing is weighed, and the next confirmation works on the session opened again.
TEST_P(WeighingControllerTest, LostServerSessionFailsOneConfirmationOnly)
{
    // Only a server backend has a session pid to terminate.
    if (GetParam() != TestDb::Backend::Postgres) GTEST_SKIP() << "a server session";
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    e.c->btnAbrirPesagemClick();
    e.pesar(0, 120);
    ASSERT_TRUE(e.c->maquina.confirmavel());
    const QString pid = f.db().selectValue(QStringLiteral("SELECT pg_backend_pid() FROM dual")).toString();
    {
        // Another connection ends the station's session. The block closes that connection again.
        const QString outra = f.base->testDb().openAnother();
        QSqlQuery k(QSqlDatabase::database(outra));
        ASSERT_TRUE(k.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid))) << qPrintable(k.lastError().text());
        k.finish();
        QSqlDatabase::database(outra).close();
    }
    e.c->btnConfirmaClick();
    ASSERT_EQ(e.avisos.size(), 1);
    EXPECT_TRUE(e.avisos[0].startsWith(QStringLiteral("Erro ao Executar a pesagem : "))) << qPrintable(e.avisos[0]);
    EXPECT_TRUE(e.gravadas.isEmpty());
    EXPECT_EQ(f.quartosDaAbertura(), 0);
    EXPECT_TRUE(f.gravado(e.item(0, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble(), "peso_liquido").isNull());
    // The same half, read again.
    e.pesar(0, 120);
    e.c->btnConfirmaClick();
    EXPECT_EQ(e.gravadas.size(), 1) << qPrintable(e.avisos.join(u'|') + e.mensagens.join(u'|'));
    EXPECT_EQ(f.quartosDaAbertura(), 3);
}

// Two stations opened the opening before either weighed: the second one's confirmation finds the
// header stamped by the first, keeps that stamp and stores its own half.
TEST_P(WeighingControllerTest, ASecondStationConfirmsAfterAnotherStampedTheOpening)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    Estacao outra;
    // A second station on the same database, loaded before either one stores anything.
    outra.abrir(QStringLiteral("ESTACAO2"));
    // A fatal assertion in outra.abrir only returned from there.
    if (HasFatalFailure()) return;
    auto& e = f.e;
    const auto carimbo = [&] {
        return f.db().selectValue(QStringLiteral("SELECT data_abertura_camara FROM zanto_pec.historico_abertura_camara WHERE id_historico_abertura_camara = :h"),
                                  {num("h", e.idHist())});
    };
    ASSERT_TRUE(carimbo().isNull());
    // Both open the weighing before either stores, so outra's header was read with no stamp.
    e.c->btnAbrirPesagemClick();
    outra.c->btnAbrirPesagemClick();
    e.pesar(0, 120.75);
    e.c->btnConfirmaClick();
    ASSERT_EQ(e.gravadas.size(), 1) << qPrintable(e.avisos.join(u'|'));
    const QDateTime primeiro = carimbo().toDateTime();
    ASSERT_TRUE(primeiro.isValid());
    const double id = outra.item(1, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble();
    outra.pesar(1, 118.5);
    outra.c->btnConfirmaClick();
    EXPECT_EQ(outra.gravadas, QList<double>{id}) << qPrintable(outra.avisos.join(u'|') + outra.mensagens.join(u'|'));
    EXPECT_TRUE(outra.avisos.isEmpty()) << qPrintable(outra.avisos.join(u'|'));
    EXPECT_EQ(f.quartos(id), 3);
    // The stamp stays the first station's, and outra's header query shows it too.
    EXPECT_EQ(carimbo().toDateTime(), primeiro);
    EXPECT_EQ(outra.mainTable->fieldByName(QStringLiteral("DATA_ABERTURA_CAMARA")).asDateTime(), primeiro);
}

// Two stations read the same tag and confirm at the same moment on their own connections.
TEST_P(WeighingControllerTest, TwoStationsOnTheSameHalfWeighItOnce)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    const QString codigo = f.e.tag(0);
    const double id = f.e.item(0, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble();
    // The main thread's station is emptied, so only the two threads' stations weigh.
    f.e = Estacao{};
    // Each thread opens its own clone of this connection, so the two confirmations run on separate
    // sessions.
    const db::Database::CloneSource fonte = f.db().cloneSource();
    QSemaphore prontos, largada;
    std::atomic<int> sucessos{0}, erros{0};
    QStringList falhas[2];
    // Each station arms its half, releases prontos and waits on largada, so both confirm at once.
    // On an exception prontos is still released, so the main thread does not wait forever.
    auto estacao = [&](int n) {
        try {
            // A thread-scoped database under the default name, so the station built in this thread
            // uses this connection.
            db::Database propria(db::kDataBase, db::Database::Scope::Thread);
            propria.openClone(fonte);
            Estacao e;
            e.abrir(QStringLiteral("ESTACAO%1").arg(n + 1));
            e.c->btnAbrirPesagemClick();
            e.c->processarCodigo(codigo);
            e.c->leituraBalanca(120 + n, true);
            prontos.release();
            largada.acquire();
            e.c->btnConfirmaClick();
            // Tallies stores and warnings across threads. falhas keeps each station's texts for
            // the failure output.
            sucessos += e.gravadas.size();
            erros += e.avisos.size();
            falhas[n] = e.mensagens + e.avisos;
        } catch (const std::exception& x) {
            falhas[n] << QString::fromUtf8(x.what());
            prontos.release();
        }
    };
    std::unique_ptr<QThread> a(QThread::create(estacao, 0)), b(QThread::create(estacao, 1));
    a->start();
    b->start();
    prontos.acquire(2);
    largada.release(2);
    // Waits up to 120000 ms for each station.
    ASSERT_TRUE(a->wait(120000));
    ASSERT_TRUE(b->wait(120000));
    // Exactly one store and one warning. That warning must be the already-weighed message, and the
    // half keeps 3 quarters.
    EXPECT_EQ(sucessos.load(), 1) << qPrintable(falhas[0].join(u'|') + " / " + falhas[1].join(u'|'));
    EXPECT_EQ(erros.load(), 1) << qPrintable(falhas[0].join(u'|') + " / " + falhas[1].join(u'|'));
    // The station that lost is told the half is weighed, not some other failure.
    const QStringList todas = falhas[0] + falhas[1];
    EXPECT_EQ(todas.filter(QStringLiteral("Carcaça já pesada!")).size(), 1) << qPrintable(todas.join(u'|'));
    EXPECT_EQ(f.quartos(id), 3);
}


// A reading the station refuses, or one that fails on the database, is reported and the same
// port hands over the next reading.
TEST_P(WeighingControllerTest, RefusedReadingsLeaveTheirPortListening)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    platform::PseudoTerminal medidor, leitor;
    if (!medidor.abrir() || !leitor.abrir()) GTEST_SKIP() << "no pseudo-terminals";
    auto& p = e.c->parametro;
    // Type "S" with the pseudo-terminals' slave paths as ports: the meter on one, the tag reader
    // on the other. The meter uses the same 4-character, 2-decimal layout.
    p.TipoLeitorPH = QStringLiteral("S");
    p.PortaComunicacaoLeitorPH = medidor.caminhoEscravo();
    p.PosicaoInicioMedicaoPH = 1;
    p.TamanhoMedicaoPH = 4;
    p.NumeroDecimaisMedicaoPH = 2;
    p.TipoLeitor = QStringLiteral("S");
    p.PortaComunicacaoLeitor = leitor.caminhoEscravo();
    ASSERT_TRUE(e.c->ativarLeitorPH());
    ASSERT_TRUE(e.c->ativarLeitor());
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.c->ComPortLeitorPH->isOpen() && e.c->ComPortLeitor->isOpen(); }, 5000));

    const double id = e.item(0, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble();
    e.q().moveTo(0);
    // "1500" reads as 15.00 and is refused as an invalid pH. Nothing is stored and the row is back
    // in browse.
    medidor.escrever("1500\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.avisos.isEmpty(); }, 5000));
    EXPECT_TRUE(e.avisos[0].startsWith(QStringLiteral("Valor de PH inválido!"))) << qPrintable(e.avisos[0]);
    EXPECT_TRUE(f.gravado(id, "valor_ph").isNull());
    EXPECT_EQ(e.q().state(), db::Query::State::Browse);
    // The same port hands over the next packet, which is stored as 5.83.
    medidor.escrever("0583\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.gravado(id, "valor_ph").isNull(); }, 5000)) << qPrintable(e.avisos.join(u'|'));
    EXPECT_NEAR(f.gravado(id, "valor_ph").toDouble(), 5.83, 1e-9);

    // A tag that meets a database failure, then a good one.
    e.c->btnAbrirPesagemClick();
    e.avisos.clear();
    // Renaming the tare table makes the tag's database work fail.
    f.base->testDb().native(QStringLiteral("ALTER TABLE zanto_pec.tara_grupo_especie RENAME TO tara_grupo_especie_x"));
    leitor.escrever((e.tag(1) + QStringLiteral("\r\n")).toLatin1());
    const bool falhou = QTest::qWaitFor([&] { return !e.avisos.isEmpty(); }, 5000);
    // Renamed back before the wait's result is asserted, so a failed wait does not leave the table
    // renamed.
    f.base->testDb().native(QStringLiteral("ALTER TABLE zanto_pec.tara_grupo_especie_x RENAME TO tara_grupo_especie"));
    ASSERT_TRUE(falhou);
    // The failed tag leaves no tag read and no weighing in progress.
    EXPECT_FALSE(e.c->maquina.leuEtiqueta);
    EXPECT_FALSE(e.c->maquina.Pesando);
    // The reader's next packet on the same port locates half 1.
    leitor.escrever((e.tag(1) + QStringLiteral("\r\n")).toLatin1());
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.c->maquina.leuEtiqueta; }, 5000)) << qPrintable(e.avisos.join(u'|') + e.mensagens.join(u'|'));
    EXPECT_EQ(e.q().currentRow(), 1);
    e.c->leituraBalanca(121, true);
    e.c->btnConfirmaClick();
    EXPECT_EQ(e.gravadas, QList<double>{e.item(1, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble()});
}

// Half A was weighed and still hangs when the scale's link drops and comes back; B's tag is read.
// The lost link is no empty scale: B waits for a real reading under the minimum.
TEST_P(WeighingControllerTest, ALostScaleLinkDoesNotArmTheNextHalf)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    e.c->pesagemAutomatica = true;
    e.c->btnAbrirPesagemClick();
    e.pesar(0, 120);
    ASSERT_EQ(e.gravadas.size(), 1);
    // The link drops and comes back while half 0 still hangs at 120.
    e.c->linkBalanca(false);
    e.c->linkBalanca(true);
    const double b = e.item(1, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble();
    // Half 1's tag is read, but 120 is still half 0's weight: the restored link gave no empty
    // reading, so nothing is stored.
    e.pesar(1, 120);
    EXPECT_FALSE(e.c->maquina.confirmavel());
    EXPECT_EQ(e.gravadas.size(), 1);
    EXPECT_TRUE(f.gravado(b, "peso_liquido").isNull());
    // A hangs no more; B goes on.
    e.c->leituraBalanca(0.2, true);
    e.c->leituraBalanca(118.5, true);
    ASSERT_EQ(e.gravadas.size(), 2);
    EXPECT_NEAR(f.gravado(b, "peso_liquido").toDouble(), 118.5 - e.c->tara(), 1e-6);
}

// Frames marked stable whose weight cannot be read come while the half is still going up: with
// automatic weighing nothing is stored until the scale really holds the weight, and the station
// counts them.
TEST_P(WeighingControllerTest, DamagedStableFramesConfirmNothingAndAreCounted)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    // Frame layout: stability character at position 1, with "S" for stable, weight from position 3
    // with 6 characters and 3 decimals. So "S 120000" reads as 120.000.
    devices::TBalanca& b = e.c->objBalanca;
    b.setSeparadorDecimal(u'.');
    b.setPosicaoCaracterEstabilizacao(1);
    b.setCaracterPesoEstavel(QStringLiteral("S"));
    b.setPosicaoInicioPeso(3);
    b.setTamanhoPeso(6);
    b.setCasasDecimaisPeso(3);
    b.setUtilizaEstabilizacaoBalanca(1);
    QList<QPair<int, bool>> contagens;
    QObject::connect(e.c.get(), &WeighingController::quadrosBalanca, [&](int n, bool ultimo) { contagens.append({n, ultimo}); });
    e.c->pesagemAutomatica = true;
    e.c->btnAbrirPesagemClick();
    const double id = e.item(0, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble();
    e.c->processarCodigo(e.tag(0));
    // A stable zero, two moving frames, three stable frames whose weight cannot be read, then a
    // moving frame.
    for (const char* quadro : {"S 000000", "M 040000", "M 080000", "S -99999", "S ABCDEF", "S 08A000", "M 100000"})
        e.c->processarLeituraBalanca(QString::fromLatin1(quadro));
    EXPECT_TRUE(e.gravadas.isEmpty());
    EXPECT_FALSE(e.c->maquina.confirmavel());
    // Each damaged stable frame raises the count with the flag true (1, 2, 3). The readable frame
    // that follows reports the same total, 3, with the flag false.
    EXPECT_EQ(contagens, (QList<QPair<int, bool>>{{1, true}, {2, true}, {3, true}, {3, false}}));
    // The first readable stable weight stores the half with gross 120.
    e.c->processarLeituraBalanca(QStringLiteral("S 120000"));
    ASSERT_EQ(e.gravadas, QList<double>{id}) << qPrintable(e.mensagens.join(u'|'));
    EXPECT_NEAR(f.gravado(id, "peso_bruto").toDouble(), 120.0, 1e-9);
}

// A tag read while another tag's message is still open waits for it, and is then located as a
// whole: it is not wiped by the end of the first one.
TEST_P(WeighingControllerTest, ATagReadDuringAnotherTagsMessageWaitsForIt)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    e.c->btnAbrirPesagemClick();
    const QString boa = e.tag(1);
    bool dentro = false;
    // The message box runs the event loop: the reader's next packet arrives inside it.
    QObject::connect(e.c.get(), &WeighingController::mensagem, [&] {
        // Only the first message sends the nested tag, otherwise each message would send one
        // again.
        if (dentro) return;
        dentro = true;
        e.c->processarCodigo(boa);
        // Inside the first tag's message, the nested tag is not yet taken.
        EXPECT_FALSE(e.c->maquina.leuEtiqueta);
    });
    e.c->processarCodigo(TagCode::format(999999, 1));
    // Once the first tag is done, the waiting tag is located as a whole on row 1.
    EXPECT_TRUE(e.c->maquina.leuEtiqueta);
    EXPECT_EQ(e.q().currentRow(), 1);
    EXPECT_EQ(e.leitura.last(), QStringLiteral("Aguardando Pesagem Carcaça..."));
    e.c->leituraBalanca(119, true);
    e.c->btnConfirmaClick();
    EXPECT_EQ(e.gravadas, QList<double>{e.item(1, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble()});
}

// A screen that shows the station's message without a loop of its own says when it opens and
// closes: a tag read meanwhile waits, and closing the message hands it over, located as a whole.
TEST_P(WeighingControllerTest, ATagReadWhileTheMessageIsOpenWaitsForItsClosing)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    // This screen reports the message opened, so the station holds later tags until
    // mensagemFechada.
    QObject::connect(e.c.get(), &WeighingController::mensagem, [&] { e.c->mensagemAberta(); });
    e.c->btnAbrirPesagemClick();
    e.c->processarCodigo(TagCode::format(999999, 1));
    ASSERT_EQ(e.mensagens.size(), 1);
    e.c->processarCodigo(e.tag(1));
    EXPECT_FALSE(e.c->maquina.leuEtiqueta);
    EXPECT_NE(e.q().currentRow(), 1);

    // Closing the message hands over the held tag.
    e.c->mensagemFechada();
    EXPECT_TRUE(e.c->maquina.leuEtiqueta);
    EXPECT_EQ(e.q().currentRow(), 1);
    EXPECT_EQ(e.leitura.last(), QStringLiteral("Aguardando Pesagem Carcaça..."));
    e.c->leituraBalanca(119, true);
    e.c->btnConfirmaClick();
    EXPECT_EQ(e.gravadas, QList<double>{e.item(1, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble()});
    // A closing without an open message changes nothing.
    e.c->mensagemFechada();
    EXPECT_EQ(e.gravadas.size(), 1);
}

// While weighing, a meter's pH goes to the half its tag located; after a refused tag it is not
// written over the half before, which has its own pH.
TEST_P(WeighingControllerTest, WhileWeighingAPhGoesOnlyToTheLocatedHalf)
{
    Fixture f;
    if (!f.abrir(GetParam())) GTEST_SKIP() << "backend not available";
    auto& e = f.e;
    // Same meter layout: "0583" becomes 5.83 and "0612" becomes 6.12.
    e.c->parametro.PosicaoInicioMedicaoPH = 1;
    e.c->parametro.TamanhoMedicaoPH = 4;
    e.c->parametro.NumeroDecimaisMedicaoPH = 2;
    e.c->pesagemAutomatica = true;
    e.c->btnAbrirPesagemClick();
    const double a = e.item(0, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble();
    const double b = e.item(1, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble();
    const QString tagB = e.tag(1);
    e.c->processarCodigo(e.tag(0));
    // Half a's tag was read, so its pH goes to half a, and the stable 120 then stores it.
    e.c->gravarLeituraPH(QStringLiteral("0583"));
    e.c->leituraBalanca(120, true);
    ASSERT_EQ(e.gravadas, QList<double>{a});
    e.c->leituraBalanca(0, true);
    // The next half's tag is refused: its pH has no half to go to.
    e.mensagens.clear();
    e.c->processarCodigo(TagCode::format(999999, 1));
    // After the refused tag the pH is refused with a second message, and half a keeps 5.83.
    e.c->gravarLeituraPH(QStringLiteral("0612"));
    EXPECT_NEAR(f.gravado(a, "valor_ph").toDouble(), 5.83, 1e-9);
    ASSERT_EQ(e.mensagens.size(), 2);
    EXPECT_EQ(e.mensagens[1], QStringLiteral("Leia a etiqueta da carcaça antes da leitura do PH! A leitura não foi gravada."));
    // Read again, the tag locates the half, which takes the pH.
    e.c->processarCodigo(tagB);
    e.c->gravarLeituraPH(QStringLiteral("0612"));
    // Only half b takes 6.12.
    EXPECT_NEAR(f.gravado(b, "valor_ph").toDouble(), 6.12, 1e-9);
    EXPECT_NEAR(f.gravado(a, "valor_ph").toDouble(), 5.83, 1e-9);
}

// The database server stops in the middle of a shift and comes back: the station shows the lost
// link, reconnects by itself, reloads its rows and weighs the next halves, none lost or doubled.
TEST(WeighingOutageTest, TheStationCarriesOnAfterTheServerComesBack)
{
    // A server of the test's own, so halting it leaves the shared server alone.
    test::OwnPgServer servidor;
    if (servidor.url().isEmpty()) {
        if (TestDb::postgresRequired()) FAIL() << "cannot start a PostgreSQL server of the test's own: " << servidor.error().toStdString();
        GTEST_SKIP() << "cannot start a PostgreSQL server of the test's own";
    }
    const QByteArray compartilhado = qgetenv("ZANTO_TEST_PG_URL");
    // The environment points at the test's server only while planting, then is restored for the
    // other tests.
    qputenv("ZANTO_TEST_PG_URL", servidor.url().toUtf8());
    Fixture f;
    const bool aberto = f.abrir(TestDb::Backend::Postgres, 3);
    qputenv("ZANTO_TEST_PG_URL", compartilhado);
    ASSERT_TRUE(aberto);
    auto& e = f.e;
    QList<bool> lampada;
    QObject::connect(e.c.get(), &WeighingController::lampada, [&](int dispositivo, bool acesa) {
        // Keeps only the database lamp's states.
        if (dispositivo == WeighingController::LampadaBanco) lampada << acesa;
    });
    e.c->pesagemAutomatica = true;
    e.c->btnAbrirPesagemClick();
    const double id0 = e.item(0, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble();
    const double id1 = e.item(1, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble();
    const double id2 = e.item(2, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble();
    const QString tag1 = e.tag(1), tag2 = e.tag(2);
    e.pesar(0, 120);
    ASSERT_EQ(e.gravadas, QList<double>{id0});
    // The scale is emptied so the next half can arm.
    e.c->leituraBalanca(0, true);

    // The server goes away while half 1 is read and weighed.
    ASSERT_TRUE(servidor.halt());
    e.c->processarCodigo(tag1);
    e.c->leituraBalanca(119, true);
    e.c->btnConfirmaClick();
    EXPECT_EQ(e.gravadas, QList<double>{id0});
    EXPECT_FALSE(e.avisos.isEmpty());
    ASSERT_FALSE(lampada.isEmpty());
    EXPECT_FALSE(lampada.last());
    ASSERT_TRUE(servidor.resume());
    // Waits up to 30000 ms for the station to reconnect by itself and light the lamp again. Its
    // rows must be open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lampada.isEmpty() && lampada.last(); }, 30000)) << qPrintable(e.avisos.join(u'|'));
    ASSERT_TRUE(e.q().active());

    // The half that failed is read again, lifted and hung back; the next one goes as usual.
    e.avisos.clear();
    e.mensagens.clear();
    // Half 1 is read again, lifted and hung at 119, which stores it. The scale is emptied, then
    // half 2's tag and 117 store that half.
    e.c->processarCodigo(tag1);
    e.c->leituraBalanca(0, true);
    e.c->leituraBalanca(119, true);
    e.c->leituraBalanca(0, true);
    e.c->processarCodigo(tag2);
    e.c->leituraBalanca(117, true);
    EXPECT_EQ(e.gravadas, (QList<double>{id0, id1, id2})) << qPrintable(e.avisos.join(u'|') + e.mensagens.join(u'|'));
    for (double id : {id0, id1, id2}) EXPECT_EQ(f.quartos(id), 3) << id;
    // Three halves with 3 quarters each give 9. None is lost or stored twice.
    EXPECT_EQ(f.quartosDaAbertura(), 9);
    EXPECT_NEAR(f.gravado(id1, "peso_liquido").toDouble(), 119 - e.c->tara(), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Backends, WeighingControllerTest, ZANTO_BACKENDS);

} // namespace
