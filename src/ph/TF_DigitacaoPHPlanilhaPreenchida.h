#pragma once
#include "ph/ChamberOpeningReports.h"
#include "report/PrintJob.h"
#include "report/TF_Print_Form5.h"

#include <QPointer>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zanto::ph {

class TF_DigitacaoPH;

// "Imprimir Planilha Coleta/Preenchida": chooses the list's report (pH map or pH checking),
// its ordering and options, and shows, prints or exports it.
class TF_DigitacaoPHPlanilhaPreenchida : public report::TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_DigitacaoPHPlanilhaPreenchida(TF_DigitacaoPH& lista, QWidget* parent = nullptr);
    ~TF_DigitacaoPHPlanilhaPreenchida() override;

    QGroupBox* rdgOrdenar;
    QRadioButton *rdgOrdenarLote, *rdgOrdenarStatus;
    QCheckBox* CheckBox1;
    QLineEdit* Edit1;
    QLabel* Label1;
    QCheckBox* chkFrequenciaPadrao;
    QStringList SQL;

    // 0 "Lote/Seq./Banda", 1 "Status".
    int ordenar() const;
    void setOrdenar(int item);

    void FormShow();
    void CheckBox1Click();
    // Both tool-bar buttons: `sender` B_Visualiza previews, B_Imprime prints.
    void B_VisualizaClick(QObject* sender);
    void B_VisualizaClick() override;
    void B_ImprimeClick() override;
    void B_ExportarClick() override;
    report::Report* relatorio() override;
    // The chosen report, prepared as for the preview, written as PDF; false when it cannot be written.
    bool gerarPdf(const QString& caminho);
    // The preview, the print or the export being made behind the progress dialog; null when none.
    report::PrintJob* trabalho() const { return m_trabalho; }

protected:
    void showEvent(QShowEvent* e) override;
    void traduzir() override;

private:
    SheetPrintOptions opcoes() const;
    void executar(const std::function<void(report::Report&)>& produzir);
    // Prepares the chosen report and makes it through the job `criar` returns, behind a progress
    // dialog with a cancel; the preview opens, or a failure is said, when it ends.
    void iniciar(const std::function<report::PrintJob*(report::Report&)>& criar);

    TF_DigitacaoPH& F_DigitacaoPH;
    QPointer<report::PrintJob> m_trabalho;
    QString m_arquivoExportado;
};

} // namespace zanto::ph
