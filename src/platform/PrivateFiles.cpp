#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>

namespace zanto::platform {

bool PrivateFiles::makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool PrivateFiles::makeFile(const QString& path)
{
    if (!QFile::exists(path)) {
        QFile f(path);
        // Readable by nobody else from the moment it exists.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner) && !QFile::exists(path))
            return false;
    }
    return tighten(path);
}

bool PrivateFiles::tighten(const QString& path)
{
    return QFile::exists(path) && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace zanto::platform
