/*
 * GridLocalizer reads an INI-style file by hand, keeping sections in file order. It picks the
 * second section as the language (or the first when there is only one), and serves that section's
 * keys as texts while active.
 */
#include "framework/GridLocalizer.h"

#include <QFile>
#include <QTextStream>

namespace zanto::framework {

GridLocalizer& GridLocalizer::instance()
{
    static GridLocalizer g;
    return g;
}

bool GridLocalizer::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    // Sections in file order; QSettings would lose the order that picks the language.
    QStringList order;
    QHash<QString, QHash<QString, QString>> sections;
    QString current;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Lines starting with ';' or '#' are comments.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            // A repeated section name keeps its first position. Its keys merge into the same
            // table, and later values overwrite earlier ones.
            if (!order.contains(current)) order << current;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines with no key before '=', and keys that come before any section, are ignored.
        if (eq <= 0 || current.isEmpty()) continue;
        sections[current].insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    if (order.isEmpty()) return false;
    m_language = order.size() > 1 ? order.at(1) : order.at(0);
    // If the chosen section has no keys, the localizer still becomes active, and every lookup
    // returns its fallback.
    m_texts = sections.value(m_language);
    m_active = true;
    return true;
}

QString GridLocalizer::text(const QString& key, const QString& fallback) const
{
    if (!m_active) return fallback;
    const auto it = m_texts.constFind(key);
    return it == m_texts.constEnd() ? fallback : it.value();
}

} // namespace zanto::framework
