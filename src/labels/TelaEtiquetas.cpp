/*
 * Carries out the label worker's screen requests on widgets: each request receives a generic
 * QObject, casts it to the widget type it needs, and does nothing when the cast fails. Messages
 * open a box whose closing sends the worker's answer.
 */
#include "labels/TelaEtiquetas.h"

#include "framework/TF_MensagemPadrao.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

namespace zanto::labels {

TelaEtiquetas::TelaEtiquetas(QWidget* janela, QObject* parent) : EtiquetaUi(parent), m_janela(janela) {}

// m_aberta is overwritten on each call, so it tracks only the newest box.
void TelaEtiquetas::exibirMensagem(const QString& texto, int tamanhoFonte, bool disparaSomErro, module::MessageKind kind, Resposta fechada)
{
    // The answer goes with the box: closed by the operator or taken down with the window.
    m_aberta = framework::abrirMensagemPadrao(
        m_janela.data(), texto, tamanhoFonte, disparaSomErro, [r = std::move(fechada)]() mutable { r(); }, kind);
}

void TelaEtiquetas::status(QObject* barraStatus, const QString& texto, bool inicio)
{
    auto* barra = qobject_cast<QStatusBar*>(barraStatus);
    if (!barra) return;
    if (inicio) barra->clearMessage();
    barra->showMessage(texto);
}

void TelaEtiquetas::progresso(QObject* barra, int maximo)
{
    auto* p = qobject_cast<QProgressBar*>(barra);
    if (!p) return;
    // A maximum of zero or more restarts the gauge with that range, and a negative one steps it by
    // one; for example progresso(bar, 5) followed by five calls with -1 fills it.
    if (maximo >= 0) {
        p->setMaximum(maximo);
        p->setValue(0);
    } else {
        p->setValue(p->value() + 1);
    }
}

void TelaEtiquetas::confirmaPesagem(QObject* painel, bool visivel)
{
    auto* w = qobject_cast<QWidget*>(painel);
    if (!w) return;
    w->setVisible(visivel);
    // repaint draws the panel at once instead of waiting for the next paint event.
    if (visivel) w->repaint();
}

} // namespace zanto::labels
