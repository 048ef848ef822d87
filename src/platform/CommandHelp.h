#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QCommandLineParser;

namespace zanto::platform {

// A program's command-line text, written once: --help prints it as text in the usual layout of
// the system's tools (synopsis, description, options, examples), --man as a manual page (troff)
// that the build installs, --version the program's version. None of them needs a display or an
// application object.
class CommandHelp {
public:
    struct Option {
        QStringList names; // "o", "output": one letter takes one dash, a word two
        QString value; // the value's name; empty for a flag
        QString text;
        QString defaultValue; // only what the parser fills in when the option is missing
    };
    struct Section {
        QString title; // "Options", "Options of seed"
        QString text; // a paragraph before the options; may be empty
        QList<Option> options;
    };
    struct Example {
        QString command; // the whole command line
        QString text;
    };

    QString program;
    QString summary; // one line, lower case, no full stop: "creates, seeds and queries ..."
    QStringList synopsis; // one usage per line, without the program's name
    QStringList description; // paragraphs; one that starts with two spaces is kept as written
    QList<Section> sections;
    QList<Example> examples;
    QStringList seeAlso; // other programs' names

    // The help text, wrapped to 79 columns.
    QString text() const;
    // The manual page of section 1 in troff.
    QString manPage() const;
    // The section every program's options end with: --help and --version.
    static Section otherOptions();
    // "zanto-db 0.1".
    QString versionLine() const;
    static QString version();

    enum class Request { None, Help, Version, Manual };
    // --help (-h), --version or --man among the arguments (without the program's name), before a
    // lone "--".
    static Request request(const QStringList& args);
    // Prints what was asked on standard output; false for Request::None.
    bool answer(Request r) const;

    // The options of the section with that title, for a parser (help is not one of them).
    void addOptions(QCommandLineParser& parser, const QString& sectionTitle) const;
    // Parses the arguments (the first is the program's name, as QCommandLineParser takes them).
    // Empty when they are good; otherwise the problem in one line, lower case: "unknown option
    // 'x'", "unexpected argument 'y'" when there are more positional arguments than allowed.
    static QString parse(QCommandLineParser& parser, const QStringList& args, int positionalAllowed = 0);
    // The line a usage error prints: "program: problem; see program --help".
    QString usageError(const QString& problem) const;
};

} // namespace zanto::platform
