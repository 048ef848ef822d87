#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace zanto::labels {

// Draws ZPL labels as a label printer would, at a given resolution: label home and field origin
// (^LH, ^FO), fonts and field blocks (^A, ^CF, ^FB), graphic boxes (^GB), field data with hex
// escapes (^FD, ^FH), bar codes (^BY with ^BC Code 128, ^B3 Code 39, ^BE EAN-13, ^BQ QR) through
// libzint, label size (^PW, ^LL). Other commands are skipped and listed in `ignored()`. The
// capture printer draws its jobs with it, and the reprint dialog its preview.
class ZplRenderer {
public:
    explicit ZplRenderer(int dpi = 203) : m_dpi(dpi) {}

    // One image per label (^XA ... ^XZ) of the job; false with the reason when nothing can be drawn.
    bool render(const QByteArray& zpl, QList<QImage>* labels, QString* error);
    // Renders a job and writes its labels as PNG files: `png` for the first, then
    // name-2.png, name-3.png and so on.
    bool renderToFiles(const QByteArray& zpl, const QString& png, QStringList* written, QString* error);

    QStringList ignored() const { return m_ignored; }
    int dpi() const { return m_dpi; }

private:
    int m_dpi;
    QStringList m_ignored;
};

} // namespace zanto::labels
