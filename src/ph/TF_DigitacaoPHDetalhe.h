#pragma once
#include "framework/TF_DetailGrid5.h"

#include <QList>
#include <functional>
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QLabel;
class QLineEdit;
class QModelIndex;
class QToolButton;
class QWidget;

namespace zanto::framework { class TDBEdit; class TDBGrid; class TNumEdit; class TSpeedButton; }

namespace zanto::ph {

class AnomalyPanel;
class CarcassEntryController;
class ChamberOpeningController;
class OpenedChamber;
class WeighingController;
class SecondCopyController;
class SecondCopyDialogs;

// "Detalhes da Digitação de PH": the carcass halves of the list's current chamber opening, opened
// with AlteraRegistro on the list's header query.
class TF_DigitacaoPHDetalhe : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_DigitacaoPHDetalhe(ChamberOpeningController* lista, QWidget* parent = nullptr);
    ~TF_DigitacaoPHDetalhe() override;

    OpenedChamber* abertura() const { return m_abertura; }
    CarcassEntryController* controle() const;
    WeighingController* pesagem() const;
    SecondCopyController* segundaVia() const;
    SecondCopyDialogs* dialogosSegundaVia() const { return m_dialogosSegundaVia.get(); }

    framework::TSpeedButton *btnAbrirPesagem, *btnEstorno, *btnSegundaVia, *btnBaixarCarcaca, *btnBalanca;
    QWidget* Panel1;
    QLabel *DBText3, *DBText4, *dbtCamara, *DBText2;
    framework::TDBEdit *dbCamara, *DBEdit3, *DBEdit4, *DBEdit2;
    QLineEdit *cxDBDateEdit2, *cxDBDateEdit3, *cxDTColetaInicial, *cxDTColetaFim;
    QToolButton* SpeedButton2;
    QCheckBox *DBCheckBox1, *chkLiberada;
    QWidget* pnlCodigoBarra;
    QGroupBox *grbPesagem, *GroupBox1, *GroupBox2;
    framework::TDBGrid* cxGrid1DBTableView1;
    QToolButton *btnMarcarTodos, *btnDesmarcarTodos, *btnInverterTodos;
    QLabel* lblMensagem;
    // Bar-code panel (keyboard reader or typing).
    QLabel* Label28;
    QLineEdit* edtCodBar;
    // Reader lamps.
    QLabel *ComLed3, *ComLedPH, *lblLedLeitorEtiqueta, *lblLedLeitorPH;
    // The database link's lamp, shown while the link is lost.
    QLabel *ComLedBanco, *lblLedBanco;
    // Weighing group.
    QComboBox* cmbLinha;
    QLabel *lblOrdemProducao, *txtOrdemProducao, *lblTara;
    framework::TNumEdit* edtTara;
    QWidget* pnlPesagem;
    QLabel *lblPesoBruto, *lblTaraPesagem, *lblPesoLiquido, *txtPesoBruto, *txtTara, *txtPesoLiquido, *lblPesagemDesativada;
    QPushButton* btnConfirma;
    QLabel* LedConfirma;
    QLabel* ComLedBalanca;
    QLabel* lblQuadrosBalanca;
    QCheckBox* chkPesagemAuto;
    AnomalyPanel* anomalias;   // the "Desclassificação" group

    // Grid column of a field; -1 when not shown.
    int colunaDe(const QString& campo) const;
    // The "Peso Resfriado" column.
    int colunaPeso() const;
    void SpeedButton2Click();
    void btnAbrirPesagemClick();
    void btnConfirmaClick();
    // F2, F4 and F6.
    void btnEstornoClick();
    void btnBaixarCarcacaClick();
    void btnBalancaClick();
    void limparPesagem();
    void DBEdit2Exit();
    void B_GravaClick() override;

protected:
    void FormShow() override;
    void traduzir() override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The widgets (TF_DigitacaoPHDetalheTela.cpp); cab is the list's header query.
    void montarTela(db::Query* cab);
    QLineEdit* campoData(const QString& nome, const QString& campo);
    void ligarCheck(QCheckBox* c, const QString& campo);
    void gridClick(const QModelIndex& index);
    void mostrarCabecalho();
    void montarPesagem();
    void mostrarPesagem();
    void ajustarPesos();
    void tamanhoPesos(int tamanho, int base);
    void caberPesos(int de);
    int tamanhoMinimoPesos() const;

    bool colunasInteiras() const;
    int m_tamanhoPeso = 0;
    void mostrarLinhas();
    void tocarSom(int qual);
    // A warning (or an error) box opened without a loop of its own.
    void avisar(const QString& texto, bool erro = false);
    void mostrarLeitorTeclado(bool visivel);
    void proximaCelulaAposPH(QWidget* editor);
    bool eventFilter(QObject* o, QEvent* e) override;

    OpenedChamber* m_abertura;
    CarcassEntryController* m_controle;
    WeighingController* m_pesagem;
    bool m_phEditavel = true;
    std::unique_ptr<SecondCopyDialogs> m_dialogosSegundaVia;
    QList<QLabel*> m_rotulos;
    QList<QLineEdit*> m_datas;
};

} // namespace zanto::ph
