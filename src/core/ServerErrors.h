#pragma once
#include <QString>

namespace zanto::module {

// What the error dialog asks of the database about an error no screen caught.
class ServerErrors {
public:
    // An error of the online accounting: the inconsistency list answers it instead of a message.
    static bool contabil(const QString& message);
    // The ERP's wording of a server message for the user (empty when it has none).
    static QString textoUsuario(const QString& message);
    // Records the inconsistencies of the failed accounting, for the list to read.
    static void gravarInconsistencias();
    // Clears what gravarInconsistencias recorded, once the list is done with it.
    static void zerarInconsistencias();
};

} // namespace zanto::module
