#pragma once
#include "devices/TParametrizacaoPeriferico.h"

#include <QString>
#include <QStringList>

namespace zanto::devices {

// Whether the devices a station's settings name are there: the serial tag reader, the serial
// pH meter and the default scale (serial port, or network address), each as the entry form
// would open it. For a start-up check (`--check`): it blocks, at most timeoutMs per network
// device, and leaves every port closed. Each problem is one line naming the device and its port;
// none means ready.
QStringList probeStationDevices(const TParametrizacaoPeriferico& parametro, int timeoutMs = 3000);

} // namespace zanto::devices
