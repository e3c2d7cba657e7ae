/*
 * Builds reply lines as fixed-width, zero-filled fields joined together and ended by a carriage
 * return. The status replies walk a layout table in which each entry picks a StatusReport field
 * and its width, so the two replies differ only in their table. Every number passes through
 * NumberField, which clamps it to what its width can show.
 */
#include "control_unit/reply_lines.h"

#include <algorithm>

#include "base/formats.h"

namespace ortavel::sim {
namespace {

enum class StatusField { State, Work, Accounting, Speed, Spare, Cup, Bin, Trace, Undecoded };

struct FieldLayout {
    StatusField Field;
    std::size_t Width;
};

// The widths 1+2+3+1+3+4 add up to the 14 characters of the "A" reply.
constexpr std::array kStatusLayout{
    FieldLayout{StatusField::State, 1}, FieldLayout{StatusField::Work, 2},
    FieldLayout{StatusField::Speed, 3}, FieldLayout{StatusField::Spare, 1},
    FieldLayout{StatusField::Cup, 3},   FieldLayout{StatusField::Undecoded, 4},
};

// The widths 1+2+2+3+1+3+1+3 add up to the 16 characters of the "A1" reply.
constexpr std::array kExtendedStatusLayout{
    FieldLayout{StatusField::State, 1},      FieldLayout{StatusField::Work, 2},
    FieldLayout{StatusField::Accounting, 2}, FieldLayout{StatusField::Speed, 3},
    FieldLayout{StatusField::Bin, 1},        FieldLayout{StatusField::Trace, 3},
    FieldLayout{StatusField::Spare, 1},      FieldLayout{StatusField::Cup, 3},
};

constexpr std::size_t kTotalsFieldWidth = 8;
constexpr std::size_t kReadingWidth = 4;

std::string FieldText(const StatusReport& report, FieldLayout layout)
{
    switch (layout.Field) {
        case StatusField::State:
            return std::string(1, report.StateLetter);
        case StatusField::Work:
            return NumberField(report.WorkProgram, layout.Width);
        case StatusField::Accounting:
            return NumberField(report.AccountingProgram, layout.Width);
        case StatusField::Speed:
            return NumberField(report.SpeedTenths, layout.Width);
        case StatusField::Cup:
            return NumberField(report.CupNumber, layout.Width);
        case StatusField::Bin:
            return NumberField(report.BinFlag, layout.Width);
        case StatusField::Trace:
            return NumberField(report.TraceCount, layout.Width);
        case StatusField::Spare:
        case StatusField::Undecoded:
            break;
    }
    // Spare and undecoded fields come out as zeros of their width, for example "0000" for width 4.
    return NumberField(0, layout.Width);
}

template <std::size_t Count>
std::string StatusLine(const StatusReport& report, const std::array<FieldLayout, Count>& layout)
{
    std::string line;
    for (const FieldLayout& field : layout) {
        line += FieldText(report, field);
    }
    return line + '\r';
}

long long LargestIn(std::size_t width)
{
    // Gives 10^width − 1, for example 999 for width 3.
    long long largest = 1;
    for (std::size_t digit = 0; digit < width; ++digit) {
        largest *= 10;
    }
    return largest - 1;
}

}  // namespace

std::string NumberField(long long value, std::size_t width)
{
    // Negative values become zeros and oversized ones all nines: NumberField(1234, 3) gives "999",
    // and NumberField(-5, 3) gives "000".
    return ZeroFilledNumber(std::clamp(value, 0LL, LargestIn(width)), width);
}

std::string StatusReply(const StatusReport& report)
{
    return StatusLine(report, kStatusLayout);
}

std::string ExtendedStatusReply(const StatusReport& report)
{
    return StatusLine(report, kExtendedStatusLayout);
}

std::string TotalsReply(const ClassCounters& counters)
{
    std::string line;
    // All calibre gram totals come before all exit piece counts, each 8 characters wide.
    for (const long long grams : counters.CalibreGrams) {
        line += NumberField(grams, kTotalsFieldWidth);
    }
    for (const long long pieces : counters.ExitPieces) {
        line += NumberField(pieces, kTotalsFieldWidth);
    }
    return line + '\r';
}

std::string FourReadingsReply(const std::array<int, 4>& readings)
{
    std::string line;
    for (const int reading : readings) {
        line += NumberField(reading, kReadingWidth);
    }
    return line + '\r';
}

std::string CupTareReply(int firstCup, int count, const std::function<int(int, int)>& tare)
{
    std::string line;
    for (int cup = firstCup; cup < firstCup + count; ++cup) {
        for (int weighingLine = 1; weighingLine <= 4; ++weighingLine) {
            line += NumberField(tare(weighingLine, cup), kReadingWidth);
        }
    }
    return line + '\r';
}

std::string BoardCode(int boardType)
{
    if (boardType <= 0) {
        return "00";
    }
    // Type n gives '1' followed by the digit n − 1. Type 3, for example, gives "12", and '2' (50)
    // less 47 is 3.
    return std::string{'1', static_cast<char>('0' + boardType - 1)};
}

std::string RotationReply(int rotationFlag)
{
    // Any nonzero flag is reported as '1'.
    return std::string{rotationFlag == 0 ? '0' : '1', '\r'};
}

}  // namespace ortavel::sim
