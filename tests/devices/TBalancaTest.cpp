/*
 * Table-driven tests feed frames to TBalanca and check, after each one, the weight it holds,
 * whether that weight is stable and whether the frame was taken as a reading. Each Caso pairs a
 * configuring function with a sequence of frames, and TBalancaFrames runs each case on a freshly
 * constructed TBalanca, so the previous weight and the repeat count carry over only within one
 * case's sequence. The remaining tests cover the damaged-frame flag, settings changed between
 * frames, how geraStringLeitura cuts frames out of incoming chunks, and which settings
 * ConfiguracaoBalanca copies from a station record.
 */
#include "devices/ConfiguracaoBalanca.h"
#include "devices/TBalanca.h"
#include "devices/TParametrizacaoPeriferico.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using zanto::devices::TBalanca;

namespace {

// One frame and the state expected right after it; peso is the weight held afterwards, so a
// refused frame expects the previous weight to repeat.
struct Leitura
{
    // Converted from Latin-1 in the test loop; an empty string is still passed in as a frame.
    const char* frame;
    double peso;
    bool estavel;
    // Expected value of StringProcessada; false covers both refused frames and bracketed frames
    // still waiting for repeats, which can report stable with weight 0.0.
    bool processada;
};

// One named scenario; nome becomes the generated test name, so it must contain only letters,
// digits and underscores.
struct Caso
{
    const char* nome;
    // Runs on the new TBalanca before its first frame; most cases call posicional and then change
    // one or two settings.
    std::function<void(TBalanca&)> configurar;
    std::vector<Leitura> leituras;
};

// Frames "S 012000": stability character at 1, weight at 3, six digits, three decimals.
void posicional(TBalanca& b)
{
    // Positions count from 1: in "S 012000" the 'S' is at 1 and "012000" starts at 3; six digits
    // with three decimals read as 12.0, and "001250" as 1.25.
    b.setSeparadorDecimal(u'.');
    b.setPosicaoCaracterEstabilizacao(1);
    b.setCaracterPesoEstavel(QStringLiteral("S"));
    b.setPosicaoInicioPeso(3);
    b.setTamanhoPeso(6);
    b.setCasasDecimaisPeso(3);
}

// The table is a function-local static so ValuesIn can take it at registration time; it is built
// on the first call.
const std::vector<Caso>& casos()
{
    // Worked example from the first case: with three checks, 12.0 first arrives on frame two and
    // is reported stable only on frame five, the fourth identical reading in a row.
    static const std::vector<Caso> tabela = {
        {"repeticoes_tornam_estavel",
         [](TBalanca& b) { posicional(b); b.setQuantidadeVerificacoesPeso(3); },
         {{"S 010000", 10.0, false, true},
          {"S 012000", 12.0, false, true},
          {"S 012000", 12.0, false, true},
          {"S 012000", 12.0, false, true},
          {"S 012000", 12.0, true, true}}},
        {"sem_verificacoes_nunca_estavel",
         [](TBalanca& b) { posicional(b); },
         {{"S 012000", 12.0, false, true}, {"S 012000", 12.0, false, true}, {"S 012000", 12.0, false, true}}},
        {"prt1_sempre_estavel",
         [](TBalanca& b) { posicional(b); b.setUtilizaProtocoloPrt1(true); },
         {{"M 012000", 12.0, true, true}, {"M 013000", 13.0, true, true}}},
        {"caracter_de_estabilidade",
         [](TBalanca& b) { posicional(b); b.setUtilizaEstabilizacaoBalanca(1); b.setQuantidadeVerificacoesPeso(9); },
         {{"S 012000", 12.0, true, true}, {"M 012000", 12.0, false, true}, {"S 013500", 13.5, true, true},
          {"", 13.5, false, false}}},
        {"peso_ilegivel_com_caracter_estavel_nao_e_leitura",
         // The stability character does not make an unreadable weight a reading.
         [](TBalanca& b) { posicional(b); b.setUtilizaEstabilizacaoBalanca(1); },
         {{"M 012500", 12.5, false, true},
          {"S -99999", 12.5, false, false},
          {"S ABCDEF", 12.5, false, false},
          {"S", 12.5, false, false},
          {"S 012000", 12.0, true, true}}},
        {"caracter_vazio_nunca_coincide",
         [](TBalanca& b) { posicional(b); b.setUtilizaEstabilizacaoBalanca(1); b.setCaracterPesoEstavel({}); },
         {{"S 012000", 12.0, false, true}, {" 012000", 12.0, false, true}}},
        {"outro_modo_nunca_estavel",
         [](TBalanca& b) { posicional(b); b.setUtilizaEstabilizacaoBalanca(2); b.setQuantidadeVerificacoesPeso(1); },
         {{"S 012000", 12.0, false, true}, {"S 012000", 12.0, false, true}}},
        {"crlf_antes_do_peso",
         // The weight positions skip CR LF; the stability position counts them.
         [](TBalanca& b) { posicional(b); b.setUtilizaEstabilizacaoBalanca(1); b.setPosicaoCaracterEstabilizacao(3); },
         {{"\r\nS 012000\r\n", 12.0, true, true}, {"S 012000", 12.0, false, true}}},
        {"sinal_negativo_nao_conta_como_repeticao",
         [](TBalanca& b) { posicional(b); b.setQuantidadeVerificacoesPeso(2); },
         {{"S 012000", 12.0, false, true},
          {"S -12000", 12.0, false, false},
          {"S -12000", 12.0, false, false},
          {"S 012000", 12.0, false, true},
          {"S 012000", 12.0, true, true}}},
        {"campos_danificados",
         [](TBalanca& b) { posicional(b); },
         {{"S 001250", 1.25, false, true},
          {"S 01A000", 1.25, false, false},
          {"S 1,2,30", 1.25, false, false},
          {"S 1.2.3.", 1.25, false, false},
          {"S", 1.25, false, false},
          {"S 12 345", 1.25, false, false}}},
        {"marca_decimal_da_balanca_ignorada",
         [](TBalanca& b) { posicional(b); b.setPosicaoInicioPeso(6); },
         {{"S xxx001250", 1.25, false, true}, {"S xxx01.250", 1.25, false, true}, {"S xxx01,250", 1.25, false, true},
          {"S xxx 1250 ", 1.25, false, true}}},
        {"dois_pontos_com_separador_ponto",
         [](TBalanca& b) { posicional(b); b.setTamanhoPeso(7); b.setCasasDecimaisPeso(0); },
         {{"S 1.234.5", 1234.5, false, true}}},
        {"dois_pontos_com_separador_virgula",
         [](TBalanca& b) { posicional(b); b.setSeparadorDecimal(u','); b.setTamanhoPeso(7); b.setCasasDecimaisPeso(0); },
         {{"S 0000007", 7.0, false, true}, {"S 1.234.5", 7.0, false, false}}},
        {"sem_casas_decimais",
         [](TBalanca& b) { posicional(b); b.setCasasDecimaisPeso(0); },
         {{"S 000125", 125.0, false, true}}},
        {"buffer_fixo",
         [](TBalanca& b) { posicional(b); b.setTamanhoBuffer(8); },
         // First frame refused right after creation: zero and not stable.
         {{"S 01", 0.0, false, false},
          {"S 0120009999", 12.0, false, true},
          {"S 01", 12.0, false, false}}},
        {"indicador_de_pesagem",
         [](TBalanca& b) {
             // With indicator mode on, a frame whose indicator differs from the last one (0001 to
             // 0002) is processed and stable but reads 0.0; the weight shows up from the next
             // frame carrying the same indicator.
             posicional(b);
             b.setFormaEnvioPeso(1);
             b.setPosicaoInicioIndicadorPesagem(1);
             b.setQuantidadeVerificacoesPeso(5); // else "never stable" overrides the indicator
         },
         {{"0001 012000", 0.0, true, true},
          {"0001 012000", 12.0, true, true},
          {"0001 012500", 12.5, true, true},
          {"0002 013000", 0.0, true, true},
          {"0002 013000", 13.0, true, true}}},
        {"colchetes_terceiro_igual",
         [](TBalanca& b) { b.setSeparadorDecimal(u'.'); b.setProtocoloCapturaPeso(2); b.setUtilizaEstabilizacaoBalanca(1); },
         {{"[001.250]", 0.0, true, false}, {"[001.250]", 0.0, true, false}, {"[001.250]\r\n", 1.25, true, true}}},
        {"colchetes_instavel",
         [](TBalanca& b) { b.setSeparadorDecimal(u','); b.setProtocoloCapturaPeso(2); b.setUtilizaEstabilizacaoBalanca(1); },
         {{"[U 001.250]", 0.0, false, false}, {"[U 001.250]", 0.0, false, false}, {"[U 001.250]", 1.25, false, true}}},
        {"colchetes_recusados",
         [](TBalanca& b) { b.setSeparadorDecimal(u'.'); b.setProtocoloCapturaPeso(2); },
         {{"[[001.250]", 0.0, false, false},
          {"[001.250]]", 0.0, false, false},
          {"[001.2.50]", 0.0, false, false},
          {"[0U01.250]", 0.0, false, false},
          {"[UU01.250]", 0.0, false, false},
          {"[abc]", 0.0, false, false}}},
        {"colchetes_ilegiveis_nunca_aceitos",
         // Marked stable by their sign, but no number: three in a row are still no reading.
         [](TBalanca& b) { b.setSeparadorDecimal(u'.'); b.setProtocoloCapturaPeso(2); b.setUtilizaEstabilizacaoBalanca(1); },
         {{"[-1x]", 0.0, false, false}, {"[-1x]", 0.0, false, false}, {"[-1x]", 0.0, false, false}}},
    };
    return tabela;
}

// TEST_P needs a fixture derived from TestWithParam, even when it adds nothing.
class TBalancaFrames : public ::testing::TestWithParam<Caso>
{
};

TEST_P(TBalancaFrames, CadaFrameDaLeituraEsperada)
{
    const Caso& caso = GetParam();
    TBalanca balanca;
    // A new TBalanca per case keeps one case's history from leaking into another.
    caso.configurar(balanca);
    int n = 0;
    for (const Leitura& l : caso.leituras) {
        ++n;
        balanca.processarString(QString::fromLatin1(l.frame));
        // Placed inside the loop body so each iteration replaces the label and every failure names
        // its frame number and text.
        SCOPED_TRACE(testing::Message() << "frame " << n << " \"" << l.frame << "\"");
        // EXPECT_DOUBLE_EQ allows only a few units in the last place, so values like 1.25 and 13.5
        // must come out of the decimal shift exactly.
        EXPECT_DOUBLE_EQ(balanca.Peso(), l.peso);
        EXPECT_EQ(balanca.PesoEstavel(), l.estavel);
        EXPECT_EQ(balanca.StringProcessada(), l.processada);
    }
}

// The name generator turns each case's nome into the test name instead of a numeric index.
INSTANTIATE_TEST_SUITE_P(Variantes, TBalancaFrames, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return std::string(info.param.nome); });

// QuadroDanificado tells refused frames apart from accepted frames and from bracketed frames held
// back while waiting for repeats.
TEST(TBalanca, QuadroDanificadoSeparaRecusadosDosQueAguardam)
{
    struct Quadro
    {
        const char* texto;
        bool danificado;
    };
    // With an 8-character buffer, the four-character "S 01" is too short and counts as damaged.
    TBalanca posicionalBuffer;
    posicional(posicionalBuffer);
    posicionalBuffer.setTamanhoBuffer(8);
    TBalanca colchetes;
    colchetes.setSeparadorDecimal(u'.');
    colchetes.setProtocoloCapturaPeso(2);
    // Bracketed capture needs three identical frames, so the first two wait without being flagged.
    const std::vector<std::pair<TBalanca*, std::vector<Quadro>>> casos = {
        {&posicionalBuffer, {{"S 012000", false}, {"S 01", true}, {"S -12000", true}, {"S 012000", false}}},
        // The first two identical bracketed frames wait; they are not damaged.
        {&colchetes, {{"[001.250]", false}, {"[001.250]", false}, {"[[001]", true}, {"[abc]", true}, {"[001.250]", false}}},
    };
    // Each interpreter processes its whole list in order, so waiting and damage depend on the
    // frames that came before in that list.
    for (const auto& [balanca, quadros] : casos) {
        for (const Quadro& q : quadros) {
            balanca->processarString(QString::fromLatin1(q.texto));
            EXPECT_EQ(balanca->QuadroDanificado(), q.danificado) << q.texto;
            // Only one direction is checked: damaged implies not processed; a frame that is not
            // processed need not be damaged.
            if (q.danificado) EXPECT_FALSE(balanca->StringProcessada()) << q.texto;
        }
    }
}

TEST(TBalanca, ConfiguracaoAlteradaEntreFramesMantemHistorico)
{
    TBalanca b;
    posicional(b);
    // One check: the first 12.0 is unstable and the next identical weight makes it stable.
    b.setQuantidadeVerificacoesPeso(1);
    b.processarString(QStringLiteral("S 012000"));
    EXPECT_FALSE(b.PesoEstavel());
    // Moving the field does not reset the repeat count.
    b.setPosicaoInicioPeso(4);
    // With the weight moved to position 4, "012000" is read again, counts as a repeat, and the
    // weight becomes stable.
    b.processarString(QStringLiteral("S x012000"));
    EXPECT_DOUBLE_EQ(b.Peso(), 12.0);
    EXPECT_TRUE(b.PesoEstavel());
}

// Start character 2 and an 8-character buffer: junk before the start is dropped, and "S 01" waits
// until "2000" completes "S 012000"; the "S" after the second start begins the next frame, which "
// 013000" completes, leaving nothing accumulated.
TEST(TBalanca, GeraStringLeituraCortaQuadrosFixos)
{
    TBalanca b;
    b.setCaracterInicioString(2);
    b.setTamanhoBuffer(8);
    EXPECT_EQ(b.geraStringLeitura(QStringLiteral("lixo\x02" "S 01")), QString());
    EXPECT_EQ(b.geraStringLeitura(QStringLiteral("2000\x02S")), QStringLiteral("S 012000"));
    EXPECT_EQ(b.geraStringLeitura(QStringLiteral(" 013000")), QStringLiteral("S 013000"));
    EXPECT_EQ(b.tamanhoAcumulado(), 0);
}

// Text before the last start character is discarded and one character stays accumulated; with no
// buffer size set, the next chunk comes back whole, without the start character.
TEST(TBalanca, GeraStringLeituraInicioNoFimDescartaAnteriores)
{
    TBalanca b;
    b.setCaracterInicioString(2);
    EXPECT_EQ(b.geraStringLeitura(QString(24, u'x') + QChar(2)), QString());
    EXPECT_EQ(b.tamanhoAcumulado(), 1);
    EXPECT_EQ(b.geraStringLeitura(QString(25, u'y')), QString(25, u'y'));
}

// A thousand 97-character chunks with no start character return nothing, and the accumulator stays
// within LimiteAcumulador instead of growing to 97,000 characters; a later start character still
// yields a frame.
TEST(TBalanca, GeraStringLeituraSemInicioFicaLimitado)
{
    TBalanca b;
    b.setCaracterInicioString(2);
    for (int i = 0; i < 1000; ++i)
        EXPECT_TRUE(b.geraStringLeitura(QString(97, u'z')).isEmpty());
    EXPECT_LE(b.tamanhoAcumulado(), TBalanca::LimiteAcumulador);
    EXPECT_EQ(b.geraStringLeitura(QChar(2) + QString(25, u'k')), QString(25, u'k'));
}

// Configuring the interpreter from the station record sets the seven frame settings and nothing
// else: other properties and the reading history survive a change of scale.
TEST(ConfiguracaoBalanca, CopiaAsSeteConfiguracoesEMantemOHistorico)
{
    // These properties are set beforehand to show that configuring leaves them alone.
    TBalanca b;
    b.setSeparadorDecimal(u'.');
    b.setTamanhoBuffer(0);
    b.setUtilizaProtocoloPrt1(false);
    zanto::devices::TParametrizacaoPeriferico p;
    p.PosicoesInicioEstab = 1;
    p.CaracterEstab = QStringLiteral("S");
    p.PosicoesInicioPeso = 3;
    p.TamanhoString = 6;
    p.NumeroDecimais = 3;
    p.UtilizaEstabilizacaoBalanca = 1;
    p.QuantidadeVerificacaoPeso = 2;
    p.TamanhoBuffer = 30;         // not one of the seven
    p.FormaEnvioPeso = 1;         // nor this
    p.protocoloCapturaPeso = 2;   // nor this
    zanto::devices::ConfiguracaoBalanca::configurarObjBalanca(b, p);
    EXPECT_EQ(b.PosicaoCaracterEstabilizacao(), 1);
    EXPECT_EQ(b.CaracterPesoEstavel(), QStringLiteral("S"));
    EXPECT_EQ(b.PosicaoInicioPeso(), 3);
    EXPECT_EQ(b.TamanhoPeso(), 6);
    EXPECT_EQ(b.CasasDecimaisPeso(), 3);
    EXPECT_EQ(b.UtilizaEstabilizacaoBalanca(), 1);
    EXPECT_EQ(b.QuantidadeVerificacoesPeso(), 2);
    // Stays 0 although the record asks for 30; the same holds for the next two properties.
    EXPECT_EQ(b.TamanhoBuffer(), 0);
    EXPECT_EQ(b.FormaEnvioPeso(), 0);
    EXPECT_EQ(b.ProtocoloCapturaPeso(), 0);

    // This reading becomes history, and the reconfiguration below must not clear it.
    b.processarString(QStringLiteral("S 012500"));
    ASSERT_DOUBLE_EQ(b.Peso(), 12.5);
    zanto::devices::ConfiguracaoBalanca::configurarObjBalanca(b, p);
    // A refused field after reconfiguring keeps 12.5, showing that configurarObjBalanca does not
    // reset the last weight.
    b.processarString(QStringLiteral("S 0-2500")); // refused field: the previous weight comes back
    EXPECT_DOUBLE_EQ(b.Peso(), 12.5);
}

} // namespace
