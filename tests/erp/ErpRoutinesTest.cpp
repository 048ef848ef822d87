#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "erp/ErpRoutines.h"
#include "erp/ReferenceDatabase.h"
#include "support/TestDb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace zanto;
using db::Database;
using db::DbError;
using db::FieldType;
using db::Param;
using test::TestDb;

namespace {

const QDate kDay = TestDb::demoDay();
const QString kUserPassword = TestDb::demoPassword();
const QString kRolePassword = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ123");

Param num(const char* n, double v) { return Param(QString::fromLatin1(n), FieldType::Float, v); }

class ErpTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void SetUp() override
    {
        tdb = TestDb::createSeeded(GetParam(), 3, kRolePassword);
        ZANTO_REQUIRE_DB(tdb);
        // The routines run as the application runs them: on a plain login, not the owner's.
        login = tdb->openAnother(QStringLiteral("ZANTO"), kUserPassword);
        db = std::make_unique<Database>(QStringLiteral("Data_Base"));
        db->attach(login);
    }
    void TearDown() override
    {
        db.reset();
        if (!login.isEmpty()) Database::closeConnection(login);
        tdb.reset();
    }

    QVariant value(const QString& sql, const db::Params& p = {}) { return db->selectValue(sql, p); }
    int count(const QString& sql, const db::Params& p = {}) { return value(sql, p).toInt(); }

    // Openings and halves of the first company's slaughter line.
    void openChambers()
    {
        db->exec(QStringLiteral(" begin /*PRG# 8010*/ \n zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.gera_historico_abertura_camara(:id_linha_producao, :data_abate); \n commit; \n end; "),
                 {num("id_linha_producao", 1), Param(QStringLiteral("data_abate"), FieldType::DateTime, QDateTime(kDay, QTime(0, 0)))});
        db::Query q;
        q.sql() << QStringLiteral("select id_historico_abertura_camara from zanto_pec.historico_abertura_camara order by 1");
        q.open();
        for (q.first(); !q.eof(); q.next())
            db->exec(QStringLiteral(" begin /*PRG# 8010*/ \n zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.gera_hist_abertura_camara_item(:id_historico_abertura_camara); \n commit; \n end; "),
                     {num("id_historico_abertura_camara", q.field(0).asFloat())});
    }

    struct Half { double item, registro; int banda; };
    // The first half bound for the home market (no destination pH limit of its own).
    Half firstHalf() { return firstHalfTo(QStringLiteral("MI")); }
    Half firstHalfTo(const QString& sigla)
    {
        db::Query q;
        q.sql() << QStringLiteral("select i.id_hist_abertura_camara_item, i.id_registro_abate, i.banda from zanto_pec.historico_abertura_camara_item i,")
                << QStringLiteral("zanto_pec.destino_abate d where d.id_destino_abate = i.id_destino_abate and d.sigla = :sigla")
                << QStringLiteral("order by i.id_hist_abertura_camara_item");
        q.paramByName(QStringLiteral("sigla")).setAsString(sigla);
        q.open();
        EXPECT_FALSE(q.isEmpty()) << sigla.toStdString();
        return {q.field(0).asFloat(), q.field(1).asFloat(), int(q.field(2).asInteger())};
    }

    void weigh(const Half& h, double net = 130.0)
    {
        db->exec(QStringLiteral("BEGIN zanto_pcp.pkg_quarteio.gera_quarteio_aut_abert_camara(:id_hist_abertura_camara_item, :peso_bruto, "
                                ":peso_liquido, :tara, :id_registro_abate, :banda); END;"),
                 {num("id_hist_abertura_camara_item", h.item), num("peso_bruto", net + 0.85), num("peso_liquido", net), num("tara", 0.85),
                  num("id_registro_abate", h.registro), num("banda", h.banda)});
    }
    void reverse(const Half& h)
    {
        db->exec(QStringLiteral("begin zanto_pcp.pkg_quarteio.estorna_quart_aut_abert_camara(:id_registro_abate, :banda); commit; end;"),
                 {num("id_registro_abate", h.registro), num("banda", h.banda)});
    }
    QString classification(double item)
    {
        return value(QStringLiteral("select resultado_classificacao from zanto_pec.historico_abertura_camara_item where id_hist_abertura_camara_item = :i"),
                     {num("i", item)}).toString();
    }
    void setPh(double item, double ph)
    {
        db->exec(QStringLiteral("update zanto_pec.historico_abertura_camara_item set valor_ph = :ph where id_hist_abertura_camara_item = :i"),
                 {num("ph", ph), num("i", item)});
    }

    std::unique_ptr<TestDb> tdb;
    QString login;
    std::unique_ptr<Database> db;
};

// A plain login reaches what the application needs, never who may do what: no change to any
// user's rights, companies or role, no password hash, no other session's rows.
TEST_P(ErpTest, PlainLoginCannotChangeRightsNorReadPasswordHashes)
{
    if (GetParam() == TestDb::Backend::Sqlite) GTEST_SKIP() << "SQLite has no grants; see UnverifiedConnectionHasNoRights";
    const char* refused[] = {
        "update zanto.usuario set no_insert = 0, no_update = 0, no_delete = 0",
        "insert into zanto.usuario (username, ativo, no_insert, no_update, no_delete) values ('INTRUSO', 1, 0, 0, 0)",
        "delete from zanto.usuario where username = 'INSPETOR'",
        "update zanto.usuario_empresa set codigo_empresa = 2 where username = 'INSPETOR'",
        "insert into zanto.usuario_empresa (username, codigo_empresa) values ('INSPETOR', 2)",
        "delete from zanto.usuario_empresa where username = 'ZANTO'",
        "update zanto.papel set nome = 'OUTRA'",
        "insert into zanto.papel (nome, senha_hash) values ('NOVA', 'x')",
        "delete from zanto.papel",
        "update zanto_rh.funcionario set permite_baixa_carcaca_manual = 1, permite_impressao_2_via = 1",
        "delete from zanto_pcp.usuario_linha_producao",
        "select senha_hash from zanto.usuario",
        "select * from zanto.usuario",
        "select senha_hash from zanto.papel",
        "select count(*) from zanto.papel",
        "select count(*) from zanto.zanto_session_dados",
        "select count(*) from zanto.clausula_in_dados",
        "select count(*) from zanto_fis.inconsistencia_contabilizacao_dados",
    };
    for (const char* sql : refused) EXPECT_THROW(db->exec(QString::fromLatin1(sql)), DbError) << sql;
    Database owner(QStringLiteral("dono"));
    owner.attach(tdb->connection());
    EXPECT_EQ(owner.selectValue(QStringLiteral("select count(*) from zanto.usuario where no_insert = 1")).toInt(), 1);
    EXPECT_EQ(owner.selectValue(QStringLiteral("select count(*) from zanto.usuario_empresa")).toInt(), 5);
    EXPECT_EQ(owner.selectValue(QStringLiteral("select count(*) from zanto.papel")).toInt(), 1);
    EXPECT_EQ(owner.selectValue(QStringLiteral("select sum(permite_baixa_carcaca_manual) from zanto_rh.funcionario")).toInt(), 2);
    // What the screens and routines read still works on the login.
    EXPECT_EQ(value(QStringLiteral("select no_insert from zanto.usuario where username = 'INSPETOR'")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT NVL(zanto.pkg_zanto.get_NO_INSERT,0) NO_INSERT from DUAL")).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_fis.empresa e where ZANTO.PERMISSAO_EMPRESA( e.codigo_empresa) = 1")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_rh.funcionario where permite_baixa_carcaca_manual = 1")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_pcp.usuario_linha_producao where username = user")), 2);
    EXPECT_NO_THROW(db->exec(QStringLiteral("SET ROLE ZANTO_USER IDENTIFIED BY ") + kRolePassword));
    EXPECT_THROW(db->exec(QStringLiteral("SET ROLE ZANTO_USER IDENTIFIED BY NOTTHEPASSWORD")), DbError);
    owner.close();
}

// On the embedded database, a connection that did not pass the login verifier is nobody: no
// rights and no company, even if a row with an empty user name exists.
TEST_P(ErpTest, UnverifiedConnectionHasNoRights)
{
    if (GetParam() == TestDb::Backend::Postgres) GTEST_SKIP() << "every PostgreSQL connection is a verified login";
    tdb->native(QStringLiteral("insert into zanto.usuario (username, ativo, no_insert, no_update, no_delete) values ('', 1, 0, 0, 0)"));
    const QString c = tdb->openAnother();
    {
        Database anon(QStringLiteral("anonima"));
        anon.attach(c);
        EXPECT_EQ(anon.selectValue(QStringLiteral("select user \"USER\" from dual")).toString(), QString());
        db::Query q(QStringLiteral("anonima"));
        q.sql() << QStringLiteral("SELECT NVL(zanto.pkg_zanto.get_NO_INSERT,0) NO_INSERT, NVL(zanto.pkg_zanto.get_NO_UPDATE,0) NO_UPDATE, "
                                  "NVL(zanto.pkg_zanto.get_NO_DELETE,0) NO_DELETE from DUAL");
        q.open();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(q.field(i).asInteger(), 1) << i;
        EXPECT_EQ(anon.selectValue(QStringLiteral("select count(*) from zanto_fis.empresa e where ZANTO.PERMISSAO_EMPRESA( e.codigo_empresa) = 1")).toInt(), 0);
    }
    Database::closeConnection(c);
}

TEST_P(ErpTest, SessionCompanyIsPerSession)
{
    db->exec(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;"), {num("empresa", 12)});
    EXPECT_EQ(value(QStringLiteral("select ZANTO.PKG_ZANTO.Get_Empresa EMPRESA from dual")).toInt(), 12);
    db->exec(QStringLiteral("BEGIN ZANTO.SET_NLS_PARAMETERS; END;"));
    Database other(QStringLiteral("outra"));
    other.attach(tdb->openAnother());
    EXPECT_EQ(other.selectValue(QStringLiteral("select ZANTO.PKG_ZANTO.Get_Empresa EMPRESA from dual")).toInt(), 1);
    const QString c = other.connectionName();
    other.close();
    Database::closeConnection(c);
}

// Two stations on one database: each sees, and empties, only its own parameter rows and lists.
TEST_P(ErpTest, ParameterRowsAndKeyListsArePrivateToTheSession)
{
    Database other(QStringLiteral("outra_estacao"));
    other.attach(tdb->openAnother());
    for (Database* d : {db.get(), &other}) {
        d->exec(QStringLiteral("insert into zanto.zanto_session (name, c_value, n_value) values ('*BDE*LANGUAGE', :v, 1)"),
                {Param(QStringLiteral("v"), FieldType::String, d->databaseName())});
        d->exec(QStringLiteral("INSERT INTO ZANTO.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( 0 , :n )"), {num("n", d == db.get() ? 1 : 2)});
    }
    db->exec(QStringLiteral("delete zanto.zanto_session where name like '*BDE*%'"));
    db->exec(QStringLiteral("DELETE ZANTO.CLAUSULA_IN WHERE CHAVE = 0"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto.zanto_session")), 0);
    EXPECT_EQ(other.selectValue(QStringLiteral("select c_value from zanto.zanto_session")).toString(), QStringLiteral("outra_estacao"));
    EXPECT_EQ(other.selectValue(QStringLiteral("select sum(numero) from zanto.clausula_in where chave = 0")).toInt(), 2);
    const QString c = other.connectionName();
    other.close();
    Database::closeConnection(c);
}

TEST_P(ErpTest, LoginsCheckPasswordsAndRightsFollowTheUser)
{
    EXPECT_THROW(tdb->openAnother(QStringLiteral("INSPETOR"), QStringLiteral("errada")), DbError);
    EXPECT_THROW(tdb->openAnother(QStringLiteral("NINGUEM"), kUserPassword), DbError);
    const QString c = tdb->openAnother(QStringLiteral("inspetor"), kUserPassword);
    {
        Database insp(QStringLiteral("insp"));
        insp.attach(c);
        EXPECT_EQ(insp.selectValue(QStringLiteral("select user \"USER\" from dual")).toString(), QStringLiteral("INSPETOR"));
        db::Query q(QStringLiteral("insp"));
        q.sql() << QStringLiteral("SELECT NVL(zanto.pkg_zanto.get_NO_INSERT,0) NO_INSERT, NVL(zanto.pkg_zanto.get_NO_UPDATE,0) NO_UPDATE, "
                                  "NVL(zanto.pkg_zanto.get_NO_DELETE,0) NO_DELETE from DUAL");
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), 1);
        EXPECT_EQ(q.field(1).asInteger(), 1);
        EXPECT_EQ(q.field(2).asInteger(), 1);
        // PERMISSAO_EMPRESA: the inspector sees only the first company.
        EXPECT_EQ(insp.selectValue(QStringLiteral("select count(*) from zanto_fis.empresa e where ZANTO.PERMISSAO_EMPRESA( e.codigo_empresa) = 1")).toInt(), 1);
    }
    Database::closeConnection(c);
    const QString z = tdb->openAnother(QStringLiteral("ZANTO"), kUserPassword);
    {
        Database adm(QStringLiteral("adm"));
        adm.attach(z);
        EXPECT_EQ(adm.selectValue(QStringLiteral("SELECT NVL(zanto.pkg_zanto.get_NO_DELETE,0) NO_DELETE from DUAL")).toInt(), 0);
        EXPECT_EQ(adm.selectValue(QStringLiteral("select count(*) from zanto_fis.empresa e where ZANTO.PERMISSAO_EMPRESA( e.codigo_empresa) = 1")).toInt(), 2);
    }
    Database::closeConnection(z);
}

TEST_P(ErpTest, RolePasswordIsVerified)
{
    EXPECT_NO_THROW(db->exec(QStringLiteral("SET ROLE ZANTO_USER IDENTIFIED BY ") + kRolePassword));
    try {
        db->exec(QStringLiteral("SET ROLE ZANTO_USER IDENTIFIED BY WRONGPASSWORD1"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().contains(QLatin1String("WRONGPASSWORD1")));
    }
    EXPECT_THROW(db->exec(QStringLiteral("SET ROLE OUTRA_ROLE IDENTIFIED BY ") + kRolePassword), DbError);
}

TEST_P(ErpTest, OpeningsAndHalvesAreGeneratedOnce)
{
    openChambers();
    openChambers();
    // Three chambers of three carcasses: every carcass has two halves somewhere in them.
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_pec.historico_abertura_camara")), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_pec.historico_abertura_camara_item")), 18);
    // A half hangs in the chamber of its own storage address.
    EXPECT_EQ(count(QStringLiteral(
                  "select count(*) from zanto_pec.historico_abertura_camara_item i, zanto_pec.historico_abertura_camara h, "
                  "zanto_pec.registro_abate r, zanto_mat.endereco_almoxarifado e where h.id_historico_abertura_camara = i.id_historico_abertura_camara "
                  "and r.id_registro_abate = i.id_registro_abate and e.id_endereco_almoxarifado = "
                  "(case when i.banda = 1 then r.id_endereco_almoxarifado else r.id_endereco_almoxarifado_b end) and e.id_camara <> h.id_camara")),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_pec.historico_abertura_camara_item where resultado_classificacao = 'NR'")), 18);
    EXPECT_THROW(db->exec(QStringLiteral("begin zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.gera_hist_abertura_camara_item(:h); end;"), {num("h", 999)}),
                 DbError);
}

TEST_P(ErpTest, PhClassificationFollowsLimitsAnomaliesAndMaturation)
{
    openChambers();
    const Half h = firstHalf();
    struct Caso { double ph; const char* expected; };
    auto classificar = [&](const Half& meia, std::initializer_list<Caso> casos) {
        for (const Caso& c : casos) {
            setPh(meia.item, c.ph);
            EXPECT_EQ(classification(meia.item), QString::fromLatin1(c.expected)) << c.ph;
        }
    };
    // Company 1: 5.4 to 5.8, and 0.6 more for a half that has not matured, as in a chamber not
    // marked for maturation: both sides of each limit.
    classificar(h, {{5.6, "EX"}, {5.39, "PH"}, {5.4, "EX"}, {5.9, "EX"}, {6.4, "EX"}, {6.41, "PH"}});
    // A destination's own limit still holds there.
    classificar(firstHalfTo(QStringLiteral("UE")), {{5.8, "EX"}, {5.81, "PH"}});
    // Without a tolerance set, ph_maximo.
    tdb->native(QStringLiteral("UPDATE zanto_pcp.parametros SET ph_maximo_nao_maturado = NULL WHERE codigo_empresa = 1"));
    classificar(h, {{5.8, "EX"}, {5.81, "PH"}});
    tdb->native(QStringLiteral("UPDATE zanto_pcp.parametros SET ph_maximo_nao_maturado = 0.6 WHERE codigo_empresa = 1"));
    setPh(h.item, 5.6);
    // An anomaly of the whole carcass disqualifies it; removing it and reclassifying restores it.
    db->exec(QStringLiteral("insert into zanto_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, motivo_desclassificacao, "
                            "resultado_classificacao, ponto_controle, banda, manual) values (ZANTO_PEC.SQ_HISTORICO_ANOMALIA.NEXTVAL, :r, 'HEM', 'NE', 'PC1', 'AB', 1)"),
             {num("r", h.registro)});
    db->exec(QStringLiteral("begin zanto_pec.pkg_registro_abate.classifica_ph(:id_registro_abate, :banda); end;"), {num("id_registro_abate", h.registro), num("banda", 0)});
    EXPECT_EQ(classification(h.item), QStringLiteral("NE"));
    EXPECT_EQ(value(QStringLiteral("select resultado_classificacao from zanto_pec.registro_abate where id_registro_abate = :r"), {num("r", h.registro)}).toString(),
              QStringLiteral("NE"));
    db->exec(QStringLiteral("begin delete from zanto_pec.historico_anomalia where id_registro_abate = :id_registro_abate; "
                            "zanto_pec.pkg_registro_abate.classifica_ph(:id_registro_abate, :banda); end;"),
             {num("id_registro_abate", h.registro), num("banda", h.banda)});
    EXPECT_EQ(classification(h.item), QStringLiteral("EX"));

    // Maturation chamber opened ten hours after closing, minimum 24 h: not matured, 6.1 passes.
    const double opening = value(QStringLiteral("select id_historico_abertura_camara from zanto_pec.historico_abertura_camara_item where id_hist_abertura_camara_item = :i"),
                                 {num("i", h.item)}).toDouble();
    auto reopen = [&](int hours) {
        db->exec(QStringLiteral("update zanto_pec.historico_abertura_camara set maturacao = 1, data_fechamento_camara = :f, data_abertura_camara = :a "
                                "where id_historico_abertura_camara = :h"),
                 {Param(QStringLiteral("f"), FieldType::DateTime, QDateTime(kDay, QTime(18, 0))),
                  Param(QStringLiteral("a"), FieldType::DateTime, QDateTime(kDay, QTime(18, 0)).addSecs(hours * 3600)), num("h", opening)});
        db->exec(QStringLiteral(" begin /*PRG# 8010*/ \n zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.desclass_ph_tempo_maturacao(:id_historico_abertura_camara); \n end; "),
                 {num("id_historico_abertura_camara", opening)});
    };
    setPh(h.item, 6.1);
    reopen(10);
    EXPECT_EQ(classification(h.item), QStringLiteral("EX"));
    classificar(h, {{6.4, "EX"}, {6.41, "PH"}});
    setPh(h.item, 6.1);
    reopen(30);
    EXPECT_EQ(classification(h.item), QStringLiteral("PH"));
    // Matured: 5.4 to 5.8.
    classificar(h, {{5.8, "EX"}, {5.81, "PH"}, {5.39, "PH"}, {5.4, "EX"}});
}

TEST_P(ErpTest, AHalfIsWeighedOnceAndItsQuartersCreatedOnce)
{
    openChambers();
    const Half h = firstHalf();
    weigh(h, 130.0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select peso_liquido from zanto_pec.historico_abertura_camara_item where id_hist_abertura_camara_item = :i"),
                           {num("i", h.item)}).toDouble(), 130.0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_pcp.quarteio where id_registro_abate = :r and banda = :b and data_estorno is null"),
                    {num("r", h.registro), num("b", h.banda)}), 3);
    EXPECT_NEAR(value(QStringLiteral("select sum(peso_liquido) from zanto_pcp.quarteio")).toDouble(), 130.0, 0.01);
    try {
        weigh(h, 131.0);
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("já pesada")));
    }
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select peso_liquido from zanto_pec.historico_abertura_camara_item where id_hist_abertura_camara_item = :i"),
                           {num("i", h.item)}).toDouble(), 130.0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_pcp.quarteio")), 3);
    // Bad weights or a half that does not match its record are refused.
    Half other = h;
    other.banda = h.banda == 1 ? 2 : 1;
    EXPECT_THROW(weigh(other), DbError);
    Half fresh{value(QStringLiteral("select min(id_hist_abertura_camara_item) from zanto_pec.historico_abertura_camara_item where peso_liquido is null")).toDouble(), 0, 0};
    fresh.registro = value(QStringLiteral("select id_registro_abate from zanto_pec.historico_abertura_camara_item where id_hist_abertura_camara_item = :i"), {num("i", fresh.item)}).toDouble();
    fresh.banda = value(QStringLiteral("select banda from zanto_pec.historico_abertura_camara_item where id_hist_abertura_camara_item = :i"), {num("i", fresh.item)}).toInt();
    EXPECT_THROW(weigh(fresh, 0.0), DbError);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_pcp.quarteio")), 3);
}

TEST_P(ErpTest, ReversalChecksShippingAndLeavesNothingHalfDone)
{
    openChambers();
    const Half h = firstHalf();
    EXPECT_THROW(reverse(h), DbError); // not weighed
    weigh(h);
    db->exec(QStringLiteral("update zanto_pcp.lote_entrada set expedido = 1 where id_lote_entrada = (select min(id_lote_entrada) from zanto_pcp.quarteio)"));
    try {
        reverse(h);
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("expedida")));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_pcp.quarteio where data_estorno is null")), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_pec.historico_abertura_camara_item where peso_liquido > 0")), 1);
    db->exec(QStringLiteral("update zanto_pcp.lote_entrada set expedido = 0"));
    reverse(h);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_pcp.quarteio where data_estorno is null")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_pcp.lote_entrada where cancelado = 1")), 3);
    EXPECT_TRUE(value(QStringLiteral("select peso_liquido from zanto_pec.historico_abertura_camara_item where id_hist_abertura_camara_item = :i"),
                      {num("i", h.item)}).isNull());
    weigh(h, 128.0); // a reversed half can be weighed again
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_pcp.quarteio where data_estorno is null")), 3);
}

// A half whose quarter lot was shipped, cancelled or weighed at the boning room cannot be
// reversed; the refusal leaves the weighing and its three quarters as they were.
TEST_P(ErpTest, ReversalIsRefusedWhileAQuarterLotIsShippedCancelledOrDeboned)
{
    openChambers();
    const Half h = firstHalf();
    weigh(h);
    const double lote = value(QStringLiteral("select min(id_lote_entrada) from zanto_pcp.quarteio")).toDouble();
    const struct { const char* caso; const char* marca; const char* desfaz; const char* mensagem; } casos[] = {
        {"shipped", "update zanto_pcp.lote_entrada set expedido = 1 where id_lote_entrada = :l",
         "update zanto_pcp.lote_entrada set expedido = 0 where id_lote_entrada = :l", "expedida"},
        {"cancelled", "update zanto_pcp.lote_entrada set cancelado = 1 where id_lote_entrada = :l",
         "update zanto_pcp.lote_entrada set cancelado = 0 where id_lote_entrada = :l", "desossada ou cancelada"},
        {"deboned", "insert into zanto_pec.pesagem_desossa (id_pesagem_desossa, id_lote_entrada, peso, data_pesagem) "
                    "values (zanto_pec.sq_pesagem_desossa.NEXTVAL, :l, 40.5, SYSDATE)",
         "delete from zanto_pec.pesagem_desossa where id_lote_entrada = :l", "desossada ou cancelada"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        db->exec(QString::fromLatin1(c.marca), {num("l", lote)});
        try {
            reverse(h);
            ADD_FAILURE() << "reversed";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mensagem))) << e.message().toStdString();
        }
        EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_pcp.quarteio where data_estorno is null and id_registro_abate = :r and banda = :b"),
                        {num("r", h.registro), num("b", h.banda)}), 3);
        EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_pcp.lote_entrada where cancelado = 1")), QString::fromLatin1(c.caso) == QLatin1String("cancelled") ? 1 : 0);
        EXPECT_DOUBLE_EQ(value(QStringLiteral("select peso_liquido from zanto_pec.historico_abertura_camara_item where id_hist_abertura_camara_item = :i"),
                               {num("i", h.item)}).toDouble(), 130.0);
        db->exec(QString::fromLatin1(c.desfaz), {num("l", lote)});
    }
    reverse(h);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_pcp.quarteio where data_estorno is null")), 0);
}

// An export destination with a pH limit of its own, in a maturation chamber opened after the
// minimum maturation time: the destination's limit decides, above or below the company's.
TEST_P(ErpTest, ExportDestinationLimitClassifiesAMaturedHalf)
{
    openChambers();
    // Company 1: pH 5.4 to 5.8; destinations UE up to 5.8, CH up to 6.0; minimum maturation 24 h.
    const struct { const char* destino; double ph; const char* expected; } table[] = {
        {"CH", 6.05, "PH"}, {"CH", 6.0, "EX"}, {"CH", 5.9, "EX"}, {"CH", 5.3, "PH"},
        {"UE", 5.85, "PH"}, {"UE", 5.8, "EX"}, {"MI", 5.9, "PH"}, {"MI", 5.8, "EX"},
    };
    for (const auto& c : table) {
        const Half h = firstHalfTo(QString::fromLatin1(c.destino));
        const double opening = value(QStringLiteral("select id_historico_abertura_camara from zanto_pec.historico_abertura_camara_item "
                                                    "where id_hist_abertura_camara_item = :i"), {num("i", h.item)}).toDouble();
        db->exec(QStringLiteral("update zanto_pec.historico_abertura_camara set maturacao = 1, data_fechamento_camara = :f, data_abertura_camara = :a "
                                "where id_historico_abertura_camara = :h"),
                 {Param(QStringLiteral("f"), FieldType::DateTime, QDateTime(kDay, QTime(18, 0))),
                  Param(QStringLiteral("a"), FieldType::DateTime, QDateTime(kDay, QTime(18, 0)).addSecs(30 * 3600)), num("h", opening)});
        setPh(h.item, c.ph);
        db->exec(QStringLiteral(" begin /*PRG# 8010*/ \n zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.desclass_ph_tempo_maturacao(:id_historico_abertura_camara); \n end; "),
                 {num("id_historico_abertura_camara", opening)});
        EXPECT_EQ(value(QStringLiteral("select maturada from zanto_pec.historico_abertura_camara where id_historico_abertura_camara = :h"),
                        {num("h", opening)}).toInt(), 1);
        EXPECT_EQ(classification(h.item), QString::fromLatin1(c.expected)) << c.destino << " " << c.ph;
    }
}

TEST_P(ErpTest, LayoutUseAndSerialPortAreStoredAndUnknownIdsRefused)
{
    db->exec(QStringLiteral(" begin \n   zanto_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); \n end; "), {num("id_layout_exp", 1)});
    EXPECT_FALSE(value(QStringLiteral("select data_utilizacao from zanto_ven.layout_exp where id_layout_exp = 1")).isNull());
    EXPECT_THROW(db->exec(QStringLiteral("begin zanto_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); end;"), {num("id_layout_exp", 77)}), DbError);
    db->exec(QStringLiteral("begin zanto_pcp.pkg_parametro_balanca_item.setar_porta_serial_balanca(:p_id_parametro_balanca_item, :p_porta); end;"),
             {num("p_id_parametro_balanca_item", 2), Param(QStringLiteral("p_porta"), FieldType::String, QStringLiteral("COM7"))});
    EXPECT_EQ(value(QStringLiteral("select porta from zanto_pcp.parametro_balanca_item where id_parametro_balanca_item = 2")).toString(), QStringLiteral("COM7"));
    EXPECT_THROW(db->exec(QStringLiteral("begin zanto_pcp.pkg_parametro_balanca_item.setar_porta_serial_balanca(:p_id_parametro_balanca_item, :p_porta); end;"),
                          {num("p_id_parametro_balanca_item", 99), Param(QStringLiteral("p_porta"), FieldType::String, QStringLiteral("COM7"))}),
                 DbError);
}

TEST_P(ErpTest, ErrorWordingForOperators)
{
    QString raw;
    try {
        db->exec(QStringLiteral("insert into zanto_fis.empresa (codigo_empresa, razao_social) values (1, 'dup')"));
    } catch (const DbError& e) {
        raw = e.message();
    }
    ASSERT_FALSE(raw.isEmpty());
    db::Query q;
    q.sql() << QStringLiteral("select zanto.pkg_erro.mensagem_erro(:1) mensagem from dual");
    q.paramByName(QStringLiteral("1")).setAsString(raw);
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("mensagem")).asString(), QStringLiteral("Registro já cadastrado! Não é permitido gravar informações duplicadas."));
    EXPECT_EQ(erp::mensagemErro(*db, QStringLiteral("Carcaça já pesada!")), QStringLiteral("Carcaça já pesada!"));
    EXPECT_EQ(erp::mensagemErro(*db, QStringLiteral("null value in column \"razao_social\" of relation \"empresa\"")),
              QStringLiteral("Campo obrigatório não informado: RAZAO_SOCIAL."));
}

TEST_P(ErpTest, AccountingInconsistenciesAreRecordedAndCleared)
{
    const QString user = value(QStringLiteral("select user \"USER\" from dual")).toString();
    db->exec(QStringLiteral("insert into zanto_fis.inconsistencia_contabil_pendente (id_inconsistencia_pendente, usuario, codigo_empresa, data, especie, "
                            "descricao_erro) values (1, :u, 1, SYSDATE, 'NF', 'Conta contábil não parametrizada')"),
             {Param(QStringLiteral("u"), FieldType::String, user)});
    db->exec(QStringLiteral("BEGIN  ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_fis.inconsistencia_contabilizacao")), 1);
    db->exec(QStringLiteral("BEGIN  ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_fis.inconsistencia_contabilizacao")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_fis.inconsistencia_contabil_pendente")), 0);
}

// Two stations whose postings failed at once: each lists, and clears, only what its own
// session recorded.
TEST_P(ErpTest, AccountingInconsistenciesArePrivateToTheSession)
{
    const QString outro = tdb->openAnother(QStringLiteral("ZANTO"), kUserPassword);
    {
        Database other(QStringLiteral("outra_estacao"));
        other.attach(outro);
        int id = 0;
        for (Database* d : {db.get(), &other}) {
            d->exec(QStringLiteral("insert into zanto_fis.inconsistencia_contabil_pendente (id_inconsistencia_pendente, usuario, codigo_empresa, data, "
                                   "especie, descricao_erro) values (:id, 'ZANTO', 1, SYSDATE, 'NF', :e)"),
                    {num("id", ++id), Param(QStringLiteral("e"), FieldType::String, d->databaseName())});
            d->exec(QStringLiteral("BEGIN  ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
        }
        EXPECT_EQ(value(QStringLiteral("select descricao_erro from zanto_fis.inconsistencia_contabilizacao")).toString(), QStringLiteral("Data_Base"));
        EXPECT_EQ(other.selectValue(QStringLiteral("select descricao_erro from zanto_fis.inconsistencia_contabilizacao")).toString(),
                  QStringLiteral("outra_estacao"));
        EXPECT_EQ(other.selectValue(QStringLiteral("select count(*) from zanto_fis.inconsistencia_contabilizacao")).toInt(), 1);
        db->exec(QStringLiteral("BEGIN  ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from zanto_fis.inconsistencia_contabilizacao")), 0);
        EXPECT_EQ(other.selectValue(QStringLiteral("select count(*) from zanto_fis.inconsistencia_contabilizacao")).toInt(), 1);
        other.exec(QStringLiteral("update zanto_fis.inconsistencia_contabilizacao set especie = 'CT'"));
        EXPECT_EQ(other.selectValue(QStringLiteral("select especie from zanto_fis.inconsistencia_contabilizacao")).toString(), QStringLiteral("CT"));
    }
    Database::closeConnection(outro);
}

QByteArray digest(Database& db)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const char* sql : {"select id_registro_abate, id_lote_abate, sequencia_abate, cracha, id_endereco_almoxarifado, id_endereco_almoxarifado_b, "
                            "id_destino_origem_final from zanto_pec.registro_abate order by 1",
                            "select id_carcaca_pesagem, peso1, peso2 from zanto_pec.carcaca_pesagem order by 1",
                            "select id_camara, codigo_camara, descricao from zanto_mat.camara order by 1",
                            "select id_parametro_balanca_item, comunicacao, ip, ip_porta from zanto_pcp.parametro_balanca_item order by 1"}) {
        db::Query q(db.databaseName());
        q.sql() << QString::fromLatin1(sql);
        q.open();
        for (q.first(); !q.eof(); q.next())
            for (int i = 0; i < q.fieldCount(); ++i) {
                const QVariant v = q.field(i).value();
                h.addData((v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 3) : v.toString()).toUtf8() + '|');
            }
    }
    return h.result().toHex();
}

TEST_P(ErpTest, DemoSeedIsDeterministicAcrossDatabases)
{
    auto other = TestDb::create(TestDb::Backend::Sqlite);
    Database o(QStringLiteral("other_seed"));
    o.attach(other->connection());
    erp::DemoOptions opt;
    opt.slaughterDate = kDay;
    opt.carcassesPerChamber = 3;
    opt.stationName = QStringLiteral("TESTE");
    opt.previousDay = false; // as the fixture seeds it
    erp::ReferenceDatabase::seedDemo(o, opt);
    EXPECT_EQ(digest(*db), digest(o));
    EXPECT_THROW(erp::ReferenceDatabase::seedDemo(o, opt), DbError); // never seeds twice
}

INSTANTIATE_TEST_SUITE_P(Backends, ErpTest, ZANTO_BACKENDS);

// Two stations confirm the same half at the same moment: the row lock makes the second wait,
// then find the half weighed.
TEST(ErpConcurrency, SecondStationCannotWeighTheSameHalf)
{
    auto tdb = TestDb::createSeeded(TestDb::Backend::Postgres, 2);
    ZANTO_REQUIRE_DB(tdb);
    Database a(QStringLiteral("Data_Base"));
    a.attach(tdb->connection());
    a.exec(QStringLiteral("begin zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.gera_historico_abertura_camara(:l, :d); end;"),
           {num("l", 1), Param(QStringLiteral("d"), FieldType::DateTime, QDateTime(kDay, QTime(0, 0)))});
    a.exec(QStringLiteral("begin zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.gera_hist_abertura_camara_item(:h); end;"), {num("h", 1)});
    const double item = a.selectValue(QStringLiteral("select min(id_hist_abertura_camara_item) from zanto_pec.historico_abertura_camara_item")).toDouble();
    const double reg = a.selectValue(QStringLiteral("select id_registro_abate from zanto_pec.historico_abertura_camara_item where id_hist_abertura_camara_item = :i"), {num("i", item)}).toDouble();
    const int banda = a.selectValue(QStringLiteral("select banda from zanto_pec.historico_abertura_camara_item where id_hist_abertura_camara_item = :i"), {num("i", item)}).toInt();
    const QString block = QStringLiteral("BEGIN zanto_pcp.pkg_quarteio.gera_quarteio_aut_abert_camara(:i, 131, 130, 1, :r, :b); END;");
    const db::Params p{num("i", item), num("r", reg), num("b", banda)};

    a.startTransaction();
    a.exec(block, p);
    const int pid = a.selectValue(QStringLiteral("select pg_backend_pid() from dual")).toInt();
    Q_UNUSED(pid);

    QString secondError;
    bool secondDone = false;
    int secondPid = 0;
    std::atomic<int> pidReady{0};
    std::thread station([&] {
        const QString c = tdb->openAnother();
        {
            Database b(QStringLiteral("segunda"));
            b.attach(c);
            secondPid = b.selectValue(QStringLiteral("select pg_backend_pid() from dual")).toInt();
            pidReady = 1;
            b.startTransaction();
            try {
                b.exec(block, p);
                b.commit();
            } catch (const DbError& e) {
                secondError = e.message();
                b.rollback();
            }
            secondDone = true;
        }
        Database::closeConnection(c);
    });
    // Wait (bounded) until the second station is blocked on the row lock, then commit.
    const QString watch = tdb->openAnother();
    bool waited = false;
    {
        Database w(QStringLiteral("vigia"));
        w.attach(watch);
        for (int i = 0; i < 400 && !waited; ++i) {
            if (pidReady)
                waited = w.selectValue(QStringLiteral("select count(*) from pg_stat_activity where pid = :p and wait_event_type = 'Lock'"),
                                       {num("p", secondPid)}).toInt() > 0;
            if (!waited) QThread::msleep(25);
        }
    }
    Database::closeConnection(watch);
    a.commit();
    station.join();
    EXPECT_TRUE(waited);
    EXPECT_TRUE(secondDone);
    EXPECT_TRUE(secondError.contains(QStringLiteral("já pesada"))) << secondError.toStdString();
    EXPECT_EQ(a.selectValue(QStringLiteral("select count(*) from zanto_pcp.quarteio")).toInt(), 3);
}

// zanto-db exec prints a header and tab-separated rows; errors go to stderr with a non-zero exit.
TEST(ZantoDbTool, ExecPrintsRowsAndRefusesBadInput)
{
    QTemporaryDir dir;
    const QString tool = QStringLiteral(ZANTO_BIN_DIR "/zanto-db");
    const QString url = QStringLiteral("sqlite:") + dir.path() + QStringLiteral("/db");
    auto run = [&](const QStringList& args, QString* out = nullptr, QString* err = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZANTO_STATION_FILE"), dir.path() + QStringLiteral("/estacao.ini"));
        p.setProcessEnvironment(env);
        p.start(tool, args);
        p.waitForFinished(60000);
        if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
        if (err) *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    };
    // Left behind with loose modes: tightened when the tool writes them.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("db")));
    QFile::setPermissions(dir.filePath(QStringLiteral("db")), QFile::Permissions(0x7755));
    for (const char* f : {"db/main.db", "estacao.ini"}) {
        QFile loose(dir.filePath(QString::fromLatin1(f)));
        ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
        loose.close();
        loose.setPermissions(QFile::Permissions(0x6644));
    }
    ASSERT_EQ(run({QStringLiteral("create"), QStringLiteral("--db"), url}), 0);
    ASSERT_EQ(run({QStringLiteral("seed"), QStringLiteral("--db"), url, QStringLiteral("--demo"), QStringLiteral("--carcasses"), QStringLiteral("2"),
                   QStringLiteral("--date"), QStringLiteral("2026-12-15")}), 0);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(dir.filePath(QStringLiteral("db"))) & others, QFile::Permissions()) << "folder";
    QStringList privados = QDir(dir.filePath(QStringLiteral("db"))).entryList(QDir::Files);
    privados << QStringLiteral("../estacao.ini");
    EXPECT_EQ(privados.size(), 9);
    for (const QString& f : privados) {
        const QString path = dir.filePath(QStringLiteral("db/") + f);
        EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions()) << f.toStdString();
        EXPECT_TRUE(QFile::permissions(path) & QFile::ReadOwner) << f.toStdString();
    }
    QString out, err;
    // A password in the URL is refused in one line that names the ways to give it, never echoed.
    for (const QStringList& withPassword :
         {QStringList{QStringLiteral("exec"), QStringLiteral("--db"), QStringLiteral("postgresql://zanto:s3cr3t-pw@127.0.0.1:1/erp"), QStringLiteral("select 1 from dual")},
          QStringList{QStringLiteral("create"), QStringLiteral("--db"), QStringLiteral("postgresql://zanto:s3cr3t-pw@127.0.0.1:1/erp")}}) {
        EXPECT_EQ(run(withPassword, &out, &err), 2);
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String("PGPASSWORD")) && err.contains(QLatin1String("--password-file"))) << err.toStdString();
        EXPECT_FALSE(err.contains(QLatin1String("s3cr3t")) || out.contains(QLatin1String("s3cr3t")));
    }
    EXPECT_EQ(run({QStringLiteral("exec"), QStringLiteral("--db"), url, QStringLiteral("-p"), QStringLiteral("e=1:float"),
                   QStringLiteral("select codigo_empresa, sif, logotipo, to_char(:e, '00') z from zanto_fis.empresa where codigo_empresa = :e")},
                  &out),
              0);
    EXPECT_EQ(out, QStringLiteral("CODIGO_EMPRESA\tSIF\tLOGOTIPO\tZ\n1\t1234\t\t 01\n"));
    EXPECT_EQ(run({QStringLiteral("exec"), QStringLiteral("--db"), url, QStringLiteral("select * from zanto.nao_existe")}, &out, &err), 1);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(err.isEmpty());
    // A new login with its rights; its password is checked on the next connection.
    QFile pw(dir.filePath(QStringLiteral("pw")));
    ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
    pw.write("nova-senha\n");
    pw.close();
    EXPECT_EQ(run({QStringLiteral("users"), QStringLiteral("add"), QStringLiteral("balanceiro"), QStringLiteral("--password-file"), pw.fileName(),
                   QStringLiteral("--db"), url, QStringLiteral("--no-delete")}), 0);
    EXPECT_EQ(run({QStringLiteral("exec"), QStringLiteral("--db"), url, QStringLiteral("--user"), QStringLiteral("BALANCEIRO"), QStringLiteral("--password-file"),
                   pw.fileName(), QStringLiteral("select user \"USER\", NVL(zanto.pkg_zanto.get_NO_DELETE,0) d, NVL(zanto.pkg_zanto.get_NO_INSERT,0) i from dual")},
                  &out),
              0);
    EXPECT_EQ(out, QStringLiteral("USER\tD\tI\nBALANCEIRO\t1\t0\n"));
    EXPECT_EQ(run({QStringLiteral("exec"), QStringLiteral("--db"), url, QStringLiteral("--user"), QStringLiteral("BALANCEIRO"), QStringLiteral("--password-file"),
                   dir.filePath(QStringLiteral("estacao.ini")), QStringLiteral("select 1 from dual")}, &out, &err),
              1);
    EXPECT_NE(run({QStringLiteral("users"), QStringLiteral("add"), QStringLiteral("x; drop"), QStringLiteral("--password-file"), pw.fileName(),
                   QStringLiteral("--db"), url}, &out, &err),
              0);
    for (const QStringList& bad : {QStringList{QStringLiteral("exec"), QStringLiteral("--db"), QStringLiteral("mysql://x"), QStringLiteral("select 1 from dual")},
                                   QStringList{QStringLiteral("exec"), QStringLiteral("--db"), url, QStringLiteral("-p"), QStringLiteral("x=abc:float"),
                                               QStringLiteral("select :x from dual")}}) {
        EXPECT_NE(run(bad, &out, &err), 0);
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
    }
}

// The client refuses a password in its database URL the same way, before any window opens.
TEST(ZantoClient, RefusesAPasswordInTheDatabaseUrl)
{
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral(ZANTO_BIN_DIR "/zanto-client"),
            {QStringLiteral("--db"), QStringLiteral("postgresql://zanto:s3cr3t-pw@127.0.0.1:1/erp"), QStringLiteral("--settings"),
             dir.filePath(QStringLiteral("estacao.ini"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(err.contains(QLatin1String("PGPASSWORD"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QLatin1String("s3cr3t")));
}

// User administration runs as the database owner; a plain login is refused, and the refusal
// never shows the new user's password.
TEST(ZantoDbToolPostgres, UsersAddAsAPlainLoginFailsWithoutEchoingThePassword)
{
    auto tdb = TestDb::createSeeded(TestDb::Backend::Postgres, 1);
    ZANTO_REQUIRE_DB(tdb);
    QTemporaryDir dir;
    QFile pw(dir.filePath(QStringLiteral("pw")));
    ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
    pw.write("Nova'Senha-9f3k\n");
    pw.close();
    auto run = [&](const QString& pgpassword, const QStringList& args, QString* err) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZANTO_STATION_FILE"), dir.filePath(QStringLiteral("estacao.ini")));
        env.insert(QStringLiteral("PGPASSWORD"), pgpassword);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZANTO_BIN_DIR "/zanto-db"), args);
        p.waitForFinished(60000);
        *err = QString::fromUtf8(p.readAllStandardError()) + QString::fromUtf8(p.readAllStandardOutput());
        return p.exitCode();
    };
    db::ConnectionUrl plain = tdb->url();
    plain.user = QStringLiteral("operador");
    QString err;
    EXPECT_NE(run(TestDb::demoPassword(), {QStringLiteral("users"), QStringLiteral("add"), QStringLiteral("intruso"), QStringLiteral("--password-file"),
                                           pw.fileName(), QStringLiteral("--db"), plain.redacted()}, &err),
              0);
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(err.contains(QLatin1String("Nova")) || err.contains(QLatin1String("9f3k"))) << err.toStdString();
    // The owner may, with its password from the environment.
    EXPECT_EQ(run(tdb->url().password, {QStringLiteral("users"), QStringLiteral("add"), QStringLiteral("balanceiro_pg"), QStringLiteral("--password-file"),
                                        pw.fileName(), QStringLiteral("--db"), tdb->url().redacted(), QStringLiteral("--no-delete")}, &err),
              0) << err.toStdString();
    EXPECT_FALSE(err.contains(QLatin1String("9f3k")));
    const QString c = tdb->openAnother(QStringLiteral("balanceiro_pg"), QStringLiteral("Nova'Senha-9f3k"));
    {
        Database b(QStringLiteral("balanceiro"));
        b.attach(c);
        EXPECT_EQ(b.selectValue(QStringLiteral("SELECT NVL(zanto.pkg_zanto.get_NO_DELETE,0) NO_DELETE from DUAL")).toInt(), 1);
        EXPECT_THROW(b.exec(QStringLiteral("update zanto.usuario set no_delete = 0")), DbError);
    }
    Database::closeConnection(c);
}

// A PostgreSQL database's demo users get no built-in password.
TEST(ErpSeed, PostgresDemoUsersNeedAPassword)
{
    auto tdb = TestDb::create(TestDb::Backend::Postgres);
    ZANTO_REQUIRE_DB(tdb);
    Database d(QStringLiteral("semente"));
    d.attach(tdb->connection());
    erp::DemoOptions o;
    o.slaughterDate = kDay;
    o.stationName = QStringLiteral("TESTE");
    EXPECT_THROW(erp::ReferenceDatabase::seedDemo(d, o), DbError);
    EXPECT_EQ(d.selectValue(QStringLiteral("select count(*) from zanto_fis.empresa")).toInt(), 0);
    // Roles belong to the whole server and other tests log in with them at the same time: only
    // the shared test password is given here.
    o.userPassword = TestDb::demoPassword();
    EXPECT_NO_THROW(erp::ReferenceDatabase::seedDemo(d, o));
}

// A password of its own for one demo user; the embedded database keeps its users to itself.
TEST(ErpSeed, DemoUserWithAPasswordOfItsOwn)
{
    auto tdb = TestDb::create(TestDb::Backend::Sqlite);
    ZANTO_REQUIRE_DB(tdb);
    Database d(QStringLiteral("semente"));
    d.attach(tdb->connection());
    erp::DemoOptions o;
    o.slaughterDate = kDay;
    o.stationName = QStringLiteral("TESTE");
    o.userPassword = TestDb::demoPassword();
    o.userPasswords.insert(QStringLiteral("SUPERVISOR"), QStringLiteral("so-do-supervisor"));
    ASSERT_NO_THROW(erp::ReferenceDatabase::seedDemo(d, o));
    EXPECT_THROW(tdb->openAnother(QStringLiteral("SUPERVISOR"), TestDb::demoPassword()), DbError);
    Database::closeConnection(tdb->openAnother(QStringLiteral("SUPERVISOR"), QStringLiteral("so-do-supervisor")));
    Database::closeConnection(tdb->openAnother(QStringLiteral("OPERADOR"), TestDb::demoPassword()));
}

} // namespace
