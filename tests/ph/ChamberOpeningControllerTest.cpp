/*
 * Exercises ChamberOpeningController on the SQLite and Postgres backends through a Lista fixture.
 * The fixture builds the plant, hands the controller a main query and an UpdateSql, records every
 * aviso text it emits, and loads the demo day's openings. Its helpers read and write header rows
 * straight through the database, or through a second connection, to set the scene and check what
 * was stored. The parameterised cases each pair a preparation, a header edit, an expected warning
 * and a final query state; a refused post must throw and leave the stored row exactly as before.
 * The remaining tests cover line choice, reloads, print marks, concurrent saves, stamp merging, a
 * failing reclassification and item generation.
 */
#include "PhTestSupport.h"
#include "db/DbError.h"
#include "db/RoutineRegistry.h"
#include "ph/ChamberOpeningController.h"

#include <gtest/gtest.h>

using namespace zanto;
using zanto::ph::ChamberOpeningController;
using zanto::test::BaseFramework;
using zanto::test::TestDb;

namespace {

// Ids and flags are passed as Float params too, so every number in these tests goes through this
// helper.
db::Param num(const char* n, double v) { return db::Param(QString::fromLatin1(n), db::FieldType::Float, v); }
db::Param dt(const char* n, const QDateTime& v) { return db::Param(QString::fromLatin1(n), db::FieldType::DateTime, v); }

// The openings of the first company's slaughter line on the demo day.
struct Lista {
    // Stays null when the backend cannot be prepared; abrir then returns early, and each test runs
    // ZANTO_REQUIRE_DB on it right after abrir.
    std::unique_ptr<BaseFramework> base;
    // The controller gets raw pointers to this query and to upd. Because it is declared after
    // them, it is destroyed first, before either pointer could dangle.
    std::unique_ptr<db::Query> mainTable;
    db::UpdateSql upd;
    std::unique_ptr<ChamberOpeningController> c;
    // Collects each aviso text in emission order, so a test can require exactly one warning with
    // its exact wording.
    QStringList avisos;

    // The order matters: the lines are opened before the slaughter date is set, and both come
    // before localizar loads the openings for that line and day.
    void abrir(TestDb::Backend b)
    {
        base = test::plantaPh(b);
        if (!base) return;
        mainTable = std::make_unique<db::Query>(db::kDataBase);
        c = std::make_unique<ChamberOpeningController>(mainTable.get(), &upd);
        // The lambda captures this, so the Lista must stay where it is for as long as the
        // controller can emit.
        QObject::connect(c.get(), &ChamberOpeningController::aviso, [this](const QString& t) { avisos << t; });
        c->abrirLinhas();
        c->setDataAbate(TestDb::demoDay());
        c->localizar();
    }
    db::Database& db() { return base->db(); }
    db::Query& q() { return *mainTable; }
    // Reads the current row of the main query, so the result depends on where the cursor stands.
    double id() { return q().fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat(); }
    double camara() { return q().fieldByName(QStringLiteral("ID_CAMARA")).asFloat(); }
    // The header row as the database holds it.
    QString linhaGravada(double idHist)
    {
        // Uses a fresh query rather than the main one, so the snapshot shows what is stored and
        // not what is being edited on screen.
        db::Query h(db::kDataBase);
        h.sql() << QStringLiteral("SELECT * FROM zanto_pec.historico_abertura_camara WHERE id_historico_abertura_camara = :id");
        h.paramByName(QStringLiteral("id")).setAsFloat(idHist);
        h.open();
        QStringList v;
        // Every column becomes name=value joined by '|', giving a single string that tests compare
        // before and after a post.
        for (int i = 0; i < h.fieldCount(); ++i) v << h.field(i).fieldName() + QLatin1Char('=') + h.field(i).asString();
        return v.join(QLatin1Char('|'));
    }
    QVariant gravado(double idHist, const QString& coluna)
    {
        // The column name is spliced into the SQL text, so only literal column names from the
        // tests are passed here.
        return db().selectValue(QStringLiteral("SELECT %1 FROM zanto_pec.historico_abertura_camara WHERE id_historico_abertura_camara = :id").arg(coluna),
                                {num("id", idHist)});
    }
    // What another station saves of a header, on a connection of its own.
    void outraGrava(double idHist, const QString& set)
    {
        // The update runs on a separate connection, outside the main session, as another station's
        // save would.
        const QString outra = base->testDb().openAnother();
        {
            QSqlQuery o(QSqlDatabase::database(outra));
            ASSERT_TRUE(o.exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara SET %1 WHERE id_historico_abertura_camara = %2").arg(set).arg(idHist)));
        }
        db::Database::closeConnection(outra);
    }
    void atualizarCabecalho(double idHist, const QString& set, db::Params p = {})
    {
        // The id is appended to the caller's params, so set may use its own named params, such as
        // :d.
        p.add(num("id", idHist));
        db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara SET %1 WHERE id_historico_abertura_camara = :id").arg(set), p);
    }
    // Quarters the first half of the opening into a lot with the given flags.
    void quartear(double idHist, int expedido, int cancelado)
    {
        const double item = db().selectValue(QStringLiteral("SELECT min(id_hist_abertura_camara_item) FROM zanto_pec.historico_abertura_camara_item "
                                                            "WHERE id_historico_abertura_camara = :id"),
                                             {num("id", idHist)}).toDouble();
        ASSERT_GT(item, 0);
        // Lot and quarter both use the fixed id 9001, so each test can quarter only once.
        db().exec(QStringLiteral("INSERT INTO zanto_pcp.lote_entrada (id_lote_entrada, codigo_empresa, expedido, cancelado) VALUES (9001, 1, :e, :c)"),
                  {num("e", expedido), num("c", cancelado)});
        db().exec(QStringLiteral("INSERT INTO zanto_pcp.quarteio (id_quarteio, id_registro_abate, banda, peca, origem, id_hist_abertura_camara_item, "
                                 "id_lote_entrada) SELECT 9001, id_registro_abate, banda, 1, 'H', id_hist_abertura_camara_item, 9001 "
                                 "FROM zanto_pec.historico_abertura_camara_item WHERE id_hist_abertura_camara_item = :i"),
                  {num("i", item)});
    }
    // Moves the slaughter date of the carcasses hanging in a chamber.
    void dataAbateCarcacas(double idCamara, const QDateTime& d)
    {
        // A carcass counts as hanging in the chamber when either its address or its b-side address
        // belongs to one of the chamber's storage addresses.
        db().exec(QStringLiteral("UPDATE zanto_pec.registro_abate SET data_abate = :d WHERE id_endereco_almoxarifado IN "
                                 "(SELECT id_endereco_almoxarifado FROM zanto_mat.endereco_almoxarifado WHERE id_camara = :c) "
                                 "OR id_endereco_almoxarifado_b IN "
                                 "(SELECT id_endereco_almoxarifado FROM zanto_mat.endereco_almoxarifado WHERE id_camara = :c)"),
                  {dt("d", d), num("c", idCamara)});
    }
};

// These texts are compared verbatim with what the controller emits, so they must match its wording
// character for character.
const QString kExpedidas = QStringLiteral("Não é possível alterar o indicativo de Maturação da Câmara, pois já existem carcaças expedidas!");
const QString kDesossadas = QStringLiteral("Não é possível alterar o indicativo de Maturação da Câmara, pois já existem carcaças desossadas!");
const QString kLiberacao =
    QStringLiteral("Atenção não foi possivel desfazer a liberação da Câmara, pois já existe carcaças endereçadas com data posterior!");
const QString kSemPh = QStringLiteral("Não é possível realizar a abertura da câmara, pois existem carcaças sem digitação de PH,\n"
                                      "e a câmara está marcada como maturação.");

// A header change, what the plant looks like before it, and what must follow.
struct Caso {
    const char* nome;
    // Null for cases that need no setup. Because it writes straight to the tables, the test
    // reloads and relocates the row after calling it.
    std::function<void(Lista&)> preparar;   // on the database, before the list is reloaded
    std::function<void(db::Query&)> alterar;
    QString aviso;                          // empty: the post is accepted
    // Checked in both branches: a refusal can leave the row in Edit or return it to Browse,
    // depending on the case.
    db::Query::State estadoAposAviso;
    // May be null; it runs last, once the post has been accepted or refused.
    std::function<void(Lista&, double idHist)> verificar;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// Midnight of the current local day; the release cases build their stamps and slaughter dates from
// it.
QDateTime hoje() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

const Caso kCasos[] = {
    {"MaturationWithShippedQuarter",
     [](Lista& l) { l.c->gerarItens(); l.quartear(l.id(), 1, 0); },
     [](db::Query& q) { q.fieldByName(QStringLiteral("MATURACAO")).setValue(1); }, kExpedidas, db::Query::State::Edit, nullptr},
    {"MaturationWithDebonedQuarter",
     [](Lista& l) { l.c->gerarItens(); l.quartear(l.id(), 0, 1); },
     [](db::Query& q) { q.fieldByName(QStringLiteral("MATURACAO")).setValue(1); }, kDesossadas, db::Query::State::Edit, nullptr},
    {"MaturationWithQuarterStillInStock",
     [](Lista& l) { l.c->gerarItens(); l.quartear(l.id(), 0, 0); },
     [](db::Query& q) { q.fieldByName(QStringLiteral("MATURACAO")).setValue(1); }, {}, db::Query::State::Browse,
     [](Lista& l, double id) { EXPECT_EQ(l.gravado(id, QStringLiteral("maturacao")).toInt(), 1); }},
    {"ReleaseUndoRefusedByACarcassOfToday",
     [](Lista& l) {
         // The release is stamped at today's midnight, and the carcasses below are dated one hour
         // later, so some were hung after the release and undoing it is refused.
         l.atualizarCabecalho(l.id(), QStringLiteral("liberada = 1, data_liberacao = :d, usuario_liberacao = 'ZANTO'"), {dt("d", hoje())});
         l.dataAbateCarcacas(l.camara(), hoje().addSecs(3600));
     },
     [](db::Query& q) { q.fieldByName(QStringLiteral("LIBERADA")).setValue(0); }, kLiberacao, db::Query::State::Browse,
     [](Lista& l, double) { EXPECT_EQ(l.q().fieldByName(QStringLiteral("LIBERADA")).asInteger(), 1); }},
    {"ReleaseUndoAllowedWhenOnlyOlderCarcasses",
     [](Lista& l) {
         l.atualizarCabecalho(l.id(), QStringLiteral("liberada = 1, data_liberacao = :d, usuario_liberacao = 'ZANTO'"), {dt("d", hoje())});
         // 23:00 yesterday is one hour before the release stamp, so every carcass is older and the
         // undo goes through.
         l.dataAbateCarcacas(l.camara(), hoje().addDays(-1).addSecs(23 * 3600));
     },
     [](db::Query& q) { q.fieldByName(QStringLiteral("LIBERADA")).setValue(0); }, {}, db::Query::State::Browse,
     [](Lista& l, double id) {
         EXPECT_EQ(l.gravado(id, QStringLiteral("liberada")).toInt(), 0);
         EXPECT_TRUE(l.gravado(id, QStringLiteral("data_liberacao")).isNull());
         EXPECT_TRUE(l.gravado(id, QStringLiteral("usuario_liberacao")).isNull());
     }},
    {"ReleaseStampsServerTimeAndUser", nullptr,
     [](db::Query& q) { q.fieldByName(QStringLiteral("LIBERADA")).setValue(1); }, {}, db::Query::State::Browse,
     [](Lista& l, double id) {
         EXPECT_EQ(l.gravado(id, QStringLiteral("liberada")).toInt(), 1);
         const QDateTime quando = l.gravado(id, QStringLiteral("data_liberacao")).toDateTime();
         // The stamp must fall within the ten minutes (600 s) before the database's SYSDATE, which
         // shows it comes from the server clock and not from the client.
         const QDateTime servidor = l.db().selectValue(QStringLiteral("SELECT SYSDATE FROM dual")).toDateTime();
         EXPECT_TRUE(quando.isValid());
         EXPECT_LE(quando, servidor);
         EXPECT_GE(quando, servidor.addSecs(-600));
         // The release user must be the session's user, not the literal used by
         // atualizarCabecalho.
         EXPECT_EQ(l.gravado(id, QStringLiteral("usuario_liberacao")).toString(), l.db().session().user);
     }},
    {"OpeningMovedOnMaturationChamberWithHalfLackingPh",
     [](Lista& l) { l.c->gerarItens(); l.atualizarCabecalho(l.id(), QStringLiteral("maturacao = 1")); },
     [](db::Query& q) { q.fieldByName(QStringLiteral("DATA_ABERTURA_CAMARA")).setValue(QDateTime(TestDb::demoDay().addDays(1), QTime(8, 0))); },
     kSemPh, db::Query::State::Edit, nullptr},
    {"OpeningMovedOnMaturationChamberWithEveryPh",
     [](Lista& l) {
         l.c->gerarItens();
         l.atualizarCabecalho(l.id(), QStringLiteral("maturacao = 1"));
         // Gives every half of the opening a pH, so the missing-pH check has nothing to refuse.
         l.db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET valor_ph = 5.6 WHERE id_historico_abertura_camara = :id"),
                     {num("id", l.id())});
     },
     [](db::Query& q) { q.fieldByName(QStringLiteral("DATA_ABERTURA_CAMARA")).setValue(QDateTime(TestDb::demoDay(), QTime(2, 0))); }, {},
     db::Query::State::Browse,
     // Two hours closed is short of the company's 24: the reclassification marks it not matured.
     [](Lista& l, double id) { EXPECT_EQ(l.gravado(id, QStringLiteral("maturada")).toInt(), 0); }},
    {"OpeningMovedOnOrdinaryChamberRunsReclassification",
     [](Lista& l) { l.c->gerarItens(); },
     [](db::Query& q) { q.fieldByName(QStringLiteral("DATA_ABERTURA_CAMARA")).setValue(QDateTime(TestDb::demoDay(), QTime(2, 0))); }, {},
     db::Query::State::Browse,
     [](Lista& l, double id) {
         // Moving only the opening time still triggers reclassification on an ordinary chamber,
         // and the new time is stored as given.
         EXPECT_EQ(l.gravado(id, QStringLiteral("maturada")).toInt(), 0);
         EXPECT_EQ(l.gravado(id, QStringLiteral("data_abertura_camara")).toDateTime(), QDateTime(TestDb::demoDay(), QTime(2, 0)));
     }},
    {"OtherFieldOnMaturationChamberSkipsTheOpeningCheck",
     [](Lista& l) { l.c->gerarItens(); l.atualizarCabecalho(l.id(), QStringLiteral("maturacao = 1")); },
     [](db::Query& q) { q.fieldByName(QStringLiteral("SEQUENCIA_ABERTURA")).setValue(4); }, {}, db::Query::State::Browse,
     [](Lista& l, double id) {
         EXPECT_EQ(l.gravado(id, QStringLiteral("sequencia_abertura")).toInt(), 4);
         EXPECT_EQ(l.gravado(id, QStringLiteral("maturada")).toInt(), 1); // no reclassification
     }},
};

// Each instance takes a backend paired with one case, so every case runs once on each backend.
class HeaderValidationTest : public ::testing::TestWithParam<std::tuple<TestDb::Backend, Caso>> {};

TEST_P(HeaderValidationTest, PostIsCheckedAndSavedOrLeavesEverythingAsBefore)
{
    const auto& [backend, caso] = GetParam();
    Lista l;
    l.abrir(backend);
    ZANTO_REQUIRE_DB(l.base);
    // The demo day holds three openings for the first company's slaughter line.
    ASSERT_EQ(l.q().recordCount(), 3);
    l.q().first();
    const double id = l.id();
    if (caso.preparar) caso.preparar(l);
    l.c->localizar();
    // The reload may move the cursor, so the row is found again by its id before it is edited.
    ASSERT_TRUE(l.q().locate(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), {id}));
    // Snapshot taken after preparation, so a refused post is checked against the prepared state.
    const QString antes = l.linhaGravada(id);
    l.q().edit();
    caso.alterar(l.q());
    if (caso.aviso.isEmpty()) {
        l.q().post();
        EXPECT_TRUE(l.avisos.isEmpty()) << l.avisos.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(l.q().updatesPending());
    } else {
        // A refusal shows up as a db::Abort thrown from post, together with exactly one aviso
        // carrying the case's message.
        EXPECT_THROW(l.q().post(), db::Abort);
        ASSERT_EQ(l.avisos, QStringList{caso.aviso});
        EXPECT_EQ(l.q().state(), caso.estadoAposAviso);
        // Nothing from the refused edit may reach the database, and the post must leave no updates
        // pending.
        EXPECT_EQ(l.linhaGravada(id), antes);
        EXPECT_FALSE(l.q().updatesPending());
    }
    EXPECT_EQ(l.q().state(), caso.estadoAposAviso);
    if (caso.verificar) caso.verificar(l, id);
}

INSTANTIATE_TEST_SUITE_P(Backends, HeaderValidationTest,
                         ::testing::Combine(::testing::Values(TestDb::Backend::Sqlite, TestDb::Backend::Postgres), ::testing::ValuesIn(kCasos)),
                         [](const auto& i) {
                             // backendName takes a TestParamInfo, so one is built from the tuple's
                             // backend and the same index; the case name is appended to it.
                             return zanto::test::backendName(::testing::TestParamInfo<TestDb::Backend>(std::get<0>(i.param), i.index)) + "_"
                                    + std::get<1>(i.param).nome;
                         });

class ControllerTest : public ::testing::TestWithParam<TestDb::Backend> {};

TEST_P(ControllerTest, CurrentCompanyLinesComeFirstAndSetTheReleaseColumn)
{
    Lista l;
    l.abrir(GetParam());
    ZANTO_REQUIRE_DB(l.base);
    // Only slaughter lines, not the tendal ones.
    ASSERT_EQ(l.c->Q_LinhaProducao->recordCount(), 2);
    EXPECT_EQ(l.c->Q_LinhaProducao->fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Abate Bovinos"));
    // The first line listed belongs to company 1, where the release column is shown.
    EXPECT_EQ(l.c->empresaLinha().toInt(), 1);
    EXPECT_TRUE(l.c->mostraLiberada());

    // Choosing the branch line switches to company 2, which hides the release column and lists
    // only that company's chambers.
    ASSERT_TRUE(l.c->selecionarLinha(test::idLinha(*l.base, QStringLiteral("Abate Filial"))));
    l.c->localizar();
    EXPECT_EQ(l.c->empresaLinha().toInt(), 2);
    EXPECT_FALSE(l.c->mostraLiberada());
    EXPECT_EQ(l.q().recordCount(), 2);   // the second company's two chambers

    // With the session on company 2, reopening the lines puts that company's line first.
    l.db().session().empresa = 2;
    l.c->abrirLinhas();
    EXPECT_EQ(l.c->Q_LinhaProducao->fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Abate Filial"));

    // A company the user may not work on has no line in the list.
    l.base->testDb().native(QStringLiteral("DELETE FROM zanto.usuario_empresa WHERE codigo_empresa = 1"));
    l.c->abrirLinhas();
    EXPECT_EQ(l.c->Q_LinhaProducao->recordCount(), 1);
}

TEST_P(ControllerTest, EveryReloadCreatesMissingOpeningsAndClearsTheMarks)
{
    Lista l;
    l.abrir(GetParam());
    ZANTO_REQUIRE_DB(l.base);
    EXPECT_EQ(l.q().recordCount(), 3);
    // A mark is set first so the test can show that the reload clears it.
    l.c->alternarImprimir();
    // The current opening is deleted directly; localizar must create it again, which brings the
    // count back to three.
    l.db().exec(QStringLiteral("DELETE zanto_pec.historico_abertura_camara WHERE id_historico_abertura_camara = :id"), {num("id", l.id())});
    l.c->localizar();
    EXPECT_EQ(l.q().recordCount(), 3);
    EXPECT_TRUE(l.c->marcados().isEmpty());
    // Another day has no carcass and so no opening.
    l.c->setDataAbate(TestDb::demoDay().addDays(1));
    l.c->localizar();
    EXPECT_EQ(l.q().recordCount(), 0);
}

TEST_P(ControllerTest, MarksSelectClearAndInvertWithoutWritingAnything)
{
    Lista l;
    l.abrir(GetParam());
    ZANTO_REQUIRE_DB(l.base);
    QList<double> ids;
    QStringList antes;
    for (l.q().first(); !l.q().eof(); l.q().next()) {
        ids << l.id();
        antes << l.linhaGravada(l.id());
    }
    ASSERT_EQ(ids.size(), 3);
    // Reads IMPRIMIR of every row by index, without moving the cursor.
    auto marcas = [&] {
        QList<int> m;
        for (int r = 0; r < l.q().recordCount(); ++r)
            m << l.q().fieldValue(r, l.q().fieldByName(QStringLiteral("IMPRIMIR")).index()).toInt();
        return m;
    };
    // Marks rows 0 and 2, which gives 1,0,1; inverting then yields 0,1,0.
    l.q().moveTo(0);
    l.c->alternarImprimir();
    l.q().moveTo(2);
    l.c->alternarImprimir();
    EXPECT_EQ(marcas(), (QList<int>{1, 0, 1}));
    l.c->inverterSelecao();
    EXPECT_EQ(marcas(), (QList<int>{0, 1, 0}));
    // marcados returns the ids of the marked rows, in row order.
    EXPECT_EQ(l.c->marcados(), QList<double>{ids[1]});
    l.c->selecionarTodos();
    EXPECT_EQ(l.c->marcados(), ids);
    l.c->desmarcarTodos();
    EXPECT_TRUE(l.c->marcados().isEmpty());
    l.c->alternarImprimir();
    EXPECT_EQ(marcas(), (QList<int>{0, 0, 1}));   // the current row, the last one walked
    // Marks are screen-only: no update is pending, and every stored row matches its snapshot.
    EXPECT_FALSE(l.q().updatesPending());
    for (int i = 0; i < ids.size(); ++i) EXPECT_EQ(l.linhaGravada(ids[i]), antes[i]);
}

// Two stations list the same opening. A save writes only what it changed: another station's
// change of another column stays, and the same column changed by both is refused, not undone.
TEST_P(ControllerTest, SecondStationSavingAStaleHeaderMergesOrIsRefused)
{
    Lista l;
    l.abrir(GetParam());
    ZANTO_REQUIRE_DB(l.base);
    l.q().first();
    const double id = l.id();
    const auto outraGrava = [&](const QString& set) { l.outraGrava(id, set); };
    // The other station changes a column this one leaves alone, so the later post keeps the 7 and
    // adds maturacao.
    outraGrava(QStringLiteral("sequencia_abertura = 7"));
    l.q().edit();
    l.q().fieldByName(QStringLiteral("MATURACAO")).setValue(1);
    l.q().post();
    EXPECT_EQ(l.gravado(id, QStringLiteral("sequencia_abertura")).toInt(), 7);
    EXPECT_EQ(l.gravado(id, QStringLiteral("maturacao")).toInt(), 1);

    // Both change the closing sequence: this station's stale save is refused.
    outraGrava(QStringLiteral("sequencia_fechamento = 41"));
    l.q().edit();
    l.q().fieldByName(QStringLiteral("SEQUENCIA_FECHAMENTO")).setValue(42);
    try {
        l.q().post();
        ADD_FAILURE() << "the stale column was saved";
    } catch (const db::DbError& e) {
        // The refusal comes as a DbError of kind RecordChanged with this fixed message, not as a
        // db::Abort.
        EXPECT_EQ(e.kind(), db::DbError::Kind::RecordChanged);
        EXPECT_EQ(e.message(), QStringLiteral("Registro alterado ou excluído por outro usuário."));
    }
    // The other station's 41 stays; this station's refused 42 was never written.
    EXPECT_EQ(l.gravado(id, QStringLiteral("sequencia_fechamento")).toInt(), 41);
    EXPECT_FALSE(l.q().updatesPending());
    // After a reload the change goes through.
    l.c->localizar();
    ASSERT_TRUE(l.q().locate(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), {id}));
    l.q().edit();
    l.q().fieldByName(QStringLiteral("SEQUENCIA_FECHAMENTO")).setValue(42);
    l.q().post();
    EXPECT_EQ(l.gravado(id, QStringLiteral("sequencia_fechamento")).toInt(), 42);
}

// A stale header saved over another station's stamps: the opening and collection-start stamps
// stay as the first station set them, and the end of the collection keeps the later of the
// two; a later end does move it forward.
TEST_P(ControllerTest, AStaleHeaderKeepsTheStoredStampsAndTheLaterEnd)
{
    Lista l;
    l.abrir(GetParam());
    ZANTO_REQUIRE_DB(l.base);
    l.q().first();
    const double id = l.id();
    const auto outraGrava = [&](const QString& set) { l.outraGrava(id, set); };
    // em(h) is the demo day at h:00 and is used for every stamp below.
    const auto em = [](int hora) { return QDateTime(TestDb::demoDay(), QTime(hora, 0)); };
    const auto guardado = [&](const char* coluna) { return l.gravado(id, QString::fromLatin1(coluna)).toDateTime(); };
    // This station reads the header unstamped...
    outraGrava(QStringLiteral("data_abertura_camara = NULL, data_inicio_coleta = NULL, data_fim_coleta = NULL"));
    // The reload comes after the stamps are nulled, so this station holds a stale, unstamped copy.
    l.c->localizar();
    ASSERT_TRUE(l.q().locate(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), {id}));
    // ...another stamps it first and ends its collection later than this one will...
    outraGrava(QStringLiteral("data_abertura_camara = '%1', data_inicio_coleta = '%1', data_fim_coleta = '%2'")
                   .arg(em(8).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), em(11).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    // ...and this one saves its own stamps and an earlier end.
    l.q().edit();
    // All three stamps get 9:00, later than the stored 8:00 opening and start but earlier than the
    // stored 11:00 end.
    for (const char* c : {"DATA_ABERTURA_CAMARA", "DATA_INICIO_COLETA", "DATA_FIM_COLETA"})
        l.q().fieldByName(QString::fromLatin1(c)).setValue(em(9));
    l.q().post();
    // The stored 8:00 stamps survive, and 11:00 beats 9:00 because the later end is kept.
    EXPECT_EQ(guardado("data_abertura_camara"), em(8));
    EXPECT_EQ(guardado("data_inicio_coleta"), em(8));
    EXPECT_EQ(guardado("data_fim_coleta"), em(11));
    // The screen shows what is stored.
    EXPECT_EQ(l.q().fieldByName(QStringLiteral("DATA_ABERTURA_CAMARA")).asDateTime(), em(8));
    EXPECT_EQ(l.q().fieldByName(QStringLiteral("DATA_FIM_COLETA")).asDateTime(), em(11));

    // A later end moves it forward.
    l.q().edit();
    l.q().fieldByName(QStringLiteral("DATA_FIM_COLETA")).setValue(em(12));
    l.q().post();
    // 12:00 is later than the stored 11:00, so it replaces it, while the opening stamp stays at
    // 8:00.
    EXPECT_EQ(guardado("data_fim_coleta"), em(12));
    EXPECT_EQ(guardado("data_abertura_camara"), em(8));
}

TEST_P(ControllerTest, FailedReclassificationSavesNothing)
{
    Lista l;
    l.abrir(GetParam());
    ZANTO_REQUIRE_DB(l.base);
    l.q().first();
    const double id = l.id();
    const QString antes = l.linhaGravada(id);
    l.q().edit();
    // Changing the opening time makes the post run the reclassification routine looked up below.
    l.q().fieldByName(QStringLiteral("DATA_ABERTURA_CAMARA")).setValue(QDateTime(TestDb::demoDay(), QTime(5, 0)));
    auto& reg = db::RoutineRegistry::instance();
    // The registered routine is kept, replaced with one that always throws, and put back after the
    // post so later tests get the real one.
    const auto original = reg.find(QStringLiteral("ZANTO_PEC.PKG_HISTORICO_ABERTURA_CAMARA.DESCLASS_PH_TEMPO_MATURACAO"));
    ASSERT_TRUE(original);
    reg.addProcedure(original->name, original->paramNames, [](db::Database&, const QVariantList&) -> QVariant {
        throw db::DbError(QStringLiteral("ORA-20001: reclassificação indisponível"), db::DbError::Kind::Routine);
    });
    EXPECT_THROW(l.q().post(), db::DbError);
    reg.addProcedure(original->name, original->paramNames, original->fn);
    // The failed routine must take the header write with it: the stored row is unchanged and
    // nothing is left pending.
    EXPECT_EQ(l.linhaGravada(id), antes);
    EXPECT_FALSE(l.q().updatesPending());
}

TEST_P(ControllerTest, EntryPreparationPostsThePendingEditAndCreatesTheHalves)
{
    Lista l;
    l.abrir(GetParam());
    ZANTO_REQUIRE_DB(l.base);
    l.q().first();
    const double id = l.id();
    l.q().edit();
    l.q().fieldByName(QStringLiteral("SEQUENCIA_ABERTURA")).setValue(2);
    // gerarItens first posts the pending edit, which is why the query is back in Browse and the
    // new sequence is stored.
    ASSERT_TRUE(l.c->gerarItens());
    EXPECT_EQ(l.q().state(), db::Query::State::Browse);
    EXPECT_EQ(l.gravado(id, QStringLiteral("sequencia_abertura")).toInt(), 2);
    EXPECT_GT(l.db().selectValue(QStringLiteral("SELECT count(*) FROM zanto_pec.historico_abertura_camara_item WHERE id_historico_abertura_camara = :id"),
                                 {num("id", id)}).toInt(), 0);
    // The next day has no openings, so there is nothing to generate items for and gerarItens
    // returns false.
    l.c->setDataAbate(TestDb::demoDay().addDays(1));
    l.c->localizar();
    EXPECT_FALSE(l.c->gerarItens());
}

// ControllerTest runs once for each backend value given by ZANTO_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Backends, ControllerTest, ZANTO_BACKENDS);

} // namespace
