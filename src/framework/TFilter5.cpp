/*
 * Builds the base modal dialog: a toolbar panel around a client area, with OK and Cancela buttons
 * whose clicks reach the virtual SpeedButton2Click and SpeedButton1Click, and keyboard navigation
 * under the Filter rule. Both handlers drop the focus before ending the dialog, so what was typed
 * into the active control is posted before the result is read.
 */
#include "framework/TFilter5.h"
#include "framework/NavegacaoTeclado.h"
#include "framework/TSpeedButton.h"
#include "framework/TToolBarPanel.h"

#include <QEvent>
#include <QVBoxLayout>

namespace zanto::framework {

TFilter5::TFilter5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Filter5"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Panel_ToolBar = TToolBarPanel::montarForm(this, &m_client);
    SpeedButton2 = Panel_ToolBar->addButton(QStringLiteral("SpeedButton2"), {}, {}, QStyle::SP_DialogOkButton);
    SpeedButton1 = Panel_ToolBar->addButton(QStringLiteral("SpeedButton1"), {}, {}, QStyle::SP_DialogCancelButton);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    m_teclado = new NavegacaoTeclado(this, NavegacaoTeclado::Regra::Filter);
    TFilter5::traduzir();
}

void TFilter5::traduzir()
{
    SpeedButton2->setText(tr("&OK"));
    SpeedButton1->setText(tr("&Cancela"));
}

void TFilter5::changeEvent(QEvent* e)
{
    // The texts are retranslated before the event goes on to QDialog, so the buttons follow the
    // installed translator.
    if (e->type() == QEvent::LanguageChange) traduzir();
    QDialog::changeEvent(e);
}

void TFilter5::soltarFoco()
{
    if (QWidget* w = focusWidget()) w->clearFocus();
}

void TFilter5::SpeedButton2Click()
{
    soltarFoco();
    done(QDialog::Accepted);
}

void TFilter5::SpeedButton1Click()
{
    soltarFoco();
    done(QDialog::Rejected);
}

} // namespace zanto::framework
