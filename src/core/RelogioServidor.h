#pragma once
#include <QDateTime>

namespace zanto::module {

// True when the server's and the local clock are at most 0.125 day (three hours) apart;
// exactly three hours passes.
bool relogioConfere(const QDateTime& servidor, const QDateTime& local);

} // namespace zanto::module
