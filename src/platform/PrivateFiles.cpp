#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

PrivateFiles::Tightening PrivateFiles::makeOwnerOnly(const QString& path)
{
    Tightening t;
#ifdef Q_OS_WIN
    // Access lists, not mode bits: what Qt reports here says nothing about other users.
    Q_UNUSED(path);
#else
    QFile f(path);
    // Only a file: a folder or device in its place is not ours to change.
    if (!QFileInfo(path).isFile()) return t;
    const QFile::Permissions p = f.permissions();
    static const struct { QFile::Permission flag; int bit; } bits[] = {
        {QFile::ReadOwner, 0400}, {QFile::WriteOwner, 0200}, {QFile::ExeOwner, 0100},
        {QFile::ReadGroup, 040},  {QFile::WriteGroup, 020},  {QFile::ExeGroup, 010},
        {QFile::ReadOther, 04},   {QFile::WriteOther, 02},   {QFile::ExeOther, 01},
    };
    for (const auto& b : bits)
        if (p.testFlag(b.flag)) t.oldMode |= b.bit;
    t.wasLoose = (t.oldMode & 077) != 0;
    if (!t.wasLoose) return t;
    t.done = f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!t.done) t.error = f.errorString();
#endif
    return t;
}

} // namespace zanto::platform
