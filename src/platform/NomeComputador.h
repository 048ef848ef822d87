#pragma once
#include <QString>

namespace zanto::platform {

// The computer's network name, and the remote-desktop client's when there is one.
class NomeComputador
{
public:
    static QString nome();
    // The "ClientName" of a remote-desktop session; empty elsewhere.
    static QString nomeClienteRemoto();
};

} // namespace zanto::platform
