/*
 * Builds a frameless message dialog: a large dark red text panel above three buttons, Sim, OK and
 * Não. Each button stores a code in resultado and closes the dialog, Sim and OK with Accepted and
 * Não with Rejected. An Esc action answers Não even when that button is hidden. Each time the
 * dialog is shown, its height is adjusted and the error sound plays.
 */
#include "framework/TF_ImpressaoEtiquetasMensagem.h"
#include "framework/MenuForm.h"
#include "framework/SomErro.h"
#include "framework/TF_MensagemPadrao.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace zanto::framework {

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasMensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The designed size at least; a long text or a larger font makes it grow instead of clipping.
    setMinimumSize(896, 130);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont grande(QStringLiteral("Times New Roman"));
    grande.setBold(true);
    grande.setPixelSize(24);
    Label1->setFont(grande);
    Label1->setStyleSheet(QStringLiteral("color: rgb(191, 0, 0);"));
    Label1->hide();
    col->addWidget(Label1);
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setWordWrap(true);
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setLineWidth(4);
    QFont f(QStringLiteral("Times New Roman"));
    f.setBold(true);
    f.setPixelSize(21);
    Panel1->setFont(f);
    Panel1->setAutoFillBackground(true);
    QPalette p = Panel1->palette();
    // The panel is filled with the palette's button colour and shows dark red text.
    p.setColor(QPalette::Window, palette().color(QPalette::Button));
    p.setColor(QPalette::WindowText, QColor(191, 0, 0));
    Panel1->setPalette(p);
    col->addWidget(Panel1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->setContentsMargins(8, 4, 8, 8);
    botoes->addStretch(1);
    SpeedButton2 = new QPushButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton1 = new QPushButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton3 = new QPushButton(this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    for (QPushButton* b : {SpeedButton2, SpeedButton1, SpeedButton3}) {
        // No button becomes the dialog's default, so Enter alone presses none of them.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    col->addLayout(botoes);
    PopupMenu1 = MenuForm::popup(this, QStringLiteral("PopupMenu1"));
    // Esc answers "No", even with that button hidden.
    No2 = MenuForm::item(PopupMenu1, this, QStringLiteral("No2"), {}, {QKeySequence(Qt::Key_Escape)});
    // Taken off the popup menu so it is listed nowhere; its connection to SpeedButton3Click below
    // still answers Não.
    PopupMenu1->removeAction(No2);
    connect(SpeedButton2, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasMensagem::SpeedButton2Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasMensagem::BitBtn1Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasMensagem::SpeedButton3Click);
    connect(No2, &QAction::triggered, this, &TF_ImpressaoEtiquetasMensagem::SpeedButton3Click);
    montagem_pallet = false;
    traduzir();
}

void TF_ImpressaoEtiquetasMensagem::traduzir()
{
    SpeedButton2->setText(tr("&Sim"));
    SpeedButton1->setText(tr("&OK"));
    SpeedButton3->setText(tr("&Não"));
    No2->setText(tr("&Não"));
}

void TF_ImpressaoEtiquetasMensagem::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) traduzir();
    QDialog::changeEvent(e);
}

void TF_ImpressaoEtiquetasMensagem::SomErro()
{
    framework::SomErro::tocarErro();
}

void TF_ImpressaoEtiquetasMensagem::showEvent(QShowEvent* e)
{
    // The height is adjusted before the base show handling, and the error sound follows.
    ajustarAltura(this);
    QDialog::showEvent(e);
    SomErro();
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton2Click()
{
    if (QWidget* w = focusWidget()) w->clearFocus();
    // Sim and OK both end with Accepted, so a caller can tell them apart only by resultado: 6 for
    // Sim, 1 for OK and 7 for Não.
    resultado = 6;
    done(QDialog::Accepted);
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton3Click()
{
    if (QWidget* w = focusWidget()) w->clearFocus();
    // Não, and Esc through No2, end with Rejected.
    resultado = 7;
    done(QDialog::Rejected);
}

void TF_ImpressaoEtiquetasMensagem::BitBtn1Click()
{
    resultado = 1;
    done(QDialog::Accepted);
}

} // namespace zanto::framework
