/*
 * Tests the numeric edit inside a window that also holds a line edit, used to take focus away. It
 * runs under a Brazilian Portuguese default locale, with comma decimals and dot grouping. It
 * checks reading and display with and without focus, select-all on click, a table of key sequences
 * with the beeps they cause, and the range check when leaving the field. Beeps are counted through
 * the SomErro observer.
 */
#include "framework/SomErro.h"
#include "framework/TNumEdit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>

using namespace zanto::framework;

namespace {

class NumEditBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the control is made, so comma is the decimal separator and dot groups
        // thousands; TearDown sets the C locale.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        auto* l = new QVBoxLayout(&janela);
        num = new TNumEdit(QStringLiteral("NumEdit1"), &janela);
        outro = new QLineEdit(&janela);
        l->addWidget(num);
        l->addWidget(outro);
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        // Only Bipe sounds are counted. The observer is cleared in TearDown so it never outlives
        // this fixture.
        SomErro::setObservador([this](SomErro::Tipo t, const QString&) { bipes += t == SomErro::Tipo::Bipe; });
    }
    void TearDown() override
    {
        SomErro::setObservador(nullptr);
        QLocale::setDefault(QLocale::c());
    }
    QWidget janela;
    TNumEdit* num = nullptr;
    QLineEdit* outro = nullptr;
    int bipes = 0;
};

TEST_F(NumEditBase, ReadsTheTextAndShowsItPlainWhileFocused)
{
    outro->setFocus();
    // Set while unfocused, so the dotted form is read: 1.234,56 gives 1234.56. On focus the group
    // dot is dropped and the whole text is selected.
    num->setText(QStringLiteral("1.234,56"));
    EXPECT_DOUBLE_EQ(num->Value(), 1234.56);
    num->setFocus();
    EXPECT_EQ(num->text(), QStringLiteral("1234,56"));
    EXPECT_EQ(num->selectedText(), num->text());
    outro->setFocus();
    EXPECT_EQ(num->textoExibido(), QStringLiteral("1.234,56"));
    num->setShowSeparator(false);
    EXPECT_EQ(num->textoExibido(), QStringLiteral("1234,56"));
    // Non-digits are skipped and only the first comma counts as the decimal point: -1a2,3,4 keeps
    // -12 and then 34, giving -12.34. A lone minus reads as 0.
    EXPECT_DOUBLE_EQ(TNumEdit::lerTexto(QStringLiteral("-1a2,3,4"), QLatin1Char(',')), -12.34);
    EXPECT_DOUBLE_EQ(TNumEdit::lerTexto(QStringLiteral("-"), QLatin1Char(',')), 0.0);
}

TEST_F(NumEditBase, ClickWithoutFocusSelectsAll)
{
    num->setValue(12.5);
    outro->setFocus();
    // A click near the left edge of an unfocused control selects all of it rather than placing the
    // caret.
    QTest::mouseClick(num, Qt::LeftButton, {}, QPoint(5, num->height() / 2));
    EXPECT_TRUE(num->hasFocus());
    EXPECT_EQ(num->selectedText(), QStringLiteral("12,50"));
}

// A key sequence typed into the control from a starting text and caret.
struct CasoTecla {
    const char* nome;
    int decimais;
    const char* inicial;
    int cursor;          // -1: the whole text selected
    const char* teclas;  // 'B' stands for backspace
    const char* esperado;
    int bipes;
};

class TeclasTest : public NumEditBase, public ::testing::WithParamInterface<CasoTecla> {};

TEST_P(TeclasTest, KeyFilter)
{
    const CasoTecla c = GetParam();
    num->setDecimals(c.decimais);
    outro->setFocus();
    num->setFocus();
    num->setText(QString::fromUtf8(c.inicial));
    // A cursor of -1 selects the whole text, so the first key replaces it, as in
    // MinusReplacesWholeSelection.
    if (c.cursor < 0) num->selectAll();
    else num->setCursorPosition(c.cursor);
    for (const char* k = c.teclas; *k; ++k) {
        if (*k == 'B') QTest::keyClick(num, Qt::Key_Backspace);
        else QTest::keyClick(num, *k);
    }
    EXPECT_EQ(num->text(), QString::fromUtf8(c.esperado));
    EXPECT_EQ(bipes, c.bipes);
}

// For example, in NewSeparatorCutsExtraDigits a comma at position 2 of 12345 gives 12,345, cut to
// 12,34. In SecondSeparatorMovesCaret the comma typed at 0 moves the caret past the existing
// comma, and 9 then drops the last digit, giving 12,93.
INSTANTIATE_TEST_SUITE_P(
    Casos, TeclasTest,
    ::testing::Values(CasoTecla{"MinusMakesNegative", 2, "12,50", 2, "-", "-12,50", 0},
                      CasoTecla{"MinusTwiceRestores", 2, "12,50", 2, "--", "12,50", 0},
                      CasoTecla{"MinusOnZeroKeepsIt", 2, "0,00", 1, "-", "0,00", 0},
                      CasoTecla{"MinusReplacesWholeSelection", 2, "12,50", -1, "-", "-", 0},
                      CasoTecla{"LettersBeep", 2, "12", 2, "a ", "12", 2},
                      CasoTecla{"NothingBeforeTheSign", 2, "-12", 0, "5", "-12", 0},
                      CasoTecla{"SeparatorRefusedWithoutDecimals", 0, "12", 2, ",.", "12", 2},
                      CasoTecla{"DotBecomesComma", 2, "12", 2, ".5", "12,5", 0},
                      CasoTecla{"SecondSeparatorMovesCaret", 2, "12,34", 0, ",9", "12,93", 0},
                      CasoTecla{"NewSeparatorCutsExtraDigits", 2, "12345", 2, ",", "12,34", 0},
                      CasoTecla{"ThirdDecimalAtEndRefused", 2, "12,34", 5, "5", "12,34", 1},
                      CasoTecla{"DigitInsideFullDecimalsDropsLast", 2, "12,34", 3, "5", "12,53", 0},
                      CasoTecla{"BackspaceAtEndOfFullDecimals", 2, "12,34", 5, "B", "12,3", 0},
                      CasoTecla{"BackspaceInsideFullDecimalsRemovesOne", 2, "12,34", 4, "B", "12,4", 0}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST_F(NumEditBase, OutOfRangeKeepsTheFocus)
{
    outro->setFocus();
    num->setMinValue(1);
    num->setMaxValue(100);
    num->setValue(0);
    int foraDaFaixa = 0;
    // The handler counts only calls that name this control as the sender.
    num->OnOutOfRange = [&](TNumEdit* s) { foraDaFaixa += s == num; };
    num->setFocus();
    // 0 lies outside 1..100, so Tab calls the handler, keeps the focus, reselects the text and
    // does not beep.
    QTest::keyClick(num, Qt::Key_Tab);
    EXPECT_EQ(foraDaFaixa, 1);
    EXPECT_TRUE(num->hasFocus());
    EXPECT_EQ(num->selectedText(), num->text());
    EXPECT_EQ(bipes, 0);

    // Without a handler: the beep.
    num->OnOutOfRange = nullptr;
    // With no handler set, the refusal beeps instead, and the focus still stays.
    QTest::keyClick(num, Qt::Key_Tab);
    EXPECT_EQ(bipes, 1);
    EXPECT_TRUE(num->hasFocus());

    // Back in range: the focus leaves.
    QTest::keyClicks(num, QStringLiteral("50"));
    // 50 lies within 1..100, so Tab now moves the focus on.
    QTest::keyClick(num, Qt::Key_Tab);
    EXPECT_TRUE(outro->hasFocus());
    EXPECT_DOUBLE_EQ(num->Value(), 50);
}

TEST_F(NumEditBase, NoBoundsNoCheck)
{
    // With no minimum or maximum set, -3 passes and the focus leaves without a beep.
    num->setValue(-3);
    outro->setFocus();
    num->setFocus();
    QTest::keyClick(num, Qt::Key_Tab);
    EXPECT_TRUE(outro->hasFocus());
    EXPECT_EQ(bipes, 0);
}

} // namespace
