#pragma once
#include "framework/TF_Global_Form5.h"
#include "report/Layout.h"

#include <QPrinter>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPrintPreviewWidget;

namespace zanto::framework { class TNumEdit; class TSpeedButton; }

namespace zanto::report {

class Report;

// The report viewer: page navigation, zoom, printing through the system's print dialog and
// export to PDF.
class TF_Preview : public framework::TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    QPrintPreviewWidget* ppViewer1;
    framework::TSpeedButton *B_Sair, *B_Imprime, *B_Exportar;
    framework::TSpeedButton *B_Primeira, *B_Anterior, *B_Proxima, *B_Ultima;
    framework::TNumEdit* NumEdit1;
    QComboBox* AdrockComboBox1;
    QLabel* L_Status;
    QMenu* PopupMenu1;
    QAction *Imprime1, *IrPagina1, *Zoom1, *Sair1;

    // Shows the report modally; the report stays the caller's.
    void Execute(Report& report);
    // Lays the report out and shows its pages (Execute without the modal loop).
    void preparar(Report& report);
    // Shows pages already laid out; the report behind them is no longer needed.
    void mostrar(Layout layout, const QString& titulo);

    int paginaAtual() const;
    int totalPaginas() const;
    void irParaPagina(int pagina);
    void aplicarZoom(int item);
    void imprimir();
    bool exportarPdf(const QString& caminho);
    const Layout& layout() const { return m_layout; }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void traduzir() override;

private:
    void atualizarPagina();
    Layout m_layout;
    QString m_titulo;
    QPrinter m_printer;
    bool Executed = false;
};

} // namespace zanto::report
