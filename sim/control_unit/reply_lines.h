// The reply lines of the unit, field by field. A reply is what the unit sends in place of the
// carriage return of a request; the characters of the request before it have already been
// echoed one by one, so the workstation counts the reply's positions from the first character
// it reads after its own echo check, which for "Q" and "R" (written whole, echo not checked)
// includes that echo.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "control_unit/grading_model.h"

namespace ortavel::sim {

// The number zero-filled in width characters, held to what the field can show.
std::string NumberField(long long value, std::size_t width);

struct StatusReport {
    char StateLetter = '0';
    int WorkProgram = 0;
    int AccountingProgram = 0;
    int SpeedTenths = 0;
    int BinFlag = 0;
    int TraceCount = 0;
    int CupNumber = 1;
};

// "A": 14 characters and the carriage return.
std::string StatusReply(const StatusReport& report);
// "A1": 16 characters and the carriage return, with the accounting program and the bin signal.
std::string ExtendedStatusReply(const StatusReport& report);

// "V" + class + "2": the 13 calibre entries and the 30 exits in 8 characters each, then the
// carriage return. The echoes of "V", the class digit and "2" have been consumed by the
// workstation's per-character check before this line starts, so the first calibre field is
// read from position 1 and the first exit from position 105.
std::string TotalsReply(const ClassCounters& counters);

// "Q" and "R": four readings of 4 characters, one per weighing line, then the carriage return.
// Behind the echoed letter they stand at positions 2, 6, 10 and 14.
std::string FourReadingsReply(const std::array<int, 4>& readings);

// "R" + first cup + count: for each cup the tares of lines 1 to 4 in 4 characters each, then
// the carriage return. Behind the echoed "R" and six digits the first tare is at position 8.
std::string CupTareReply(int firstCup, int count, const std::function<int(int, int)>& tare);

// ">1": a code whose second character, less 47, is the board type; "00" for type 0.
std::string BoardCode(int boardType);

// "-0", "-1", "-2": the encoder direction the unit holds, as its last character.
std::string RotationReply(int rotationFlag);

}  // namespace ortavel::sim
