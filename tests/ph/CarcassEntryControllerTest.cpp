/*
 * Exercises CarcassEntryController, which records pH, weight checks and selection marks on the
 * halves of one chamber opening, against SQLite and Postgres. The Detalhe fixture builds the plant
 * database and lists the demo day's openings with ChamberOpeningController. It then leaves the
 * first header in edit and opens the controller's item query on that header, sharing the list's
 * Q_ValidaRegistroExpedidos query. Each test drives the controller through row indexes, then
 * checks three things: what the database holds (read directly), what the cached rows show, and
 * which texts arrived on the aviso signal. Table-driven saving cases run once per backend; the
 * other tests cover bounds, reloads, marks, colours, stale rows, two stations and permissions.
 */
#include "PhTestSupport.h"
#include "ph/CarcassEntryController.h"
#include "ph/ChamberOpeningController.h"

#include <gtest/gtest.h>

#include <QColor>
#include <cmath>
#include <limits>

using namespace zanto;
using zanto::ph::CarcassEntryController;
using zanto::ph::ChamberOpeningController;
using zanto::test::BaseFramework;
using zanto::test::TestDb;

namespace {

// Every id, flag and pH passes to SQL through this as a Float parameter, so integer keys are bound
// as doubles on both backends.
db::Param num(const char* n, double v) { return db::Param(QString::fromLatin1(n), db::FieldType::Float, v); }

// Refusal texts the controller emits through aviso, compared verbatim; a change of wording in the
// controller must be mirrored here.
const QString kExpedida = QStringLiteral("Operação não permitida! Carcaça já foi Expedida!");
const QString kDesossada = QStringLiteral("Operação não permitida! Carcaça já foi Desossada ou Cancelada no Sistema!");
const QString kQuarteada = QStringLiteral("Operação não permitida! Carcaça já foi quarteada ou conferida a pesagem!");
const QString kPhInvalido = QStringLiteral("Valor de PH inválido! Informe um valor entre 0.00 e 14.00.");

// The first opening of the demo day with its halves created, its header in edit state as the
// list leaves it, and the carcass entry on it.
struct Detalhe {
    // Null when plantaPh cannot reach the backend; abrir then returns at once and ZANTO_REQUIRE_DB
    // in each test stops before anything else touches the fixture.
    std::unique_ptr<BaseFramework> base;
    // The opening header query, shared by the list controller and the carcass entry controller, so
    // both see the same cursor and edit state.
    std::unique_ptr<db::Query> mainTable;
    db::UpdateSql upd;
    std::unique_ptr<ChamberOpeningController> lista;
    std::unique_ptr<CarcassEntryController> c;
    // Collects every aviso text the controller emits, from the connection made before the items
    // are first opened.
    QStringList avisos;

    // Order matters: the list must find and generate the items before preparar can change them.
    // After preparar the list is searched again and the same header relocated by id, so that the
    // header and items are read after the database change. The aviso connection is made before
    // abrirItens so warnings raised while loading are kept.
    void abrir(TestDb::Backend b, const std::function<void(Detalhe&)>& preparar = nullptr)
    {
        base = test::plantaPh(b);
        if (!base) return;
        mainTable = std::make_unique<db::Query>(db::kDataBase);
        lista = std::make_unique<ChamberOpeningController>(mainTable.get(), &upd);
        lista->abrirLinhas();
        lista->setDataAbate(TestDb::demoDay());
        lista->localizar();
        ASSERT_TRUE(lista->gerarItens());
        if (preparar) {
            preparar(*this);
            // The id is taken before localizar, which reopens the list and may leave the cursor on
            // a different header.
            const double id = idHist();
            lista->localizar();
            ASSERT_TRUE(mainTable->locate(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), {id}));
        }
        // The header is put in edit as the list leaves it; several tests check it is still in Edit
        // after a row is saved.
        mainTable->edit();
        c = std::make_unique<CarcassEntryController>(mainTable.get(), lista->Q_ValidaRegistroExpedidos);
        QObject::connect(c.get(), &CarcassEntryController::aviso, [this](const QString& t) { avisos << t; });
        c->abrirItens();
        ASSERT_GE(q().recordCount(), 2);
    }
    db::Database& db() { return base->db(); }
    db::Query& q() { return *c->Q_Historico_Abertura_Camara_Item; }
    double idHist() { return mainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat(); }
    // Reads a cached value by row and column index rather than through the current record, so
    // checking rows does not rely on where the cursor stands.
    QVariant item(int row, const char* campo) { return q().fieldValue(row, q().fieldByName(QString::fromLatin1(campo)).index()); }
    double idItem(int row) { return item(row, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble(); }
    // Reads the stored column straight from the database, bypassing the query cache; the column
    // name is spliced into the SQL text, so only fixed names are passed.
    QVariant gravado(double idItem, const char* coluna)
    {
        return db().selectValue(QStringLiteral("SELECT %1 FROM zanto_pec.historico_abertura_camara_item WHERE id_hist_abertura_camara_item = :id")
                                    .arg(QString::fromLatin1(coluna)),
                                {num("id", idItem)});
    }
    QVariant cabecalhoGravado(const char* coluna)
    {
        return db().selectValue(QStringLiteral("SELECT %1 FROM zanto_pec.historico_abertura_camara WHERE id_historico_abertura_camara = :id")
                                    .arg(QString::fromLatin1(coluna)),
                                {num("id", idHist())});
    }
    // The first item of the opening as the database orders them.
    double primeiroItem()
    {
        // The lowest key is used as "the first item" because row order in the query follows
        // LOTE_SEQ_BANDA, not the key.
        return db().selectValue(QStringLiteral("SELECT min(id_hist_abertura_camara_item) FROM zanto_pec.historico_abertura_camara_item "
                                               "WHERE id_historico_abertura_camara = :id"),
                                {num("id", idHist())}).toDouble();
    }
    // Rows can change position after a reload, so tests find a half by its key each time; -1 when
    // the key is no longer in the query.
    int linhaDo(double idItem)
    {
        for (int r = 0; r < q().recordCount(); ++r)
            if (this->idItem(r) == idItem) return r;
        return -1;
    }
    // A quarter of the half in a lot with the given flags; reversed when estornado.
    void quartear(double idItem, int expedido, int cancelado, bool estornado = false)
    {
        // Both inserts use the fixed key 9001, so a second call on the same database would reuse
        // them. The quarter copies id_registro_abate and banda from the given half, and
        // data_estorno is SYSDATE for a reversed quarter and NULL otherwise.
        db().exec(QStringLiteral("INSERT INTO zanto_pcp.lote_entrada (id_lote_entrada, codigo_empresa, expedido, cancelado) VALUES (9001, 1, :e, :c)"),
                  {num("e", expedido), num("c", cancelado)});
        db().exec(QStringLiteral("INSERT INTO zanto_pcp.quarteio (id_quarteio, id_registro_abate, banda, peca, origem, id_hist_abertura_camara_item, "
                                 "id_lote_entrada, data_estorno) SELECT 9001, id_registro_abate, banda, 1, 'H', id_hist_abertura_camara_item, 9001, %1 "
                                 "FROM zanto_pec.historico_abertura_camara_item WHERE id_hist_abertura_camara_item = :i")
                      .arg(estornado ? QStringLiteral("SYSDATE") : QStringLiteral("NULL")),
                  {num("i", idItem)});
    }
    // The other half of a row's carcass, by its key.
    double parceiro(double idItem)
    {
        return db().selectValue(QStringLiteral("SELECT p.id_hist_abertura_camara_item FROM zanto_pec.historico_abertura_camara_item p, "
                                               "zanto_pec.historico_abertura_camara_item i WHERE i.id_hist_abertura_camara_item = :i "
                                               "AND p.id_registro_abate = i.id_registro_abate AND p.banda <> i.banda"),
                                {num("i", idItem)}).toDouble();
    }
};

class CarcassEntryControllerTest : public ::testing::TestWithParam<TestDb::Backend> {};

// --- saving a row ---------------------------------------------------------------------------------

struct CasoGravacao {
    const char* nome;
    std::function<void(Detalhe&)> preparar;   // on the database, before the rows are read
    std::function<void(Detalhe&, int row)> alterar;
    QString aviso;                             // empty: accepted
    std::function<void(Detalhe&, double idItem)> verificar;
};
// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const CasoGravacao& c, std::ostream* os) { *os << c.nome; }

void gravarPh(Detalhe& d, int row, double v) { d.c->gravarPH(row, v); }

// Each entry runs once per backend through GravacaoTest; an entry with an empty aviso must finish
// without any warning.
const CasoGravacao kGravacao[] = {
    {"FirstPhStampsCollectionStartAndEnd", nullptr, [](Detalhe& d, int r) { gravarPh(d, r, 5.85); }, {},
     [](Detalhe& d, double id) {
         EXPECT_DOUBLE_EQ(d.gravado(id, "valor_ph").toDouble(), 5.85);
         // The first pH on the opening stamps both collection times on the in-memory header at
         // once.
         EXPECT_FALSE(d.mainTable->fieldByName(QStringLiteral("DATA_INICIO_COLETA")).isNull());
         EXPECT_FALSE(d.mainTable->fieldByName(QStringLiteral("DATA_FIM_COLETA")).isNull());
         // The stamps are saved with the header before the next row.
         d.c->gravarPH(d.linhaDo(id) == 0 ? 1 : 0, 6.0);
         EXPECT_FALSE(d.cabecalhoGravado("data_inicio_coleta").isNull());
         EXPECT_FALSE(d.cabecalhoGravado("data_fim_coleta").isNull());
         EXPECT_EQ(d.mainTable->state(), db::Query::State::Edit);
     }},
    {"FirstPhKeepsAnEarlierCollectionStart",
     [](Detalhe& d) {
         // A start time already stored before the rows are read must survive the first pH; only
         // the end time is filled.
         d.db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara SET data_inicio_coleta = :d WHERE id_historico_abertura_camara = :id"),
                     {db::Param(QStringLiteral("d"), db::FieldType::DateTime, QDateTime(QDate(2026, 12, 14), QTime(7, 30))), num("id", d.idHist())});
     },
     [](Detalhe& d, int r) { gravarPh(d, r, 5.7); }, {},
     [](Detalhe& d, double) {
         EXPECT_EQ(d.mainTable->fieldByName(QStringLiteral("DATA_INICIO_COLETA")).asDateTime(), QDateTime(QDate(2026, 12, 14), QTime(7, 30)));
         EXPECT_FALSE(d.mainTable->fieldByName(QStringLiteral("DATA_FIM_COLETA")).isNull());
     }},
    {"ChangingAnExistingPhStampsNothing",
     [](Detalhe& d) { d.db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET valor_ph = 5.5 WHERE id_hist_abertura_camara_item = :i"), {num("i", d.primeiroItem())}); },
     [](Detalhe& d, int r) { gravarPh(d, r, 6.2); }, {},
     [](Detalhe& d, double id) {
         EXPECT_DOUBLE_EQ(d.gravado(id, "valor_ph").toDouble(), 6.2);
         EXPECT_TRUE(d.mainTable->fieldByName(QStringLiteral("DATA_INICIO_COLETA")).isNull());
         EXPECT_TRUE(d.mainTable->fieldByName(QStringLiteral("DATA_FIM_COLETA")).isNull());
     }},
    {"PhOfAShippedHalfRefused", [](Detalhe& d) { d.quartear(d.primeiroItem(), 1, 0); }, [](Detalhe& d, int r) { gravarPh(d, r, 6.0); },
     kExpedida, nullptr},
    {"PhOfADebonedHalfRefused", [](Detalhe& d) { d.quartear(d.primeiroItem(), 0, 1); }, [](Detalhe& d, int r) { gravarPh(d, r, 6.0); },
     kDesossada, nullptr},
    {"PhOfAHalfQuarteredInStockAccepted", [](Detalhe& d) { d.quartear(d.primeiroItem(), 0, 0); }, [](Detalhe& d, int r) { gravarPh(d, r, 6.0); }, {},
     [](Detalhe& d, double id) { EXPECT_DOUBLE_EQ(d.gravado(id, "valor_ph").toDouble(), 6.0); }},
    {"WeightAloneWritesBackThePhTheTableHolds", nullptr,
     [](Detalhe& d, int r) {
         // Another station stores a pH after this one read the rows.
         d.db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET valor_ph = 6.1 WHERE id_hist_abertura_camara_item = :i"), {num("i", d.idItem(r))});
         // Only PESO_LIQUIDO is edited on the stale row; after the post, both the database and the
         // row must show the 6.1 written meanwhile, not the null this station read.
         d.q().moveTo(r);
         d.q().edit();
         d.q().fieldByName(QStringLiteral("PESO_LIQUIDO")).setValue(251.5);
         d.q().post();
     },
     {},
     [](Detalhe& d, double id) {
         EXPECT_DOUBLE_EQ(d.gravado(id, "valor_ph").toDouble(), 6.1);
         EXPECT_DOUBLE_EQ(d.item(d.linhaDo(id), "VALOR_PH").toDouble(), 6.1);
     }},
    {"WeightCheckMarksThePartnerHalf", nullptr, [](Detalhe& d, int r) { EXPECT_TRUE(d.c->alterarConferir(r, true)); }, {},
     [](Detalhe& d, double id) {
         // Ticking the weight check writes 1 on this half and on its partner; unticking writes 0
         // on both.
         EXPECT_EQ(d.gravado(id, "conferir_pesagem").toInt(), 1);
         const double p = d.parceiro(id);
         ASSERT_GT(p, 0);
         EXPECT_EQ(d.gravado(p, "conferir_pesagem").toInt(), 1);
         // Unticking clears both again.
         EXPECT_TRUE(d.c->alterarConferir(d.linhaDo(id), false));
         EXPECT_EQ(d.gravado(id, "conferir_pesagem").toInt(), 0);
         EXPECT_EQ(d.gravado(p, "conferir_pesagem").toInt(), 0);
     }},
    {"WeightCheckRefusedOnAQuarteredCarcass", [](Detalhe& d) { d.quartear(d.primeiroItem(), 0, 0); },
     [](Detalhe& d, int r) { EXPECT_FALSE(d.c->alterarConferir(r, true)); }, kQuarteada, nullptr},
    {"WeightCheckRefusedOnACheckedWeighing",
     [](Detalhe& d) {
         // A checked weighing row for banda 2 of the same carcass also refuses the check with the
         // same kQuarteada text.
         d.db().exec(QStringLiteral("INSERT INTO zanto_pec.carcaca_pesagem_conferencia (id_carcaca_pesagem_conferencia, id_registro_abate, banda, peso) "
                                    "SELECT 9101, id_registro_abate, 2, 120 FROM zanto_pec.historico_abertura_camara_item WHERE id_hist_abertura_camara_item = :i"),
                     {num("i", d.primeiroItem())});
     },
     [](Detalhe& d, int r) { EXPECT_FALSE(d.c->alterarConferir(r, true)); }, kQuarteada, nullptr},
    {"WeightCheckAllowedWhenTheQuarterWasReversed", [](Detalhe& d) { d.quartear(d.primeiroItem(), 0, 0, true); },
     [](Detalhe& d, int r) { EXPECT_TRUE(d.c->alterarConferir(r, true)); }, {},
     [](Detalhe& d, double id) { EXPECT_EQ(d.gravado(id, "conferir_pesagem").toInt(), 1); }},
};

class GravacaoTest : public ::testing::TestWithParam<std::tuple<TestDb::Backend, CasoGravacao>> {};

// Shared driver for kGravacao: the first item's stored pH and its partner's weight check are read
// before alterar, so a refusal can be shown to change nothing.
TEST_P(GravacaoTest, RowSavingRules)
{
    const auto& [backend, caso] = GetParam();
    Detalhe d;
    d.abrir(backend, caso.preparar);
    ZANTO_REQUIRE_DB(d.base);
    const double id = d.primeiroItem();
    const int row = d.linhaDo(id);
    ASSERT_GE(row, 0);
    const QVariant phAntes = d.gravado(id, "valor_ph");
    const QVariant conferirAntes = d.gravado(d.parceiro(id), "conferir_pesagem");
    // Accepted path: no warning may be raised, then the case checks its own results.
    if (caso.aviso.isEmpty()) {
        caso.alterar(d, row);
        EXPECT_TRUE(d.avisos.isEmpty()) << d.avisos.join(QLatin1Char('|')).toStdString();
        if (caso.verificar) caso.verificar(d, id);
        return;
    }
    // A refusal may or may not throw db::Abort; either way, exactly one aviso with the expected
    // text must have been raised.
    try {
        caso.alterar(d, row);
    } catch (const db::Abort&) {
    }
    EXPECT_EQ(d.avisos, QStringList{caso.aviso});
    // After a refusal the item query is back in Browse with nothing pending, and neither the
    // stored row nor the cached row nor the partner differs from before.
    EXPECT_EQ(d.q().state(), db::Query::State::Browse);
    EXPECT_EQ(d.gravado(id, "valor_ph"), phAntes);
    EXPECT_EQ(d.item(d.linhaDo(id), "VALOR_PH").isNull(), phAntes.isNull());
    EXPECT_EQ(d.item(d.linhaDo(id), "CONFERIR_PESAGEM").toInt(), 0);
    EXPECT_EQ(d.gravado(id, "conferir_pesagem").toInt(), 0);
    EXPECT_EQ(d.gravado(d.parceiro(id), "conferir_pesagem"), conferirAntes);
    EXPECT_FALSE(d.q().updatesPending());
    // A refused pH must not stamp the end of collection on the header.
    EXPECT_TRUE(d.mainTable->fieldByName(QStringLiteral("DATA_FIM_COLETA")).isNull());
}

// Crosses both backends with every case; backendName expects a plain backend param, so one is
// built from the tuple's first element and the case index, and the case name is appended after an
// underscore.
INSTANTIATE_TEST_SUITE_P(Casos, GravacaoTest,
                         ::testing::Combine(::testing::Values(TestDb::Backend::Sqlite, TestDb::Backend::Postgres), ::testing::ValuesIn(kGravacao)),
                         [](const auto& info) {
                             return test::backendName(::testing::TestParamInfo<TestDb::Backend>(std::get<0>(info.param), info.index))
                                    + std::string("_") + std::get<1>(info.param).nome;
                         });

// The shipped quarter on the first item is set up in preparar; with MATURACAO changed on the
// header, saving a pH on another half must post the header first, and the list's single refusal
// aborts the row as well.
TEST_P(CarcassEntryControllerTest, RefusedHeaderSaveRefusesTheRow)
{
    Detalhe d;
    d.abrir(GetParam(), [](Detalhe& x) { x.quartear(x.primeiroItem(), 1, 0); });
    ZANTO_REQUIRE_DB(d.base);
    QStringList avisosLista;
    QObject::connect(d.lista.get(), &ChamberOpeningController::aviso, [&](const QString& t) { avisosLista << t; });
    d.mainTable->fieldByName(QStringLiteral("MATURACAO")).setValue(1);
    // The row is taken away from the quartered half, so any refusal comes from the header save and
    // not from the row's own check.
    const int row = d.linhaDo(d.primeiroItem()) == 0 ? 1 : 0;
    const double id = d.idItem(row);
    EXPECT_THROW(d.c->gravarPH(row, 6.0), db::Abort);
    EXPECT_EQ(avisosLista.size(), 1);
    // Neither the database nor the cached row gets the pH, and the item query is left in Browse
    // with nothing pending.
    EXPECT_TRUE(d.gravado(id, "valor_ph").isNull());
    EXPECT_EQ(d.q().state(), db::Query::State::Browse);
    EXPECT_TRUE(d.item(d.linhaDo(id), "VALOR_PH").isNull());
    EXPECT_FALSE(d.q().updatesPending());
    // The header keeps the change being edited.
    EXPECT_EQ(d.mainTable->state(), db::Query::State::Edit);
    EXPECT_EQ(d.mainTable->fieldByName(QStringLiteral("MATURACAO")).asInteger(), 1);
    // Only the in-memory header holds 1; the stored value is still 0.
    EXPECT_EQ(d.cabecalhoGravado("maturacao").toInt(), 0);
}

// --- pH bounds -----------------------------------------------------------------------------------------

TEST_P(CarcassEntryControllerTest, PhOutsideTheBoundsOrNotANumberNeverReachesTheTable)
{
    Detalhe d;
    d.abrir(GetParam());
    ZANTO_REQUIRE_DB(d.base);
    const double id = d.idItem(0);
    struct Valor { QVariant v; bool aceito; QVariant gravado; };
    const Valor valores[] = {
        {QStringLiteral("abc"), false, {}},
        {-0.01, false, {}},
        {14.01, false, {}},
        {std::numeric_limits<double>::quiet_NaN(), false, {}},
        {QStringLiteral("6,25"), true, 6.25},
        {0.0, true, 0.0},
        {14.0, true, 14.0},
        {QStringLiteral(""), true, {}},
    };
    for (const Valor& v : valores) {
        SCOPED_TRACE(v.v.toString().toStdString());
        // The stored value before each try is the baseline for refusals, since earlier accepted
        // values change it as the loop goes on.
        const QVariant antes = d.gravado(id, "valor_ph");
        d.avisos.clear();
        // The row is looked up again each pass because an accepted pH reloads the items.
        const int row = d.linhaDo(id);
        try {
            d.c->gravarPH(row, v.v);
        } catch (const db::Abort&) {
        }
        // Both paths must leave the item query in Browse.
        EXPECT_EQ(d.q().state(), db::Query::State::Browse);
        if (!v.aceito) {
            EXPECT_EQ(d.avisos, QStringList{kPhInvalido});
            // A refused value leaves both the stored and the cached pH as they were, including
            // nullness.
            EXPECT_EQ(d.gravado(id, "valor_ph"), antes);
            EXPECT_EQ(d.item(d.linhaDo(id), "VALOR_PH").isNull(), antes.isNull());
            if (!antes.isNull()) {
                EXPECT_DOUBLE_EQ(d.item(d.linhaDo(id), "VALOR_PH").toDouble(), antes.toDouble());
            }
            continue;
        }
        EXPECT_TRUE(d.avisos.isEmpty());
        const QVariant g = d.gravado(id, "valor_ph");
        EXPECT_EQ(g.isNull(), v.gravado.isNull());
        if (!v.gravado.isNull()) {
            EXPECT_DOUBLE_EQ(g.toDouble(), v.gravado.toDouble());
        }
    }
}

// --- position and reload ----------------------------------------------------------------------------

TEST_P(CarcassEntryControllerTest, PhChangeReloadsTheClassificationAndKeepsTheRow)
{
    // The last row starts with classification NR. A new pH reloads the items exactly once, returns
    // the cursor to the same key and shows the classification the database derived. It also clears
    // BookMark.
    Detalhe d;
    d.abrir(GetParam());
    ZANTO_REQUIRE_DB(d.base);
    const int row = d.q().recordCount() - 1;
    const double id = d.idItem(row);
    EXPECT_EQ(d.item(row, "RESULTADO_CLASSIFICACAO").toString(), QStringLiteral("NR"));
    int recargas = 0;
    QObject::connect(d.c.get(), &CarcassEntryController::itensRecarregados, [&] { ++recargas; });
    d.c->gravarPH(row, 5.9);
    EXPECT_EQ(recargas, 1);
    EXPECT_EQ(d.q().fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).asFloat(), id);
    // What the database derived from the pH is now on the row.
    EXPECT_EQ(d.q().fieldByName(QStringLiteral("RESULTADO_CLASSIFICACAO")).asString(), d.gravado(id, "resultado_classificacao").toString());
    EXPECT_NE(d.q().fieldByName(QStringLiteral("RESULTADO_CLASSIFICACAO")).asString(), QStringLiteral("NR"));
    EXPECT_TRUE(d.c->BookMark.isNull());

    // Posting the same pH again does not reload.
    d.c->gravarPH(d.q().currentRow(), 5.9);
    EXPECT_EQ(recargas, 1);

    // A kept row that is gone leaves the query open on its first row.
    d.c->guardarPosicao();
    d.db().exec(QStringLiteral("DELETE FROM zanto_pec.historico_abertura_camara_item WHERE id_hist_abertura_camara_item = :i"), {num("i", id)});
    d.c->reabrirNaPosicao(d.q());
    EXPECT_TRUE(d.q().active());
    EXPECT_EQ(d.q().currentRow(), 0);
}

// Each row's LOTE_SEQ_BANDA ends with "-" and its banda, SELECIONADO starts at 0, SIGLA_DESTINO is
// filled, and rows come in string order of LOTE_SEQ_BANDA.
TEST_P(CarcassEntryControllerTest, RowsCarryTheirComputedColumns)
{
    Detalhe d;
    d.abrir(GetParam());
    ZANTO_REQUIRE_DB(d.base);
    QStringList chaves;
    for (int r = 0; r < d.q().recordCount(); ++r) {
        const QString chave = d.item(r, "LOTE_SEQ_BANDA").toString();
        EXPECT_TRUE(chave.endsWith(QLatin1Char('-') + QString::number(d.item(r, "BANDA").toInt()))) << chave.toStdString();
        EXPECT_EQ(d.item(r, "SELECIONADO").toInt(), 0);
        EXPECT_FALSE(d.item(r, "SIGLA_DESTINO").toString().isEmpty());
        chaves << chave;
    }
    QStringList ordenadas = chaves;
    ordenadas.sort();
    EXPECT_EQ(chaves, ordenadas);
}

// --- selection marks, weight-check column, drawing ---------------------------------------------------

TEST_P(CarcassEntryControllerTest, BulkMarksStayInMemory)
{
    // Marks are only in memory. marcas spells each row's SELECIONADO as a digit; for n = 5,
    // alternado is "10101" and inverso "01010". Inverting after marking all gives all zeros.
    Detalhe d;
    d.abrir(GetParam());
    ZANTO_REQUIRE_DB(d.base);
    const int n = d.q().recordCount();
    auto marcas = [&] {
        QString s;
        for (int r = 0; r < n; ++r) s += QString::number(d.item(r, "SELECIONADO").toInt());
        return s;
    };
    const QString todos = QString(n, QLatin1Char('1')), nenhum = QString(n, QLatin1Char('0'));
    QString alternado;
    for (int r = 0; r < n; ++r) alternado += r % 2 ? QLatin1Char('0') : QLatin1Char('1');
    QString inverso;
    for (QChar ch : alternado) inverso += ch == QLatin1Char('1') ? QLatin1Char('0') : QLatin1Char('1');

    struct Passo { const char* nome; std::function<void()> acao; QString esperado; };
    const Passo passos[] = {
        {"mark all", [&] { d.c->marcarTodos(); }, todos},
        {"invert all marked", [&] { d.c->inverterSelecao(); }, nenhum},
        {"tick every other", [&] { for (int r = 0; r < n; r += 2) d.c->alternarSelecionado(r); }, alternado},
        {"invert some marked", [&] { d.c->inverterSelecao(); }, inverso},
        {"unmark all", [&] { d.c->desmarcarTodos(); }, nenhum},
        {"mark all again", [&] { d.c->marcarTodos(); }, todos},
    };
    // Counts halves with no pH and no weight check; it must stay the same after every step,
    // showing that no mark reaches the table.
    const QString tabela = QStringLiteral("SELECT count(*) FROM zanto_pec.historico_abertura_camara_item WHERE id_historico_abertura_camara = :id "
                                          "AND valor_ph IS NULL AND NVL(conferir_pesagem, 0) = 0");
    const int intactas = d.db().selectValue(tabela, {num("id", d.idHist())}).toInt();
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        p.acao();
        EXPECT_EQ(marcas(), p.esperado);
        // After each bulk step the controller's flags are back to their resting values, nothing is
        // pending, and phEditavel is false exactly on marked rows.
        EXPECT_FALSE(d.c->v_selecionando_registros);
        EXPECT_TRUE(d.c->atualizandoPH);
        EXPECT_FALSE(d.c->SelecionandoRegistro);
        EXPECT_FALSE(d.q().updatesPending());
        EXPECT_EQ(d.db().selectValue(tabela, {num("id", d.idHist())}).toInt(), intactas);
        for (int r = 0; r < n; ++r) EXPECT_EQ(d.c->phEditavel(r), d.item(r, "SELECIONADO").toInt() != 1);
    }
    // After the last step every row is marked, so selecionados returns n keys.
    EXPECT_EQ(d.c->selecionados().size(), n);
    // A reload forgets the marks.
    d.c->abrirItens();
    // abrirItens rereads the rows, and every mark is lost.
    EXPECT_EQ(marcas(), nenhum);
}

// Ticking a mark changes only the cached row and emits no reload; the next pH reloads once, and
// the reload drops the mark.
TEST_P(CarcassEntryControllerTest, TickingAMarkDoesNotReloadAndTheNextPhDoes)
{
    Detalhe d;
    d.abrir(GetParam());
    ZANTO_REQUIRE_DB(d.base);
    int recargas = 0;
    QObject::connect(d.c.get(), &CarcassEntryController::itensRecarregados, [&] { ++recargas; });
    d.c->alternarSelecionado(1);
    EXPECT_EQ(recargas, 0);
    EXPECT_EQ(d.item(1, "SELECIONADO").toInt(), 1);
    EXPECT_FALSE(d.c->SelecionandoRegistro);
    d.c->gravarPH(0, 6.3);
    EXPECT_EQ(recargas, 1);
    EXPECT_TRUE(d.c->selecionados().isEmpty());
}

TEST_P(CarcassEntryControllerTest, WeightCheckColumnAndRowColours)
{
    struct Bloqueio { QVariant valor; bool mostra; };
    // The weight-check column shows only for 2, whether it arrives as int or double; null, 0, 1
    // and 3 hide it.
    for (const Bloqueio& b : {Bloqueio{QVariant(), false}, Bloqueio{0, false}, Bloqueio{1, false}, Bloqueio{2, true}, Bloqueio{2.0, true},
                              Bloqueio{3, false}})
        EXPECT_EQ(CarcassEntryController::mostraConferir(b.valor), b.mostra) << b.valor.toString().toStdString();

    Detalhe d;
    d.abrir(GetParam());
    ZANTO_REQUIRE_DB(d.base);
    // For each cursor position, only the current row gets the fixed background and white text;
    // every other row gets an invalid QVariant, so the view keeps its default colours.
    for (int atual = 0; atual < d.q().recordCount(); ++atual) {
        d.q().moveTo(atual);
        for (int r = 0; r < d.q().recordCount(); ++r) {
            if (r == atual) {
                EXPECT_EQ(d.c->corFundo(r).value<QColor>(), QColor(0x0A, 0x24, 0x6A));
                EXPECT_EQ(d.c->corTexto(r).value<QColor>(), QColor(Qt::white));
            } else {
                EXPECT_FALSE(d.c->corFundo(r).isValid());
                EXPECT_FALSE(d.c->corTexto(r).isValid());
            }
        }
    }
}

// Another station worked a half after this one read the rows. Whatever this station then does to
// its stale row writes only what it changed: the other station's work stays. When both changed
// the same column, this station is told, the row shows what is stored, and nothing is overwritten.
TEST_P(CarcassEntryControllerTest, AStaleRowNeverOverwritesAnotherStationsWork)
{
    // outraDigitaPh makes the other station also store pH 6.4. A phEsperado of 0 means the stored
    // pH must be null, and conflito expects db::Abort plus one warning.
    struct Caso {
        const char* nome;
        bool outraDigitaPh;
        std::function<void(Detalhe&, int)> acao;
        double phEsperado;      // stored afterwards
        int conferirEsperado;
        bool conflito;
    };
    // Trace: a pH on a half only weighed elsewhere stores 5.9; a check there stores 1 with pH
    // null. A mark touches nothing, so 6.4 stays. A check on a half with the other's pH stores 1
    // and keeps 6.4. A pH typed over the other's pH conflicts, and 6.4 stays.
    const Caso casos[] = {
        {"pH typed on a half the other station weighed", false, [](Detalhe& d, int r) { d.c->gravarPH(r, 5.9); }, 5.9, 0, false},
        {"weight check ticked on a half the other station weighed", false,
         [](Detalhe& d, int r) { EXPECT_TRUE(d.c->alterarConferir(r, true)); }, 0, 1, false},
        {"mark ticked", true, [](Detalhe& d, int r) { d.c->alternarSelecionado(r); }, 6.4, 0, false},
        {"weight check ticked on a half the other station typed the pH of", true,
         [](Detalhe& d, int r) { EXPECT_TRUE(d.c->alterarConferir(r, true)); }, 6.4, 1, false},
        {"pH typed over the other station's pH", true, [](Detalhe& d, int r) { d.c->gravarPH(r, 5.9); }, 6.4, 0, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Detalhe d;
        d.abrir(GetParam());
        ZANTO_REQUIRE_DB(d.base);
        const int r = 0;
        const double id = d.idItem(r);
        // The other station: its terminal, user, weighing type and tendal order, and maybe a pH.
        d.db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET nome_terminal = 'OUTRA', usuario_pesagem = 'OPERADOR2', "
                                   "tipo_pesagem = 'B', id_tabela_pcp_tendal = 77%1 WHERE id_hist_abertura_camara_item = :i")
                        .arg(caso.outraDigitaPh ? QStringLiteral(", valor_ph = 6.4") : QString()),
                    {num("i", id)});
        bool abortou = false;
        try {
            caso.acao(d, r);
        } catch (const db::Abort&) {
            abortou = true;
        }
        // Whatever the case, the other station's terminal, user, weighing type and tendal order
        // are still stored afterwards.
        EXPECT_EQ(abortou, caso.conflito);
        EXPECT_EQ(d.gravado(id, "nome_terminal").toString(), QStringLiteral("OUTRA"));
        EXPECT_EQ(d.gravado(id, "usuario_pesagem").toString(), QStringLiteral("OPERADOR2"));
        EXPECT_EQ(d.gravado(id, "tipo_pesagem").toString(), QStringLiteral("B"));
        EXPECT_EQ(d.gravado(id, "id_tabela_pcp_tendal").toInt(), 77);
        if (caso.phEsperado == 0) EXPECT_TRUE(d.gravado(id, "valor_ph").isNull());
        else EXPECT_DOUBLE_EQ(d.gravado(id, "valor_ph").toDouble(), caso.phEsperado);
        EXPECT_EQ(d.gravado(id, "conferir_pesagem").toInt(), caso.conferirEsperado);
        EXPECT_FALSE(d.q().updatesPending());
        if (caso.conflito) {
            ASSERT_EQ(d.avisos.size(), 1);
            // The warning is built by textoLinhaAlterada from the row's LOTE_SEQ_BANDA, read after
            // the row was refreshed.
            EXPECT_EQ(d.avisos[0], CarcassEntryController::textoLinhaAlterada(d.item(d.linhaDo(id), "LOTE_SEQ_BANDA").toString()));
            // The screen shows what is stored.
            EXPECT_DOUBLE_EQ(d.item(d.linhaDo(id), "VALOR_PH").toDouble(), 6.4);
            EXPECT_EQ(d.item(d.linhaDo(id), "NOME_TERMINAL").toString(), QStringLiteral("OUTRA"));
            // Typed again on the row as it now is, the pH is stored.
            d.c->gravarPH(d.linhaDo(id), 5.9);
            // Once the row shows the stored values, the same pH is no longer a conflict and is
            // stored.
            EXPECT_DOUBLE_EQ(d.gravado(id, "valor_ph").toDouble(), 5.9);
        } else {
            EXPECT_TRUE(d.avisos.isEmpty()) << qPrintable(d.avisos.join(u'|'));
        }
    }
}

// Two stations work one chamber and type pH in turn: every pH is stored, the header is saved by
// both without refusing either, and the collection starts at the first pH.
TEST_P(CarcassEntryControllerTest, TwoStationsTypePhInTurnIntoOneChamber)
{
    // Station a builds the database; station b is wired by hand on the same database, because
    // plantaPh would rebuild it.
    Detalhe a;
    a.abrir(GetParam(), nullptr);
    ZANTO_REQUIRE_DB(a.base);
    // The second station lists and opens the same opening on its own datasets.
    Detalhe b;
    b.mainTable = std::make_unique<db::Query>(db::kDataBase);
    b.lista = std::make_unique<ChamberOpeningController>(b.mainTable.get(), &b.upd);
    b.lista->abrirLinhas();
    b.lista->setDataAbate(TestDb::demoDay());
    b.lista->localizar();
    ASSERT_TRUE(b.mainTable->locate(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), {a.idHist()}));
    b.mainTable->edit();
    b.c = std::make_unique<CarcassEntryController>(b.mainTable.get(), b.lista->Q_ValidaRegistroExpedidos);
    QObject::connect(b.c.get(), &CarcassEntryController::aviso, [&b](const QString& t) { b.avisos << t; });
    b.c->abrirItens();
    // At most six halves, at least four, so both stations save at least twice each.
    const int n = std::min(a.q().recordCount(), 6);
    ASSERT_GE(n, 4);
    QList<double> ids;
    for (int r = 0; r < n; ++r) ids << a.idItem(r);
    // Even turns belong to a and odd turns to b; on turn 2, station a also changes MATURACAO, so
    // its next row save carries a header edit. Turn i stores 5.5 + i/10, e.g. 5.8 on turn 3.
    for (int i = 0; i < n; ++i) {
        Detalhe& e = i % 2 == 0 ? a : b;
        // The header is typed too, now and then.
        if (i == 2) {
            e.mainTable->fieldByName(QStringLiteral("MATURACAO")).setValue(1);
        }
        e.c->gravarPH(e.linhaDo(ids[i]), 5.5 + i / 10.0);
    }
    // Leaving the form saves the header edits still pending.
    for (Detalhe* e : {&a, &b}) {
        e->mainTable->post();
    }
    EXPECT_TRUE(a.avisos.isEmpty()) << qPrintable(a.avisos.join(u'|'));
    EXPECT_TRUE(b.avisos.isEmpty()) << qPrintable(b.avisos.join(u'|'));
    // EXPECT_NEAR because values such as 5.5 + 3/10.0 are not exact in binary.
    for (int i = 0; i < n; ++i) EXPECT_NEAR(a.gravado(ids[i], "valor_ph").toDouble(), 5.5 + i / 10.0, 1e-9) << i;
    EXPECT_EQ(a.cabecalhoGravado("maturacao").toInt(), 1);
    const QDateTime inicio = a.cabecalhoGravado("data_inicio_coleta").toDateTime();
    const QDateTime fim = a.cabecalhoGravado("data_fim_coleta").toDateTime();
    ASSERT_TRUE(inicio.isValid());
    ASSERT_TRUE(fim.isValid());
    // The first pH sets the start and the later ones the end, so the start is never after the end.
    EXPECT_LE(inicio, fim);
}

// A user who may not change records writes nothing to the halves, whatever the way: the pH typed
// or read from the meter, the weight check of both halves. The in-memory mark still works.
TEST_P(CarcassEntryControllerTest, WithoutTheRightToChangeNoHalfIsWritten)
{
    // Both ways of writing a half must be refused: gravarPH throws db::Abort and alterarConferir
    // returns false, each raising the no-permission text once.
    Detalhe d;
    d.abrir(GetParam());
    ZANTO_REQUIRE_DB(d.base);
    // The session user keeps its companies: the flag is changed in place.
    const auto alterar = [&](int noUpdate) {
        // Native SQL on zanto.usuario for the session user, upper-cased; the right is read when
        // the items open, so abrirItens follows each change.
        d.base->testDb().native(QStringLiteral("UPDATE zanto.usuario SET no_update = %1 WHERE username = '%2'")
                                    .arg(noUpdate)
                                    .arg(d.db().session().user.toUpper()));
    };
    alterar(1);
    d.c->abrirItens();
    const double id = d.idItem(0);
    const double parceiro = d.parceiro(id);
    const QString kSemPermissao = QStringLiteral("Usuário sem permissão para esta operação!");
    EXPECT_THROW(d.c->gravarPH(0, 6.2), db::Abort);
    EXPECT_FALSE(d.c->alterarConferir(d.linhaDo(id), true));
    EXPECT_EQ(d.avisos, (QStringList{kSemPermissao, kSemPermissao}));
    EXPECT_TRUE(d.gravado(id, "valor_ph").isNull());
    EXPECT_EQ(d.gravado(id, "conferir_pesagem").toInt(), 0);
    EXPECT_EQ(d.gravado(parceiro, "conferir_pesagem").toInt(), 0);
    EXPECT_TRUE(d.item(d.linhaDo(id), "VALOR_PH").isNull());
    EXPECT_FALSE(d.q().updatesPending());
    // Toggling a mark still works without the right and raises no further warning.
    d.c->alternarSelecionado(d.linhaDo(id));
    EXPECT_EQ(d.c->selecionados(), QList<double>{id});
    EXPECT_EQ(d.avisos.size(), 2);
    // With the right given back (read when the halves open again), the same pH is stored.
    alterar(0);
    d.c->abrirItens();
    d.c->gravarPH(d.linhaDo(id), 6.2);
    EXPECT_DOUBLE_EQ(d.gravado(id, "valor_ph").toDouble(), 6.2);
}

// Runs every CarcassEntryControllerTest test on each backend in ZANTO_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Backends, CarcassEntryControllerTest, ZANTO_BACKENDS);

} // namespace
