/*
 * Tests the integer, decimal and rounding helpers. TryStrToInt returns an empty optional and
 * StrToInt throws on bad text. Two lenient parses take leading digits, a decimal parse accepts
 * only a point, and rounding sends halves to the even neighbour. The strict integer cases run from
 * a table, one test per row.
 */
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace ortavel {
namespace {

// One table row: the text, and the value TryStrToInt must give or nullopt where the text must be
// refused.
struct StrictCase {
    const char* text;
    std::optional<int> value;
};

class StrictIntegers : public ::testing::TestWithParam<StrictCase> {};

TEST_P(StrictIntegers, AcceptOnlyBlanksSignDigitsAndHexPrefixes)
{
    const StrictCase& c = GetParam();
    EXPECT_EQ(TryStrToInt(c.text), c.value) << '"' << c.text << '"';
}

// Blanks may lead but not trail. A $ or 0x prefix needs digits after it, and the sign goes before
// the prefix. $FFFFFFFF fits 32 bits and comes back as -1, while 2147483648 and nine hex digits
// overflow and are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, StrictIntegers,
    ::testing::Values(StrictCase{"25", 25}, StrictCase{"  25", 25}, StrictCase{"-7", -7},
                      StrictCase{"+7", 7}, StrictCase{"$1F", 31}, StrictCase{"0x1f", 31},
                      StrictCase{"0X10", 16}, StrictCase{"-$10", -16}, StrictCase{"$FFFFFFFF", -1},
                      StrictCase{"2147483647", 2147483647},
                      StrictCase{"-2147483648", std::numeric_limits<int>::min()},
                      StrictCase{"2147483648", std::nullopt}, StrictCase{"", std::nullopt},
                      StrictCase{"  ", std::nullopt}, StrictCase{"25 ", std::nullopt},
                      StrictCase{"12a", std::nullopt}, StrictCase{"0x", std::nullopt},
                      StrictCase{"$", std::nullopt}, StrictCase{"- 5", std::nullopt},
                      StrictCase{"1.5", std::nullopt}, StrictCase{"$100000000", std::nullopt}));

TEST(StrictIntegers, FailWithTheOperatorsMessage)
{
    try {
        StrToInt("12a");
        FAIL() << "no error for 12a";
    } catch (const ConversionError& error) {
        // The message quotes the offending text as it was given.
        EXPECT_STREQ(error.what(), "'12a' is not a valid integer value");
    }
    EXPECT_THROW(StrToInt(""), ConversionError);
}

TEST(LenientIntegers, TakeTheLeadingDigitsAfterBlanks)
{
    EXPECT_EQ(LeadingDigitsValue("300"), 300);
    EXPECT_EQ(LeadingDigitsValue("  7x"), 7);
    EXPECT_EQ(LeadingDigitsValue("x7"), 0);
    EXPECT_EQ(LeadingDigitsValue(""), 0);
    EXPECT_EQ(LeadingDigitsValue("-5"), 0);
    // Too many digits saturate at the int maximum rather than failing; a minus sign is not a
    // digit, so -5 gives 0.
    EXPECT_EQ(LeadingDigitsValue("99999999999999"), std::numeric_limits<int>::max());
}

TEST(LenientIntegers, MayCarryASignBeforeTheDigits)
{
    EXPECT_EQ(LeadingInteger(" -5x"), -5);
    EXPECT_EQ(LeadingInteger("+12"), 12);
    EXPECT_EQ(LeadingInteger("1x"), 1);
    // A sign must be followed at once by a digit; a lone or spaced sign reads as no number and
    // gives 0.
    EXPECT_EQ(LeadingInteger("- 5"), 0);
    EXPECT_EQ(LeadingInteger("-"), 0);
    EXPECT_EQ(LeadingInteger("x"), 0);
}

TEST(DecimalNumbers, ReadWithAPointAndNothingElse)
{
    EXPECT_EQ(TryStrToFloat("3.5"), 3.5);
    EXPECT_EQ(TryStrToFloat(" 12.25 "), 12.25);
    EXPECT_EQ(TryStrToFloat("-0.5"), -0.5);
    // Exponent form and surrounding blanks are accepted; a comma, a lone point, inf and nan are
    // refused.
    EXPECT_EQ(TryStrToFloat("1e3"), 1000.0);
    EXPECT_EQ(TryStrToFloat("3,5"), std::nullopt);
    EXPECT_EQ(TryStrToFloat("."), std::nullopt);
    EXPECT_EQ(TryStrToFloat("inf"), std::nullopt);
    EXPECT_EQ(TryStrToFloat("nan"), std::nullopt);
    EXPECT_EQ(TryStrToFloat(""), std::nullopt);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(12500.0 / 1000 * 1000), 12500);
    EXPECT_EQ(RoundHalfEven(2.4999), 2);
    EXPECT_EQ(RoundHalfEven(2.5001), 3);
    // A value past the range of long long clamps to its maximum.
    EXPECT_EQ(RoundHalfEven(1e30), std::numeric_limits<long long>::max());
}

}  // namespace
}  // namespace ortavel
