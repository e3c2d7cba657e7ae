/*
 * Tests the Windows-1252 conversions both ways and the _cp literal that turns UTF-8 source text
 * into that code page. It also covers trimming, case-insensitive comparison and taking characters
 * from a one-based position.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace ortavel {
namespace {

using namespace literals;

TEST(Windows1252, RoundTripsEveryDefinedByte)
{
    std::string all;
    // Byte 0 is left out; every other byte value must come back unchanged after a trip through
    // UTF-8.
    for (int byte = 1; byte < 256; ++byte) {
        all += static_cast<char>(byte);
    }
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Windows1252, ConvertsAccentsAndTheEuroSign)
{
    EXPECT_EQ("è"_cp, "\xE8");
    EXPECT_EQ("Rintracciabilità"_cp, "Rintracciabilit\xE0");
    EXPECT_EQ("€. "_cp, "\x80. ");
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "€");
    EXPECT_EQ(Cp1252ToUtf8("\xE8"), "è");
}

TEST(Windows1252, UnmappableAndMalformedInputBecomesQuestionMarks)
{
    // A character outside the code page, an invalid byte and a sequence cut off at the end each
    // become one question mark.
    EXPECT_EQ(Utf8ToCp1252("漢"), "?");
    EXPECT_EQ(Utf8ToCp1252("a\xFF"
                           "b"),
              "a?b");
    EXPECT_EQ(Utf8ToCp1252("\xC3"), "?");
}

TEST(TextRules, TrimAndCaseFolding)
{
    EXPECT_EQ(Trim("  a b \t\r"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_TRUE(EqualsIgnoreCase("Colore Enable", "colore enable"));
    // Case folding covers the accented letters of the code page, not just ASCII.
    EXPECT_TRUE(EqualsIgnoreCase("Qualità"_cp, "QUALITÀ"_cp));
    EXPECT_FALSE(EqualsIgnoreCase("abc", "abd"));
    EXPECT_FALSE(EqualsIgnoreCase("abc", "abcd"));
}

TEST(CharactersAt, TakesWhatTheTextHoldsFromAOneBasedPosition)
{
    EXPECT_EQ(CharactersAt("set_kappa 3 1200", 11, 1), "3");
    EXPECT_EQ(CharactersAt("set_kappa 3 12", 13, 4), "12");
    // A start past the end or at position 0 gives an empty string; a count past the end takes what
    // is left.
    EXPECT_EQ(CharactersAt("abc", 4, 2), "");
    EXPECT_EQ(CharactersAt("abc", 0, 2), "");
}

}  // namespace
}  // namespace ortavel
