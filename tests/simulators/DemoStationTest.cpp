// The demo station pointed at the simulators and the halves they walk, on SQLite and on
// PostgreSQL.
#include "db/Database.h"
#include "simulators/DemoStation.h"
#include "devices/RotinasBanco.h"
#include "simulators/SimulatedStation.h"
#include "erp/ErpRoutines.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>

using namespace zanto::devices;
using namespace zanto::simulators;
using zanto::db::Database;
using zanto::test::TestDb;

namespace {

// Attaches a seeded database on each backend; the DemoStation and Rotinas calls under test take no
// database argument and are checked through this attached connection.
class DemoStationDb : public ::testing::TestWithParam<TestDb::Backend>
{
protected:
    void SetUp() override
    {
        zanto::erp::registerRoutines();
        // ZANTO_REQUIRE_DB stops the test when the seeded backend could not be created.
        tdb = TestDb::createSeeded(GetParam(), 4);
        ZANTO_REQUIRE_DB(tdb);
        banco = std::make_unique<Database>(QStringLiteral("Data_Base"));
        banco->attach(tdb->connection());
    }
    void TearDown() override
    {
        // The Database goes before the TestDb that owns its connection.
        banco.reset();
        tdb.reset();
    }
    // Reads the first value of a scalar query as an int, for row counts.
    int contar(const QString& sql) const { return banco->selectValue(sql).toInt(); }

    std::unique_ptr<TestDb> tdb;
    std::unique_ptr<Database> banco;
};

TEST_P(DemoStationDb, PointingTheStationMakesTheLoaderFindTheSimulators)
{
    // The simulator is built from the station's own settings for company 1, so the frames it sends
    // are the ones the loader will expect.
    SimulatedStation sim(Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("TESTE")));
    ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
    // One station row per company of the demo plant.
    EXPECT_EQ(DemoStation::pointStationAt(QStringLiteral("TESTE"), DemoStation::endpointsOf(sim)), 2);

    for (int empresa : {1, 2}) {
        SCOPED_TRACE(empresa);
        const TParametrizacaoPeriferico p = Rotinas::carregarParametrizacaoPeriferico(empresa, QStringLiteral("TESTE"));
        ASSERT_TRUE(p.Parametrizado);
        EXPECT_EQ(p.TipoLeitor, QStringLiteral("S"));
        EXPECT_EQ(p.PortaComunicacaoLeitor, sim.tagReaderPath());
        EXPECT_EQ(p.TipoLeitorPH, QStringLiteral("S"));
        EXPECT_EQ(p.TerminalPossuiLeitorPH, 1);
        EXPECT_EQ(p.PortaComunicacaoLeitorPH, sim.phMeterPath());
        EXPECT_EQ(p.TerminalSemPortaSerial, 0);
        EXPECT_EQ(p.balancaComunicacao, QStringLiteral("I"));
        EXPECT_EQ(p.balancaIP, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(p.balancaIpPorta, int(sim.scalePort()));
        // The frame settings the simulator speaks stay as they were.
        EXPECT_EQ(p.CaracterInicio, 2);
        EXPECT_EQ(p.PosicoesInicioPeso, 3);
    }
    // The station's other scale item keeps its serial settings.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM zanto_pcp.parametro_balanca_item WHERE padrao = 0 AND comunicacao = 'S'")), 2);
}

TEST_P(DemoStationDb, OnlyTheNamedStationChanges)
{
    // Fixed endpoints, so no simulator is needed; port 40123 marks any row they reach.
    const DemoStation::Endpoints e{QStringLiteral("/dev/pts/91"), QStringLiteral("/dev/pts/92"), QStringLiteral("127.0.0.1"), 40123};
    // Names are values, never SQL.
    for (const char* nome : {"OUTRA", "TESTE' OR '1'='1", ""}) {
        SCOPED_TRACE(nome);
        // No station has any of these names, the empty one included, so 0 rows change.
        EXPECT_EQ(DemoStation::pointStationAt(QString::fromUtf8(nome), e), 0);
    }
    // Afterwards no station or item anywhere carries the pointed values.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM zanto_pcp.parametro_balanca WHERE tipo_leitor = 'S' OR porta_leitor_ph IS NOT NULL")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM zanto_pcp.parametro_balanca_item WHERE ip_porta = 40123")), 0);

    // A second station of company 1 stays as it is when TESTE is pointed.
    banco->exec(QStringLiteral("INSERT INTO zanto_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, tipo_leitor) "
                               "VALUES (900, 1, 'VIZINHA', 'T')"));
    banco->exec(QStringLiteral("INSERT INTO zanto_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, "
                               "comunicacao, ip, ip_porta) VALUES (901, 900, 1, 'I', '10.0.0.9', 9101)"));
    // Still 2, one TESTE row per company; VIZINHA keeps its reader type and its IP and port.
    EXPECT_EQ(DemoStation::pointStationAt(QStringLiteral("TESTE"), e), 2);
    const TParametrizacaoPeriferico vizinha = Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("VIZINHA"));
    EXPECT_EQ(vizinha.TipoLeitor, QStringLiteral("T"));
    EXPECT_EQ(vizinha.balancaIpPorta, 9101);
    EXPECT_EQ(vizinha.balancaIP, QStringLiteral("10.0.0.9"));
    // TESTE itself did take the new port.
    EXPECT_EQ(Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("TESTE")).balancaIpPorta, 40123);
}

// The demo runs under a terminal name of its own: the real station's rows are read, never
// written, and what an earlier run left under the demo's name is replaced, not added to.
TEST_P(DemoStationDb, ACopiedStationLeavesTheRealOneAsItWas)
{
    // Counts the rows of the zanto_pcp table named by the literal.
    const auto linhas = [this](const char* tabela) {
        return banco->selectValue(QStringLiteral("SELECT count(*) FROM zanto_pcp.%1").arg(QLatin1String(tabela))).toInt();
    };
    // Snapshot of the real station's reader settings for company 1, nulls shown as '-', compared
    // again after the copies.
    const QString antes = banco->selectValue(QStringLiteral("SELECT tipo_leitor || '|' || NVL(porta_leitor, '-') || '|' || "
                                                            "NVL(porta_leitor_ph, '-') FROM zanto_pcp.parametro_balanca "
                                                            "WHERE estacao = 'TESTE' AND codigo_empresa = 1")).toString();
    const int estacoes = linhas("parametro_balanca");
    const int itens = linhas("parametro_balanca_item");
    const DemoStation::Endpoints e{QStringLiteral("/dev/pts/91"), QStringLiteral("/dev/pts/92"), QStringLiteral("127.0.0.1"), 40123};
    // Twice, as after a run that was killed before it could clean up.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_EQ(DemoStation::copyStation(QStringLiteral("TESTE"), QStringLiteral("DEMO-TESTE")), 2);
        ASSERT_EQ(DemoStation::pointStationAt(QStringLiteral("DEMO-TESTE"), e), 2);
        EXPECT_EQ(linhas("parametro_balanca"), estacoes + 2);
        EXPECT_EQ(linhas("parametro_balanca_item"), itens + 4);
    }
    for (int empresa : {1, 2}) {
        SCOPED_TRACE(empresa);
        const TParametrizacaoPeriferico real = Rotinas::carregarParametrizacaoPeriferico(empresa, QStringLiteral("TESTE"));
        const TParametrizacaoPeriferico demo = Rotinas::carregarParametrizacaoPeriferico(empresa, QStringLiteral("DEMO-TESTE"));
        ASSERT_TRUE(demo.Parametrizado);
        // The real station keeps its seeded reader and port while the copy points at the test
        // endpoints.
        EXPECT_EQ(real.TipoLeitor, QStringLiteral("T"));
        EXPECT_EQ(real.balancaIpPorta, 9101);
        EXPECT_EQ(demo.TipoLeitor, QStringLiteral("S"));
        EXPECT_EQ(demo.balancaIpPorta, 40123);
        // The copy owns rows of its own rather than sharing the real ones.
        EXPECT_NE(demo.id_parametro_balanca, real.id_parametro_balanca);
        // Everything the demo does not point elsewhere is the real station's.
        EXPECT_EQ(demo.CaracterInicio, real.CaracterInicio);
        EXPECT_EQ(demo.PosicoesInicioPeso, real.PosicoesInicioPeso);
        EXPECT_EQ(demo.TamanhoString, real.TamanhoString);
    }
    EXPECT_EQ(banco->selectValue(QStringLiteral("SELECT tipo_leitor || '|' || NVL(porta_leitor, '-') || '|' || "
                                                "NVL(porta_leitor_ph, '-') FROM zanto_pcp.parametro_balanca "
                                                "WHERE estacao = 'TESTE' AND codigo_empresa = 1")).toString(),
              antes);
    // The serial item of each copied row is copied too, unpointed.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM zanto_pcp.parametro_balanca_item i, zanto_pcp.parametro_balanca p "
                                    "WHERE p.id_parametro_balanca = i.id_parametro_balanca AND p.estacao = 'DEMO-TESTE' "
                                    "AND i.padrao = 0 AND i.comunicacao = 'S'")),
              2);

    // Removing the demo name brings both tables back to their starting counts, and the demo
    // station no longer loads.
    DemoStation::removeStation(QStringLiteral("DEMO-TESTE"));
    EXPECT_EQ(linhas("parametro_balanca"), estacoes);
    EXPECT_EQ(linhas("parametro_balanca_item"), itens);
    EXPECT_FALSE(Rotinas::carregarParametrizacaoPeriferico(1, QStringLiteral("DEMO-TESTE")).Parametrizado);
    // A station without rows copies nothing.
    EXPECT_EQ(DemoStation::copyStation(QStringLiteral("NENHUMA"), QStringLiteral("DEMO-NENHUMA")), 0);
}

TEST_P(DemoStationDb, HalvesOfTheFirstOpeningInTheEntryFormOrder)
{
    // Id of company 1's first opening; a positive value means one was found and prepared.
    const double abertura = DemoStation::prepareFirstOpening(1);
    ASSERT_GT(abertura, 0);
    // Preparing again finds the same opening and adds nothing.
    EXPECT_EQ(DemoStation::prepareFirstOpening(1), abertura);
    // One half per item row of the opening, as the count below confirms.
    const QList<DemoStation::Half> meias = DemoStation::halvesOfOpening(abertura);
    const int itens = banco->selectValue(QStringLiteral("SELECT count(*) FROM zanto_pec.historico_abertura_camara_item "
                                                        "WHERE id_historico_abertura_camara = :a"),
                                         {zanto::db::Param(QStringLiteral("a"), zanto::db::FieldType::Float, abertura)})
                          .toInt();
    ASSERT_GE(itens, 4);
    ASSERT_EQ(meias.size(), itens);

    QStringList chaves;
    // R, then 13 digits of idRegistroAbate, the band 1 or 2, then 1; for example tagCode(123, 1)
    // gives R000000000012311, whose digits 0000000000123 read back as 123 and band 1.
    const QRegularExpression formato(QStringLiteral("^R(\\d{13})([12])1$"));
    for (const DemoStation::Half& h : meias) {
        SCOPED_TRACE(h.simulated.tagCode.toStdString());
        chaves << h.loteSeqBanda;
        const auto m = formato.match(h.simulated.tagCode);
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(1).toLongLong(), h.idRegistroAbate);
        EXPECT_EQ(m.captured(2).toInt(), h.banda);
        // Simulated readings lie within 5.4 to 6.2 pH and 100 to 140 kg; the epsilon allows for
        // rounding of the pH.
        EXPECT_GE(h.simulated.ph, 5.4 - 1e-9);
        EXPECT_LE(h.simulated.ph, 6.2 + 1e-9);
        EXPECT_GE(h.simulated.weightKg, 100.0);
        EXPECT_LE(h.simulated.weightKg, 140.0);
        // A freshly prepared opening has no weighed half.
        EXPECT_FALSE(h.weighed);
    }
    QStringList ordenadas = chaves;
    std::sort(ordenadas.begin(), ordenadas.end());
    // halvesOfOpening returns the halves sorted by loteSeqBanda.
    EXPECT_EQ(chaves, ordenadas);
    EXPECT_EQ(DemoStation::pendingHalves(meias).size(), meias.size());

    // A weighed half stays listed but is no longer pending.
    banco->exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET peso_liquido = 120.5 "
                               "WHERE id_hist_abertura_camara_item = :i"),
                {zanto::db::Param(QStringLiteral("i"), zanto::db::FieldType::Float, meias[1].idItem)});
    const QList<DemoStation::Half> depois = DemoStation::halvesOfOpening(abertura);
    ASSERT_EQ(depois.size(), meias.size());
    EXPECT_TRUE(depois[1].weighed);
    const QList<SimulatedHalf> pendentes = DemoStation::pendingHalves(depois);
    // pendingHalves drops the weighed half and keeps the order, so meias[2] follows meias[0].
    ASSERT_EQ(pendentes.size(), meias.size() - 1);
    EXPECT_EQ(pendentes[0].tagCode, meias[0].simulated.tagCode);
    EXPECT_EQ(pendentes[1].tagCode, meias[2].simulated.tagCode);
}

TEST_P(DemoStationDb, OpeningsOfTheDemoDayInTheListOrder)
{
    // Openings of company 1 on the demo day, in chamber order.
    const QList<DemoStation::Opening> aberturas = DemoStation::prepareOpenings(1);
    // The first company hangs its carcasses in three chambers.
    ASSERT_EQ(aberturas.size(), 3);
    QStringList camaras;
    for (const DemoStation::Opening& a : aberturas) {
        camaras << a.chamber;
        EXPECT_EQ(a.day, TestDb::demoDay());
    }
    EXPECT_EQ(camaras, (QStringList{QStringLiteral("Câmara 11"), QStringLiteral("Câmara 12"), QStringLiteral("Câmara 13")}));
    // prepareFirstOpening prepares the first opening of that list.
    EXPECT_EQ(DemoStation::prepareFirstOpening(1), aberturas.first().id);
    // Only the opening prepared has halves until another is prepared.
    EXPECT_TRUE(DemoStation::halvesOfOpening(aberturas[1].id).isEmpty());
    DemoStation::prepareOpening(aberturas[1].id);
    const QList<DemoStation::Half> segunda = DemoStation::halvesOfOpening(aberturas[1].id);
    EXPECT_FALSE(segunda.isEmpty());
    // Preparing again adds nothing.
    DemoStation::prepareOpening(aberturas[1].id);
    EXPECT_EQ(DemoStation::halvesOfOpening(aberturas[1].id).size(), segunda.size());
    // Listing the openings again neither adds nor loses any.
    EXPECT_EQ(DemoStation::prepareOpenings(1).size(), 3);
}

TEST_P(DemoStationDb, NoOpeningWithoutALineOrCarcasses)
{
    EXPECT_EQ(DemoStation::prepareFirstOpening(7), 0); // no such company
    EXPECT_TRUE(DemoStation::prepareOpenings(7).isEmpty());
    // With company 2's production line of process type M made inactive, no opening is prepared and
    // 0 comes back.
    banco->exec(QStringLiteral("UPDATE zanto_pcp.linha_producao SET ativa = 0 WHERE codigo_empresa = 2 AND tipo_processo = 'M'"));
    EXPECT_EQ(DemoStation::prepareFirstOpening(2), 0);
    // An id that exists nowhere gives an empty list.
    EXPECT_TRUE(DemoStation::halvesOfOpening(-1).isEmpty());
}

// Runs each test once per backend listed in ZANTO_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Backends, DemoStationDb, ZANTO_BACKENDS);

} // namespace
