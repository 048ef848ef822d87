/*
 * Writes each warning as one UTF-8 line, "caption: text", with carriage returns and line feeds
 * turned into spaces. The line goes to the given device, or to standard error when there is none.
 */
#include "devices/NotificadorTexto.h"

#include <QIODevice>

#include <cstdio>

namespace zanto::devices {

void NotificadorTexto::advertencia(const QString& texto, const QString& titulo)
{
    QString linha = titulo + QStringLiteral(": ") + texto;
    linha.replace(u'\r', u' ');
    linha.replace(u'\n', u' ');
    const QByteArray bytes = linha.toUtf8() + '\n';
    if (m_destino) {
        m_destino->write(bytes);
    } else {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    }
}

} // namespace zanto::devices
