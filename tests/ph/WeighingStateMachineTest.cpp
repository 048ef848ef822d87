/*
 * Table-driven GoogleTest checks of tag-code parsing and of the weighing state machine. Each tag
 * case is parsed and compared field by field, and a format-then-parse round trip checks that the
 * two agree. Machine tests build Passo steps from small helpers, each pairing calls on the machine
 * with the decision and state expected after them. Each sequence replays its steps in order on one
 * machine. The remaining tests set flags or pass an absent tare directly.
 */
#include "ph/TagCode.h"
#include "ph/WeighingStateMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using zanto::ph::TagCode;
using zanto::ph::WeighingStateMachine;
using State = WeighingStateMachine::State;
using Decision = WeighingStateMachine::Decision;

namespace {

// A failing parse is still checked for id and band, so the table records what the parser leaves in
// them: id 0 on every fault row, and band 0 only on the Invalid rows and one Origin row.
struct CasoEtiqueta {
    const char* codigo;
    TagCode::Fault falha;
    const char* mensagem;
    double id;
    int banda;
};

// Rows with more than one fault show which check wins. "R0000000AB12311" is both short and
// non-numeric but reports Length. The 16-character "R0000000AB123111" reports Invalid.
// "R00000000001230A" has band 0 and origin A but reports Origin.
TEST(TagCodeTest, ChecksInTheStationsOrder)
{
    // A valid code is R, a 13-digit id, a band digit and an origin digit: "R000000000012321" gives
    // id 123 and band 2. Spaces around the code are accepted.
    const CasoEtiqueta casos[] = {
        {"R000000000012311", TagCode::Fault::None, "", 123, 1},
        {"  R000000000012321  ", TagCode::Fault::None, "", 123, 2},
        {"R999999999999923", TagCode::Fault::None, "", 9999999999999.0, 2},
        {"R000000000012315", TagCode::Fault::Origin, "Código de Barras com Origem (5) Inválida!", 0, 1},
        {"R00000000001231X", TagCode::Fault::Origin, "Código de Barras com Origem (X) Inválida!", 0, 1},
        {"R000000000012331", TagCode::Fault::Band, "Código de Barras com Banda (3) Inválida!", 0, 3},
        {"R00000000001230A", TagCode::Fault::Origin, "Código de Barras com Origem (A) Inválida!", 0, 0},
        {"R0000000000123A1", TagCode::Fault::Invalid, "Código de Barras inválido! ", 0, 0},
        {"R00000000001231", TagCode::Fault::Length, "O Código de Barras deve ter 16 posições! ", 0, 1},
        {"X000000000012311", TagCode::Fault::Length, "O Código de Barras deve ter 16 posições! ", 0, 1},
        {"R0000000000123111", TagCode::Fault::Length, "O Código de Barras deve ter 16 posições! ", 0, 1},
        {"", TagCode::Fault::Invalid, "Código de Barras inválido! ", 0, 0},
        {"R0000000AB12311", TagCode::Fault::Length, "O Código de Barras deve ter 16 posições! ", 0, 1},
        {"R0000000AB123111", TagCode::Fault::Invalid, "Código de Barras inválido! ", 0, 0},
    };
    for (const auto& c : casos) {
        // Labels any failure with the raw code so the failing row can be found.
        SCOPED_TRACE(c.codigo);
        const TagCode t = TagCode::parse(QString::fromUtf8(c.codigo));
        EXPECT_EQ(t.falha, c.falha);
        EXPECT_EQ(t.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(t.idRegistroAbate, c.id);
        EXPECT_EQ(t.banda, c.banda);
    }
}

TEST(TagCodeTest, FormatReadsBack)
{
    // 4711 is zero-padded to 13 digits, then band 2 and origin 1 are appended.
    const QString c = TagCode::format(4711, 2);
    EXPECT_EQ(c, QStringLiteral("R000000000471121"));
    const TagCode t = TagCode::parse(c);
    EXPECT_TRUE(t.valido());
    EXPECT_EQ(t.idRegistroAbate, 4711);
    EXPECT_EQ(t.banda, 2);
}

// One step of a weighing: an event and what the station shows after it.
struct Passo {
    const char* evento;
    // Non-reading steps return Ignored, so only readings are checked for a real decision.
    std::function<Decision(WeighingStateMachine&)> acao;
    Decision decisao;
    State estado;
};

// Opening takes the machine from Closed, where it starts, to WaitingForTag.
Passo abrir() { return {"F1 open", [](WeighingStateMachine& m) { m.abrir(); return Decision::Ignored; }, Decision::Ignored, State::WaitingForTag}; }
// Runs the whole tag handshake with weighing controls. The expected state is a parameter because
// it depends on history: Armed on the first tag after opening, TagLocated after a confirmation in
// the sequences below.
Passo etiqueta(State depois)
{
    return {"tag", [](WeighingStateMachine& m) {
                m.iniciarEtiqueta(true);
                m.etiquetaLocalizada();
                m.concluirEtiqueta();
                return Decision::Ignored;
            },
            Decision::Ignored, depois};
}
// The tare is fixed at 0.9. Passing automatica false makes a stable reading only Display, leaving
// confirmation to the operator.
Passo leitura(double bruto, bool estavel, Decision d, State depois, bool automatica = true)
{
    return {"reading", [=](WeighingStateMachine& m) { return m.leitura(bruto, estavel, 0.9, automatica); }, d, depois};
}
Passo confirmar()
{
    // Start, end and clearing of a confirmation, after which the machine waits for the next tag.
    return {"confirmation", [](WeighingStateMachine& m) {
                m.inicioConfirmacao();
                m.fimConfirmacao();
                m.limparPesagem();
                return Decision::Ignored;
            },
            Decision::Ignored, State::WaitingForTag};
}

struct Sequencia {
    const char* nome;
    std::vector<Passo> passos;
};

TEST(WeighingStateMachineTest, EventSequences)
{
    // Example, "below the minimum while moving arms": after a confirmation the new tag only
    // reaches TagLocated. An unstable 5 arms it, an unstable 60 keeps it armed, and a stable 121.5
    // confirms.
    const Sequencia sequencias[] = {
        {"first half: opening arms, a stable 20.0 exactly confirms",
         {abrir(), etiqueta(State::Armed), leitura(20.0, true, Decision::Confirm, State::Confirmable)}},
        {"unstable 20.0 neither confirms nor arms",
         {abrir(), etiqueta(State::Armed), confirmar(), etiqueta(State::TagLocated),
          leitura(20.0, false, Decision::Display, State::TagLocated), leitura(120, true, Decision::Display, State::TagLocated)}},
        {"stable 20.0 exactly arms and confirms in the same reading",
         {abrir(), etiqueta(State::Armed), confirmar(), etiqueta(State::TagLocated), leitura(20.0, true, Decision::Confirm, State::Confirmable)}},
        {"below the minimum while moving arms",
         {abrir(), etiqueta(State::Armed), confirmar(), etiqueta(State::TagLocated), leitura(5, false, Decision::Display, State::Armed),
          leitura(60, false, Decision::Display, State::Armed), leitura(121.5, true, Decision::Confirm, State::Confirmable)}},
        {"two stable readings without going below the minimum confirm once",
         {abrir(), etiqueta(State::Armed), leitura(120, true, Decision::Confirm, State::Confirmable), confirmar(),
          leitura(120, true, Decision::Display, State::WaitingForTag), leitura(120.2, true, Decision::Display, State::WaitingForTag),
          etiqueta(State::TagLocated), leitura(120, true, Decision::Display, State::TagLocated)}},
        {"without automatic weighing the button waits for F5",
         {abrir(), etiqueta(State::Armed), leitura(120, true, Decision::Display, State::Confirmable, false)}},
        {"empty scale only refreshes",
         {abrir(), etiqueta(State::Armed), leitura(0, true, Decision::Display, State::Armed), leitura(-0.5, true, Decision::Display, State::Armed)}},
        {"a reading before any tag is ignored",
         {abrir(), leitura(120, true, Decision::Ignored, State::WaitingForTag)}},
        {"unstable after confirmable takes the button away",
         {abrir(), etiqueta(State::Armed), leitura(120, true, Decision::Display, State::Confirmable, false),
          leitura(118, false, Decision::Display, State::Armed, false)}},
    };
    for (const auto& s : sequencias) {
        SCOPED_TRACE(s.nome);
        // A fresh machine per sequence keeps state from leaking between sequences.
        WeighingStateMachine m;
        int i = 0;
        for (const auto& p : s.passos) {
            // Numbers each step so a failure names its position in the sequence.
            SCOPED_TRACE(std::to_string(i++) + " " + p.evento);
            EXPECT_EQ(p.acao(m), p.decisao);
            EXPECT_EQ(m.state(), p.estado);
        }
    }
}

// A closed station refuses a tag when weighing controls are used, leaves both flags false and
// ignores readings.
TEST(WeighingStateMachineTest, TagWhileClosedChangesNothing)
{
    WeighingStateMachine m;
    EXPECT_FALSE(m.iniciarEtiqueta(true));
    EXPECT_EQ(m.state(), State::Closed);
    EXPECT_FALSE(m.Pesando);
    EXPECT_FALSE(m.leuEtiqueta);
    EXPECT_EQ(m.leitura(120, true, 0.9, true), Decision::Ignored);
    // Without weighing controls (pH only) a tag is always taken.
    EXPECT_TRUE(m.iniciarEtiqueta(false));
}

// Net weight is gross minus tare, 120.5 - 0.85 = 119.65. It is computed even for an unstable,
// non-automatic reading.
TEST(WeighingStateMachineTest, NetWeightAndTare)
{
    WeighingStateMachine m;
    m.abrir();
    m.iniciarEtiqueta(true);
    m.etiquetaLocalizada();
    m.leitura(120.5, false, 0.85, false);
    EXPECT_DOUBLE_EQ(m.Peso_Gravar, 120.5 - 0.85);
    // A tare that cannot be read weighs the gross.
    m.leitura(120.5, false, std::nullopt, false);
    EXPECT_DOUBLE_EQ(m.Peso_Gravar, 120.5);
}

TEST(WeighingStateMachineTest, NoConfirmationWhileADialogHoldsTheStationOrOneRuns)
{
    // Case 0 holds the station with estorno, case 1 with a running confirmation. Either one blocks
    // a stable automatic reading from confirming.
    for (int caso = 0; caso < 2; ++caso) {
        SCOPED_TRACE(caso);
        WeighingStateMachine m;
        m.abrir();
        m.iniciarEtiqueta(true);
        m.etiquetaLocalizada();
        if (caso == 0) m.estorno = true;
        else m.inicioConfirmacao();
        EXPECT_FALSE(m.podeConfirmar());
        EXPECT_NE(m.leitura(120, true, 0.9, true), Decision::Confirm);
    }
}

// A plain refusal ends the weighing and returns to WaitingForTag. A refusal passed true keeps
// Pesando, so readings still display but nothing becomes confirmable.
TEST(WeighingStateMachineTest, RefusedTagClearsTheWeighing)
{
    WeighingStateMachine m;
    m.abrir();
    m.iniciarEtiqueta(true);
    m.etiquetaRecusada();
    EXPECT_FALSE(m.concluirEtiqueta());
    EXPECT_FALSE(m.Pesando);
    EXPECT_FALSE(m.Nova_Pesagem);
    EXPECT_EQ(m.state(), State::WaitingForTag);
    // Refused before the band: readings go on being shown, nothing is confirmable.
    m.iniciarEtiqueta(true);
    m.etiquetaRecusada(true);
    EXPECT_FALSE(m.concluirEtiqueta());
    EXPECT_TRUE(m.Pesando);
    EXPECT_EQ(m.leitura(120, true, 0.9, true), Decision::Display);
    EXPECT_FALSE(m.confirmavel());
}

} // namespace
