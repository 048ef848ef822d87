/*
 * Tests the label reversal controller on both backends over a seeded station: which half it loads
 * for the reader and the manual entry, and how a read or typed code is looked up. They also cover
 * which codes count as missing, the refusals checked before a reversal and the parsing of a code
 * on its own. Each test weighs halves with pesar, drives the controller, and checks its state, the
 * signals collected in lists and the database afterwards. A reversal clears the item's net weight,
 * marks all quarters of the half reversed and cancels their entry lots, while a refusal leaves all
 * of that as it was.
 */
#include "EstacaoTeste.h"
#include "db/DbError.h"
#include "ph/LabelReversalController.h"

#include <QRegularExpression>

using namespace zanto;
using zanto::ph::LabelReversalController;
using zanto::test::EstacaoTeste;
using zanto::test::TestDb;
using zanto::test::numero;
using Entrada = LabelReversalController::Entrada;
using Modo = LabelReversalController::Modo;

namespace {

// The one mensagem every successful reversal must send.
const QString kSucesso = QStringLiteral("Estorno de Etiqueta realizado com sucesso!");
// Text carried by etiquetaInexistente for every code that finds no reversible half.
const QString kInexistente = QStringLiteral("Número de Etiqueta inexistente!");

// The question names the half as the grid shows it: lot, sequence and band (" 01- 0007-1", the
// ERP's number format, trimmed).
QString pergunta(EstacaoTeste& e, const char* qual, int row)
{
    // The trimmed text must be two digits, a dash, an optional space, four digits, a dash and band
    // 1 or 2.
    const QString lote = e.item(row, "LOTE_SEQ_BANDA").toString().trimmed();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d- ?\\d{4}-[12]$")).match(lote).hasMatch()) << qPrintable(lote);
    // qual names how the half was chosen: "Etiqueta Informada" for the reader entry, "Última
    // Pesagem" for the manual entry's last weighing.
    return QStringLiteral("Confirma o estorno da %1, Lote/Sequência/Banda %2?").arg(QString::fromUtf8(qual), lote);
}

class LabelReversalTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void SetUp() override
    {
        // When the backend cannot run, aberto stays false and c is never built; REQUIRE_STATION
        // stops each test before it uses c.
        if (!e.abrir(GetParam())) return;
        aberto = true;
        c = std::make_unique<LabelReversalController>(e);
        // Both signals are collected so tests can check that only the expected one fired.
        QObject::connect(c.get(), &LabelReversalController::mensagem, [this](const QString& t) { mensagens << t; });
        QObject::connect(c.get(), &LabelReversalController::etiquetaInexistente, [this](const QString& t) { inexistentes << t; });
    }
    // Looks a code up as typed with the manual entry.
    void digitar(const QString& codigo)
    {
        // Choosing the manual entry puts the mode back to the last weighing, so Etiqueta has to be
        // chosen after it.
        c->selecionarEntrada(Entrada::Manual);
        c->selecionarModo(Modo::Etiqueta);
        c->pesquisar(codigo);
    }
    EstacaoTeste e;
    bool aberto = false;
    std::unique_ptr<LabelReversalController> c;
    QStringList mensagens, inexistentes;
};

// Wrapped in do/while so it reads as one statement, and calls ZANTO_REQUIRE_DB only when setup
// failed.
#define REQUIRE_STATION() \
    do { if (!aberto) ZANTO_REQUIRE_DB(e.base); } while (0)

TEST_P(LabelReversalTest, ReaderEntryShowsTheOperatorsLastWeighingAndReversesIt)
{
    REQUIRE_STATION();
    // Different nets tell the halves apart: a loaded net of 121.0 shows that row 2 was picked.
    e.pesar(0, 118.25);
    e.pesar(2, 121.0);
    // With reader type "S" and nothing chosen, the controller starts on the reader entry, with no
    // mode and a code that cannot be edited.
    c->iniciar();
    EXPECT_EQ(c->entrada(), Entrada::Leitor);
    EXPECT_EQ(c->modo(), Modo::Nenhum);
    EXPECT_FALSE(c->codigoEditavel());
    ASSERT_TRUE(c->okHabilitado());
    // The highest quarter of this user: the second weighing.
    EXPECT_EQ(c->idRegistroAbate(), e.idRegistro(2));
    EXPECT_EQ(c->banda(), e.banda(2));
    EXPECT_EQ(c->detalhes().serie, QString::number(qint64(e.idRegistro(2))));
    EXPECT_DOUBLE_EQ(c->detalhes().pesoLiquido.toDouble(), 121.0);
    EXPECT_DOUBLE_EQ(c->detalhes().tara.toDouble(), 0.75);
    EXPECT_EQ(c->detalhes().usuario, e.db().session().user);
    EXPECT_TRUE(c->detalhes().produto.contains(QStringLiteral(" - ")));
    EXPECT_EQ(c->perguntaConfirmacao(), pergunta(e, "Etiqueta Informada", 2));

    // Answering yes reverses the half and sends the success text once.
    EXPECT_TRUE(c->confirmar(true));
    EXPECT_EQ(mensagens, QStringList{kSucesso});
    const double id2 = e.idItem(2);
    EXPECT_TRUE(e.gravado(id2, "peso_liquido").isNull());
    EXPECT_EQ(e.quartos(2), 0);
    // All three quarters of the half now count as reversed rather than being removed.
    EXPECT_EQ(e.quartos(2, true), 3);
    // Each of the three quarters' entry lots is marked cancelled.
    EXPECT_EQ(e.db().selectValue(QStringLiteral("SELECT count(*) FROM zanto_pcp.lote_entrada l, zanto_pcp.quarteio q WHERE q.id_lote_entrada = "
                                                "l.id_lote_entrada AND q.id_registro_abate = :r AND l.cancelado = 1"),
                                 {numero("r", e.idRegistro(2))}).toInt(),
              3);
    // The other weighing stays; the rows were read again with the first one in edit state.
    EXPECT_EQ(e.quartos(0), 3);
    // The grid was reloaded, so the reversed row no longer shows a weight.
    EXPECT_TRUE(e.item(2, "PESO_LIQUIDO").isNull());
    // The controller leaves row 0 current and in edit state; cancel drops that edit.
    EXPECT_EQ(e.q().currentRow(), 0);
    EXPECT_EQ(e.q().state(), db::Query::State::Edit);
    e.q().cancel();
}

TEST_P(LabelReversalTest, ManualEntryAsksForTheLastWeighing)
{
    REQUIRE_STATION();
    e.pesar(1);
    c->iniciar();
    c->selecionarEntrada(Entrada::Manual);
    // The manual entry chooses the last weighing by itself and enables the mode choice, while the
    // code stays read-only.
    EXPECT_EQ(c->modo(), Modo::UltimaPesagem);
    EXPECT_TRUE(c->escolhaHabilitada());
    EXPECT_FALSE(c->codigoEditavel());
    EXPECT_TRUE(c->okHabilitado());
    EXPECT_EQ(c->perguntaConfirmacao(), pergunta(e, "Última Pesagem", 1));
    // Etiqueta mode makes the code editable and clears the loaded half until a code is looked up,
    // so OK turns off.
    c->selecionarModo(Modo::Etiqueta);
    EXPECT_TRUE(c->codigoEditavel());
    EXPECT_FALSE(c->okHabilitado());
    EXPECT_EQ(c->detalhes().serie, QString());
}

TEST_P(LabelReversalTest, AKeyboardReaderStartsOnTheManualEntry)
{
    REQUIRE_STATION();
    // Set before iniciar, which reads the reader type.
    e.parametro.TipoLeitor = QStringLiteral("L");
    c->iniciar();
    EXPECT_FALSE(c->leitorPermitido());
    EXPECT_EQ(c->entrada(), Entrada::Manual);
    // The reader entry is refused and manual stays selected.
    c->selecionarEntrada(Entrada::Leitor);
    EXPECT_EQ(c->entrada(), Entrada::Manual);
}

TEST_P(LabelReversalTest, LastWeighingIsTheCurrentUsersOwn)
{
    REQUIRE_STATION();
    e.pesar(0);
    e.pesar(1);
    // The later weighing was made by someone else.
    e.db().exec(QStringLiteral("UPDATE zanto_pcp.quarteio SET usuario_criacao = 'OUTRO' WHERE id_registro_abate = :r AND banda = :b"),
                {numero("r", e.idRegistro(1)), numero("b", e.banda(1))});
    c->iniciar();
    EXPECT_EQ(c->idRegistroAbate(), e.idRegistro(0));
    EXPECT_EQ(c->banda(), e.banda(0));
}

TEST_P(LabelReversalTest, NoWeighingYetLeavesNothingToReverse)
{
    REQUIRE_STATION();
    c->iniciar();
    EXPECT_FALSE(c->okHabilitado());
    // With OK off, confirmar returns false and sends no message.
    EXPECT_FALSE(c->confirmar(true));
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_P(LabelReversalTest, AnsweringNoReversesNothing)
{
    REQUIRE_STATION();
    e.pesar(0);
    c->iniciar();
    ASSERT_TRUE(c->okHabilitado());
    // Answering no returns false and writes nothing.
    EXPECT_FALSE(c->confirmar(false));
    EXPECT_EQ(e.quartos(0), 3);
    EXPECT_GT(e.gravado(e.idItem(0), "peso_liquido").toDouble(), 0);
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_P(LabelReversalTest, TypedCodeOfAWeighedHalfIsLoaded)
{
    REQUIRE_STATION();
    e.pesar(3);
    // Spaces on both sides are trimmed before the lookup.
    digitar(QStringLiteral("  ") + e.codigo(3) + QStringLiteral(" "));
    EXPECT_TRUE(inexistentes.isEmpty());
    ASSERT_TRUE(c->okHabilitado());
    EXPECT_EQ(c->idRegistroAbate(), e.idRegistro(3));
    EXPECT_TRUE(c->confirmar(true));
    EXPECT_EQ(e.quartos(3), 0);
}

TEST_P(LabelReversalTest, ReaderCodeIsShownAndLookedUpOnlyWithTheManualEntry)
{
    REQUIRE_STATION();
    e.pesar(0);
    e.pesar(3);
    QStringList mostrados;
    QObject::connect(c.get(), &LabelReversalController::codigoAlterado, [&](const QString& t) { mostrados << t; });
    c->iniciar();
    ASSERT_EQ(c->idRegistroAbate(), e.idRegistro(3));
    // A trailing carriage return is dropped from the code that is shown.
    c->aplicarCodigoLido(e.codigo(0) + QStringLiteral("\r"));
    EXPECT_EQ(mostrados.last(), e.codigo(0));
    EXPECT_EQ(c->idRegistroAbate(), e.idRegistro(3));   // the reader entry only shows it
    c->selecionarEntrada(Entrada::Manual);
    // On the manual entry the same code is looked up and replaces the loaded half.
    c->aplicarCodigoLido(e.codigo(0));
    EXPECT_EQ(c->idRegistroAbate(), e.idRegistro(0));
    EXPECT_TRUE(c->okHabilitado());
}

struct CasoInexistente {
    const char* nome;
    std::function<QString(EstacaoTeste&)> preparar;   // returns the code to type
};
// Lets gtest print the case by its name.
void PrintTo(const CasoInexistente& c, std::ostream* os) { *os << c.nome; }

class LabelMissingTest : public ::testing::TestWithParam<std::tuple<TestDb::Backend, CasoInexistente>> {};

TEST_P(LabelMissingTest, IsReportedAndDisablesOk)
{
    EstacaoTeste e;
    if (!e.abrir(std::get<0>(GetParam()))) ZANTO_REQUIRE_DB(e.base);
    LabelReversalController c(e);
    QStringList inexistentes, mensagens;
    QObject::connect(&c, &LabelReversalController::etiquetaInexistente, [&](const QString& t) { inexistentes << t; });
    QObject::connect(&c, &LabelReversalController::mensagem, [&](const QString& t) { mensagens << t; });
    // Only row 1 is weighed, so the last weighing loads it and OK starts on; the test then shows
    // that a missing code turns OK off.
    e.pesar(1);
    c.selecionarEntrada(Entrada::Manual);
    ASSERT_TRUE(c.okHabilitado());   // the last weighing
    c.selecionarModo(Modo::Etiqueta);
    // preparar runs after Etiqueta is chosen and before the lookup; the quarter count taken now
    // shows afterwards that the lookup wrote nothing.
    const QString codigo = std::get<1>(GetParam()).preparar(e);
    const int quartos = e.quartos(1);
    c.pesquisar(codigo);
    EXPECT_EQ(inexistentes, QStringList{kInexistente});
    EXPECT_FALSE(c.okHabilitado());
    EXPECT_FALSE(c.confirmar(true));
    EXPECT_EQ(e.quartos(1), quartos);
    EXPECT_TRUE(mensagens.isEmpty());
}

// Sets the given columns on every entry lot of a row's half; set is pasted into the SQL as given.
void lote(EstacaoTeste& e, int row, const char* set)
{
    e.db().exec(QStringLiteral("UPDATE zanto_pcp.lote_entrada SET %1 WHERE id_lote_entrada IN (SELECT id_lote_entrada FROM zanto_pcp.quarteio "
                               "WHERE id_registro_abate = :r AND banda = :b)").arg(QString::fromLatin1(set)),
                {numero("r", e.idRegistro(row)), numero("b", e.banda(row))});
}

// Codes that should find no reversible half: an unweighed half, and a lot that is shipped or tied
// to a hook line or an order item. The rest are quarters already reversed, an item moved to
// another opening, and the other band of the weighed record.
const CasoInexistente kInexistentes[] = {
    {"HalfNotWeighed", [](EstacaoTeste& e) { return e.codigo(0); }},
    {"Shipped", [](EstacaoTeste& e) { lote(e, 1, "expedido = 1"); return e.codigo(1); }},
    {"FromTheHookLine", [](EstacaoTeste& e) { lote(e, 1, "id_gancheira = 7"); return e.codigo(1); }},
    {"TiedToAnOrder", [](EstacaoTeste& e) { lote(e, 1, "id_item_pedido_lote = 7"); return e.codigo(1); }},
    {"AlreadyReversed",
     [](EstacaoTeste& e) {
         // No WHERE clause, so every quarter is marked reversed.
         e.db().exec(QStringLiteral("UPDATE zanto_pcp.quarteio SET data_estorno = SYSDATE"));
         return e.codigo(1);
     }},
    {"OtherOpening",
     [](EstacaoTeste& e) {
         // Moves row 1's item to the highest other opening id, away from the station's current
         // opening.
         e.db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET id_historico_abertura_camara = "
                                    "(SELECT MAX(o.id_historico_abertura_camara) FROM zanto_pec.historico_abertura_camara o "
                                    "WHERE o.id_historico_abertura_camara <> :h) WHERE id_hist_abertura_camara_item = :i"),
                     {numero("h", e.idHistoricoAberturaCamara()), numero("i", e.idItem(1))});
         return e.codigo(1);
     }},
    {"OtherBand", [](EstacaoTeste& e) { QString k = e.codigo(1); k[14] = e.banda(1) == 1 ? u'2' : u'1'; return k; }},
};

// Every case runs on both backends, named by backend and case so a failure shows which pair it
// was.
INSTANTIATE_TEST_SUITE_P(Casos, LabelMissingTest,
                         ::testing::Combine(::testing::Values(TestDb::Backend::Sqlite, TestDb::Backend::Postgres), ::testing::ValuesIn(kInexistentes)),
                         [](const auto& i) {
                             return std::string(std::get<0>(i.param) == TestDb::Backend::Sqlite ? "Sqlite_" : "Postgres_") + std::get<1>(i.param).nome;
                         });

// The refusals of OK, in the order they are checked.
struct CasoRecusa {
    const char* nome;
    std::function<void(EstacaoTeste&)> preparar;   // on the weighed half of row 1
    std::function<QString(EstacaoTeste&)> mensagem; // empty: reversed
};
void PrintTo(const CasoRecusa& c, std::ostream* os) { *os << c.nome; }

// Sets the origin of the quarters of row 1's record in both bands.
void origem(EstacaoTeste& e, const char* o)
{
    e.db().exec(QStringLiteral("UPDATE zanto_pcp.quarteio SET origem = :o WHERE id_registro_abate = :r"),
                {db::Param(QStringLiteral("o"), db::FieldType::String, QString::fromLatin1(o)), numero("r", e.idRegistro(1))});
}
QString texto(const char* t) { return QString::fromUtf8(t); }

// The first five cases refuse by origin or deboning, then by a cancelled lot, then by a lot on
// another order; the last three are expected to reverse.
const CasoRecusa kRecusas[] = {
    {"Shipping", [](EstacaoTeste& e) { origem(e, "E"); },
     [](EstacaoTeste&) { return texto("Etiqueta gerada pela Expedição. Efetue o estorno pela Expedição!!"); }},
    {"Reception", [](EstacaoTeste& e) { origem(e, "R"); },
     [](EstacaoTeste&) { return texto("Etiqueta gerada pela Recepção Produto. Efetue o estorno pela Recepção!!"); }},
    {"HookLine", [](EstacaoTeste& e) { origem(e, "G"); },
     [](EstacaoTeste&) { return texto("Etiqueta gerada na Gancheira. Efetue o estorno na Tela de Pesagem Gancheira!"); }},
    // The origin is checked before the deboning.
    {"HookLineAndDeboned",
     [](EstacaoTeste& e) {
         origem(e, "G");
         // Adds a deboning weighing, with fixed id 77, on the lowest entry lot of row 1's record.
         e.db().exec(QStringLiteral("INSERT INTO zanto_pec.pesagem_desossa (id_pesagem_desossa, id_lote_entrada, peso) "
                                    "SELECT 77, MIN(id_lote_entrada), 30 FROM zanto_pcp.quarteio WHERE id_registro_abate = :r"),
                     {numero("r", e.idRegistro(1))});
     },
     [](EstacaoTeste&) { return texto("Etiqueta gerada na Gancheira. Efetue o estorno na Tela de Pesagem Gancheira!"); }},
    {"Deboned",
     [](EstacaoTeste& e) {
         e.db().exec(QStringLiteral("INSERT INTO zanto_pec.pesagem_desossa (id_pesagem_desossa, id_lote_entrada, peso) "
                                    "SELECT 77, MIN(id_lote_entrada), 30 FROM zanto_pcp.quarteio WHERE id_registro_abate = :r"),
                     {numero("r", e.idRegistro(1))});
     },
     [](EstacaoTeste&) { return texto("Não é possível fazer o estorno, pois a etiqueta já foi lida na Desossa!"); }},
    {"Cancelled", [](EstacaoTeste& e) { lote(e, 1, "cancelado = 1"); },
     [](EstacaoTeste&) { return texto("Esta etiqueta está cancelada no sistema!"); }},
    {"OtherOrder",
     [](EstacaoTeste& e) {
         // No WHERE clause: every lot moves to order op+500 with a fixed production date.
         e.db().exec(QStringLiteral("UPDATE zanto_pcp.lote_entrada SET id_tabela_pcp = :t, data_producao = :d"),
                     {numero("t", e.op + 500), db::Param(QStringLiteral("d"), db::FieldType::DateTime, QDateTime(QDate(2026, 12, 14), QTime(0, 0)))});
     },
     [](EstacaoTeste& e) {
         // Built after preparar, so it reads the op the case left; the message names both order
         // ids and the production date.
         return texto("Não é possível estornar! Etiqueta não foi produzida na OP ") + QString::number(qint64(e.op)) + texto(", pertence a OP ")
                + QString::number(qint64(e.op + 500)) + texto(" do dia 14/12/2026");
     }},
    {"LabelWithoutOrder", [](EstacaoTeste& e) { e.db().exec(QStringLiteral("UPDATE zanto_pcp.lote_entrada SET id_tabela_pcp = NULL")); },
     [](EstacaoTeste&) { return QString(); }},
    {"StationWithoutOrder",
     [](EstacaoTeste& e) {
         // Every lot moves to another order while the station's op is set to zero; the case still
         // expects a reversal.
         e.db().exec(QStringLiteral("UPDATE zanto_pcp.lote_entrada SET id_tabela_pcp = :t"), {numero("t", e.op + 500)});
         e.op = 0;
     },
     [](EstacaoTeste&) { return QString(); }},
    {"SameOrder", [](EstacaoTeste& e) { e.db().exec(QStringLiteral("UPDATE zanto_pcp.lote_entrada SET id_tabela_pcp = :t"), {numero("t", e.op)}); },
     [](EstacaoTeste&) { return QString(); }},
};

class LabelRefusalTest : public ::testing::TestWithParam<std::tuple<TestDb::Backend, CasoRecusa>> {};

TEST_P(LabelRefusalTest, ChecksInOrder)
{
    EstacaoTeste e;
    if (!e.abrir(std::get<0>(GetParam()))) ZANTO_REQUIRE_DB(e.base);
    const CasoRecusa& caso = std::get<1>(GetParam());
    e.pesar(1);
    LabelReversalController c(e);
    QStringList mensagens;
    QList<module::MessageKind> tipos;
    // mensagem also carries a kind, and both are recorded so the case checks success or error.
    QObject::connect(&c, &LabelReversalController::mensagem, [&](const QString& t, module::MessageKind k) {
        mensagens << t;
        tipos << k;
    });
    // preparar runs before the lookup, and OK must still be on afterwards: these refusals only
    // come from confirmar.
    caso.preparar(e);
    c.selecionarEntrada(Entrada::Manual);
    c.selecionarModo(Modo::Etiqueta);
    c.pesquisar(e.codigo(1));
    ASSERT_TRUE(c.okHabilitado());
    const QString esperada = caso.mensagem(e);
    // An empty expected text means the case must reverse.
    if (esperada.isEmpty()) {
        EXPECT_TRUE(c.confirmar(true));
        EXPECT_EQ(mensagens, QStringList{kSucesso});
        EXPECT_EQ(tipos, QList<module::MessageKind>{module::MessageKind::Success});
        EXPECT_EQ(e.quartos(1), 0);
    } else {
        EXPECT_FALSE(c.confirmar(true));
        EXPECT_EQ(mensagens, QStringList{esperada});
        EXPECT_EQ(tipos, QList<module::MessageKind>{module::MessageKind::Error});
        // A refusal leaves all three quarters and the saved net weight.
        EXPECT_EQ(e.quartos(1), 3);
        EXPECT_GT(e.gravado(e.idItem(1), "peso_liquido").toDouble(), 0);
    }
    // No case may make the order search fail.
    EXPECT_TRUE(e.mensagensOrdem.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Casos, LabelRefusalTest,
                         ::testing::Combine(::testing::Values(TestDb::Backend::Sqlite, TestDb::Backend::Postgres), ::testing::ValuesIn(kRecusas)),
                         [](const auto& i) {
                             return std::string(std::get<0>(i.param) == TestDb::Backend::Sqlite ? "Sqlite_" : "Postgres_") + std::get<1>(i.param).nome;
                         });

TEST_P(LabelReversalTest, NoActiveOrderReversesNothing)
{
    REQUIRE_STATION();
    e.pesar(0);
    c->iniciar();
    // Set after iniciar, so only the search made during confirmar fails.
    e.semOrdemAtiva = true;
    EXPECT_FALSE(c->confirmar(true));
    EXPECT_EQ(e.mensagensOrdem.size(), 1);
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(e.quartos(0), 3);
}

TEST_P(LabelReversalTest, ARefusedReversalChangesNothing)
{
    REQUIRE_STATION();
    e.pesar(0);
    c->iniciar();
    // Shipped after the label was shown: the ERP refuses and the block commits nothing.
    lote(e, 0, "expedido = 1");
    // The error reaches the caller as DbError, and the quarters, the weight and the transaction
    // state are checked after it.
    EXPECT_THROW(c->confirmar(true), db::DbError);
    EXPECT_EQ(e.quartos(0), 3);
    EXPECT_GT(e.gravado(e.idItem(0), "peso_liquido").toDouble(), 0);
    // No transaction is left open after the error.
    EXPECT_FALSE(e.db().transactionOpen());
}

TEST_P(LabelReversalTest, ACodeThatIsNotANumberIsRefusedWithAMessage)
{
    REQUIRE_STATION();
    e.pesar(0);
    // Letters among the digits give the invalid-code message, with its trailing space, and not the
    // missing-label signal.
    digitar(QStringLiteral("R00000000ABC0011"));
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Código de Barras inválido! ")});
    EXPECT_TRUE(inexistentes.isEmpty());
    EXPECT_FALSE(c->okHabilitado());
    EXPECT_EQ(e.quartos(0), 3);
}

TEST(LabelCode, PositionsTwoToFourteenAndFifteen)
{
    struct Caso { const char* texto; bool ok; double id; int banda; };
    const Caso casos[] = {
        {"R0000000001234" "21", true, 1234, 2},
        {"  R000000000123411  ", true, 1234, 1},
        {"X0000000000077" "1", true, 77, 1},
        {"R00000000012341", true, 1234, 1},   // 15 characters: the band is the last one
        {"R0000000001234", false, 0, 0},       // no band
        {"R000000000123A1", false, 0, 0},
        {"R0000000001234A1", false, 0, 0},
        {"R00000-00012341", false, 0, 0},
        {"R 1e5 00000012341", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Caso& c : casos) {
        // "R0000000001234" "21" is 16 characters: the characters after "R" give 1234 and the next
        // gives band 2. With 15 characters the band is the last one, with 14 there is no band, and
        // any non-digit in the id or band fails.
        const auto r = LabelReversalController::lerCodigo(QString::fromLatin1(c.texto));
        EXPECT_EQ(r.ok, c.ok) << c.texto;
        if (!c.ok) continue;
        EXPECT_EQ(r.idRegistroAbate, c.id) << c.texto;
        EXPECT_EQ(r.banda, c.banda) << c.texto;
    }
}

// Runs every fixture test once for each backend in ZANTO_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Backends, LabelReversalTest, ZANTO_BACKENDS);

} // namespace
