// The weighing control unit as a pure state machine: it takes the bytes received on the line,
// one at a time with the time they arrived, and queues the bytes it sends back with the time
// each may leave. It has no clock and does no I/O; the serving loop (or a test) passes time in.
//
// Echo: every character is sent back as it arrives, except the carriage return of a request
// that has a reply line ("A", "A1", ">0", ">1", "-0", "-1", "-2", "V" + class + "2", "Q", "R",
// "R" + range, "S", "T"): the reply line takes its place. The carriage return of every other
// line is echoed, which completes a whole-line echo check and is the whole reply of "B". ESC is
// echoed and ends a running test.
//
// Operating state: "0" when switched on; "1" (standby) once the installation string "C" has
// been followed by the four magnet strings "[@1".."[@4" - the initialisation block the
// workstation sends to a unit in "0"; "4" (grading) once a work program is held and the unit
// has spent the standby time in "1". A correct reset code "Z" sends it back to the start of
// standby. "2" and "3" occur only when SetStateLetter puts the unit there.
//
// Programs and counters: the unit starts with no programs and keeps those it receives across a
// switch-on and a reset code, unless its memory loses them (SetLosesPrograms). "V01" zeroes the
// accounting counters, "V010" the work counters; a note line ("V" + "8C" or "08C" + calibre +
// total) puts a resumed lot's calibre total back into the accounting counters of the base class.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control_unit/bin_signal.h"
#include "control_unit/diagnostic_streams.h"
#include "control_unit/grading_model.h"
#include "control_unit/installation.h"
#include "control_unit/output_schedule.h"
#include "control_unit/program_memory.h"
#include "control_unit/reply_lines.h"
#include "control_unit/simulator_options.h"
#include "control_unit/simulator_random.h"

namespace ortavel::sim {

constexpr char kEscape = 27;
constexpr std::string_view kResetCode = "QRM47#";

class ControlUnitModel {
public:
    ControlUnitModel(const SimulatorOptions& options, SimulatorTime switchedOn);

    // One byte from the line.
    void Receive(char byte, SimulatorTime now);
    // Runs the machine up to now and returns the bytes whose time to leave has come.
    std::string TakeOutput(SimulatorTime now);
    // When something is next due to leave (a queued byte or a test frame); nullopt when the
    // unit has nothing to say until it hears something.
    std::optional<SimulatorTime> NextWakeUp() const;

    // Switches that a test or the operator of the simulator flips at run time.
    void SetFaults(const Faults& faults);
    const Faults& CurrentFaults() const { return faults_; }
    void SetPaced(bool paced) { output_.SetPaced(paced); }
    // On: the programs are forgotten now, and again at every switch-on and reset code.
    void SetLosesPrograms(bool losesPrograms);
    bool LosesPrograms() const { return losesPrograms_; }
    // The programs are forgotten now: both are reported as 0 until they are sent again.
    void LosePrograms() { programs_.Forget(); }
    // Power off and on: state "0", nothing in flight, no test running.
    void SwitchOn(SimulatorTime now);
    // The bin-tipper signal rises for the next extended status reply.
    void TipBin() { binSignal_.Tip(); }
    // Each extended status reply from now on carries this trace count (0..999); nullopt goes
    // back to the cups that passed since the previous reply.
    void SetTraceCountPerPoll(std::optional<int> count)
    {
        binSignal_.SetTraceCountPerReport(count);
    }
    // Puts the unit in an operating state ("0".."4") as if its own cycle had got there.
    void SetStateLetter(char letter, SimulatorTime now);

    // What the unit holds, for tests and for whoever drives the simulator.
    char StateLetter() const { return stateLetter_; }
    const ProgramMemory& Programs() const { return programs_; }
    const GradingModel& Grading() const { return grading_; }
    const Installation& CurrentInstallation() const { return installation_; }
    TestKind RunningTest() const { return diagnostics_.Running(); }
    int RotationFlag() const { return rotationFlag_; }
    int TareDelay() const { return tareDelay_; }
    int MagnetType() const { return magnetType_; }
    int FeedPosition() const { return feedPosition_; }
    const std::string& InstallationString() const { return installationString_; }
    const std::array<std::string, 4>& MagnetStrings() const { return magnetStrings_; }
    const std::string& CalibrationData() const { return calibrationData_; }
    const std::string& MagnetTest() const { return magnetTest_; }
    const std::string& CalibreCheck() const { return calibreCheck_; }
    // Every line received, carriage return included (ESC as a line of its own), oldest first;
    // the last kRecordedLines of them.
    const std::vector<std::string>& ReceivedLines() const { return receivedLines_; }
    void ClearReceivedLines() { receivedLines_.clear(); }
    static constexpr std::size_t kRecordedLines = 2000;

private:
    void Advance(SimulatorTime now);
    void StreamTestFrames(SimulatorTime now);
    void ReceiveEscape(SimulatorTime now);
    void CompleteLine(const std::string& line, SimulatorTime now);
    void Record(std::string line);
    void PreloadPrograms(int number);
    void Echo(char byte, SimulatorTime now);
    void SendReply(std::string reply, SimulatorTime now);
    void EnterStandby(SimulatorTime now);

    // Requests with a reply line; nullopt when the line is not one.
    std::optional<std::string> Reply(std::string_view line, SimulatorTime now);
    std::string AnswerStatus(std::string_view line, SimulatorTime now);
    std::string AnswerExtendedStatus(std::string_view line, SimulatorTime now);
    std::string AnswerVersion(std::string_view line, SimulatorTime now);
    std::string AnswerBoard(std::string_view line, SimulatorTime now);
    std::string AnswerSetRotation(std::string_view line, SimulatorTime now);
    std::string AnswerRotation(std::string_view line, SimulatorTime now);
    std::string AnswerTotals(std::string_view line, SimulatorTime now);
    std::string AnswerCellTest(std::string_view line, SimulatorTime now);
    std::string AnswerLineTares(std::string_view line, SimulatorTime now);
    std::string AnswerCupTares(std::string_view line, SimulatorTime now);
    std::string AnswerStoredNetStart(std::string_view line, SimulatorTime now);
    std::string AnswerEncoderStart(std::string_view line, SimulatorTime now);
    StatusReport CurrentStatus() const;

    // Lines without a reply, by their first character; the argument follows it.
    void Accept(std::string_view line, SimulatorTime now);
    void AcceptInstallation(std::string_view argument, SimulatorTime now);
    void AcceptMagnetString(std::string_view argument, SimulatorTime now);
    void AcceptResetCode(std::string_view argument, SimulatorTime now);
    void AcceptSpeeds(std::string_view argument, SimulatorTime now);
    void AcceptCounterLine(std::string_view argument, SimulatorTime now);
    void AcceptWorkLimits(std::string_view argument, SimulatorTime now);
    void AcceptAccountingLimits(std::string_view argument, SimulatorTime now);
    void AcceptExits(std::string_view argument, SimulatorTime now);
    void AcceptCalibration(std::string_view argument, SimulatorTime now);
    void AcceptMagnetTest(std::string_view argument, SimulatorTime now);
    void AcceptCalibreCheck(std::string_view argument, SimulatorTime now);
    void AcceptEncoderSetting(std::string_view argument, SimulatorTime now);
    void StartTrace(std::string_view argument, SimulatorTime now);
    void StartEmptyCups(std::string_view argument, SimulatorTime now);
    void StartLineCalibration(std::string_view argument, SimulatorTime now);

    SimulatorOptions options_;
    std::vector<std::string> receivedLines_;
    Faults faults_;
    bool losesPrograms_;
    OutputSchedule output_;
    SimulatorRandom random_;
    ProgramMemory programs_;
    GradingModel grading_;
    DiagnosticStreams diagnostics_;
    BinSignal binSignal_;
    Installation installation_;

    char stateLetter_ = '0';
    SimulatorTime standbySince_{};
    SimulatorTime workProgramSince_{};
    std::string line_;
    int linePosition_ = 0;
    bool installationReceived_ = false;
    int magnetStringsSeen_ = 0;

    int rotationFlag_ = 0;
    int tareDelay_ = 0;
    int magnetType_ = 0;
    int feedPosition_ = 0;
    std::string installationString_;
    std::array<std::string, 4> magnetStrings_;
    std::string calibrationData_;
    std::string magnetTest_;
    std::string calibreCheck_;
};

}  // namespace ortavel::sim
