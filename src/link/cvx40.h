// cVX40: the link to the weighing control unit. Every exchange is a text line sent character
// by character with its echo checked, followed for requests by one reply line ending in a
// carriage return. The class owns the serial line, keeps the last decoded replies and the
// running diagnostic test thread, and reports failures by a beep and an entry in lm3.log.
// Everything here runs on the user-interface thread.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "link/event_log.h"
#include "link/link_clock.h"
#include "link/reply_records.h"
#include "link/serial_line.h"
#include "link/test_threads.h"
#include "operator/ui_port.h"

namespace ortavel {

// How Transact checks the echo: each character as it goes out, or the whole line once its
// carriage return has gone out.
enum class TransactMode { CharacterEcho = 0, LineEcho = 1 };

// The magnet tests of the "U" command: one exit in dynamic or static mode, or all exits.
enum class MagnetTest : char { Dynamic = '1', Static = '2', All = '3' };

// Reply timeouts, counted in kReplyTimeoutUnit.
constexpr long long kEchoToReplyPause = 10;
constexpr long long kStatusTimeout = 200;
constexpr long long kIdentificationTimeout = 500;
constexpr long long kSpeedsTimeout = 1000;
constexpr long long kCellTestTimeout = 1500;
constexpr long long kTotalsTimeout = 5000;
constexpr long long kCupTareTimeoutPerCup = 150;
constexpr long long kLongestTimeout = 65535;

class cVX40 {
public:
    cVX40(std::unique_ptr<SerialLine> port, LinkClock& clock, const EventLog& log, Ui& ui);
    ~cVX40();
    cVX40(const cVX40&) = delete;
    cVX40& operator=(const cVX40&) = delete;

    // Without a factory no test thread is ever created.
    void SetTestThreadFactory(std::unique_ptr<TestThreadFactory> factory);

    // The transaction (cvx40_transaction.cpp).
    bool Open();
    bool Close();
    bool Transact(std::string_view line, TransactMode mode);
    void Pause(long long count);
    // Collects one reply line: true when what arrived ends with a carriage return and contains
    // mustContain (when that is not empty) before the timeout. On false, reply holds whatever
    // bytes did arrive.
    bool AwaitReply(long long count, std::string_view mustContain, std::string& reply);
    // Repeats the line until the unit takes it; after every three failed attempts in a row the
    // operator is asked whether to go on. False only when the operator gave up.
    bool SendCommandRetrying(char letter, std::string_view argument);
    bool SendCommandOnce(char letter, std::string_view argument);

    // The command set (cvx40_commands.cpp).
    bool RequestStatus();
    bool RequestStatusExtended();
    bool RequestVersion();
    bool RequestBoardType();
    bool RequestRotation();
    bool SetRotation(int direction);
    bool SetTareDelay(int delay);
    bool SetMagnetType(bool threeStep);
    bool SendInstallationSettings(std::string_view controlUnitConfigString);
    bool SendMagnetString(std::string_view magnetString);
    bool SendResetCode();
    bool SendSpeeds(std::string_view nineDigits);
    bool RequestTotals(int classDigit);
    bool ResetAccountingCounters();
    bool ResetWorkCounters();
    bool SendNoteLine(std::string_view noteLine);
    bool SendAccountingProgramLine(std::string_view programLine);
    bool SendWorkProgramLine(std::string_view programLine);
    bool SendExitProgramLine(std::string_view programLine);
    bool SendCalibration(std::string_view calibrationData);
    bool RequestCellTest();
    bool RequestLineTares();
    bool RequestCupTare(int first, int count);
    bool StopMagnetTest();
    bool StartMagnetTest(MagnetTest test, int exit);
    bool SendCalibreCheck(std::string_view argument);
    bool StopTest();

    // Starts and stops of the streamed tests (cvx40_tests.cpp).
    bool StartGraphicTrace(std::string_view argument);
    bool StartEmptyCupsTest(std::string_view argument);
    bool StartLineCalibration(std::string_view argument);
    bool StartStoredNetTest();
    bool StartEncoderTest();
    bool StopGraphicTrace();
    void StopEmptyCupsTest();
    void StopLineCalibration();
    bool StopStoredNetTest();
    bool StopEncoderTest();
    // The thread the link holds for that test: a started one, or the empty-cups thread that a
    // refused start command left unstarted; null when there is none.
    TestThread* CurrentTest(TestKind kind) const;

    const rcStateMachine& Status() const { return status_; }
    const rcRichiestaTotali& Totals() const { return totals_; }
    const rcTestCelle& CellTest() const { return cellTest_; }
    const rcTestTaraTazza& CupTare() const { return cupTare_; }
    const std::string& VersionReply() const { return versionReply_; }
    const std::string& BoardReply() const { return boardReply_; }
    const std::string& EncoderTestHeader() const { return encoderTestHeader_; }
    // The version reply without its carriage return.
    std::string FirmwareVersion() const;
    bool VersionKnown() const { return !versionReply_.empty(); }
    int BoardType() const { return BoardTypeFrom(boardReply_); }
    int RotationFlag() const { return rotationFlag_; }

private:
    enum class Exchange { NotSent, NoReply, Replied };

    // What a failure tells the operator: nothing, a beep, or a beep and a log entry.
    struct FailureNotice {
        bool beep = false;
        std::string logText;
    };
    static FailureNotice Silently() { return {}; }
    static FailureNotice BeepOnly() { return {true, {}}; }
    static FailureNotice Logged(std::string text) { return {true, std::move(text)}; }

    // Sends the line once; the 1-based position at which the walk stopped, or the line length
    // + 1 when it ran through; nullopt when a character could not be written.
    std::optional<int> WalkLine(std::string_view line, TransactMode mode);
    bool AwaitCharacterEcho(char sent);
    bool AwaitLineEcho(std::string_view line);

    // Transact in mode 0, the pause, then the reply.
    Exchange Request(std::string_view line, long long count, std::string_view mustContain,
                     std::string& reply);
    // The whole line in one write, then the reply, which must contain mustContain.
    Exchange RequestWhole(std::string_view line, long long count, std::string_view mustContain,
                          std::string& reply);
    // True on Replied; otherwise tells the operator as the notice of the failure says.
    bool Completed(Exchange outcome, const FailureNotice& notSent, const FailureNotice& noReply);
    // A whole-line request whose failures are logged with "non è andato a buon fine" for the
    // write and "non ha ricevuto una risposta corretta" for the reply.
    bool RequestWholeReported(std::string_view line, long long count, std::string_view mustContain,
                              std::string_view writeSubject, std::string_view replySubject,
                              std::string& reply);
    bool RequestStatusLine(std::string_view line, std::size_t length, bool extended);
    bool RequestCellValues(std::string_view command);
    // Transact in mode 1; a failure is logged with the text given.
    bool SendWithLineEcho(std::string_view line, std::string_view notSentText);

    void StartTestThread(TestKind kind);
    std::unique_ptr<TestThread> CreateTestThread(TestKind kind);
    std::unique_ptr<TestThread>& Slot(TestKind kind);
    // Terminates the test's thread, sends ESC and forgets the thread. True when a thread
    // existed; escapeAccepted tells whether the ESC went through.
    bool EndTest(TestKind kind, bool& escapeAccepted);

    void Report(const FailureNotice& notice);
    void ReportFailure(std::string_view logText);

    std::unique_ptr<SerialLine> port_;
    LinkClock& clock_;
    const EventLog& log_;
    Ui& ui_;
    std::unique_ptr<TestThreadFactory> threadFactory_;
    std::array<std::unique_ptr<TestThread>, kTestKindCount> tests_;

    rcStateMachine status_;
    rcRichiestaTotali totals_;
    rcTestCelle cellTest_;
    rcTestTaraTazza cupTare_;
    std::string versionReply_;
    std::string boardReply_;
    std::string encoderTestHeader_;
    int rotationFlag_ = 0;
};

}  // namespace ortavel
