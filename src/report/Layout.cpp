/*
 * Name lookups over one laid-out page, each a linear scan in page order; the vector results are
 * copies, while item() returns a pointer into the page's own items, valid only while that vector
 * is left unchanged.
 */
#include "report/Layout.h"

namespace zanto::report {

QVector<LaidBand> LaidPage::bandsNamed(const QString& n) const
{
    QVector<LaidBand> out;
    for (const LaidBand& b : bands)
        if (b.name == n) out.append(b);
    return out;
}

const LaidItem* LaidPage::item(const QString& n) const
{
    for (const LaidItem& i : items)
        if (i.name == n) return &i;
    return nullptr;
}

QVector<LaidItem> LaidPage::itemsNamed(const QString& n) const
{
    QVector<LaidItem> out;
    for (const LaidItem& i : items)
        if (i.name == n) out.append(i);
    return out;
}

// Items whose text is empty are left out, so positions in this list need not match positions in
// items.
QStringList LaidPage::texts() const
{
    QStringList out;
    for (const LaidItem& i : items)
        if (!i.text.isEmpty()) out << i.text;
    return out;
}

} // namespace zanto::report
