#include "support/IsolatedWorkFolder.h"
#include "EstacaoTeste.h"
#include "devices/NomePorta.h"
#include "erp/ReferenceDatabase.h"
#include "framework/TF_VerificaSenha.h"
#include "framework/TNumEdit.h"
#include "framework/TSpeedButton.h"
#include "platform/PseudoTerminal.h"
#include "ph/LabelReversalController.h"
#include "ph/ManualWriteOffController.h"
#include "ph/ScaleSelectionController.h"
#include "ph/TF_DigitacaoPHDetalheBaixaManual.h"
#include "ph/TF_DigitacaoPHDetalheBalanca.h"
#include "ph/TF_DigitacaoPHDetalheEstorno.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <optional>

using namespace zanto;
using zanto::ph::LabelReversalController;
using zanto::test::EstacaoTeste;
using zanto::test::TestDb;
using zanto::test::numero;

namespace {

// The operator's boxes are kept, the confirmation answered as told.
class EstornoSemCaixas : public ph::TF_DigitacaoPHDetalheEstorno {
public:
    using TF_DigitacaoPHDetalheEstorno::TF_DigitacaoPHDetalheEstorno;
    QStringList mensagens, inexistentes, perguntas;
    bool resposta = false;

protected:
    void mostrarMensagem(const QString& t) override { mensagens << t; }
    void mostrarEtiquetaInexistente(const QString& t) override { inexistentes << t; }
    bool perguntar(const QString& t) override
    {
        perguntas << t;
        return resposta;
    }
};

class WeighingDialogsTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void SetUp() override { aberto = e.abrir(GetParam()); }
    EstacaoTeste e;
    bool aberto = false;
};

#define REQUIRE_STATION() \
    do { if (!aberto) ZANTO_REQUIRE_DB(e.base); } while (0)

TEST_P(WeighingDialogsTest, ReversalKeysActOnlyWhenTheirButtonCan)
{
    REQUIRE_STATION();
    e.parametro.TipoLeitor = QStringLiteral("L");   // typed codes: the manual entry
    e.pesar(1);
    EstornoSemCaixas d(e);
    d.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_TRUE(d.rdbEntradaManual->isChecked());
    EXPECT_FALSE(d.rdbEntradaLeitor->isEnabled());
    EXPECT_TRUE(d.rdbUltimaPesagem->isChecked());
    EXPECT_EQ(d.lblSerie->text(), QString::number(qint64(e.idRegistro(1))));

    QTest::keyClick(&d, Qt::Key_F3);
    ASSERT_TRUE(d.rdbEtiqueta->isChecked());
    ASSERT_TRUE(d.edtEtiqueta->hasFocus());
    EXPECT_FALSE(d.edtEtiqueta->isReadOnly());
    EXPECT_TRUE(d.lblSerie->text().isEmpty());
    QTest::keyClicks(d.edtEtiqueta, e.codigo(0));   // a half not weighed
    QTest::keyClick(d.edtEtiqueta, Qt::Key_Return);
    EXPECT_EQ(d.inexistentes, QStringList{QStringLiteral("Número de Etiqueta inexistente!")});
    EXPECT_FALSE(d.SpeedButton2->isEnabled());
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.perguntas.isEmpty());

    d.edtEtiqueta->selectAll();
    QTest::keyClicks(d.edtEtiqueta, e.codigo(1));
    QTest::keyClick(d.edtEtiqueta, Qt::Key_Return);
    ASSERT_TRUE(d.SpeedButton2->isEnabled());
    EXPECT_EQ(d.lblSerie->text(), QString::number(qint64(e.idRegistro(1))));
    // F8 and its button do nothing.
    QTest::keyClick(&d, Qt::Key_F8);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.perguntas.isEmpty());
    EXPECT_TRUE(d.mensagens.isEmpty());

    d.resposta = true;
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_EQ(d.perguntas, QStringList{QStringLiteral("Confirma o estorno da Etiqueta Informada?")});
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.estornado());
    EXPECT_EQ(d.mensagens, QStringList{QStringLiteral("Estorno de Etiqueta realizado com sucesso!")});
    EXPECT_EQ(e.quartos(1), 0);
    e.q().cancel();
}

TEST_P(WeighingDialogsTest, ReversalAnsweredNoClosesWithOkAndReversesNothing)
{
    REQUIRE_STATION();
    e.parametro.TipoLeitor = QStringLiteral("T");   // no serial reader: nothing opened
    e.pesar(0);
    EstornoSemCaixas d(e);
    d.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_TRUE(d.rdbEntradaLeitor->isChecked());
    EXPECT_FALSE(d.rdbUltimaPesagem->isChecked());
    EXPECT_FALSE(d.rdbEtiqueta->isChecked());
    EXPECT_TRUE(d.edtEtiqueta->isReadOnly());
    EXPECT_FALSE(d.ComPortLeitor->isOpen());
    QTest::keyClick(&d, Qt::Key_F2);
    EXPECT_TRUE(d.rdbUltimaPesagem->isChecked());
    ASSERT_TRUE(d.SpeedButton2->isEnabled());
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_EQ(d.perguntas, QStringList{QStringLiteral("Confirma o estorno da Última Pesagem?")});
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.estornado());
    EXPECT_EQ(e.quartos(0), 3);
}

TEST_P(WeighingDialogsTest, ARefusedReversalIsReportedAndTheDialogStays)
{
    REQUIRE_STATION();
    e.parametro.TipoLeitor = QStringLiteral("T");
    e.pesar(0);
    test::ErrosCapturados erros;
    EstornoSemCaixas d(e);
    d.resposta = true;
    d.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    ASSERT_TRUE(d.SpeedButton2->isEnabled());
    // Shipped while the dialog was open: the ERP refuses.
    e.db().exec(QStringLiteral("UPDATE zanto_pcp.lote_entrada SET expedido = 1"));
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_EQ(erros.mensagens.size(), 1);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.estornado());
    EXPECT_TRUE(d.mensagens.isEmpty());
    EXPECT_EQ(e.quartos(0), 3);
    d.SpeedButton1->click();
}

TEST_P(WeighingDialogsTest, ReversalF4Cancels)
{
    REQUIRE_STATION();
    e.parametro.TipoLeitor = QStringLiteral("T");
    EstornoSemCaixas d(e);
    d.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClick(&d, Qt::Key_F4);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_P(WeighingDialogsTest, ReversalReadsTagsFromItsOwnSerialReader)
{
    REQUIRE_STATION();
    test::IsolatedWorkFolder pasta;
    platform::PseudoTerminal pty;
    ASSERT_TRUE(pty.abrir()) << pty.erro().toStdString();
    e.parametro.TipoLeitor = QStringLiteral("S");
    e.parametro.PortaComunicacaoLeitor = pty.caminhoEscravo();
    e.parametro.BitsSegundosLeitor = 9600;
    e.parametro.BitsDadosLeitor = 8;
    e.parametro.BitsParadaLeitor = 1;
    e.parametro.StringFimLeitor = QStringLiteral("\r");
    e.pesar(0);
    e.pesar(3);
    EstornoSemCaixas d(e);
    d.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    ASSERT_TRUE(d.ComPortLeitor->isOpen());
    EXPECT_EQ(d.controle()->idRegistroAbate(), e.idRegistro(3));

    // With the reader entry the code is only shown.
    pty.escrever((e.codigo(0) + QStringLiteral("\r")).toLatin1());
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.edtEtiqueta->text() == e.codigo(0); }));
    EXPECT_EQ(d.CodBarra, e.codigo(0));
    EXPECT_EQ(d.controle()->idRegistroAbate(), e.idRegistro(3));

    // With the manual entry it is looked up.
    d.rdbEntradaManual->click();
    ASSERT_EQ(d.controle()->entrada(), LabelReversalController::Entrada::Manual);
    pty.escrever((QStringLiteral("  ") + e.codigo(0) + QStringLiteral("\r")).toLatin1());
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.controle()->idRegistroAbate() == e.idRegistro(0); }));
    EXPECT_EQ(d.lblSerie->text(), QString::number(qint64(e.idRegistro(0))));
    EXPECT_TRUE(d.SpeedButton2->isEnabled());

    d.SpeedButton1->click();
    EXPECT_FALSE(d.ComPortLeitor->isOpen());
}

// --- write-off ----------------------------------------------------------------------------------

class BaixaSemCaixas : public ph::TF_DigitacaoPHDetalheBaixaManual {
public:
    using TF_DigitacaoPHDetalheBaixaManual::TF_DigitacaoPHDetalheBaixaManual;
    QStringList mensagens;
    bool resposta = true;

protected:
    void mostrarMensagem(const QString& t, int) override { mensagens << t; }
    bool perguntar(const QString&) override { return resposta; }
};

TEST_P(WeighingDialogsTest, WriteOffRefusalsPutTheFocusOnTheFieldToMend)
{
    REQUIRE_STATION();
    e.c->alternarSelecionado(0);
    BaixaSemCaixas d(e);
    d.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // "&Ok" comes before "&Cancelar".
    EXPECT_LT(d.btnConfirmar->x(), d.B_Sair->x());
    EXPECT_EQ(d.B_Sair->text(), QStringLiteral("&Cancelar"));

    d.edtPercQuebra->setValue(5);
    d.btnConfirmar->click();
    EXPECT_EQ(d.mensagens, QStringList{QStringLiteral("É Necessário Informar uma Justificativa!")});
    EXPECT_TRUE(d.edtJustificativa->hasFocus());
    EXPECT_TRUE(d.isVisible());

    QTest::keyClicks(d.edtJustificativa, QStringLiteral("Balanca parada"));
    d.edtPercQuebra->setValue(95);
    d.btnConfirmar->click();
    EXPECT_EQ(d.mensagens.last(), QStringLiteral("É Necessário Informar a Quebra entre os percentuais de 0 a 90!"));
    EXPECT_TRUE(d.edtPercQuebra->hasFocus());
    EXPECT_TRUE(d.isVisible());

    d.edtPercQuebra->setValue(5);
    d.btnConfirmar->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.baixaExecutada());
    EXPECT_EQ(d.progressBar->value(), 1);
    EXPECT_EQ(e.gravado(e.idItem(0), "justificativa").toString(), QStringLiteral("Balanca parada"));
    EXPECT_EQ(e.quartos(0), 3);
}

// The command: the password, then the right, then the dialog.
TEST_P(WeighingDialogsTest, WriteOffCommandChecksThePasswordAndTheRight)
{
    REQUIRE_STATION();
    // Roles belong to the whole server: a name of its own per run.
    const QString usuario = QStringLiteral("BX_") + QUuid::createUuid().toString(QUuid::Id128).left(10).toUpper();
    erp::UserRights direitos;
    direitos.companies = {};
    erp::ReferenceDatabase::addUser(e.db(), usuario, QStringLiteral("segredo"), direitos);
    auto entrar = [&] {
        test::quandoModal<framework::TF_VerificaSenha>([&](framework::TF_VerificaSenha* s) {
            s->Usuario->setText(usuario.toLower());
            s->Senha->setText(QStringLiteral("segredo"));
            s->SpeedButton2->click();
        });
    };

    // The chain ends through its callback, told whether the dialog was shown.
    std::optional<bool> fim;
    auto comando = [&] {
        fim.reset();
        ph::TF_DigitacaoPHDetalheBaixaManual::btnBaixarCarcacaClick(e, nullptr, [&](bool mostrado) { fim = mostrado; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return fim.has_value(); }, 15000));
        return fim.value_or(false);
    };

    // Cancelled: nothing else is asked.
    test::quandoModal<framework::TF_VerificaSenha>([](framework::TF_VerificaSenha* s) { s->SpeedButton1->click(); });
    EXPECT_FALSE(comando());

    // Proven but without the right.
    entrar();
    QString texto;
    test::responderMensagem(QMessageBox::Ok, &texto);
    EXPECT_FALSE(comando());
    EXPECT_EQ(texto, QStringLiteral("Usuário sem permissão para esta operação!"));

    // With the right the dialog opens, and the chain ends only when it closes.
    e.base->testDb().native(QStringLiteral("INSERT INTO zanto_rh.funcionario (id_funcionario, id_entidade, username, permite_baixa_carcaca_manual) "
                                           "SELECT 9902, MIN(id_entidade), '%1', 1 FROM zanto_ven.entidade").arg(usuario));
    entrar();
    bool mostrado = false;
    test::quandoModal<ph::TF_DigitacaoPHDetalheBaixaManual>([&](ph::TF_DigitacaoPHDetalheBaixaManual* d) {
        mostrado = true;
        EXPECT_FALSE(fim.has_value());
        d->B_Sair->click();
    });
    EXPECT_TRUE(comando());
    EXPECT_TRUE(mostrado);
}

// --- scale choice --------------------------------------------------------------------------------

class ScaleChoiceTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void SetUp() override
    {
        base = test::BaseFramework::criar(GetParam());
        if (!base) return;
        lista = std::make_unique<db::Query>(db::kDataBase);
        lista->sql() << QStringLiteral("SELECT 3 id_parametro_balanca_item, 'Balança Piso' nome_modelo_balanca FROM dual")
                     << QStringLiteral("UNION ALL SELECT 5, NULL FROM dual")
                     << QStringLiteral("UNION ALL SELECT 8, 'Balança Trilho' FROM dual")
                     << QStringLiteral("ORDER BY 1");
        lista->open();
    }
    // Shows the dialog for the key in use; the file receives what `gravados` collects.
    std::unique_ptr<ph::TF_DigitacaoPHDetalheBalanca> mostrar(const QString& balanca)
    {
        auto d = std::make_unique<ph::TF_DigitacaoPHDetalheBalanca>(lista.get(), balanca, [this](const QString& b) { gravados << b; });
        d->open();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return d;
    }
    std::unique_ptr<test::BaseFramework> base;
    std::unique_ptr<db::Query> lista;
    QStringList gravados;
};

TEST_P(ScaleChoiceTest, ShowsTheScaleInUseAndClosingWritesItBack)
{
    ZANTO_REQUIRE_DB(base);
    auto d = mostrar(QStringLiteral("8"));
    EXPECT_EQ(d->cmbBalancas->count(), 3);
    EXPECT_EQ(d->cmbBalancas->currentIndex(), 2);
    EXPECT_EQ(d->cmbBalancas->currentText(), QStringLiteral("Balança Trilho"));
    EXPECT_EQ(lista->currentRow(), 2);
    // An item without a model is an empty line.
    EXPECT_EQ(d->cmbBalancas->itemText(1), QString());
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(gravados, QStringList{QStringLiteral("8")});
    EXPECT_EQ(d->balanca(), QStringLiteral("8"));
}

TEST_P(ScaleChoiceTest, ChoosingAScaleSetsTheKey)
{
    ZANTO_REQUIRE_DB(base);
    auto d = mostrar(QStringLiteral("3"));
    ASSERT_EQ(d->cmbBalancas->currentIndex(), 0);
    d->cmbBalancas->setFocus();
    QTest::keyClick(d->cmbBalancas, Qt::Key_Down);
    EXPECT_EQ(d->balanca(), QStringLiteral("5"));
    EXPECT_EQ(lista->currentRow(), 1);
    d->B_Sair->click();
    EXPECT_EQ(gravados, QStringList{QStringLiteral("5")});
}

TEST_P(ScaleChoiceTest, AStaleKeyStaysUntilAScaleIsChosen)
{
    ZANTO_REQUIRE_DB(base);
    lista->moveTo(1);
    auto d = mostrar(QStringLiteral("99"));
    // The list stays where it stood.
    EXPECT_EQ(d->cmbBalancas->currentIndex(), 1);
    EXPECT_EQ(d->balanca(), QStringLiteral("99"));
    d->B_Sair->click();
    EXPECT_EQ(gravados, QStringList{QStringLiteral("99")});

    ph::ScaleSelectionController c(lista.get(), QStringLiteral("99"));
    lista->first();
    EXPECT_EQ(c.posicionar(), 0);
    c.escolher(2);
    EXPECT_EQ(c.balanca(), QStringLiteral("8"));
    c.escolher(7);   // outside the list: nothing changes
    EXPECT_EQ(c.balanca(), QStringLiteral("8"));
    EXPECT_EQ(ph::ScaleSelectionController::chave(QVariant(3.0)), QStringLiteral("3"));
    EXPECT_EQ(ph::ScaleSelectionController::chave(QVariant()), QString());
}

INSTANTIATE_TEST_SUITE_P(Backends, WeighingDialogsTest, ZANTO_BACKENDS);
INSTANTIATE_TEST_SUITE_P(Backends, ScaleChoiceTest, ZANTO_BACKENDS);

} // namespace
