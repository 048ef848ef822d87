#pragma once
#include "db/Query.h"

#include <QDialog>
#include <functional>

class QAbstractItemView;
class QAction;
class QMenu;
class QTableView;

namespace zanto::framework {

class NavegacaoTeclado;
class TDBGrid;
class TF_FiltroGlobal2;
class TSpeedButton;
class TToolBarPanel;

// Base of the list screens: record actions over the rows of one main query, enabled by the
// session user's rights to insert, change and delete.
class TF_EntryGrid5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget* parent = nullptr);
    ~TF_EntryGrid5() override;

    QMenu* PopupMenu1;
    QAction *Novo1, *Altera1, *Exclui1, *N1, *Filtro1, *Imprime1, *N2, *Sair1;
    db::Query* MainTable;
    db::UpdateSql UPD_MainTable;
    QWidget* Template_Panel1;
    TToolBarPanel* Panel_ToolBar;
    TSpeedButton *B_Novo, *B_Altera, *B_Exclui, *B_Localiza, *B_Pesquisa_Principal, *B_Filtro, *B_Print, *B_Sair;
    db::Query* Q_Criterio_Filtro2;
    db::UpdateSql Upd_Criterio;

    bool NO_Insert = false;
    bool NO_Update = false;   // enforced by the detail form
    bool NO_Delete = false;
    // The grid whose columns the print button lists; a derived screen sets at most one.
    TDBGrid* Grid = nullptr;
    QTableView* cxGridTV = nullptr;
    QTableView* cxGridBandTV = nullptr;
    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;

    // Where derived screens put their grids and controls.
    QWidget* clientArea() const { return m_client; }

    // Reads the rights, opens MainTable, sets the buttons. Runs each time the form is shown.
    virtual void FormShow();
    void Ativa_Desativa_Botoes();

    // The list report of the print button (built by the print forms, above this layer), set by
    // whoever opens the form; receives the form and the grid to list.
    using ImpressaoListagem = std::function<void(TF_EntryGrid5& form, QAbstractItemView* grade)>;
    void setImpressaoListagem(ImpressaoListagem f) { m_impressaoListagem = std::move(f); }

public Q_SLOTS:
    void Novo1Click();
    void Altera1Click();
    void Exclui1Click();
    void Filtro1Click();
    void Imprime1Click();
    void Sair1Click();
    virtual void B_SairClick();
    virtual void B_LocalizaClick();
    virtual void B_AlteraClick();
    virtual void B_ExcluiClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void reject() override;
    virtual void traduzir();
    NavegacaoTeclado* m_teclado;

private:
    ImpressaoListagem m_impressaoListagem;
    QWidget* m_client;
};

} // namespace zanto::framework
