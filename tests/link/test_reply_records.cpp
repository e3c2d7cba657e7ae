/*
 * Tests the decoders that copy fixed-position fields of unit replies into the text fields of reply
 * records, plus the small functions that turn a reply into a flag, a board type or a type name.
 * Fields that a reply is too short to reach become empty. Fields a decoder does not cover keep
 * their old text. Several tests preload "stale" or "old" values to tell these two outcomes apart.
 */
#include "link/reply_records.h"

#include <gtest/gtest.h>

#include "base/formats.h"

namespace ortavel {
namespace {

// "A": state, work program, speed, spare, cup number, four undecoded characters.
const std::string kStatusReply = "4051259321xxxx\r";
// "A1": state, work, accounting, speed, bin flag, trace count, spare, cup number.
const std::string kExtendedStatusReply = "1070325010048123\r";

TEST(StatusReply, ExtendedReplyFillsEveryField)
{
    rcStateMachine record;
    // The extended layout splits "1070325010048123" as 1|07|03|250|1|004|8|123.
    DecodeStatus(kExtendedStatusReply, record, true);
    EXPECT_EQ(record.StateLetter, "1");
    EXPECT_EQ(record.WorkProgramText, "07");
    EXPECT_EQ(record.AccountingProgramText, "03");
    EXPECT_EQ(record.SpeedText, "250");
    EXPECT_EQ(record.BinFlagText, "1");
    EXPECT_EQ(record.TraceCountText, "004");
    EXPECT_EQ(record.SpareText, "8");
    EXPECT_EQ(record.CupNumberText, "123");
}

TEST(StatusReply, ShortReplyAfterExtendedKeepsTheTraceabilityFields)
{
    rcStateMachine record;
    DecodeStatus(kExtendedStatusReply, record, true);
    // The short layout splits as 4|05|125|9|321 and has no accounting, bin flag or trace count, so
    // those keep their values from the extended reply.
    DecodeStatus(kStatusReply, record, false);
    EXPECT_EQ(record.StateLetter, "4");
    EXPECT_EQ(record.WorkProgramText, "05");
    EXPECT_EQ(record.SpeedText, "125");
    EXPECT_EQ(record.SpareText, "9");
    EXPECT_EQ(record.CupNumberText, "321");
    EXPECT_EQ(record.AccountingProgramText, "03");
    EXPECT_EQ(record.TraceCountText, "004");
    EXPECT_EQ(record.BinFlagText, "1");
}

// Calibre k holds k * 1000 grams, exit k holds k pieces.
std::string TotalsReply()
{
    // Thirteen calibres then thirty exits, eight digits each: 104 + 240 = 344 characters before
    // the carriage return.
    std::string reply;
    for (int calibre = 1; calibre <= 13; ++calibre) {
        reply += ZeroFilledNumber(calibre * 1000, 8);
    }
    for (int exit = 1; exit <= 30; ++exit) {
        reply += ZeroFilledNumber(exit, 8);
    }
    return reply + "\r";
}

rcRichiestaTotali StaleTotals()
{
    rcRichiestaTotali record;
    record.CalibreValues.fill("stale");
    record.ExtraValues.fill("stale");
    record.ExitValues.fill("stale");
    return record;
}

TEST(TotalsReply, FillsCalibresAndExitsAndLeavesTheRest)
{
    rcRichiestaTotali record = StaleTotals();
    // Calibre slots 13 and 14 and the extra values lie outside this layout, so they keep their
    // stale text.
    DecodeTotals(TotalsReply(), record);
    EXPECT_EQ(record.Head, "0");
    EXPECT_EQ(record.CalibreValues[0], "00001000");
    EXPECT_EQ(record.CalibreValues[11], "00012000");
    EXPECT_EQ(record.CalibreValues[12], "00013000");
    EXPECT_EQ(record.CalibreValues[13], "stale");
    EXPECT_EQ(record.CalibreValues[14], "stale");
    EXPECT_EQ(record.ExtraValues[0], "stale");
    EXPECT_EQ(record.ExitValues[0], "00000001");
    EXPECT_EQ(record.ExitValues[29], "00000030");
}

TEST(TotalsReply, ShortReplyLeavesTheTrailingExitsEmpty)
{
    rcRichiestaTotali record = StaleTotals();
    // Exit index 10 spans 104 + 80 + 1 = 185 to 192 and is whole; index 11 starts at 193 and is
    // cut off at character 197.
    DecodeTotals(TotalsReply().substr(0, 197), record);
    EXPECT_EQ(record.ExitValues[10], "00000011");
    EXPECT_EQ(record.ExitValues[11], "00000");  // positions 193 to 197 of 193..200
    EXPECT_EQ(record.ExitValues[12], "");
    EXPECT_EQ(record.ExitValues[29], "");
}

TEST(CellReply, FourFieldsFromPositionTwo)
{
    rcTestCelle record;
    record.Values.fill("stale");
    // Fields are four characters from position 2 (2-5, 6-9, 10-13, 14-17); slot 4 lies past those
    // four and stays stale.
    DecodeCellTest("Q0001000200030004\r", record);
    EXPECT_EQ(record.Values[0], "0001");
    EXPECT_EQ(record.Values[3], "0004");
    EXPECT_EQ(record.Values[4], "stale");

    // Here the second field gets positions 6 and 7, the last digit plus the carriage return, and
    // the third starts past the end.
    DecodeCellTest("Q00010\r", record);
    EXPECT_EQ(record.Values[0], "0001");
    EXPECT_EQ(record.Values[1], "0\r");
    EXPECT_EQ(record.Values[2], "");
}

// Cup c, line l reads "c" + c + "l" + l; the reply starts with stray bytes before the "R".
std::string CupTareReply(int first, int count)
{
    // Stray "xx", the "R" marker, the first cup and the cup count in three digits each, then four
    // right-aligned four-character values per cup.
    std::string reply = "xxR" + ZeroFilledNumber(first, 3) + ZeroFilledNumber(count, 3);
    for (int cup = first; cup < first + count; ++cup) {
        for (int line = 1; line <= 4; ++line) {
            reply += RightAligned("c" + std::to_string(cup % 10) + "l" + std::to_string(line), 4);
        }
    }
    return reply + "\r";
}

TEST(CupTareReply, ValuesFollowTheMarkerSixteenCharactersACup)
{
    const std::string reply = CupTareReply(1, 3);
    rcTestTaraTazza table;
    DecodeCupTare(reply, 1, 3, table);
    EXPECT_EQ(table.Header, "001");
    const std::size_t marker = reply.find('R');
    EXPECT_EQ(reply.substr(marker + 27, 4), "c2l2");  // 1-based p + 27
    // The table is indexed [line - 1][cup - 1].
    EXPECT_EQ(table.Table[1][1], "c2l2");
    EXPECT_EQ(table.Table[0][0], "c1l1");
    EXPECT_EQ(table.Table[3][2], "c3l4");
    // Cup 4 is beyond the three in the reply, so its slot is empty.
    EXPECT_EQ(table.Table[0][3], "");
}

TEST(CupTareReply, CupsPastTheTableAreNotStored)
{
    rcTestTaraTazza table;
    // Cups 511 and 512 land in columns 510 and 511; cup 513 has no column and is not stored.
    DecodeCupTare(CupTareReply(511, 3), 511, 3, table);
    EXPECT_EQ(table.Header, "511");
    EXPECT_EQ(table.Table[0][510], "c1l1");
    EXPECT_EQ(table.Table[3][511], "c2l4");
}

TEST(CupTareReply, CupsPastTheEndOfAShortReplyBecomeEmpty)
{
    rcTestTaraTazza table;
    table.Table[0][2] = "old";
    table.Table[3][1] = "old";
    const std::string reply = CupTareReply(1, 3);
    DecodeCupTare(reply.substr(0, 2 + 7 + 16 + 10), 1, 3, table);
    EXPECT_EQ(table.Table[0][1], "c2l1");
    EXPECT_EQ(table.Table[2][1], "c2");
    EXPECT_EQ(table.Table[3][1], "");
    // Cup 3 and cup 2's fourth line are cleared, replacing their old text.
    EXPECT_EQ(table.Table[0][2], "");
}

TEST(CupTareReply, ReplyWithoutMarkerChangesNothing)
{
    rcTestTaraTazza table;
    table.Header = "old";
    table.Table[0][0] = "old";
    // Without an "R" in the reply, neither the header nor the table changes.
    DecodeCupTare("001003c1l1\r", 1, 3, table);
    EXPECT_EQ(table.Header, "old");
    EXPECT_EQ(table.Table[0][0], "old");
}

TEST(RotationReply, CharacterBeforeTheFinalCarriageReturn)
{
    const struct {
        std::string_view reply;
        int flag;
    } cases[] = {
        {"0\r", 0},  {"1\r", 1}, {"-0\r", 0}, {"-1\r", 1},
        {"x0\r", 0}, {"\r", 1},  {"", 1},     {"7\r", 1},
    };
    // The flag is 0 only when the character before the last carriage return is '0'; any other
    // character, or none at all, gives 1.
    for (const auto& c : cases) {
        EXPECT_EQ(RotationFlagFrom(c.reply), c.flag) << c.reply;
    }
}

TEST(BoardReply, TypeFromTheSecondCharacter)
{
    const struct {
        std::string_view reply;
        int type;
    } cases[] = {
        {"", 0},     {"0\r", 0},  {"05\r", 0},  {"/9\r", 0},
        {"10\r", 1}, {"13\r", 4}, {"1\r", -34}, {"9", 0},
    };
    // A reply starting with '1' gives its second character's code minus '0' plus 1, so "13" gives
    // 4 and "1\r" gives 13 - 48 + 1 = -34. Any other start, or an empty reply, gives 0.
    for (const auto& c : cases) {
        EXPECT_EQ(BoardTypeFrom(c.reply), c.type) << c.reply;
    }
}

TEST(BoardReply, NamesOfTheKnownTypes)
{
    // Only types 0 to 4 have names; any other value gives an empty string.
    EXPECT_EQ(BoardTypeName(0), "LM3");
    EXPECT_EQ(BoardTypeName(1), "LM3 modified");
    EXPECT_EQ(BoardTypeName(2), "OV7");
    EXPECT_EQ(BoardTypeName(3), "OV7-1");
    EXPECT_EQ(BoardTypeName(4), "OV7-advanced");
    EXPECT_EQ(BoardTypeName(5), "");
    EXPECT_EQ(BoardTypeName(-34), "");
}

}  // namespace
}  // namespace ortavel
