#pragma once
#include <QSqlDatabase>
#include <QString>

namespace zanto::db { class Database; }

namespace zanto::erp {

// argon2id password hashes (libsodium), for the embedded database's logins and for the
// password-protected roles on both backends.
QString hashPassword(const QString& password);
bool verifyPassword(const QString& hash, const QString& password);

// Login check of the embedded database: the user must exist, be active and know the password.
void verifySqliteLogin(const QSqlDatabase& db, const QString& user, const QString& password);
// SET ROLE ... IDENTIFIED BY: the role must exist and the password match its hash.
void verifyRole(db::Database& db, const QString& role, const QString& password);

} // namespace zanto::erp
