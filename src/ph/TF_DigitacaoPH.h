#pragma once
#include "framework/TF_EntryGrid5.h"

namespace zanto::ph {

// "Digitação de PH": the chamber openings of a production line and slaughter date.
class TF_DigitacaoPH : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_DigitacaoPH(QWidget* parent = nullptr);

protected:
    void traduzir() override;
};

} // namespace zanto::ph
