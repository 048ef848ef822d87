/*
 * Checks that the process-wide grid localizer swaps the built-in texts of a grid's header menu for
 * those in a language file, and that a failed load leaves it inactive. Each check builds a fresh
 * grid, so a load shows up in grids made after it.
 */
#include "framework/TDBGrid.h"
#include "framework/GridLocalizer.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using zanto::framework::GridLocalizer;

namespace {

// Writes the text to a file named name inside d and returns its full path, ready for load().
QString write(const QTemporaryDir& d, const char* name, const char* text)
{
    QFile f(d.filePath(QString::fromLatin1(name)));
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return f.fileName();
}

// Reads the GridBestFit action from column 0's header menu; the menu is owned here, so the
// unique_ptr deletes it.
QString bestFitText()
{
    zanto::framework::TDBGrid grid(QStringLiteral("g"));
    std::unique_ptr<QMenu> menu(grid.menuCabecalho(0));
    return menu->findChild<QAction*>(QStringLiteral("GridBestFit"))->text();
}

// The grid's own texts come from the file's second language, or its only one; no file, no change.
TEST(GridLocalizer, SecondLanguageOfTheFileOrBuiltInTexts)
{
    QTemporaryDir d;
    auto& g = GridLocalizer::instance();
    // The localizer is a singleton, so it is switched off at the start and at the end, keeping
    // other tests on the built-in texts.
    g.setActive(false);
    EXPECT_EQ(bestFitText(), QStringLiteral("Best Fit"));
    EXPECT_FALSE(g.load(d.filePath(QStringLiteral("nao_existe.ini"))));
    EXPECT_FALSE(g.active());

    EXPECT_TRUE(g.load(write(d, "dois.ini", "[English]\nGridBestFit=Best Fit\n\n[Portugues]\n; comment\nGridBestFit=Ajuste ideal\n")));
    EXPECT_EQ(g.language(), QStringLiteral("Portugues"));
    EXPECT_EQ(bestFitText(), QStringLiteral("Ajuste ideal"));
    // A key missing from the chosen section gives back the default passed in.
    EXPECT_EQ(g.text(QStringLiteral("GridBestFitAll"), QStringLiteral("fallback")), QStringLiteral("fallback"));

    EXPECT_TRUE(g.load(write(d, "um.ini", "[Espanol]\nGridBestFit=Mejor ajuste\n")));
    EXPECT_EQ(bestFitText(), QStringLiteral("Mejor ajuste"));
    EXPECT_FALSE(g.load(write(d, "vazio.ini", "no sections here\n")));
    g.setActive(false);
}

} // namespace
