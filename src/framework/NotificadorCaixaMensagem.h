#pragma once
#include "devices/Notificador.h"

namespace zanto::framework {

// Shows device warnings as modal message boxes with the warning icon; returns at once.
class NotificadorCaixaMensagem : public devices::Notificador
{
public:
    void advertencia(const QString& texto, const QString& titulo) override;
};

} // namespace zanto::framework
