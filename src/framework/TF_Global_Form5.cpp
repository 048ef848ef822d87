/*
 * Builds the bare base form: montarForm creates the tool bar and client area, a separator is
 * added, the context-help button is removed, and traduzir sets the title, again on each language
 * change.
 */
#include "framework/TF_Global_Form5.h"
#include "framework/TToolBarPanel.h"

#include <QEvent>
#include <QVBoxLayout>

namespace zanto::framework {

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    m_toolBar = TToolBarPanel::montarForm(this, &m_client);
    m_toolBar->addSeparator(QStringLiteral("Panel_Separator_1"), true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    TF_Global_Form5::traduzir();
}

void TF_Global_Form5::traduzir()
{
    setWindowTitle(tr("<Inserir um Título>"));
}

void TF_Global_Form5::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) traduzir();
    QDialog::changeEvent(e);
}

} // namespace zanto::framework
