#pragma once
#include <QDialog>

namespace zanto::framework {

class NavegacaoTeclado;
class TSpeedButton;
class TToolBarPanel;

// The modal filter dialog with "&OK" and "&Cancela"; its result is the modal result.
class TFilter5 : public QDialog {
    Q_OBJECT
public:
    explicit TFilter5(QWidget* parent = nullptr);

    TToolBarPanel* Panel_ToolBar;
    TSpeedButton* SpeedButton2;   // OK
    TSpeedButton* SpeedButton1;   // Cancela
    QWidget* clientArea() const { return m_client; }

public Q_SLOTS:
    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();

protected:
    void changeEvent(QEvent* e) override;
    virtual void traduzir();
    // Takes the focus off the active control, so that what was typed into it is posted.
    void soltarFoco();
    NavegacaoTeclado* m_teclado;

private:
    QWidget* m_client;
};

} // namespace zanto::framework
