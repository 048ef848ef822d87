/*
 * Adds a separator and four buttons to the inherited toolbar, hides the chart button, and sets all
 * their texts in traduzir, which also replaces the inherited exit button's tooltip. Only the
 * locate button is connected here.
 */
#include "framework/TF_Consult_Form5.h"
#include "framework/TSpeedButton.h"
#include "framework/TToolBarPanel.h"

namespace zanto::framework {

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    Panel_ToolBar()->addSeparator(QStringLiteral("ToolButton1"));
    b_detalhe = Panel_ToolBar()->addButton(QStringLiteral("b_detalhe"), {}, {}, QStyle::SP_FileDialogDetailedView);
    b_imprime = Panel_ToolBar()->addButton(QStringLiteral("b_imprime"), {}, {}, QStyle::SP_FileIcon);
    b_grafico = Panel_ToolBar()->addButton(QStringLiteral("b_grafico"), {}, {}, QStyle::SP_FileDialogInfoView);
    b_grafico->setVisible(false);
    B_Localiza = Panel_ToolBar()->addButton(QStringLiteral("B_Localiza"), {}, {}, QStyle::SP_FileDialogContentsView);
    connect(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    // Qualified, so this class's texts are set now, after the base constructor set only its own.
    TF_Consult_Form5::traduzir();
}

void TF_Consult_Form5::traduzir()
{
    TF_Single_Form5::traduzir();
    B_Sair->setToolTip(tr("Fechar a janela"));
    b_detalhe->setText(tr("&Detalhes"));
    b_detalhe->setToolTip(tr("Exibir detalhes do item selecionado"));
    b_imprime->setText(tr("&Imprime"));
    b_imprime->setToolTip(tr("Imprimir os dados da consulta"));
    b_grafico->setText(tr("&Gráfico"));
    b_grafico->setToolTip(tr("Exibir o gráfico da consulta"));
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
}

void TF_Consult_Form5::B_LocalizaClick()
{
    // Dropping the focus runs the control's focus-out handling first, so a bound edit, for
    // instance, writes its field before the search.
    if (QWidget* w = focusWidget()) w->clearFocus();
}

} // namespace zanto::framework
