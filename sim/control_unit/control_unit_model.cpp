/*
 * Simulates the weighing control unit one byte at a time. Receive gathers characters into a line
 * and echoes each one. At a carriage return the line is either answered as a query through the
 * Reply table or applied as a command through the Accept table. Time moves forward only in
 * Advance, which starts grading once standby has lasted long enough and a work program is held,
 * runs the grading model up to the present, and queues diagnostic test frames. Output goes into a
 * timed queue that TakeOutput drains, and NextWakeUp tells the caller when the next byte or frame
 * falls due.
 */
#include "control_unit/control_unit_model.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "base/formats.h"
#include "base/numbers.h"
#include "control_unit/reply_lines.h"
#include "control_unit/weighing_readings.h"

namespace ortavel::sim {
namespace {

// Nothing the workstation sends comes near this; a longer line is kept only up to here, so a
// stream of garbage without carriage returns cannot grow the unit's memory.
constexpr std::size_t kLongestLine = 4096;
constexpr int kAllMagnetStrings = 0b1111;
// The "B" argument is three fields of three digits; only the first two are read.
constexpr std::size_t kSpeedDigits = 9;
constexpr std::size_t kSpeedFieldWidth = 3;
// The first speed field is the grader speed scaled from 0..100 (tenths of cups per second) to
// 0..255; the unit reports it back in tenths.
constexpr int kSpeedScale = 255;
constexpr int kTopSpeedTenths = 100;
constexpr int kCupTareDigits = 3;
// Empty-cell test readings are drawn from 0 to this value.
constexpr int kLargestEmptyCellReading = 12;
constexpr std::size_t kSampleWeightDigits = 3;
constexpr int kDefaultSampleWeight = 500;

bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char character) {
        return std::isdigit(static_cast<unsigned char>(character));
    });
}

// "V", one digit, then "2": for example "V02" asks for the totals of class 0.
bool IsTotalsRequest(std::string_view line)
{
    return line.size() == 3 && line[0] == 'V' &&
           std::isdigit(static_cast<unsigned char>(line[1])) && line[2] == '2';
}

// "R" followed by two three-digit numbers, seven characters in all, such as "R005003"; a bare "R"
// is the separate line-tare request.
bool IsCupTareRequest(std::string_view line)
{
    return line.size() == 1 + 2 * kCupTareDigits && line[0] == 'R' && AllDigits(line.substr(1));
}

// The weighing line a trace follows: the digit that leads the argument of "O", line 1 when it
// names none.
int TraceLine(std::string_view argument)
{
    if (argument.empty() || argument.front() < '1' || argument.front() > '4') {
        return 1;
    }
    return argument.front() - '0';
}

// The sample weight of "P" in grams; an argument that is not a number of up to three digits
// calibrates with the usual sample.
int SampleWeight(std::string_view argument)
{
    // "P250" gives 250 g; "P", "P1000" and "P25a" fall back to 500 g.
    if (argument.empty() || argument.size() > kSampleWeightDigits || !AllDigits(argument)) {
        return kDefaultSampleWeight;
    }
    return LeadingDigitsValue(argument);
}

// A wrong echo differs from the character sent in its lowest bit, as line noise would.
char Altered(char byte)
{
    // For example 'A' (0x41) is echoed as '@' (0x40).
    return static_cast<char>(byte ^ 1);
}

}  // namespace

// Random readings, grading and diagnostics all take the same seed, so a run can be repeated with
// the same seed.
ControlUnitModel::ControlUnitModel(const SimulatorOptions& options, SimulatorTime switchedOn)
    : options_(options),
      faults_(options.InitialFaults),
      losesPrograms_(options.LosesPrograms),
      output_(options.Paced),
      random_(options.Seed),
      grading_(options.Seed),
      diagnostics_(options.Seed, options.TestFramePeriod),
      binSignal_(options.CupsPerBin, options.TraceCountPerPoll)
{
    // Programs are loaded before SwitchOn; with LosesPrograms set, SwitchOn forgets them again
    // straight away.
    PreloadPrograms(options.PreloadedProgram);
    SwitchOn(switchedOn);
}

void ControlUnitModel::PreloadPrograms(int number)
{
    if (number < 1 || number > 99) {
        return;
    }
    // For number 7 each limits line is "07", a "0", then limits 050, 070, 090 and so on, rising by
    // 20.
    const std::string programNumber = ZeroFilledNumber(number, 2);
    std::string baseLimits;
    for (int limit = 0; limit < kLimitCount; ++limit) {
        baseLimits += ZeroFilledNumber(50 + 20 * limit, 3);
    }
    programs_.AcceptLimitsLine(ProgramKind::Accounting, programNumber + "0" + baseLimits);
    programs_.AcceptLimitsLine(ProgramKind::Work, programNumber + "0" + baseLimits);
    // Each calibre gets an exit line of its two-digit number written twice, then thirty zeros.
    for (int calibre = 1; calibre <= kCalibreCount; ++calibre) {
        const std::string two = ZeroFilledNumber(calibre, 2);
        programs_.AcceptExitLine(two + two + std::string(30, '0'));
    }
}

void ControlUnitModel::Receive(char byte, SimulatorTime now)
{
    // A silent unit ignores input completely and does not even advance its time.
    if (faults_.Silent) {
        return;
    }
    // Advancing first means any reply below reads grading counters and state as of this byte.
    Advance(now);
    if (byte == kEscape) {
        ReceiveEscape(now);
        return;
    }
    // Counts every character sent, including those dropped past kLongestLine, so the wrong-echo
    // position matches the position on the wire.
    ++linePosition_;
    if (byte != '\r') {
        if (line_.size() < kLongestLine) {
            line_.push_back(byte);
        }
        Echo(byte, now);
        return;
    }
    // The buffer is emptied before CompleteLine, which gets the line without its carriage return.
    const std::string line = std::move(line_);
    line_.clear();
    CompleteLine(line, now);
    // Reset only after CompleteLine, so the carriage return's echo uses the position after the
    // last character.
    linePosition_ = 0;
}

std::string ControlUnitModel::TakeOutput(SimulatorTime now)
{
    Advance(now);
    return output_.TakeDue(now);
}

std::optional<SimulatorTime> ControlUnitModel::NextWakeUp() const
{
    // Returns the earlier of the next output byte and the next test frame, or nullopt when neither
    // is pending.
    const std::optional<SimulatorTime> byte = output_.NextDue();
    const std::optional<SimulatorTime> frame = diagnostics_.NextFrameTime();
    if (byte && frame) {
        return std::min(*byte, *frame);
    }
    return byte ? byte : frame;
}

void ControlUnitModel::SetFaults(const Faults& faults)
{
    // Only the change into silence clears the buffers; setting other faults leaves pending output
    // alone.
    if (faults.Silent && !faults_.Silent) {
        // A unit that goes dead loses whatever it was saying and hearing.
        output_.Clear();
        line_.clear();
        linePosition_ = 0;
    }
    faults_ = faults;
}

// Turning loss on forgets the programs at once; turning it off keeps whatever is held.
void ControlUnitModel::SetLosesPrograms(bool losesPrograms)
{
    losesPrograms_ = losesPrograms;
    if (losesPrograms) {
        programs_.Forget();
    }
}

// Returns to state '0', where a new installation string and four magnet strings are needed to
// reach standby.
void ControlUnitModel::SwitchOn(SimulatorTime now)
{
    stateLetter_ = '0';
    standbySince_ = now;
    output_.Clear();
    line_.clear();
    linePosition_ = 0;
    installationReceived_ = false;
    magnetStringsSeen_ = 0;
    diagnostics_.Stop();
    grading_.Stop();
    grading_.ReturnToFirstCup();
    if (losesPrograms_) {
        programs_.Forget();
    }
}

void ControlUnitModel::SetStateLetter(char letter, SimulatorTime now)
{
    Advance(now);
    // '1' goes through EnterStandby, so standbySince_ restarts and the countdown in Advance begins
    // again.
    if (letter == '1') {
        EnterStandby(now);
        return;
    }
    stateLetter_ = letter;
    if (letter == '4') {
        grading_.Start(now);
    } else {
        grading_.Stop();
    }
}

void ControlUnitModel::Advance(SimulatorTime now)
{
    // With standby at 10 s, StandbyBeforeGrading of 5 s and a work program since 12 s, grading
    // starts at 15 s; if the program came at 20 s, it starts at 20 s.
    if (stateLetter_ == '1' && programs_.Number(ProgramKind::Work) >= 1) {
        // Grading starts when the standby time has run out and a work program is held, not
        // when someone next looks, so the counters do not depend on how often the unit is
        // polled.
        const SimulatorTime gradingStarts =
            std::max(standbySince_ + options_.StandbyBeforeGrading, workProgramSince_);
        if (gradingStarts <= now) {
            stateLetter_ = '4';
            grading_.Start(gradingStarts);
        }
    }
    // Runs after a possible start, so cups between gradingStarts and now are counted on this call.
    grading_.RunUntil(now, programs_, installation_);
    StreamTestFrames(now);
}

void ControlUnitModel::StreamTestFrames(SimulatorTime now)
{
    std::optional<std::string> frame = diagnostics_.TakeFrame(now, installation_);
    // A frame that would queue behind unsent output is dropped, so a slow or blocked line
    // never piles frames up; a silent unit drops them all.
    if (frame && output_.Empty() && !faults_.Silent) {
        output_.Push(*frame, now);
    }
}

void ControlUnitModel::ReceiveEscape(SimulatorTime now)
{
    Record("\x1b");
    // The escape is echoed as position 1, so a WrongEchoPosition of 1 alters it; the partial line
    // is then thrown away and any running test stops.
    linePosition_ = 1;
    Echo(kEscape, now);
    line_.clear();
    linePosition_ = 0;
    diagnostics_.Stop();
}

void ControlUnitModel::CompleteLine(const std::string& line, SimulatorTime now)
{
    Record(line + "\r");
    // A query gets its reply in place of the echoed carriage return; any other line gets the echo
    // and is then applied as a command.
    if (std::optional<std::string> reply = Reply(line, now)) {
        SendReply(std::move(*reply), now);
        return;
    }
    Echo('\r', now);
    Accept(line, now);
}

void ControlUnitModel::Record(std::string line)
{
    // The newest lines are what a test looks at; a long run keeps only the last ones.
    if (receivedLines_.size() == kRecordedLines) {
        receivedLines_.erase(receivedLines_.begin());
    }
    receivedLines_.push_back(std::move(line));
}

void ControlUnitModel::Echo(char byte, SimulatorTime now)
{
    if (faults_.NoEcho) {
        return;
    }
    // Only echoes are delayed; replies are queued at the present time.
    const char echoed = linePosition_ == faults_.WrongEchoPosition ? Altered(byte) : byte;
    output_.Push(std::string_view(&echoed, 1), now + faults_.EchoDelay);
}

void ControlUnitModel::SendReply(std::string reply, SimulatorTime now)
{
    // Every reply ends with its carriage return; the faulty length is made in front of it.
    if (faults_.ReplyLength == ReplyLengthFault::OneShort && reply.size() >= 2) {
        reply.erase(reply.size() - 2, 1);
    } else if (faults_.ReplyLength == ReplyLengthFault::OneLong) {
        reply.insert(reply.size() - 1, 1, '0');
    }
    output_.Push(reply, now);
}

void ControlUnitModel::EnterStandby(SimulatorTime now)
{
    stateLetter_ = '1';
    standbySince_ = now;
    grading_.Stop();
}

std::optional<std::string> ControlUnitModel::Reply(std::string_view line, SimulatorTime now)
{
    using Answer = std::string (ControlUnitModel::*)(std::string_view, SimulatorTime);
    struct Request {
        bool (*Matches)(std::string_view line);
        Answer Respond;
    };
    // Lines are matched whole, and the first match wins; lines matching no request fall through to
    // Accept.
    static constexpr std::array kRequests{
        Request{[](std::string_view text) { return text == "A"; }, &ControlUnitModel::AnswerStatus},
        Request{[](std::string_view text) { return text == "A1"; },
                &ControlUnitModel::AnswerExtendedStatus},
        Request{[](std::string_view text) { return text == ">0"; },
                &ControlUnitModel::AnswerVersion},
        Request{[](std::string_view text) { return text == ">1"; }, &ControlUnitModel::AnswerBoard},
        Request{[](std::string_view text) { return text == "-0" || text == "-1"; },
                &ControlUnitModel::AnswerSetRotation},
        Request{[](std::string_view text) { return text == "-2"; },
                &ControlUnitModel::AnswerRotation},
        Request{IsTotalsRequest, &ControlUnitModel::AnswerTotals},
        Request{[](std::string_view text) { return text == "Q"; },
                &ControlUnitModel::AnswerCellTest},
        Request{[](std::string_view text) { return text == "R"; },
                &ControlUnitModel::AnswerLineTares},
        Request{IsCupTareRequest, &ControlUnitModel::AnswerCupTares},
        Request{[](std::string_view text) { return text == "S"; },
                &ControlUnitModel::AnswerStoredNetStart},
        Request{[](std::string_view text) { return text == "T"; },
                &ControlUnitModel::AnswerEncoderStart},
    };
    for (const Request& request : kRequests) {
        if (request.Matches(line)) {
            return (this->*request.Respond)(line, now);
        }
    }
    return std::nullopt;
}

StatusReport ControlUnitModel::CurrentStatus() const
{
    StatusReport report;
    report.StateLetter = stateLetter_;
    report.WorkProgram = programs_.Number(ProgramKind::Work);
    report.AccountingProgram = programs_.Number(ProgramKind::Accounting);
    report.SpeedTenths = grading_.SpeedTenths();
    report.CupNumber = grading_.CupNumber();
    return report;
}

std::string ControlUnitModel::AnswerStatus(std::string_view, SimulatorTime)
{
    return StatusReply(CurrentStatus());
}

std::string ControlUnitModel::AnswerExtendedStatus(std::string_view, SimulatorTime)
{
    StatusReport report = CurrentStatus();
    const BinSignal::Report traceability = binSignal_.TakeReport(grading_.CupsPassed());
    report.BinFlag = traceability.Flag;
    report.TraceCount = traceability.TraceCount;
    return ExtendedStatusReply(report);
}

std::string ControlUnitModel::AnswerVersion(std::string_view, SimulatorTime)
{
    return options_.FirmwareVersion + '\r';
}

std::string ControlUnitModel::AnswerBoard(std::string_view, SimulatorTime)
{
    return BoardCode(options_.BoardType) + '\r';
}

std::string ControlUnitModel::AnswerSetRotation(std::string_view line, SimulatorTime)
{
    // The line is "-0" or "-1", so the flag is 0 or 1.
    rotationFlag_ = line[1] - '0';
    return RotationReply(rotationFlag_);
}

std::string ControlUnitModel::AnswerRotation(std::string_view, SimulatorTime)
{
    return RotationReply(rotationFlag_);
}

std::string ControlUnitModel::AnswerTotals(std::string_view line, SimulatorTime)
{
    const int classIndex = line[1] - '0';
    // The unit has four classes; asked for another it has nothing counted.
    if (classIndex >= kClassCount) {
        return TotalsReply(ClassCounters{});
    }
    return TotalsReply(grading_.Accounting()[static_cast<std::size_t>(classIndex)]);
}

std::string ControlUnitModel::AnswerCellTest(std::string_view, SimulatorTime)
{
    std::array<int, 4> readings{};
    // Lines above LineCount keep a reading of 0.
    for (int line = 1; line <= installation_.LineCount; ++line) {
        readings[static_cast<std::size_t>(line - 1)] = random_.Between(0, kLargestEmptyCellReading);
    }
    return FourReadingsReply(readings);
}

std::string ControlUnitModel::AnswerLineTares(std::string_view, SimulatorTime)
{
    std::array<int, 4> tares{};
    for (int line = 1; line <= installation_.LineCount; ++line) {
        tares[static_cast<std::size_t>(line - 1)] = LineTare(options_.Seed, line);
    }
    return FourReadingsReply(tares);
}

std::string ControlUnitModel::AnswerCupTares(std::string_view line, SimulatorTime)
{
    // "R005003" asks for three cups starting at cup 5.
    const int firstCup = LeadingDigitsValue(line.substr(1, kCupTareDigits));
    const int count = LeadingDigitsValue(line.substr(1 + kCupTareDigits, kCupTareDigits));
    return CupTareReply(firstCup, count, [this](int weighingLine, int cup) {
        // Lines above LineCount and cups outside 1..CupCount report a tare of 0.
        const bool present =
            weighingLine <= installation_.LineCount && cup >= 1 && cup <= installation_.CupCount;
        return present ? CupTare(options_.Seed, weighingLine, cup) : 0;
    });
}

std::string ControlUnitModel::AnswerStoredNetStart(std::string_view, SimulatorTime now)
{
    diagnostics_.Start(TestKind::StoredNet, now);
    return "S\r";
}

std::string ControlUnitModel::AnswerEncoderStart(std::string_view, SimulatorTime now)
{
    diagnostics_.Start(TestKind::Encoder, now);
    return "T\r";
}

void ControlUnitModel::Accept(std::string_view line, SimulatorTime now)
{
    using Action = void (ControlUnitModel::*)(std::string_view, SimulatorTime);
    struct Command {
        char Letter;
        Action Act;
    };
    static constexpr std::array kCommands{
        Command{'C', &ControlUnitModel::AcceptInstallation},
        Command{'[', &ControlUnitModel::AcceptMagnetString},
        Command{'Z', &ControlUnitModel::AcceptResetCode},
        Command{'B', &ControlUnitModel::AcceptSpeeds},
        Command{'V', &ControlUnitModel::AcceptCounterLine},
        Command{'F', &ControlUnitModel::AcceptWorkLimits},
        Command{'E', &ControlUnitModel::AcceptAccountingLimits},
        Command{'G', &ControlUnitModel::AcceptExits},
        Command{'(', &ControlUnitModel::AcceptCalibration},
        Command{'U', &ControlUnitModel::AcceptMagnetTest},
        Command{'I', &ControlUnitModel::AcceptCalibreCheck},
        Command{'-', &ControlUnitModel::AcceptEncoderSetting},
        Command{'O', &ControlUnitModel::StartTrace},
        Command{'N', &ControlUnitModel::StartEmptyCups},
        Command{'P', &ControlUnitModel::StartLineCalibration},
    };
    // A bare carriage return is echoed and changes nothing.
    if (line.empty()) {
        return;
    }
    for (const Command& command : kCommands) {
        if (command.Letter == line.front()) {
            (this->*command.Act)(line.substr(1), now);
            return;
        }
    }
}

void ControlUnitModel::AcceptInstallation(std::string_view argument, SimulatorTime)
{
    installationString_ = std::string(argument);
    installationReceived_ = true;
    installation_ = ParseInstallation(argument, installation_);
    // A new installation string restarts the collection of magnet strings.
    magnetStringsSeen_ = 0;
}

void ControlUnitModel::AcceptMagnetString(std::string_view argument, SimulatorTime now)
{
    if (argument.size() < 2 || argument[0] != '@' || argument[1] < '1' || argument[1] > '4') {
        return;
    }
    // "@1" to "@4" map to indices 0..3 and bits 1, 2, 4 and 8.
    const int line = argument[1] - '1';
    magnetStrings_[static_cast<std::size_t>(line)] = std::string(argument);
    // Only magnet strings sent after an installation string complete the initialisation.
    if (installationReceived_) {
        magnetStringsSeen_ |= 1 << line;
    }
    // Standby is entered only from state '0'; later magnet strings just replace the stored ones.
    if (stateLetter_ == '0' && magnetStringsSeen_ == kAllMagnetStrings) {
        EnterStandby(now);
    }
}

void ControlUnitModel::AcceptResetCode(std::string_view argument, SimulatorTime now)
{
    if (argument != kResetCode) {
        return;
    }
    diagnostics_.Stop();
    grading_.ReturnToFirstCup();
    if (losesPrograms_) {
        programs_.Forget();
    }
    // A unit still in state '0' stays there after a reset code.
    if (stateLetter_ != '0') {
        EnterStandby(now);
    }
}

void ControlUnitModel::AcceptSpeeds(std::string_view argument, SimulatorTime now)
{
    if (argument.size() != kSpeedDigits || !AllDigits(argument)) {
        return;
    }
    const int graderField = LeadingDigitsValue(argument.substr(0, kSpeedFieldWidth));
    // The second field is kept as the feed position; the third is never read.
    feedPosition_ = LeadingDigitsValue(argument.substr(kSpeedFieldWidth, kSpeedFieldWidth));
    // Rounds to the nearest tenth: field 128 gives (12800 + 127) / 255 = 50, and 255 gives 100;
    // values above 255 are clamped first.
    const int tenths =
        (std::min(graderField, kSpeedScale) * kTopSpeedTenths + kSpeedScale / 2) / kSpeedScale;
    grading_.SetSpeed(tenths, now);
}

void ControlUnitModel::AcceptCounterLine(std::string_view argument, SimulatorTime)
{
    if (argument == "01") {
        grading_.ResetAccounting();
        return;
    }
    if (argument == "010") {
        grading_.ResetWork();
        return;
    }
    // A note line brings back a calibre total of a resumed lot: "8C" (or "08C"), the calibre
    // in 2 digits, then the total right-aligned in 8 characters.
    if (argument.starts_with("08C")) {
        argument.remove_prefix(1);
    }
    // At least four characters ensure the calibre digits exist; the total takes up to eight
    // characters, fewer if the line is shorter.
    if (!argument.starts_with("8C") || argument.size() < 4) {
        return;
    }
    const int calibre = LeadingDigitsValue(argument.substr(2, 2));
    grading_.SetAccountingGrams(calibre, LeadingDigitsValue(argument.substr(4, 8)));
}

void ControlUnitModel::AcceptWorkLimits(std::string_view argument, SimulatorTime now)
{
    // workProgramSince_ is set only when a work program is first held, so sending the limits again
    // does not push back the start of grading.
    const bool held = programs_.Number(ProgramKind::Work) >= 1;
    programs_.AcceptLimitsLine(ProgramKind::Work, argument);
    if (!held && programs_.Number(ProgramKind::Work) >= 1) {
        workProgramSince_ = now;
    }
}

void ControlUnitModel::AcceptAccountingLimits(std::string_view argument, SimulatorTime)
{
    programs_.AcceptLimitsLine(ProgramKind::Accounting, argument);
}

void ControlUnitModel::AcceptExits(std::string_view argument, SimulatorTime)
{
    programs_.AcceptExitLine(argument);
}

void ControlUnitModel::AcceptCalibration(std::string_view argument, SimulatorTime)
{
    calibrationData_ = std::string(argument);
}

void ControlUnitModel::AcceptMagnetTest(std::string_view argument, SimulatorTime)
{
    magnetTest_ = std::string(argument);
}

void ControlUnitModel::AcceptCalibreCheck(std::string_view argument, SimulatorTime)
{
    calibreCheck_ = std::string(argument);
}

void ControlUnitModel::AcceptEncoderSetting(std::string_view argument, SimulatorTime)
{
    // "-3025" sets a tare delay of 25, "-40" or "-41" sets magnet type 0 or 1, and any other
    // argument is ignored.
    if (argument.size() == 4 && argument[0] == '3' && AllDigits(argument.substr(1))) {
        tareDelay_ = LeadingDigitsValue(argument.substr(1));
    } else if (argument == "40" || argument == "41") {
        magnetType_ = argument[1] - '0';
    }
}

void ControlUnitModel::StartTrace(std::string_view argument, SimulatorTime now)
{
    diagnostics_.StartTrace(TraceLine(argument), now);
}

void ControlUnitModel::StartEmptyCups(std::string_view, SimulatorTime now)
{
    diagnostics_.Start(TestKind::EmptyCups, now);
}

void ControlUnitModel::StartLineCalibration(std::string_view argument, SimulatorTime now)
{
    diagnostics_.StartLineCalibration(SampleWeight(argument), now);
}

}  // namespace ortavel::sim
