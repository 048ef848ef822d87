/*
 * Tests ConstrutorFiltro::construir, which turns rows of filter criteria into the WHERE lines of a
 * main query that is split by marker comments. It then tests the TF_FiltroGlobal2 dialog applying
 * those criteria to an open query on each test backend, and the list form's filter button going
 * through that dialog. The pure cases check the exact text produced and the errors raised for bad
 * values. The database cases check the rows returned and that a refused filter leaves the query's
 * SQL and rows untouched.
 */
#include "FrameworkTestSupport.h"
#include "framework/ConstrutorFiltro.h"
#include "framework/TF_EntryGrid5.h"
#include "framework/TF_FiltroGlobal2.h"
#include "framework/TGradeDados.h"
#include "framework/TSpeedButton.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

using namespace zanto::framework;
using namespace zanto;
using zanto::test::BaseFramework;
using zanto::test::TestDb;

namespace {

// Main query as construir expects it: a select line, a WHERE marker, the existing where line, an
// ORDER BY marker and the ordering. The result drops the existing where line and puts the criteria
// in its place, so with criteria the ":chave" condition is gone.
const QStringList Lista = {QStringLiteral("select chave, numero, data, caracter from zanto.clausula_in"),
                           QStringLiteral("/* Clausula WHERE */"), QStringLiteral("where chave = :chave"),
                           QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("order by numero")};

// Field-type lookup that construir calls for each criterion's CAMPO. Names must be uppercase. An
// unknown name throws DbError, which construir lets through rather than wrapping it in a Falha.
db::FieldType tipoDe(const QString& campo)
{
    if (campo == QLatin1String("NUMERO") || campo == QLatin1String("CHAVE")) return db::FieldType::Float;
    if (campo == QLatin1String("DATA")) return db::FieldType::DateTime;
    if (campo == QLatin1String("CARACTER")) return db::FieldType::String;
    throw db::DbError(QStringLiteral("Field %1 not found").arg(campo));
}

// One parameterized case: criterios go in, linhas are the expected lines after "WHERE ", and datas
// is how many date parameters construir must create.
struct CasoMontagem {
    const char* nome;
    QVector<CriterioFiltro> criterios;
    QStringList linhas;   // criterion lines after "WHERE "
    int datas;
};

class MontagemTest : public ::testing::TestWithParam<CasoMontagem> {};

// For every case the ORDER BY marker and ordering come back apart in orderBy, and the select line
// stays first. With no criteria, only the select line is left, so the WHERE marker is dropped
// along with the where line.
TEST_P(MontagemTest, CriteriaBecomeTheWherePart)
{
    const CasoMontagem c = GetParam();
    const auto r = ConstrutorFiltro::construir(Lista, c.criterios, tipoDe);
    EXPECT_EQ(r.orderBy, (QStringList{QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("order by numero")}));
    EXPECT_EQ(r.linhas.first(), Lista.first());
    if (c.criterios.isEmpty()) {
        EXPECT_EQ(r.linhas, QStringList{Lista.first()});
    } else {
        // mid(1, 2) takes indices 1 and 2: the WHERE marker, then the bare "WHERE " that the
        // criterion lines continue.
        EXPECT_EQ(r.linhas.mid(1, 2), (QStringList{QStringLiteral("/* Clausula WHERE */"), QStringLiteral("WHERE ")}));
        EXPECT_EQ(r.linhas.mid(3), c.linhas);
    }
    EXPECT_EQ(r.datas.count(), c.datas);
}

// Connector values for and/or. The first criterion's connector is not written out: its line starts
// with just the two spaces.
const QString E = QStringLiteral("E"), OU = QStringLiteral("OU");
INSTANTIATE_TEST_SUITE_P(
    Casos, MontagemTest,
    ::testing::Values(
        CasoMontagem{"NoCriteriaRemovesTheWherePart", {}, {}, 0},
        CasoMontagem{"QuoteDoubled", {{E, "CARACTER", "IGUAL", " O'Brien'; DROP TABLE x; -- ", ""}},
                     {QStringLiteral("  \"CARACTER\" = 'O''Brien''; DROP TABLE x; --'")}, 0},
        CasoMontagem{"Contains", {{E, "CARACTER", "CONTENDO", "ABC", ""}}, {QStringLiteral("  \"CARACTER\" LIKE '%ABC%'")}, 0},
        CasoMontagem{"PrecedenceAsWritten",
                     {{E, "NUMERO", "MAIOR", "1", ""}, {OU, "NUMERO", "MENOR IGUAL", "-2.5", ""}, {E, "CARACTER", "NULO", "x", ""}},
                     {QStringLiteral("  \"NUMERO\" > 1"), QStringLiteral("OR  \"NUMERO\" <= -2.5"), QStringLiteral("AND  \"CARACTER\" IS NULL ")}, 0},
        CasoMontagem{"BetweenDates", {{E, "DATA", "ENTRE", "01/02/2024", "28/02/2024"}},
                     {QStringLiteral("  \"DATA\" BETWEEN :FILTRO_DATA_1 AND :FILTRO_DATA_2")}, 2},
        CasoMontagem{"InList", {{E, "CARACTER", "DENTRO", "a, b'c", ""}, {E, "NUMERO", "DENTRO", "1,2", ""}},
                     {QStringLiteral("  \"CARACTER\" IN ('a', 'b''c')"), QStringLiteral("AND  \"NUMERO\" IN (1, 2)")}, 0}),
    [](const auto& i) { return std::string(i.param.nome); });

// Each bad value makes construir throw Falha with a code: text in a numeric field, INICIADO on a
// number, a non-number inside a numeric IN list, an impossible date such as 31/02, and a second
// date not in DD/MM/YYYY form.
TEST(MontagemFalhaTest, BadValuesAbandonTheFilter)
{
    struct {
        CriterioFiltro c;
        ConstrutorFiltro::Erro erro;
    } casos[] = {
        {{E, "NUMERO", "IGUAL", "1 OR 1=1", ""}, ConstrutorFiltro::Erro::ValorInvalido},
        {{E, "NUMERO", "INICIADO", "12", ""}, ConstrutorFiltro::Erro::ValorInvalido},
        {{E, "NUMERO", "DENTRO", "1,2);--", ""}, ConstrutorFiltro::Erro::ValorInvalido},
        {{E, "DATA", "IGUAL", "31/02/2024", ""}, ConstrutorFiltro::Erro::DataInvalida},
        {{E, "DATA", "ENTRE", "01/02/2024", "2024-02-28"}, ConstrutorFiltro::Erro::DataInvalida},
    };
    for (const auto& k : casos) {
        try {
            ConstrutorFiltro::construir(Lista, {k.c}, tipoDe);
            // Reached only if construir accepted the value; it reports which value got through,
            // and the loop goes on to the next case.
            ADD_FAILURE() << k.c.valor1.toStdString();
        } catch (const ConstrutorFiltro::Falha& f) {
            EXPECT_EQ(f.erro(), k.erro) << k.c.valor1.toStdString();
        }
    }
    // An unknown field fails in tipoDe before any value is checked, so the error is DbError and
    // not Falha.
    EXPECT_THROW(ConstrutorFiltro::construir(Lista, {{E, "NAO_HA", "IGUAL", "1", ""}}, tipoDe), db::DbError);
}

// With no WHERE marker in the SQL, the marker and "WHERE " are placed right after the select line.
// They land before the ORDER BY marker, which goes to orderBy.
TEST(MontagemSemMarcadorTest, WhereGoesBeforeTheOrdering)
{
    const QStringList sql = {QStringLiteral("select caracter from zanto.clausula_in"), QStringLiteral("/* Clausula ORDER BY */"),
                             QStringLiteral("order by 1")};
    const auto r = ConstrutorFiltro::construir(sql, {{E, "CARACTER", "IGUAL", "x", ""}}, tipoDe);
    EXPECT_EQ(r.linhas, (QStringList{sql[0], QStringLiteral("/* Clausula WHERE */"), QStringLiteral("WHERE "),
                                     QStringLiteral("  \"CARACTER\" = 'x'")}));
}

// The dialog over a real main query.
class FiltroTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    // Returns with base null when the backend is unavailable, and ZANTO_REQUIRE_DB then skips each
    // test. The four rows all have chave 1, numero 1 to 4, and dates 10 days apart: 1, 11 and 21
    // February, then 2 March 2024 (a leap year).
    void SetUp() override
    {
        base = BaseFramework::criar(GetParam());
        if (!base) return;
        const QStringList textos = {QStringLiteral("O'Brien'; DROP TABLE zanto.clausula_in; --"), QStringLiteral("comum"),
                                    QStringLiteral("outro"), QStringLiteral("x")};
        for (int i = 0; i < textos.size(); ++i)
            base->db().exec(QStringLiteral("insert into zanto.clausula_in (chave, numero, data, caracter) values (1, :n, :d, :c)"),
                            {db::Param(QStringLiteral("n"), db::FieldType::Float, i + 1),
                             db::Param(QStringLiteral("d"), db::FieldType::DateTime, QDateTime(QDate(2024, 2, 1).addDays(10 * i), QTime(0, 0))),
                             db::Param(QStringLiteral("c"), db::FieldType::String, textos[i])});
        // Uses the "Data_Base" connection that BaseFramework::criar attaches. With chave set to 1,
        // all four rows are read, ordered by numero.
        principal = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
        principal->setSql(Lista);
        principal->paramByName(QStringLiteral("chave")).setAsFloat(1);
        principal->open();
        filtro = std::make_unique<FiltroSemCaixa>();
    }
    // The error box is the only thing the user sees of a refused filter; here it is kept.
    class FiltroSemCaixa : public TF_FiltroGlobal2 {
    public:
        // Each text the dialog would have shown as an error, in order.
        QStringList mensagens;

    protected:
        void mensagemErro(const QString& t) override { mensagens << t; }
    };
    // Appends and posts one criterion row to the dialog's own criteria query, opening it first if
    // needed. Rows keep the order of the calls, which is the order their connectors are applied
    // in.
    void criterio(const char* conector, const char* campo, const char* operador, const QString& v1, const QString& v2 = {})
    {
        db::Query& q = *filtro->Q_Criterio;
        if (!q.active()) q.open();
        q.append();
        q.fieldByName(QStringLiteral("CONECTOR")).setValue(QLatin1String(conector));
        q.fieldByName(QStringLiteral("CAMPO")).setValue(QLatin1String(campo));
        q.fieldByName(QStringLiteral("OPERADOR")).setValue(QLatin1String(operador));
        q.fieldByName(QStringLiteral("VALOR1")).setValue(v1);
        q.fieldByName(QStringLiteral("VALOR2")).setValue(v2);
        q.post();
    }
    // Column 3 is caracter in the select. Rows come in query order, so the list follows numero.
    QStringList textos()
    {
        QStringList out;
        for (int r = 0; r < principal->recordCount(); ++r) out << principal->fieldValue(r, 3).toString();
        return out;
    }
    std::unique_ptr<BaseFramework> base;
    std::unique_ptr<db::Query> principal;
    std::unique_ptr<FiltroSemCaixa> filtro;
};

// The value is trimmed before comparison, matches the stored text exactly, and the row count stays
// at 4. After aplicar, the query's SQL still ends with the ORDER BY marker and ordering.
TEST_P(FiltroTest, HostileTextIsFoundAsAValue)
{
    ZANTO_REQUIRE_DB(base);
    criterio("E", "CARACTER", "IGUAL", QStringLiteral("  O'Brien'; DROP TABLE zanto.clausula_in; --  "));
    filtro->aplicar(*principal);
    EXPECT_TRUE(filtro->OK);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("O'Brien'; DROP TABLE zanto.clausula_in; --")});
    EXPECT_EQ(base->contar(QStringLiteral("zanto.clausula_in")), 4);
    EXPECT_EQ(principal->sql().mid(principal->sql().size() - 2), Lista.mid(3));
}

TEST_P(FiltroTest, CriteriaCombineByPrecedence)
{
    ZANTO_REQUIRE_DB(base);
    // numero = 1 OR (numero > 2 AND data between ...): rows 1 and 3.
    criterio("E", "NUMERO", "IGUAL", QStringLiteral("1"));
    criterio("OU", "NUMERO", "MAIOR", QStringLiteral("2"));
    criterio("E", "DATA", "ENTRE", QStringLiteral("15/02/2024"), QStringLiteral("25/02/2024"));
    filtro->aplicar(*principal);
    EXPECT_TRUE(filtro->OK);
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("O'Brien'; DROP TABLE zanto.clausula_in; --"), QStringLiteral("outro")}));
}

// Each refused case must report exactly one message and keep the query active, with the same SQL
// and the same rows. The last, valid case shows the dialog still applies filters after refusals.
TEST_P(FiltroTest, RefusedFiltersLeaveTheListAsItWas)
{
    ZANTO_REQUIRE_DB(base);
    const QStringList antes = textos();
    const QStringList sqlAntes = principal->sql();
    struct {
        const char* campo;
        const char* operador;
        const char* valor;
        const char* mensagem;
    } casos[] = {
        {"NUMERO", "IGUAL", "1 OR 1=1", "Erro no Critério de Seleção!"},
        {"DATA", "IGUAL", "32/01/2024", "Data Inválida!\nFormato válido : DD/MM/AAAA"},
        {"CARACTER", "MAIOR", "a", nullptr},   // valid: proves the list was still usable
    };
    for (const auto& c : casos) {
        // Closing the criteria query lets the next criterio() reopen it, so each case is meant to
        // apply only its own row.
        filtro->Q_Criterio->close();
        filtro->mensagens.clear();
        criterio("E", c.campo, c.operador, QString::fromUtf8(c.valor));
        filtro->aplicar(*principal);
        if (!c.mensagem) {
            EXPECT_TRUE(filtro->OK);
            continue;
        }
        EXPECT_FALSE(filtro->OK) << c.valor;
        EXPECT_EQ(filtro->mensagens, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_TRUE(principal->active());
        EXPECT_EQ(principal->sql(), sqlAntes);
        EXPECT_EQ(textos(), antes);
    }
}

// The filter itself passes construir. The database then rejects the statement and aplicar reports
// the general message, keeps the old SQL and keeps all 4 rows.
TEST_P(FiltroTest, AStatementTheDatabaseRefusesChangesNothing)
{
    ZANTO_REQUIRE_DB(base);
    // A main query with a WHERE before the marker: any filter doubles it.
    principal->close();
    principal->setSql({QStringLiteral("select chave, numero, data, caracter from zanto.clausula_in where chave = :chave"),
                       QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("order by numero")});
    principal->open();
    const QStringList sqlAntes = principal->sql();
    criterio("E", "NUMERO", "IGUAL", QStringLiteral("1"));
    filtro->aplicar(*principal);
    EXPECT_FALSE(filtro->OK);
    EXPECT_EQ(filtro->mensagens, QStringList{QStringLiteral("Erro no Critério de Seleção!")});
    EXPECT_EQ(principal->sql(), sqlAntes);
    EXPECT_EQ(principal->recordCount(), 4);
}

// From the list form's filter button, through the dialog, and the criteria kept for next time.
TEST_P(FiltroTest, ListFormFiltersThroughTheDialogAndKeepsTheCriteria)
{
    ZANTO_REQUIRE_DB(base);
    TF_EntryGrid5 lista;
    lista.MainTable->setSql(Lista);
    lista.MainTable->paramByName(QStringLiteral("chave")).setAsFloat(1);
    lista.open();
    // The list is shown modelessly and must be active before its filter button is clicked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));
    ASSERT_EQ(lista.MainTable->recordCount(), 4);
    bool padroes = false, valor2Editavel = true;
    // Registered before the click, because B_Filtro->click() blocks in the dialog's exec. The
    // poller then acts from inside that modal loop.
    zanto::test::quandoModal<TF_FiltroGlobal2>([&](TF_FiltroGlobal2* d) {
        // A new criterion row starts as E / IGUAL / CHAVE; padroes records whether those defaults
        // were there.
        QTest::mouseClick(d->nbInsert, Qt::LeftButton);
        db::Query& q = *d->Q_Criterio;
        padroes = q.fieldByName(QStringLiteral("CONECTOR")).asString() == QLatin1String("E")
                  && q.fieldByName(QStringLiteral("OPERADOR")).asString() == QLatin1String("IGUAL")
                  && q.fieldByName(QStringLiteral("CAMPO")).asString() == QLatin1String("CHAVE");
        // Edits go through the grid's model: columns 1 to 4 are campo, operador, valor1 and
        // valor2. With CONTENDO, writing valor2 must not reach the row.
        auto* m = d->DBCtrlGrid1->model();
        m->setData(m->index(0, 1), QStringLiteral("CARACTER"));
        m->setData(m->index(0, 2), QStringLiteral("CONTENDO"));
        m->setData(m->index(0, 3), QStringLiteral("tr"));
        m->setData(m->index(0, 4), QStringLiteral("ignorado"));
        valor2Editavel = q.fieldByName(QStringLiteral("VALOR2")).asString() == QLatin1String("ignorado");
        QTest::mouseClick(d->B_OK1, Qt::LeftButton);
    });
    lista.B_Filtro->click();
    EXPECT_TRUE(padroes);
    EXPECT_FALSE(valor2Editavel);
    // Of the four texts, only "outro" contains "tr". The applied row is kept in the list's
    // Q_Criterio_Filtro2, and the dialog is not kept once it closes.
    ASSERT_EQ(lista.MainTable->recordCount(), 1);
    EXPECT_EQ(lista.MainTable->fieldByName(QStringLiteral("CARACTER")).asString(), QStringLiteral("outro"));
    ASSERT_EQ(lista.Q_Criterio_Filtro2->recordCount(), 1);
    EXPECT_EQ(lista.Q_Criterio_Filtro2->fieldByName(QStringLiteral("VALOR1")).asString(), QStringLiteral("tr"));
    EXPECT_EQ(lista.F_FiltroGlobal2, nullptr);

    // Next time the dialog starts with the kept row; removing it unfilters.
    int linhasNoDialogo = 0;
    // Reopening shows the kept row. Deleting it and confirming gives back all four rows and leaves
    // no kept criteria.
    zanto::test::quandoModal<TF_FiltroGlobal2>([&](TF_FiltroGlobal2* d) {
        linhasNoDialogo = d->Q_Criterio->recordCount();
        QTest::mouseClick(d->nbDelete, Qt::LeftButton);
        QTest::mouseClick(d->B_OK1, Qt::LeftButton);
    });
    lista.B_Filtro->click();
    EXPECT_EQ(linhasNoDialogo, 1);
    EXPECT_EQ(lista.MainTable->recordCount(), 4);
    EXPECT_EQ(lista.Q_Criterio_Filtro2->recordCount(), 0);
}

// Runs every FiltroTest once per backend in ZANTO_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Backends, FiltroTest, ZANTO_BACKENDS);

} // namespace
