#pragma once
#include <QString>

namespace zanto::module {

// The station's log: a text file beside the station settings file ("estacao.log"), one line per
// event, for what happened while nobody was looking at a screen.
class StationLog {
public:
    static QString path();
    // Appends "yyyy-MM-dd HH:mm:ss TERMINAL source: text" (line breaks of the text become " / ").
    // False when the file cannot be written.
    static bool append(const QString& source, const QString& text);
};

} // namespace zanto::module
