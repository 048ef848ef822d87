/*
 * Tests the opened-chamber object without a window. Camara builds the demo plant, lists the
 * chamber openings of the demo day, generates their items, puts the main table into edit and opens
 * an OpenedChamber on it, collecting its warnings and header changes. The cases cover typed header
 * dates, dialogs that hold the station so reader tags are ignored until they are given back,
 * giving the station back when the scale cannot be configured, and the inspector's name lookup.
 */
#include "PhTestSupport.h"
#include "ph/CarcassEntryController.h"
#include "ph/ChamberOpeningController.h"
#include "ph/OpenedChamber.h"
#include "ph/TagCode.h"
#include "ph/WeighingController.h"
#include "devices/DeviceLink.h"

#include <gtest/gtest.h>

using namespace zanto;
using zanto::ph::ChamberOpeningController;
using zanto::ph::OpenedChamber;
using zanto::test::BaseFramework;
using zanto::test::TestDb;

namespace {

// The first opening of the demo day, opened headless as a station opens it.
struct Camara {
    std::unique_ptr<BaseFramework> base;
    std::unique_ptr<db::Query> mainTable;
    db::UpdateSql upd;
    std::unique_ptr<ChamberOpeningController> lista;
    std::unique_ptr<OpenedChamber> camara;
    // Every aviso text, in order.
    QStringList avisos;
    // Counts cabecalhoAlterado emissions. Tests reset it after setup.
    int cabecalhos = 0;

    // Each step uses the one before it. The list needs mainTable and upd, the items must exist
    // before the main table goes into edit, and the chamber is built from the list. A failed
    // ASSERT_TRUE returns early and leaves camara null.
    void abrir(TestDb::Backend b)
    {
        base = test::plantaPh(b);
        // Without a plant, base stays null and the test stops at ZANTO_REQUIRE_DB(t.base).
        if (!base) return;
        mainTable = std::make_unique<db::Query>(db::kDataBase);
        lista = std::make_unique<ChamberOpeningController>(mainTable.get(), &upd);
        lista->abrirLinhas();
        lista->setDataAbate(TestDb::demoDay());
        lista->localizar();
        ASSERT_TRUE(lista->gerarItens());
        mainTable->edit();
        camara = std::make_unique<OpenedChamber>(lista.get());
        QObject::connect(camara.get(), &OpenedChamber::aviso, [this](const QString& t) { avisos << t; });
        QObject::connect(camara.get(), &OpenedChamber::cabecalhoAlterado, [this] { ++cabecalhos; });
        camara->abrir(false);
    }
    QVariant campo(const char* nome) { return mainTable->fieldByName(QString::fromLatin1(nome)).value(); }
};

class OpenedChamberTest : public ::testing::TestWithParam<TestDb::Backend> {};

// A typed date, the value expected afterwards and whether it is accepted. A null esperado means
// the field ends up cleared.
struct DataTipada {
    const char* texto;
    QDateTime esperado;   // null: the field is cleared
    bool aceita;
};

// A typed header date: a date with or without the time, an empty text, and one that is not a
// date (which changes nothing and is told).
TEST_P(OpenedChamberTest, TypedHeaderDatesAreStoredClearedOrRefused)
{
    // The prior stored value. Refused texts must leave it in place.
    const QDateTime antes(QDate(2026, 12, 14), QTime(6, 0));
    // In order: a date with a time, a padded date that is trimmed and stored at midnight, an empty
    // text that clears the field, an impossible day, and an impossible hour.
    const DataTipada casos[] = {
        {"15/12/2026 08:30", QDateTime(QDate(2026, 12, 15), QTime(8, 30)), true},
        {" 15/12/2026 ", QDateTime(QDate(2026, 12, 15), QTime(0, 0)), true},
        {"", QDateTime(), true},
        {"31/02/2026", antes, false},
        {"15/12/2026 25:00", antes, false},
    };
    for (const DataTipada& c : casos) {
        SCOPED_TRACE(c.texto);
        // A fresh chamber for each case, so a date stored by one case cannot leak into the next.
        Camara t;
        t.abrir(GetParam());
        ZANTO_REQUIRE_DB(t.base);
        t.mainTable->fieldByName(QStringLiteral("DATA_INICIO_COLETA")).setValue(antes);
        t.cabecalhos = 0;
        EXPECT_EQ(t.camara->definirData(QStringLiteral("DATA_INICIO_COLETA"), QString::fromUtf8(c.texto)), c.aceita);
        const QVariant v = t.campo("DATA_INICIO_COLETA");
        if (c.esperado.isValid()) EXPECT_EQ(v.toDateTime(), c.esperado);
        else EXPECT_TRUE(v.isNull());
        if (c.aceita) {
            EXPECT_TRUE(t.avisos.isEmpty());
            EXPECT_EQ(t.camara->cabecalho().datas.value(QStringLiteral("DATA_INICIO_COLETA")), c.esperado);
        } else {
            // The warning quotes the trimmed text. A refusal also re-emits the header at least
            // once.
            EXPECT_EQ(t.avisos, QStringList{QStringLiteral("Data inválida: %1").arg(QString::fromUtf8(c.texto).trimmed())});
            // The form puts the stored value back.
            EXPECT_GE(t.cabecalhos, 1);
        }
    }
}

// A dialog holds the station, another key cannot open a second one, and giving it back frees it.
TEST_P(OpenedChamberTest, ADialogHoldsTheStationUntilItIsGivenBack)
{
    Camara t;
    t.abrir(GetParam());
    ZANTO_REQUIRE_DB(t.base);
    EXPECT_FALSE(t.camara->ocupada());
    // Starting the manual write-off marks the station as busy and switches grid following off.
    // Ending it restores both.
    t.camara->iniciarBaixaManual();
    EXPECT_TRUE(t.camara->ocupada());
    EXPECT_FALSE(t.camara->itens()->atualizandoPH);
    QList<bool> teclado;
    // Connected only after the start, so only the emission caused by ending the write-off is
    // counted.
    QObject::connect(t.camara.get(), &OpenedChamber::leitorTecladoAlterado, [&](bool v) { teclado << v; });
    t.camara->encerrarBaixaManual();
    EXPECT_FALSE(t.camara->ocupada());
    EXPECT_TRUE(t.camara->itens()->atualizandoPH);
    EXPECT_EQ(teclado.size(), 1);
}

// The scale dialog (F6) holds the station: a tag the reader sends meanwhile does not reach the
// halves behind it; the answer gives the station back, and the next tag is handled again.
TEST_P(OpenedChamberTest, TheScaleChoiceHoldsTheStationUntilItsAnswer)
{
    Camara t;
    t.abrir(GetParam());
    ZANTO_REQUIRE_DB(t.base);
    ph::WeighingController* p = t.camara->pesagem();
    int tratadas = 0;
    QObject::connect(p, &ph::WeighingController::mensagem, [&] { ++tratadas; });
    QObject::connect(p, &ph::WeighingController::carcacaLocalizada, [&] { ++tratadas; });
    db::Query& q = *t.camara->itens()->Q_Historico_Abertura_Camara_Item;
    ASSERT_GE(q.recordCount(), 2);
    // Builds the tag for row 1: "R", the slaughter id zero-padded to 13 digits, the band, then
    // "1". For example, id 42 and band 2 give "R0000000000042" followed by "2" and "1".
    const QString codigo = QStringLiteral("R%1%21").arg(qint64(q.fieldValue(1, q.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).index()).toDouble()), 13, 10, QLatin1Char('0'))
                               .arg(q.fieldValue(1, q.fieldByName(QStringLiteral("BANDA")).index()).toInt());
    // Keeps the current scale so the same one can be given back.
    const QString balanca = p->balanca;

    t.camara->iniciarEscolhaBalanca();
    EXPECT_TRUE(t.camara->ocupada());
    // The reader sends a tag while the scale choice is open. Neither the message signal nor the
    // carcass-located signal fires.
    Q_EMIT p->ComPortLeitor->packet(codigo);
    EXPECT_EQ(tratadas, 0);

    t.camara->encerrarEscolhaBalanca(balanca);
    EXPECT_FALSE(t.camara->ocupada());
    EXPECT_EQ(p->balanca, balanca);
    Q_EMIT p->ComPortLeitor->packet(codigo);
    // Once the station is given back, the same tag is handled, giving exactly one signal.
    EXPECT_EQ(tratadas, 1);
}

// A scale that cannot be configured, because the station has none or because the server fails,
// still gives the station back: the next tag reaches the halves.
TEST_P(OpenedChamberTest, AScaleThatCannotBeConfiguredStillGivesTheStationBack)
{
    // Deleting the scale rows leaves nothing to configure without throwing. Renaming the table
    // makes the configuration throw.
    const struct {
        const char* nome;
        const char* sql;
        bool lanca;
    } casos[] = {{"the station has no scale", "DELETE FROM zanto_pcp.parametro_balanca_item", false},
                 {"the server fails", "ALTER TABLE zanto_pcp.parametro_balanca_item RENAME TO parametro_balanca_item_x", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Camara t;
        t.abrir(GetParam());
        ZANTO_REQUIRE_DB(t.base);
        ph::WeighingController* p = t.camara->pesagem();
        int etiquetas = 0;
        QObject::connect(p, &ph::WeighingController::mensagem, [&](const QString& m) {
            if (m.contains(QLatin1String("Abrir a Pesagem"))) ++etiquetas;
        });
        db::Query& q = *t.camara->itens()->Q_Historico_Abertura_Camara_Item;
        ASSERT_GE(q.recordCount(), 1);
        const QString codigo = ph::TagCode::format(q.fieldValue(0, q.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).index()).toDouble(),
                                                   q.fieldValue(0, q.fieldByName(QStringLiteral("BANDA")).index()).toInt());
        // The scale data is broken only after the chamber is open, so only the choice's answer
        // meets the failure.
        t.base->testDb().native(QString::fromLatin1(c.sql));
        t.camara->iniciarEscolhaBalanca();
        bool lancou = false;
        try {
            // Appending "9" names a different scale, so giving the choice back has to try to
            // configure it.
            t.camara->encerrarEscolhaBalanca(p->balanca + QStringLiteral("9"));
        } catch (const std::exception&) {
            lancou = true;
        }
        EXPECT_EQ(lancou, c.lanca);
        EXPECT_FALSE(t.camara->ocupada());
        Q_EMIT p->ComPortLeitor->packet(codigo);
        // The tag reached the weighing controller, which asks for the weighing to be opened.
        EXPECT_EQ(etiquetas, 1);
    }
}

// The inspector chosen by code gets the name of the ERP's entity.
TEST_P(OpenedChamberTest, TheInspectorsNameFollowsTheCode)
{
    Camara t;
    t.abrir(GetParam());
    ZANTO_REQUIRE_DB(t.base);
    // The smallest entity code that has an employee row.
    const QVariant codigo = t.base->db().selectValue(
        QStringLiteral("SELECT MIN(c.codigo_entidade) FROM zanto_ven.entidade c, zanto_rh.funcionario f WHERE c.id_entidade = f.id_entidade"));
    ASSERT_FALSE(codigo.isNull());
    const QString nome = t.base->db()
                             .selectValue(QStringLiteral("SELECT nome FROM zanto_ven.entidade WHERE codigo_entidade = :c"),
                                          {db::Param(QStringLiteral("c"), db::FieldType::Float, codigo)})
                             .toString();
    // definirFiscal stores the code, and atualizarNomeFiscal then fills the header's name.
    t.camara->definirFiscal(codigo);
    t.camara->atualizarNomeFiscal();
    EXPECT_EQ(t.camara->cabecalho().fiscal, nome);
}

INSTANTIATE_TEST_SUITE_P(Backends, OpenedChamberTest, ZANTO_BACKENDS);

} // namespace
