/*
 * Compares the two clocks in milliseconds against a three-hour window that holds whichever clock
 * is ahead.
 */
#include "core/RelogioServidor.h"

namespace zanto::module {

bool relogioConfere(const QDateTime& servidor, const QDateTime& local)
{
    const qint64 limite = 3LL * 3600 * 1000;
    const qint64 diferenca = servidor.msecsTo(local);
    return diferenca >= -limite && diferenca <= limite;
}

} // namespace zanto::module
