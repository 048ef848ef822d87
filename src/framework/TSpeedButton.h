#pragma once
#include <QToolButton>

namespace zanto::framework {

// Flat tool-bar button: bold navy caption under its glyph.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton(const QString& name, QWidget* parent = nullptr);
};

} // namespace zanto::framework
