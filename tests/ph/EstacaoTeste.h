/*
 * A weighing station for tests, built on a database seeded by plantaPh, so station code runs
 * against real carcass entry rows. abrir must be called first: it builds the framework and opens
 * the chamber-opening list for the demo day. It then generates that list's items, puts the main
 * table in edit and creates the carcass entry controller whose item rows every helper reads. The
 * overridden station methods answer with a fixed tare and terminal name and with the order kept in
 * op by buscarOPTendalAtiva, which a test can force to fail with semOrdemAtiva. The helpers read
 * rows and saved columns, count quarters, build a half's tag code and weigh a half the way the
 * confirmation does.
 */
#pragma once
#include "PhTestSupport.h"
#include "db/Transaction.h"
#include "ph/CarcassEntryController.h"
#include "ph/ChamberOpeningController.h"
#include "ph/EstacaoPesagem.h"
#include "ph/GravaPesagem.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

namespace zanto::test {

// Every id and number the tests bind into SQL goes through here as Float, band values included.
inline db::Param numero(const char* n, double v) { return db::Param(QString::fromLatin1(n), db::FieldType::Float, v); }

// A weighing station over the real carcass entry of the demo day's first chamber opening: the
// active tendal order of the company's tendal line, a fixed tare and terminal.
class EstacaoTeste : public ph::EstacaoPesagem {
public:
    std::unique_ptr<BaseFramework> base;
    std::unique_ptr<db::Query> mainTable;
    db::UpdateSql upd;
    std::unique_ptr<ph::ChamberOpeningController> lista;
    std::unique_ptr<ph::CarcassEntryController> c;
    devices::TParametrizacaoPeriferico parametro;
    // The order id found by buscarOPTendalAtiva, and zero after a failed search; idTabelaPcp
    // returns it as is.
    double op = 0;
    // Returned by tara() and added to the net weight in pesar: a net of 120.5 is stored with a
    // gross of 121.25.
    double taraPesagem = 0.75;
    // Makes every later search fail even when the database has an active order.
    bool semOrdemAtiva = false;
    // Gets one "sem ordem" per failed search, so a test can count how many searches failed.
    QStringList mensagensOrdem;
    QStringList avisos;

    // False when the backend cannot run here.
    bool abrir(TestDb::Backend b, int carcacasPorCamara = 3)
    {
        // A null framework means the backend cannot run here, and nothing else is built.
        base = plantaPh(b, carcacasPorCamara);
        if (!base) return false;
        mainTable = std::make_unique<db::Query>(db::kDataBase);
        lista = std::make_unique<ph::ChamberOpeningController>(mainTable.get(), &upd);
        lista->abrirLinhas();
        lista->setDataAbate(TestDb::demoDay());
        lista->localizar();
        // Only recorded as a failure; setup goes on so the test reports it.
        EXPECT_TRUE(lista->gerarItens());
        mainTable->edit();
        // The entry controller works on the same main table, so it loads the items of the opening
        // that is current there.
        c = std::make_unique<ph::CarcassEntryController>(mainTable.get(), lista->Q_ValidaRegistroExpedidos);
        QObject::connect(c.get(), &ph::CarcassEntryController::aviso, [this](const QString& t) { avisos << t; });
        c->abrirItens();
        // "S" is the default reader type; a test sets "L" before starting a controller to get the
        // keyboard reader case.
        parametro.TipoLeitor = QStringLiteral("S");
        // Fills op before any test starts; its result is not checked here.
        buscarOPTendalAtiva();
        return true;
    }

    bool buscarOPTendalAtiva() override
    {
        // Looks for an order of origin 'T' with a history row in state 'A' and no end date on the
        // line named "Tendal Câmaras"; DISTINCT folds several such history rows of one order into
        // a single id.
        const QVariant v = db().selectValue(
            QStringLiteral("SELECT DISTINCT t.id_tabela_pcp FROM zanto_pcp.historico_horas_tabela_pcp h, zanto_pcp.tabela_pcp t "
                           "WHERE t.id_tabela_pcp = h.id_tabela_pcp AND t.origem = 'T' AND h.situacao = 'A' AND h.data_fim IS NULL "
                           "AND t.id_linha_producao = :linha"),
            {numero("linha", idLinha(*base, QStringLiteral("Tendal Câmaras")))});
        // The query runs even when failure is forced, and both ways of failing leave op at zero.
        if (semOrdemAtiva || v.isNull()) {
            mensagensOrdem << QStringLiteral("sem ordem");
            op = 0;
            return false;
        }
        op = v.toDouble();
        return true;
    }
    double idTabelaPcp() const override { return op; }
    double tara() const override { return taraPesagem; }
    QString nomeTerminal() const override { return QStringLiteral("ESTACAO01"); }
    const devices::TParametrizacaoPeriferico& parametroPeriferico() const override { return parametro; }
    ph::CarcassEntryController* itens() const override { return c.get(); }
    // Read from the main table's current row, the opening whose items c loaded.
    double idHistoricoAberturaCamara() const override { return mainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat(); }
    // This station has no reader of its own: it only keeps who took it. A real reader is the
    // weighing controller's (see the dialog tests).
    void tomarLeitor(QObject* dono, std::function<void(const QString&)>) override { donoLeitor = dono; }
    // Only the owner that took the reader clears it, so a late return from an earlier owner leaves
    // the current one in place.
    void devolverLeitor(QObject* dono) override
    {
        if (dono == donoLeitor) donoLeitor = nullptr;
    }
    QObject* donoLeitor = nullptr;

    db::Database& db() { return base->db(); }
    // The item rows of the carcass entry controller, the ones pesar reloads.
    db::Query& q() { return *c->Q_Historico_Abertura_Camara_Item; }
    // Reads by row index without moving the cursor, so the current row and edit state stay as they
    // were.
    QVariant item(int row, const char* campo) { return q().fieldValue(row, q().fieldByName(QString::fromLatin1(campo)).index()); }
    double idItem(int row) { return item(row, "ID_HIST_ABERTURA_CAMARA_ITEM").toDouble(); }
    double idRegistro(int row) { return item(row, "ID_REGISTRO_ABATE").toDouble(); }
    int banda(int row) { return item(row, "BANDA").toInt(); }
    // Reads the column from the database rather than from the loaded rows; coluna is pasted into
    // the SQL text as given.
    QVariant gravado(double idItem, const char* coluna)
    {
        return db().selectValue(QStringLiteral("SELECT %1 FROM zanto_pec.historico_abertura_camara_item WHERE id_hist_abertura_camara_item = :id")
                                    .arg(QString::fromLatin1(coluna)),
                                {numero("id", idItem)});
    }
    // Quarters of a row's half, reversed or not.
    int quartos(int row, bool estornados = false)
    {
        // A half is a record id and a band; a quarter counts as reversed once its data_estorno is
        // set.
        return db().selectValue(QStringLiteral("SELECT count(*) FROM zanto_pcp.quarteio WHERE id_registro_abate = :r AND banda = :b AND data_estorno IS %1")
                                    .arg(estornados ? QStringLiteral("NOT NULL") : QStringLiteral("NULL")),
                                {numero("r", idRegistro(row)), numero("b", banda(row))}).toInt();
    }
    // The tag code of a row's half.
    QString codigo(int row) { return QStringLiteral("R%1%21").arg(qint64(idRegistro(row)), 13, 10, QLatin1Char('0')).arg(banda(row)); }

    // Weighs a row's half on the scale as the confirmation does, then reads the rows again.
    void pesar(int row, double liquido = 120.5)
    {
        const double id = idItem(row), reg = idRegistro(row);
        const int b = banda(row);
        // Both writes run inside a single runInTransaction call, with the item marked as a 'B'
        // weighing on the station's order.
        db::runInTransaction(db(), [&] {
            db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET tipo_pesagem = 'B', usuario_pesagem = USER, "
                                     "id_tabela_pcp_tendal = :op WHERE id_hist_abertura_camara_item = :id"),
                      {numero("op", op), numero("id", id)});
            // Gross is passed as tare plus net, with the station's tare.
            ph::gravarPesagem(id, taraPesagem + liquido, liquido, taraPesagem, reg, b);
        });
        // Reloads the rows so item() and the controller see the new weight.
        c->abrirItens();
    }
};

} // namespace zanto::test
