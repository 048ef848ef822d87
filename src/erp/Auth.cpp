/*
 * Hashes and checks passwords in libsodium's crypto_pwhash string format, and uses them to check
 * logins on the embedded database and role passwords on either backend. Failed checks are raised
 * as DbError of kind Login. Every failed login gets the same message, so an unknown user looks
 * like a wrong password. sodium_init runs once, lazily, before the first hash or verification.
 */
#include "erp/Auth.h"
#include "db/Database.h"
#include "db/DbError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <sodium.h>

namespace zanto::erp {

namespace {
void ensureSodium()
{
    // The static is initialised once per process, so a failed init makes every later call throw
    // too.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw db::DbError(QStringLiteral("Password hashing is unavailable"), db::DbError::Kind::Login);
}

db::DbError invalidLogin()
{
    return db::DbError(QStringLiteral("Usuário ou senha inválidos."), db::DbError::Kind::Login);
}
} // namespace

QString hashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: a login should take a fraction of a second.
    if (crypto_pwhash_str(out, pw.constData(), pw.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw db::DbError(QStringLiteral("Out of memory while hashing a password"));
    // The output is a NUL-terminated ASCII string, so Latin-1 conversion keeps it intact.
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& hash, const QString& password)
{
    ensureSodium();
    const QByteArray h = hash.toLatin1();
    const QByteArray pw = password.toUtf8();
    // An empty hash, or one too long to fit libsodium's string buffer, is refused before
    // verification.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), pw.size()) == 0;
}

void verifySqliteLogin(const QSqlDatabase& db, const QString& user, const QString& password)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT senha_hash, ativo FROM zanto.usuario WHERE upper(username) = ?"));
    // Both sides are compared in upper case and the user name is trimmed, so " ana " finds ANA.
    q.addBindValue(user.trimmed().toUpper());
    if (!q.exec()) throw invalidLogin();
    const bool found = q.next();
    // Verify against a dummy hash when the user is unknown, so both cases cost the same.
    static const QString dummy = hashPassword(QStringLiteral("zanto-no-such-user"));
    const QString hash = found ? q.value(0).toString() : dummy;
    const bool ok = verifyPassword(hash, password);
    // The active flag is tested only after verification, so an inactive account costs the same
    // time as an active one.
    if (!found || !ok || q.value(1).toInt() != 1) throw invalidLogin();
}

void verifyRole(db::Database& db, const QString& role, const QString& password)
{
    bool ok = false;
    if (db.dialect().kind() == db::DialectKind::Postgres) {
        // Logins cannot read the hash; the owner's function compares for them.
        QSqlQuery q(db.sql());
        q.prepare(QStringLiteral("SELECT zanto.verifica_papel(?, ?)"));
        q.addBindValue(role);
        q.addBindValue(password);
        if (!q.exec() || !q.next())
            throw db::DbError(QStringLiteral("Não foi possível verificar a role %1: %2").arg(role.toUpper(), q.lastError().databaseText()),
                              db::DbError::Kind::Login);
        ok = q.value(0).toBool();
    } else {
        // Outside PostgreSQL the hash is read from zanto.papel under the upper-cased role name. A
        // missing role gives a null value and fails like a wrong password.
        const QVariant hash = db.selectValue(QStringLiteral("SELECT senha_hash FROM zanto.papel WHERE nome = :nome"),
                                             {db::Param(QStringLiteral("nome"), db::FieldType::String, role.toUpper())});
        ok = !hash.isNull() && verifyPassword(hash.toString(), password);
    }
    if (!ok)
        throw db::DbError(QStringLiteral("Senha inválida para a role %1.").arg(role.toUpper()),
                          db::DbError::Kind::Login);
}

} // namespace zanto::erp
