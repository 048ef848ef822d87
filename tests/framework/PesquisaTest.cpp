/*
 * Drives the two search dialogs, TF_PesquisaGlobal5 (one choice) and TF_PesquisaMultiplaSelecao (a
 * ticked list), on each backend against a camara table seeded with five rows. In most tests a
 * callback is handed to quandoModal before the dialog is opened. That callback acts on the dialog
 * once it shows, typing and clicking as a user would, and records what it sees into locals. The
 * Open call that follows then yields the choice. Open gives a QVariant or an optional list, while
 * abrir returns with the dialog still up and passes the outcome to a callback instead.
 */
#include "FrameworkTestSupport.h"
#include "framework/CondicaoPesquisa.h"
#include "framework/TDBGrid.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "framework/TF_PesquisaMultiplaSelecao.h"
#include "framework/TGradeDados.h"
#include "framework/TSpeedButton.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <optional>

using namespace zanto::framework;
using namespace zanto;
using zanto::test::BaseFramework;
using zanto::test::quandoModal;
using zanto::test::TestDb;

namespace {

// Two columns: CODIGO_CAMARA is field 0 and DESCRICAO is field 1, which is the field the tests
// read as the row's text.
const QString Camaras = QStringLiteral("select codigo_camara, descricao from zanto_mat.camara");

// Codes are 10 times the position, so the rows are Resfriamento sul 10, Resfriamento norte 20,
// Câmara d'água 30, Túnel 1 40 and Estoque 50. The expected values below rest on these pairs.
void semearCamaras(db::Database& db)
{
    const QStringList descricoes = {QStringLiteral("Resfriamento sul"), QStringLiteral("Resfriamento norte"),
                                    QStringLiteral("Câmara d'água"), QStringLiteral("Túnel 1"), QStringLiteral("Estoque")};
    for (int i = 0; i < descricoes.size(); ++i)
        db.exec(QStringLiteral("insert into zanto_mat.camara (id_camara, codigo_camara, descricao) values (:i, :c, :d)"),
                {db::Param(QStringLiteral("i"), db::FieldType::Float, i + 1), db::Param(QStringLiteral("c"), db::FieldType::Float, 10 * (i + 1)),
                 db::Param(QStringLiteral("d"), db::FieldType::String, descricoes[i])});
}

// A search typed into the bar: column (1-based among the caller's columns), comparison, letter
// case, text; and what it gives.
struct CasoBusca {
    // Appended to the backend name to form the test's name.
    const char* nome;
    int coluna;
    int operador;    // CondicaoPesquisa::Operador
    int caixa;       // 0 upper, 1 lower, 2 identical
    const char* texto;
    int linhas;      // rows left in the grid (1: the dialog closes with the row)
    // When linhas is 1, the value Open returns; when above 1, field 1 of the grid's first row;
    // otherwise unused.
    const char* primeiro;
};

// Each of the eight cases runs on both backends.
class BuscaTest : public ::testing::TestWithParam<std::tuple<TestDb::Backend, CasoBusca>> {};

TEST_P(BuscaTest, SearchTextIsAValue)
{
    const auto& [backend, c] = GetParam();
    auto base = BaseFramework::criar(backend);
    ZANTO_REQUIRE_DB(base);
    semearCamaras(base->db());
    TF_PesquisaGlobal5 p;
    // Kept at -1 when the dialog's query is not active after the search.
    int linhas = -1;
    QString primeiro;
    // Cleared when the Return closes the dialog itself, which the cases expect only for a single
    // matching row.
    bool aberto = true;
    quandoModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5* d) {
        EXPECT_EQ(d->focusWidget(), d->Word_Search);
        d->ComboBox1->setCurrentIndex(c.coluna - 1);
        d->ComboBox2->setCurrentIndex(c.operador);
        // caixa indexes this array in the order given by the field's comment.
        QRadioButton* caixas[] = {d->RadioMaiuscula, d->RadioMinuscula, d->RadioIdentico};
        caixas[c.caixa]->setChecked(true);
        QTest::keyClicks(d->Word_Search, QString::fromUtf8(c.texto));
        QTest::keyClick(d->Word_Search, Qt::Key_Return);
        aberto = d->isVisible();
        // Read before cancelling, while the query of the search still holds its rows.
        linhas = d->Query->active() ? d->Query->recordCount() : -1;
        if (aberto) {
            primeiro = linhas > 0 ? d->Query->field(1).asString() : QString();
            // Cancelling leaves Open with a null value, which the else branch below expects.
            d->B_Cancela->click();
        }
    });
    const QVariant v = p.Open(Camaras, 2, 2, 3, pgWordSearch, QStringLiteral("CODIGO_CAMARA"));
    EXPECT_EQ(aberto, c.linhas != 1);
    if (c.linhas == 1) {
        EXPECT_EQ(v.toString(), QString::fromUtf8(c.primeiro));
    } else {
        EXPECT_TRUE(v.isNull());
        EXPECT_EQ(linhas, c.linhas);
        if (c.linhas > 1) {
            EXPECT_EQ(primeiro, QString::fromUtf8(c.primeiro));
        }
    }
    // Whatever the text typed, the five seeded rows are all still there afterwards.
    EXPECT_EQ(base->contar(QStringLiteral("zanto_mat.camara")), 5);
}

using CP = CondicaoPesquisa;
// Traces: "  fri " in capitals, Contendo, finds sul and norte (2). "SUL" with Finalizado leaves
// one row, so the dialog confirms it. "IdenticalKeepsCase" finds nothing because the stored text
// begins with a capital. "30" on column 1 matches code 30 and returns "Câmara d'água".
INSTANTIATE_TEST_SUITE_P(
    Backends, BuscaTest,
    ::testing::Combine(
        ::testing::Values(TestDb::Backend::Sqlite, TestDb::Backend::Postgres),
        ::testing::Values(CasoBusca{"UpperContainsTrimmed", 2, CP::Contendo, 0, "  fri ", 2, "Resfriamento sul"},
                          CasoBusca{"OneRowConfirmsAtOnce", 2, CP::Finalizado, 0, "SUL", 1, "Resfriamento sul"},
                          CasoBusca{"QuoteIsACharacter", 2, CP::Contendo, 0, "d'", 1, "Câmara d'água"},
                          CasoBusca{"IdenticalKeepsCase", 2, CP::Igual, 2, "resfriamento sul", 0, ""},
                          CasoBusca{"LowerCase", 2, CP::Iniciado, 1, "RESF", 2, "Resfriamento sul"},
                          CasoBusca{"HostileTextFindsNothing", 2, CP::Igual, 0, "x'; DELETE FROM zanto_mat.camara; --", 0, ""},
                          CasoBusca{"OrHackFindsNothing", 2, CP::Contendo, 0, "' OR '1'='1", 0, ""},
                          CasoBusca{"NumberColumnComparedAsText", 1, CP::Igual, 0, "30", 1, "Câmara d'água"})),
    [](const auto& i) {
        // Gives names such as "<backend>_OneRowConfirmsAtOnce".
        return zanto::test::backendName(::testing::TestParamInfo<TestDb::Backend>(std::get<0>(i.param), i.index)) + "_"
               + std::get<1>(i.param).nome;
    });

// base stays null when the backend cannot be created, and each test then checks it with
// ZANTO_REQUIRE_DB before use.
class PesquisaTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void SetUp() override
    {
        base = BaseFramework::criar(GetParam());
        if (base) semearCamaras(base->db());
    }
    std::unique_ptr<BaseFramework> base;
};

// "resfriamento" matches two rows. The title click sorts them by DESCRICAO as norte then sul,
// keeping only those two. Enter on grid row 1 confirms "Resfriamento sul", whose code is 10.
TEST_P(PesquisaTest, TitleClickKeepsTheConditionAndOrdersAscending)
{
    ZANTO_REQUIRE_DB(base);
    TF_PesquisaGlobal5 p;
    QStringList codigos;
    quandoModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5* d) {
        QTest::keyClicks(d->Word_Search, QStringLiteral("resfriamento"));
        d->B_Localiza->click();
        d->DBGrid1TitleClick(1);
        for (int r = 0; r < d->Query->recordCount(); ++r) codigos << d->Query->fieldValue(r, 1).toString();
        d->DBGrid1->setFocus();
        d->DBGrid1->setCurrentIndex(d->DBGrid1->model()->index(1, 0));
        QTest::keyClick(d->DBGrid1, Qt::Key_Return);   // Enter in the grid confirms
    });
    const QVariant v = p.Open(Camaras, 1, 2, 3, pgWordSearch, QStringLiteral("CODIGO_CAMARA"));
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("Resfriamento norte"), QStringLiteral("Resfriamento sul")}));
    EXPECT_EQ(v.toInt(), 10);
}

TEST_P(PesquisaTest, RowidColumnIsHiddenAndNotSearchable)
{
    ZANTO_REQUIRE_DB(base);
    TF_PesquisaGlobal5 p;
    QStringList lista;
    bool oculta = false;
    QString escolhida;
    quandoModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5* d) {
        for (int i = 0; i < d->ComboBox1->count(); ++i) lista << d->ComboBox1->itemText(i);
        escolhida = d->ComboBox1->currentText();
        oculta = d->DBGrid1->isColumnHidden(0);
        d->B_Cancela->click();
    });
    // The first column is aliased ROWID; the combo offers only the other two and the grid hides
    // it.
    const QVariant v = p.Open(QStringLiteral("select id_camara \"ROWID\", codigo_camara, descricao from zanto_mat.camara"), 2, 3, 3, pgWordSearch);
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(lista, (QStringList{QStringLiteral("CODIGO_CAMARA"), QStringLiteral("DESCRICAO")}));
    // DefaultField counts the hidden column too.
    EXPECT_EQ(escolhida, QStringLiteral("DESCRICAO"));
    EXPECT_TRUE(oculta);
}

TEST_P(PesquisaTest, SingleStyleShowsTheGridAloneAndABadStatementNeverShows)
{
    ZANTO_REQUIRE_DB(base);
    TF_PesquisaGlobal5 p;
    bool barra = true, gradeComFoco = false;
    quandoModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5* d) {
        barra = d->Panel1->isVisible();
        gradeComFoco = d->focusWidget() == d->DBGrid1;
        d->DBGrid1->setFocus();
        QTest::keyClick(d->DBGrid1, Qt::Key_Return);
    });
    // With pgSingle the search bar is hidden and the grid has the focus, so Enter on the first row
    // returns its code 10.
    EXPECT_EQ(p.Open(Camaras, 1, 1, 1, pgSingle, QStringLiteral("CODIGO_CAMARA")).toInt(), 10);
    EXPECT_FALSE(barra);
    EXPECT_TRUE(gradeComFoco);
    // No modal callback is set up for this call: the statement fails with DbError and the dialog
    // stays hidden.
    EXPECT_THROW(p.Open(QStringLiteral("select nada from zanto_mat.nao_existe"), 1, 1, 1, pgWordSearch), db::DbError);
    EXPECT_FALSE(p.isVisible());
}

TEST_P(PesquisaTest, MultipleChoiceTicksAndSelectionButtons)
{
    ZANTO_REQUIRE_DB(base);
    // Select all, invert one row back, OK.
    {
        TF_PesquisaMultiplaSelecao m;
        quandoModal<TF_PesquisaMultiplaSelecao>([](TF_PesquisaMultiplaSelecao* d) {
            EXPECT_EQ(d->ComboBox1->currentText(), QStringLiteral("CODIGO_CAMARA"));
            EXPECT_EQ(d->ComboBox1->findText(QStringLiteral("SEL")), -1);
            QTest::mouseClick(d->b_SelecionarTodos, Qt::LeftButton);
            auto* modelo = d->cxGrid1DBTableView1->model();
            // Row 2 is code 30, so the ticked codes are those of the other four rows.
            modelo->setData(modelo->index(2, 0), Qt::Unchecked, Qt::CheckStateRole);
            d->B_OK->click();
        });
        const auto r = m.Open(Camaras, 1, 1, 3, QStringLiteral("CODIGO_CAMARA"));
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("40"), QStringLiteral("50")}));
    }
    // Invert from nothing ticked, then clear: nothing chosen.
    {
        TF_PesquisaMultiplaSelecao m;
        quandoModal<TF_PesquisaMultiplaSelecao>([](TF_PesquisaMultiplaSelecao* d) {
            // Inverting with nothing ticked ticks every row, and clearing then unticks them. OK
            // gives an empty list, which differs from no list at all.
            QTest::mouseClick(d->b_InverterSelecao, Qt::LeftButton);
            QTest::mouseClick(d->b_DesmarcarTodos, Qt::LeftButton);
            d->B_OK->click();
        });
        const auto r = m.Open(Camaras, 2, 1, 3);
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->isEmpty());
    }
    // One row, nothing ticked: that row.
    {
        TF_PesquisaMultiplaSelecao m;
        quandoModal<TF_PesquisaMultiplaSelecao>([](TF_PesquisaMultiplaSelecao* d) { d->B_OK->click(); });
        // Only row 30 is left, and OK with nothing ticked returns that single row.
        const auto r = m.Open(Camaras + QStringLiteral(" where codigo_camara = 30"), 2, 1, 3);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, QStringList{QStringLiteral("Câmara d'água")});
    }
    // Cancelled: no list.
    {
        TF_PesquisaMultiplaSelecao m;
        // Escape cancels, and Open then gives no value instead of a list.
        quandoModal<TF_PesquisaMultiplaSelecao>([](TF_PesquisaMultiplaSelecao* d) { QTest::keyClick(d, Qt::Key_Escape); });
        EXPECT_FALSE(m.Open(Camaras, 1, 1, 3).has_value());
    }
}

// Opened with open(): the call returns with the search up, and the choice (or nothing, when
// cancelled) comes through the callback once it finishes. A bad statement never shows.
TEST_P(PesquisaTest, OpenedSearchesHandTheirChoiceOver)
{
    ZANTO_REQUIRE_DB(base);
    // A shown parent lets the dialogs opened with abrir be window-modal over it.
    QWidget janela;
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    {
        TF_PesquisaGlobal5 p(&janela);
        std::optional<QVariant> v;
        p.abrir(Camaras, 1, 1, 1, pgSingle, [&v](const QVariant& x) { v = x; }, QStringLiteral("CODIGO_CAMARA"));
        ASSERT_TRUE(p.isVisible());
        EXPECT_EQ(p.windowModality(), Qt::WindowModal);
        EXPECT_FALSE(v.has_value());
        // Double-clicking confirms the current first row; the callback gets code 10 at once, and
        // the query is closed afterwards.
        p.DBGrid1DblClick();
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->toInt(), 10);
        EXPECT_FALSE(p.Query->active());

        v.reset();
        p.abrir(Camaras, 1, 2, 3, pgWordSearch, [&v](const QVariant& x) { v = x; });
        ASSERT_TRUE(p.isVisible());
        // Cancel still calls the callback, with a null value; the optional tells that apart from
        // not being called.
        p.B_Cancela->click();
        ASSERT_TRUE(v.has_value());
        EXPECT_TRUE(v->isNull());

        int chamadas = 0;
        // The failing statement throws from abrir itself, before the dialog shows or the callback
        // runs.
        EXPECT_THROW(p.abrir(QStringLiteral("select nada from zanto_mat.nao_existe"), 1, 1, 1, pgWordSearch, [&chamadas](const QVariant&) { ++chamadas; }),
                     db::DbError);
        EXPECT_FALSE(p.isVisible());
        EXPECT_EQ(chamadas, 0);
    }
    {
        TF_PesquisaMultiplaSelecao m(&janela);
        // The outer optional records whether the callback ran, and the inner one whether a list
        // was chosen or the dialog was cancelled.
        std::optional<std::optional<QStringList>> r;
        m.abrir(Camaras + QStringLiteral(" where codigo_camara = 30"), 2, 1, 3, [&r](const std::optional<QStringList>& x) { r = x; });
        ASSERT_TRUE(m.isVisible());
        EXPECT_EQ(m.windowModality(), Qt::WindowModal);
        EXPECT_FALSE(r.has_value());
        m.B_OK->click();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, QStringList{QStringLiteral("Câmara d'água")});

        r.reset();
        m.abrir(Camaras, 1, 1, 3, [&r](const std::optional<QStringList>& x) { r = x; });
        ASSERT_TRUE(m.isVisible());
        QTest::keyClick(&m, Qt::Key_Escape);
        ASSERT_TRUE(r.has_value());
        EXPECT_FALSE(r->has_value());
    }
}

TEST_P(PesquisaTest, MultipleChoiceRefusesTenColumns)
{
    ZANTO_REQUIRE_DB(base);
    TF_PesquisaMultiplaSelecao m;
    // Ten columns make Open throw DbError instead of showing the dialog.
    EXPECT_THROW(m.Open(QStringLiteral("select 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j from dual"), 1, 1, 3), db::DbError);
}

// Runs every test in the fixture once per backend in ZANTO_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Backends, PesquisaTest, ZANTO_BACKENDS);

} // namespace
