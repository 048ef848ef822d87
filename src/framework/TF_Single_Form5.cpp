/*
 * Builds the single form on the global form: a close button on the toolbar, a pop-up menu item
 * bound to Esc, and keyboard navigation under the Single rule. The menu item clicks the button, so
 * Esc and the button both end in the virtual B_SairClick, which closes the form unless a subclass
 * overrides it.
 */
#include "framework/TF_Single_Form5.h"
#include "framework/MenuForm.h"
#include "framework/NavegacaoTeclado.h"
#include "framework/TSpeedButton.h"
#include "framework/TToolBarPanel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace zanto::framework {

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    // No event processing here: a language change delivered before the buttons exist would
    // retranslate a half-built form.
    setWindowFlags((windowFlags() & ~Qt::WindowMaximizeButtonHint) | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint);
    B_Sair = Panel_ToolBar()->addButton(QStringLiteral("B_Sair"), {}, {}, QStyle::SP_DialogCloseButton);
    PopupMenu3 = MenuForm::popup(this, QStringLiteral("PopupMenu3"));
    Sair1 = MenuForm::item(PopupMenu3, this, QStringLiteral("Sair1"), {}, {QKeySequence(Qt::Key_Escape)});
    connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    connect(Sair1, &QAction::triggered, this, &TF_Single_Form5::Sair1Click);
    m_teclado = new NavegacaoTeclado(this, NavegacaoTeclado::Regra::Single);
    TF_Single_Form5::traduzir();
}

void TF_Single_Form5::traduzir()
{
    TF_Global_Form5::traduzir();
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    // Going through the button keeps one path for the button, the menu item and Esc.
    B_Sair->click();
}

} // namespace zanto::framework
