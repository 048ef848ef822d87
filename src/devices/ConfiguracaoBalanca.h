#pragma once
#include "devices/TParametrizacaoPeriferico.h"

namespace zanto::devices {

class DataPacket;
class TBalanca;

// How the carcass entry form sets its scale interpreter and splitters from the station record.
class ConfiguracaoBalanca
{
public:
    // The seven frame settings; nothing else, and the history is kept.
    static void configurarObjBalanca(TBalanca& balanca, const TParametrizacaoPeriferico& p);
    // Start/stop characters from their codes (0 = none), kept in the packet so that
    // configured positions count the start character as position 1.
    static void configurarPacoteBalanca(DataPacket& pacote, const TParametrizacaoPeriferico& p);
    // Readers: the configured start string stays, the stop is CR LF, neither kept.
    static void configurarPacoteLeitor(DataPacket& pacote);
};

} // namespace zanto::devices
