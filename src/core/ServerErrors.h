#pragma once
#include <QString>

#include <functional>

namespace zanto::module {

// What the error dialog asks of the database about an error no screen caught.
class ServerErrors {
public:
    // An error of the online accounting: the inconsistency list answers it instead of a message.
    static bool contabil(const QString& message);
    // The ERP's wording of a server message for the user (empty when it has none).
    static QString textoUsuario(const QString& message);
    // Stores the accounting inconsistencies, runs `tela` (the list), then clears them, whatever
    // the list did; an error of the list is rethrown after the clean-up.
    static void comInconsistencias(const std::function<void()>& tela);
};

} // namespace zanto::module
