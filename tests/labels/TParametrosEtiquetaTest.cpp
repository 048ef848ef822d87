/*
 * Checks that the label parameter list returns each Add's index, keeps names that repeat, finds
 * names without regard to case starting from the first entry, and throws out_of_range for an index
 * outside 0..Count()-1.
 */
#include "labels/TParametrosEtiqueta.h"

#include <gtest/gtest.h>

using namespace zanto::labels;
using zanto::db::FieldType;

TEST(TParametrosEtiqueta, AddGetAndLookupByNameIgnoringCase)
{
    TParametrosEtiquetaList l;
    EXPECT_EQ(l.Add(new TParametrosEtiqueta{QStringLiteral("Cracha"), QStringLiteral("123"), FieldType::String}), 0);
    EXPECT_EQ(l.Add(QStringLiteral("DATA_ABATE"), QDateTime(QDate(2026, 12, 15), QTime()), FieldType::DateTime), 1);
    // A name that differs only in case is added as a new entry and does not replace the first one,
    // so the count is three.
    EXPECT_EQ(l.Add(QStringLiteral("cracha"), QStringLiteral("other"), FieldType::String), 2);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Items(1)->nome, QStringLiteral("DATA_ABATE"));
    // The first of that name, from the start.
    EXPECT_EQ(l.Params(QStringLiteral("CRACHA"))->valor.toString(), QStringLiteral("123"));
    EXPECT_EQ(l.GetParam(QStringLiteral("data_abate")), l.Get(1));
    EXPECT_EQ(l.GetParam(QStringLiteral("empresa")), nullptr);
    EXPECT_THROW(l.Get(3), std::out_of_range);
    EXPECT_THROW(l.Get(-1), std::out_of_range);
}
