#pragma once
#include <QLocale>
#include <QString>
#include <QVariant>

namespace zanto::report {

// Display formats of report texts: numbers as "#,0.00;-#,0.00" (positive;negative;zero
// sections, literals kept), dates as "dd/mm/yyyy hh:mm" (mm after hours means minutes, nn too).
class TextFormat {
public:
    static QString apply(const QVariant& value, const QString& format, const QLocale& locale);
    static QString number(double v, const QString& format, const QLocale& locale);
    static QString dateTime(const QDateTime& v, const QString& format);
    // The same date format in Qt's notation.
    static QString qtDateFormat(const QString& format);
};

} // namespace zanto::report
