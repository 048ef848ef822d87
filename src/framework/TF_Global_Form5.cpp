#include "framework/TF_Global_Form5.h"
#include "framework/TToolBarPanel.h"

#include <QEvent>
#include <QVBoxLayout>

namespace zanto::framework {

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_toolBar = new TToolBarPanel(this);
    m_toolBar->addSeparator(QStringLiteral("Panel_Separator_1"), true);
    col->addWidget(m_toolBar);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    col->addWidget(m_client, 1);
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
