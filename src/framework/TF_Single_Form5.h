#pragma once
#include "framework/TF_Global_Form5.h"

class QAction;
class QMenu;

namespace zanto::framework {

class NavegacaoTeclado;
class TSpeedButton;

// The single form: an exit button, Esc as its shortcut, and Enter moving to the next control.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    TSpeedButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

public Q_SLOTS:
    virtual void B_SairClick();
    void Sair1Click();

protected:
    void traduzir() override;
    NavegacaoTeclado* m_teclado;
};

} // namespace zanto::framework
