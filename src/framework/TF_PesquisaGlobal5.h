#pragma once
#include <functional>
#include "framework/TF_PesquisaBase.h"

#include <QVariant>

namespace zanto::framework {

class TDBGrid;

enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// Lookup of one value: the caller's statement in a grid, narrowed by the search bar; returns a
// column of the confirmed row.
class TF_PesquisaGlobal5 : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    db::Query* Query;
    TDBGrid* DBGrid1;

    // ResultField, DefaultField and DefaultOperator count from 1. The value of column ResultField
    // of the row confirmed, or a null QVariant when cancelled. A statement that fails to open
    // raises its error before the dialog shows.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField = {});
    // The same search opened with open(), for a station's screens: `escolhido` gets what Open
    // would have returned once the dialog finishes.
    void abrir(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
               std::function<void(const QVariant&)> escolhido, const QString& OrderField = {});

public Q_SLOTS:
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int coluna);
    void QueryAfterOpen();

protected:
    db::Query& consulta() override { return *Query; }
    QWidget* grade() override;

private:
    void preparar(const QString& SQL, int DefaultField, int DefaultOperator, pgStyle Style, const QString& OrderField);
    QVariant resultado(int codigo, int ResultField);
};

} // namespace zanto::framework
