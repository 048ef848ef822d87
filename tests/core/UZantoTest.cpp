/*
 * Tests the free helpers of the core library against each seeded test backend, and the data
 * module's self-opening connection. UZantoTest attaches a database named Data_Base to the seeded
 * connection. The helpers are called without a database argument, and their effects are checked
 * through db. DataModuleTest instead writes the role password and the database URL into a station
 * settings file in a temporary folder, so TDataModule_Library has to open and prepare its own
 * session.
 */
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "devices/NomePorta.h"
#include "erp/ReferenceDatabase.h"
#include "core/TDataModule_Library.h"
#include "core/U_ZANTO.h"
#include "platform/NomeComputador.h"
#include "support/TestDb.h"

#include <QBuffer>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanto;
using namespace zanto::module;
using db::DbError;
using db::FieldType;
using db::Param;
using test::TestDb;

namespace {

class UZantoTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void SetUp() override
    {
        tdb = TestDb::createSeeded(GetParam());
        ZANTO_REQUIRE_DB(tdb);
        db = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        db->attach(tdb->connection());
    }
    // Counts clausula_in rows matching a where fragment that is pasted into the SQL as is; only
    // the test's own literals go in.
    int clausulas(const QString& where)
    {
        return db->selectValue(QStringLiteral("select count(*) from zanto.clausula_in where ") + where).toInt();
    }
    std::unique_ptr<TestDb> tdb;
    std::unique_ptr<db::Database> db;
};

TEST_P(UZantoTest, SessionValues)
{
    // A one-day tolerance keeps the check independent of the server's time zone.
    EXPECT_LT(std::abs(dataServidor().secsTo(QDateTime::currentDateTime())), 24 * 3600);
    EXPECT_EQ(usuarioAtual(), db->session().user);
    // The company is set through the package procedure, and empresaAtual reads back 2.
    db->exec(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;"), {Param(QStringLiteral("empresa"), FieldType::Float, 2.0)});
    EXPECT_EQ(empresaAtual(), QVariant(2));
    // Zero and negative codes both give "<Todas>", while an unknown positive code gives an empty
    // string.
    EXPECT_EQ(nomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(nomeEmpresa(-3), QStringLiteral("<Todas>"));
    EXPECT_EQ(nomeEmpresa(1), QStringLiteral("FRIGORÍFICO MODELO LTDA"));
    EXPECT_EQ(nomeEmpresa(99), QString());
}

TEST_P(UZantoTest, LogoIsOptionalAndErrorsAreSwallowed)
{
    // The seed has no logo, so the image is null; the 4x3 PNG is read back with its size. After
    // close, the failing query yields a null image rather than an exception.
    EXPECT_TRUE(logotipoEmpresa().isNull());
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    img.save(&buf, "PNG");
    db->exec(QStringLiteral("update zanto_fis.empresa set logotipo = :l where codigo_empresa = 1"), {Param(QStringLiteral("l"), FieldType::Blob, png)});
    EXPECT_EQ(logotipoEmpresa().size(), QSize(4, 3));
    db->close();
    EXPECT_TRUE(logotipoEmpresa().isNull());
}

TEST_P(UZantoTest, LookupsConfigurationAndSequences)
{
    // As called here, the arguments are table, result column, key column, extra condition and key
    // value; code 12 maps to id 2, and 999 finds no row, giving null.
    EXPECT_EQ(buscaValor(QStringLiteral("ZANTO_MAT.CAMARA"), QStringLiteral("ID_CAMARA"), QStringLiteral("CODIGO_CAMARA"), QString(), 12).toInt(), 2);
    EXPECT_TRUE(buscaValor(QStringLiteral("ZANTO_MAT.CAMARA"), QStringLiteral("ID_CAMARA"), QStringLiteral("CODIGO_CAMARA"), QString(), 999).isNull());
    // The key column can be an expression, combined with an extra condition.
    EXPECT_EQ(buscaValor(QStringLiteral("ZANTO_PCP.PARAMETRO_BALANCA"), QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("upper(ESTACAO)"),
                         QStringLiteral("CODIGO_EMPRESA = 2"), QStringLiteral("TESTE")).toInt(),
              2);
    // The key is a value, never SQL.
    EXPECT_TRUE(buscaValor(QStringLiteral("ZANTO_MAT.CAMARA"), QStringLiteral("ID_CAMARA"), QStringLiteral("DESCRICAO"), QString(),
                           QStringLiteral("x' OR '1'='1")).isNull());
    EXPECT_EQ(valorConfiguracao(QStringLiteral("GERAR_ESTOQUE_ABATE")).toString(), QStringLiteral("A"));
    db->exec(QStringLiteral("delete from zanto.config_zanto"));
    // With the table emptied the lookup gives null instead of throwing.
    EXPECT_TRUE(valorConfiguracao(QStringLiteral("GERAR_ESTOQUE_ABATE")).isNull());

    // Surrounding spaces are ignored: the padded and plain names reach the same sequence, so the
    // second value is the first plus 1.
    const double a = proximoValorSequencia(QStringLiteral(" ZANTO_PEC.SQ_HISTORICO_ANOMALIA "));
    EXPECT_EQ(proximoValorSequencia(QStringLiteral("ZANTO_PEC.SQ_HISTORICO_ANOMALIA")), a + 1);
    try {
        proximoValorSequencia(QStringLiteral("  ZANTO.SQ_NAO_HA "));
        FAIL();
    } catch (const DbError& e) {
        // The message names the sequence with its spaces trimmed.
        EXPECT_EQ(e.message(), QStringLiteral("Sequence ZANTO.SQ_NAO_HA não existe!"));
    }
}

TEST_P(UZantoTest, KeyTableTakesNumbersDatesAndTextsOnly)
{
    // Integers and doubles land in numero, the date in data and the text in caracter, with its
    // quote stored literally; the first argument groups rows by chave.
    inserirClausulaIn(1, 7);
    inserirClausulaIn(1, 2.5);
    inserirClausulaIn(2, QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    inserirClausulaIn(3, QStringLiteral("A'B"));
    EXPECT_EQ(clausulas(QStringLiteral("chave = 1 and numero in (7, 2.5)")), 2);
    EXPECT_EQ(clausulas(QStringLiteral("chave = 2 and data is not null")), 1);
    EXPECT_EQ(clausulas(QStringLiteral("chave = 3 and caracter = 'A''B'")), 1);
    // A bool, a 64-bit integer, an invalid variant, a null double, an unsigned short and a string
    // list are each rejected with the same message, and none of them leaves a row for key 4.
    for (const QVariant& bad : {QVariant(true), QVariant(qlonglong(5)), QVariant(), QVariant(QMetaType(QMetaType::Double)),
                                QVariant::fromValue(ushort(3)), QVariant(QStringList{QStringLiteral("x")})}) {
        try {
            inserirClausulaIn(4, bad);
            ADD_FAILURE() << bad.typeName();
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Tipo de dado inválido!"));
        }
    }
    EXPECT_EQ(clausulas(QStringLiteral("chave = 4")), 0);
    // Clearing key 1 removes both of its rows, leaving the rows of keys 2 and 3.
    limparClausulaIn(1);
    EXPECT_EQ(clausulas(QStringLiteral("1 = 1")), 2);
}

TEST_P(UZantoTest, SessionParametersAreConsumedInOrder)
{
    auto row = [&](const QString& name, const QString& value, double n) {
        db->exec(QStringLiteral("insert into zanto.zanto_session (name, c_value, n_value) values (:n, :v, :o)"),
                 {Param(QStringLiteral("n"), FieldType::String, name), Param(QStringLiteral("v"), FieldType::String, value),
                  Param(QStringLiteral("o"), FieldType::Float, n)});
    };
    row(QStringLiteral("*BDE*USER NAME"), QStringLiteral("ZANTO"), 2);
    row(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
    row(QStringLiteral("*BDE*X*BDE*Y"), QStringLiteral("v"), 3);
    row(QStringLiteral("OUTRO"), QStringLiteral("fica"), 0);
    // Lines come in n_value order (1, 2, 3) and every "*BDE*" is removed from each name, so
    // "*BDE*X*BDE*Y" gives "XY". The copied rows are deleted, leaving only OUTRO, so a second call
    // returns an empty string.
    EXPECT_EQ(copiarParametrosSessao(), QStringLiteral("LANGUAGE=3\nUSER NAME=ZANTO\nXY=v"));
    EXPECT_EQ(db->selectValue(QStringLiteral("select count(*) from zanto.zanto_session")).toInt(), 1);
    EXPECT_EQ(copiarParametrosSessao(), QString());
}

TEST_P(UZantoTest, LayoutUseIsRecorded)
{
    registrarUsoLayout(QStringLiteral("data_base"), 1);
    EXPECT_FALSE(db->selectValue(QStringLiteral("select data_utilizacao from zanto_ven.layout_exp where id_layout_exp = 1")).isNull());
}

TEST_P(UZantoTest, ChangedRecordDetection)
{
    // Null and a query that is not open both count as unchanged, and so does an open row that is
    // only being browsed.
    EXPECT_FALSE(registroAlterado(nullptr));
    db::Query q;
    q.sql() << QStringLiteral("select codigo_empresa, razao_social, logotipo from zanto_fis.empresa order by 1");
    EXPECT_FALSE(registroAlterado(&q));
    q.open();
    EXPECT_FALSE(registroAlterado(&q));
    q.edit();
    q.fieldByName(QStringLiteral("razao_social")).setValue(q.fieldByName(QStringLiteral("razao_social")).asString());
    // Setting a field to its current value is not a change, while a different value is.
    EXPECT_FALSE(registroAlterado(&q));
    q.fieldByName(QStringLiteral("razao_social")).setValue(QStringLiteral("Outra"));
    EXPECT_TRUE(registroAlterado(&q));
    q.cancel();
    q.edit();
    q.fieldByName(QStringLiteral("logotipo")).setValue(QByteArray());
    EXPECT_TRUE(registroAlterado(&q)); // a binary field counts once it was set
    q.cancel();
    q.insert();
    // A freshly inserted row counts as unchanged until one of its fields is set.
    EXPECT_FALSE(registroAlterado(&q));
    q.fieldByName(QStringLiteral("codigo_empresa")).setValue(3);
    EXPECT_TRUE(registroAlterado(&q));
}

INSTANTIATE_TEST_SUITE_P(Backends, UZantoTest, ZANTO_BACKENDS);

TEST(UZanto, TextRoutines)
{
    // The replacement is not rescanned ("aaa" with a to aa gives six a's), an empty search text
    // changes nothing, and matching is case-sensitive ("Abc" stays).
    const struct { const char* text; const char* old; const char* neu; const char* out; } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"abc", "", "x", "abc"}, {"Abc abc", "abc", "X", "Abc X"}, {"", "a", "b", ""},
        {"/*FILTRO*/ and /*FILTRO*/", "/*FILTRO*/", "AND 1=1", "AND 1=1 and AND 1=1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(substituirTexto(QString::fromUtf8(c.text), QString::fromUtf8(c.old), QString::fromUtf8(c.neu)), QString::fromUtf8(c.out));
    db::Query q;
    // The replacement works line by line, so the marker split across the two lines stays, and only
    // the whole one on the second line is replaced.
    q.sql() << QStringLiteral("select a /*FIL") << QStringLiteral("TRO*/ from t /*FILTRO*/");
    substituirNoSQL(q, QStringLiteral("/*FILTRO*/"), QStringLiteral("where 1=1"));
    EXPECT_EQ(q.sql(), (QStringList{QStringLiteral("select a /*FIL"), QStringLiteral("TRO*/ from t where 1=1")}));

    // Per these expectations, the hex is read four digits per character with the low byte first:
    // "41004200" gives "AB".
    EXPECT_EQ(hexParaTexto("4100"), QStringLiteral("A"));
    EXPECT_EQ(hexParaTexto("41004200"), QStringLiteral("AB"));
    EXPECT_EQ(hexParaTexto("E3000"), QString(QChar(0xE3)));  // an odd digit is dropped
    EXPECT_EQ(hexParaTexto("410042"), QStringLiteral("A"));  // an odd byte is dropped
    EXPECT_EQ(hexParaTexto(""), QString());
}

TEST(UZanto, TerminalName)
{
    // The fallback is the computer name cut to 15 characters and upper-cased.
    const QString computer = platform::NomeComputador::nome().left(15).toUpper();
    // Per these cases, the listed values and the one with a non-ASCII character fall back to the
    // computer name. "ab12" is upper-cased, and " estacao01 " is upper-cased with its spaces kept.
    const struct { const char* env; QString expected; } cases[] = {
        {"ABC", computer}, {"Console", computer}, {"   ", computer}, {"MS Sans Serif", computer}, {"abc?def", computer},
        {"maq\xc3\xbf" "ab", computer}, {" estacao01 ", QStringLiteral(" ESTACAO01 ")}, {"ab12", QStringLiteral("AB12")},
    };
    for (const auto& c : cases) {
        qputenv("ClientName", c.env);
        EXPECT_EQ(obterNomeTerminal(), c.expected) << c.env;
    }
    // With the variable unset, the computer name is used too.
    qunsetenv("ClientName");
    EXPECT_EQ(obterNomeTerminal(), computer);
}

// The data module's connection opens by itself from its parameter list and prepares the
// session: the role with the station's password, the regional parameters, the company.
class DataModuleTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void SetUp() override
    {
        tdb = TestDb::createSeeded(GetParam(), 1, QStringLiteral("ROLE0PASSWORD1234567890ABCDE"));
        ZANTO_REQUIRE_DB(tdb);
        // The station file points into the temporary folder, so no real station settings are read
        // or written.
        devices::NomePorta::definirArquivoEstacao(dir.filePath(QStringLiteral("estacao.ini")));
        QSettings s(devices::NomePorta::arquivoEstacao(), QSettings::IniFormat);
        s.setValue(QStringLiteral("database/role_password"), QStringLiteral("ROLE0PASSWORD1234567890ABCDE"));
        s.setValue(QStringLiteral("database/url"), tdb->url().toString());
    }
    // Reset so later tests do not read a file in a deleted temporary folder.
    void TearDown() override { devices::NomePorta::definirArquivoEstacao(QString()); }
    QTemporaryDir dir;
    std::unique_ptr<TestDb> tdb;
};

TEST_P(DataModuleTest, OpensByItselfAndSetsTheCompany)
{
    // A numeric company is used as given, while a non-numeric or missing one leads to company 1.
    const struct { const char* company; int expected; } cases[] = {{"12", 12}, {"abc", 1}, {nullptr, 1}};
    for (const auto& c : cases) {
        TDataModule_Library dm;
        QStringList params = TDataModule_Library::defaultParams();
        // The default DEFAULT COMPANY line is dropped and replaced per case, or left out for the
        // missing case.
        params.removeIf([](const QString& l) { return l.startsWith(QLatin1String("DEFAULT COMPANY=")); });
        if (c.company) params << QStringLiteral("DEFAULT COMPANY=") + QLatin1String(c.company);
        // Setting the parameters is enough: nothing else opens the connection before the checks.
        dm.Database1->setParams(params);
        EXPECT_EQ(empresaAtual(), QVariant(c.expected)) << (c.company ? c.company : "missing");
        EXPECT_TRUE(dm.Database1->session().roles.contains(QStringLiteral("ZANTO_USER")));
        // SetEmpresa changes the session company after the connection is open.
        dm.SetEmpresa(2);
        EXPECT_EQ(empresaAtual(), QVariant(2));
    }
}

TEST_P(DataModuleTest, WrongRolePasswordStopsTheConnection)
{
    QSettings s(devices::NomePorta::arquivoEstacao(), QSettings::IniFormat);
    s.setValue(QStringLiteral("database/role_password"), QStringLiteral("WRONG"));
    s.sync();
    TDataModule_Library dm;
    // The wrong password surfaces on first use as a DbError, and the data module stays
    // disconnected.
    EXPECT_THROW(dataServidor(), DbError);
    EXPECT_FALSE(dm.Database1->connected());
}

// The role password is passed, never pasted into the statement: any printable password opens
// the session, and a wrong one is refused without being shown.
TEST_P(DataModuleTest, AnyRolePasswordOpensTheSession)
{
    // The passwords include quotes, a semicolon with a statement, comment marks, a leading colon,
    // spaces, lower case and non-ASCII letters.
    const QString passwords[] = {
        QStringLiteral("0ROLE1PASSWORD23456789ABCDEF"), QStringLiteral("9"), QStringLiteral("senha-com.ponto e espaço"),
        QStringLiteral("it's \"quoted\""), QStringLiteral("x; SET ROLE OUTRA"), QStringLiteral("-- nada"),
        QStringLiteral(":senha"), QStringLiteral("minúsculas"),
    };
    for (const QString& password : passwords) {
        SCOPED_TRACE(password.toStdString());
        {
            // The scope closes this database before the data module connects; it sets the role's
            // password on the server for this round.
            db::Database seed(QStringLiteral("zt_role"));
            seed.attach(tdb->connection());
            erp::ReferenceDatabase::setRolePassword(seed, QStringLiteral("ZANTO_USER"), password);
        }
        QSettings s(devices::NomePorta::arquivoEstacao(), QSettings::IniFormat);
        s.setValue(QStringLiteral("database/role_password"), password);
        s.sync();
        {
            TDataModule_Library dm;
            EXPECT_EQ(empresaAtual(), QVariant(1));
            EXPECT_TRUE(dm.Database1->session().roles.contains(QStringLiteral("ZANTO_USER")));
        }
        // Appending X makes the stored password wrong for the second data module.
        s.setValue(QStringLiteral("database/role_password"), password + QStringLiteral("X"));
        s.sync();
        TDataModule_Library dm;
        try {
            dataServidor();
            ADD_FAILURE() << "a wrong role password was accepted";
        } catch (const DbError& e) {
            // The refusal is a login error whose message does not contain the password.
            EXPECT_EQ(e.kind(), DbError::Kind::Login) << e.what();
            EXPECT_FALSE(e.message().contains(password)) << e.what();
        }
        EXPECT_FALSE(dm.Database1->connected());
    }
}

TEST_P(DataModuleTest, AttachingDoesNotRunTheSessionSetup)
{
    TDataModule_Library dm;
    // Attaching to an existing connection skips session setup, so no role is enabled.
    dm.Database1->attach(tdb->connection());
    EXPECT_TRUE(dm.Database1->session().roles.isEmpty());
    dm.Database1->close();
    // Closing the data module's database leaves the attached connection open.
    EXPECT_TRUE(QSqlDatabase::database(tdb->connection(), false).isOpen()); // the host's connection stays open
}

INSTANTIATE_TEST_SUITE_P(Backends, DataModuleTest, ZANTO_BACKENDS);

} // namespace
