/*
 * A message dialog for label printing: a red message panel, an optional port list laid over it,
 * quarter and band checkboxes with a ZPL preview, and an OK button. Every show plays the error
 * sound and rebuilds the port list and the layout from m_mostrarPortas, p_DigitacaoPH and
 * m_preview as they stand at that moment. The preview comes from the m_preview callback, given the
 * current choices. ZplRenderer draws it at the callback's dpi, and it is rescaled whenever its
 * label resizes. In p_DigitacaoPH mode, OK checks the choices before accepting.
 */
#include "labels/TF_MensagemEtiqueta.h"

#include "labels/ZplRenderer.h"

#include "framework/SomErro.h"
#include "framework/TNumEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace zanto::labels {

namespace {
// The preview panel's fixed height, and also the amount the dialog grows by when the preview is
// shown.
const int kPreviewHeight = 260;
}

TF_MensagemEtiqueta::TF_MensagemEtiqueta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_MensagemEtiqueta"));
    // 220 is the height without the preview, which FormShow also returns to.
    resize(685, 220);
    auto* fora = new QVBoxLayout(this);
    fora->setContentsMargins(0, 0, 0, 0);
    pnlFundo = new QFrame(this);
    pnlFundo->setObjectName(QStringLiteral("pnlFundo"));
    pnlFundo->setFrameShape(QFrame::Panel);
    pnlFundo->setFrameShadow(QFrame::Sunken);
    pnlFundo->setLineWidth(4);
    fora->addWidget(pnlFundo);
    auto* col = new QVBoxLayout(pnlFundo);

    Panel1 = new QLabel(pnlFundo);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(104);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setWordWrap(true);
    Panel1->setAutoFillBackground(true);
    Panel1->setBackgroundRole(QPalette::Window);
    QFont f(QStringLiteral("Microsoft Sans Serif"));
    f.setPixelSize(27);
    f.setBold(true);
    Panel1->setFont(f);
    Panel1->setStyleSheet(QStringLiteral("color: #bf0000;"));
    col->addWidget(Panel1);

    // A drop-down list placed over the message panel, at the designed spot: only the station's
    // port names can be chosen.
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->addItems(portasEtiqueta());
    QFont fc = ComboBox1->font();
    fc.setPixelSize(27);
    ComboBox1->setFont(fc);
    ComboBox1->setVisible(false);
    // The filter repositions the list whenever the panel changes size, since no layout places it.
    Panel1->installEventFilter(this);

    edtSeq = new framework::TNumEdit(QStringLiteral("edtSeq"), pnlFundo);
    edtSeq->setVisible(false);

    pnlParametros = new QFrame(pnlFundo);
    pnlParametros->setObjectName(QStringLiteral("pnlParametros"));
    pnlParametros->setFixedHeight(40);
    auto* lp = new QHBoxLayout(pnlParametros);
    lblPeca = new QLabel(pnlParametros);
    lblPeca->setObjectName(QStringLiteral("lblPeca"));
    // Every checkbox starts ticked, so an untouched dialog passes both OK checks.
    auto check = [this](const char* nome) {
        auto* c = new QCheckBox(pnlParametros);
        c->setObjectName(QLatin1String(nome));
        c->setChecked(true);
        return c;
    };
    chkTraserio = check("chkTraserio");
    chkPontaAgulha = check("chkPontaAgulha");
    chkDianteiro = check("chkDianteiro");
    Label2 = new QLabel(pnlParametros);
    Label2->setObjectName(QStringLiteral("Label2"));
    chkBandaA = check("chkBandaA");
    chkBandaB = check("chkBandaB");
    for (QWidget* w : std::initializer_list<QWidget*>{lblPeca, chkTraserio, chkPontaAgulha, chkDianteiro, Label2, chkBandaA, chkBandaB})
        lp->addWidget(w);
    lp->addStretch(1);
    col->addWidget(pnlParametros);
    // Any change of a tick renders the preview again with the new choices.
    for (QCheckBox* c : {chkTraserio, chkPontaAgulha, chkDianteiro, chkBandaA, chkBandaB})
        connect(c, &QCheckBox::toggled, this, &TF_MensagemEtiqueta::updatePreview);

    pnlPreview = new QFrame(pnlFundo);
    pnlPreview->setObjectName(QStringLiteral("pnlPreview"));
    pnlPreview->setFrameShape(QFrame::StyledPanel);
    pnlPreview->setFixedHeight(kPreviewHeight);
    auto* lv = new QVBoxLayout(pnlPreview);
    lv->setContentsMargins(4, 4, 4, 4);
    imgPreview = new QLabel(pnlPreview);
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    imgPreview->setAlignment(Qt::AlignCenter);
    imgPreview->setWordWrap(true);
    // Drawn to the room it has, never the other way round.
    imgPreview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Its resize events rescale the kept image to the new room.
    imgPreview->installEventFilter(this);
    lv->addWidget(imgPreview);
    pnlPreview->setVisible(false);
    col->addWidget(pnlPreview);

    pnlBottom = new QFrame(pnlFundo);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* lb = new QHBoxLayout(pnlBottom);
    lb->addStretch(1);
    SpeedButton1 = new QPushButton(pnlBottom);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    QFont fb(QStringLiteral("Times New Roman"));
    fb.setPixelSize(19);
    SpeedButton1->setFont(fb);
    SpeedButton1->setDefault(true);
    lb->addWidget(SpeedButton1);
    lb->addStretch(1);
    col->addWidget(pnlBottom);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_MensagemEtiqueta::SpeedButton1Click);
    // The texts are set here and again on each language change.
    traduzir();
}

void TF_MensagemEtiqueta::traduzir()
{
    setWindowTitle(tr("Mensagem"));
    lblPeca->setText(tr("Peça:"));
    chkTraserio->setText(tr("Traseiro"));
    chkPontaAgulha->setText(tr("Ponta De Agulha"));
    chkDianteiro->setText(tr("Dianteiro"));
    Label2->setText(tr("Banda:"));
    chkBandaA->setText(QStringLiteral("A"));
    chkBandaB->setText(QStringLiteral("B"));
    SpeedButton1->setText(tr("&OK"));
}

void TF_MensagemEtiqueta::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) traduzir();
    QDialog::changeEvent(e);
}

void TF_MensagemEtiqueta::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

bool TF_MensagemEtiqueta::eventFilter(QObject* o, QEvent* e)
{
    if (o == Panel1 && e->type() == QEvent::Resize) placePortList();
    if (o == imgPreview && e->type() == QEvent::Resize) showPreviewImage();
    return QDialog::eventFilter(o, e);
}

void TF_MensagemEtiqueta::placePortList()
{
    // Big enough for its 27-pixel names, inside the panel; the message keeps to its left.
    const int x = 485, y = 35;
    const QSize s = ComboBox1->sizeHint();
    // With a 680-pixel panel and a 180-pixel hint, the width is min(180, 680 - 485 - 4) = 180.
    // Both sizes stay at least 1, so a narrow panel never gets a zero or negative geometry.
    ComboBox1->setGeometry(x, y, qMax(1, qMin(s.width(), Panel1->width() - x - 4)), qMin(s.height(), qMax(1, Panel1->height() - y)));
    // The right margin reserves the list's area plus 8 pixels (208 for a 680-pixel panel), so
    // wrapped message text does not run under it; with the list hidden the margin is 0.
    Panel1->setContentsMargins(0, 0, m_mostrarPortas ? qMax(0, Panel1->width() - x + 8) : 0, 0);
}

void TF_MensagemEtiqueta::FormShow()
{
    framework::SomErro::tocarErro();
    // The station's ports as they are now.
    ComboBox1->clear();
    // Refilled on every show, so ports added to the station after the dialog was built appear too.
    ComboBox1->addItems(portasEtiqueta());
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setVisible(m_mostrarPortas);
    placePortList();
    pnlParametros->setVisible(p_DigitacaoPH);
    // The preview takes room of its own below the choices.
    const bool previa = p_DigitacaoPH && m_preview;
    // Resizing only when the visibility changes keeps repeated shows from growing the dialog: it
    // goes from 220 to 480 pixels high with the preview, and back.
    if (previa != pnlPreview->isVisible()) {
        pnlPreview->setVisible(previa);
        resize(width(), 220 + (previa ? kPreviewHeight : 0));
    }
    // FormShow runs after the base showEvent, so isVisible is already true here and the preview
    // gets drawn.
    updatePreview();
}

void TF_MensagemEtiqueta::updatePreview()
{
    // Toggles made before the dialog is shown draw nothing; FormShow draws the preview once the
    // dialog is visible.
    if (!m_preview || !p_DigitacaoPH || !isVisible()) return;
    const LabelPreview p = m_preview(escolha());
    QList<QImage> desenhos;
    ZplRenderer renderer(p.dpi);
    // Cleared first, so a failed render never leaves the previous label on screen.
    m_previewImage = QImage();
    // Only the first rendered image is shown.
    if (!p.text.isEmpty() && renderer.render(p.text, &desenhos, nullptr)) m_previewImage = desenhos.first();
    if (m_previewImage.isNull()) {
        // Nothing a printer draws: the reason, or the text as the port gets it.
        imgPreview->setPixmap(QPixmap());
        imgPreview->setText(p.message.isEmpty() ? QString::fromUtf8(p.text).trimmed() : p.message);
        return;
    }
    imgPreview->setText(QString());
    showPreviewImage();
}

void TF_MensagemEtiqueta::showPreviewImage()
{
    if (m_previewImage.isNull()) return;
    // Scaling always starts from the full image, so repeated resizes do not blur it; the area is
    // kept at least 1 by 1.
    const QSize area = imgPreview->contentsRect().size().expandedTo(QSize(1, 1));
    imgPreview->setPixmap(QPixmap::fromImage(m_previewImage.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

EscolhaEtiqueta TF_MensagemEtiqueta::escolha() const
{
    EscolhaEtiqueta e;
    // The port is trimmed, and it is empty when the list has no entries.
    e.porta = ComboBox1->currentText().trimmed();
    e.traseiro = chkTraserio->isChecked();
    e.pontaAgulha = chkPontaAgulha->isChecked();
    e.dianteiro = chkDianteiro->isChecked();
    e.bandaA = chkBandaA->isChecked();
    e.bandaB = chkBandaB->isChecked();
    return e;
}

void TF_MensagemEtiqueta::informar(const QString& texto)
{
    // Shown without a nested loop; the dialog stays open behind it.
    if (caixaInformacao) caixaInformacao->deleteLater();
    // A box still open from an earlier call is removed first; open() shows the new one
    // window-modal and returns at once.
    caixaInformacao = new QMessageBox(QMessageBox::Information, tr("..::Informação::.."), texto, QMessageBox::Ok, this);
    caixaInformacao->setObjectName(QStringLiteral("caixaInformacao"));
    caixaInformacao->setAttribute(Qt::WA_DeleteOnClose);
    // The pointer is cleared only if it still names the box being destroyed, because a newer box
    // may already have taken its place.
    connect(caixaInformacao, &QObject::destroyed, this, [this](QObject* o) {
        if (caixaInformacao == o) caixaInformacao = nullptr;
    });
    caixaInformacao->open();
}

void TF_MensagemEtiqueta::SpeedButton1Click()
{
    // Without p_DigitacaoPH the choices are not checked, and OK closes the dialog at once.
    if (p_DigitacaoPH) {
        const EscolhaEtiqueta e = escolha();
        // The quarters first: the bands are checked only once a quarter is ticked.
        if (!e.traseiro && !e.pontaAgulha && !e.dianteiro) {
            informar(tr("É necessário informar uma das peças para realizar a impressão!"));
            return;
        }
        if (!e.bandaA && !e.bandaB) {
            informar(tr("É necessário informar uma das bandas para realizar a impressão!"));
            return;
        }
    }
    accept();
}

} // namespace zanto::labels
