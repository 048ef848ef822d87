#pragma once
#include "report/Report.h"

#include <QRectF>
#include <QString>
#include <QVector>

namespace zanto::report {

// What the engine laid out: per page, the bands placed and every element with its final text and
// position, in millimetres from the page's top-left corner. Painting reads only this.
struct LaidItem {
    QString name;
    QString band;
    Element::Kind kind = Element::Kind::Label;
    QRectF rect;
    QString text;
    Qt::Alignment alignment;
    QFont font;
    QColor color;
    QColor background;
    bool wordWrap = false;
    QImage image;
    bool stretchImage = true;
    double penWidth = 0.2;
};

struct LaidBand {
    QString name;
    Band::Type type = Band::Type::Detail;
    QRectF rect;
    int row = -1;      // the data row it printed
    int column = 0;    // the column of a sub-report's band
    QColor background;
};

struct LaidPage {
    QVector<LaidBand> bands;
    QVector<LaidItem> items;

    QVector<LaidBand> bandsNamed(const QString& name) const;
    const LaidItem* item(const QString& name) const;           // the first of that name
    QVector<LaidItem> itemsNamed(const QString& name) const;
    QStringList texts() const;                                  // every text, in order
};

struct Layout {
    QSizeF pageSize;   // millimetres
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QVector<LaidPage> pages;
};

} // namespace zanto::report
