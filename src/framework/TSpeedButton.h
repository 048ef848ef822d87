#pragma once
#include <QToolButton>

namespace zanto::framework {

// Flat tool-bar button: bold navy caption under its glyph.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton(const QString& name, QWidget* parent = nullptr);
    // Caption and hint; the menu item that stands for the button takes the caption too.
    void setTextos(const QString& caption, const QString& hint, QAction* item = nullptr);
};

} // namespace zanto::framework
