#pragma once
#include "labels/EtiquetaUi.h"

namespace zanto::labels {

// The station's place for the label messages no screen shows any more (the request's screen
// was closed, or it never had one): each is written to the station's log and handed to the
// client's main window through the application property ZANTO_STATION_MESSAGES_PROPERTY of the
// host contract; when no client takes it, `undelivered` is emitted. The worker is answered at
// once: nobody may be there to close a box.
class StationMessages : public EtiquetaUi {
    Q_OBJECT
public:
    using EtiquetaUi::EtiquetaUi;

    void exibirMensagem(const QString& texto, int tamanhoFonte, bool disparaSomErro, module::MessageKind kind, Resposta fechada) override;

Q_SIGNALS:
    void undelivered(const QString& texto, int tamanhoFonte, bool disparaSomErro, module::MessageKind kind);
};

} // namespace zanto::labels
