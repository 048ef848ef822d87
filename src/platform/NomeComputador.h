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
    // The name a station is known by: ZANTO_TERMINAL when set (a station identity of its own,
    // as the demo runs under), else the remote-desktop client's name when it is a real one,
    // else the computer name as a 16-character buffer holds it; upper case.
    static QString nomeTerminal();
    // The variable that names a station identity of its own.
    static constexpr const char* kVariavelTerminal = "ZANTO_TERMINAL";
};

} // namespace zanto::platform
