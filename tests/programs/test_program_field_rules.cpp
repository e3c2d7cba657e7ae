#include "programs/program_field_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ortavel {
namespace {

struct RuleCase {
    std::string typed;
    std::size_t caret;
    std::string shown;
    std::size_t shownCaret;
};

TEST(WeightRule, ScalesALoneDigitCutsLengthensAndFillsToTheWidth)
{
    const std::vector<RuleCase> threeDigits = {
        {"7", 1, "700", 1},     // a lone digit stands for hundreds
        {"", 0, "000", 0},      // cleared: one zero, then zeros in front
        {"12", 2, "120", 2},    // one character short: a zero at the end
        {"1", 0, "100", 0},     // the caret stays where the operator left it
        {"1234", 4, "123", 3},  // a fourth digit is cut
        {"1204", 3, "120", 3},  // typing before the last digit overwrites in place
        {" 5 ", 2, "050", 2},   // blanks are zeros
        {"0", 1, "000", 1},
    };
    for (const RuleCase& c : threeDigits) {
        EXPECT_EQ(NormaliseWeight({c.typed, c.caret}, 3, LoneDigit::Scaled),
                  (FieldText{c.shown, c.shownCaret}))
            << "'" << c.typed << "'";
    }
    EXPECT_EQ(NormaliseWeight({"7", 1}, 4, LoneDigit::Scaled), (FieldText{"7000", 1}));
    EXPECT_EQ(NormaliseWeight({"123", 3}, 4, LoneDigit::Scaled), (FieldText{"1230", 3}));
    // Without the lone-digit rule a single character is lengthened like any short text.
    EXPECT_EQ(NormaliseWeight({"9", 1}, 3, LoneDigit::AsTyped), (FieldText{"090", 1}));
}

TEST(DigitRule, CutsLengthensByOneZeroAndTurnsBlanksIntoZeros)
{
    const std::vector<RuleCase> exits = {
        {"305", 1, "30", 1},  // a digit typed at the start pushes the last one out
        {"370", 2, "37", 2}, {"5", 1, "50", 1},
        {"", 0, "0", 0},  // one zero only: the next change adds the second
        {" 7", 1, "07", 1},  {"05", 2, "05", 2},
    };
    for (const RuleCase& c : exits) {
        EXPECT_EQ(NormaliseDigits({c.typed, c.caret}, kExitWidth),
                  (FieldText{c.shown, c.shownCaret}))
            << "'" << c.typed << "'";
    }
    EXPECT_EQ(NormaliseDigits({"1234567", 7}, kPackagingWidth), (FieldText{"123456", 6}));
    EXPECT_EQ(NormaliseDigits({"12 45", 2}, kPackagingWidth), (FieldText{"120450", 2}));
}

TEST(NameRule, KeepsOneCharacterLessThanTheMaximumLengthAndTheCaret)
{
    EXPECT_EQ(CutName({"ABCDEFGHIJKLMNOP", 3}, 16), (FieldText{"ABCDEFGHIJKLMNO", 3}));
    EXPECT_EQ(CutName({"ABCDEFG", 7}, 7), (FieldText{"ABCDEF", 6}));
    EXPECT_EQ(CutName({"ABCDEF", 2}, 7), (FieldText{"ABCDEF", 2}));
}

TEST(LeavingAWeight, RoundsToTheMultiplierAndCapsAt999Units)
{
    struct LeaveCase {
        int multiplier;
        std::string text;
        std::string left;
    };
    const std::vector<LeaveCase> cases = {
        {5, "1237", "1235"}, {5, "9999", "4995"}, {5, "0003", "0005"},
        {5, "0002", "0000"}, {2, "1237", "1236"},  // 618.5 units: halves go to the even neighbour
        {1, "999", "999"},   {1, "120", "120"},   {0, "999", "999"},
        {0, "12", "120"},    {5, "7", "0070"},  // leaving does not scale a lone digit
        {5, "12a", "12a0"},                     // no number: only normalised, the save reports it
    };
    for (const LeaveCase& c : cases) {
        EXPECT_EQ(WeightOnLeave(c.text, WeightWidth(c.multiplier), c.multiplier), c.left)
            << c.multiplier << " '" << c.text << "'";
    }
}

TEST(ColourLimit, IsAWholeNumberFrom0To65535)
{
    EXPECT_EQ(ColourLimitValue("0"), 0);
    EXPECT_EQ(ColourLimitValue("65535"), 65535);
    EXPECT_EQ(ColourLimitValue(" 30"), 30);
    for (const char* bad : {"65536", "-1", "1.5", "", "abc", "30 "}) {
        EXPECT_EQ(ColourLimitValue(bad), std::nullopt) << "'" << bad << "'";
    }
}

}  // namespace
}  // namespace ortavel
