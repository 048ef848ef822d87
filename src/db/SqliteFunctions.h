#pragma once

struct sqlite3;

namespace zanto::db {

// Registers on an SQLite handle the Oracle functions that translated statements call:
// sysdate, to_char, rpad, lpad, trunc, sign, upper/lower (Unicode aware), nvl,
// zanto_nextval/zanto_currval (sequences kept in main.zanto_sequence).
void registerSqliteFunctions(sqlite3* db);

// Oracle-style date text <-> the "YYYY-MM-DD HH:MM:SS" form SQLite stores.
constexpr const char* kSqliteDateFormat = "yyyy-MM-dd HH:mm:ss";

} // namespace zanto::db
