#pragma once
#include "labels/EscolhaEtiqueta.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMessageBox;
class QPushButton;

namespace zanto::framework { class TNumEdit; }

namespace zanto::labels {

// A message in large letters; for the carcass entry form also the printer port, the quarters
// and the halves of a reprint. It only returns the choice (escolha()); the caller acts on it.
class TF_MensagemEtiqueta : public QDialog {
    Q_OBJECT
public:
    explicit TF_MensagemEtiqueta(QWidget* parent = nullptr);

    QFrame* pnlFundo;
    QLabel* Panel1;          // the message is its caption
    QComboBox* ComboBox1;    // hidden unless a port is to be chosen
    framework::TNumEdit* edtSeq;
    QFrame* pnlParametros;
    QLabel* lblPeca;
    QCheckBox *chkTraserio, *chkPontaAgulha, *chkDianteiro;
    QLabel* Label2;
    QCheckBox *chkBandaA, *chkBandaB;
    QFrame* pnlBottom;
    QPushButton* SpeedButton1;
    QMessageBox* caixaInformacao = nullptr; // the open information box, if any

    bool p_DigitacaoPH = false;
    void setMostrarPortas(bool v) { m_mostrarPortas = v; }

    EscolhaEtiqueta escolha() const;

public Q_SLOTS:
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormShow();
    void placePortList();
    void traduzir();
    void informar(const QString& texto);
    bool m_mostrarPortas = false;
};

} // namespace zanto::labels
