/*
 * Builds the base forms' white top bar, which stacks a 5-pixel strip, a row of buttons and a
 * sunken line. montarForm places such a bar above a client area that takes the remaining height.
 * Buttons and separators join the row left to right, each inserted before a trailing stretch, so
 * the row stays packed to the left.
 */
#include "framework/TToolBarPanel.h"
#include "framework/TSpeedButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanto::framework {

TToolBarPanel::TToolBarPanel(QWidget* parent, const QString& toolBarName, int altura) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel_ToolBar"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMinimumHeight(altura);
    // The fixed vertical policy keeps the bar from growing in height when the form grows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* topo = new QFrame(this);
    topo->setObjectName(QStringLiteral("Panel_TopToolBar"));
    topo->setFixedHeight(5);
    col->addWidget(topo);

    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(toolBarName);
    m_botoes = new QHBoxLayout(m_toolBar);
    m_botoes->setContentsMargins(0, 0, 0, 0);
    m_botoes->setSpacing(0);
    // The stretch must stay the last item of the row: addButton and addSeparator insert at count()
    // - 1 for that reason.
    m_botoes->addStretch(1);
    col->addWidget(m_toolBar);

    auto* linha = new QFrame(this);
    linha->setObjectName(QStringLiteral("Bevel_Panel"));
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    col->addWidget(linha);
}

// Gives form a new layout, so form should have none yet. client must point to writable storage; it
// receives the new client widget, whose parent is form.
TToolBarPanel* TToolBarPanel::montarForm(QWidget* form, QWidget** client)
{
    auto* col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* barra = new TToolBarPanel(form);
    col->addWidget(barra);
    *client = new QWidget(form);
    (*client)->setObjectName(QStringLiteral("ClientArea"));
    // Stretch factor 1 gives the client area all the extra height.
    col->addWidget(*client, 1);
    return barra;
}

TSpeedButton* TToolBarPanel::addButton(const QString& name, const QString& caption, const QString& hint,
                                       QStyle::StandardPixmap glyph)
{
    auto* b = new TSpeedButton(name, m_toolBar);
    b->setText(caption);
    b->setToolTip(hint);
    // SP_CustomBase is the default and means no glyph: the button shows only its caption.
    if (glyph != QStyle::SP_CustomBase) b->setIcon(style()->standardIcon(glyph));
    // On an empty row count() is 1 (the stretch alone), so the first button goes to index 0 and
    // the second to index 1, each ahead of the stretch.
    m_botoes->insertWidget(m_botoes->count() - 1, b);
    return b;
}

QFrame* TToolBarPanel::addSeparator(const QString& name, bool fino)
{
    auto* s = new QFrame(m_toolBar);
    s->setObjectName(name);
    // A thin separator is a 1-pixel frame with no shape, so only the bar's white background shows
    // there.
    if (fino) {
        s->setFixedWidth(1);
    } else {
        s->setFrameShape(QFrame::VLine);
        s->setFrameShadow(QFrame::Sunken);
        s->setFixedWidth(8);
    }
    m_botoes->insertWidget(m_botoes->count() - 1, s);
    return s;
}

} // namespace zanto::framework
