/*
 * Maps DOS-style port numbers to device names for each platform, and reduces a serial port name to
 * one comparable identity.
 */
#include "platform/NomeDispositivo.h"

#include <QDir>
#include <QFileInfo>

namespace zanto::platform {

QString NomeDispositivo::serialPadrao(int numero)
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(numero);
#else
    // Port numbers count from 1 but Unix devices count from 0, so COM1 is /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(numero - 1);
#endif
}

QString NomeDispositivo::paralelaPadrao(int numero)
{
#ifdef Q_OS_WIN
    return QStringLiteral("LPT%1").arg(numero);
#else
    return QStringLiteral("/dev/lp%1").arg(numero - 1);
#endif
}

bool NomeDispositivo::caminhoAbsoluto(const QString& nome)
{
#ifdef Q_OS_WIN
    // "\\.\COM10" is a device path as well.
    if (nome.startsWith(QLatin1String("\\\\.\\")))
        return true;
#endif
    return !nome.isEmpty() && QDir::isAbsolutePath(nome);
}

QString NomeDispositivo::serialIdentity(const QString& nome)
{
    QString caminho = nome.trimmed();
    if (caminho.isEmpty())
        return {};
#ifdef Q_OS_WIN
    if (caminho.startsWith(QLatin1String("\\\\.\\")))
        caminho = caminho.mid(4);
    return caminho.toUpper();
#else
    // A bare name such as "ttyUSB0" becomes "/dev/ttyUSB0". An existing device is resolved through
    // links to its real path, and a missing one only has . and .. parts cleaned.
    if (!caminhoAbsoluto(caminho))
        caminho = QStringLiteral("/dev/") + caminho;
    const QFileInfo info(caminho);
    const QString real = info.exists() ? info.canonicalFilePath() : QString();
    return real.isEmpty() ? QDir::cleanPath(caminho) : real;
#endif
}

} // namespace zanto::platform
