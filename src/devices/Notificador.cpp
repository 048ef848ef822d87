#include "devices/Notificador.h"
#include "devices/NotificadorTexto.h"

#include <QCoreApplication>

namespace zanto::devices {

namespace {
Notificador* g_instalado = nullptr;
}

QString Notificador::tituloAdvertencia()
{
    return QCoreApplication::translate("Rotinas", ".:: Advertência ::.");
}

QString Notificador::tituloAviso()
{
    return QCoreApplication::translate("Rotinas", "Aviso");
}

Notificador& Notificador::atual()
{
    static NotificadorTexto padrao;
    return g_instalado ? *g_instalado : padrao;
}

void Notificador::instalar(Notificador* notificador)
{
    g_instalado = notificador;
}

} // namespace zanto::devices
