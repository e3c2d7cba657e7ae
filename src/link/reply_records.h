// The control unit's replies as the workstation keeps them: fixed-position texts cut out of
// each reply line and converted to numbers only where they are used. Positions count from 1
// and include any echoed command characters at the start of a reply. A field that lies past
// the end of a short reply becomes empty (or keeps only the characters that are there), so no
// reply, however short, is ever read past its end.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace ortavel {

// The last status reply ("A" or "A1"). Fields that the last reply did not carry keep what an
// earlier reply left in them.
struct rcStateMachine {
    std::string StateLetter;
    std::string AccountingProgramText;
    std::string WorkProgramText;
    std::string SpeedText;
    std::string SpareText;
    std::string CupNumberText;
    std::string TraceCountText;
    std::string BinFlagText;
};

constexpr std::size_t kStatusReplyLength = 15;
constexpr std::size_t kExtendedStatusReplyLength = 17;

// Totals of one class, from the reply of "V" + class digit + "2". Index 0 holds entry 1.
struct rcRichiestaTotali {
    std::string Head;
    std::array<std::string, 15> CalibreValues;
    std::array<std::string, 9> ExtraValues;
    std::array<std::string, 30> ExitValues;
};

// Load-cell readings of "Q" and line tares of "R"; the replies fill entries 1 to 4.
struct rcTestCelle {
    std::array<std::string, 9> Values;
};

constexpr int kCupTareLines = 4;
constexpr int kCupTareCups = 512;

// The cup tare table: Table[line][cup - 1] for lines 0..3 and cups 1..512.
struct rcTestTaraTazza {
    std::string Header;  // the 3-digit first cup number of the last request
    std::array<std::array<std::string, kCupTareCups>, kCupTareLines> Table;
};

// "A" when extended is false, "A1" when it is true.
void DecodeStatus(std::string_view reply, rcStateMachine& record, bool extended);

void DecodeTotals(std::string_view reply, rcRichiestaTotali& record);

void DecodeCellTest(std::string_view reply, rcTestCelle& record);

// The reply of "R" + first cup + cup count: with p the position of the first "R", cup
// first + i of line j is the 4 characters at p + 7 + 16 i + 4 j. Cups outside 1..512 are not
// stored; a reply without "R" changes nothing.
void DecodeCupTare(std::string_view reply, int first, int count, rcTestTaraTazza& table);

// The encoder direction a rotation reply reports: 0 when the character before the final
// carriage return is "0", else 1.
int RotationFlagFrom(std::string_view reply);

// The board type of a raw ">1" reply: 0 when the reply is empty or begins with "0" or a lower
// character, otherwise the code of its second character minus 47 (a digit's value plus 1).
int BoardTypeFrom(std::string_view boardReply);

// The name shown for a board type on the about view; empty for an unknown type.
std::string_view BoardTypeName(int boardType);

}  // namespace ortavel
