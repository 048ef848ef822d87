/*
 * Runs one report test against each database backend. The fixture opens a seeded database and, on
 * SQLite, a second login connection; `base` is attached to that connection when it exists. The
 * test inserts two pending inconsistencies, one long and one short, and runs the package
 * procedure. It then reopens the inconsistency screen and lays out its report. Finally it checks
 * the header texts, the printed error texts, the detail band heights, the key's alignment and
 * where the footer ends.
 */
#include "ph/RelatorioInconsistencia.h"
#include "ph/TF_ProcessarContabilizacaoInconsistencia.h"
#include "report/Engine.h"
#include "db/Database.h"
#include "db/Query.h"
#include "erp/ErpRoutines.h"
#include "erp/ReferenceDatabase.h"
#include "framework/TSpeedButton.h"
#include "support/TestDb.h"

#include <QTest>

using namespace zanto;

namespace {

class Inconsistencia : public ::testing::TestWithParam<test::TestDb::Backend> {
protected:
    void SetUp() override
    {
        erp::registerRoutines();
        // Builds a seeded database for the backend under test; `ZANTO_REQUIRE_DB` then checks the
        // result before anything uses `tdb`.
        tdb = test::TestDb::createSeeded(GetParam());
        ZANTO_REQUIRE_DB(tdb);
        // The embedded database records a session's rows only for a login its verifier accepted.
        if (GetParam() == test::TestDb::Backend::Sqlite) {
            db::Database dono(QStringLiteral("zt_inconsistencia_dono"));
            dono.attach(tdb->connection());
            erp::ReferenceDatabase::addUser(dono, QStringLiteral("TESTE"), test::TestDb::demoPassword(), {});
            login = tdb->openAnother(QStringLiteral("TESTE"), test::TestDb::demoPassword());
        }
        base = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        // `login` stays empty on other backends, so `base` falls back to the seeded connection.
        base->attach(login.isEmpty() ? tdb->connection() : login);
    }
    void TearDown() override
    {
        // Drops `base` first, so the `Database` attached to `login` is gone before that connection
        // is closed.
        base.reset();
        if (!login.isEmpty()) db::Database::closeConnection(login);
    }
    QString login;
    std::unique_ptr<test::TestDb> tdb;
    std::unique_ptr<db::Database> base;
};

} // namespace

// A text longer than 250 characters is cut in the grid and printed whole, the detail growing
// with it; the header shows the company and the same day twice.
TEST_P(Inconsistencia, TheReportPrintsTheWholeErrorTextAndTheCompanyAndPeriod)
{
    // The sentence is 51 characters, so eight copies give 408, well past the 250 cut, and the last
    // copy leaves a trailing space.
    const QString longo = QStringLiteral("Conta contábil não parametrizada para o documento. ").repeated(8);
    ASSERT_GT(longo.size(), 250);
    // The inserted rows carry the user name the session itself reports.
    const QString user = base->selectValue(QStringLiteral("select user \"USER\" from dual")).toString();
    for (int i = 1; i <= 2; ++i)
        base->exec(QStringLiteral("insert into zanto_fis.inconsistencia_contabil_pendente (id_inconsistencia_pendente, usuario, "
                                  "codigo_empresa, data, chave, especie, documento, descricao_erro) values (:id, :u, 1, SYSDATE, 77, 'NF', 'DOC', :t)"),
                   {db::Param(QStringLiteral("id"), db::FieldType::Float, i), db::Param(QStringLiteral("u"), db::FieldType::String, user),
                    db::Param(QStringLiteral("t"), db::FieldType::String, i == 1 ? longo : QStringLiteral("curto"))});
    base->exec(QStringLiteral("BEGIN  ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));

    ph::TF_ProcessarContabilizacaoInconsistencia tela;
    tela.reabrir();
    ASSERT_EQ(tela.Q_Inconsistencia->recordCount(), 2);
    EXPECT_TRUE(tela.B_Imprime->isVisibleTo(&tela));
    const QStringList dias = tela.sPeriodoContabil.split(QStringLiteral(" a "));
    ASSERT_EQ(dias.size(), 2);
    EXPECT_EQ(dias[0], dias[1]);

    ph::RelatorioInconsistencia rel(tela);
    const report::Layout l = report::Engine(rel.Relatorio).run();
    ASSERT_EQ(l.pages.size(), 1);
    const report::LaidPage& p = l.pages[0];
    EXPECT_EQ(p.item(QStringLiteral("pplbEmpresa"))->text, tela.sEmpresaContabil);
    EXPECT_EQ(p.item(QStringLiteral("pplbPeriodo"))->text, tela.sPeriodoContabil);
    const QVector<report::LaidItem> textos = p.itemsNamed(QStringLiteral("DESCRICAO_ERRO"));
    ASSERT_EQ(textos.size(), 2);
    QStringList impressos{textos[0].text, textos[1].text};
    // Accepts the long text with or without its trailing space.
    EXPECT_TRUE(impressos.contains(longo.trimmed()) || impressos.contains(longo));
    const QVector<report::LaidBand> dets = p.bandsNamed(QStringLiteral("ppDetailBand1"));
    ASSERT_EQ(dets.size(), 2);
    // Finds which detail holds the long text; if `textos[0]` is "curto" (5 characters), `iLongo`
    // is 1.
    const int iLongo = textos[0].text.size() > 250 ? 0 : 1;
    EXPECT_GT(dets[iLongo].rect.height(), 10);
    // The short row keeps an exact height of 5, while the long row must exceed 10.
    EXPECT_DOUBLE_EQ(dets[1 - iLongo].rect.height(), 5);
    EXPECT_EQ(p.item(QStringLiteral("CHAVE"))->text, QStringLiteral("77"));
    EXPECT_EQ(p.item(QStringLiteral("CHAVE"))->alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The footer must end at 297 minus 19.05, within 1e-6.
    EXPECT_NEAR(p.bandsNamed(QStringLiteral("ppFooterBand1"))[0].rect.bottom(), 297 - 19.05, 1e-6);
}

// Creates one copy of each test for every backend in `ZANTO_BACKENDS`.
INSTANTIATE_TEST_SUITE_P(Backends, Inconsistencia, ZANTO_BACKENDS);
