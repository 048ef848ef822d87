/*
 * Tests the manual write-off controller on each database backend. A fixture opens a test station,
 * builds the controller on it and records every message and progress signal. Each test ticks grid
 * rows, calls confirmar with a yes/no answer, a shrink percentage and a justification, and then
 * checks both the stored item row and the grid row. The helpers esperarBaixada and esperarIntacta
 * describe what a written-off half and an untouched half must look like. The cases cover the
 * net-weight formula, the 0 to 90 range, the order of the checks, a per-half rollback when the
 * database refuses an update, and the per-user right.
 */
#include "EstacaoTeste.h"
#include "ph/ManualWriteOffController.h"

#include <cmath>
#include <limits>

using namespace zanto;
using zanto::ph::ManualWriteOffController;
using zanto::test::EstacaoTeste;
using zanto::test::TestDb;
using zanto::test::numero;
using R = ManualWriteOffController::Resultado;

namespace {

// The justification used by most write-offs. esperarBaixada compares the stored text with it, so a
// write-off made with another text cannot be checked by that helper.
const QString kJustificativa = QStringLiteral("Balança da câmara em manutenção");
// Expected when confirmar runs with nothing ticked. The call still returns Concluido.
const QString kSemSelecao = QStringLiteral("É Necessário Selecionar os Registros para a Baixa!");
// Expected exactly, and alone, whenever the percentage falls outside the range.
const QString kQuebra = QStringLiteral("É Necessário Informar a Quebra entre os percentuais de 0 a 90!");

// The station and its controller, opened once per backend. When the station cannot be opened,
// aberto stays false and c stays null, so every test must start with REQUIRE_STATION before it
// touches c.
class ManualWriteOffTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void SetUp() override
    {
        if (!e.abrir(GetParam())) return;
        aberto = true;
        c = std::make_unique<ManualWriteOffController>(e);
        // Keeps each message together with its size argument. The rollback test expects the size
        // to be 16.
        QObject::connect(c.get(), &ManualWriteOffController::mensagem, [this](const QString& t, int tamanho) {
            mensagens << t;
            tamanhos << tamanho;
        });
        // Each emission is stored as (done, total). With two ticked halves the expected list is
        // (0,2), (1,2), (2,2).
        QObject::connect(c.get(), &ManualWriteOffController::progresso, [this](int feitos, int total) { progresso << QPair<int, int>(feitos, total); });
    }
    void marcar(std::initializer_list<int> rows)
    {
        // alternarSelecionado toggles the mark, so ticking a row that is already ticked clears it.
        for (int r : rows) e.c->alternarSelecionado(r);
    }
    double pesoAbate(int row) { return e.item(row, "PESO_ABATE").toDouble(); }
    // A half written off in the table with its quarters.
    void esperarBaixada(int row, double p)
    {
        const double id = e.idItem(row);
        // The expected net weight is the slaughter weight less p percent of it. For example, 100
        // with p = 2.5 gives 100 − 2.5 = 97.5. Stored weights are compared within 0.0006, while
        // the grid value on the last line must equal pesoLiquido exactly.
        const double liquido = pesoAbate(row) - p * pesoAbate(row) / 100;
        EXPECT_NEAR(e.gravado(id, "peso_liquido").toDouble(), liquido, 0.0006);
        // Gross weight is the net weight plus the fixed tare of 0.75 checked on the next line.
        EXPECT_NEAR(e.gravado(id, "peso_bruto").toDouble(), liquido + 0.75, 0.0006);
        EXPECT_DOUBLE_EQ(e.gravado(id, "tara").toDouble(), 0.75);
        EXPECT_EQ(e.gravado(id, "tipo_pesagem").toString(), QStringLiteral("M"));
        EXPECT_DOUBLE_EQ(e.gravado(id, "quebra_manual").toDouble(), p);
        EXPECT_EQ(e.gravado(id, "usuario_baixa").toString(), e.db().session().user);
        EXPECT_FALSE(e.gravado(id, "data_baixa").isNull());
        // The write-off records the station's op as its tendal table id.
        EXPECT_DOUBLE_EQ(e.gravado(id, "id_tabela_pcp_tendal").toDouble(), e.op);
        EXPECT_EQ(e.gravado(id, "nome_terminal").toString(), QStringLiteral("ESTACAO01"));
        EXPECT_EQ(e.gravado(id, "justificativa").toString(), kJustificativa);
        // Each written-off half gets three quarters.
        EXPECT_EQ(e.quartos(row), 3);
        // The row shows what was stored, unmarked.
        EXPECT_EQ(e.item(row, "SELECIONADO").toInt(), 0);
        EXPECT_EQ(e.item(row, "TIPO_PESAGEM").toString(), QStringLiteral("M"));
        EXPECT_DOUBLE_EQ(e.item(row, "PESO_LIQUIDO").toDouble(), ManualWriteOffController::pesoLiquido(pesoAbate(row), p));
    }
    // A half the write-off did not touch.
    void esperarIntacta(int row)
    {
        const double id = e.idItem(row);
        // An untouched half has null write-off columns and no quarters.
        EXPECT_TRUE(e.gravado(id, "peso_liquido").isNull());
        EXPECT_TRUE(e.gravado(id, "usuario_baixa").isNull());
        EXPECT_TRUE(e.gravado(id, "quebra_manual").isNull());
        EXPECT_TRUE(e.gravado(id, "justificativa").isNull());
        EXPECT_EQ(e.quartos(row), 0);
    }
    EstacaoTeste e;
    bool aberto = false;
    std::unique_ptr<ManualWriteOffController> c;
    QStringList mensagens;
    QList<int> tamanhos;
    QList<QPair<int, int>> progresso;
};

// The do-while(0) makes the macro a single statement. When the station did not open, it hands the
// decision to ZANTO_REQUIRE_DB on e.base.
#define REQUIRE_STATION() \
    do { if (!aberto) ZANTO_REQUIRE_DB(e.base); } while (0)

TEST(ManualWriteOffWeight, ShrinkIsTakenOffTheSlaughterWeightUnrounded)
{
    EXPECT_DOUBLE_EQ(ManualWriteOffController::pesoLiquido(123.456, 0), 123.456);
    // 120 − 90·120/100 = 120 − 108 = 12.
    EXPECT_DOUBLE_EQ(ManualWriteOffController::pesoLiquido(120, 90), 12.0);
    EXPECT_DOUBLE_EQ(ManualWriteOffController::pesoLiquido(100, 2.5), 97.5);
    // Not rounded to the scale's grams.
    EXPECT_DOUBLE_EQ(ManualWriteOffController::pesoLiquido(118.125, 1.33), static_cast<double>(118.125L - 1.33L * 118.125L / 100.0L));
    EXPECT_NE(ManualWriteOffController::pesoLiquido(118.125, 1.33), std::round(ManualWriteOffController::pesoLiquido(118.125, 1.33) * 1000) / 1000);
}

// A percentage and whether confirmar accepts it. nome becomes part of the generated test name.
struct CasoPercentual {
    const char* nome;
    double p;
    bool aceito;
};
// Lets gtest print a case by its name instead of as raw bytes.
void PrintTo(const CasoPercentual& c, std::ostream* os) { *os << c.nome; }

class WriteOffPercentageTest : public ::testing::TestWithParam<std::tuple<TestDb::Backend, CasoPercentual>> {};

TEST_P(WriteOffPercentageTest, FromZeroToNinety)
{
    EstacaoTeste e;
    // Each case opens its own station, so writes from one percentage never reach another.
    if (!e.abrir(std::get<0>(GetParam()))) ZANTO_REQUIRE_DB(e.base);
    const CasoPercentual& caso = std::get<1>(GetParam());
    ManualWriteOffController c(e);
    QStringList mensagens;
    QObject::connect(&c, &ManualWriteOffController::mensagem, [&](const QString& t, int) { mensagens << t; });
    // Rows 0 and 2 are ticked. The last check confirms that row 1 gets no quarters.
    e.c->alternarSelecionado(0);
    e.c->alternarSelecionado(2);
    const double abate0 = e.item(0, "PESO_ABATE").toDouble();
    const auto r = c.confirmar(true, caso.p, kJustificativa);
    // A refused percentage writes nothing and leaves row 0 ticked, so the refusal happens before
    // any half is processed.
    if (!caso.aceito) {
        EXPECT_EQ(r, R::PercentualInvalido);
        EXPECT_EQ(mensagens, QStringList{kQuebra});
        EXPECT_TRUE(e.gravado(e.idItem(0), "peso_liquido").isNull());
        EXPECT_EQ(e.quartos(0), 0);
        EXPECT_EQ(e.item(0, "SELECIONADO").toInt(), 1);
        return;
    }
    EXPECT_EQ(r, R::Concluido);
    EXPECT_TRUE(mensagens.isEmpty());
    for (int row : {0, 2}) {
        // abate·(100 − p)/100 is the same value as abate − p·abate/100 used by esperarBaixada.
        EXPECT_NEAR(e.gravado(e.idItem(row), "peso_liquido").toDouble(), e.item(row, "PESO_ABATE").toDouble() * (100 - caso.p) / 100, 0.0006);
        EXPECT_EQ(e.quartos(row), 3);
        EXPECT_EQ(e.gravado(e.idItem(row), "tipo_pesagem").toString(), QStringLiteral("M"));
    }
    // At the limits: 0 keeps the full slaughter weight and 90 leaves one tenth of it.
    if (caso.p == 0) {
        EXPECT_DOUBLE_EQ(e.gravado(e.idItem(0), "peso_liquido").toDouble(), abate0);
    }
    if (caso.p == 90) {
        EXPECT_NEAR(e.gravado(e.idItem(0), "peso_liquido").toDouble(), abate0 / 10, 0.0006);
    }
    EXPECT_EQ(e.quartos(1), 0);
}

// Both limits are accepted and one hundredth beyond either is refused. NaN must be refused as
// well, even though it compares false against both limits.
const CasoPercentual kPercentuais[] = {
    {"Zero", 0, true},
    {"Ninety", 90, true},
    {"TwelveAndAHalf", 12.5, true},
    {"NinetyAndAHundredth", 90.01, false},
    {"Negative", -0.01, false},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), false},
};

// Every backend runs every percentage. The name lambda prefixes the backend, for example
// "Postgres_NinetyAndAHundredth".
INSTANTIATE_TEST_SUITE_P(Casos, WriteOffPercentageTest,
                         ::testing::Combine(::testing::Values(TestDb::Backend::Sqlite, TestDb::Backend::Postgres), ::testing::ValuesIn(kPercentuais)),
                         [](const auto& i) {
                             return std::string(std::get<0>(i.param) == TestDb::Backend::Sqlite ? "Sqlite_" : "Postgres_") + std::get<1>(i.param).nome;
                         });

TEST_P(ManualWriteOffTest, WritesOffTheMarkedHalvesWithProgress)
{
    REQUIRE_STATION();
    marcar({1, 3});
    // The cursor is placed on an unticked row before the run. The run must bring it back there
    // afterwards.
    e.q().moveTo(2);
    EXPECT_EQ(c->confirmar(true, 2.5, kJustificativa), R::Concluido);
    EXPECT_TRUE(mensagens.isEmpty());
    esperarBaixada(1, 2.5);
    esperarBaixada(3, 2.5);
    esperarIntacta(0);
    esperarIntacta(2);
    // Progress starts at 0 of the total before the first half is processed.
    EXPECT_EQ(progresso, (QList<QPair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
    // Back on the row the operator stood on, with the grid following again.
    EXPECT_EQ(e.q().currentRow(), 2);
    EXPECT_FALSE(e.q().controlsDisabled());
    // After the run, grid following is on again and no transaction is left open.
    EXPECT_TRUE(e.c->atualizandoPH);
    EXPECT_FALSE(e.db().transactionOpen());
}

TEST_P(ManualWriteOffTest, AnsweringNoDoesNothing)
{
    REQUIRE_STATION();
    marcar({0});
    // A "no" answer returns Cancelado, writes nothing and shows nothing.
    EXPECT_EQ(c->confirmar(false, 2.5, kJustificativa), R::Cancelado);
    esperarIntacta(0);
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_P(ManualWriteOffTest, ABlankJustificationIsRefused)
{
    REQUIRE_STATION();
    marcar({0});
    // Text made only of spaces, newlines and tabs counts as blank.
    EXPECT_EQ(c->confirmar(true, 2.5, QStringLiteral("  \n\t  ")), R::JustificativaVazia);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("É Necessário Informar uma Justificativa!")});
    esperarIntacta(0);
    // The justification is checked before the percentage.
    mensagens.clear();
    // 95 is out of range, yet only one message appears and the result is JustificativaVazia, so
    // the justification is checked first.
    EXPECT_EQ(c->confirmar(true, 95, QString()), R::JustificativaVazia);
    EXPECT_EQ(mensagens.size(), 1);
}

TEST_P(ManualWriteOffTest, NothingMarked)
{
    REQUIRE_STATION();
    // With nothing ticked, the result is still Concluido, one message is shown and no progress is
    // emitted.
    EXPECT_EQ(c->confirmar(true, 2.5, kJustificativa), R::Concluido);
    EXPECT_EQ(mensagens, QStringList{kSemSelecao});
    EXPECT_TRUE(progresso.isEmpty());
}

TEST_P(ManualWriteOffTest, AHalfWrittenOffByHandCanBeWrittenOffAgain)
{
    REQUIRE_STATION();
    marcar({0});
    ASSERT_EQ(c->confirmar(true, 10, QStringLiteral("primeira")), R::Concluido);
    ASSERT_EQ(e.quartos(0), 3);
    // The first write-off unticked row 0, so it has to be ticked again.
    marcar({0});
    EXPECT_EQ(c->confirmar(true, 20, kJustificativa), R::Concluido);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(QLatin1Char('|')).toStdString();
    esperarBaixada(0, 20);
    // The earlier write-off's quarters are history.
    EXPECT_EQ(e.quartos(0, true), 3);
}

TEST_P(ManualWriteOffTest, AHalfWeighedOnTheScaleStopsTheLoop)
{
    REQUIRE_STATION();
    // Row 2 gets a scale weighing of 119.0, which stores tipo_pesagem B.
    e.pesar(2, 119.0);
    // Row 0 is written off first. Row 2 then stops the loop with a message, so row 3, which comes
    // after it, stays ticked and untouched.
    marcar({0, 2, 3});
    EXPECT_EQ(c->confirmar(true, 2.5, kJustificativa), R::Concluido);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Operação não permitida! Existem registros já baixados selecionados!")});
    esperarBaixada(0, 2.5);
    // The weighed half keeps its weighing; the half after it is left marked.
    EXPECT_EQ(e.gravado(e.idItem(2), "tipo_pesagem").toString(), QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(e.gravado(e.idItem(2), "peso_liquido").toDouble(), 119.0);
    esperarIntacta(3);
    EXPECT_EQ(e.item(3, "SELECIONADO").toInt(), 1);
}

// A half whose justification the database refuses.
void recusarJustificativa(EstacaoTeste& e, double idItem)
{
    // The item id as integer text, placed into the trigger's WHEN clause.
    const QString id = QString::number(qint64(idItem));
    // SQLite can abort directly inside a trigger body. PostgreSQL needs a trigger function plus a
    // trigger. Both raise "justificativa recusada" only for this one item, so the other halves
    // update normally.
    if (e.base->testDb().backend() == TestDb::Backend::Sqlite) {
        e.base->testDb().native(QStringLiteral("CREATE TRIGGER zanto_pec.tg_recusa BEFORE UPDATE OF justificativa ON historico_abertura_camara_item "
                                               "WHEN NEW.id_hist_abertura_camara_item = %1 BEGIN SELECT RAISE(ABORT, 'justificativa recusada'); END")
                                    .arg(id));
    } else {
        e.base->testDb().native(QStringLiteral("CREATE FUNCTION zanto_pec.tg_recusa() RETURNS trigger LANGUAGE plpgsql AS "
                                               "$f$ BEGIN RAISE EXCEPTION 'justificativa recusada'; END $f$"));
        e.base->testDb().native(QStringLiteral("CREATE TRIGGER tg_recusa BEFORE UPDATE OF justificativa ON zanto_pec.historico_abertura_camara_item "
                                               "FOR EACH ROW WHEN (NEW.id_hist_abertura_camara_item = %1) EXECUTE FUNCTION zanto_pec.tg_recusa()")
                                    .arg(id));
    }
}

TEST_P(ManualWriteOffTest, AFailingHalfRollsBackItsRowQuartersAndJustification)
{
    REQUIRE_STATION();
    // Only row 1's justification update is refused. Row 3 must still be written off.
    recusarJustificativa(e, e.idItem(1));
    marcar({1, 3});
    // A failing half does not change the result, which is still Concluido. The error is reported
    // as one message that carries the database's text.
    EXPECT_EQ(c->confirmar(true, 2.5, kJustificativa), R::Concluido);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith(QStringLiteral("Erro: "))) << mensagens[0].toStdString();
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("justificativa recusada"))) << mensagens[0].toStdString();
    EXPECT_EQ(tamanhos, QList<int>{16});
    // Nothing of the failed half stayed: no weights, no quarters, no write-off columns.
    const double id1 = e.idItem(1);
    EXPECT_TRUE(e.gravado(id1, "peso_liquido").isNull());
    EXPECT_EQ(e.quartos(1), 0);
    // No quarter is reachable through its entry lot either.
    EXPECT_EQ(e.db().selectValue(QStringLiteral("SELECT count(*) FROM zanto_pcp.lote_entrada l, zanto_pcp.quarteio q "
                                                "WHERE q.id_lote_entrada = l.id_lote_entrada AND q.id_hist_abertura_camara_item = :i"),
                                 {numero("i", id1)}).toInt(),
              0);
    EXPECT_TRUE(e.gravado(id1, "usuario_baixa").isNull());
    EXPECT_TRUE(e.gravado(id1, "quebra_manual").isNull());
    EXPECT_TRUE(e.gravado(id1, "data_baixa").isNull());
    EXPECT_TRUE(e.gravado(id1, "nome_terminal").isNull());
    // tipo_pesagem keeps its earlier value B, so the whole update of the half was undone and not
    // just the justification.
    EXPECT_EQ(e.gravado(id1, "tipo_pesagem").toString(), QStringLiteral("B"));
    // The row shows the same, and the next half was written off.
    EXPECT_TRUE(e.item(1, "PESO_LIQUIDO").isNull());
    EXPECT_EQ(e.item(1, "TIPO_PESAGEM").toString(), QStringLiteral("B"));
    EXPECT_TRUE(e.item(1, "USUARIO_BAIXA").isNull());
    // After the failure the grid query is back in Browse, not left in Edit.
    EXPECT_EQ(e.q().state(), db::Query::State::Browse);
    esperarBaixada(3, 2.5);
    EXPECT_FALSE(e.db().transactionOpen());
}

TEST_P(ManualWriteOffTest, AFailedSecondWriteOffKeepsTheFirst)
{
    REQUIRE_STATION();
    marcar({1});
    ASSERT_EQ(c->confirmar(true, 10, kJustificativa), R::Concluido);
    // The trigger is installed only after the first write-off, so only the second write-off is
    // refused.
    recusarJustificativa(e, e.idItem(1));
    marcar({1});
    EXPECT_EQ(c->confirmar(true, 20, QStringLiteral("segunda")), R::Concluido);
    ASSERT_EQ(mensagens.size(), 1);
    // Still the first write-off, in the table and on the screen.
    esperarBaixada(1, 10);
    // The failed attempt moved none of the first write-off's quarters into history.
    EXPECT_EQ(e.quartos(1, true), 0);
}

TEST_P(ManualWriteOffTest, TheRightComesFromTheEmployeeRow)
{
    REQUIRE_STATION();
    // The session user at first has no employee row.
    const QString u = e.db().session().user;
    EXPECT_FALSE(ManualWriteOffController::usuarioPermiteBaixaManual(u));   // no employee row
    // Inserts an employee row with the flag set to 0, tied to the smallest entity id.
    e.base->testDb().native(QStringLiteral("INSERT INTO zanto_rh.funcionario (id_funcionario, id_entidade, username, permite_baixa_carcaca_manual) "
                                           "SELECT 9901, MIN(id_entidade), '%1', 0 FROM zanto_ven.entidade").arg(u));
    EXPECT_FALSE(ManualWriteOffController::usuarioPermiteBaixaManual(u));
    e.base->testDb().native(QStringLiteral("UPDATE zanto_rh.funcionario SET permite_baixa_carcaca_manual = 1 WHERE id_funcionario = 9901"));
    EXPECT_TRUE(ManualWriteOffController::usuarioPermiteBaixaManual(u));
    // The flag applies only to the username it was set for.
    EXPECT_FALSE(ManualWriteOffController::usuarioPermiteBaixaManual(QStringLiteral("OPERADOR")));
    // A name is a value, never part of the statement.
    EXPECT_FALSE(ManualWriteOffController::usuarioPermiteBaixaManual(QStringLiteral("X' OR '1' = '1")));
}

// cancelar throws away values typed into a pending edit of the grid rows.
TEST_P(ManualWriteOffTest, CancelDropsAPendingEditOfTheRows)
{
    REQUIRE_STATION();
    e.q().moveTo(1);
    e.q().edit();
    e.q().fieldByName(QStringLiteral("VALOR_PH")).setValue(6.1);
    c->cancelar();
    // The query stays in Edit but the typed value is gone from both the grid and the table. The
    // final cancel leaves the query clean for teardown.
    EXPECT_EQ(e.q().state(), db::Query::State::Edit);
    EXPECT_TRUE(e.item(1, "VALOR_PH").isNull());
    EXPECT_TRUE(e.gravado(e.idItem(1), "valor_ph").isNull());
    e.q().cancel();
}

INSTANTIATE_TEST_SUITE_P(Backends, ManualWriteOffTest, ZANTO_BACKENDS);

} // namespace
