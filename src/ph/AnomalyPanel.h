#pragma once
#include <QTimer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zanto::framework { class TDBGrid; }

namespace zanto::ph {

class AnomalyController;
class CarcassEntryController;

// The "Desclassificação" group of the carcass entry form: the anomalies of the current half,
// the add and remove buttons, the control point and the progress of bulk operations. It
// follows the rows of the entry form by itself.
class AnomalyPanel : public QWidget {
    Q_OBJECT
public:
    // Fills `grupo` (the form's group box) with the panel.
    // The controller and the rows stay the caller's.
    AnomalyPanel(AnomalyController* controle, CarcassEntryController* itens, QWidget* grupo);

    AnomalyController* controle() const { return m_controle; }

    framework::TDBGrid* grdAnomalias;
    QPushButton *btnAdicionaAnomalia, *btnExcluiAnomalia;
    QRadioButton *RBCamara, *RbPH;
    QProgressBar* Gauge1;

    // Reads the company's parameters and shows the anomalies of the current half.
    // The anomalies of the current row were just opened: no need to follow it again.
    void abrir();

    void btnAdicionaAnomaliaClick();
    void btnExcluiAnomaliaClick();

protected:
    void changeEvent(QEvent* e) override;

private:
    void traduzir();
    void aviso(const QString& texto);
    // A Yes/No question opened with open(); `sim` runs when Yes answers it.
    void perguntar(const QString& texto, std::function<void()> sim);
    // The answer of the motives' search.
    void motivosEscolhidos(const QStringList& motivos);
    // Many marked halves: the work goes one half at a time behind a progress dialog with a cancel.
    bool emLote() const;
    void acompanharLote();

    AnomalyController* m_controle;
    CarcassEntryController* m_itens;
    // Row changes come in bursts (reloads, bulk marks): the list follows once they settle.
    QTimer m_seguirLinha;
};

} // namespace zanto::ph
