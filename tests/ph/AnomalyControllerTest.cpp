#include "PhTestSupport.h"
#include "ph/AnomalyController.h"
#include "ph/CarcassEntryController.h"
#include "ph/ChamberOpeningController.h"

#include <gtest/gtest.h>

#include <QTest>
#include <tuple>

using namespace zanto;
using zanto::ph::AnomalyController;
using zanto::ph::CarcassEntryController;
using zanto::ph::ChamberOpeningController;
using zanto::test::BaseFramework;
using zanto::test::TestDb;

namespace {

db::Param num(const char* n, double v) { return db::Param(QString::fromLatin1(n), db::FieldType::Float, v); }

// The first opening of the demo day (four carcasses per chamber: eight halves in it), its
// halves read by the entry controller and the anomalies of its current half.
struct Anomalias {
    std::unique_ptr<BaseFramework> base;
    std::unique_ptr<db::Query> mainTable;
    db::UpdateSql upd;
    std::unique_ptr<ChamberOpeningController> lista;
    std::unique_ptr<CarcassEntryController> itens;
    std::unique_ptr<AnomalyController> c;
    QStringList avisos, erros;
    QList<int> progresso;
    int progressoMaximo = -1;

    void abrir(TestDb::Backend b, int utilizaBanda)
    {
        base = test::plantaPh(b, 4);
        if (!base) return;
        db().exec(QStringLiteral("UPDATE zanto_pec.parametros SET utiliza_desclassificacao_banda = :u"), {num("u", utilizaBanda)});
        mainTable = std::make_unique<db::Query>(db::kDataBase);
        lista = std::make_unique<ChamberOpeningController>(mainTable.get(), &upd);
        lista->abrirLinhas();
        lista->setDataAbate(TestDb::demoDay());
        lista->localizar();
        ASSERT_TRUE(lista->gerarItens());
        mainTable->edit();
        itens = std::make_unique<CarcassEntryController>(mainTable.get(), lista->Q_ValidaRegistroExpedidos);
        c = std::make_unique<AnomalyController>(itens.get());
        QObject::connect(c.get(), &AnomalyController::aviso, [this](const QString& t) { avisos << t; });
        QObject::connect(c.get(), &AnomalyController::erro, [this](const QString& t) { erros << t; });
        QObject::connect(c.get(), &AnomalyController::progressoIniciado, [this](int m) { progressoMaximo = m; });
        QObject::connect(c.get(), &AnomalyController::progresso, [this](int v) { progresso << v; });
        itens->abrirItens();
        ASSERT_EQ(q().recordCount(), 8);
        c->lerParametros(lista->Q_LinhaProducao->fieldByName(QStringLiteral("codigo_empresa")).value());
        ASSERT_EQ(c->utilizaDesclassificacaoBanda(), utilizaBanda);
        c->abrirAnomaliasDaLinhaAtual();
    }
    db::Database& db() { return base->db(); }
    db::Query& q() { return *itens->Q_Historico_Abertura_Camara_Item; }
    QVariant item(int row, const char* campo) { return q().fieldValue(row, q().fieldByName(QString::fromLatin1(campo)).index()); }
    double idItem(int row) { return item(row, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble(); }
    int linhaDo(double id)
    {
        for (int r = 0; r < q().recordCount(); ++r)
            if (idItem(r) == id) return r;
        return -1;
    }
    // A row of the given carcass and band.
    int linha(double registro, int banda)
    {
        for (int r = 0; r < q().recordCount(); ++r)
            if (item(r, "ID_REGISTRO_ABATE").toDouble() == registro && item(r, "BANDA").toInt() == banda) return r;
        return -1;
    }
    // The first carcass of the opening with both halves in it.
    double carcacaInteira()
    {
        for (int r = 0; r < q().recordCount(); ++r)
            if (linha(item(r, "ID_REGISTRO_ABATE").toDouble(), 1) >= 0 && linha(item(r, "ID_REGISTRO_ABATE").toDouble(), 2) >= 0)
                return item(r, "ID_REGISTRO_ABATE").toDouble();
        return 0;
    }
    void irPara(int row) { q().moveTo(row); c->abrirAnomaliasDaLinhaAtual(); }
    void marcar(const QList<int>& rows)
    {
        for (int r : rows) itens->alternarSelecionado(r);
    }
    // Anomalies stored for a carcass, as "band:motive:point" sorted.
    QStringList gravadas(double registro)
    {
        db::Query a(db::kDataBase);
        a.sql() << QStringLiteral("SELECT banda, motivo_desclassificacao, ponto_controle, resultado_classificacao, manual FROM zanto_pec.historico_anomalia")
                << QStringLiteral(" WHERE id_registro_abate = :r ORDER BY banda, motivo_desclassificacao");
        a.paramByName(QStringLiteral("r")).setAsFloat(registro);
        a.open();
        QStringList out;
        for (a.first(); !a.eof(); a.next()) {
            EXPECT_EQ(a.field(3).asString(), QStringLiteral("NE"));
            EXPECT_EQ(a.field(4).asInteger(), 1);
            out << a.field(0).asString() + QLatin1Char(':') + a.field(1).asString() + QLatin1Char(':') + a.field(2).asString();
        }
        return out;
    }
    QString status(double registro, int banda)
    {
        return db().selectValue(QStringLiteral("SELECT resultado_classificacao FROM zanto_pec.historico_abertura_camara_item "
                                               "WHERE id_registro_abate = :r AND banda = :b AND id_historico_abertura_camara = :h"),
                                {num("r", registro), num("b", banda), num("h", mainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat())})
            .toString();
    }
    QString statusCarcaca(double registro)
    {
        return db().selectValue(QStringLiteral("SELECT resultado_classificacao FROM zanto_pec.registro_abate WHERE id_registro_abate = :r"),
                                {num("r", registro)}).toString();
    }
    QStringList motivosOferecidos()
    {
        db::Query m(db::kDataBase);
        m.sql() << c->sqlMotivos();
        m.open();
        QStringList out;
        for (m.first(); !m.eof(); m.next()) out << m.field(0).asString();
        out.sort();
        return out;
    }
};

class AnomalyControllerTest : public ::testing::TestWithParam<TestDb::Backend> {};

TEST(AnomalyBandTest, BandTextAndNumber)
{
    EXPECT_EQ(AnomalyController::textoBanda(1, 0), QStringLiteral("AB"));
    EXPECT_EQ(AnomalyController::textoBanda(2, 0), QStringLiteral("AB"));
    EXPECT_EQ(AnomalyController::textoBanda(1, 1), QStringLiteral("A"));
    EXPECT_EQ(AnomalyController::textoBanda(2, 1), QStringLiteral("B"));
    EXPECT_EQ(AnomalyController::textoBanda(QVariant(), 1), QStringLiteral("B"));
    EXPECT_EQ(AnomalyController::bandaNumerica(QStringLiteral("A")), 1);
    EXPECT_EQ(AnomalyController::bandaNumerica(QStringLiteral("B")), 2);
    EXPECT_EQ(AnomalyController::bandaNumerica(QStringLiteral("AB")), 0);
}

// Adding to the current half: stored once per motive with the chosen point, the half (or the
// whole carcass without anomalies per band) reclassified, the rows back on the same half.
TEST_P(AnomalyControllerTest, AddingToTheCurrentHalfRecordsEachMotiveOnceAndReclassifies)
{
    for (int utilizaBanda : {1, 0}) {
        SCOPED_TRACE(utilizaBanda);
        Anomalias a;
        a.abrir(GetParam(), utilizaBanda);
        ZANTO_REQUIRE_DB(a.base);
        const double reg = a.carcacaInteira();
        ASSERT_GT(reg, 0);
        const int rowB = a.linha(reg, 2);
        const double idB = a.idItem(rowB);
        a.irPara(rowB);
        EXPECT_EQ(a.status(reg, 2), QStringLiteral("NR"));
        const QString banda = utilizaBanda ? QStringLiteral("B") : QStringLiteral("AB");

        ASSERT_TRUE(a.c->adicionar({QStringLiteral("HEM"), QStringLiteral("CONT")}, false));
        EXPECT_EQ(a.gravadas(reg), (QStringList{banda + QStringLiteral(":CONT:CAM"), banda + QStringLiteral(":HEM:CAM")}));
        EXPECT_EQ(a.c->Q_HistoricoAnomalia->recordCount(), 2);
        EXPECT_EQ(a.c->Q_HistoricoAnomalia->fieldByName(QStringLiteral("descricao_ponto_controle")).asString(), QStringLiteral("CÂMARA"));
        // The rows were read again and stand on the same half, which shows its new status.
        EXPECT_EQ(a.q().fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).asFloat(), idB);
        EXPECT_EQ(a.q().fieldByName(QStringLiteral("RESULTADO_CLASSIFICACAO")).asString(), QStringLiteral("NE"));
        EXPECT_EQ(a.status(reg, 2), QStringLiteral("NE"));
        // Per band, the other half keeps its status; per carcass, it is disqualified too.
        EXPECT_EQ(a.status(reg, 1), utilizaBanda ? QStringLiteral("NR") : QStringLiteral("NE"));
        EXPECT_EQ(a.statusCarcaca(reg), QStringLiteral("NE"));

        // A motive already recorded is not recorded twice; the point follows the radio choice.
        a.c->setPontoControle(QStringLiteral("PH"));
        ASSERT_TRUE(a.c->adicionar({QStringLiteral("HEM"), QStringLiteral("ABS")}, false));
        EXPECT_EQ(a.gravadas(reg), (QStringList{banda + QStringLiteral(":ABS:PH"), banda + QStringLiteral(":CONT:CAM"),
                                                banda + QStringLiteral(":HEM:CAM")}));
        EXPECT_TRUE(a.erros.isEmpty());
    }
}

// The motive choice offers active motives of the chosen point not yet recorded for the half.
TEST_P(AnomalyControllerTest, MotiveChoiceFollowsPointActivityAndWhatIsRecorded)
{
    Anomalias a;
    a.abrir(GetParam(), 1);
    ZANTO_REQUIRE_DB(a.base);
    a.db().exec(QStringLiteral("UPDATE zanto_pec.motivo_desclassificacao SET ativo = NULL WHERE sigla = 'CONT'"));
    a.db().exec(QStringLiteral("UPDATE zanto_pec.motivo_desclassificacao SET ativo = 0 WHERE sigla = 'FRAT'"));
    const double reg = a.carcacaInteira();
    a.irPara(a.linha(reg, 1));
    EXPECT_EQ(a.motivosOferecidos(), (QStringList{QStringLiteral("ABS"), QStringLiteral("CONT"), QStringLiteral("HEM")}));
    a.c->setPontoControle(QStringLiteral("PH"));
    EXPECT_EQ(a.motivosOferecidos(), (QStringList{QStringLiteral("ABS"), QStringLiteral("PHA")}));
    ASSERT_TRUE(a.c->adicionar({QStringLiteral("ABS")}, false));
    EXPECT_EQ(a.motivosOferecidos(), QStringList{QStringLiteral("PHA")});
    // The other half still has it to offer.
    a.irPara(a.linha(reg, 2));
    EXPECT_EQ(a.motivosOferecidos(), (QStringList{QStringLiteral("ABS"), QStringLiteral("PHA")}));
}

// Removing runs the classification again: the half gets back the status its pH gives.
TEST_P(AnomalyControllerTest, RemovingAnAnomalyReclassifiesTheHalf)
{
    Anomalias a;
    a.abrir(GetParam(), 1);
    ZANTO_REQUIRE_DB(a.base);
    const double reg = a.carcacaInteira();
    a.irPara(a.linha(reg, 1));
    a.itens->gravarPH(a.linha(reg, 1), 5.6);
    a.irPara(a.linha(reg, 1));
    EXPECT_EQ(a.status(reg, 1), QStringLiteral("EX"));
    ASSERT_TRUE(a.c->adicionar({QStringLiteral("HEM"), QStringLiteral("CONT")}, false));
    EXPECT_EQ(a.status(reg, 1), QStringLiteral("NE"));
    ASSERT_TRUE(a.c->Q_HistoricoAnomalia->locate(QStringLiteral("MOTIVO_DESCLASSIFICACAO"), {QStringLiteral("HEM")}));
    ASSERT_TRUE(a.c->excluir(false));
    EXPECT_EQ(a.gravadas(reg), QStringList{QStringLiteral("A:CONT:CAM")});
    EXPECT_EQ(a.status(reg, 1), QStringLiteral("NE"));
    ASSERT_TRUE(a.c->excluir(false));
    EXPECT_TRUE(a.gravadas(reg).isEmpty());
    EXPECT_EQ(a.status(reg, 1), QStringLiteral("EX"));
    EXPECT_EQ(a.statusCarcaca(reg), QStringLiteral("EX"));
    EXPECT_EQ(a.q().fieldByName(QStringLiteral("RESULTADO_CLASSIFICACAO")).asString(), QStringLiteral("EX"));
    EXPECT_EQ(a.c->Q_HistoricoAnomalia->recordCount(), 0);
}

// Marked halves: per band every marked half takes the motive; per carcass only a marked half A
// records it, once for the whole carcass. Removal takes the motive off every marked half.
TEST_P(AnomalyControllerTest, MarkedHalvesFollowTheBandRule)
{
    for (int utilizaBanda : {1, 0}) {
        SCOPED_TRACE(utilizaBanda);
        Anomalias a;
        a.abrir(GetParam(), utilizaBanda);
        ZANTO_REQUIRE_DB(a.base);
        // Both halves of one carcass and only half B of another.
        const double inteira = a.carcacaInteira();
        double soB = 0;
        for (int r = 0; r < a.q().recordCount() && soB == 0; ++r)
            if (a.item(r, "BANDA").toInt() == 2 && a.item(r, "ID_REGISTRO_ABATE").toDouble() != inteira) soB = a.item(r, "ID_REGISTRO_ABATE").toDouble();
        ASSERT_GT(soB, 0);
        // Current row unmarked: the marks, not the current half, decide.
        int livre = -1;
        for (int r = 0; r < a.q().recordCount() && livre < 0; ++r)
            if (a.item(r, "ID_REGISTRO_ABATE").toDouble() != inteira && a.item(r, "ID_REGISTRO_ABATE").toDouble() != soB) livre = r;
        const double regLivre = a.item(livre, "ID_REGISTRO_ABATE").toDouble();
        a.marcar({a.linha(inteira, 1), a.linha(inteira, 2), a.linha(soB, 2)});
        a.irPara(livre);
        const double idLivre = a.idItem(livre);
        ASSERT_TRUE(a.c->variosSelecionados());
        ASSERT_TRUE(a.c->adicionar({QStringLiteral("HEM")}, true));
        // The reload loses the marks and comes back to the remembered half.
        EXPECT_TRUE(a.itens->selecionados().isEmpty());
        EXPECT_EQ(a.q().fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).asFloat(), idLivre);
        if (utilizaBanda) {
            EXPECT_EQ(a.gravadas(inteira), (QStringList{QStringLiteral("A:HEM:CAM"), QStringLiteral("B:HEM:CAM")}));
            EXPECT_EQ(a.gravadas(soB), QStringList{QStringLiteral("B:HEM:CAM")});
            EXPECT_EQ(a.status(soB, 2), QStringLiteral("NE"));
        } else {
            EXPECT_EQ(a.gravadas(inteira), QStringList{QStringLiteral("AB:HEM:CAM")});
            EXPECT_TRUE(a.gravadas(soB).isEmpty());
            // Neither half is offered the motive again.
            a.irPara(a.linha(inteira, 2));
            EXPECT_FALSE(a.motivosOferecidos().contains(QStringLiteral("HEM")));
            a.irPara(a.linha(inteira, 1));
            EXPECT_FALSE(a.motivosOferecidos().contains(QStringLiteral("HEM")));
        }
        EXPECT_TRUE(a.gravadas(regLivre).isEmpty());
        EXPECT_EQ(a.status(inteira, 1), QStringLiteral("NE"));
        EXPECT_EQ(a.status(inteira, 2), QStringLiteral("NE"));
        EXPECT_EQ(a.progressoMaximo, -1); // three marks: no progress shown

        // The same marks again; a carcass not marked keeps the motive.
        a.irPara(livre);
        ASSERT_TRUE(a.c->adicionar({QStringLiteral("HEM")}, false));
        a.marcar({a.linha(inteira, 1), a.linha(inteira, 2), a.linha(soB, 2)});
        a.irPara(a.linha(inteira, 1));
        ASSERT_TRUE(a.c->Q_HistoricoAnomalia->locate(QStringLiteral("MOTIVO_DESCLASSIFICACAO"), {QStringLiteral("HEM")}));
        ASSERT_TRUE(a.c->excluir(true));
        EXPECT_TRUE(a.gravadas(inteira).isEmpty());
        EXPECT_TRUE(a.gravadas(soB).isEmpty());
        EXPECT_EQ(a.gravadas(regLivre).size(), 1);
        EXPECT_EQ(a.status(inteira, 1), QStringLiteral("NR"));
        EXPECT_EQ(a.status(inteira, 2), QStringLiteral("NR"));
        EXPECT_TRUE(a.erros.isEmpty());
    }
}

// One mark is not a bulk operation; more than a handful show their progress.
TEST_P(AnomalyControllerTest, OneMarkIsNoBulkAndManyMarksReportProgress)
{
    Anomalias a;
    a.abrir(GetParam(), 1);
    ZANTO_REQUIRE_DB(a.base);
    a.marcar({3});
    EXPECT_FALSE(a.c->variosSelecionados());
    a.marcar({0, 1, 2, 4, 5, 6});
    EXPECT_TRUE(a.c->variosSelecionados());
    ASSERT_TRUE(a.c->adicionar({QStringLiteral("FRAT")}, true));
    EXPECT_EQ(a.progressoMaximo, 7);
    EXPECT_EQ(a.progresso, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(a.db().selectValue(QStringLiteral("SELECT count(*) FROM zanto_pec.historico_anomalia WHERE motivo_desclassificacao = 'FRAT'")).toInt(), 7);
}

// A shipped or deboned half takes no anomaly and the bulk stops there; removing one from a
// shipped half is allowed.
TEST_P(AnomalyControllerTest, ShippedOrDebonedHalfRefusesAdditionButNotRemoval)
{
    struct Caso { int expedido, cancelado; const char* aviso; };
    const Caso casos[] = {{1, 0, "Operação não permitida! Carcaça já foi Expedida!"},
                          {0, 1, "Operação não permitida! Carcaça já foi Desossada ou Cancelada no Sistema!"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.aviso);
        Anomalias a;
        a.abrir(GetParam(), 1);
        ZANTO_REQUIRE_DB(a.base);
        const double reg = a.carcacaInteira();
        const double idA = a.idItem(a.linha(reg, 1));
        a.db().exec(QStringLiteral("INSERT INTO zanto_pcp.lote_entrada (id_lote_entrada, codigo_empresa, expedido, cancelado) VALUES (9001, 1, :e, :c)"),
                    {num("e", k.expedido), num("c", k.cancelado)});
        a.db().exec(QStringLiteral("INSERT INTO zanto_pcp.quarteio (id_quarteio, id_registro_abate, banda, peca, origem, id_hist_abertura_camara_item, "
                                   "id_lote_entrada) VALUES (9001, :r, 1, 1, 'H', :i, 9001)"),
                    {num("r", reg), num("i", idA)});
        a.db().exec(QStringLiteral("INSERT INTO zanto_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, motivo_desclassificacao, "
                                   "resultado_classificacao, ponto_controle, banda, manual) VALUES (9001, :r, 'CONT', 'NE', 'CAM', 'A', 1)"),
                    {num("r", reg)});
        a.irPara(a.linhaDo(idA));
        EXPECT_FALSE(a.c->adicionar({QStringLiteral("HEM")}, false));
        EXPECT_EQ(a.avisos, QStringList{QString::fromUtf8(k.aviso)});
        ASSERT_EQ(a.erros.size(), 1);
        EXPECT_TRUE(a.erros[0].startsWith(QStringLiteral("Erro ")));
        EXPECT_EQ(a.gravadas(reg), QStringList{QStringLiteral("A:CONT:CAM")});
        EXPECT_EQ(a.c->Q_HistoricoAnomalia->state(), db::Query::State::Browse);

        // In a bulk the halves before the refused one keep theirs, the ones after get none.
        a.avisos.clear();
        a.erros.clear();
        const double outra = a.item(0, "ID_REGISTRO_ABATE").toDouble() == reg ? a.item(2, "ID_REGISTRO_ABATE").toDouble()
                                                                              : a.item(0, "ID_REGISTRO_ABATE").toDouble();
        const int rowOutra = a.linha(outra, 1);
        const int rowA = a.linhaDo(idA), rowB = a.linha(reg, 2);
        a.marcar({rowOutra, rowA, rowB});
        const bool outraAntes = rowOutra < rowA;
        EXPECT_FALSE(a.c->adicionar({QStringLiteral("HEM")}, true));
        EXPECT_EQ(a.avisos.size(), 1);
        EXPECT_EQ(a.gravadas(outra).size(), outraAntes ? 1 : 0);
        EXPECT_EQ(a.gravadas(reg), QStringList{QStringLiteral("A:CONT:CAM")});

        a.irPara(a.linhaDo(idA));
        ASSERT_EQ(a.c->Q_HistoricoAnomalia->recordCount(), 1);
        EXPECT_TRUE(a.c->excluir(false));
        EXPECT_TRUE(a.gravadas(reg).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, AnomalyControllerTest, ZANTO_BACKENDS);

} // namespace

// The bulk operations of the screen go one marked half a turn, with their progress; a cancel
// stops between two halves: each half has all the chosen motives or none, the halves done stay
// done, and the rows are read again.
TEST_P(AnomalyControllerTest, BulkOperationsReportProgressAndACancelStopsBetweenHalves)
{
    struct Caso {
        const char* nome;
        bool excluir;
        int cancelarApos; // progress signals before the cancel; -1: none
    };
    const Caso casos[] = {{"adding to every half", false, -1},
                          {"adding cancelled after three halves", false, 3},
                          {"removing from every half", true, -1},
                          {"removing cancelled after two halves", true, 2}};
    const QStringList motivos = {QStringLiteral("FRAT"), QStringLiteral("HEM")};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Anomalias a;
        a.abrir(GetParam(), 1);
        ZANTO_REQUIRE_DB(a.base);
        const QList<int> todas = {0, 1, 2, 3, 4, 5, 6, 7};
        // Each half's anomalies: the motives it has of the chosen ones.
        auto daMeia = [&](int row) {
            const QString banda = AnomalyController::textoBanda(a.item(row, "BANDA"), 1) + QLatin1Char(':');
            QStringList m;
            for (const QString& g : a.gravadas(a.item(row, "ID_REGISTRO_ABATE").toDouble()))
                if (g.startsWith(banda)) m << g.section(u':', 1, 1);
            return m;
        };
        QList<double> ordem;
        for (int r : todas) ordem << a.idItem(r);
        if (caso.excluir) {
            a.marcar(todas);
            ASSERT_TRUE(a.c->adicionar(motivos, true));
        }
        a.marcar(todas);
        ASSERT_EQ(a.itens->selecionados().size(), 8);
        a.irPara(5);
        const double lembrado = a.idItem(5);
        // The anomaly removed is the current one of the current half.
        if (caso.excluir) ASSERT_TRUE(a.c->Q_HistoricoAnomalia->locate(QStringLiteral("MOTIVO_DESCLASSIFICACAO"), {QStringLiteral("HEM")}));
        a.progresso.clear();
        a.progressoMaximo = -1;
        QList<std::tuple<int, int, bool>> fins;
        QObject::connect(a.c.get(), &AnomalyController::loteTerminado, [&](int f, int t, bool c) { fins << std::make_tuple(f, t, c); });
        QObject::connect(a.c.get(), &AnomalyController::progresso, [&](int v) {
            if (v == caso.cancelarApos) a.c->cancelarLote();
        });
        ASSERT_TRUE(caso.excluir ? a.c->iniciarExcluirEmLote() : a.c->iniciarAdicionarEmLote(motivos));
        EXPECT_TRUE(a.c->loteEmAndamento());
        // Nothing is done before the event loop turns: the screen shows its dialog first.
        EXPECT_TRUE(a.progresso.isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fins.isEmpty(); }, 30000));
        EXPECT_FALSE(a.c->loteEmAndamento());
        const int feitos = caso.cancelarApos < 0 ? 8 : caso.cancelarApos;
        EXPECT_EQ(fins, (QList<std::tuple<int, int, bool>>{std::make_tuple(feitos, 8, caso.cancelarApos >= 0)}));
        EXPECT_EQ(a.progressoMaximo, 8);
        QList<int> esperado;
        for (int i = 1; i <= feitos; ++i) esperado << i;
        EXPECT_EQ(a.progresso, esperado);
        EXPECT_TRUE(a.erros.isEmpty()) << a.erros.join(u'\n').toStdString();
        // The rows were read again and the current half is the one before the operation.
        EXPECT_TRUE(a.itens->selecionados().isEmpty());
        EXPECT_EQ(a.q().fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).asFloat(), lembrado);
        for (int i = 0; i < ordem.size(); ++i) {
            SCOPED_TRACE(i);
            const QStringList tem = daMeia(a.linhaDo(ordem[i]));
            const bool tratada = i < feitos;
            QStringList esperadas;
            if (caso.excluir) esperadas = tratada ? QStringList{QStringLiteral("FRAT")} : motivos;
            else if (tratada) esperadas = motivos;
            EXPECT_EQ(tem, esperadas);
        }
        // One bulk operation at a time; a cancel with none running does nothing.
        a.c->cancelarLote();
        EXPECT_FALSE(a.c->loteEmAndamento());
    }
}
