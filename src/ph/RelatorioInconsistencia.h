#pragma once
#include "report/QueryDataSource.h"
#include "report/Report.h"

namespace zanto::ph {

class TF_ProcessarContabilizacaoInconsistencia;

// The printed list of accounting inconsistencies, over the rows of the window's query.
class RelatorioInconsistencia {
public:
    explicit RelatorioInconsistencia(TF_ProcessarContabilizacaoInconsistencia& tela);

    report::Report Relatorio;

    // The window's "&Imprime": the report to the printer chosen in the system's print dialog.
    static void imprimir(TF_ProcessarContabilizacaoInconsistencia& tela);

private:
    report::QueryDataSource m_dados;
};

} // namespace zanto::ph
