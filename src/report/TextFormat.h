#pragma once
#include <QLocale>
#include <QString>
#include <QVariant>
#include <QVector>

namespace zanto::report {

// Display formats of report texts: numbers as "#,0.00;-#,0.00" (positive;negative;zero
// sections, literals kept), dates as "dd/mm/yyyy hh:mm" (mm after hours means minutes, nn too).
class TextFormat {
public:
    // A format read once, for the texts of a field formatted row after row.
    class Parsed {
    public:
        Parsed() = default;
        Parsed(const QString& format, const QLocale& locale);
        QString apply(const QVariant& value) const;
        QString number(double v) const;

    private:
        struct Section {
            QString literal;          // the whole section when it holds no digit pattern
            QString prefix, suffix;   // literal text around the pattern
            bool pattern = false;
            bool grouping = false;
            int decimals = 0, minDecimals = 0, minInt = 0;
        };
        QString section(double v, const Section& s) const;

        QString m_format;
        QLocale m_locale, m_grouped, m_ungrouped;
        QVector<Section> m_sections;
        QString m_qtDate;
    };

    static QString apply(const QVariant& value, const QString& format, const QLocale& locale);
    static QString number(double v, const QString& format, const QLocale& locale);
    static QString dateTime(const QDateTime& v, const QString& format);
    // The same date format in Qt's notation.
    static QString qtDateFormat(const QString& format);
};

} // namespace zanto::report
