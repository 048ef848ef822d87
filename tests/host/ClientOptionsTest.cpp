// The client's command line, read before any application object: what each mode needs, and one
// line for what is wrong.
#include "host/ClientOptions.h"

#include <gtest/gtest.h>

using zanto::host::ClientOptions;
using R = zanto::platform::CommandHelp::Request;

namespace {

// Splits only on spaces and drops empty pieces, so "a  b" gives {"a", "b"}; no quoting, so no
// value here can hold a space.
QStringList words(const char* text) { return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

TEST(ClientOptions, GoodCommandLines)
{
    QString problem;
    // With no arguments, parse still succeeds and gives the window mode: not headless, language 0
    // and an empty company. A failed parse gives a false result and writes the reason to problem.
    auto o = ClientOptions::parse({}, &problem);
    ASSERT_TRUE(o) << problem.toStdString();
    EXPECT_FALSE(o->headless());
    EXPECT_EQ(o->language, 0);
    EXPECT_TRUE(o->company.isEmpty());

    // Each value follows its option as the next word; --lang is read as a number, while --company
    // is kept as the text "2".
    o = ClientOptions::parse(words("--open-ph --lang 3 --company 2 --demo --settings /tmp/e.ini --db sqlite:/tmp/d"), &problem);
    ASSERT_TRUE(o) << problem.toStdString();
    EXPECT_FALSE(o->headless());
    EXPECT_TRUE(o->openPh && o->demo);
    EXPECT_EQ(o->language, 3);
    EXPECT_EQ(o->company, QStringLiteral("2"));
    EXPECT_EQ(o->settings, QStringLiteral("/tmp/e.ini"));
    EXPECT_EQ(o->db, QStringLiteral("sqlite:/tmp/d"));

    // --check needs --user plus a password source; passwordFileSet records only that
    // --password-file was given.
    o = ClientOptions::parse(words("--check --user inspetor --password-file /tmp/pw"), &problem);
    ASSERT_TRUE(o) << problem.toStdString();
    EXPECT_TRUE(o->check && o->headless());
    EXPECT_EQ(o->user, QStringLiteral("inspetor"));
    EXPECT_TRUE(o->passwordFileSet);

    // The sheet of a line needs no user on the embedded database.
    o = ClientOptions::parse(words("--print-sheet checking --line 1 --date 14/12/2026 --out /tmp/x.pdf"), &problem);
    // A sheet takes its date as dd/mm/yyyy, so "14/12/2026" becomes 14 December 2026; line
    // compares equal to 1.0, a floating-point value.
    ASSERT_TRUE(o) << problem.toStdString();
    EXPECT_TRUE(o->printSheet() && o->headless() && !o->printDay());
    EXPECT_EQ(o->sheetKind, QStringLiteral("checking"));
    EXPECT_EQ(o->line, 1.0);
    EXPECT_EQ(o->date, QDate(2026, 12, 14));

    // Qt's own arguments are the application object's.
    o = ClientOptions::parse(words("-platform offscreen --style fusion -stylesheet=a.qss -reverse --open-ph"), &problem);
    // Qt's options are passed over rather than refused, in every form used here: one dash or two,
    // a value as the next word ("-platform offscreen") or after '=', or no value at all.
    ASSERT_TRUE(o) << problem.toStdString();
    EXPECT_TRUE(o->openPh);

    // The "--name=value" form is read like the two-word form for the client's own options as well.
    o = ClientOptions::parse(words("--print-day=14/12/2026 --out=/tmp/arq --user=inspetor"), &problem);
    ASSERT_TRUE(o) << problem.toStdString();
    EXPECT_TRUE(o->printDay() && o->headless());
    EXPECT_EQ(o->archiveDate, QDate(2026, 12, 14));
    EXPECT_EQ(o->out, QStringLiteral("/tmp/arq"));
}

TEST(ClientOptions, HelpVersionAndManualWinOverEverythingElse)
{
    // Every row would fail or need more arguments on its own (--check without --user, the unknown
    // --bogus), yet the help, version or manual request makes parse succeed.
    const struct {
        const char* args;
        R request;
    } cases[] = { { "--help", R::Help }, { "-h", R::Help }, { "--check --help", R::Help }, { "--version", R::Version },
        { "--bogus --version", R::Version }, { "--man", R::Manual } };
    for (const auto& c : cases) {
        QString problem;
        const auto o = ClientOptions::parse(words(c.args), &problem);
        ASSERT_TRUE(o) << c.args;
        EXPECT_EQ(o->request, c.request) << c.args;
    }
}

// Each row must fail with exactly this text, so changing a message means changing its row here.
TEST(ClientOptions, BadCommandLinesSayWhatIsWrongInOneLine)
{
    const struct {
        const char* args;
        const char* problem;
    } cases[] = {
        { "--bogus", "unknown option 'bogus'" },
        { "--open-ph extra", "unexpected argument 'extra'" },
        { "--db", "missing value after '--db'" },
        { "--lang 4", "--lang takes 1 (Portuguese), 2 (Spanish) or 3 (English)" },
        { "--lang pt", "--lang takes 1 (Portuguese), 2 (Spanish) or 3 (English)" },
        { "--company 0", "--company takes a company number" },
        { "--company x", "--company takes a company number" },
        { "--settings=", "--settings needs a value" },
        { "--check", "--check needs --user (with --password-file, or PGPASSWORD for a server database)" },
        { "--check --password-file /tmp/pw", "--check needs --user (with --password-file, or PGPASSWORD for a server database)" },
        { "--print-sheet other --line 1 --date 14/12/2026 --out x.pdf", "--print-sheet takes filled, collection or checking" },
        { "--print-sheet filled --date 14/12/2026 --out x.pdf", "--line needs a production line id" },
        { "--print-sheet filled --line 1 --date 31/02/2026 --out x.pdf", "--date needs a date as dd/mm/yyyy" },
        { "--print-sheet filled --line 1 --date 14/12/2026", "--out needs a file name" },
        { "--print-day 14/12/2026 --print-sheet filled --line 1 --date 14/12/2026 --out x --user u",
            "--print-day and --print-sheet do not go together" },
        { "--print-day 2026-12-14 --out x --user u", "--print-day needs a date as dd/mm/yyyy" },
        { "--print-day 14/12/2026 --user u", "--out needs the folder to write the day's sheets to" },
        { "--print-day 14/12/2026 --out x", "--print-day needs --user (with --password-file, or PGPASSWORD for a server database)" },
        { "--line 1", "--line goes with --print-sheet" },
        { "--date 14/12/2026", "--date goes with --print-sheet" },
        { "--out x", "--out goes with --print-sheet or --print-day" },
    };
    // "--settings=" is refused for its empty value, while "--db" is refused for having no next
    // word; an impossible date such as 31/02/2026 is refused like a malformed one.
    for (const auto& c : cases) {
        QString problem;
        EXPECT_FALSE(ClientOptions::parse(words(c.args), &problem)) << c.args;
        EXPECT_EQ(problem, QString::fromUtf8(c.problem)) << c.args;
        // A newline would split the message over lines, and the tests of the started client expect
        // exactly one "zanto-client:" line for each failure.
        EXPECT_FALSE(problem.contains(QLatin1Char('\n'))) << c.args;
    }
}

} // namespace
