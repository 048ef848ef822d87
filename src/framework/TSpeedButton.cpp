/*
 * Gives the flat tool-bar button its look once, in the constructor. setTextos then sets the
 * caption and hint together, and copies the caption to a menu action when one is given, so the
 * button and the action read the same.
 */
#include "framework/TSpeedButton.h"

#include <QAction>

namespace zanto::framework {

TSpeedButton::TSpeedButton(const QString& name, QWidget* parent) : QToolButton(parent)
{
    setObjectName(name);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // With no focus policy, clicking the button leaves the keyboard focus in whatever widget had
    // it.
    setFocusPolicy(Qt::NoFocus);
    // The designed size at least; wider when its caption needs it (larger fonts, translations).
    setMinimumSize(65, 26);
    setIconSize(QSize(16, 16));
    setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; background: white; border: none; }"
                                 "QToolButton:hover { border: 1px solid #a0a0c0; }"
                                 "QToolButton:disabled { color: gray; }"));
}

void TSpeedButton::setTextos(const QString& caption, const QString& hint, QAction* item)
{
    setText(caption);
    setToolTip(hint);
    // A null item is allowed: then only the button changes.
    if (item) item->setText(caption);
}

} // namespace zanto::framework
