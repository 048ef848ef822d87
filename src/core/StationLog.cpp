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
    static const QRegularExpression quebras(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    const QString arquivo = path();
    // Beside the settings, which hold a password: the folder and the log are the owner's only.
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (!QDir(pasta).exists()) platform::PrivateFiles::makeFolder(pasta);
    platform::PrivateFiles::makeFile(arquivo);
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return false;
    const QString linha = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ')
                          + platform::NomeComputador::nomeTerminal() + QLatin1Char(' ') + source + QStringLiteral(": ")
                          + text.trimmed().replace(quebras, QStringLiteral(" / ")) + QLatin1Char('\n');
    const QByteArray bytes = linha.toUtf8();
    return f.write(bytes) == bytes.size() && f.flush();
}

} // namespace zanto::module
