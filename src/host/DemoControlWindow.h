#pragma once
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace zanto::host {

class DemoStationService;

// The small window of the demo station: step, pause or resume the simulated station, send it a
// bad frame, reload the halves, see where the walk is, and find the printed labels. It lives in
// the demo station's process, where the client's modal screens do not reach.
class DemoControlWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DemoControlWindow(DemoStationService* session, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void caberTextos();
    void mostrarPausa(bool pausado);
    void mostrarInformacao();

    DemoStationService* m_session;
    QLabel* m_dispositivos;
    QComboBox* m_abertura;
    QLabel* m_status;
    QLabel* m_etiquetas;
    QPushButton* m_abrirEtiquetas;
    QPushButton* m_avancar;
    QPushButton* m_pausar;
    QPushButton* m_quadroRuim;
    QPushButton* m_recarregar;
};

} // namespace zanto::host
