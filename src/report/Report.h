#pragma once
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

namespace zanto::report {

class DataSource;
class Report;
struct Band;

// What a before-print handler knows: the row about to print (-1 without data) and the page. A
// page header's row is the one its page is for: the row being printed when the page turned, or
// the first row of a group that starts the page.
struct PrintContext {
    const DataSource* data = nullptr;
    int row = -1;
    int page = 1;
    QVariant value(const QString& field) const;
    // Pages of the report; 0 while the engine does not know it yet. A handler that asks makes
    // the engine lay the report out a second time, with the count.
    int pageCount() const;

    // Set by the engine.
    int knownPageCount = 0;
    bool* pageCountAsked = nullptr;
};

// One printable thing of a band. Positions and sizes in millimetres, relative to the band.
struct Element {
    enum class Kind { Label, Field, SysData, Image, Line, Rectangle, Ellipse, SubReport };
    enum class Sys { DateTime, PageNumber, PageCount, PageNofM };

    Kind kind = Kind::Label;
    QString name;
    QRectF rect;
    QString text;              // labels; prefix of system data
    QString field;             // data-bound texts
    QString format;            // "#,0.00;-#,0.00", "dd/mm/yyyy hh:mm"
    Sys sys = Sys::DateTime;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QFont font;                // point sizes; the default font at 10 points when unset
    QColor color = Qt::black;
    QColor background;         // invalid: transparent
    bool wordWrap = false;
    bool stretch = false;      // grows downwards with its text (memo)
    QImage image;
    bool stretchImage = true;  // fill the rectangle; otherwise keep the aspect, centred
    double penWidth = 0.2;     // lines and shapes, millimetres
    bool visible = true;
    std::shared_ptr<Report> subReport;

    static Element label(const QString& name, const QRectF& r, const QString& text, Qt::Alignment a = Qt::AlignLeft);
    static Element dataText(const QString& name, const QRectF& r, const QString& field, const QString& format = {},
                            Qt::Alignment a = Qt::AlignLeft);
    static Element sysData(const QString& name, const QRectF& r, Sys s, const QString& prefix = {},
                           Qt::Alignment a = Qt::AlignLeft);
    static Element line(const QString& name, const QRectF& r);
    static Element picture(const QString& name, const QRectF& r, const QImage& img);
    static Element sub(const QString& name, const QRectF& r, std::shared_ptr<Report> report);
};

struct Band {
    enum class Type { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };
    using Handler = std::function<void(Band&, const PrintContext&)>;

    QString name;
    Type type = Type::Detail;
    double height = 0;     // millimetres
    bool enabled = false;  // a report prints only the bands it enables
    bool visible = true;   // handlers switch this per print
    QColor background;
    QVector<Element> elements;
    Handler beforePrint;

    Element* element(const QString& name);
    Element& add(const Element& e);
};

// A break on a field's value: the header before the first row of each value, the footer after
// its last one; optionally each value on a page of its own, and its header again at the top of
// every further page the value takes up to its footer (and the report's summary after the last).
struct Group {
    QString name;
    QString field;
    bool newPage = false;
    bool reprintHeader = false;
    Band header;
    Band footer;
};

// A band report, described in code and laid out by the Engine.
class Report {
public:
    Report();

    QString name;
    QString title;
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};   // millimetres
    DataSource* data = nullptr;           // not owned; null: the detail prints once
    bool printIfEmpty = true;
    QLocale locale{QLocale::Portuguese, QLocale::Brazil};
    QDateTime printTime;                  // "now" when invalid

    Band titleBand, pageHeader, columnHeader, detail, summary, pageFooter;
    QVector<Group> groups;

    // As a sub-report: how many columns its detail rows fill, down then across, or across then
    // down (a row of short values such as codes).
    enum class ColumnOrder { DownThenAcross, AcrossThenDown };
    int columns = 1;
    double columnSpacing = 2;
    ColumnOrder columnOrder = ColumnOrder::DownThenAcross;

    std::function<void(Report&)> beforePrint;

    QSizeF pageSizeMm() const;           // after the orientation
    double bandWidth() const;             // page width inside the margins
    Band* band(const QString& name);
    Group* group(const QString& name);
};

} // namespace zanto::report
