#pragma once
#include "framework/ConstrutorFiltro.h"
#include "db/Query.h"

#include <QDialog>

class QLabel;
class QToolButton;

namespace zanto::framework {

class CriterioDelegate;
class TGradeDados;
class TSpeedButton;
class TToolBarPanel;

// The filter dialog of the list forms: criteria rows turned into the WHERE part of the main
// query. A filter that the database refuses leaves the main query as it was.
class TF_FiltroGlobal2 : public QDialog {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget* parent = nullptr);

    TToolBarPanel* Panel_ToolBar;
    TSpeedButton *B_OK1, *B_Cancela1;
    QLabel *Label1, *Label2, *Label3, *Label4;
    QWidget* DBNavigator1;
    QToolButton *nbInsert, *nbDelete;
    TGradeDados* DBCtrlGrid1;
    db::Query* Q_Criterio;
    db::UpdateSql Upd_Criterio;
    db::Query* QryTeste;

    db::Params ParametersValues;
    QString CampoDefault;
    bool OK = false;

    // Shows the dialog modally and, on OK, rebuilds and reopens the main query.
    void Filtro(db::Query& mainQuery);
    // Applies the criteria rows to the main query (the OK part of Filtro).
    void aplicar(db::Query& mainQuery);
    // True when the statement opens with the criteria made false.
    bool testarCriterio(db::Query& q);

    // The criteria dataset: five text columns that live only in memory.
    static void prepararCriterios(db::Query& q, db::UpdateSql& upd);
    // Replaces the rows of `para` with copies of the rows of `de`, field by position.
    static void copiarCriterios(db::Query& de, db::Query& para);

public Q_SLOTS:
    void B_OK1Click();
    void B_Cancela1Click();

protected:
    void changeEvent(QEvent* e) override;
    virtual void traduzir();
    // Error box; a separate step so the message is the only thing the user sees.
    virtual void mensagemErro(const QString& texto);

private:
    void Q_CriterioAfterInsert(db::Query& q);
    void DBComboBox2Change(db::Query& q);
    // The main query's parameter values, then the filter's own date values.
    void aplicarParametros(db::Query& q, const db::Params& extras);
    CriterioDelegate* m_delegate;
    QStringList m_copia;
    db::Params m_datas;
};

} // namespace zanto::framework
