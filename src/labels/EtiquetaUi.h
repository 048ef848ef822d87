#pragma once
#include "core/MessageKind.h"

#include <QObject>
#include <QString>
#include <memory>

namespace zanto::labels {

// The answer a label worker waits for. Calling it (or dropping the last copy of it, e.g.
// because the screen went away) lets the worker go on.
class Resposta {
public:
    Resposta() = default;
    explicit Resposta(std::shared_ptr<void> token) : m_token(std::move(token)) {}
    void operator()() { m_token.reset(); }

private:
    std::shared_ptr<void> m_token;
};

// The user-interface side of the label generator. It lives on the user-interface thread; the
// worker hands each call over to that thread and waits for it. Nothing here may wait: a
// message box is shown without a nested event loop and answers through `fechada`.
class EtiquetaUi : public QObject {
public:
    using QObject::QObject;
    // Lets go of the requests that report here: they go on without a screen.
    ~EtiquetaUi() override;

    // Shows a message of a kind to the operator, with the kind's sound when `disparaSomErro`;
    // calls `fechada` once the operator closed it.
    virtual void exibirMensagem(const QString& texto, int tamanhoFonte, bool disparaSomErro, module::MessageKind kind, Resposta fechada) = 0;
    // The status bar of the request (none: nothing to do); `inicio` clears its panels first.
    virtual void status(QObject* barraStatus, const QString& texto, bool inicio)
    {
        Q_UNUSED(barraStatus) Q_UNUSED(texto) Q_UNUSED(inicio)
    }
    // The progress gauge: `maximo` >= 0 sets the maximum and position 0; otherwise one step.
    virtual void progresso(QObject* barra, int maximo)
    {
        Q_UNUSED(barra) Q_UNUSED(maximo)
    }
    // The confirmation panel shown during the pause after a printed copy.
    virtual void confirmaPesagem(QObject* painel, bool visivel)
    {
        Q_UNUSED(painel) Q_UNUSED(visivel)
    }
};

} // namespace zanto::labels
