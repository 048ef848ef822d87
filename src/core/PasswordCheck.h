#pragma once
#include <QString>

namespace zanto::module {

// Checks a user and password against the server of the module's connection by logging in on a
// connection of its own, which stays open for the caller (a screen that asked for another
// user's right) until closed.
class PasswordCheck {
public:
    // The name of the open connection, or empty when the pair does not log in (a wrong pair, a
    // locked account and an unreachable server alike).
    static QString entrar(const QString& usuario, const QString& senha, const QString& nomeConexao);
    static void sair(const QString& nomeConexao);
};

} // namespace zanto::module
