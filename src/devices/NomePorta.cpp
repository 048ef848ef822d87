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

QString NomePorta::resolver(const QString& nome)
{
    using zanto::platform::NomeDispositivo;
    const QString limpo = nome.trimmed();
    if (NomeDispositivo::caminhoAbsoluto(limpo))
        return limpo;
    static const QRegularExpression alias(QStringLiteral("^(COM|LPT)([1-9][0-9]{0,2})$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = alias.match(limpo);
    if (!m.hasMatch())
        return limpo;
    const QString chave = limpo.toUpper();
    QSettings ini(arquivoEstacao(), QSettings::IniFormat);
    const QString configurado = ini.value(QStringLiteral("ports/") + chave).toString().trimmed();
    if (!configurado.isEmpty())
        return configurado;
    const int numero = m.captured(2).toInt();
    return m.captured(1).toUpper() == u"COM" ? NomeDispositivo::serialPadrao(numero)
                                             : NomeDispositivo::paralelaPadrao(numero);
}

} // namespace zanto::devices
