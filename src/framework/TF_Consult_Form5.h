#pragma once
#include "framework/TF_Single_Form5.h"

class QPrintDialog;

namespace zanto::framework {

// The consult form: details, print, chart (hidden) and locate buttons for derived screens.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    TSpeedButton* b_detalhe;
    TSpeedButton* b_imprime;
    TSpeedButton* b_grafico;
    TSpeedButton* B_Localiza;

public Q_SLOTS:
    // Takes the focus off the active control; derived forms then run their query.
    virtual void B_LocalizaClick();

protected:
    void traduzir() override;
};

} // namespace zanto::framework
