#pragma once
#include <QString>

namespace zanto::platform {

// Default device paths behind the DOS-style port names COMn and LPTn.
class NomeDispositivo
{
public:
    // Device for COMn (n >= 1): /dev/ttyS{n-1} on Linux, the name itself on Windows.
    static QString serialPadrao(int numero);
    // Device for LPTn (n >= 1): /dev/lp{n-1} on Linux, the name itself on Windows.
    static QString paralelaPadrao(int numero);
    // True when the name is a path of the file system rather than a port alias.
    static bool caminhoAbsoluto(const QString& nome);
    // The device a serial port name opens, as one text for every name of it: a bare name is
    // taken where the serial-port component looks for it (/dev on Unix), links are followed and
    // Windows names compare without case or the "\\.\" prefix. Empty for an empty name.
    static QString serialIdentity(const QString& nome);
};

} // namespace zanto::platform
