/*
 * Keeps the application's Qt translators in step with the chosen language. setActiveLanguage
 * removes the earlier set and maps the language to a file suffix. For 2 or 3 it installs each area
 * file plus qtbase, for any other value qtbase_pt_BR, then emits languageChanged. The installed
 * translators are owned by m_translators.
 */
#include "module/TsiLangDispatcher.h"

#include <QCoreApplication>
#include <QDir>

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
    // Language 1 has no suffix, so the module keeps its source texts.
    default: return {};
    }
}

void TsiLangDispatcher::removeTranslators()
{
    // Each translator is removed from the application before its owner frees it.
    for (auto& t : m_translators) QCoreApplication::removeTranslator(t.get());
    m_translators.clear();
}

void TsiLangDispatcher::setActiveLanguage(int language)
{
    // Out-of-range values such as 0 or 7 fall back to 1.
    if (language < 1 || language > 3) language = 1;
    removeTranslators();
    m_active = language;
    const QString sfx = suffix(language);
    if (!sfx.isEmpty()) {
        // One translation file per area of the module: <area>_<suffix>.qm.
        const QDir dir(QStringLiteral(":/i18n"));
        // For language 2 the pattern is "*_es.qm", and files are taken in name order.
        for (const QString& file : dir.entryList({QStringLiteral("*_") + sfx + QStringLiteral(".qm")}, QDir::Files, QDir::Name)) {
            auto t = std::make_unique<QTranslator>();
            // A translator is kept only if both load and install succeed; otherwise it is freed at
            // the end of the iteration.
            if (t->load(dir.filePath(file)) && QCoreApplication::installTranslator(t.get())) m_translators.push_back(std::move(t));
        }
        // Qt's own dialog texts (Yes/No/Cancel) where the system has them.
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QStringLiteral("qtbase_") + sfx, QStringLiteral("/usr/share/qt6/translations")) && QCoreApplication::installTranslator(qt.get()))
            m_translators.push_back(std::move(qt));
    } else {
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QStringLiteral("qtbase_pt_BR"), QStringLiteral("/usr/share/qt6/translations")) && QCoreApplication::installTranslator(qt.get()))
            m_translators.push_back(std::move(qt));
    }
    // The signal is emitted even when no file loaded.
    Q_EMIT languageChanged(language);
}

} // namespace zanto::module
