#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace zanto::test {

// Points the station's work folder (XDG_CACHE_HOME: scale memory, port settings, sounds) at a
// temporary folder of the test's own and, when given, names the station (ClientName); both are
// put back at the end, so no test sees another's settings or the user's.
class IsolatedWorkFolder {
public:
    explicit IsolatedWorkFolder(const QByteArray& station = {})
        : m_cache(qgetenv("XDG_CACHE_HOME")), m_station(qgetenv("ClientName")), m_naming(!station.isEmpty())
    {
        qputenv("XDG_CACHE_HOME", m_dir.path().toLocal8Bit());
        if (m_naming) qputenv("ClientName", station);
    }
    ~IsolatedWorkFolder()
    {
        restore("XDG_CACHE_HOME", m_cache);
        if (m_naming) restore("ClientName", m_station);
    }
    IsolatedWorkFolder(const IsolatedWorkFolder&) = delete;
    IsolatedWorkFolder& operator=(const IsolatedWorkFolder&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isEmpty()) qunsetenv(name);
        else qputenv(name, value);
    }
    QTemporaryDir m_dir;
    QByteArray m_cache, m_station;
    bool m_naming;
};

} // namespace zanto::test
