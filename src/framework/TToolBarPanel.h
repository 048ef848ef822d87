#pragma once
#include <QFrame>
#include <QStyle>

class QHBoxLayout;

namespace zanto::framework {

class TSpeedButton;

// The white tool bar at the top of every base form: "Panel_ToolBar" holding the thin strip
// "Panel_TopToolBar", the button row "ToolBar1" and the bottom line "Bevel_Panel".
class TToolBarPanel : public QFrame {
    Q_OBJECT
public:
    explicit TToolBarPanel(QWidget* parent, const QString& toolBarName = QStringLiteral("ToolBar1"), int altura = 37);

    // Lays a form out as the base forms are: the tool bar at the top, `*client` ("ClientArea")
    // filling the rest.
    static TToolBarPanel* montarForm(QWidget* form, QWidget** client);

    TSpeedButton* addButton(const QString& name, const QString& caption, const QString& hint,
                            QStyle::StandardPixmap glyph = QStyle::SP_CustomBase);
    // A divider (or a one-pixel white separator when `fino`).
    QFrame* addSeparator(const QString& name, bool fino = false);
    QWidget* toolBar() const { return m_toolBar; }

private:
    QWidget* m_toolBar;
    QHBoxLayout* m_botoes;
};

} // namespace zanto::framework
