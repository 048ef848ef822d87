#pragma once
#include "report/Report.h"

#include <functional>

namespace zanto::report {

// The default band report: A4 portrait, 10 mm margins, a page header with the title, the
// company's logo and a line, and a page footer with the system's name, the printing time and
// the page number.
class TF_Relatorio_Default5 {
public:
    TF_Relatorio_Default5();
    virtual ~TF_Relatorio_Default5() = default;

    // Positions of the list report are given in this unit (a screen pixel), in millimetres.
    static constexpr double kUnidade = 25.4 / 96;

    Report QuickRep1;
    Band& QRBand2() { return QuickRep1.pageHeader; }
    Band& QRBand4() { return QuickRep1.pageFooter; }
    Element& elemento(const QString& nome);   // QRLabel1, QRImage1, QRShape2, QRLabel4 ...

    // Where the logo comes from (the current company's, by default); a null image keeps the
    // built-in picture.
    std::function<QImage()> carregaLogo;
    static QImage logoPadrao();

private:
    void carregarLogo();
    bool m_logoCarregado = false;   // the image's tag
};

} // namespace zanto::report
