/*
 * Builds the report model. PrintContext answers handlers' questions about the row and the page;
 * the Element factories return preset elements; Band and Report find their members by name.
 * pageCount() is the link back to the engine: asking for the count sets a flag the engine
 * supplies, and this is what triggers the second layout.
 */
#include "report/Report.h"
#include "report/DataSource.h"

namespace zanto::report {

QVariant PrintContext::value(const QString& field) const
{
    return data ? data->value(row, field) : QVariant();
}

int PrintContext::pageCount() const
{
    // Recorded even when the count is already known.
    if (pageCountAsked) *pageCountAsked = true;
    return knownPageCount;
}

Element Element::label(const QString& name, const QRectF& r, const QString& text, Qt::Alignment a)
{
    Element e;
    e.kind = Kind::Label;
    e.name = name;
    e.rect = r;
    e.text = text;
    // Vertical centring is always added, so AlignRight becomes AlignRight | AlignVCenter.
    e.alignment = a | Qt::AlignVCenter;
    return e;
}

Element Element::dataText(const QString& name, const QRectF& r, const QString& field, const QString& format, Qt::Alignment a)
{
    // Built on a label with empty text; the text comes from the field at layout time.
    Element e = label(name, r, {}, a);
    e.kind = Kind::Field;
    e.field = field;
    e.format = format;
    return e;
}

Element Element::sysData(const QString& name, const QRectF& r, Sys s, const QString& prefix, Qt::Alignment a)
{
    // The prefix is kept in text and goes in front of the system value.
    Element e = label(name, r, prefix, a);
    e.kind = Kind::SysData;
    e.sys = s;
    return e;
}

Element Element::line(const QString& name, const QRectF& r)
{
    Element e;
    e.kind = Kind::Line;
    e.name = name;
    e.rect = r;
    return e;
}

Element Element::picture(const QString& name, const QRectF& r, const QImage& img)
{
    Element e;
    e.kind = Kind::Image;
    e.name = name;
    e.rect = r;
    e.image = img;
    return e;
}

Element Element::sub(const QString& name, const QRectF& r, std::shared_ptr<Report> report)
{
    Element e;
    e.kind = Kind::SubReport;
    e.name = name;
    e.rect = r;
    e.subReport = std::move(report);
    return e;
}

Element* Band::element(const QString& n)
{
    for (Element& e : elements)
        if (e.name == n) return &e;
    return nullptr;
}

Element& Band::add(const Element& e)
{
    elements.append(e);
    // A band prints only when enabled, so adding an element is enough to make it print.
    enabled = true;
    // A reference into elements; a later add() can reallocate the vector and leave it dangling.
    return elements.last();
}

Report::Report()
{
    titleBand.type = Band::Type::Title;
    titleBand.name = QStringLiteral("Title");
    pageHeader.type = Band::Type::PageHeader;
    pageHeader.name = QStringLiteral("PageHeader");
    columnHeader.type = Band::Type::ColumnHeader;
    columnHeader.name = QStringLiteral("ColumnHeader");
    detail.type = Band::Type::Detail;
    detail.name = QStringLiteral("Detail");
    summary.type = Band::Type::Summary;
    summary.name = QStringLiteral("Summary");
    pageFooter.type = Band::Type::PageFooter;
    pageFooter.name = QStringLiteral("PageFooter");
}

QSizeF Report::pageSizeMm() const
{
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    // Landscape swaps the sides: A4, 210 × 297 mm, becomes 297 × 210.
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

double Report::bandWidth() const
{
    // With the default margins, A4 portrait gives 210 − 10 − 10 = 190 mm.
    return pageSizeMm().width() - margins.left() - margins.right();
}

Band* Report::band(const QString& n)
{
    // Fixed bands are searched before group bands, and the first match wins when names repeat.
    for (Band* b : {&titleBand, &pageHeader, &columnHeader, &detail, &summary, &pageFooter})
        if (b->name == n) return b;
    for (Group& g : groups) {
        if (g.header.name == n) return &g.header;
        if (g.footer.name == n) return &g.footer;
    }
    return nullptr;
}

Group* Report::group(const QString& n)
{
    for (Group& g : groups)
        if (g.name == n) return &g;
    return nullptr;
}

} // namespace zanto::report
