#pragma once
#include <QString>

namespace zanto::devices {

// Small text helpers with the 1-based, forgiving semantics the frame formats rely on.
class Texto
{
public:
    // Up to `quantidade` characters from the 1-based `posicao`; positions below 1 count as 1.
    static QString copiar(const QString& s, int posicao, int quantidade);
    // Removes the first occurrence of c, if any.
    static void removerPrimeiro(QString& s, QChar c);
    // The characters '0'..'9' of s, in order.
    static QString somenteDigitos(const QString& s);
    // Removes every CR and LF.
    static QString semQuebras(const QString& s);
};

} // namespace zanto::devices
