#include "FrameworkTestSupport.h"
#include "support/IsolatedWorkFolder.h"
#include "EstacaoTeste.h"
#include "devices/DeviceLink.h"
#include "devices/NomePorta.h"
#include "erp/ReferenceDatabase.h"
#include "framework/TF_ImpressaoEtiquetasMensagem.h"
#include "framework/TF_MensagemPadrao.h"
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
#include "ph/TagCode.h"
#include "ph/WeighingController.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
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

// The operator's messages are kept instead of shown.
class EstornoSemCaixas : public ph::TF_DigitacaoPHDetalheEstorno {
public:
    using TF_DigitacaoPHDetalheEstorno::TF_DigitacaoPHDetalheEstorno;
    QStringList mensagens;

protected:
    void mostrarMensagem(const QString& t, module::MessageKind) override { mensagens << t; }
};

// The reversal's question, naming the half by the lot, sequence and band the grid shows.
QString perguntaEstorno(EstacaoTeste& e, const char* qual, int row)
{
    return QStringLiteral("Confirma o estorno da %1, Lote/Sequência/Banda %2?")
        .arg(QString::fromUtf8(qual), e.item(row, "LOTE_SEQ_BANDA").toString().trimmed());
}

// Runs `acao`, which asks a Yes/No question, and answers it with `botao`; returns the question.
// The box opens with open(): `acao` returns while it is still open and the dialog goes on from
// the answer.
QString responderPergunta(const std::function<void()>& acao, QMessageBox::StandardButton botao)
{
    struct Estado {
        QString texto;
        bool respondida = false;
        Qt::WindowModality modalidade = Qt::NonModal;
    };
    auto estado = std::make_shared<Estado>();
    test::quandoModal<QMessageBox>([estado, botao](QMessageBox* m) {
        estado->texto = m->text();
        estado->modalidade = m->windowModality();
        estado->respondida = true;
        if (QAbstractButton* b = m->button(botao))
            b->click();
        else
            m->reject();
    });
    acao();
    EXPECT_FALSE(estado->respondida) << "the question waited in a loop of its own";
    EXPECT_TRUE(QTest::qWaitFor([estado] { return estado->respondida; }, 10000));
    EXPECT_EQ(estado->modalidade, Qt::WindowModal);
    return estado->texto;
}

// No question box of the dialog is open.
bool semPergunta(QWidget& d)
{
    for (QMessageBox* m : d.findChildren<QMessageBox*>())
        if (m->isVisible()) return false;
    return true;
}

// The operator message open over the dialog, if any.
framework::TF_MensagemPadrao* mensagemAberta(QWidget& d)
{
    for (auto* m : d.findChildren<framework::TF_MensagemPadrao*>())
        if (m->isVisible()) return m;
    return nullptr;
}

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
    // The label box opens over the dialog with open(), only its OK button shown.
    framework::TF_ImpressaoEtiquetasMensagem* caixa = d.F_ImpressaoEtiquetasMensagem;
    ASSERT_TRUE(caixa->isVisible());
    EXPECT_EQ(caixa->windowModality(), Qt::WindowModal);
    EXPECT_EQ(caixa->Panel1->text(), QStringLiteral("Número de Etiqueta inexistente!"));
    EXPECT_TRUE(caixa->SpeedButton1->isVisible());
    EXPECT_FALSE(caixa->SpeedButton2->isVisible());
    EXPECT_FALSE(caixa->SpeedButton3->isVisible());
    EXPECT_FALSE(d.SpeedButton2->isEnabled());
    caixa->SpeedButton1->click();
    EXPECT_FALSE(caixa->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(semPergunta(d));

    d.edtEtiqueta->selectAll();
    QTest::keyClicks(d.edtEtiqueta, e.codigo(1));
    QTest::keyClick(d.edtEtiqueta, Qt::Key_Return);
    ASSERT_TRUE(d.SpeedButton2->isEnabled());
    EXPECT_EQ(d.lblSerie->text(), QString::number(qint64(e.idRegistro(1))));
    // F8 and its button do nothing.
    QTest::keyClick(&d, Qt::Key_F8);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(semPergunta(d));
    EXPECT_TRUE(d.mensagens.isEmpty());

    EXPECT_EQ(responderPergunta([&] { QTest::keyClick(&d, Qt::Key_F5); }, QMessageBox::Yes), perguntaEstorno(e, "Etiqueta Informada", 1));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.estornado());
    EXPECT_EQ(d.mensagens, QStringList{QStringLiteral("Estorno de Etiqueta realizado com sucesso!")});
    EXPECT_EQ(e.quartos(1), 0);
    e.q().cancel();
}

// The operator message opens over the dialog with open(): the dialog ends only once the
// operator has closed it.
TEST_P(WeighingDialogsTest, ReversalEndsOnceItsMessageIsClosed)
{
    REQUIRE_STATION();
    e.parametro.TipoLeitor = QStringLiteral("L");
    e.pesar(1);
    ph::TF_DigitacaoPHDetalheEstorno d(e);
    d.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    ASSERT_TRUE(d.rdbUltimaPesagem->isChecked());
    ASSERT_TRUE(d.SpeedButton2->isEnabled());
    responderPergunta([&] { QTest::keyClick(&d, Qt::Key_F5); }, QMessageBox::Yes);
    framework::TF_MensagemPadrao* m = mensagemAberta(d);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowModality(), Qt::WindowModal);
    EXPECT_EQ(m->lblMsg->text(), QStringLiteral("Estorno de Etiqueta realizado com sucesso!"));
    EXPECT_EQ(m->kind(), module::MessageKind::Success);
    EXPECT_TRUE(d.controle()->aguardandoOperador());
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.estornado());
    EXPECT_EQ(e.quartos(1), 0);
    m->btnOk->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.controle()->aguardandoOperador());
}

// The write-off's messages open with open(), one at a time; a refusal keeps the dialog, and a
// finished write-off closes it once its message is closed.
TEST_P(WeighingDialogsTest, WriteOffMessagesOpenWithoutALoopOfTheirOwn)
{
    REQUIRE_STATION();
    ph::TF_DigitacaoPHDetalheBaixaManual d(e);
    d.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.edtPercQuebra->setValue(5);
    responderPergunta([&] { d.btnConfirmar->click(); }, QMessageBox::Yes);
    framework::TF_MensagemPadrao* m = mensagemAberta(d);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowModality(), Qt::WindowModal);
    EXPECT_EQ(m->lblMsg->text(), QStringLiteral("É Necessário Informar uma Justificativa!"));
    m->btnOk->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(mensagemAberta(d), nullptr);

    // Nothing marked: said, then the dialog ends.
    d.edtJustificativa->setPlainText(QStringLiteral("Balanca parada"));
    responderPergunta([&] { d.btnConfirmar->click(); }, QMessageBox::Yes);
    m = mensagemAberta(d);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->lblMsg->text(), QStringLiteral("É Necessário Selecionar os Registros para a Baixa!"));
    EXPECT_TRUE(d.isVisible());
    m->btnOk->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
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
    EXPECT_EQ(e.donoLeitor, nullptr);
    QTest::keyClick(&d, Qt::Key_F2);
    EXPECT_TRUE(d.rdbUltimaPesagem->isChecked());
    ASSERT_TRUE(d.SpeedButton2->isEnabled());
    EXPECT_EQ(responderPergunta([&] { QTest::keyClick(&d, Qt::Key_F5); }, QMessageBox::No), perguntaEstorno(e, "Última Pesagem", 0));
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
    d.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    ASSERT_TRUE(d.SpeedButton2->isEnabled());
    // Shipped while the dialog was open: the ERP refuses.
    e.db().exec(QStringLiteral("UPDATE zanto_pcp.lote_entrada SET expedido = 1"));
    responderPergunta([&] { QTest::keyClick(&d, Qt::Key_F5); }, QMessageBox::Yes);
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

// The weighing side of the test station with a tag reader on a pseudo-terminal (behind a link of
// its own, so that the device can go away and come back at the same path) and the weighing
// open: the station the entry form holds while a dialog is open.
class EstacaoComLeitor {
public:
    std::unique_ptr<ph::WeighingController> w;

    bool abrir(EstacaoTeste& e)
    {
        if (!m_pty->abrir() || !m_pasta.isValid()) return false;
        m_caminho = m_pasta.filePath(QStringLiteral("ttyLeitor"));
        if (!QFile::link(m_pty->caminhoEscravo(), m_caminho)) return false;
        w = std::make_unique<ph::WeighingController>(e.c.get());
        w->configurar(e.lista->Q_LinhaProducao->fieldByName(QStringLiteral("codigo_empresa")).value(), e.lista->empresaLinha(),
                      QStringLiteral("TESTE"), false);
        auto& p = w->parametro;
        p.TipoLeitor = QStringLiteral("S");
        p.PortaComunicacaoLeitor = m_caminho;
        p.BitsSegundosLeitor = 9600;
        p.BitsDadosLeitor = 8;
        p.BitsParadaLeitor = 1;
        w->ComPortLeitor->setRetryDelays(20, 100);
        if (!w->ativarLeitor() || !w->ComPortLeitor->isOpen()) return false;
        w->btnAbrirPesagemClick();
        return w->maquina.aberta();
    }
    // Holds the station while the dialog is open, as the entry form does.
    void segurar(QDialog& d)
    {
        w->suspender();
        QObject::connect(&d, &QDialog::finished, w.get(), [this] { w->retomar(); });
    }
    void enviar(const QString& codigo) { m_pty->escrever((codigo + QStringLiteral("\r\n")).toLatin1()); }
    void escreverParte(const QByteArray& parte) { m_pty->escrever(parte); }
    // The reader goes away, and its path with it; then it comes back at the same path.
    void desligar()
    {
        m_pty.reset();
        QFile::remove(m_caminho);
    }
    bool religar()
    {
        m_pty = std::make_unique<platform::PseudoTerminal>();
        return m_pty->abrir() && QFile::link(m_pty->caminhoEscravo(), m_caminho);
    }

private:
    test::IsolatedWorkFolder m_trabalho;   // PORT.INI of the reader's closing
    QTemporaryDir m_pasta;
    QString m_caminho;
    std::unique_ptr<platform::PseudoTerminal> m_pty = std::make_unique<platform::PseudoTerminal>();
};

// The tag a reader sends for a row's half.
QString etiqueta(EstacaoTeste& e, int row) { return ph::TagCode::format(e.idRegistro(row), e.banda(row)); }

#define REQUIRE_READER(s) \
    do { if (!(s).abrir(e)) GTEST_SKIP() << "no pseudo-terminal reader"; } while (0)

// The reversal reads tags through the station's own reader link, which stays open; none of them
// reaches the weighing, and once the dialog is over the next tag is weighed again.
TEST_P(WeighingDialogsTest, ReversalReadsTagsThroughTheStationsReader)
{
    REQUIRE_STATION();
    e.pesar(0);
    e.pesar(3);
    EstacaoComLeitor s;
    REQUIRE_READER(s);
    {
        EstornoSemCaixas d(*s.w);
        s.segurar(d);
        d.open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_TRUE(s.w->ComPortLeitor->isOpen());
        EXPECT_TRUE(s.w->ComPortLeitor->isUp());
        EXPECT_EQ(d.controle()->idRegistroAbate(), e.idRegistro(3));

        // With the reader entry the code is only shown.
        s.enviar(etiqueta(e, 0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.edtEtiqueta->text() == etiqueta(e, 0); }, 5000));
        EXPECT_EQ(d.CodBarra, etiqueta(e, 0));
        EXPECT_EQ(d.controle()->idRegistroAbate(), e.idRegistro(3));

        // With the manual entry it is looked up.
        d.rdbEntradaManual->click();
        ASSERT_EQ(d.controle()->entrada(), LabelReversalController::Entrada::Manual);
        s.enviar(QStringLiteral("  ") + etiqueta(e, 0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.controle()->idRegistroAbate() == e.idRegistro(0); }, 5000));
        EXPECT_EQ(d.lblSerie->text(), QString::number(qint64(e.idRegistro(0))));
        EXPECT_TRUE(d.SpeedButton2->isEnabled());
        EXPECT_TRUE(s.w->ComPortLeitor->isOpen());
        EXPECT_FALSE(s.w->maquina.leuEtiqueta);

        d.SpeedButton1->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_FALSE(s.w->maquina.estorno);
    EXPECT_TRUE(s.w->ComPortLeitor->isOpen());
    s.enviar(etiqueta(e, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.w->maquina.leuEtiqueta; }, 5000));
    EXPECT_EQ(e.q().currentRow(), 1);
}

// However the dialog ends, the reader goes back to the station: OK answered either way, Cancel,
// a reversal the ERP refuses (the dialog stays and reads on) then Cancel, or the dialog taken
// down while open (the station, still held, loses the tag until it is resumed).
struct CasoFim {
    const char* nome;
    // Ends the dialog; false when the station still has to be resumed by hand.
    std::function<bool(EstacaoTeste&, EstacaoComLeitor&, std::unique_ptr<EstornoSemCaixas>&)> terminar;
};
void PrintTo(const CasoFim& c, std::ostream* os) { *os << c.nome; }

class ReversalEndTest : public ::testing::TestWithParam<std::tuple<TestDb::Backend, CasoFim>> {};

TEST_P(ReversalEndTest, GivesTheReaderBackToTheStation)
{
    EstacaoTeste e;
    if (!e.abrir(std::get<0>(GetParam()))) ZANTO_REQUIRE_DB(e.base);
    test::ErrosCapturados erros;
    e.pesar(0);
    EstacaoComLeitor s;
    REQUIRE_READER(s);
    auto d = std::make_unique<EstornoSemCaixas>(*s.w);
    s.segurar(*d);
    d->open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    ASSERT_TRUE(s.w->ComPortLeitor->isOpen());
    s.enviar(etiqueta(e, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->CodBarra == etiqueta(e, 2); }, 5000));

    const bool retomada = std::get<1>(GetParam()).terminar(e, s, d);
    const QString ultimo = d ? d->CodBarra : QString();
    if (d) EXPECT_FALSE(d->isVisible());
    QSignalSpy pacotes(s.w->ComPortLeitor, &devices::DeviceLink::packet);
    if (!retomada) {
        s.enviar(etiqueta(e, 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return pacotes.count() == 1; }, 5000));
        EXPECT_FALSE(s.w->maquina.leuEtiqueta);
        s.w->retomar();
    }
    s.enviar(etiqueta(e, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.w->maquina.leuEtiqueta; }, 5000));
    EXPECT_EQ(e.q().currentRow(), 1);
    // Nothing more reached the dialog.
    if (d) EXPECT_EQ(d->CodBarra, ultimo);
}

const CasoFim kFins[] = {
    {"OkAnsweredYes",
     [](EstacaoTeste& e, EstacaoComLeitor&, std::unique_ptr<EstornoSemCaixas>& d) {
         responderPergunta([&] { d->SpeedButton2->click(); }, QMessageBox::Yes);
         EXPECT_TRUE(d->estornado());
         EXPECT_EQ(e.quartos(0), 0);
         e.q().cancel();
         return true;
     }},
    {"OkAnsweredNo",
     [](EstacaoTeste& e, EstacaoComLeitor&, std::unique_ptr<EstornoSemCaixas>& d) {
         responderPergunta([&] { d->SpeedButton2->click(); }, QMessageBox::No);
         EXPECT_FALSE(d->estornado());
         EXPECT_EQ(e.quartos(0), 3);
         return true;
     }},
    {"Cancel",
     [](EstacaoTeste&, EstacaoComLeitor&, std::unique_ptr<EstornoSemCaixas>& d) {
         QTest::keyClick(d.get(), Qt::Key_F4);
         return true;
     }},
    {"RefusedThenCancel",
     [](EstacaoTeste& e, EstacaoComLeitor& s, std::unique_ptr<EstornoSemCaixas>& d) {
         e.db().exec(QStringLiteral("UPDATE zanto_pcp.lote_entrada SET expedido = 1"));
         responderPergunta([&] { d->SpeedButton2->click(); }, QMessageBox::Yes);
         EXPECT_TRUE(d->isVisible());
         EXPECT_EQ(e.quartos(0), 3);
         // Still its reader.
         s.enviar(etiqueta(e, 3));
         EXPECT_TRUE(QTest::qWaitFor([&] { return d->CodBarra == etiqueta(e, 3); }, 5000));
         EXPECT_FALSE(s.w->maquina.leuEtiqueta);
         d->SpeedButton1->click();
         return true;
     }},
    {"TakenDownWhileOpen",
     [](EstacaoTeste&, EstacaoComLeitor&, std::unique_ptr<EstornoSemCaixas>& d) {
         d.reset();
         return false;
     }},
};

INSTANTIATE_TEST_SUITE_P(Casos, ReversalEndTest,
                         ::testing::Combine(::testing::Values(TestDb::Backend::Sqlite, TestDb::Backend::Postgres), ::testing::ValuesIn(kFins)),
                         [](const auto& i) {
                             return std::string(std::get<0>(i.param) == TestDb::Backend::Sqlite ? "Sqlite_" : "Postgres_") + std::get<1>(i.param).nome;
                         });

// The reader goes away while the dialog reads it, a code half sent: neither the loss nor the
// half code is a reading. Back at the same path, the station's link reopens and the dialog
// reads through it again.
TEST_P(WeighingDialogsTest, ALostReaderLinkDuringTheReversalIsNoReading)
{
    REQUIRE_STATION();
    e.pesar(0);
    e.pesar(3);
    EstacaoComLeitor s;
    REQUIRE_READER(s);
    EstornoSemCaixas d(*s.w);
    s.segurar(d);
    d.rdbEntradaManual->setChecked(true);
    d.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.rdbEntradaManual->click();
    ASSERT_EQ(d.controle()->entrada(), LabelReversalController::Entrada::Manual);
    ASSERT_EQ(d.controle()->idRegistroAbate(), e.idRegistro(3));
    QSignalSpy pacotes(s.w->ComPortLeitor, &devices::DeviceLink::packet);

    s.escreverParte(etiqueta(e, 0).left(9).toLatin1());
    QTest::qWait(50);
    s.desligar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.w->ComPortLeitor->isUp(); }, 5000));
    QTest::qWait(200);   // attempts on a path that leads nowhere
    EXPECT_EQ(pacotes.count(), 0);
    EXPECT_TRUE(d.CodBarra.isEmpty());
    EXPECT_TRUE(d.mensagens.isEmpty());
    EXPECT_FALSE(d.F_ImpressaoEtiquetasMensagem->isVisible());
    EXPECT_EQ(d.controle()->idRegistroAbate(), e.idRegistro(3));
    EXPECT_TRUE(d.SpeedButton2->isEnabled());

    ASSERT_TRUE(s.religar());
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.w->ComPortLeitor->isUp(); }, 5000));
    s.enviar(etiqueta(e, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.controle()->idRegistroAbate() == e.idRegistro(0); }, 5000));
    EXPECT_EQ(pacotes.count(), 1);
    EXPECT_EQ(d.CodBarra, etiqueta(e, 0));
    EXPECT_FALSE(s.w->maquina.leuEtiqueta);
    d.SpeedButton1->click();
}

// While the label box or the question waits for the operator, a code from the reader is dropped:
// the label answered for stays the one shown. Once the box is closed codes are read again.
TEST_P(WeighingDialogsTest, ACodeReadWhileABoxWaitsForTheOperatorIsDropped)
{
    REQUIRE_STATION();
    e.pesar(0);
    e.pesar(3);
    EstacaoComLeitor s;
    REQUIRE_READER(s);
    EstornoSemCaixas d(*s.w);
    s.segurar(d);
    d.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.rdbEntradaManual->click();
    QTest::keyClick(&d, Qt::Key_F3);
    ASSERT_TRUE(d.edtEtiqueta->hasFocus());
    QSignalSpy pacotes(s.w->ComPortLeitor, &devices::DeviceLink::packet);

    // The label box.
    QTest::keyClicks(d.edtEtiqueta, e.codigo(1));   // a half not weighed
    QTest::keyClick(d.edtEtiqueta, Qt::Key_Return);
    ASSERT_TRUE(d.F_ImpressaoEtiquetasMensagem->isVisible());
    s.enviar(etiqueta(e, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pacotes.count() == 1; }, 5000));
    EXPECT_TRUE(d.CodBarra.isEmpty());
    EXPECT_FALSE(d.SpeedButton2->isEnabled());
    d.F_ImpressaoEtiquetasMensagem->SpeedButton1->click();
    s.enviar(etiqueta(e, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.controle()->idRegistroAbate() == e.idRegistro(0); }, 5000));
    ASSERT_TRUE(d.SpeedButton2->isEnabled());

    // The question.
    d.SpeedButton2->click();
    QMessageBox* pergunta = nullptr;
    for (QMessageBox* m : d.findChildren<QMessageBox*>())
        if (m->isVisible()) pergunta = m;
    ASSERT_NE(pergunta, nullptr);
    s.enviar(etiqueta(e, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pacotes.count() == 3; }, 5000));
    EXPECT_EQ(d.CodBarra, etiqueta(e, 0));
    EXPECT_EQ(d.controle()->idRegistroAbate(), e.idRegistro(0));
    pergunta->button(QMessageBox::Yes)->click();
    EXPECT_TRUE(d.estornado());
    EXPECT_EQ(e.quartos(0), 0);
    EXPECT_EQ(e.quartos(3), 3);
    EXPECT_FALSE(s.w->maquina.leuEtiqueta);
    e.q().cancel();
}

// --- write-off ----------------------------------------------------------------------------------

class BaixaSemCaixas : public ph::TF_DigitacaoPHDetalheBaixaManual {
public:
    using TF_DigitacaoPHDetalheBaixaManual::TF_DigitacaoPHDetalheBaixaManual;
    QStringList mensagens;

protected:
    void mostrarMensagem(const QString& t, int) override { mensagens << t; }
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

    // Back in the dialog once the question is gone (the offscreen platform activates no window
    // by itself).
    auto temFoco = [&d](QWidget* w) {
        d.activateWindow();
        return QTest::qWaitForWindowActive(&d) && w->hasFocus();
    };

    // No does nothing.
    d.edtPercQuebra->setValue(5);
    EXPECT_EQ(responderPergunta([&] { d.btnConfirmar->click(); }, QMessageBox::No),
              QStringLiteral("Confirma a atualização dos Pesos Resfriados das carcaças selecionadas?"));
    EXPECT_TRUE(d.mensagens.isEmpty());
    EXPECT_TRUE(d.isVisible());

    responderPergunta([&] { d.btnConfirmar->click(); }, QMessageBox::Yes);
    EXPECT_EQ(d.mensagens, QStringList{QStringLiteral("É Necessário Informar uma Justificativa!")});
    EXPECT_TRUE(temFoco(d.edtJustificativa));
    EXPECT_TRUE(d.isVisible());

    QTest::keyClicks(d.edtJustificativa, QStringLiteral("Balanca parada"));
    d.edtPercQuebra->setValue(95);
    responderPergunta([&] { d.btnConfirmar->click(); }, QMessageBox::Yes);
    EXPECT_EQ(d.mensagens.last(), QStringLiteral("É Necessário Informar a Quebra entre os percentuais de 0 a 90!"));
    EXPECT_TRUE(temFoco(d.edtPercQuebra));
    EXPECT_TRUE(d.isVisible());

    d.edtPercQuebra->setValue(5);
    responderPergunta([&] { d.btnConfirmar->click(); }, QMessageBox::Yes);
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

    // Proven but without the right: the refusal opens with open(), and the chain ends when it
    // is closed.
    entrar();
    QString texto;
    Qt::WindowModality modalidade = Qt::NonModal;
    test::quandoModal<QMessageBox>([&](QMessageBox* m) {
        texto = m->text();
        modalidade = m->windowModality();
        EXPECT_FALSE(fim.has_value());
        m->button(QMessageBox::Ok)->click();
    });
    EXPECT_FALSE(comando());
    EXPECT_EQ(texto, QStringLiteral("Usuário sem permissão para esta operação!"));
    EXPECT_EQ(modalidade, Qt::WindowModal);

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

// A tag the reader sends while the write-off holds the station reaches nothing and is not
// weighed, neither then nor later; once the dialog is over the station weighs again.
TEST_P(WeighingDialogsTest, ATagSentDuringTheWriteOffIsNotWeighed)
{
    REQUIRE_STATION();
    EstacaoComLeitor s;
    REQUIRE_READER(s);
    const double id1 = e.idItem(1);
    QSignalSpy pacotes(s.w->ComPortLeitor, &devices::DeviceLink::packet);
    {
        BaixaSemCaixas d(*s.w);
        s.segurar(d);
        d.open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_TRUE(s.w->ComPortLeitor->isOpen());
        s.enviar(etiqueta(e, 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return pacotes.count() == 1; }, 5000));
        EXPECT_FALSE(s.w->maquina.leuEtiqueta);
        d.B_Sair->click();
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_FALSE(s.w->maquina.estorno);
    // The tag was not kept for later: a stable weight finds no half to confirm.
    s.w->leituraBalanca(121.0, true);
    EXPECT_FALSE(s.w->maquina.confirmavel());
    s.w->btnConfirmaClick();
    EXPECT_TRUE(e.gravado(id1, "peso_liquido").isNull());
    s.enviar(etiqueta(e, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.w->maquina.leuEtiqueta; }, 5000));
    EXPECT_EQ(e.q().currentRow(), 1);
}

// --- scale choice --------------------------------------------------------------------------------

class ScaleChoiceTest : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void SetUp() override
    {
        base = test::BaseFramework::criar(GetParam());
        if (!base) return;
        lista = std::make_unique<db::Query>(db::kDataBase);
        // Two scales of one model told apart by their descriptions, one with neither, one with
        // its model only.
        lista->sql() << QStringLiteral("SELECT 3 id_parametro_balanca_item, 'Simulada 1' nome_modelo_balanca, 'Balança Piso' descricao_item FROM dual")
                     << QStringLiteral("UNION ALL SELECT 5, NULL, NULL FROM dual")
                     << QStringLiteral("UNION ALL SELECT 8, 'Simulada 1', 'Balança Trilho' FROM dual")
                     << QStringLiteral("UNION ALL SELECT 9, 'Simulada 2', NULL FROM dual")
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
    EXPECT_EQ(d->cmbBalancas->count(), 4);
    EXPECT_EQ(d->cmbBalancas->currentIndex(), 2);
    // Each scale by its own description; the model's name when it has none.
    EXPECT_EQ(d->cmbBalancas->currentText(), QStringLiteral("Balança Trilho"));
    EXPECT_EQ(d->cmbBalancas->itemText(0), QStringLiteral("Balança Piso"));
    EXPECT_EQ(d->cmbBalancas->itemText(3), QStringLiteral("Simulada 2"));
    EXPECT_EQ(lista->currentRow(), 2);
    // An item without a description and a model is an empty line.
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
