#include "PhTestSupport.h"
#include "core/U_ZANTO.h"
#include "framework/TSpeedButton.h"
#include "ph/ChamberOpeningController.h"
#include "ph/ChamberOpeningReports.h"
#include "ph/TF_DigitacaoPH.h"
#include "ph/TF_DigitacaoPHPlanilhaPreenchida.h"
#include "report/Engine.h"
#include "report/TF_Preview.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zanto;
using zanto::ph::ChamberOpeningController;
using zanto::ph::ChamberOpeningReports;
using zanto::ph::SheetPrintOptions;
using zanto::report::LaidPage;
using zanto::report::Layout;
using zanto::test::BaseFramework;
using zanto::test::TestDb;

namespace {

db::Param num(const char* n, double v) { return db::Param(QString::fromLatin1(n), db::FieldType::Float, v); }

QStringList textos(const LaidPage& p, const QString& nome)
{
    QStringList out;
    for (const auto& it : p.itemsNamed(nome)) out << it.text;
    return out;
}

QString pdfTexto(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The demo plant's first line on the demo day (two carcasses per chamber): chamber 11 holds
// carcasses 1 and 4 and the two sanitary slaughters, chamber 12 carcasses 2 and 5.
class SheetReportsTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void SetUp() override
    {
        base = test::plantaPh(GetParam());
        if (!base) return;
        mainTable = std::make_unique<db::Query>(db::kDataBase);
        c = std::make_unique<ChamberOpeningController>(mainTable.get(), &upd);
        c->abrirLinhas();
        c->setDataAbate(TestDb::demoDay());
        c->localizar();
        rel = std::make_unique<ChamberOpeningReports>();
        rel->idLinhaProducao = c->linhaAtual();
        rel->dataAbate = TestDb::demoDay();
    }
    db::Database& db() { return base->db(); }
    // The opening of a chamber code; its items generated when asked.
    double abertura(int codigoCamara, bool itens)
    {
        EXPECT_TRUE(mainTable->locate(QStringLiteral("CODIGO_CAMARA"), {codigoCamara}));
        if (itens) c->gerarItens();
        return mainTable->fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).asFloat();
    }
    void marcar(const QList<double>& ids)
    {
        module::limparClausulaIn(0);
        for (double id : ids) module::inserirClausulaIn(0, id);
    }
    // The pH of every half of an opening, then of one half (sequence, half) when given.
    void ph(double idHist, double valor, int sequencia = 0, int banda = 0)
    {
        QString sql = QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET valor_ph = :v WHERE id_historico_abertura_camara = :h");
        if (sequencia > 0)
            sql += QStringLiteral(" AND banda = %1 AND id_registro_abate IN (SELECT r.id_registro_abate FROM zanto_pec.registro_abate r "
                                  "WHERE r.sequencia_abate = %2 AND r.codigo_empresa = 1)").arg(banda).arg(sequencia);
        db().exec(sql, {num("v", valor), num("h", idHist)});
    }
    Layout gerar(int preenchido, const SheetPrintOptions& o, const QString& pdf = {})
    {
        rel->preenchido = preenchido;
        Layout l;
        rel->executar(rel->bkpSQL, o, [&](report::Report& r) {
            l = report::Engine(r).run();
            if (!pdf.isEmpty()) EXPECT_TRUE(report::Engine::exportPdf(r, pdf));
        });
        return l;
    }

    std::unique_ptr<BaseFramework> base;
    std::unique_ptr<db::Query> mainTable;
    db::UpdateSql upd;
    std::unique_ptr<ChamberOpeningController> c;
    std::unique_ptr<ChamberOpeningReports> rel;
    QTemporaryDir dir;
};

TEST_P(SheetReportsTest, FilledSheetPrintsEachChamberOnItsOwnPageWithItsOwnTotals)
{
    ZANTO_REQUIRE_DB(base);
    const double h11 = abertura(11, true), h12 = abertura(12, true);
    ph(h11, 5.6);
    ph(h12, 5.55);
    ph(h12, 6.5, 2, 2);
    marcar({h12, h11});
    const QString pdf = dir.filePath(QStringLiteral("mapa.pdf"));
    const Layout l = gerar(1, {}, pdf);

    ASSERT_EQ(l.pages.size(), 2);
    const LaidPage &p1 = l.pages[0], &p2 = l.pages[1];
    EXPECT_EQ(textos(p1, QStringLiteral("ppDBTextCamara")), QStringList{QStringLiteral("Câmara 11")});
    EXPECT_EQ(textos(p2, QStringLiteral("ppDBTextCamara")), QStringList{QStringLiteral("Câmara 12")});
    EXPECT_EQ(p1.item(QStringLiteral("ppLabelTitulo"))->text, QStringLiteral("Mapa de Registro de pH em Meia Carcaça"));
    EXPECT_EQ(p1.item(QStringLiteral("ppDBTextEmpresa"))->text.left(4), QStringLiteral("1 - "));
    EXPECT_TRUE(p1.item(QStringLiteral("ppDBTextSif"))->text.startsWith(QStringLiteral("Serviço de Inspeção Federal - SIF 1234")));
    EXPECT_EQ(textos(p1, QStringLiteral("ppDBTextLOTE_SEQ_BANDA")),
              (QStringList{QStringLiteral("01-0001-A"), QStringLiteral("01-0001-B"), QStringLiteral("02-0004-A"), QStringLiteral("02-0004-B")}));
    EXPECT_EQ(textos(p1, QStringLiteral("ppDBTextVALOR_PH")), QStringList(4, QStringLiteral("5,60")));
    EXPECT_EQ(textos(p1, QStringLiteral("ppDBTextSTATUS")), QStringList(4, QStringLiteral("EX")));
    EXPECT_EQ(textos(p1, QStringLiteral("ppDBTextNUMERO_DIA")), QStringList(4, QStringLiteral("101")));
    // The headings repeat over each of the three columns in use.
    EXPECT_EQ(p1.itemsNamed(QStringLiteral("ppLabelVALOR_PH")).size(), 1);
    EXPECT_EQ(textos(p2, QStringLiteral("ppDBTextVALOR_PH")), (QStringList{QStringLiteral("5,55"), QStringLiteral("6,50"), QStringLiteral("5,55"),
                                                                          QStringLiteral("5,55")}));
    EXPECT_EQ(textos(p2, QStringLiteral("ppDBTextSTATUS"))[1], QStringLiteral("PH"));

    // Totals per chamber: carcasses by status, the sanitary slaughters of the first chamber.
    EXPECT_EQ(textos(p1, QStringLiteral("ppDBTextStatus")), (QStringList{QStringLiteral("EX"), QStringLiteral("Abate Sanitário")}));
    EXPECT_EQ(textos(p1, QStringLiteral("ppDBTextQuantidade")), (QStringList{QStringLiteral("2"), QStringLiteral("2")}));
    EXPECT_EQ(p1.item(QStringLiteral("ppLabelTotal"))->text, QStringLiteral("TOTAL NA CÂMARA:"));
    EXPECT_EQ(p1.item(QStringLiteral("ppDBCalcTotal"))->text, QStringLiteral("4"));
    EXPECT_NE(p1.item(QStringLiteral("ppLabelTotalCarcacas")), nullptr);
    // A failed half B adds a status line but no carcass.
    EXPECT_EQ(textos(p2, QStringLiteral("ppDBTextStatus")), (QStringList{QStringLiteral("EX"), QStringLiteral("PH")}));
    EXPECT_EQ(textos(p2, QStringLiteral("ppDBTextQuantidade")), (QStringList{QStringLiteral("2"), QStringLiteral("0")}));
    EXPECT_EQ(p2.item(QStringLiteral("ppDBCalcTotal"))->text, QStringLiteral("2"));
    for (const LaidPage& p : l.pages) {
        EXPECT_EQ(p.item(QStringLiteral("ppNomeUsuario"))->text, QStringLiteral("Usuário: ") + module::usuarioAtual());
        EXPECT_EQ(p.itemsNamed(QStringLiteral("ppLabelAssinatura1")).size(), 1);
    }
    EXPECT_EQ(l.pages[1].item(QStringLiteral("ppSystemVariablePagina"))->text, QStringLiteral("Página 2 de 2"));

    const QString t = pdfTexto(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("Mapa de Registro de pH em Meia Carcaça"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL NA CÂMARA:")));
    EXPECT_TRUE(t.contains(QStringLiteral("02-0004-B")));
    EXPECT_TRUE(t.contains(QStringLiteral("6,50")));
    EXPECT_TRUE(t.contains(QStringLiteral("Câmara 12")));
}

TEST_P(SheetReportsTest, CollectionSheetLeavesPhEmptyShowsDashAndOrdersByStatus)
{
    ZANTO_REQUIRE_DB(base);
    const double h11 = abertura(11, false);
    marcar({h11});
    // A carcass failed on the line sorts first under "status desc".
    db().exec(QStringLiteral("UPDATE zanto_pec.registro_abate SET resultado_classificacao = 'PH' WHERE sequencia_abate = 4 AND codigo_empresa = 1"));
    SheetPrintOptions o;
    o.ordenar = 1;
    const Layout l = gerar(0, o);
    ASSERT_EQ(l.pages.size(), 1);
    const LaidPage& p = l.pages[0];
    EXPECT_EQ(textos(p, QStringLiteral("ppDBTextLOTE_SEQ_BANDA")),
              (QStringList{QStringLiteral("01-0001-A"), QStringLiteral("01-0001-B"), QStringLiteral("02-0004-A"), QStringLiteral("02-0004-B")}));
    EXPECT_EQ(textos(p, QStringLiteral("ppDBTextVALOR_PH")), QStringList(4, QString()));
    EXPECT_EQ(textos(p, QStringLiteral("ppDBTextSTATUS")), QStringList(4, QStringLiteral("-")));
    // No per-status lines on a blank sheet: only the carcasses in the chamber.
    EXPECT_EQ(p.item(QStringLiteral("ppLabelTotalCarcacas")), nullptr);
    EXPECT_TRUE(p.itemsNamed(QStringLiteral("ppDBTextStatus")).isEmpty());
    EXPECT_EQ(p.item(QStringLiteral("ppLabelTotal"))->text, QStringLiteral("TOTAL DE CARCAÇAS:"));
    EXPECT_EQ(p.item(QStringLiteral("ppDBCalcTotal"))->text, QStringLiteral("4"));

    // The markers were replaced for this run only.
    EXPECT_TRUE(rel->Q_RelatorioItem->sqlText().contains(QStringLiteral("ORDER BY descricao_camara, status desc, lote_seq_banda")));
    EXPECT_FALSE(rel->Q_RelatorioItem->sqlText().contains(QStringLiteral("/*FILTRO")));
    EXPECT_TRUE(rel->bkpSQL.join(QLatin1Char('\n')).contains(QStringLiteral("/*FILTRO2*/")));
}

TEST_P(SheetReportsTest, FilledSheetByStatusPutsFailedHalvesFirst)
{
    ZANTO_REQUIRE_DB(base);
    const double h11 = abertura(11, true);
    ph(h11, 5.6);
    ph(h11, 5.0, 4, 1);
    marcar({h11});
    SheetPrintOptions o;
    o.ordenar = 1;
    const Layout l = gerar(1, o);
    ASSERT_EQ(l.pages.size(), 1);
    EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextLOTE_SEQ_BANDA")),
              (QStringList{QStringLiteral("02-0004-A"), QStringLiteral("01-0001-A"), QStringLiteral("01-0001-B"), QStringLiteral("02-0004-B")}));
    EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextStatus")),
              (QStringList{QStringLiteral("EX"), QStringLiteral("PH"), QStringLiteral("Abate Sanitário")}));
    EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextQuantidade")), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}));
}

// A half below the minimum pH in a chamber without maturation is failed by the checking
// report whatever its classification; with maturation the classification decides.
TEST_P(SheetReportsTest, CheckingReportFailsLowPhOnlyWithoutMaturation)
{
    ZANTO_REQUIRE_DB(base);
    const double h11 = abertura(11, true);
    ph(h11, 5.6);
    ph(h11, 5.0, 1, 1);
    db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET resultado_classificacao = 'EX' WHERE id_historico_abertura_camara = :h"),
              {num("h", h11)});
    marcar({h11});
    SheetPrintOptions o;
    o.checagem = true;
    o.destino = QStringLiteral("UE");
    const QString pdf = dir.filePath(QStringLiteral("checagem.pdf"));
    Layout l = gerar(1, o, pdf);
    ASSERT_EQ(l.pages.size(), 1);
    const LaidPage& p = l.pages[0];
    EXPECT_EQ(p.item(QStringLiteral("ppLabelTitulo"))->text, QStringLiteral("Checagem do PH das Carcaças"));
    EXPECT_EQ(textos(p, QStringLiteral("ppDBTextSituacao")),
              (QStringList{QStringLiteral("Número de Carcaças Aprovadas:"), QStringLiteral("Número de Carcaças Reprovadas:"),
                           QStringLiteral("Número de Carcaças Abate Sanitário:")}));
    EXPECT_EQ(textos(p, QStringLiteral("ppDBTextQuantidade")), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(textos(p, QStringLiteral("ppDestino")),
              (QStringList{QStringLiteral("Destino: UE"), QStringLiteral("Destino: Outras Listas e MI"), QStringLiteral("Destino: Outras Listas e MI")}));
    EXPECT_EQ(p.item(QStringLiteral("ppDBTextQtdeTotal"))->text, QStringLiteral("4"));
    EXPECT_EQ(textos(p, QStringLiteral("ppDBTextLote")), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    EXPECT_EQ(textos(p, QStringLiteral("ppDBTextSEQUENCIA_ABATE")),
              (QStringList{QStringLiteral("0001A"), QStringLiteral("0001B"), QStringLiteral("0004A"), QStringLiteral("0004B")}));
    EXPECT_EQ(textos(p, QStringLiteral("ppDBTextVALOR_PH")).first(), QStringLiteral("5,00"));
    EXPECT_NE(p.item(QStringLiteral("Region4PSO")), nullptr);
    EXPECT_EQ(p.item(QStringLiteral("ppLabel32"))->text, QStringLiteral("Usuário: ") + module::usuarioAtual());
    // The list's own totals are back for the pH map.
    EXPECT_EQ(rel->Q_Total->sql(), ChamberOpeningReports().Q_Total->sql());

    const QString t = pdfTexto(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("Checagem do PH das Carcaças"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Número de Carcaças Reprovadas:")));
    EXPECT_TRUE(t.contains(QStringLiteral("Destino: UE")));
    EXPECT_TRUE(t.contains(QStringLiteral("PSO 008")));

    db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara SET maturacao = 1 WHERE id_historico_abertura_camara = :h"), {num("h", h11)});
    o.frequenciaPadrao = false;
    l = gerar(1, o);
    ASSERT_EQ(l.pages.size(), 1);
    // Only "EX" approves under maturation; the empty default line is still there.
    EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextSituacao")),
              (QStringList{QStringLiteral("Número de Carcaças Aprovadas:"), QStringLiteral("Número de Carcaças Abate Sanitário:")}));
    EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextQuantidade")), (QStringList{QStringLiteral("2"), QStringLiteral("2")}));
    EXPECT_EQ(l.pages[0].item(QStringLiteral("Region4PSO")), nullptr);
    EXPECT_EQ(l.pages[0].item(QStringLiteral("Region4Padrao")), nullptr);
}

TEST_P(SheetReportsTest, CheckingTotalsKeepTheApprovedLineAtZeroAndTwoChambersSplit)
{
    ZANTO_REQUIRE_DB(base);
    const double h11 = abertura(11, true), h12 = abertura(12, true);
    ph(h11, 5.0);
    ph(h12, 5.6);
    marcar({h11, h12});
    db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara SET data_abertura_camara = :d WHERE id_historico_abertura_camara = :h"),
              {db::Param(QStringLiteral("d"), db::FieldType::DateTime, QDateTime(QDate(2026, 12, 16), QTime(6, 30))), num("h", h11)});
    db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara SET data_abertura_camara = :d WHERE id_historico_abertura_camara = :h"),
              {db::Param(QStringLiteral("d"), db::FieldType::DateTime, QDateTime(QDate(2026, 12, 17), QTime(7, 0))), num("h", h12)});
    SheetPrintOptions o;
    o.checagem = true;
    const Layout l = gerar(1, o);
    ASSERT_EQ(l.pages.size(), 2);
    // Each page's header shows its own opening.
    EXPECT_EQ(l.pages[0].item(QStringLiteral("ppDBTextData"))->text, QStringLiteral("16/12/2026"));
    EXPECT_EQ(l.pages[1].item(QStringLiteral("ppDBTextData"))->text, QStringLiteral("17/12/2026"));
    EXPECT_EQ(l.pages[1].item(QStringLiteral("ppDBTextAbertura"))->text, QStringLiteral("17/12/2026 07:00:00"));
    EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextCamara")), QStringList{QStringLiteral("Câmara 11")});
    EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextSituacao")),
              (QStringList{QStringLiteral("Número de Carcaças Aprovadas:"), QStringLiteral("Número de Carcaças Reprovadas:"),
                           QStringLiteral("Número de Carcaças Abate Sanitário:")}));
    EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextQuantidade")), (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("2")}));
    EXPECT_EQ(textos(l.pages[1], QStringLiteral("ppDBTextCamara")), QStringList{QStringLiteral("Câmara 12")});
    EXPECT_EQ(textos(l.pages[1], QStringLiteral("ppDBTextSituacao")), QStringList{QStringLiteral("Número de Carcaças Aprovadas:")});
    EXPECT_EQ(textos(l.pages[1], QStringLiteral("ppDBTextQuantidade")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(l.pages[1].item(QStringLiteral("ppDBTextQtdeTotal"))->text, QStringLiteral("2"));
    // The closing texts print once, at the end.
    EXPECT_EQ(l.pages[0].item(QStringLiteral("Region4PSO")), nullptr);
    EXPECT_NE(l.pages[1].item(QStringLiteral("Region4PSO")), nullptr);
}

// A checking report that fails to print (no printer, a database error) leaves the pH map's own
// totals: the next map from the same list counts by classification again.
TEST_P(SheetReportsTest, AFailedCheckingReportLeavesTheMapItsTotals)
{
    ZANTO_REQUIRE_DB(base);
    const double h11 = abertura(11, true);
    ph(h11, 5.0);
    marcar({h11});
    SheetPrintOptions mapa;
    const Layout antes = gerar(1, mapa);
    const QStringList totais = textos(antes.pages.last(), QStringLiteral("ppDBTextStatus"));
    ASSERT_FALSE(totais.isEmpty());
    EXPECT_FALSE(totais.first().trimmed().isEmpty());
    const QStringList sqlTotal = rel->Q_Total->sql();
    SheetPrintOptions checagem;
    checagem.checagem = true;
    EXPECT_THROW(rel->executar(rel->bkpSQL, checagem, [](report::Report&) { throw std::runtime_error("no default printer"); }),
                 std::runtime_error);
    EXPECT_EQ(rel->Q_Total->sql(), sqlTotal);
    const Layout depois = gerar(1, mapa);
    EXPECT_EQ(textos(depois.pages.last(), QStringLiteral("ppDBTextStatus")), totais);
    EXPECT_EQ(textos(depois.pages.last(), QStringLiteral("ppDBTextQuantidade")), textos(antes.pages.last(), QStringLiteral("ppDBTextQuantidade")));
}

TEST_P(SheetReportsTest, LogoIsLoadedOnceAndAnUnreadableOneLeavesTheImageEmpty)
{
    ZANTO_REQUIRE_DB(base);
    const double h11 = abertura(11, false);
    marcar({h11});
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
    }
    auto gravarLogo = [&](const QByteArray& bytes) {
        db().exec(QStringLiteral("UPDATE zanto_fis.empresa SET logotipo = :l"), {db::Param(QStringLiteral("l"), db::FieldType::Blob, bytes)});
    };
    gravarLogo(png);
    Layout l = gerar(0, {});
    ASSERT_FALSE(l.pages.isEmpty());
    EXPECT_FALSE(l.pages[0].item(QStringLiteral("ppImage1"))->image.isNull());

    ChamberOpeningReports outro;
    outro.idLinhaProducao = rel->idLinhaProducao;
    outro.dataAbate = rel->dataAbate;
    gravarLogo(QByteArrayLiteral("not an image"));
    for (bool checagem : {false, true}) {
        SheetPrintOptions o;
        o.checagem = checagem;
        Layout l2;
        outro.executar(outro.bkpSQL, o, [&](report::Report& r) { l2 = report::Engine(r).run(); });
        ASSERT_FALSE(l2.pages.isEmpty());
        const auto* imagem = l2.pages[0].item(checagem ? QStringLiteral("ppImage2") : QStringLiteral("ppImage1"));
        ASSERT_NE(imagem, nullptr);
        EXPECT_TRUE(imagem->image.isNull());
        EXPECT_FALSE(l2.pages[0].itemsNamed(QStringLiteral("ppDBTextCamara")).isEmpty());
    }
}

// The print dialog over the list screen.
class SheetDialogTest : public ::testing::TestWithParam<TestDb::Backend> {};

TEST_P(SheetDialogTest, OptionsFollowTheCheckingTickAndExportWritesTheChosenReport)
{
    auto base = test::plantaPh(GetParam());
    ZANTO_REQUIRE_DB(base);
    ph::TF_DigitacaoPH tela;
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    tela.cxDateEdit1->setDate(TestDb::demoDay());
    ASSERT_EQ(tela.MainTable->recordCount(), 3);
    tela.controle()->selecionarTodos();
    tela.preenchido = 0;
    module::limparClausulaIn(0);
    for (double id : tela.controle()->marcados()) module::inserirClausulaIn(0, id);

    ph::TF_DigitacaoPHPlanilhaPreenchida d(tela, &tela);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Imprimir Planilha Coleta/Preenchida"));
    EXPECT_EQ(d.SQL, tela.relatorios().bkpSQL);
    EXPECT_EQ(d.ordenar(), 0);
    EXPECT_FALSE(d.chkFrequenciaPadrao->isEnabled());
    EXPECT_TRUE(d.chkFrequenciaPadrao->isChecked());
    EXPECT_FALSE(d.Edit1->isVisible());
    EXPECT_TRUE(d.B_Exportar->isVisible());

    QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    EXPECT_FALSE(d.rdgOrdenar->isEnabled());
    EXPECT_TRUE(d.Edit1->isVisible());
    EXPECT_TRUE(d.Label1->isVisible());
    EXPECT_TRUE(d.chkFrequenciaPadrao->isEnabled());
    QTest::keyClicks(d.Edit1, QStringLiteral("ue"));
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("UE"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("checagem.pdf"));
    ASSERT_TRUE(d.gerarPdf(pdf));
    QString t = pdfTexto(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("Checagem do PH das Carcaças"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Destino: UE")));
    EXPECT_TRUE(t.contains(QStringLiteral("Câmara 13")));

    QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(d.rdgOrdenar->isEnabled());
    EXPECT_FALSE(d.Edit1->isVisible());
    EXPECT_FALSE(d.chkFrequenciaPadrao->isEnabled());
    const QString mapa = dir.filePath(QStringLiteral("mapa.pdf"));
    ASSERT_TRUE(d.gerarPdf(mapa));
    t = pdfTexto(mapa);
    EXPECT_TRUE(t.contains(QStringLiteral("Mapa de Registro de pH em Meia Carcaça"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL DE CARCAÇAS:")));
    EXPECT_FALSE(t.contains(QStringLiteral("Número de Carcaças")));
    EXPECT_TRUE(tela.relatorios().Q_RelatorioItem->sqlText().contains(QStringLiteral("ORDER BY descricao_camara, lote_seq_banda, status")));

    // "Visualiza": the pH map in the preview, one page per chamber; the preview is released after.
    int paginas = -1;
    QString titulo;
    test::quandoModal<report::TF_Preview>([&](report::TF_Preview* preview) {
        paginas = preview->totalPaginas();
        titulo = preview->layout().pages.value(0).item(QStringLiteral("ppLabelTitulo"))->text;
        preview->close();
    });
    QTest::mouseClick(d.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(paginas, 3);
    EXPECT_EQ(titulo, QStringLiteral("Mapa de Registro de pH em Meia Carcaça"));
    EXPECT_EQ(d.findChild<report::TF_Preview*>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, SheetReportsTest, ZANTO_BACKENDS);
INSTANTIATE_TEST_SUITE_P(Backends, SheetDialogTest, ZANTO_BACKENDS);

} // namespace
