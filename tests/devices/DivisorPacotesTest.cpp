/*
 * Table-driven tests of DivisorPacotes, which cuts a byte stream into packets. Each case sets the
 * start and stop strings and whether they stay in the packet, feeds its chunks through one
 * splitter in order, and compares all packets returned with the expected list. Separate tests
 * check that a start with no stop stays within the limit, that junk before any start is not kept,
 * and that DataPacket emits Packet as Latin-1 text.
 */
#include "devices/DataPacket.h"
#include "devices/DivisorPacotes.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <vector>

using zanto::devices::DataPacket;
using zanto::devices::DivisorPacotes;

namespace {

struct CasoDivisor
{
    const char* nome;
    QByteArray inicio;
    QByteArray fim;
    bool incluir;
    std::vector<QByteArray> pedacos;
    std::vector<QByteArray> pacotes;
};

class DivisorTabela : public ::testing::TestWithParam<CasoDivisor>
{
};

TEST_P(DivisorTabela, CortaOsPacotes)
{
    const CasoDivisor& c = GetParam();
    DivisorPacotes d;
    d.setInicio(c.inicio);
    d.setFim(c.fim);
    d.setIncluirStrings(c.incluir);
    std::vector<QByteArray> obtidos;
    // One splitter sees every chunk, so a start or stop split across reads must still match. A
    // trailing fragment, such as "c" in so_fim or the final STX, is never returned.
    for (const QByteArray& p : c.pedacos)
        for (const QByteArray& pacote : d.processar(p))
            obtidos.push_back(pacote);
    EXPECT_EQ(obtidos, c.pacotes);
}

INSTANTIATE_TEST_SUITE_P(
    Regras, DivisorTabela,
    ::testing::Values(
        // Scale: STX ... CR, kept, so position 1 is the start character.
        CasoDivisor{"balanca_inclui", "\x02", "\r", true,
                    {"lixo\x02S 01", "2000\r\x02S 013", "000\r\x02"},
                    {"\x02S 012000\r", "\x02S 013000\r"}},
        // Readers: configured start string, CR LF stop, both dropped; the stop may be split across reads.
        CasoDivisor{"leitor_descarta", "#", "\r\n", false,
                    {"ruido#R0000000000001", "11\r", "\n#R2\r\n"},
                    {"R000000000000111", "R2"}},
        CasoDivisor{"so_fim", "", "\r\n", false, {"a\r\nb\r", "\nc"}, {"a", "b"}},
        CasoDivisor{"so_fim_inclui", "", "\r\n", true, {"a\r\nb\r\n"}, {"a\r\n", "b\r\n"}},
        CasoDivisor{"so_inicio_ate_o_proximo", "\x02", "", false, {"x\x02" "A\x02" "B", "\x02"}, {"A", "B"}},
        CasoDivisor{"sem_strings_um_por_leitura", "", "", false, {"S 012000", "S 013"}, {"S 012000", "S 013"}},
        CasoDivisor{"inicio_multibyte_partido", "<<", ">>", false, {"zz<", "<abc>", ">"}, {"abc"}},
        CasoDivisor{"pacote_vazio_descartado", "", "\r\n", false, {"\r\n\r\nx\r\n"}, {"x"}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(DivisorPacotes, FluxoSemFimFicaLimitado)
{
    DivisorPacotes d;
    d.setInicio("\x02");
    d.setFim("\r");
    // After a start, 100 chunks of 1000 bytes with no stop must leave at most 64 bytes pending.
    d.setLimite(64);
    const QByteArray bloco(1000, 'x');
    d.processar("\x02");
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(d.processar(bloco).isEmpty());
    EXPECT_LE(d.pendente(), 64);
    // Junk without any start string is not kept either.
    DivisorPacotes s;
    s.setInicio("\x02");
    s.processar(bloco);
    EXPECT_EQ(s.pendente(), 0);
    // After the runaway the next whole packet still comes through.
    const auto pacotes = d.processar("\x02S 012000\r");
    ASSERT_EQ(pacotes.size(), 1);
    EXPECT_EQ(pacotes.front(), "S 012000");
}

TEST(DataPacket, EmiteTextoLatin1)
{
    DataPacket p;
    p.setStartString(QStringLiteral("#"));
    p.setStopString(QStringLiteral("\r\n"));
    QSignalSpy spy(&p, &DataPacket::Packet);
    // Byte 0xE9 read as Latin-1 is U+00E9, the character the spy expects.
    p.processar("#pH\xe9\r\n");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("pH\u00e9"));
}

} // namespace
