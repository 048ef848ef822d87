/*
 * Drives the list window over a one-row camara table on each backend. It checks how user rights
 * and the presence of rows enable the buttons and their menu items, and that posting a row into an
 * empty list enables the record buttons. It also checks that opening runs no event loop of its
 * own, that a failing rights routine leaves the list closed with one reported error, and that keys
 * reach the buttons. ListaBase sets up the data and the query; each test then calls mostrar() or
 * open().
 */
#include "FrameworkTestSupport.h"
#include "framework/TF_EntryGrid5.h"
#include "framework/TSpeedButton.h"
#include "db/DbError.h"
#include "db/RoutineRegistry.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QTimer>

using namespace zanto::framework;
using namespace zanto;
using zanto::test::BaseFramework;
using zanto::test::TestDb;

namespace {

// Rights of the user and rows of the list, and the enabled states they give.
struct CasoDireitos {
    const char* nome;
    // The three values are passed to base->direitos(); OnlyExactlyOneForbids shows that only a 1
    // turns a button off, while a 2 leaves it on.
    int noInsert, noUpdate, noDelete;
    // When false, :minimo is raised to 99, above the one row's codigo 10, so the list opens empty.
    bool comLinhas;
    bool novo, altera, exclui, imprime;
};

class ListaBase {
protected:
    // When the backend is unavailable it returns with base empty, and callers stop at
    // ZANTO_REQUIRE_DB before touching lista.
    void abrir(TestDb::Backend b)
    {
        base = BaseFramework::criar(b);
        if (!base) return;
        base->db().exec(QStringLiteral("insert into zanto_mat.camara (id_camara, codigo_camara, descricao) values (1, 10, 'Camara 1')"));
        lista = std::make_unique<TF_EntryGrid5>();
        lista->MainTable->sql() << QStringLiteral("select id_camara, codigo_camara, descricao from zanto_mat.camara")
                                << QStringLiteral("/* Clausula WHERE */") << QStringLiteral("where codigo_camara >= :minimo")
                                << QStringLiteral("/* Clausula ORDER BY */") << QStringLiteral("order by codigo_camara");
        // A minimum of 0 keeps the single row (codigo 10) in view.
        lista->MainTable->paramByName(QStringLiteral("minimo")).setAsFloat(0);
        // Its parameters match the three columns that APostedRowEnablesTheRecordButtons sets
        // before post().
        lista->UPD_MainTable.insertSQL << QStringLiteral("insert into zanto_mat.camara (id_camara, codigo_camara, descricao) values (:id_camara, :codigo_camara, :descricao)");
    }
    // An ASSERT inside this void helper leaves only the helper, so the calling test carries on
    // after a failed wait.
    void mostrar()
    {
        lista->open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(lista.get()));
    }
    std::unique_ptr<BaseFramework> base;
    std::unique_ptr<TF_EntryGrid5> lista;
};

class DireitosTest : public ListaBase, public ::testing::TestWithParam<std::tuple<TestDb::Backend, CasoDireitos>> {};

TEST_P(DireitosTest, RightsAndRowsSetTheButtonsAndTheirMenuItems)
{
    const auto& [backend, c] = GetParam();
    abrir(backend);
    ZANTO_REQUIRE_DB(base);
    base->direitos(c.noInsert, c.noUpdate, c.noDelete);
    if (!c.comLinhas) lista->MainTable->paramByName(QStringLiteral("minimo")).setAsFloat(99);
    mostrar();
    ASSERT_TRUE(lista->MainTable->active());
    EXPECT_EQ(lista->B_Novo->isEnabled(), c.novo);
    EXPECT_EQ(lista->B_Altera->isEnabled(), c.altera);
    EXPECT_EQ(lista->B_Exclui->isEnabled(), c.exclui);
    EXPECT_EQ(lista->B_Print->isEnabled(), c.imprime);
    EXPECT_EQ(lista->Novo1->isEnabled(), c.novo);
    EXPECT_EQ(lista->Altera1->isEnabled(), c.altera);
    EXPECT_EQ(lista->Exclui1->isEnabled(), c.exclui);
    EXPECT_EQ(lista->Imprime1->isEnabled(), c.imprime);
    EXPECT_TRUE(lista->B_Filtro->isEnabled());
    // NO_Update follows only an exact 1. In NoUpdateStillOpensDetail it is true while Altera stays
    // enabled.
    EXPECT_EQ(lista->NO_Update, c.noUpdate == 1);
}

// Each case gives the rights, whether rows exist, then the expected Novo, Altera, Exclui and
// Imprime states. For example, EmptyList keeps Novo on but turns the other three off, as there is
// no row to act on.
INSTANTIATE_TEST_SUITE_P(
    Backends, DireitosTest,
    ::testing::Combine(::testing::Values(TestDb::Backend::Sqlite, TestDb::Backend::Postgres),
                       ::testing::Values(CasoDireitos{"AllRights", 0, 0, 0, true, true, true, true, true},
                                         CasoDireitos{"NoInsert", 1, 0, 0, true, false, true, true, true},
                                         CasoDireitos{"NoUpdateStillOpensDetail", 0, 1, 0, true, true, true, true, true},
                                         CasoDireitos{"NoDelete", 0, 0, 1, true, true, true, false, true},
                                         CasoDireitos{"OnlyExactlyOneForbids", 2, 0, 2, true, true, true, true, true},
                                         CasoDireitos{"EmptyList", 0, 0, 0, false, true, false, false, false})),
    [](const auto& i) {
        // The test name joins the backend's name and the case's name with an underscore.
        return zanto::test::backendName(::testing::TestParamInfo<TestDb::Backend>(std::get<0>(i.param), i.index)) + "_" + std::get<1>(i.param).nome;
    });

class ListaTest : public ListaBase, public ::testing::TestWithParam<TestDb::Backend> {};

TEST_P(ListaTest, APostedRowEnablesTheRecordButtons)
{
    abrir(GetParam());
    ZANTO_REQUIRE_DB(base);
    lista->MainTable->paramByName(QStringLiteral("minimo")).setAsFloat(99);
    mostrar();
    EXPECT_FALSE(lista->B_Altera->isEnabled());
    db::Query& q = *lista->MainTable;
    q.append();
    q.fieldByName(QStringLiteral("id_camara")).setValue(2);
    q.fieldByName(QStringLiteral("codigo_camara")).setValue(100);
    q.fieldByName(QStringLiteral("descricao")).setValue(QStringLiteral("Nova"));
    q.post();
    EXPECT_TRUE(lista->B_Altera->isEnabled());
    EXPECT_TRUE(lista->Exclui1->isEnabled());
    EXPECT_TRUE(lista->Imprime1->isEnabled());
}

// Showing the list runs no event loop of its own: a timer due before it fires only after the
// rows are open.
TEST_P(ListaTest, ShowingRunsNoEventLoop)
{
    abrir(GetParam());
    ZANTO_REQUIRE_DB(base);
    bool disparou = false;
    // A zero-delay timer is queued before open(); had open() run an event loop, the timer would
    // have fired before open() returned.
    QTimer::singleShot(0, lista.get(), [&disparou] { disparou = true; });
    lista->open();
    EXPECT_FALSE(disparou);
    EXPECT_TRUE(lista->MainTable->active());
    EXPECT_TRUE(lista->B_Novo->isEnabled());
    // A real wait then lets the timer fire, which shows it was queued all along.
    ASSERT_TRUE(QTest::qWaitFor([&disparou] { return disparou; }, 10000));
}

TEST_P(ListaTest, FailingRightsQueryLeavesTheListClosed)
{
    abrir(GetParam());
    ZANTO_REQUIRE_DB(base);
    auto& reg = db::RoutineRegistry::instance();
    // The original routine is kept so it can be put back. Since mostrar()'s ASSERT only leaves
    // mostrar(), the restore below still runs if the wait fails.
    const auto original = reg.find(QStringLiteral("ZANTO.PKG_ZANTO.GET_NO_DELETE"));
    ASSERT_TRUE(original);
    reg.addFunction(QStringLiteral("ZANTO.PKG_ZANTO.GET_NO_DELETE"), {}, [](db::Database&, const QVariantList&) -> QVariant {
        throw db::DbError(QStringLiteral("ORA-06550: direitos indisponíveis"), db::DbError::Kind::Routine);
    });
    zanto::test::ErrosCapturados erros;
    mostrar();
    reg.addFunction(original->name, original->paramNames, original->fn);
    EXPECT_FALSE(lista->MainTable->active());
    ASSERT_EQ(erros.mensagens.size(), 1);
    EXPECT_TRUE(erros.mensagens[0].contains(QStringLiteral("direitos indisponíveis"))) << erros.mensagens[0].toStdString();
}

TEST_P(ListaTest, MenuItemsClickTheirButtonsAndEscExits)
{
    abrir(GetParam());
    ZANTO_REQUIRE_DB(base);
    int novos = 0;
    QObject::connect(lista->B_Novo, &QToolButton::clicked, [&] { ++novos; });
    mostrar();
    QTest::keyClick(lista.get(), Qt::Key_Insert);
    EXPECT_EQ(novos, 1);
    // The list is hidden and shown again so it takes up the new no-insert right; Insert then
    // leaves the click count at 1.
    base->direitos(1, 0, 0);
    lista->hide();
    mostrar();
    QTest::keyClick(lista.get(), Qt::Key_Insert);
    EXPECT_EQ(novos, 1);
    // Escape closes the window with no button clicked.
    QTest::keyClick(lista.get(), Qt::Key_Escape);
    EXPECT_FALSE(lista->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Backends, ListaTest, ZANTO_BACKENDS);

} // namespace
