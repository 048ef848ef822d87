#include "ph/EntryFormView.h"
#include "ph/WeighingStateMachine.h"

#include <gtest/gtest.h>

#include <Qt>

using zanto::ph::EntryFormView;
using zanto::ph::OpenedChamber;
using zanto::ph::WeighingStateMachine;

namespace {

struct CasoEstacao {
    const char* nome;
    OpenedChamber::Station estacao;
    EntryFormView::Station esperado;
};

OpenedChamber::Station estacao(bool semPorta, bool serial, bool teclado, bool medidor, bool phEditavel, bool pesagem, bool grupo,
                               bool conferir)
{
    OpenedChamber::Station e;
    e.semPortaSerial = semPorta;
    e.leitorSerial = serial;
    e.leitorTeclado = teclado;
    e.medidorPH = medidor;
    e.phEditavel = phEditavel;
    e.pesagem = pesagem;
    e.grupoPesagem = grupo;
    e.mostraConferir = conferir;
    return e;
}

EntryFormView::Station vista(bool etiqueta, bool ph, std::optional<bool> painel, bool comandos, bool grupo, bool conferir, bool phEditavel)
{
    EntryFormView::Station s;
    s.tagLamp = etiqueta;
    s.phLamp = ph;
    s.barCodePanel = painel;
    s.weighingCommands = comandos;
    s.weighingGroup = grupo;
    s.checkColumn = conferir;
    s.phEditable = phEditavel;
    return s;
}

} // namespace

// Every branch of what the station shows: the lamps follow its serial devices unless the terminal
// has no serial port (then the bar-code panel is left as the opening set it), and the weighing
// commands, group, "Conferir" column and pH cell follow their own flags.
TEST(EntryFormViewTest, TheStationDecidesLampsPanelsAndCommands)
{
    const CasoEstacao casos[] = {
        {"serial reader and meter, weighing with a scale", estacao(false, true, false, true, false, true, true, true),
         vista(true, true, false, true, true, true, false)},
        {"keyboard reader, typed pH, no weighing", estacao(false, false, true, false, true, false, false, false),
         vista(false, false, true, false, false, false, true)},
        {"no serial port: no lamp, the panel left alone", estacao(true, true, true, true, true, true, false, false),
         vista(false, false, std::nullopt, true, false, false, true)},
        {"weighing by the slaughter weight: commands without the group", estacao(false, false, false, false, true, true, false, true),
         vista(false, false, false, true, false, true, true)},
    };
    for (const CasoEstacao& c : casos) {
        const EntryFormView::Station s = EntryFormView::station(c.estacao);
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(s.tagLamp, c.esperado.tagLamp);
        EXPECT_EQ(s.phLamp, c.esperado.phLamp);
        EXPECT_EQ(s.barCodePanel, c.esperado.barCodePanel);
        EXPECT_EQ(s.weighingCommands, c.esperado.weighingCommands);
        EXPECT_EQ(s.weighingGroup, c.esperado.weighingGroup);
        EXPECT_EQ(s.checkColumn, c.esperado.checkColumn);
        EXPECT_EQ(s.phEditable, c.esperado.phEditable);
    }
}

// Closed, the display is empty; open, it shows gross, tare and net with three decimals, a plain
// zero for the net while nothing is on the scale, and F5 follows the machine.
TEST(EntryFormViewTest, TheWeighingDisplayFollowsTheMachine)
{
    WeighingStateMachine m;
    EntryFormView::Weighing v = EntryFormView::weighing(m);
    EXPECT_FALSE(v.open);
    EXPECT_TRUE(v.gross.isEmpty() && v.tare.isEmpty() && v.net.isEmpty());
    EXPECT_FALSE(v.confirmable);

    m.abrir();
    v = EntryFormView::weighing(m);
    EXPECT_TRUE(v.open);
    EXPECT_EQ(v.gross, QStringLiteral("0.000"));
    EXPECT_EQ(v.tare, QStringLiteral("-0.000"));
    EXPECT_EQ(v.net, QStringLiteral("0.000"));

    ASSERT_TRUE(m.iniciarEtiqueta(true));
    m.etiquetaLocalizada();
    m.concluirEtiqueta();
    m.leitura(0, true, 0.85, false);
    m.leitura(125.5, true, 0.85, false);
    v = EntryFormView::weighing(m);
    EXPECT_EQ(v.gross, QStringLiteral("125.500"));
    EXPECT_EQ(v.tare, QStringLiteral("-0.850"));
    EXPECT_EQ(v.net, QStringLiteral("124.650"));
    EXPECT_EQ(v.confirmable, m.confirmavel());
    EXPECT_TRUE(v.confirmable);

    m.fechar();
    v = EntryFormView::weighing(m);
    EXPECT_FALSE(v.open);
    EXPECT_TRUE(v.gross.isEmpty());
}

// Each key with the weighing closed and open: F4 writes off as its caption says, and Esc leaves
// the form only while the weighing is closed; every other key means the same either way.
TEST(EntryFormViewTest, FunctionKeys)
{
    using C = EntryFormView::Command;
    const struct {
        int tecla;
        C fechada, aberta;
    } casos[] = {
        {Qt::Key_F1, C::OpenWeighing, C::OpenWeighing}, {Qt::Key_F2, C::Reversal, C::Reversal},
        {Qt::Key_F3, C::SecondCopy, C::SecondCopy},     {Qt::Key_F4, C::WriteOff, C::WriteOff},
        {Qt::Key_F5, C::Confirm, C::Confirm},           {Qt::Key_F6, C::Scale, C::Scale},
        {Qt::Key_F7, C::None, C::None},                 {Qt::Key_F8, C::Tare, C::Tare},
        {Qt::Key_Escape, C::Close, C::Drop},            {Qt::Key_Return, C::None, C::None},
        {Qt::Key_A, C::None, C::None},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(EntryFormView::command(c.tecla, false), c.fechada) << c.tecla;
        EXPECT_EQ(EntryFormView::command(c.tecla, true), c.aberta) << c.tecla;
    }
}
