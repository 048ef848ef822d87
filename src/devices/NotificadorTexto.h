#pragma once
#include "devices/Notificador.h"

class QIODevice;

namespace zanto::devices {

// Writes "caption: text" lines to a device (standard error when none is given).
class NotificadorTexto : public Notificador
{
public:
    explicit NotificadorTexto(QIODevice* destino = nullptr) : m_destino(destino) {}
    void advertencia(const QString& texto, const QString& titulo) override;

private:
    QIODevice* m_destino;
};

} // namespace zanto::devices
