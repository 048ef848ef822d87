#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace zanto::devices {

// Device bytes written as text: \r, \n, \t, \\ and \xHH stand for those bytes.
class Escapes
{
public:
    // Empty optional and a message in *erro for an unknown or cut escape.
    static std::optional<QByteArray> decodificar(QByteArrayView texto, QString* erro = nullptr);
};

} // namespace zanto::devices
