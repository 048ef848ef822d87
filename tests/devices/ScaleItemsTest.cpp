// The station's scale list and the scale memory file, on SQLite and on PostgreSQL.
#include "LinhaTeste.h"

#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "db/Query.h"
#include "devices/ConfiguracaoBalanca.h"
#include "devices/DataPacket.h"
#include "devices/Rotinas.h"
#include "devices/RotinasBanco.h"
#include "devices/ScaleItems.h"
#include "devices/TBalanca.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using namespace zanto::devices;
using zanto::db::Database;
using zanto::db::Query;
using zanto::test::Colunas;
using zanto::test::TestDb;
using zanto::test::inserir;

namespace {

class ListaBalancas : public ::testing::TestWithParam<TestDb::Backend>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_cacheAnterior = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", m_dir.path().toLocal8Bit()); // the work folder, and the memory file in it
        tdb = TestDb::create(GetParam());
        ZANTO_REQUIRE_DB(tdb);
        banco = std::make_unique<Database>(QString(zanto::db::kDataBase));
        banco->attach(tdb->connection());
        inserir(*banco, QStringLiteral("zanto_fis.empresa"), {{"codigo_empresa", 1}, {"razao_social", "Frigorífico"}});
        inserir(*banco, QStringLiteral("zanto_pcp.balanca"), {{"id_balanca", 5}, {"nome_modelo_balanca", "modelo cinco"}});
        inserir(*banco, QStringLiteral("zanto_pcp.balanca"),
                {{"id_balanca", 6}, {"nome_modelo_balanca", "modelo seis"}, {"rotina", "G"}});
    }
    void TearDown() override
    {
        banco.reset();
        tdb.reset();
        if (m_cacheAnterior.isEmpty())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", m_cacheAnterior);
    }
    void estacao(int id, const QString& nome)
    {
        inserir(*banco, QStringLiteral("zanto_pcp.parametro_balanca"),
                {{"id_parametro_balanca", id}, {"codigo_empresa", 1}, {"estacao", nome}, {"porta", "COM1"},
                 {"descricao", "Estação de pH"}});
    }
    void item(int id, int estacao, const QVariant& padrao, const QVariant& modelo, const QVariant& descricao = {})
    {
        inserir(*banco, QStringLiteral("zanto_pcp.parametro_balanca_item"),
                {{"id_parametro_balanca_item", id}, {"id_parametro_balanca", estacao}, {"padrao", padrao},
                 {"id_balanca", modelo}, {"descricao", descricao}});
    }
    // Items of station PESAGEM01 in an order the list must not keep.
    void estacaoComItens()
    {
        estacao(10, QStringLiteral("PESAGEM01"));
        item(7, 10, 0, 5, QStringLiteral("Balança da câmara"));
        item(8, 10, 1, QVariant());
        item(9, 10, QVariant(), 6, QStringLiteral("Balança do trilho"));
        estacao(20, QStringLiteral("OUTRA")); // another station's item stays out
        item(30, 20, 1, 5);
    }
    struct Linha { double item; QString modelo; QString rotina; QString descricao; };
    static QList<Linha> linhas(Query& q)
    {
        QList<Linha> r;
        for (q.first(); !q.eof(); q.next())
            r.append({q.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).asFloat(),
                      q.fieldByName(QStringLiteral("NOME_MODELO_BALANCA")).asString(),
                      q.fieldByName(QStringLiteral("ROTINA")).asString(),
                      q.fieldByName(QStringLiteral("DESCRICAO_ITEM")).asString()});
        q.first();
        return r;
    }
    static QString noArquivo()
    {
        QSettings ini(ScaleItems::arquivoMemoria(), QSettings::IniFormat);
        return ini.value(QStringLiteral("F_DigitacaoPHDetalhe/BALANCA")).toString();
    }

    QTemporaryDir m_dir;
    QByteArray m_cacheAnterior;
    std::unique_ptr<TestDb> tdb;
    std::unique_ptr<Database> banco;
};

// Default items first (PADRAO NULL, then 1), the model's name and routine (F when none) and the
// item's own description, which tells two scales of a model apart; the station's own columns come
// along.
TEST_P(ListaBalancas, ItensDaEstacaoComOPadraoPrimeiro)
{
    estacaoComItens();
    Query q(QString(zanto::db::kDataBase));
    ScaleItems::abrirParametroBalanca(q, 1, QStringLiteral("PESAGEM01"));
    const auto l = linhas(q);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].item, 9);
    EXPECT_EQ(l[0].modelo, QStringLiteral("modelo seis"));
    EXPECT_EQ(l[0].rotina, QStringLiteral("G"));
    EXPECT_EQ(l[0].descricao, QStringLiteral("Balança do trilho"));
    EXPECT_EQ(l[1].item, 8);
    EXPECT_EQ(l[1].descricao, QString()); // not the station's description
    EXPECT_EQ(l[2].descricao, QStringLiteral("Balança da câmara"));
    EXPECT_EQ(l[1].modelo, QString()); // no model: an empty line in the dialog
    EXPECT_EQ(l[1].rotina, QStringLiteral("F"));
    EXPECT_EQ(l[2].item, 7);
    EXPECT_EQ(q.fieldByName(QStringLiteral("ESTACAO")).asString(), QStringLiteral("PESAGEM01"));
    EXPECT_EQ(ScaleItems::itemAtual(q), 9);

    // Reopening for another company finds nothing.
    ScaleItems::abrirParametroBalanca(q, 2, QStringLiteral("PESAGEM01"));
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(ScaleItems::itemAtual(q), 0);
}

TEST_P(ListaBalancas, EstacaoSemItensDaUmaLinhaDeChaveZero)
{
    estacao(10, QStringLiteral("PESAGEM01"));
    Query q(QString(zanto::db::kDataBase));
    ScaleItems::abrirParametroBalanca(q, 1, QStringLiteral("PESAGEM01"));
    const auto l = linhas(q);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].item, 0);
    EXPECT_EQ(l[0].rotina, QStringLiteral("F"));
    // Nothing remembered yet: key 0 is remembered, as the first row's key.
    EXPECT_EQ(ScaleItems::escolherBalanca(q), QStringLiteral("0"));
    EXPECT_EQ(noArquivo(), QStringLiteral("0"));
}

// Every branch of the choice: nothing remembered, an existing key, a deleted key, no list.
TEST_P(ListaBalancas, EscolhaPelaMemoria)
{
    estacaoComItens();
    Query q(QString(zanto::db::kDataBase));
    ScaleItems::abrirParametroBalanca(q, 1, QStringLiteral("PESAGEM01"));
    EXPECT_TRUE(ScaleItems::lerBalancaLembrada().isEmpty());
    EXPECT_EQ(ScaleItems::escolherBalanca(q), QStringLiteral("9"));
    EXPECT_EQ(noArquivo(), QStringLiteral("9"));
    EXPECT_TRUE(ScaleItems::arquivoMemoria().endsWith(QStringLiteral("TARVENIX/ZANTO_BALANCA_ANTENA.INI")));

    ScaleItems::gravarBalancaLembrada(QStringLiteral("7"));
    ScaleItems::abrirParametroBalanca(q, 1, QStringLiteral("PESAGEM01"));
    EXPECT_EQ(ScaleItems::escolherBalanca(q), QStringLiteral("7"));
    EXPECT_EQ(ScaleItems::itemAtual(q), 7);

    // The remembered item was deleted: the first row is used and the stale key stays in the file.
    ScaleItems::gravarBalancaLembrada(QStringLiteral("99"));
    ScaleItems::abrirParametroBalanca(q, 1, QStringLiteral("PESAGEM01"));
    q.last();
    EXPECT_EQ(ScaleItems::escolherBalanca(q), QStringLiteral("99"));
    EXPECT_EQ(ScaleItems::itemAtual(q), 9);
    EXPECT_EQ(noArquivo(), QStringLiteral("99"));

    // Another screen's section is its own.
    EXPECT_TRUE(ScaleItems::lerBalancaLembrada(QLatin1StringView("OutraTela")).isEmpty());

    // No station row: an empty list, nothing written.
    QFile::remove(ScaleItems::arquivoMemoria());
    ScaleItems::abrirParametroBalanca(q, 1, QStringLiteral("NINGUEM"));
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(ScaleItems::escolherBalanca(q).isEmpty());
    EXPECT_FALSE(QFile::exists(ScaleItems::arquivoMemoria()));
}

// The chosen item's record drives the scale interpreter and its splitter.
TEST_P(ListaBalancas, RegistroDoItemConfiguraABalanca)
{
    estacaoComItens();
    banco->exec(QStringLiteral("UPDATE zanto_pcp.parametro_balanca_item SET posicoes_estab = 2, caracter_estab = 'S', "
                               "posicoes_peso = 3, tamanho_string = 6, numero_decimais = 3, "
                               "utiliza_estabilizacao_balanca = 1, quantidade_verificacao_peso = 4, "
                               "inicio_string = 2, fim_string = 13 WHERE id_parametro_balanca_item = 7"));
    const auto p = Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("PESAGEM01"), 7);
    ASSERT_TRUE(p.Parametrizado);
    TBalanca b;
    ConfiguracaoBalanca::configurarObjBalanca(b, p);
    EXPECT_EQ(b.PosicaoCaracterEstabilizacao(), 2);
    EXPECT_EQ(b.CaracterPesoEstavel(), QStringLiteral("S"));
    EXPECT_EQ(b.PosicaoInicioPeso(), 3);
    EXPECT_EQ(b.TamanhoPeso(), 6);
    EXPECT_EQ(b.CasasDecimaisPeso(), 3);
    EXPECT_EQ(b.UtilizaEstabilizacaoBalanca(), 1);
    EXPECT_EQ(b.QuantidadeVerificacoesPeso(), 4);
    DataPacket pacote;
    ConfiguracaoBalanca::configurarPacoteBalanca(pacote, p);
    EXPECT_EQ(pacote.StartString(), QStringLiteral("\x02"));
    EXPECT_EQ(pacote.StopString(), QStringLiteral("\r"));
    EXPECT_TRUE(pacote.IncludeStrings());
    b.processarString(QStringLiteral("\x02S012500\r"));
    EXPECT_DOUBLE_EQ(b.Peso(), 12.5);
    EXPECT_TRUE(b.PesoEstavel());
}

INSTANTIATE_TEST_SUITE_P(Backends, ListaBalancas, ZANTO_BACKENDS);

} // namespace
