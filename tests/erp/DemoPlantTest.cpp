#include "db/Database.h"
#include "db/Query.h"
#include "erp/ReferenceDatabase.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

using namespace zanto;
using db::Database;
using db::FieldType;
using db::Param;
using test::TestDb;

namespace {

Param num(const char* n, double v) { return Param(QString::fromLatin1(n), FieldType::Float, v); }
Param dia(const QDate& d) { return Param(QStringLiteral("d"), FieldType::DateTime, QDateTime(d, QTime(0, 0))); }

// The demo plant as the client seeds it: what each branch of the screens needs is there.
class DemoPlantTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void semear(int carcacas, bool pesagemFria = true)
    {
        tdb = TestDb::create(GetParam());
        if (!tdb) return;
        db = std::make_unique<Database>(QStringLiteral("demo_plant"));
        db->attach(tdb->connection());
        erp::DemoOptions o;
        o.slaughterDate = TestDb::demoDay();
        o.carcassesPerChamber = carcacas;
        o.stationName = QStringLiteral("TESTE");
        o.userPassword = TestDb::demoPassword();
        o.coldWeighing = pesagemFria;
        erp::ReferenceDatabase::seedDemo(*db, o);
    }
    int contar(const QString& sql, const db::Params& p = {}) { return db->selectValue(sql, p).toInt(); }
    void gerar(double linha, const QDate& d)
    {
        db->exec(QStringLiteral("begin zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.gera_historico_abertura_camara(:id_linha_producao, :data_abate); end;"),
                 {num("id_linha_producao", linha), Param(QStringLiteral("data_abate"), FieldType::DateTime, QDateTime(d, QTime(0, 0)))});
        db::Query h(db->databaseName());
        h.sql() << QStringLiteral("SELECT id_historico_abertura_camara FROM zanto_pec.historico_abertura_camara WHERE data_abate = :d");
        h.paramByName(QStringLiteral("d")).setAsDateTime(QDateTime(d, QTime(0, 0)));
        h.open();
        for (h.first(); !h.eof(); h.next())
            db->exec(QStringLiteral("begin zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.gera_hist_abertura_camara_item(:id); end;"), {num("id", h.field(0).asFloat())});
    }
    std::unique_ptr<TestDb> tdb;
    std::unique_ptr<Database> db;
};

// Halves traded between chambers go both ways: every chamber holds twice its carcasses.
TEST_P(DemoPlantTest, EveryChamberOfTheDayHoldsTwiceItsCarcasses)
{
    semear(3);
    ZANTO_REQUIRE_DB(tdb);
    gerar(1, TestDb::demoDay());
    db::Query q(db->databaseName());
    q.sql() << QStringLiteral("SELECT h.id_camara, count(*) n FROM zanto_pec.historico_abertura_camara h, zanto_pec.historico_abertura_camara_item i")
            << QStringLiteral(" WHERE i.id_historico_abertura_camara = h.id_historico_abertura_camara AND h.data_abate = :d GROUP BY h.id_camara");
    q.paramByName(QStringLiteral("d")).setAsDateTime(QDateTime(TestDb::demoDay(), QTime(0, 0)));
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    for (q.first(); !q.eof(); q.next()) EXPECT_EQ(q.field(1).asInteger(), 6);
    // Some carcass of the day hangs its halves in two chambers.
    EXPECT_GT(contar(QStringLiteral("SELECT count(*) FROM zanto_pec.registro_abate r, zanto_mat.endereco_almoxarifado a, zanto_mat.endereco_almoxarifado b "
                                    "WHERE a.id_endereco_almoxarifado = r.id_endereco_almoxarifado AND b.id_endereco_almoxarifado = r.id_endereco_almoxarifado_b "
                                    "AND a.id_camara <> b.id_camara")),
              0);
}

// The worked previous day: a maturation chamber with halves lacking pH, a shipped and a
// deboned half, anomalies by hand; and the per-company settings the screens branch on.
TEST_P(DemoPlantTest, PreviousDayAndCompanySettingsReachEveryBranch)
{
    semear(2);
    ZANTO_REQUIRE_DB(tdb);
    const QDate ontem = TestDb::demoDay().addDays(-1);
    ASSERT_EQ(contar(QStringLiteral("SELECT count(*) FROM zanto_pec.historico_abertura_camara WHERE data_abate = :d"), {dia(ontem)}), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM zanto_pec.historico_abertura_camara_item i, zanto_pec.historico_abertura_camara h "
                                    "WHERE h.id_historico_abertura_camara = i.id_historico_abertura_camara AND h.data_abate = :d AND h.maturacao = 1 "
                                    "AND h.data_abertura_camara IS NULL AND i.valor_ph IS NULL"),
                     {dia(ontem)}),
              4);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM zanto_pec.historico_abertura_camara_item i, zanto_pec.historico_abertura_camara h "
                                    "WHERE h.id_historico_abertura_camara = i.id_historico_abertura_camara AND h.data_abate = :d AND h.maturacao = 1 "
                                    "AND i.valor_ph IS NOT NULL"),
                     {dia(ontem)}),
              8);
    // One weighed half per lot flag, each with its three quarters.
    for (const char* flag : {"expedido", "cancelado"})
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM zanto_pcp.quarteio q, zanto_pcp.lote_entrada l, zanto_pec.historico_abertura_camara_item i "
                                        "WHERE l.id_lote_entrada = q.id_lote_entrada AND l.%1 = 1 AND i.id_hist_abertura_camara_item = q.id_hist_abertura_camara_item "
                                        "AND i.peso_liquido > 0")
                             .arg(QLatin1String(flag))),
                  3)
            << flag;
    // Anomalies by hand disqualify their halves.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM zanto_pec.historico_anomalia WHERE manual = 1")), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM zanto_pec.historico_abertura_camara_item i, zanto_pec.historico_anomalia a "
                                    "WHERE a.id_registro_abate = i.id_registro_abate AND a.banda = CASE WHEN i.banda = 1 THEN 'A' ELSE 'B' END "
                                    "AND i.resultado_classificacao = 'NE'")),
              3);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM zanto_pec.registro_abate WHERE resultado_classificacao = 'NE'")), 3);
    // Nothing of the previous day shows on the slaughter day.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM zanto_pec.historico_abertura_camara WHERE data_abate = :d"), {dia(TestDb::demoDay())}), 0);

    // Chamber release in one company only; anomalies per band in one only; tares per species group.
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM zanto_pec.parametros WHERE utiliza_liberacao_camara = 1")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM zanto_pec.parametros WHERE utiliza_liberacao_camara = 0")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(DISTINCT utiliza_desclassificacao_banda) FROM zanto_pec.parametros")), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(DISTINCT codigo_empresa) FROM zanto_pec.tara_grupo_especie")), 2);
    EXPECT_GE(contar(QStringLiteral("SELECT count(*) FROM zanto_pec.motivo_desclassificacao WHERE visib_camara = 1")), 1);
    EXPECT_GE(contar(QStringLiteral("SELECT count(*) FROM zanto_pec.motivo_desclassificacao WHERE visib_ph = 1")), 1);
    EXPECT_EQ(db->selectValue(QStringLiteral("SELECT gerar_estoque_abate FROM zanto.config_zanto")).toString(), QStringLiteral("A"));
}

TEST_P(DemoPlantTest, ColdWeighingOffIsOneSettingForTheWholePlant)
{
    semear(1, false);
    ZANTO_REQUIRE_DB(tdb);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM zanto.config_zanto")), 1);
    EXPECT_NE(db->selectValue(QStringLiteral("SELECT gerar_estoque_abate FROM zanto.config_zanto")).toString(), QStringLiteral("A"));
}

INSTANTIATE_TEST_SUITE_P(Backends, DemoPlantTest, ZANTO_BACKENDS);

} // namespace
