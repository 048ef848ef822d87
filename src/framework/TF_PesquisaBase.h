#pragma once
#include <QDialog>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;

namespace zanto::db { class Query; }

namespace zanto::framework {

class TSpeedButton;
class TToolBarPanel;

// What both search dialogs share: the tool bar, the search bar (column, comparison, text,
// letter case) and the search itself over the dialog's query.
class TF_PesquisaBase : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaBase(QWidget* parent = nullptr);

    QWidget* Panel1;
    QLineEdit* Word_Search;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QMenu* PopupMenu1;
    QAction *Pesquisar1, *N1, *OK1, *Cancela1;
    QMenu* PopupMenu2;
    QAction* Localizar1;
    QRadioButton *RadioMaiuscula, *RadioMinuscula, *RadioIdentico;
    TToolBarPanel* Panel_ToolBar;
    TSpeedButton *B_OK, *B_Cancela, *B_Localiza, *B_Tabela;
    QWidget *Panel2, *ToolButton2;

    // 1 while the search bar is in use, 0 for the grid alone.
    int tag() const { return m_tag; }

public Q_SLOTS:
    void B_OKClick();
    void B_CancelaClick();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();
    void Localizar1Click();
    void Word_SearchChange();
    // The search; see CondicaoPesquisa. One row found confirms it at once.
    void B_LocalizaClick();

protected:
    virtual db::Query& consulta() = 0;
    virtual QWidget* grade() = 0;
    // Places the grid under the search bar.
    void colocarGrade(QWidget* g);
    // The SQL lines around the caller's statement, with the two markers and the ordering.
    static QStringList montarSql(const QStringList& antes, const QString& sql, const QStringList& depois,
                                 const QString& ordem, const QString& prefixoOrdem);
    // Fills the column list with the fields, selects item `padrao` (0-based), then takes item
    // `remover` out of the list (when >= 0); selects comparison `operador` (0-based); tag 1.
    void prepararBarra(const QStringList& campos, int padrao, int remover, int operador);
    void setTag(int t) { m_tag = t; }

    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    virtual void traduzir();

private:
    int m_tag = 0;
};

} // namespace zanto::framework
