/*
 * Builds the log's path beside the station settings file and appends one timestamped line per
 * call. Before each write it creates the folder and the file through the private-file helpers.
 */
#include "core/StationLog.h"

#include "devices/NomePorta.h"
#include "platform/NomeComputador.h"
#include "platform/PrivateFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zanto::module {

QString StationLog::path()
{
    return QFileInfo(devices::NomePorta::arquivoEstacao()).absoluteDir().filePath(QStringLiteral("estacao.log"));
}

bool StationLog::append(const QString& source, const QString& text)
{
    // Collapses each run of line breaks, with the spaces around it, into one separator so that
    // every event stays on one line; e.g. "a \r\n\r\n b" becomes "a / b".
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    const QString file = path();
    // Beside the settings, which hold a password: the folder and the log are the owner's only.
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir(folder).exists()) platform::PrivateFiles::makeFolder(folder);
    platform::PrivateFiles::makeFile(file);
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return false;
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ')
                         + platform::NomeComputador::nomeTerminal() + QLatin1Char(' ') + source + QStringLiteral(": ")
                         + text.trimmed().replace(breaks, QStringLiteral(" / ")) + QLatin1Char('\n');
    const QByteArray bytes = line.toUtf8();
    // A short write and a failed flush both count as failure.
    return f.write(bytes) == bytes.size() && f.flush();
}

} // namespace zanto::module
