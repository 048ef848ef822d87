#pragma once
#include <QString>

namespace zanto::platform {

// The folder the work folder lives in: per user (the temporary folder on Windows, the
// user's cache folder elsewhere).
class PastaTemporaria
{
public:
    // Empty when the system gives none.
    static QString caminho();
    // Used when the system has no temporary folder.
    static QString caminhoReserva();
};

} // namespace zanto::platform
