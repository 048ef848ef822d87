#pragma once
#include <QLatin1StringView>

namespace zanto::db {

// The module's shared connection: every statement of the module names it. Database names
// compare without regard to case, so "data_base" is the same database.
inline constexpr QLatin1StringView kDataBase{"Data_Base"};

} // namespace zanto::db
