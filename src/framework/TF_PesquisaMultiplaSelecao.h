#pragma once
#include "framework/TF_PesquisaBase.h"
#include "db/Query.h"

#include <QStringList>
#include <functional>
#include <optional>

class QPushButton;

namespace zanto::framework {

class TGradeDados;

// Lookup of several values: the rows get a tick column; returns the chosen column of every
// ticked row.
class TF_PesquisaMultiplaSelecao : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaMultiplaSelecao(QWidget* parent = nullptr);

    db::Query* QueryConsulta;
    db::UpdateSql UpdateConsulta;   // no statements: ticks stay in memory
    TGradeDados* cxGrid1DBTableView1;
    QPushButton *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;

    static constexpr int MaxColunas = 9;

    // ResultField and DefaultField count the caller's columns from 1; DefaultOperator from 1.
    // With exactly one row, OK returns its value ticked or not; otherwise the values of the
    // ticked rows in grid order. Nothing when cancelled. At most nine columns.
    std::optional<QStringList> Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                    const QString& OrderField = {});
    // The same lookup opened with open(), for a station's screens: `escolhidos` gets what Open
    // would have returned once the dialog finishes.
    void abrir(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
               std::function<void(const std::optional<QStringList>&)> escolhidos, const QString& OrderField = {});

public Q_SLOTS:
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

protected:
    db::Query& consulta() override { return *QueryConsulta; }
    QWidget* grade() override;
    void traduzir() override;

private:
    enum class Marca { Todos, Nenhum, Inverter };
    void marcar(Marca m);
    void montarColunas();
    void preparar(const QString& SQL, int DefaultField, int DefaultOperator, const QString& OrderField);
    std::optional<QStringList> resultado(int codigo, int ResultField);
};

} // namespace zanto::framework
