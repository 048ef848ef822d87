#pragma once
#include <QString>

namespace zanto::devices {

// Where device warnings go: screens install a message-box notifier, tools a text one.
class Notificador
{
public:
    virtual ~Notificador() = default;
    virtual void advertencia(const QString& texto, const QString& titulo) = 0;

    // Caption of the device warnings.
    static QString tituloAdvertencia();
    // Caption of the plain warning dialogs.
    static QString tituloAviso();

    // The installed notifier; text on standard error until one is installed.
    static Notificador& atual();
    // Not owned; nullptr restores the default.
    static void instalar(Notificador* notificador);
};

} // namespace zanto::devices
