#pragma once
#include "core/GridTexts.h"
#include <QHash>
#include <QString>
#include <QStringList>

namespace zanto::framework {

// Texts of the grids' own menus and buttons, from the localisation file beside the host's
// executable. The file is an INI file whose sections are languages, in the order listed;
// the second language is used (the only one when there is just one). Keys name the texts.
class GridLocalizer : public module::GridTexts {
public:
    static GridLocalizer& instance();

    // False (and nothing changes) when the file does not exist or holds no language.
    bool load(const QString& path) override;
    bool active() const { return m_active; }
    void setActive(bool on) override { m_active = on; }
    QString language() const { return m_language; }
    // The localised text, or `fallback` when inactive or the key is unknown.
    QString text(const QString& key, const QString& fallback) const;

private:
    bool m_active = false;
    QString m_language;
    QHash<QString, QString> m_texts;
};

} // namespace zanto::framework
