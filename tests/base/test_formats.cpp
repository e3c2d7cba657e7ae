/*
 * Pins down the fixed-width text helpers: padding to a width, what happens when the text is
 * already longer, and decimal formatting with a point or a comma.
 */
#include "base/formats.h"

#include <gtest/gtest.h>

namespace ortavel {
namespace {

TEST(FixedWidthFields, AlignPadAndKeepLongerTextsWhole)
{
    EXPECT_EQ(RightAligned("5", 3), "  5");
    EXPECT_EQ(RightAligned("1234", 3), "1234");
    EXPECT_EQ(LeftAligned("ab", 4), "ab  ");
    EXPECT_EQ(LeftAligned("abcde", 4), "abcde");
    // FixedWidth is the only helper here that cuts: five characters into width 4 keep the first
    // four, while the aligned forms above keep all of them.
    EXPECT_EQ(FixedWidth("abcde", 4), "abcd");
    EXPECT_EQ(FixedWidth("ab", 4), "ab  ");
    EXPECT_EQ(FixedWidth("", 3), "   ");
}

TEST(FixedWidthFields, NumbersRightAlignedWithBlanksOrZeros)
{
    EXPECT_EQ(RightAlignedNumber(7, 3), "  7");
    EXPECT_EQ(RightAlignedNumber(300, 2), "300");
    EXPECT_EQ(ZeroFilledNumber(7, 3), "007");
    EXPECT_EQ(ZeroFilledNumber(12345, 3), "12345");
    // Only blanks become zeros: the sign stays where the formatting put it.
    EXPECT_EQ(ZeroFilledNumber(-5, 4), "00-5");
    // Every blank becomes a zero, inner ones too, which is why the sign above stays inside the
    // zeros.
    EXPECT_EQ(BlanksToZeros(" 1 2 "), "01020");
}

TEST(DecimalFields, WidthDecimalsAndSeparator)
{
    EXPECT_EQ(FormatFixed(0.015, 10, 3), "     0.015");
    EXPECT_EQ(FormatFixed(30.0, 6, 0), "    30");
    // A width smaller than the text does not cut it: 22.22 is five characters, past the width of
    // 1.
    EXPECT_EQ(FormatFixed(22.2222, 1, 2), "22.22");
    EXPECT_EQ(FormatFixed(-1.5, 6, 1), "  -1.5");
    EXPECT_EQ(FormatFixedComma(22.2222, 6, 2), " 22,22");
    // The comma takes the point's place, so 10,00 is still five characters and overflows width 4
    // whole.
    EXPECT_EQ(FormatFixedComma(10.0, 4, 2), "10,00");
}

}  // namespace
}  // namespace ortavel
