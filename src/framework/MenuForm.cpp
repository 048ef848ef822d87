/*
 * MenuForm builds context menus and their actions. popup attaches a menu to a widget's
 * right-click. item adds an action to both the menu and its owner, so the shortcut works in the
 * owner's window even while the menu is closed.
 */
#include "framework/MenuForm.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace zanto::framework {

QMenu* MenuForm::popup(QWidget* alvo, const QString& name)
{
    // The menu is owned by the target widget.
    auto* m = new QMenu(alvo);
    m->setObjectName(name);
    alvo->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context, so the connection ends when the menu is destroyed. The
    // point is mapped from widget to screen coordinates.
    QObject::connect(alvo, &QWidget::customContextMenuRequested, m,
                     [m, alvo](const QPoint& p) { m->popup(alvo->mapToGlobal(p)); });
    return m;
}

QAction* MenuForm::item(QMenu* menu, QWidget* dono, const QString& name, const QString& caption,
                        const QList<QKeySequence>& atalhos)
{
    // The owner widget owns the action, so it lives as long as the owner.
    auto* a = new QAction(caption, dono);
    a->setObjectName(name);
    a->setShortcuts(atalhos);
    a->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(a);
    // Adding the action to the owner widget is what makes its WindowShortcut fire without the menu
    // being shown.
    dono->addAction(a);
    return a;
}

QAction* MenuForm::separador(QMenu* menu, const QString& name)
{
    QAction* a = menu->addSeparator();
    a->setObjectName(name);
    return a;
}

} // namespace zanto::framework
