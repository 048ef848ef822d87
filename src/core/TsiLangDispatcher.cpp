#include "core/TsiLangDispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace zanto::module {

TsiLangDispatcher::TsiLangDispatcher(QObject* parent) : QObject(parent) {}

TsiLangDispatcher::~TsiLangDispatcher()
{
    removeTranslators();
}

QString TsiLangDispatcher::suffix(int language)
{
    switch (language) {
    case 2: return QStringLiteral("es");
    case 3: return QStringLiteral("en");
    default: return {};
    }
}

QString TsiLangDispatcher::qtTranslationFile(int language)
{
    return language == 2 ? QStringLiteral("qtbase_es") : language == 3 ? QString() : QStringLiteral("qtbase_pt_BR");
}

void TsiLangDispatcher::removeTranslators()
{
    for (auto& t : m_translators) QCoreApplication::removeTranslator(t.get());
    m_translators.clear();
}

void TsiLangDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > 3) language = 1;
    removeTranslators();
    m_active = language;
    const QString sfx = suffix(language);
    if (!sfx.isEmpty()) {
        // One translation file per area of the module: <area>_<suffix>.qm.
        const QDir dir(QStringLiteral(":/i18n"));
        for (const QString& file : dir.entryList({QStringLiteral("*_") + sfx + QStringLiteral(".qm")}, QDir::Files, QDir::Name)) {
            auto t = std::make_unique<QTranslator>();
            if (t->load(dir.filePath(file)) && QCoreApplication::installTranslator(t.get())) m_translators.push_back(std::move(t));
        }
    }
    // Qt's own texts (standard buttons such as Cancel) in the same language; English is built in.
    if (language != 3) {
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(qtTranslationFile(language), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            && QCoreApplication::installTranslator(qt.get()))
            m_translators.push_back(std::move(qt));
    }
    Q_EMIT languageChanged(language);
}

} // namespace zanto::module
