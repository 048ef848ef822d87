#pragma once
#include <QObject>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <vector>

namespace zanto::module {

// Switches every screen of the module between Portuguese (1, the source texts), Spanish (2)
// and English (3). Screens created later pick the language up through tr(); open screens get
// a LanguageChange event and retranslate.
class TsiLangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit TsiLangDispatcher(QObject* parent = nullptr);
    ~TsiLangDispatcher() override;

    static QStringList languageNames() { return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}; }
    int activeLanguage() const { return m_active; }
    // Out-of-range numbers fall back to Portuguese.
    void setActiveLanguage(int language);
    // Suffix of the translation files of a language: "" (source), "es", "en".
    static QString suffix(int language);
    // Qt's own translation file of a language ("qtbase_pt_BR", "qtbase_es"); none for English.
    static QString qtTranslationFile(int language);

Q_SIGNALS:
    void languageChanged(int language);

private:
    void removeTranslators();
    int m_active = 1;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

} // namespace zanto::module
