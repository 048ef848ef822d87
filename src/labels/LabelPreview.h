#pragma once
#include <QByteArray>
#include <QString>

namespace zanto::labels {

// The first label of a reprint as the printer would receive it, for the dialog to draw before
// printing; `message` says why there is none.
struct LabelPreview {
    QByteArray text;   // UTF-8
    int dpi = 203;     // the station's printer resolution
    QString message;
};

} // namespace zanto::labels
