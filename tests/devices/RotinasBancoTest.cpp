// The station record read from the reference database, and the store of a found scale
// port through the ERP routine, on SQLite and on PostgreSQL.
#include "LinhaTeste.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "devices/Notificador.h"
#include "devices/NotificadorTexto.h"
#include "devices/Rotinas.h"
#include "devices/RotinasBanco.h"
#include "erp/ErpRoutines.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QSqlQuery>

using namespace zanto::devices;
using zanto::db::Database;
using zanto::test::Colunas;
using zanto::test::TestDb;
using zanto::test::inserir;

namespace {

// A station of company 1 with every scale column set, so that each item value can be told
// from the station value it overrides.
const Colunas EstacaoCompleta = {
    {"id_parametro_balanca", 10}, {"codigo_empresa", 1}, {"estacao", "PESAGEM01"},
    {"balanca", "indicador da estação"}, {"armazena_buffer", 1}, {"porta", "com3"}, {"sleep", 50},
    {"caracter_estab", "SX"}, {"caracter_zerada", "Z"}, {"mascara_string_peso", "000.000"},
    {"utiliza_estabilizacao_balanca", 0}, {"utiliza_estabilizacao_balancao", 0}, {"tamanho_string", 6},
    {"numero_decimais", 3}, {"inicio_string", 2}, {"fim_string", 13}, {"posicoes_peso", 3},
    {"posicoes_estab", 2}, {"quantidade_verificacao_peso", 4}, {"variacao_verificacao_peso", 2.2},
    {"bits_segundos", 9600}, {"bits_dados", 8}, {"bits_parada", 1.5}, {"paridade", "ímpar"},
    {"controle_fluxo", "hardware"}, {"intervalo_peso", 7},
    {"porta_leitor", "com4"}, {"tipo_leitor", "S"}, {"string_inicio_leitor", "#"}, {"string_fim_leitor", "$"},
    {"bits_segundos_leitor", 19200}, {"bits_dados_leitor", 7}, {"bits_parada_leitor", 2},
    {"controle_fluxo_leitor", "xon"},
    {"porta_leitor_ph", "/dev/medidor"}, {"tipo_leitor_ph", "S"}, {"utiliza_leitor_ph", 1},
    {"paridade_leitor_ph", "marca"}, {"controle_fluxo_leitor_ph", "Software"},
    {"tamanho_medicao_ph", 4}, {"posicao_inicio_medicao_ph", 2}, {"numero_decimais_medicao_ph", 2},
    {"usa_spool_impressao_etiqueta", 1}, {"terminal_sem_porta_serial", 0}, {"equip_clas_bits_parada", 2},
    {"equip_clas_inicio_lombo", 12}, {"porta_impressora_1", "127.0.0.1:9100"}, {"terminal_dif", 3},
};

class ParametrizacaoBanco : public ::testing::TestWithParam<TestDb::Backend>
{
protected:
    void SetUp() override
    {
        tdb = TestDb::create(GetParam());
        ZANTO_REQUIRE_DB(tdb);
        banco = std::make_unique<Database>(QStringLiteral("Data_Base"));
        banco->attach(tdb->connection());
        inserir(*banco, QStringLiteral("zanto_fis.empresa"), {{"codigo_empresa", 1}, {"razao_social", "Frigorífico"}});
        inserir(*banco, QStringLiteral("zanto_pcp.balanca"),
                {{"id_balanca", 5}, {"nome_modelo_balanca", "modelo cinco"}, {"rotina", "f"},
                 {"forma_envio_peso", 1}, {"posicao_inicio_seq_pesagem", 4}, {"tamanho_seq_pesagem", 3}});
    }
    void TearDown() override
    {
        Rotinas::definirGravadorPortaSerial({});
        Notificador::instalar(nullptr);
        banco.reset();
        tdb.reset();
    }
    void estacao(const Colunas& extra = {})
    {
        Colunas c = EstacaoCompleta;
        c += extra;
        inserir(*banco, QStringLiteral("zanto_pcp.parametro_balanca"), c);
    }
    void item(int id, const QVariant& padrao, const Colunas& extra = {})
    {
        Colunas c = {{"id_parametro_balanca_item", id}, {"id_parametro_balanca", 10}, {"padrao", padrao}};
        c += extra;
        inserir(*banco, QStringLiteral("zanto_pcp.parametro_balanca_item"), c);
    }

    std::unique_ptr<TestDb> tdb;
    std::unique_ptr<Database> banco;
};

TEST_P(ParametrizacaoBanco, EstacaoSemItensUsaValoresDaEstacao)
{
    estacao();
    const auto p = Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("PESAGEM01"));
    ASSERT_TRUE(p.Parametrizado);
    EXPECT_TRUE(p.ArmazenaBuffer);
    EXPECT_EQ(p.Balanca, QStringLiteral("INDICADOR DA ESTAÇÃO"));
    EXPECT_EQ(p.TipoRotinaBalanca, QStringLiteral("G"));
    EXPECT_EQ(p.PortaComunicacao, QStringLiteral("COM3"));
    EXPECT_EQ(p.TempoEspera, 50);
    EXPECT_EQ(p.CaracterEstab, QStringLiteral("S"));
    EXPECT_EQ(p.CaracterOsc, QStringLiteral("Z"));
    EXPECT_EQ(p.MascaraStringPeso, QStringLiteral("000.000"));
    EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 0);
    EXPECT_EQ(p.UtilizaEstabilizacaoBalancao, 0);
    EXPECT_EQ(p.TamanhoBuffer, 0);
    EXPECT_EQ(p.TamanhoString, 6);
    EXPECT_EQ(p.NumeroDecimais, 3);
    EXPECT_EQ(p.CaracterInicio, 2);
    EXPECT_EQ(p.CaracterFim, 13);
    EXPECT_EQ(p.PosicoesInicioPeso, 3);
    EXPECT_EQ(p.PosicoesInicioEstab, 2);
    EXPECT_EQ(p.QuantidadeVerificacaoPeso, 4);
    EXPECT_EQ(p.VariacaoVerificacaoPeso, 2.0); // read as a whole number
    EXPECT_EQ(p.BitsSegundos, 9600);
    EXPECT_EQ(p.BitsDados, 8);
    EXPECT_EQ(p.BitsParada, 1.5);
    EXPECT_EQ(p.Paridade, TParidadePeriferico::ppImpar);
    EXPECT_EQ(p.ControleFluxo, TControleFluxo::cfHardware);
    EXPECT_EQ(p.IntervaloPeso, 7);
    EXPECT_EQ(p.PortaComunicacaoLeitor, QStringLiteral("COM4"));
    EXPECT_EQ(p.TipoLeitor, QStringLiteral("S"));
    EXPECT_EQ(p.StringInicioLeitor, QStringLiteral("#"));
    EXPECT_EQ(p.StringFimLeitor, QStringLiteral("$"));
    EXPECT_EQ(p.BitsSegundosLeitor, 19200);
    EXPECT_EQ(p.BitsDadosLeitor, 7);
    EXPECT_EQ(p.BitsParadaLeitor, 2.0);
    EXPECT_EQ(p.ParidadeLeitor, TParidadePeriferico::ppEspaco);   // NULL
    EXPECT_EQ(p.ControleFluxoLeitor, TControleFluxo::cfNenhum);   // unknown text
    EXPECT_EQ(p.PortaComunicacaoLeitorPH, QStringLiteral("/dev/medidor")); // a device path keeps its case
    EXPECT_EQ(p.TerminalPossuiLeitorPH, 1);
    EXPECT_EQ(p.ParidadeLeitorPH, TParidadePeriferico::ppMarca);
    EXPECT_EQ(p.ControleFluxoLeitorPH, TControleFluxo::cfSoftware);
    EXPECT_EQ(p.PosicaoInicioMedicaoPH, 2);
    EXPECT_EQ(p.TamanhoMedicaoPH, 4);
    EXPECT_EQ(p.NumeroDecimaisMedicaoPH, 2);
    EXPECT_TRUE(p.UsaSpoolImpressaoEtiqueta);
    EXPECT_EQ(p.EquipClasBitsParada, 2.0);
    EXPECT_EQ(p.PosicaoInicialLombo, 12);
    EXPECT_EQ(p.portaImpressora1, QStringLiteral("127.0.0.1:9100"));
    EXPECT_EQ(p.terminalDIF, 3);
    // No item: the item-only columns are empty and the model gives nothing.
    EXPECT_EQ(p.FormaEnvioPeso, 0);
    EXPECT_TRUE(p.balancaComunicacao.isEmpty());
    EXPECT_EQ(p.id_parametro_balanca_item, 0.0);
    EXPECT_EQ(p.id_parametro_balanca, 10.0);
}

// Items of one station: a plain one, the default one on a model, and the choice by key.
TEST_P(ParametrizacaoBanco, ItemPadraoOuItemDado)
{
    estacao();
    item(21, 0, {{"porta", "com8"}, {"bits_segundos", 2400}, {"comunicacao", "S"}, {"detectar_porta_serial", 1},
                 {"paridade", "nenhum"}, {"controle_fluxo", "SOFTWARE"}});
    item(22, 1, {{"id_balanca", 5}, {"porta", "com7"}, {"bits_segundos", 4800}, {"paridade", "par"},
                 {"comunicacao", "I"}, {"ip", "10.0.0.9"}, {"ip_porta", 40001}, {"tamanho_buffer", 16},
                 {"protocolo_captura_peso", 2}, {"comando_leitura_balanca", 5}, {"tamanho_seq_pesagem", 6}});
    item(23, 0, {{"porta", "com9"}});

    const auto padrao = Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("PESAGEM01"));
    ASSERT_TRUE(padrao.Parametrizado);
    EXPECT_EQ(padrao.id_parametro_balanca_item, 22.0);
    EXPECT_EQ(padrao.PortaComunicacao, QStringLiteral("COM7"));
    EXPECT_EQ(padrao.BitsSegundos, 4800);
    EXPECT_EQ(padrao.Paridade, TParidadePeriferico::ppPar);
    EXPECT_EQ(padrao.ControleFluxo, TControleFluxo::cfHardware); // the station's
    EXPECT_EQ(padrao.TamanhoString, 6);                           // the station's
    EXPECT_EQ(padrao.Balanca, QStringLiteral("MODELO CINCO"));
    EXPECT_EQ(padrao.TipoRotinaBalanca, QStringLiteral("F"));
    EXPECT_EQ(padrao.FormaEnvioPeso, 1);                          // the model's
    EXPECT_EQ(padrao.PosicaoInicioIndicadorPesagem, 4);           // the model's
    EXPECT_EQ(padrao.TamanhoIndicadorPesagem, 6);                 // the item's over the model's
    EXPECT_EQ(padrao.TamanhoBuffer, 16);
    EXPECT_EQ(padrao.balancaComunicacao, QStringLiteral("I"));
    EXPECT_EQ(padrao.balancaIP, QStringLiteral("10.0.0.9"));
    EXPECT_EQ(padrao.balancaIpPorta, 40001);
    EXPECT_EQ(padrao.protocoloCapturaPeso, 2);
    EXPECT_EQ(padrao.protocoloBalancaPrix, 2);
    EXPECT_EQ(padrao.ComandoLeituraPrix, 5);

    const auto dado = Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("PESAGEM01"), 21);
    ASSERT_TRUE(dado.Parametrizado);
    EXPECT_EQ(dado.id_parametro_balanca_item, 21.0);
    EXPECT_EQ(dado.PortaComunicacao, QStringLiteral("COM8"));
    EXPECT_EQ(dado.BitsSegundos, 2400);
    EXPECT_EQ(dado.Paridade, TParidadePeriferico::ppNenhum);
    EXPECT_EQ(dado.ControleFluxo, TControleFluxo::cfSoftware);
    EXPECT_EQ(dado.detectar_porta_serial, 1);
    EXPECT_EQ(dado.Balanca, QStringLiteral("INDICADOR DA ESTAÇÃO")); // no model: the station's name
    EXPECT_EQ(dado.TipoRotinaBalanca, QStringLiteral("G"));
    EXPECT_EQ(dado.FormaEnvioPeso, 0);
}

// Each case leaves the default record: nothing found for the pair or the item.
TEST_P(ParametrizacaoBanco, SemLinhaFicaORegistroPadrao)
{
    estacao();
    item(21, 0, {{"porta", "com8"}});
    item(22, 0, {{"porta", "com7"}});
    inserir(*banco, QStringLiteral("zanto_pcp.parametro_balanca"),
            {{"id_parametro_balanca", 11}, {"codigo_empresa", 1}, {"estacao", "OUTRA"}, {"porta", "com1"}});
    inserir(*banco, QStringLiteral("zanto_pcp.parametro_balanca_item"),
            {{"id_parametro_balanca_item", 31}, {"id_parametro_balanca", 11}, {"padrao", 1}});

    const struct
    {
        const char* caso;
        int empresa;
        QString estacao;
        int item;
    } casos[] = {
        {"no default item among the station's items", 1, QStringLiteral("PESAGEM01"), 0},
        {"an item of another station", 1, QStringLiteral("PESAGEM01"), 31},
        {"an unknown item", 1, QStringLiteral("PESAGEM01"), 99},
        {"another company", 2, QStringLiteral("PESAGEM01"), 0},
        {"an unknown station", 1, QStringLiteral("PESAGEM02"), 0},
        {"a name that is not upper case", 1, QStringLiteral("pesagem01"), 21},
        {"a hostile name stays a value", 1, QStringLiteral("X' OR '1'='1"), 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const auto p = Rotinas::carregarParametrizacaoPeriferico(c.empresa, c.estacao, c.item);
        EXPECT_FALSE(p.Parametrizado);
        EXPECT_TRUE(p.PortaComunicacao.isEmpty());
        EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 1);
        EXPECT_EQ(p.UtilizaEstabilizacaoBalancao, 1);
        EXPECT_EQ(p.Paridade, TParidadePeriferico::ppNenhum);
        EXPECT_EQ(p.id_parametro_balanca, 0.0);
    }
    // An item given by key needs no default mark.
    EXPECT_TRUE(Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("PESAGEM01"), 22).Parametrizado);
}

TEST_P(ParametrizacaoBanco, ErrosDoBancoChegamAoChamador)
{
    QSqlDatabase::database(tdb->connection(), false).close();
    EXPECT_THROW(Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("PESAGEM01")), zanto::db::DbError);
}

// The port found by detection goes through the ERP routine into the item and is what the
// next load reads; other connections see it at once.
TEST_P(ParametrizacaoBanco, PortaEncontradaGravadaNoItem)
{
    zanto::erp::registerRoutines();
    estacao();
    item(22, 1, {{"porta", "com3"}, {"detectar_porta_serial", 1}});
    QBuffer avisos;
    avisos.open(QIODevice::ReadWrite);
    NotificadorTexto notificador(&avisos);
    Notificador::instalar(&notificador);
    Rotinas::instalarGravadorPortaSerialBanco();

    auto p = Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("PESAGEM01"));
    ASSERT_EQ(p.id_parametro_balanca_item, 22.0);
    Rotinas::gravarPortaSerialBalanca(p, QStringLiteral("COM12"));
    EXPECT_EQ(Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("PESAGEM01")).PortaComunicacao,
              QStringLiteral("COM12"));
    const QString outra = tdb->openAnother();
    {
        QSqlQuery q(QSqlDatabase::database(outra));
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT porta, data_alteracao_porta FROM zanto_pcp.parametro_balanca_item "
                                          "WHERE id_parametro_balanca_item = 22")));
        EXPECT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("COM12"));
        EXPECT_FALSE(q.value(1).isNull());
    }
    Database::closeConnection(outra);

    // A blank name stores nothing; an item that is gone is a warning, not a failure.
    Rotinas::gravarPortaSerialBalanca(p, QStringLiteral("  "));
    EXPECT_EQ(Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("PESAGEM01")).PortaComunicacao,
              QStringLiteral("COM12"));
    EXPECT_TRUE(avisos.data().isEmpty());
    p.id_parametro_balanca_item = 99;
    Rotinas::gravarPortaSerialBalanca(p, QStringLiteral("COM5"));
    EXPECT_FALSE(avisos.data().isEmpty());
    EXPECT_EQ(Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("PESAGEM01")).PortaComunicacao,
              QStringLiteral("COM12"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ParametrizacaoBanco, ZANTO_BACKENDS);

} // namespace
