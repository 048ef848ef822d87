#pragma once
#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace zanto::framework {

// Yes / No / OK box of the label screens; the choice is in `resultado` (6 yes, 7 no, 1 OK).
class TF_ImpressaoEtiquetasMensagem : public QDialog {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasMensagem(QWidget* parent = nullptr);

    QLabel* Panel1;    // the message is its caption
    QLabel* Label1;
    QPushButton *SpeedButton2, *SpeedButton1, *SpeedButton3;
    QMenu* PopupMenu1;
    QAction* No2;

    bool montagem_pallet = false;
    int resultado = 0;

public Q_SLOTS:
    void SpeedButton2Click();
    void SpeedButton3Click();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void traduzir();
    void SomErro();
};

} // namespace zanto::framework
