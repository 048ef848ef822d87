/*
 * Holds the process-wide notifier: atual returns the one passed to instalar, or a static
 * NotificadorTexto when none is installed or after instalar(nullptr).
 */
#include "devices/Notificador.h"
#include "devices/NotificadorTexto.h"

#include <QCoreApplication>

namespace zanto::devices {

namespace {
Notificador* g_instalado = nullptr;
NotificadorTexto g_padrao;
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
    return g_instalado ? *g_instalado : g_padrao;
}

void Notificador::instalar(Notificador* notificador)
{
    g_instalado = notificador;
}

} // namespace zanto::devices
