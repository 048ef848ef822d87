#include "platform/NomeDispositivo.h"

#include <QDir>

namespace zanto::platform {

QString NomeDispositivo::serialPadrao(int numero)
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(numero);
#else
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

} // namespace zanto::platform
