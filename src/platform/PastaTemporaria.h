#pragma once
#include <QString>

namespace zanto::platform {

// The system's temporary folder, as the OS reports it.
class PastaTemporaria
{
public:
    // Empty when the system gives none.
    static QString caminho();
    // Used when the system has no temporary folder.
    static QString caminhoReserva();
};

} // namespace zanto::platform
