#pragma once
#include "report/QueryDataSource.h"
#include "report/TF_Relatorio_Default5.h"

#include <memory>

class QAbstractItemView;
class QTableView;

namespace zanto::framework { class TDBGrid; class TF_EntryGrid5; }

namespace zanto::report {

// A plain list report built from the columns of a grid: one heading and one data text per
// column, the page turned to landscape when the columns need it.
class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    enum class Visao { Tabela, TabelaBandas };   // the two table views of the grid component

    TF_Listagem5();

    Band& ColumnHeaderBand1() { return QuickRep1.columnHeader; }
    Band& DetailBand1() { return QuickRep1.detail; }

    void CriaRelatorio(framework::TDBGrid* grade);
    void CriaRelatorio(QTableView* visao, Visao tipo);

    // The list form's print button: the list of the form's grid, in the preview.
    static void imprimirListagem(framework::TF_EntryGrid5& form, QAbstractItemView* grade);

private:
    void criar(QTableView* visao, bool gradeSimples, bool soVisiveis);
    std::unique_ptr<QueryDataSource> m_dados;
};

} // namespace zanto::report
