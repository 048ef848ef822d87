#include "labels/ZplTemplate.h"

#include <gtest/gtest.h>

using namespace zanto::labels;

namespace {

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
        Case{"ValueInACommandParameterCarriesNoCommand", "^FO<<X>>,10^FDa^FS", {{"X", "5^XZ"}}, "^FO5XZ,10^FDa^FS"},
        Case{"LowerCaseCommands", "^fo1,1^fd<<A>>^fs", {{"A", "~"}}, "^fo1,1^FH^fd_7E^fs"}),
    [](const auto& i) { return std::string(i.param.name); });
