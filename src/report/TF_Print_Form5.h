#pragma once
#include "framework/TF_Single_Form5.h"

#include <functional>

namespace zanto::framework { class TSpeedButton; }

namespace zanto::report {

class Report;

// Base of the report-parameter windows. Derived windows put their report code in
// B_VisualizaClick and B_ImprimeClick; a click while one of them runs is dropped.
class TF_Print_Form5 : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);

    framework::TSpeedButton *B_Visualiza, *B_Imprime, *B_Exportar, *B_Envia;

    bool botaoClicado() const { return BotaoClicado; }

    virtual void B_VisualizaClick() {}
    virtual void B_ImprimeClick() {}
    // Asks for a file and writes relatorio() there as PDF.
    virtual void B_ExportarClick();
    // The report the export writes; none by default (the export button stays hidden).
    virtual Report* relatorio() { return nullptr; }
    bool exportarPdf(const QString& caminho);

protected:
    void showEvent(QShowEvent* e) override;
    void traduzir() override;

private:
    void guardado(const std::function<void()>& evento);
    bool BotaoClicado = false;
    std::function<void()> EventoVisualizaFilho;
    std::function<void()> EventoImprimeFilho;
};

} // namespace zanto::report
