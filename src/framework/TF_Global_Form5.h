#pragma once
#include <QDialog>

class QVBoxLayout;

namespace zanto::framework {

class TToolBarPanel;

// The bare base form: the white tool bar at the top and a client area below it.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    TToolBarPanel* Panel_ToolBar() const { return m_toolBar; }
    // Where derived forms put their controls.
    QWidget* clientArea() const { return m_client; }

protected:
    void changeEvent(QEvent* e) override;
    // Sets the texts of the current language; derived forms call the inherited one.
    virtual void traduzir();

private:
    TToolBarPanel* m_toolBar;
    QWidget* m_client;
};

} // namespace zanto::framework
