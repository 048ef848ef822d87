#pragma once
#include "labels/EscolhaEtiqueta.h"
#include "labels/LabelPreview.h"

#include <QDialog>
#include <QImage>
#include <functional>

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
    QFrame* pnlPreview;      // the first chosen label, as the printer will draw it
    QLabel* imgPreview;
    QFrame* pnlBottom;
    QPushButton* SpeedButton1;
    QMessageBox* caixaInformacao = nullptr; // the open information box, if any

    bool p_DigitacaoPH = false;
    void setMostrarPortas(bool v) { m_mostrarPortas = v; }

    EscolhaEtiqueta escolha() const;

    // Where the preview of a choice comes from (none: no preview); asked again whenever a
    // quarter or a band is ticked or cleared.
    void setPreview(std::function<LabelPreview(const EscolhaEtiqueta&)> preview) { m_preview = std::move(preview); }
    // The preview's drawing at the printer's resolution (null when there is none).
    QImage previewImage() const { return m_previewImage; }

public Q_SLOTS:
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormShow();
    void placePortList();
    void updatePreview();
    void showPreviewImage();
    void traduzir();
    void informar(const QString& texto);
    bool m_mostrarPortas = false;
    std::function<LabelPreview(const EscolhaEtiqueta&)> m_preview;
    QImage m_previewImage;
};

} // namespace zanto::labels
