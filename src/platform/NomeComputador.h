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
    // The name a station is known by: the remote-desktop client's name when it is a real one,
    // else the computer name as a 16-character buffer holds it; upper case.
    static QString nomeTerminal();
};

} // namespace zanto::platform
