/*
 * Maps a configured port name to a device path: absolute paths pass unchanged, and COMn and LPTn
 * are looked up in the ZANTO_PORTS pairs, then in the station file's ports section, and finally
 * mapped to the platform default for that number.
 */
#include "devices/NomePorta.h"

#include "platform/NomeDispositivo.h"

#include <QRegularExpression>
#include <QSettings>

namespace zanto::devices {

namespace {
QString g_arquivo;
}

QString NomePorta::arquivoEstacao()
{
    // Precedence: a file set by definirArquivoEstacao, then ZANTO_STATION_FILE, then the per-user
    // INI path that QSettings would use.
    if (!g_arquivo.isEmpty())
        return g_arquivo;
    const QString env = qEnvironmentVariable("ZANTO_STATION_FILE");
    if (!env.isEmpty())
        return env;
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zanto"), QStringLiteral("estacao"))
        .fileName();
}

void NomePorta::definirArquivoEstacao(const QString& caminho)
{
    g_arquivo = caminho;
}

QMap<QString, QString> NomePorta::substituicoes()
{
    QMap<QString, QString> portas;
    const QStringList pares = qEnvironmentVariable(kVariavelPortas).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& par : pares) {
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        // A pair without '=' or starting with it is skipped; names are upper-cased so "com3=..."
        // matches the upper-cased lookup key.
        if (igual <= 0) continue;
        const QString nome = par.left(igual).trimmed().toUpper();
        const QString alvo = par.mid(igual + 1).trimmed();
        if (!nome.isEmpty() && !alvo.isEmpty()) portas.insert(nome, alvo);
    }
    return portas;
}

QString NomePorta::resolver(const QString& nome)
{
    using zanto::platform::NomeDispositivo;
    const QString limpo = nome.trimmed();
    if (NomeDispositivo::caminhoAbsoluto(limpo))
        return limpo;
    // Numbers 1 to 999 without a leading zero: COM3 matches, while COM0 and COM03 are returned
    // unchanged.
    static const QRegularExpression alias(QStringLiteral("^(COM|LPT)([1-9][0-9]{0,2})$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = alias.match(limpo);
    if (!m.hasMatch())
        return limpo;
    const QString chave = limpo.toUpper();
    const QString substituto = substituicoes().value(chave);
    if (!substituto.isEmpty())
        return substituto;
    QSettings ini(arquivoEstacao(), QSettings::IniFormat);
    const QString configurado = ini.value(QStringLiteral("ports/") + chave).toString().trimmed();
    if (!configurado.isEmpty())
        return configurado;
    const int numero = m.captured(2).toInt();
    return m.captured(1).toUpper() == u"COM" ? NomeDispositivo::serialPadrao(numero)
                                             : NomeDispositivo::paralelaPadrao(numero);
}

} // namespace zanto::devices
