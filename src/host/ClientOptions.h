#pragma once
#include "platform/CommandHelp.h"

#include <QDate>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <optional>

namespace zanto::host {

// The client's command line, read before any application object exists, so that --help,
// --version and a bad option need no display and the modes without a window can choose the
// offscreen platform.
struct ClientOptions {
    platform::CommandHelp::Request request = platform::CommandHelp::Request::None;
    QString db;
    QString user;
    QString passwordFile;
    bool passwordFileSet = false;
    int language = 0; // 0: the station's
    QString company; // empty: the station's
    bool openPh = false;
    bool demo = false;
    QString settings;
    QString module;
    bool check = false;
    QString sheetKind; // --print-sheet
    double line = 0;
    QDate date;
    QDate archiveDate; // --print-day
    QString out;

    bool printSheet() const { return !sheetKind.isEmpty(); }
    bool printDay() const { return archiveDate.isValid(); }
    // The modes that open no window: they log in, do their work and exit.
    bool headless() const { return check || printSheet() || printDay(); }

    // The language and company of the session: the command line's, else the station settings
    // file's (1 and 1 when it has none). Nothing when the file cannot be read as settings or a
    // value of it is not a number in range, with the problem (the file and the key) in *problem.
    struct Session {
        int language = 1;
        QString company;
    };
    std::optional<Session> session(const QSettings& station, QString* problem) const;

    static const platform::CommandHelp& help();
    // The arguments without the program's name; those of Qt's application object (-platform,
    // -style, ...) are left to it. Nothing when they are wrong, with the problem in one line in
    // *problem.
    static std::optional<ClientOptions> parse(const QStringList& args, QString* problem);
};

} // namespace zanto::host
