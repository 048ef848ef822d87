#include "PhTestSupport.h"
#include "core/U_ZANTO.h"
#include "ph/ChamberOpeningController.h"
#include "ph/ChamberOpeningReports.h"
#include "ph/DayArchive.h"
#include "report/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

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
    virtual int carcacasPorCamara() const { return 2; }
    virtual bool comDiaAnterior() const { return false; }
    void SetUp() override
    {
        base = test::plantaPh(GetParam(), carcacasPorCamara(), comDiaAnterior());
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

// The checking totals of a chamber not marked as maturation, on each side of each pH limit of
// company 1 (5.4 to 5.8 + 0.6), as the halves are classified and with a classification that
// says "EX" whatever the pH: the report fails what is out of the limits on its own. Under
// maturation the classification decides; without a tolerance set the upper limit is ph_maximo.
TEST_P(SheetReportsTest, CheckingTotalsCountBothSidesOfEachPhLimit)
{
    ZANTO_REQUIRE_DB(base);
    const double h11 = abertura(11, true);
    marcar({h11});
    struct Caso {
        const char* nome;
        int sequencia;          // the carcass whose half A gets the pH (4 goes to MI, 1 to UE with its
                                // own limit 5.8); the other halves have 5.60
        double ph;
        bool classificacaoEX;   // every half's classification set to "EX" afterwards
        int maturacao;
        bool semTolerancia;     // ph_maximo_nao_maturado empty
        int aprovadas, reprovadas;
    };
    const Caso casos[] = {
        {"a hundredth under the minimum", 4, 5.39, false, 0, false, 1, 1},
        {"at the minimum", 4, 5.40, false, 0, false, 2, 0},
        {"at the maximum plus the tolerance", 4, 6.40, false, 0, false, 2, 0},
        {"a hundredth above it", 4, 6.41, false, 0, false, 1, 1},
        {"at it, over the destination's own limit", 1, 6.40, false, 0, false, 1, 1},
        {"under the minimum, classified EX", 4, 5.39, true, 0, false, 1, 1},
        {"above the maximum plus the tolerance, classified EX", 4, 6.41, true, 0, false, 1, 1},
        {"at the maximum plus the tolerance, classified EX", 4, 6.40, true, 0, false, 2, 0},
        {"above it in a maturation chamber, classified EX", 4, 6.41, true, 1, false, 2, 0},
        {"without a tolerance, at the maximum", 4, 5.80, false, 0, true, 2, 0},
        {"without a tolerance, a hundredth above the maximum", 4, 5.81, false, 0, true, 1, 1},
        {"without a tolerance, a hundredth above the maximum, classified EX", 4, 5.81, true, 0, true, 1, 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        base->testDb().native(QStringLiteral("UPDATE zanto_pcp.parametros SET ph_maximo_nao_maturado = %1 WHERE codigo_empresa = 1")
                                  .arg(caso.semTolerancia ? QStringLiteral("NULL") : QStringLiteral("0.6")));
        db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara SET maturacao = :m WHERE id_historico_abertura_camara = :h"),
                  {num("m", caso.maturacao), num("h", h11)});
        ph(h11, 5.6);
        ph(h11, caso.ph, caso.sequencia, 1);
        if (caso.classificacaoEX)
            db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET resultado_classificacao = 'EX' WHERE id_historico_abertura_camara = :h"),
                      {num("h", h11)});
        SheetPrintOptions o;
        o.checagem = true;
        const Layout l = gerar(1, o);
        ASSERT_EQ(l.pages.size(), 1);
        QStringList situacoes{QStringLiteral("Número de Carcaças Aprovadas:")}, quantidades{QString::number(caso.aprovadas)};
        if (caso.reprovadas > 0) {
            situacoes << QStringLiteral("Número de Carcaças Reprovadas:");
            quantidades << QString::number(caso.reprovadas);
        }
        situacoes << QStringLiteral("Número de Carcaças Abate Sanitário:");
        quantidades << QStringLiteral("2");
        EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextSituacao")), situacoes);
        EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextQuantidade")), quantidades);
        EXPECT_EQ(l.pages[0].item(QStringLiteral("ppDBTextQtdeTotal"))->text, QStringLiteral("4"));
    }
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

// What pdftotext reads of a PDF: per page, each word and its box (points).
struct Palavra {
    QRectF caixa;
    QString texto;
};

QVector<QVector<Palavra>> palavrasPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return {};
    QVector<QVector<Palavra>> paginas;
    static const QRegularExpression palavra(
        QString::fromLatin1(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (const QString& linha : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (linha.contains(QLatin1String("<page "))) paginas.append(QVector<Palavra>());
        const auto m = palavra.match(linha);
        if (!m.hasMatch() || paginas.isEmpty()) continue;
        const QPointF a(m.captured(1).toDouble(), m.captured(2).toDouble()), b(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString texto = m.captured(5);
        texto.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
        paginas.last().append({QRectF(a, b), texto});
    }
    return paginas;
}

// The words of a page on the line of the first word `texto`, from left to right after it.
QStringList depoisDe(const QVector<Palavra>& pagina, const QString& texto)
{
    const auto it = std::find_if(pagina.cbegin(), pagina.cend(), [&](const Palavra& w) { return w.texto == texto; });
    if (it == pagina.cend()) return {};
    QVector<Palavra> naLinha;
    for (const Palavra& w : pagina)
        if (std::abs(w.caixa.center().y() - it->caixa.center().y()) < 1 && w.caixa.left() > it->caixa.left()) naLinha << w;
    std::sort(naLinha.begin(), naLinha.end(), [](const Palavra& a, const Palavra& b) { return a.caixa.left() < b.caixa.left(); });
    QStringList out;
    for (const Palavra& w : naLinha) out << w.texto;
    return out;
}

// A chamber whose halves take several pages, on each sheet: every page names the chamber (the
// one with the totals and signatures too), no caption is cut or runs into its value, and the
// lots of the checking report go across a line.
// 160 carcasses in each chamber: 320 halves, more than a page of each sheet holds.
class LongSheetReportsTest : public SheetReportsTest {
protected:
    int carcacasPorCamara() const override { return 160; }
};

TEST_P(LongSheetReportsTest, ChambersOverSeveralPagesNameTheChamberOnEveryPageAndNoTextIsCut)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ZANTO_REQUIRE_DB(base);
    const double h11 = abertura(11, true);
    ph(h11, 5.62);
    ph(h11, 6.71, 4, 1);
    db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara SET sequencia_abertura = 3, data_fechamento_camara = :f, "
                             "data_abertura_camara = :a WHERE id_historico_abertura_camara = :h"),
              {db::Param(QStringLiteral("f"), db::FieldType::DateTime, QDateTime(QDate(2026, 12, 15), QTime(18, 0))),
               db::Param(QStringLiteral("a"), db::FieldType::DateTime, QDateTime(QDate(2026, 12, 16), QTime(6, 30))), num("h", h11)});
    marcar({h11});

    struct Folha {
        const char* nome;
        int preenchido;
        bool checagem;
        QStringList rotulos;   // captions that must show whole, colon included
    };
    const Folha folhas[] = {
        {"collection", 0, false, {QStringLiteral("Abate:"), QStringLiteral("Câmara:"), QStringLiteral("Data/Hora/Abertura:"), QStringLiteral("Abertura:")}},
        {"filled", 1, false, {QStringLiteral("Abate:"), QStringLiteral("Câmara:"), QStringLiteral("Data/Hora/Abertura:"), QStringLiteral("Abertura:")}},
        {"checking", 1, true,
         {QStringLiteral("Data/Hora/Fechamento:"), QStringLiteral("Data/Hora/Abertura:"), QStringLiteral("Abate:"), QStringLiteral("Lotes:"),
          QStringLiteral("Câmara:")}},
    };
    for (const Folha& f : folhas) {
        SCOPED_TRACE(f.nome);
        SheetPrintOptions o;
        o.checagem = f.checagem;
        const QString pdf = dir.filePath(QString::fromLatin1(f.nome) + QStringLiteral(".pdf"));
        const Layout l = gerar(f.preenchido, o, pdf);
        ASSERT_GE(l.pages.size(), 2);

        // In the layout: each page names the chamber, and every text fits its box.
        for (int p = 0; p < l.pages.size(); ++p) {
            EXPECT_EQ(textos(l.pages[p], QStringLiteral("ppDBTextCamara")), QStringList{QStringLiteral("Câmara 11")}) << "page " << p + 1;
            for (const report::LaidItem& it : l.pages[p].items) {
                if (it.kind == report::Element::Kind::Image || it.kind == report::Element::Kind::Line || it.wordWrap) continue;
                for (const QString& linha : it.text.split(QLatin1Char('\n')))
                    EXPECT_LE(report::Engine::textWidth(linha, it.font), it.rect.width() + 1e-6)
                        << "page " << p + 1 << ": " << it.name.toStdString() << " \"" << linha.toStdString() << "\" is cut";
            }
        }
        // The last page holds the totals and the signatures.
        EXPECT_FALSE(l.pages.last().itemsNamed(f.checagem ? QStringLiteral("ppDBTextSituacao") : QStringLiteral("ppLabelTotal")).isEmpty());
        EXPECT_FALSE(l.pages.last().itemsNamed(f.checagem ? QStringLiteral("ppLabelAssinaturaChecagem1") : QStringLiteral("ppLabelAssinatura1")).isEmpty());

        // In the PDF, as printed.
        const QVector<QVector<Palavra>> paginas = palavrasPdf(pdf);
        ASSERT_EQ(paginas.size(), l.pages.size());
        for (int p = 0; p < paginas.size(); ++p) {
            const QVector<Palavra>& pg = paginas[p];
            EXPECT_EQ(depoisDe(pg, QStringLiteral("Câmara")).value(0), QStringLiteral("11")) << "page " << p + 1;
            for (const QString& r : f.rotulos)
                EXPECT_TRUE(std::any_of(pg.cbegin(), pg.cend(), [&](const Palavra& w) { return w.texto == r; }))
                    << "page " << p + 1 << ": no word \"" << r.toStdString() << '"';
            // No word runs into another.
            for (int i = 0; i < pg.size(); ++i)
                for (int j = i + 1; j < pg.size(); ++j) {
                    const QRectF comum = pg[i].caixa.intersected(pg[j].caixa);
                    EXPECT_FALSE(comum.width() > 0.3 && comum.height() > 1)
                        << "page " << p + 1 << ": \"" << pg[i].texto.toStdString() << "\" overlaps \"" << pg[j].texto.toStdString() << '"';
                }
        }
        // Caption and value side by side, in order.
        const QVector<Palavra>& p1 = paginas[0];
        if (f.checagem) {
            EXPECT_EQ(depoisDe(p1, QStringLiteral("Data/Hora/Fechamento:")).value(0), QStringLiteral("15/12/2026"));
            // The lots across one line.
            EXPECT_EQ(depoisDe(p1, QStringLiteral("Lotes:")), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
        } else {
            EXPECT_EQ(depoisDe(p1, QStringLiteral("Abertura:")).value(0), QStringLiteral("3"));
        }
    }
}

// Two chambers of several pages each: every page is about one chamber, in order, and its page
// header shows that chamber's opening, also on the page its totals run on to.
TEST_P(LongSheetReportsTest, EveryPageOfTwoLongChambersShowsItsOwnOpening)
{
    ZANTO_REQUIRE_DB(base);
    const double h11 = abertura(11, true), h12 = abertura(12, true);
    ph(h11, 5.62);
    ph(h12, 5.71);
    const struct {
        double id;
        QDate abertura;
    } aberturas[] = {{h11, QDate(2026, 12, 16)}, {h12, QDate(2026, 12, 17)}};
    for (const auto& a : aberturas)
        db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara SET data_abertura_camara = :a WHERE id_historico_abertura_camara = :h"),
                  {db::Param(QStringLiteral("a"), db::FieldType::DateTime, QDateTime(a.abertura, QTime(6, 30))), num("h", a.id)});
    marcar({h12, h11});
    for (const bool checagem : {false, true}) {
        SCOPED_TRACE(checagem ? "checking" : "filled");
        SheetPrintOptions o;
        o.checagem = checagem;
        const Layout l = gerar(1, o);
        QStringList camaras;
        for (int p = 0; p < l.pages.size(); ++p) {
            const QStringList nomes = textos(l.pages[p], QStringLiteral("ppDBTextCamara"));
            ASSERT_EQ(nomes.size(), 1) << "page " << p + 1;
            camaras << nomes[0];
            if (!checagem) continue;
            const QString esperada = nomes[0] == QStringLiteral("Câmara 11") ? QStringLiteral("16/12/2026") : QStringLiteral("17/12/2026");
            EXPECT_EQ(l.pages[p].item(QStringLiteral("ppDBTextData"))->text, esperada) << "page " << p + 1 << ", " << nomes[0].toStdString();
        }
        // Each chamber over at least two pages, the first all before the second.
        const int de11 = int(camaras.count(QStringLiteral("Câmara 11")));
        EXPECT_GE(de11, 2);
        EXPECT_GE(camaras.count(QStringLiteral("Câmara 12")), 2);
        EXPECT_EQ(camaras.mid(0, de11), QStringList(de11, QStringLiteral("Câmara 11")));
    }
}

// A chamber whose halves fill its first page to the last line: its totals go on to a page of
// their own, which names the chamber and shows its opening in the page header, and nothing
// runs into the page footer; the next chamber follows on its own pages.
TEST_P(LongSheetReportsTest, TotalsOnAPageOfTheirOwnStayWithTheirChamber)
{
    ZANTO_REQUIRE_DB(base);
    const double h11 = abertura(11, true), h12 = abertura(12, true);
    const struct {
        double id;
        QDate abertura;
    } aberturas[] = {{h11, QDate(2026, 12, 16)}, {h12, QDate(2026, 12, 17)}};
    for (const auto& a : aberturas)
        db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara SET data_abertura_camara = :a WHERE id_historico_abertura_camara = :h"),
                  {db::Param(QStringLiteral("a"), db::FieldType::DateTime, QDateTime(a.abertura, QTime(6, 30))), num("h", a.id)});
    ph(h11, 5.62);
    ph(h12, 5.71);
    marcar({h11, h12});
    for (const bool checagem : {false, true}) {
        SCOPED_TRACE(checagem ? "checking" : "filled");
        SheetPrintOptions o;
        o.checagem = checagem;
        // How many halves the first page holds; chamber 11 keeps exactly that many.
        const QString campo = checagem ? QStringLiteral("ppDBTextSEQUENCIA_ABATE") : QStringLiteral("ppDBTextLOTE_SEQ_BANDA");
        const int porPagina = int(gerar(1, o).pages[0].itemsNamed(campo).size());
        ASSERT_GT(porPagina, 0);
        db::Query itens(db::kDataBase);
        itens.sql() << QStringLiteral("SELECT id_hist_abertura_camara_item FROM zanto_pec.historico_abertura_camara_item WHERE id_historico_abertura_camara = :h")
                    << QStringLiteral(" ORDER BY id_hist_abertura_camara_item");
        itens.paramByName(QStringLiteral("h")).setAsFloat(h11);
        itens.open();
        ASSERT_GT(itens.recordCount(), porPagina);
        itens.moveTo(porPagina - 1);
        db().exec(QStringLiteral("DELETE FROM zanto_pec.historico_abertura_camara_item WHERE id_historico_abertura_camara = :h AND id_hist_abertura_camara_item > :ultimo"),
                  {num("h", h11), num("ultimo", itens.field(0).asFloat())});
        ASSERT_EQ(base->contar(QStringLiteral("zanto_pec.historico_abertura_camara_item"), QStringLiteral("id_historico_abertura_camara = %1").arg(h11)), porPagina);
        const Layout l = gerar(1, o);
        ASSERT_GE(l.pages.size(), 4);
        EXPECT_EQ(l.pages[0].itemsNamed(campo).size(), porPagina);
        // Page 2: the totals of chamber 11, and nothing else of the halves.
        const LaidPage& totais = l.pages[1];
        EXPECT_TRUE(totais.itemsNamed(campo).isEmpty());
        EXPECT_FALSE(totais.itemsNamed(checagem ? QStringLiteral("ppDBTextSituacao") : QStringLiteral("ppLabelTotal")).isEmpty());
        EXPECT_EQ(textos(totais, QStringLiteral("ppDBTextCamara")), QStringList{QStringLiteral("Câmara 11")});
        if (checagem) EXPECT_EQ(totais.item(QStringLiteral("ppDBTextData"))->text, QStringLiteral("16/12/2026"));
        EXPECT_EQ(textos(l.pages[2], QStringLiteral("ppDBTextCamara")), QStringList{QStringLiteral("Câmara 12")});
        if (checagem) EXPECT_EQ(l.pages[2].item(QStringLiteral("ppDBTextData"))->text, QStringLiteral("17/12/2026"));
        // Above the page footer, on every page.
        for (int p = 0; p < l.pages.size(); ++p) {
            const QRectF rodape = l.pages[p].bands.last().rect;
            ASSERT_EQ(l.pages[p].bands.last().type, report::Band::Type::PageFooter);
            for (const report::LaidItem& it : l.pages[p].items)
                if (it.band != l.pages[p].bands.last().name)
                    EXPECT_LE(it.rect.bottom(), rodape.top() + 1e-6) << "page " << p + 1 << ": " << it.name.toStdString() << " in the page footer";
        }
        // The next sheet starts from all of chamber 11's halves again.
        c->gerarItens();
        abertura(11, true);
        ph(h11, 5.62);
    }
}

// The demo plant as the client seeds it, with its worked previous day.
class DemoPlantSheetReportsTest : public SheetReportsTest {
protected:
    bool comDiaAnterior() const override { return true; }
};

// The previous day of the demo plant reaches every line of the checking report: in the
// maturation chamber the classification decides; in the chamber opened this morning the halves A
// at, above and below the pH limits and a sanitary slaughter.
TEST_P(DemoPlantSheetReportsTest, ThePreviousDayReachesEveryLineOfTheCheckingReport)
{
    ZANTO_REQUIRE_DB(base);
    const QDate ontem = TestDb::demoDay().addDays(-1);
    c->setDataAbate(ontem);
    c->localizar();
    rel->dataAbate = ontem;
    ASSERT_EQ(mainTable->recordCount(), 2);
    const double h11 = abertura(11, false), h12 = abertura(12, false);
    EXPECT_EQ(mainTable->fieldByName(QStringLiteral("MATURACAO")).asInteger(), 0);
    marcar({h11, h12});
    SheetPrintOptions o;
    o.checagem = true;
    o.destino = QStringLiteral("UE");
    const Layout l = gerar(1, o);
    ASSERT_EQ(l.pages.size(), 2);
    // Maturation chamber: "EX" approves (carcasses 2, 3, 4), an anomaly or a missing pH fails (1, 5, 6).
    EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextCamara")), QStringList{QStringLiteral("Câmara 11")});
    EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextSituacao")),
              (QStringList{QStringLiteral("Número de Carcaças Aprovadas:"), QStringLiteral("Número de Carcaças Reprovadas:")}));
    EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextQuantidade")), (QStringList{QStringLiteral("3"), QStringLiteral("3")}));
    // Chamber without maturation: 6.10 (an anomaly, not counted here) and 6.40 approve; 6.41 and
    // 5.39 fail; the sanitary slaughter has its line.
    EXPECT_EQ(textos(l.pages[1], QStringLiteral("ppDBTextCamara")), QStringList{QStringLiteral("Câmara 12")});
    EXPECT_EQ(textos(l.pages[1], QStringLiteral("ppDBTextSituacao")),
              (QStringList{QStringLiteral("Número de Carcaças Aprovadas:"), QStringLiteral("Número de Carcaças Reprovadas:"),
                           QStringLiteral("Número de Carcaças Abate Sanitário:")}));
    EXPECT_EQ(textos(l.pages[1], QStringLiteral("ppDBTextQuantidade")), (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(textos(l.pages[1], QStringLiteral("ppDestino")),
              (QStringList{QStringLiteral("Destino: UE"), QStringLiteral("Destino: Outras Listas e MI"), QStringLiteral("Destino: Outras Listas e MI")}));
    // The classification agrees with the report on the halves at and above the limit.
    const auto status = [&](int sequencia) {
        return db().selectValue(QStringLiteral("SELECT i.resultado_classificacao FROM zanto_pec.historico_abertura_camara_item i, zanto_pec.registro_abate r "
                                               "WHERE r.id_registro_abate = i.id_registro_abate AND i.banda = 1 AND r.sequencia_abate = :s "
                                               "AND i.id_historico_abertura_camara = :h"),
                                {num("s", sequencia), num("h", h12)}).toString();
    };
    EXPECT_EQ(status(8), QStringLiteral("EX"));
    EXPECT_EQ(status(9), QStringLiteral("PH"));
    EXPECT_EQ(status(10), QStringLiteral("PH"));
}

// A day's archive: the three sheets of each line with openings, files named by line, date and
// report, a line without openings named as such; a day without any writes nothing.
TEST_P(DemoPlantSheetReportsTest, ADaysArchiveWritesTheThreeSheetsOfEachLineWithOpenings)
{
    ZANTO_REQUIRE_DB(base);
    const QDate ontem = TestDb::demoDay().addDays(-1);
    const QString pasta = dir.filePath(QStringLiteral("arquivo"));
    QStringList informado;
    const QStringList escritos = ph::DayArchive(ontem, pasta).gravar([&](const QString& l) { informado << l; });
    const QStringList esperados{QStringLiteral("line-1-abate-bovinos_2026-12-14_checking.pdf"), QStringLiteral("line-1-abate-bovinos_2026-12-14_collection.pdf"),
                                QStringLiteral("line-1-abate-bovinos_2026-12-14_filled.pdf")};
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files, QDir::Name), esperados);
    ASSERT_EQ(escritos.size(), 3);
    EXPECT_EQ(informado, (QStringList{QStringLiteral("line 1 (Abate Bovinos): written ") + escritos[0],
                                      QStringLiteral("line 1 (Abate Bovinos): written ") + escritos[1],
                                      QStringLiteral("line 1 (Abate Bovinos): written ") + escritos[2],
                                      QStringLiteral("line 3 (Abate Filial): no chamber openings on 14/12/2026, nothing written"),
                                      QStringLiteral("3 files written for 14/12/2026 in ") + pasta}));
    // Each file is its report, over both openings.
    const struct {
        const char* arquivo;
        const char* tem;
        const char* naoTem;
    } conteudos[] = {{"filled", "TOTAL NA CÂMARA:", "Checagem do PH"}, {"collection", "TOTAL DE CARCAÇAS:", "6,41"},
                     {"checking", "Número de Carcaças Reprovadas:", "Mapa de Registro"}};
    for (const auto& c : conteudos) {
        const QString t = pdfTexto(QDir(pasta).filePath(QStringLiteral("line-1-abate-bovinos_2026-12-14_%1.pdf").arg(QLatin1String(c.arquivo))));
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.tem))) << c.arquivo << ": " << t.toStdString();
        EXPECT_FALSE(t.contains(QString::fromUtf8(c.naoTem))) << c.arquivo;
        EXPECT_TRUE(t.contains(QStringLiteral("Câmara 11")) && t.contains(QStringLiteral("Câmara 12"))) << c.arquivo;
    }

    informado.clear();
    EXPECT_TRUE(ph::DayArchive(QDate(2026, 11, 30), pasta).gravar([&](const QString& l) { informado << l; }).isEmpty());
    EXPECT_EQ(informado.last(), QStringLiteral("nothing written: no line has chamber openings on 30/11/2026"));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files, QDir::Name), esperados);
    // A bad date or folder is refused before anything is written.
    EXPECT_THROW(ph::DayArchive(QDate(), pasta).gravar({}), std::runtime_error);
    EXPECT_THROW(ph::DayArchive(ontem, QDir(pasta).filePath(esperados[0])).gravar({}), std::runtime_error);
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files, QDir::Name), esperados);
}

// Two lines with openings on one day: each line's files hold its own openings only, so the
// openings chosen for the first line are not left among the second one's.
TEST_P(DemoPlantSheetReportsTest, ADaysArchiveOfTwoLinesKeepsEachLinesOpeningsApart)
{
    ZANTO_REQUIRE_DB(base);
    const QDate ontem = TestDb::demoDay().addDays(-1);
    c->setDataAbate(ontem);
    c->localizar();
    const double h12 = abertura(12, false);
    // The chamber-12 opening becomes the branch line's, in its chamber 21.
    db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara SET id_linha_producao = 3, "
                             "id_camara = (SELECT id_camara FROM zanto_mat.camara WHERE codigo_camara = 21) "
                             "WHERE id_historico_abertura_camara = :h"),
              {num("h", h12)});
    const QString pasta = dir.filePath(QStringLiteral("arquivo"));
    QStringList informado;
    const QStringList escritos = ph::DayArchive(ontem, pasta).gravar([&](const QString& l) { informado << l; });
    ASSERT_EQ(escritos.size(), 6) << informado.join(u'\n').toStdString();
    for (const QString& arquivo : escritos) {
        SCOPED_TRACE(arquivo.toStdString());
        const QString t = pdfTexto(arquivo);
        const bool filial = QFileInfo(arquivo).fileName().startsWith(QLatin1String("line-3-"));
        EXPECT_EQ(t.contains(QStringLiteral("Câmara 21")), filial) << t.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("Câmara 11")), !filial) << t.toStdString();
    }
}

// A day's archive a file at a time: each step says how far it is, and a cancel stops it before
// the next file: the files written stay whole, an earlier run's file of the rest is untouched
// and nothing else is in the folder.
TEST_P(DemoPlantSheetReportsTest, ADaysArchiveCancelledBetweenFilesKeepsWholeFilesOnly)
{
    ZANTO_REQUIRE_DB(base);
    const QDate ontem = TestDb::demoDay().addDays(-1);
    const QString pasta = dir.filePath(QStringLiteral("arquivo"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString coleta = QDir(pasta).filePath(QStringLiteral("line-1-abate-bovinos_2026-12-14_collection.pdf"));
    const QByteArray anterior("an earlier run's collection sheet");
    {
        QFile f(coleta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(anterior);
    }

    // Stopped from what it reports, once its first file is written.
    ph::DayArchive arquivo(ontem, pasta);
    QStringList informado;
    arquivo.iniciar([&](const QString& l) {
        informado << l;
        if (l.contains(QStringLiteral(": written "))) arquivo.cancelar();
    });
    // Three sheets for each of the session's lines.
    EXPECT_EQ(arquivo.total(), 6);
    EXPECT_EQ(arquivo.feitos(), 0);
    QVector<int> feitos;
    while (arquivo.passo()) feitos << arquivo.feitos();
    EXPECT_EQ(feitos, QVector<int>{1});
    EXPECT_TRUE(arquivo.cancelado());
    const QString mapa = QDir(pasta).filePath(QStringLiteral("line-1-abate-bovinos_2026-12-14_filled.pdf"));
    EXPECT_EQ(arquivo.escritos(), QStringList{mapa});
    EXPECT_EQ(informado, (QStringList{QStringLiteral("line 1 (Abate Bovinos): written ") + mapa,
                                      QStringLiteral("stopped: 1 files written for 14/12/2026 in ") + pasta}));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("line-1-abate-bovinos_2026-12-14_collection.pdf"), QStringLiteral("line-1-abate-bovinos_2026-12-14_filled.pdf")}));
    EXPECT_TRUE(pdfTexto(mapa).contains(QStringLiteral("TOTAL NA CÂMARA:")));
    QFile f(coleta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), anterior);
    f.close();

    // Run to its end, step by step: every sheet counted, the line without openings counts its three.
    ph::DayArchive inteiro(ontem, pasta);
    inteiro.iniciar({});
    feitos.clear();
    while (inteiro.passo()) feitos << inteiro.feitos();
    EXPECT_EQ(feitos, (QVector<int>{1, 2, 3, 6}));
    EXPECT_FALSE(inteiro.cancelado());
    EXPECT_EQ(inteiro.escritos().size(), 3);
    EXPECT_TRUE(pdfTexto(coleta).contains(QStringLiteral("TOTAL DE CARCAÇAS:")));
}

// A file name takes only letters, digits, '-' and '_' from a line's description, whatever it holds.
TEST(DayArchiveName, OnlySafeCharactersFromTheLineDescription)
{
    const struct {
        double linha;
        const char* descricao;
        const char* relatorio;
        const char* nome;
    } casos[] = {
        {1, "Abate Bovinos", "filled", "line-1-abate-bovinos_2026-12-14_filled.pdf"},
        {12, "Câmaras/Desossa — Nº 2", "checking", "line-12-camaras-desossa-n-2_2026-12-14_checking.pdf"},
        {3, "../../etc/passwd", "collection", "line-3-etc-passwd_2026-12-14_collection.pdf"},
        {4, "", "filled", "line-4_2026-12-14_filled.pdf"},
        {5, "  ***  ", "../x", "line-5_2026-12-14_x.pdf"},
        {6, "Linha de abate de bovinos da unidade principal do frigorífico", "filled",
         "line-6-linha-de-abate-de-bovinos-da-unidade-pri_2026-12-14_filled.pdf"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ph::DayArchive::nomeArquivo(c.linha, QString::fromUtf8(c.descricao), QDate(2026, 12, 14), QString::fromLatin1(c.relatorio)),
                  QString::fromLatin1(c.nome))
            << c.descricao;
}

// Each half is listed by its own storage address: carcass 1 keeps half A in chamber 11 and hangs
// half B in chamber 12, carcass 5 hangs half A in chamber 13 and keeps half B in chamber 12. The
// collection sheet of each chamber lists the halves that hang there, as its filled sheet does;
// chamber 13's other carcasses, with both halves in it, are listed as before.
TEST_P(SheetReportsTest, CollectionSheetListsEachHalfWhereItHangs)
{
    ZANTO_REQUIRE_DB(base);
    const auto endereco = [&](int camara) {
        return db().selectValue(QStringLiteral("SELECT MIN(e.id_endereco_almoxarifado) FROM zanto_mat.endereco_almoxarifado e, zanto_mat.camara c "
                                               "WHERE c.id_camara = e.id_camara AND c.codigo_camara = :c"),
                                {num("c", camara)}).toDouble();
    };
    db().exec(QStringLiteral("UPDATE zanto_pec.registro_abate SET id_endereco_almoxarifado_b = :e WHERE sequencia_abate = 1 AND codigo_empresa = 1"),
              {num("e", endereco(12))});
    db().exec(QStringLiteral("UPDATE zanto_pec.registro_abate SET id_endereco_almoxarifado = :e WHERE sequencia_abate = 5 AND codigo_empresa = 1"),
              {num("e", endereco(13))});
    const struct {
        int camara;
        QStringList metades;
        QStringList lotes;    // of the checking report over the collection sheet
        const char* carcacas; // half A here, and chamber 11's two sanitary slaughters
    } casos[] = {
        {11, {QStringLiteral("01-0001-A"), QStringLiteral("02-0004-A"), QStringLiteral("02-0004-B")}, {QStringLiteral("01"), QStringLiteral("02")}, "4"},
        {12, {QStringLiteral("01-0001-B"), QStringLiteral("01-0002-A"), QStringLiteral("01-0002-B"), QStringLiteral("02-0005-B")},
         {QStringLiteral("01"), QStringLiteral("02")}, "1"},
        {13, {QStringLiteral("01-0003-A"), QStringLiteral("01-0003-B"), QStringLiteral("02-0005-A"), QStringLiteral("02-0006-A"), QStringLiteral("02-0006-B")},
         {QStringLiteral("01"), QStringLiteral("02")}, "3"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.camara);
        const double h = abertura(caso.camara, false);
        marcar({h});
        const QString pdf = dir.filePath(QStringLiteral("coleta-%1.pdf").arg(caso.camara));
        Layout l = gerar(0, {}, pdf);
        ASSERT_EQ(l.pages.size(), 1);
        EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextLOTE_SEQ_BANDA")), caso.metades);
        EXPECT_EQ(l.pages[0].item(QStringLiteral("ppDBCalcTotal"))->text, QString::fromLatin1(caso.carcacas));
        const QString t = pdfTexto(pdf);
        for (const QString& m : caso.metades) EXPECT_TRUE(t.contains(m)) << m.toStdString();
        for (const QString& m : {QStringLiteral("01-0001-B"), QStringLiteral("02-0005-A"), QStringLiteral("02-0005-B")})
            if (!caso.metades.contains(m)) EXPECT_FALSE(t.contains(m)) << m.toStdString() << "\n" << t.toStdString();

        SheetPrintOptions o;
        o.checagem = true;
        l = gerar(0, o);
        ASSERT_EQ(l.pages.size(), 1);
        EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextLote")), caso.lotes);
        EXPECT_EQ(l.pages[0].item(QStringLiteral("ppDBTextQtdeTotal"))->text, QString::fromLatin1(caso.carcacas));

        // The filled sheet of the same chamber lists the same halves.
        abertura(caso.camara, true);
        marcar({h});
        l = gerar(1, {});
        ASSERT_EQ(l.pages.size(), 1);
        EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextLOTE_SEQ_BANDA")), caso.metades);
    }
}

// A carcass whose half A has no pH is not approved: the checking report counts it on a line of
// its own; every other line keeps its rule.
TEST_P(SheetReportsTest, CheckingReportCountsCarcassesWithoutPhOnTheirOwnLine)
{
    ZANTO_REQUIRE_DB(base);
    const double h11 = abertura(11, true);
    marcar({h11});
    const auto semPh = [&](int sequencia) {
        db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET valor_ph = NULL WHERE id_historico_abertura_camara = :h "
                                 "AND banda = 1 AND id_registro_abate IN (SELECT r.id_registro_abate FROM zanto_pec.registro_abate r "
                                 "WHERE r.sequencia_abate = :s AND r.codigo_empresa = 1)"),
                  {num("h", h11), num("s", sequencia)});
    };
    const QString aprovadas = QStringLiteral("Número de Carcaças Aprovadas:"), reprovadas = QStringLiteral("Número de Carcaças Reprovadas:"),
                  semPhLinha = QStringLiteral("Número de Carcaças sem pH:"), sanitario = QStringLiteral("Número de Carcaças Abate Sanitário:");
    struct Caso {
        const char* nome;
        int maturacao;
        QList<int> semPh;         // carcasses (1 and 4 hang here) whose half A has no pH; the rest 5.60
        bool classificacaoEX;     // every half classified "EX" afterwards
        QStringList situacoes, quantidades;
    };
    const Caso casos[] = {
        {"every half measured", 0, {}, false, {aprovadas, sanitario}, {QStringLiteral("2"), QStringLiteral("2")}},
        {"one carcass without pH", 0, {4}, false, {aprovadas, semPhLinha, sanitario}, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}},
        {"no carcass measured", 0, {1, 4}, false, {aprovadas, semPhLinha, sanitario}, {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("2")}},
        {"without pH, classified EX", 0, {4}, true, {aprovadas, semPhLinha, sanitario}, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}},
        {"maturation: the classification fails it", 1, {4}, false, {aprovadas, reprovadas, sanitario},
         {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}},
        {"maturation: without pH, classified EX", 1, {4}, true, {aprovadas, semPhLinha, sanitario},
         {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara SET maturacao = :m WHERE id_historico_abertura_camara = :h"),
                  {num("m", caso.maturacao), num("h", h11)});
        ph(h11, 5.6);
        for (int s : caso.semPh) semPh(s);
        if (caso.classificacaoEX)
            db().exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET resultado_classificacao = 'EX' WHERE id_historico_abertura_camara = :h"),
                      {num("h", h11)});
        SheetPrintOptions o;
        o.checagem = true;
        o.destino = QStringLiteral("UE");
        const QString pdf = dir.filePath(QStringLiteral("checagem.pdf"));
        const Layout l = gerar(1, o, pdf);
        ASSERT_EQ(l.pages.size(), 1);
        EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextSituacao")), caso.situacoes);
        EXPECT_EQ(textos(l.pages[0], QStringLiteral("ppDBTextQuantidade")), caso.quantidades);
        EXPECT_EQ(l.pages[0].item(QStringLiteral("ppDBTextQtdeTotal"))->text, QStringLiteral("4"));
        // As printed: the count and the destination on the line of their caption.
        const QVector<QVector<Palavra>> paginas = palavrasPdf(pdf);
        ASSERT_EQ(paginas.size(), 1);
        for (int i = 0; i < caso.situacoes.size(); ++i) {
            const QString ultima = caso.situacoes[i].section(QLatin1Char(' '), -1);
            const QString destino = caso.situacoes[i] == aprovadas ? QStringLiteral("UE") : QStringLiteral("MI");
            const QStringList depois = depoisDe(paginas[0], ultima);
            ASSERT_FALSE(depois.isEmpty()) << ultima.toStdString();
            EXPECT_EQ(depois.first(), caso.quantidades[i]) << ultima.toStdString();
            EXPECT_EQ(depois.last(), destino) << ultima.toStdString();
        }
    }
}

// The day's archive only reads: a line with carcasses but no openings that day gets no opening
// and no file, and no row changes. On PostgreSQL it runs under a role that may only read.
TEST_P(DemoPlantSheetReportsTest, ADaysArchiveCreatesNoOpeningAndWritesNoRow)
{
    ZANTO_REQUIRE_DB(base);
    // The demo day: line 1's openings were created by the list; the branch line has carcasses
    // and no opening.
    const QDate dia = TestDb::demoDay();
    const QString filial = QStringLiteral("SELECT COUNT(*) FROM zanto_pec.historico_abertura_camara WHERE id_linha_producao = 3");
    ASSERT_EQ(db().selectValue(filial).toInt(), 0);
    ASSERT_GT(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM zanto_pec.registro_abate WHERE codigo_empresa = 2")).toInt(), 0);
    const QStringList tabelas{QStringLiteral("zanto_pec.historico_abertura_camara"), QStringLiteral("zanto_pec.historico_abertura_camara_item"),
                              QStringLiteral("zanto.clausula_in")};
    const auto linhas = [&] {
        QStringList n;
        for (const QString& t : tabelas) n << t + QLatin1Char(' ') + db().selectValue(QStringLiteral("SELECT COUNT(*) FROM ") + t).toString();
        return n;
    };
    marcar({abertura(11, false)});
    const QStringList antes = linhas();

    const bool pg = GetParam() == TestDb::Backend::Postgres;
    const QString papel = QStringLiteral("arquivo_leitura_%1").arg(QCoreApplication::applicationPid());
    if (pg) {
        base->testDb().native(QStringLiteral("DROP ROLE IF EXISTS %1").arg(papel));
        base->testDb().native(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(papel));
        base->testDb().native(QStringLiteral("GRANT %1 TO CURRENT_USER").arg(papel));
        for (const QString& s : {QStringLiteral("public"), QStringLiteral("zanto"), QStringLiteral("zanto_pec"), QStringLiteral("zanto_pcp"),
                                 QStringLiteral("zanto_mat"), QStringLiteral("zanto_ven"), QStringLiteral("zanto_fis"), QStringLiteral("zanto_rh")}) {
            base->testDb().native(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(s, papel));
            base->testDb().native(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(s, papel));
        }
        // Straight to the server: the session's own SET ROLE is the ERP's role switch.
        ASSERT_TRUE(QSqlQuery(db().sql()).exec(QStringLiteral("SET ROLE %1").arg(papel)));
    }
    const QString pasta = dir.filePath(QStringLiteral("arquivo"));
    QStringList informado;
    QStringList escritos;
    try {
        escritos = ph::DayArchive(dia, pasta).gravar([&](const QString& l) { informado << l; });
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    if (pg) {
        EXPECT_TRUE(QSqlQuery(db().sql()).exec(QStringLiteral("RESET ROLE")));
        base->testDb().native(QStringLiteral("DROP OWNED BY %1").arg(papel));
        base->testDb().native(QStringLiteral("DROP ROLE %1").arg(papel));
    }
    EXPECT_EQ(escritos.size(), 3) << informado.join(u'\n').toStdString();
    EXPECT_TRUE(informado.contains(QStringLiteral("line 3 (Abate Filial): no chamber openings on %1, nothing written").arg(dia.toString(QStringLiteral("dd/MM/yyyy")))))
        << informado.join(u'\n').toStdString();
    for (const QString& arquivo : escritos) EXPECT_FALSE(QFileInfo(arquivo).fileName().startsWith(QLatin1String("line-3-"))) << arquivo.toStdString();
    EXPECT_EQ(linhas(), antes);
    EXPECT_EQ(db().selectValue(filial).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, SheetReportsTest, ZANTO_BACKENDS);
INSTANTIATE_TEST_SUITE_P(Backends, LongSheetReportsTest, ZANTO_BACKENDS);
INSTANTIATE_TEST_SUITE_P(Backends, DemoPlantSheetReportsTest, ZANTO_BACKENDS);

} // namespace
