#pragma once
#include "framework/TF_EntryGrid5.h"

#include <QVariant>

class QComboBox;
class QDateEdit;
class QLabel;
class QModelIndex;
class QToolButton;

namespace zanto::framework { class TDBGrid; }

namespace zanto::ph {

class ChamberOpeningController;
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
    // What the entry and print buttons open; printing is not available yet.
    virtual void abrirPreenchimento();
    virtual void abrirImpressao();

private:
    void imprimir(int planilha);
    void indisponivel();
    void DBLookupComboBox1CloseUp();
    void cxDateEdit1PropertiesChange();
    void cxGridClick(const QModelIndex& index);
    void carregarLinhas();

    ChamberOpeningController* m_controle;
    bool m_carregando = false;
};

} // namespace zanto::ph
