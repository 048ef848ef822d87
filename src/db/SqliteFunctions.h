#pragma once
#include <QByteArray>

struct sqlite3;

namespace zanto::db {

// Registers on an SQLite handle the Oracle functions that translated statements call:
// sysdate, to_char, rpad, lpad, trunc, sign, upper/lower (Unicode aware), nvl,
// zanto_nextval/zanto_currval (sequences kept in main.zanto_sequence).
void registerSqliteFunctions(sqlite3* db);
// Makes the connection one more door into an existing session: zanto_sessao() answers `key`,
// so the session-private tables show that session's rows.
void setSqliteSessionKey(sqlite3* db, const QByteArray& key);

// Oracle-style date text <-> the "YYYY-MM-DD HH:MM:SS" form SQLite stores.
constexpr const char* kSqliteDateFormat = "yyyy-MM-dd HH:mm:ss";

} // namespace zanto::db
