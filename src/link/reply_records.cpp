/*
 * Cuts the control unit's reply lines into text fields at fixed 1-based positions and widths, all
 * through TextAt. Both status layouts are tables of member pointers read by one loop. Totals, cell
 * test and cup tare positions are computed from widths and offsets. The cup tare decoder writes
 * into a table the caller keeps, so each call fills only the cups it covers. The helpers at the
 * end turn single characters of a reply into the rotation flag and the board type.
 */
#include "link/reply_records.h"

#include "base/formats.h"
#include "base/text.h"

namespace ortavel {

namespace {

// The width characters at the 1-based position, or those of them the reply holds.
std::string TextAt(std::string_view reply, std::size_t position, std::size_t width)
{
    // Copies the characters so the record owns its text apart from the reply's storage.
    return std::string(CharactersAt(reply, position, width));
}

// One field of a status layout: the rcStateMachine member it fills, and its 1-based position and
// width in the reply.
struct StatusField {
    std::string rcStateMachine::*field;
    std::size_t position;
    std::size_t width;
};

// Short "A" layout: the last field spans positions 8 to 10. The members only the extended layout
// names are not touched, so they keep earlier values.
constexpr std::array<StatusField, 5> kStatusLayout{{
    {&rcStateMachine::StateLetter, 1, 1},
    {&rcStateMachine::WorkProgramText, 2, 2},
    {&rcStateMachine::SpeedText, 4, 3},
    {&rcStateMachine::SpareText, 7, 1},
    {&rcStateMachine::CupNumberText, 8, 3},
}};

// The extended "A1" layout adds accounting program, bin flag and trace count, so speed moves from
// 4 to 6 and cup number from 8 to 14.
constexpr std::array<StatusField, 8> kExtendedStatusLayout{{
    {&rcStateMachine::StateLetter, 1, 1},
    {&rcStateMachine::WorkProgramText, 2, 2},
    {&rcStateMachine::AccountingProgramText, 4, 2},
    {&rcStateMachine::SpeedText, 6, 3},
    {&rcStateMachine::BinFlagText, 9, 1},
    {&rcStateMachine::TraceCountText, 10, 3},
    {&rcStateMachine::SpareText, 13, 1},
    {&rcStateMachine::CupNumberText, 14, 3},
}};

template <std::size_t N>
void Fill(std::string_view reply, rcStateMachine& record, const std::array<StatusField, N>& layout)
{
    for (const StatusField& place : layout) {
        // Assigns through the member pointer, so one loop serves both layouts.
        record.*place.field = TextAt(reply, place.position, place.width);
    }
}

constexpr std::size_t kTotalsHeadPosition = 2;
constexpr std::size_t kTotalsValueWidth = 8;
constexpr std::size_t kTotalsCalibreEntries = 13;
// Exit value i starts at 105 + 8 i: exit 1 at 105, exit 30 at 337.
constexpr std::size_t kTotalsFirstExitPosition = 105;

constexpr std::array<std::size_t, 4> kCellPositions{2, 6, 10, 14};
constexpr std::size_t kCellWidth = 4;

constexpr std::size_t kCupTareArgumentLength = 6;
constexpr std::size_t kCupTareRecordLength = 16;
constexpr std::size_t kCupTareValueWidth = 4;

constexpr std::array<std::string_view, 5> kBoardTypeNames{"LM3", "LM3 modified", "OV7", "OV7-1",
                                                          "OV7-advanced"};

}  // namespace

void DecodeStatus(std::string_view reply, rcStateMachine& record, bool extended)
{
    if (extended) {
        Fill(reply, record, kExtendedStatusLayout);
    } else {
        Fill(reply, record, kStatusLayout);
    }
}

void DecodeTotals(std::string_view reply, rcRichiestaTotali& record)
{
    record.Head = TextAt(reply, kTotalsHeadPosition, 1);
    // Calibre value e is read at 1 + 8 e, so entry 0 starts at position 1 and entry 12 at 97. The
    // array entries after 12, and ExtraValues, keep what they held.
    for (std::size_t entry = 0; entry < kTotalsCalibreEntries; ++entry) {
        record.CalibreValues[entry] =
            TextAt(reply, 1 + entry * kTotalsValueWidth, kTotalsValueWidth);
    }
    // All 30 exit slots are written; those past the reply's end become empty.
    for (std::size_t entry = 0; entry < record.ExitValues.size(); ++entry) {
        record.ExitValues[entry] =
            TextAt(reply, kTotalsFirstExitPosition + entry * kTotalsValueWidth, kTotalsValueWidth);
    }
}

void DecodeCellTest(std::string_view reply, rcTestCelle& record)
{
    // Fills Values[0] to Values[3] from positions 2, 6, 10 and 14; the other entries keep what
    // they held.
    for (std::size_t entry = 0; entry < kCellPositions.size(); ++entry) {
        record.Values[entry] = TextAt(reply, kCellPositions[entry], kCellWidth);
    }
}

void DecodeCupTare(std::string_view reply, int first, int count, rcTestTaraTazza& table)
{
    // The closing carriage return is no part of a value: a short reply leaves the cups it
    // does not reach empty.
    reply = reply.substr(0, reply.find('\r'));
    // The first "R" anchors every value position; a reply without one leaves the table and its
    // Header as they were.
    const std::size_t marker = reply.find('R');
    if (marker == std::string_view::npos) {
        return;
    }
    table.Header = ZeroFilledNumber(first, 3);
    // A 1-based position for TextAt, past the marker, one more character and the six-character
    // argument. With "R" at index 0 this is 8, the header's p + 7 with p = 1.
    const std::size_t firstValue = marker + 1 + 1 + kCupTareArgumentLength;
    for (int offset = 0; offset < count; ++offset) {
        const int cup = first + offset;
        // A skipped cup still uses up its offset, so the cups after it keep their places in the
        // reply.
        if (cup < 1 || cup > kCupTareCups) {
            continue;
        }
        for (int line = 0; line < kCupTareLines; ++line) {
            const std::size_t position = firstValue +
                                         static_cast<std::size_t>(offset) * kCupTareRecordLength +
                                         static_cast<std::size_t>(line) * kCupTareValueWidth;
            table.Table[static_cast<std::size_t>(line)][static_cast<std::size_t>(cup - 1)] =
                TextAt(reply, position, kCupTareValueWidth);
        }
    }
}

int RotationFlagFrom(std::string_view reply)
{
    const std::size_t end = reply.rfind('\r');
    // With no carriage return, or one at index 0 with nothing before it, the flag is 1.
    if (end == std::string_view::npos || end == 0) {
        return 1;
    }
    return reply[end - 1] == '0' ? 0 : 1;
}

int BoardTypeFrom(std::string_view boardReply)
{
    // A reply too short to hold the second character carries no board code either.
    if (boardReply.size() < 2 || static_cast<unsigned char>(boardReply[0]) <= '0') {
        return 0;
    }
    // Example: a second character "2" (code 50) gives 3; other characters go through the same
    // subtraction, so the result can fall outside the named types.
    return static_cast<unsigned char>(boardReply[1]) - 47;
}

std::string_view BoardTypeName(int boardType)
{
    // Types 0 to 4 name "LM3" to "OV7-advanced" in order; a reply whose second character is "0" to
    // "3" gives 1 to 4.
    if (boardType < 0 || boardType >= static_cast<int>(kBoardTypeNames.size())) {
        return {};
    }
    return kBoardTypeNames[static_cast<std::size_t>(boardType)];
}

}  // namespace ortavel
