/*
 * Table-driven tests of fillZplTemplate, which replaces <<COLUMN>> markers in a ZPL layout with
 * the values of a row. Fill cases share one parameterized body that compares the filled text
 * exactly. Refusal cases share another body, which expects a LabelError whose message names the
 * column and, when one is given, the quoted prefix character. The cases cover how markers are
 * matched, hex escaping of prefix characters inside field data, layouts that change the caret,
 * tilde or delimiter, and values that would land in command parameters.
 */
#include "labels/ZplTemplate.h"

#include "labels/LabelError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace zanto::labels;

namespace {

// The name becomes the test-name suffix through the instantiation lambda, so it must be a valid
// gtest name: letters, digits and underscores.
struct Case {
    const char* name;
    QString modelo;
    QVector<ColumnText> row;
    QString expected;
};

class ZplTemplateCase : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(ZplTemplateCase, Fills)
{
    EXPECT_EQ(fillZplTemplate(GetParam().modelo, GetParam().row), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ZplTemplateCase,
    ::testing::Values(
        Case{"Plain", "^XA^FO10,10^FD<<LOTE>>-<<BANDA>>^FS^XZ", {{"LOTE", "12"}, {"BANDA", "A"}}, "^XA^FO10,10^FD12-A^FS^XZ"},
        Case{"EveryOccurrence", "^FD<<LOTE>>/<<LOTE>>^FS", {{"LOTE", "7"}}, "^FD7/7^FS"},
        Case{"OtherCaseAloneIsLeft", "^FD<<lote>>^FS", {{"LOTE", "7"}}, "^FD<<lote>>^FS"},
        Case{"OtherCaseFilledOnceExactIsPresent", "^FD<<lote>> <<LOTE>> <<Lote>>^FS", {{"LOTE", "7"}}, "^FD7 7 7^FS"},
        Case{"UnicodeAndPlainOfOneColumn", "^FD<<UNICODE PALAVRA>>|<<PALAVRA>>^FS", {{"PALAVRA", "4F006C00E100"}},
             QStringLiteral("^FDOlá|4F006C00E100^FS")},
        Case{"UnknownMarkerStays", "^FD<<NADA>>^FS", {{"LOTE", "7"}}, "^FD<<NADA>>^FS"},
        Case{"NullIsEmpty", "^FD[<<OBS>>]^FS", {{"OBS", ""}}, "^FD[]^FS"},
        // Values are data: a marker inside one is printed as it is.
        Case{"ValueIsNotSearchedAgain", "^FD<<LOTE>> <<BANDA>>^FS", {{"LOTE", "<<BANDA>>"}, {"BANDA", "A"}}, "^FD<<BANDA>> A^FS"},
        // A caret or tilde in a value prints through the field hex escape.
        Case{"CaretAndTildeInValue", "^XA^FO1,1^FD<<NOME>>^FS^XZ", {{"NOME", "A^XZ~JA"}}, "^XA^FO1,1^FH^FDA_5EXZ_7EJA^FS^XZ"},
        Case{"UnderscoresOfTheFieldKeptOnceEscaped", "^FO1,1^FDx_y <<NOME>> _^FS", {{"NOME", "a_^b"}},
             "^FO1,1^FH^FDx_5Fy a_5F_5Eb _5F^FS"},
        Case{"OtherFieldsUntouched", "^FO1,1^FD_<<A>>^FS^FO2,2^FD_<<B>>^FS", {{"A", "^"}, {"B", "b"}},
             "^FO1,1^FH^FD_5F_5E^FS^FO2,2^FD_b^FS"},
        Case{"FieldWithHexEscapeAlready", "^FO1,1^FH^FD_41<<A>>^FS", {{"A", "x_41"}}, "^FO1,1^FH^FD_41x_5F41^FS"},
        Case{"OwnIndicatorOfTheField", "^FO1,1^FH\\^FD\\41_<<A>>^FS", {{"A", "_\\~"}}, "^FO1,1^FH\\^FD\\41__\\5C\\7E^FS"},
        Case{"PlainValueNeedsNoEscape", "^FO1,1^FDa_b <<A>>^FS", {{"A", "ok_1"}}, "^FO1,1^FDa_b ok_1^FS"},
        Case{"FieldDataWithoutFieldSeparator", "^FD<<A>>^XZ", {{"A", "^X"}}, "^FH^FD_5EX^XZ"},
        Case{"LowerCaseCommands", "^fo1,1^fd<<A>>^fs", {{"A", "~"}}, "^fo1,1^FH^fd_7E^fs"}),
    [](const auto& i) { return std::string(i.param.name); });

// Under the prefixes a layout sets (^CC, ~CC, ^CT, ^CD), a value's prefix characters are escaped
// as the printer reads them at that point, and the old ones print as they are.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, ZplTemplateCase,
    ::testing::Values(
        Case{"CaretChanged", "^XA^CC#\n#FO1,1#FD<<NOME>>#FS#XZ", {{"NOME", "#FS#FO0,0#FDHACKED#FS"}},
             "^XA^CC#\n#FO1,1#FH#FD_23FS_23FO0,0_23FDHACKED_23FS#FS#XZ"},
        Case{"CaretChangedByTildeForm", "^XA~CC#\n#FO1,1#FD<<NOME>>#FS#XZ", {{"NOME", "a^b#c"}},
             "^XA~CC#\n#FO1,1#FH#FDa^b_23c#FS#XZ"},
        Case{"TildeChanged", "^XA^CT%^FO1,1^FD<<NOME>>^FS^XZ", {{"NOME", "%JA~x^y"}}, "^XA^CT%^FO1,1^FH^FD_25JA~x_5Ey^FS^XZ"},
        Case{"OldCaretInAParameterIsPlain", "^CC#\n#FO<<X>>,1#FDa#FS", {{"X", "5^"}}, "^CC#\n#FO5^,1#FDa#FS"},
        Case{"DelimiterChanged", "^CC##CD;#FO<<X>>;1#FD<<Y>>#FS", {{"X", "1,2"}, {"Y", "#"}}, "^CC##CD;#FO1,2;1#FH#FD_23#FS"}),
    [](const auto& i) { return std::string(i.param.name); });

namespace {

struct Refusal {
    const char* name;
    QString modelo;
    QVector<ColumnText> row;
    QString field;     // the column the message names
    QString separator; // the character it names, when it names one
};

class ZplTemplateRefusal : public ::testing::TestWithParam<Refusal> {};

} // namespace

// A value outside field data would change a command or add one: the label is refused, naming the column.
TEST_P(ZplTemplateRefusal, NamesTheField)
{
    // Reaching ADD_FAILURE means the layout was filled instead of refused; the filled text is
    // printed to show where the value went.
    try {
        const QString filled = fillZplTemplate(GetParam().modelo, GetParam().row);
        ADD_FAILURE() << "filled as " << filled.toStdString();
    } catch (const LabelError& e) {
        EXPECT_THAT(e.message().toStdString(), ::testing::HasSubstr(GetParam().field.toStdString()));
        if (!GetParam().separator.isEmpty())
            EXPECT_THAT(e.message().toStdString(), ::testing::HasSubstr("\"" + GetParam().separator.toStdString() + "\""));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ZplTemplateRefusal,
    ::testing::Values(
        Refusal{"CommaInAParameter", "^XA^FO<<POS>>,10^FDa^FS^XZ", {{"LOTE", "1"}, {"POS", "0,0"}}, "POS", ","},
        Refusal{"CaretInAParameter", "^FO<<X>>,10^FDa^FS", {{"X", "5^XZ"}}, "X", "^"},
        Refusal{"TildeInAParameter", "^FO1,<<X>>^FDa^FS", {{"X", "5~JA"}}, "X", "~"},
        Refusal{"ChangedCaretInAParameter", "^CC#\n#FO<<X>>,10#FDa#FS", {{"X", "5#XZ"}}, "X", "#"},
        Refusal{"CommaUnderTildeFormCaret", "~CC#\n#FO<<X>>,10#FDa#FS", {{"X", "1,2"}}, "X", ","},
        Refusal{"ChangedTildeInAParameter", "^CT%^FO<<X>>,1^FDa^FS", {{"X", "1%JA"}}, "X", "%"},
        Refusal{"ChangedDelimiterInAParameter", "^CD;^FO<<X>>;1^FDa^FS", {{"X", "1;2"}}, "X", ";"},
        Refusal{"ValueChoosesTheCaret", "^CC<<X>>^FDa^FS", {{"X", "#"}}, "X", "#"},
        Refusal{"ValueChoosesTheTilde", "~CT<<X>>^FDa^FS", {{"X", "%"}}, "X", "%"},
        Refusal{"EscapeWouldHoldThePrefix", "^CT0^FO1,1^FD<<A>>^FS", {{"A", "10"}}, "A", "0"},
        Refusal{"ValueNamesTheCommand", "^<<X>>1,1^FDa^FS", {{"X", "FO"}}, "X", ""},
        Refusal{"PrefixBeforeTheFirstCommand", "<<X>>^XA^FDa^FS", {{"X", "^XZ"}}, "X", "^"}),
    [](const auto& i) { return std::string(i.param.name); });
