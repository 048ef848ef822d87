#pragma once
#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace zanto::framework {

// Pop-up menus of the forms. Their items' shortcuts work anywhere in the window, as the items of
// a form's pop-up menu do.
class MenuForm {
public:
    // A pop-up menu shown on a right click of `alvo`.
    static QMenu* popup(QWidget* alvo, const QString& name);
    // An item of the menu with its shortcuts (active in the whole window of `dono`).
    static QAction* item(QMenu* menu, QWidget* dono, const QString& name, const QString& caption,
                         const QList<QKeySequence>& atalhos = {});
    static QAction* separador(QMenu* menu, const QString& name);
};

} // namespace zanto::framework
