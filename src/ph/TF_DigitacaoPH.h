#pragma once
#include "framework/TF_EntryGrid5.h"

#include <QDate>
#include <QVariant>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QModelIndex;
class QToolButton;

namespace zanto::framework { class TDBGrid; }

namespace zanto::ph {

class ChamberOpeningController;
class ChamberOpeningReports;
class TF_DigitacaoPHDetalhe;

// "Digitação de PH": the chamber openings of a production line and slaughter date.
class TF_DigitacaoPH : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_DigitacaoPH(QWidget* parent = nullptr);
    ~TF_DigitacaoPH() override;

    QLabel* Label5;
    QComboBox* DBLookupComboBox1;
    QLabel* Label1;
    QDateEdit* cxDateEdit1;
    framework::TDBGrid* cxGrid2;
    QToolButton *b_SelecionarTodos, *b_DesmarcarTodos, *b_InverterSelecao;

    ChamberOpeningController* controle() const { return m_controle; }
    // The pH map and pH checking reports over the openings marked for printing.
    ChamberOpeningReports& relatorios() const { return *m_relatorios; }
    db::Query* Q_LinhaProducao() const;
    QVariant empresaLinha() const;
    // 0 = collection sheet, 1 = filled sheet; set by the print buttons.
    int preenchido = 0;

    void FormShow() override;
    void B_LocalizaClick() override;
    void B_AlteraClick() override;
    void B_FiltroClick() override;
    void B_PrintClick() override;
    void B_SairClick() override;

    // Grid column of a field; -1 when not shown.
    int colunaDe(const QString& campo) const;

Q_SIGNALS:
    // The carcass entry of the current opening was created and is about to show.
    void detalheAberto(TF_DigitacaoPHDetalhe* detalhe);

protected:
    void traduzir() override;
    // What the entry button opens (the carcass entry) and the print dialog of the sheets.
    virtual void abrirPreenchimento();
    virtual void abrirImpressao();

private:
    void imprimir(int planilha);
    void DBLookupComboBox1CloseUp();
    void cxDateEdit1PropertiesChange();
    // The date edit's text is a whole date and its last digit has been typed.
    bool dataCompleta() const;
    void cxGridClick(const QModelIndex& index);
    void carregarLinhas();

    ChamberOpeningController* m_controle;
    std::unique_ptr<ChamberOpeningReports> m_relatorios;
    bool m_carregando = false;
    QDate m_dataCarregada;   // the slaughter date the list was last loaded for
};

} // namespace zanto::ph
