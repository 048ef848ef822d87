/*
 * Drives the label screens through Qt Test on each database backend: the quarter-and-band dialog
 * the carcass entry opens, with its port list, layout and preview, and the message box the label
 * worker raises. QuarterDialogTest builds on the label station fixture and counts error sounds
 * through the SomErro observer. It opens the dialog the way the carcass entry does and reads back
 * what gravarClausulaIn wrote to zanto.clausula_in. Each case clicks SpeedButton1 or changes check
 * boxes, then checks the dialog's visibility, result, information box or table rows. The last case
 * stands outside the parametrized suite.
 */
#include "labels/EscolhaEtiqueta.h"
#include "labels/TF_MensagemEtiqueta.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "labels/TelaEtiquetas.h"
#include "labels/ZplRenderer.h"

#include "devices/NomePorta.h"
#include "framework/SomErro.h"
#include "db/Query.h"
#include "LabelTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanto;
using namespace zanto::labels;
using framework::SomErro;

namespace {

// Adds an error-sound counter to the station fixture. The observer is installed after the base
// SetUp and removed before the base TearDown.
class QuarterDialogTest : public test::EstacaoEtiquetas {
protected:
    void SetUp() override
    {
        test::EstacaoEtiquetas::SetUp();
        // Each error sound played during the case adds one to sons. The port case expects one
        // sound each time the dialog opens.
        SomErro::setObservador([this](SomErro::Tipo, const QString&) { ++sons; });
    }
    void TearDown() override
    {
        // Removed here because the lambda captures this, and it would dangle once the fixture is
        // destroyed.
        SomErro::setObservador({});
        test::EstacaoEtiquetas::TearDown();
    }
    // Opened as the carcass entry form opens it.
    std::unique_ptr<TF_MensagemEtiqueta> abrir(bool digitacaoPh = true)
    {
        auto d = std::make_unique<TF_MensagemEtiqueta>();
        d->Panel1->setText(QStringLiteral("Selecione a porta da Impressora"));
        d->setMostrarPortas(true);
        // Set before open() so the opened dialog reflects it. With false, the parameter and
        // preview panels stay hidden, as WithoutTheCarcassEntryTheChoicesAreNotShown checks.
        d->p_DigitacaoPH = digitacaoPh;
        d->open();
        // Waiting for exposure makes the visibility checks and mouse clicks act on a shown window.
        // EXPECT is used here because gtest's ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }
    // Returns one column of every clausula_in row under key k as strings, ordered by that column
    // so expected lists compare in a fixed order. In the expected lists, key 1 holds quarter
    // numbers, key 2 band letters, and key 3 a number per band (A with 1, B with 2).
    QStringList chave(int k, const char* coluna)
    {
        db::Query r(db::kDataBase);
        r.sql() << QStringLiteral("SELECT %1 FROM zanto.clausula_in WHERE chave = :k ORDER BY 1").arg(QLatin1String(coluna));
        r.paramByName(QStringLiteral("k")).setAsFloat(k);
        r.open();
        QStringList out;
        for (r.first(); !r.eof(); r.next()) out << r.field(0).asString();
        return out;
    }
    // Error sounds heard since SetUp.
    int sons = 0;
};

// The quarters are checked first, the bands only once a quarter is ticked; the dialog stays
// open after either message.
TEST_P(QuarterDialogTest, OkChecksTheQuartersThenTheBands)
{
    auto d = abrir();
    EXPECT_TRUE(d->pnlParametros->isVisible());
    // All five boxes are cleared, so the first click meets no quarter at all.
    for (QCheckBox* c : {d->chkTraserio, d->chkPontaAgulha, d->chkDianteiro, d->chkBandaA, d->chkBandaB}) c->setChecked(false);
    // With no quarter ticked, the click raises the information box and the dialog stays open.
    QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(d->caixaInformacao);
    EXPECT_EQ(d->caixaInformacao->windowTitle(), QStringLiteral("..::Informação::.."));
    EXPECT_EQ(d->caixaInformacao->text(), QStringLiteral("É necessário informar uma das peças para realizar a impressão!"));
    d->caixaInformacao->close();
    EXPECT_TRUE(d->isVisible());
    // One quarter but still no band, so the click reaches the band check.
    d->chkDianteiro->setChecked(true);
    QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(d->caixaInformacao);
    EXPECT_EQ(d->caixaInformacao->text(), QStringLiteral("É necessário informar uma das bandas para realizar a impressão!"));
    d->caixaInformacao->close();
    EXPECT_TRUE(d->isVisible());
    // With a quarter and a band ticked, the click accepts and hides the dialog.
    d->chkBandaB->setChecked(true);
    QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // Only "Dianteiro" and "B": the key table says so.
    d->escolha().gravarClausulaIn();
    // Dianteiro alone writes 3 under key 1; band B writes B under key 2 and 2 under key 3.
    EXPECT_EQ(chave(1, "numero"), QStringList{QStringLiteral("3")});
    EXPECT_EQ(chave(2, "caracter"), QStringList{QStringLiteral("B")});
    EXPECT_EQ(chave(3, "numero"), QStringList{QStringLiteral("2")});
}

// Everything ticked (as it opens) writes every code; an earlier choice is emptied first.
TEST_P(QuarterDialogTest, TheDefaultChoiceWritesEveryCode)
{
    // A stale row under key 1. The expected list has no 9, so writing clears the key before adding
    // the codes.
    db->exec(QStringLiteral("INSERT INTO zanto.clausula_in (chave, numero) VALUES (1, 9)"));
    auto d = abrir();
    // OK is never clicked: the dialog opens with every box ticked, and escolha() reports that
    // state as it is.
    d->escolha().gravarClausulaIn();
    EXPECT_EQ(chave(1, "numero"), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(chave(2, "caracter"), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(chave(3, "numero"), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

// The port list starts at PRN whatever was chosen before; it offers the fixed ports and then the
// station's own, and nothing can be typed into it.
TEST_P(QuarterDialogTest, PortsStartAtPrnAndOfferTheStationsPorts)
{
    // The station file maps PRN, a lower-case zebra and COM4 to addresses. The list must still
    // start at PRN and end with ZEBRA in upper case after the fixed ports.
    const QString ini = dir.filePath(QStringLiteral("estacao.ini"));
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("ports/PRN"), QStringLiteral("127.0.0.1:9100"));
        s.setValue(QStringLiteral("ports/zebra"), QStringLiteral("10.0.0.7:9100"));
        s.setValue(QStringLiteral("ports/COM4"), QStringLiteral("/dev/ttyUSB0"));
    }
    // Set before the dialog opens so its list is built from this file, and reset at the end so
    // later cases see no station ports.
    devices::NomePorta::definirArquivoEstacao(ini);
    auto d = abrir();
    // Exactly one error sound once the dialog is open.
    EXPECT_EQ(sons, 1);
    EXPECT_TRUE(d->ComboBox1->isVisible());
    EXPECT_FALSE(d->ComboBox1->isEditable());
    EXPECT_EQ(d->ComboBox1->currentText(), QStringLiteral("PRN"));
    QStringList itens;
    for (int i = 0; i < d->ComboBox1->count(); ++i) itens << d->ComboBox1->itemText(i);
    const QStringList esperados = {QStringLiteral("PRN"),  QStringLiteral("TSPRN"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
                                   QStringLiteral("LPT3"), QStringLiteral("COM1"),  QStringLiteral("COM2"), QStringLiteral("COM3"),
                                   QStringLiteral("COM4"), QStringLiteral("ZEBRA")};
    EXPECT_EQ(itens, esperados);
    // portasEtiqueta must give the same list the combo shows.
    EXPECT_EQ(portasEtiqueta(), esperados);
    for (const QString& p : esperados) EXPECT_TRUE(isLabelPort(p)) << p.toStdString();
    // isLabelPort accepts only the exact listed names; an inner space, lower case, an address, a
    // path or an empty name are all rejected.
    for (const QString& p : {QStringLiteral("LPT 1"), QStringLiteral("lpt1"), QStringLiteral("tsprn"), QStringLiteral("10.0.0.7:9100"),
                             QStringLiteral("/tmp/x.prn"), QString()})
        EXPECT_FALSE(isLabelPort(p)) << p.toStdString();
    // Index 3 is LPT2, counting PRN as 0.
    d->ComboBox1->setCurrentIndex(3);
    EXPECT_EQ(d->escolha().porta, QStringLiteral("LPT2"));
    d->ComboBox1->setFocus();
    // Typing into a non-editable combo can only move the selection by keyboard search. Whatever it
    // lands on must still be a listed port.
    QTest::keyClicks(d->ComboBox1, QStringLiteral("LPT 1"));
    d->ComboBox1->hidePopup();
    EXPECT_TRUE(esperados.contains(d->escolha().porta)) << d->escolha().porta.toStdString();
    QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
    // Reopening after OK resets the selection to PRN and sounds once more.
    d->open();
    EXPECT_EQ(d->ComboBox1->currentText(), QStringLiteral("PRN"));
    EXPECT_EQ(sons, 2);
    devices::NomePorta::definirArquivoEstacao({});
}

// The port list has the designed place and its 27-pixel font, is as big as its names need, and
// the message ends before it.
TEST_P(QuarterDialogTest, ThePortListFitsBesideTheMessage)
{
    auto d = abrir();
    // Seventeen trailing spaces lengthen the message, so the overlap check below covers text
    // longer than the one abrir sets.
    d->Panel1->setText(QStringLiteral("Selecione a porta da Impressora") + QString(17, QLatin1Char(' ')));
    QComboBox* c = d->ComboBox1;
    EXPECT_EQ(c->font().pixelSize(), 27);
    EXPECT_EQ(c->pos(), QPoint(485, 35));
    EXPECT_GE(c->width(), c->sizeHint().width());
    EXPECT_GE(c->height(), c->sizeHint().height());
    // Checked in Panel1's own coordinates, the frame the combo's geometry is given in.
    EXPECT_TRUE(d->Panel1->rect().contains(c->geometry())) << c->geometry().x() << "," << c->geometry().y() << " " << c->width() << "x"
                                                           << c->height() << " in " << d->Panel1->width() << "x" << d->Panel1->height();
    // Where the label draws its text.
    const QRect area = d->Panel1->contentsRect().adjusted(d->Panel1->margin(), d->Panel1->margin(), -d->Panel1->margin(), -d->Panel1->margin());
    // Laid out with the label's font, alignment and word wrap inside its margins, this is the box
    // the text is painted in. It must not reach the combo.
    const QRect texto = QFontMetrics(d->Panel1->font()).boundingRect(area, int(d->Panel1->alignment()) | Qt::TextWordWrap, d->Panel1->text());
    EXPECT_FALSE(texto.intersects(c->geometry())) << texto.right() << " >= " << c->x();
}

// Opened for anything but the carcass entry form: no choices, no checks.
TEST_P(QuarterDialogTest, WithoutTheCarcassEntryTheChoicesAreNotShown)
{
    auto d = abrir(false);
    EXPECT_FALSE(d->pnlParametros->isVisible());
    EXPECT_FALSE(d->pnlPreview->isVisible());
    // Clearing the quarters would fail the quarter check if it ran. Instead the click accepts and
    // no information box appears.
    for (QCheckBox* c : {d->chkTraserio, d->chkPontaAgulha, d->chkDianteiro}) c->setChecked(false);
    QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(d->caixaInformacao);
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

// The preview follows the choice: the label drawn at the given resolution, the text the port
// gets when it is not a label a printer draws, or the reason when there is none.
TEST_P(QuarterDialogTest, ThePreviewFollowsTheChoice)
{
    // The ZPL the preview callback returns while the back quarter stays ticked.
    const QByteArray zpl = "^XA^FO20,20^A0N,40,40^FDDIANTEIRO B^FS^XZ";
    QVector<EscolhaEtiqueta> pedidas;
    auto d = std::make_unique<TF_MensagemEtiqueta>();
    d->setMostrarPortas(true);
    d->p_DigitacaoPH = true;
    // Records each choice it is asked about and answers by the boxes. With band B cleared it
    // returns only a message; with the back quarter cleared, field-list text; otherwise ZPL at 300
    // dpi.
    d->setPreview([&](const EscolhaEtiqueta& e) {
        pedidas << e;
        LabelPreview p;
        p.dpi = 300;
        if (!e.bandaB) p.message = QStringLiteral("Nenhuma Etiqueta a Imprimir para as Peças e Bandas Selecionadas!");
        else if (!e.traseiro) p.text = "Q0700042B\r\nDIANTEIRO 33,5\r\n";
        else p.text = zpl;
        return p;
    });
    // Opening asks for one preview, of the default all-ticked choice.
    d->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    EXPECT_TRUE(d->pnlPreview->isVisible());
    // The shown preview panel makes the dialog taller.
    EXPECT_GT(d->height(), 220);
    ASSERT_EQ(pedidas.size(), 1);
    QList<QImage> esperada;
    // ZplRenderer renders the expected image separately at the same 300 dpi, so the dialog must
    // show exactly that first page.
    ASSERT_TRUE(ZplRenderer(300).render(zpl, &esperada, nullptr));
    EXPECT_EQ(d->previewImage(), esperada.value(0));
    // 300 dpi as dots per metre: 300 / 0.0254 = 11811.02, which the +0.5 rounds to 11811.
    EXPECT_EQ(d->previewImage().dotsPerMeterX(), int(300 / 0.0254 + 0.5));
    EXPECT_FALSE(d->imgPreview->pixmap().isNull());
    // Each box change asks for a new preview. Text replaces the image, so previewImage becomes
    // null.
    d->chkTraserio->setChecked(false);
    EXPECT_TRUE(d->previewImage().isNull());
    // The text's trailing line break is not shown.
    EXPECT_EQ(d->imgPreview->text(), QStringLiteral("Q0700042B\r\nDIANTEIRO 33,5"));
    d->chkBandaB->setChecked(false);
    EXPECT_EQ(d->imgPreview->text(), QStringLiteral("Nenhuma Etiqueta a Imprimir para as Peças e Bandas Selecionadas!"));
    EXPECT_TRUE(d->imgPreview->pixmap().isNull());
    // Three requests: the one at opening and one per box changed. The last has both boxes cleared
    // and the front quarter still ticked.
    ASSERT_EQ(pedidas.size(), 3);
    EXPECT_FALSE(pedidas[2].traseiro);
    EXPECT_FALSE(pedidas[2].bandaB);
    EXPECT_TRUE(pedidas[2].dianteiro);
}

// Runs every QuarterDialogTest case once for each backend in ZANTO_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Backends, QuarterDialogTest, ZANTO_BACKENDS);

// The worker's message waits for the operator to close the box, not for a nested loop.
TEST(TelaEtiquetasTest, TheAnswerGoesWhenTheBoxIsClosed)
{
    TelaEtiquetas tela(nullptr);
    bool respondida = false;
    // The spaces and line break around the text are trimmed by the box, and 20 is the point size
    // its label must use. The shared_ptr deleter sets respondida, so the flag turns true only when
    // the last owner of the answer releases it.
    tela.exibirMensagem(QStringLiteral("  Etiqueta\r\n"), 20, false, zanto::module::MessageKind::Error,
                        Resposta(std::shared_ptr<void>(nullptr, [&](void*) { respondida = true; })));
    // QPointer becomes null once the box is deleted, which the final check relies on.
    QPointer<framework::TF_MensagemPadrao> caixa = tela.mensagemAberta();
    ASSERT_TRUE(caixa);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(caixa));
    EXPECT_EQ(caixa->lblMsg->text(), QStringLiteral("Etiqueta"));
    EXPECT_EQ(caixa->lblMsg->font().pointSize(), 20);
    // Still false while the box is open: exibirMensagem returned without waiting in a nested event
    // loop.
    EXPECT_FALSE(respondida);
    QTest::mouseClick(caixa->btnOk, Qt::LeftButton);
    EXPECT_TRUE(respondida);
    // qWait(0) lets queued work run. Flushing deferred deletes then lets the box's deleteLater
    // take effect, which clears the QPointer.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(caixa);
}

} // namespace
