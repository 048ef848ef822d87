#pragma once
#include "labels/EtiquetaUi.h"

#include <QPointer>

class QWidget;

#include "framework/TF_MensagemPadrao.h"

namespace zanto::labels {

// The label generator's screen side with widgets: operator messages in the large message box
// (opened without a nested loop; the worker's answer goes when the operator closes it), a
// QStatusBar for the status, a QProgressBar for the gauge and any widget as the confirmation
// panel. Lives on the user-interface thread.
class TelaEtiquetas : public EtiquetaUi {
    Q_OBJECT
public:
    explicit TelaEtiquetas(QWidget* janela, QObject* parent = nullptr);

    void exibirMensagem(const QString& texto, int tamanhoFonte, bool disparaSomErro, module::MessageKind kind, Resposta fechada) override;
    void status(QObject* barraStatus, const QString& texto, bool inicio) override;
    void progresso(QObject* barra, int maximo) override;
    void confirmaPesagem(QObject* painel, bool visivel) override;

    // The message box on screen, if any (the newest).
    framework::TF_MensagemPadrao* mensagemAberta() const { return m_aberta; }

private:
    QPointer<QWidget> m_janela;
    QPointer<framework::TF_MensagemPadrao> m_aberta;
};

} // namespace zanto::labels
