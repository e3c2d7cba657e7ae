// The workstation's real link (cPort on termios, cVX40) against the simulated unit on a
// pseudo-terminal: a round trip of each request command and one run of each fault.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "control_unit/simulator.h"
#include "link/cport.h"
#include "link/cvx40.h"
#include "link/serial_line.h"
#include "sim_fixture.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using sim::testing::ExitLines;
using sim::testing::kInstallationString;
using sim::testing::LimitLines;

// The real port, counting the writes after which a wait for something to read ran out: each is
// an echo wait the link sat through to its end.
class WatchedPort : public SerialLine {
public:
    // Takes ownership of the real port. Holds the counter by reference, so the counter must
    // outlive this object; the fixture's counter does, because it is declared before the link.
    WatchedPort(std::unique_ptr<SerialLine> port, int& waitsRunOut)
        : port_(std::move(port)), waitsRunOut_(waitsRunOut)
    {
    }

    bool Open() override { return port_->Open(); }
    bool Close() override { return port_->Close(); }
    bool Write(std::string_view text) override
    {
        // Each write starts a new echo wait, so it resets the flag and at most one run-out wait
        // per write is counted.
        ranOutSinceWrite_ = false;
        return port_->Write(text);
    }
    bool Read(std::size_t maxCount, std::string& text) override
    {
        return port_->Read(maxCount, text);
    }
    // A wait may wake a little early and be taken up again for the rest: still one wait.
    bool WaitReadable(std::chrono::microseconds longest) override
    {
        const bool readable = port_->WaitReadable(longest);
        // Only the first run-out wait after a write counts: a write followed by two timed-out
        // waits raises the counter by 1, not 2.
        if (!readable && !ranOutSinceWrite_) {
            ranOutSinceWrite_ = true;
            ++waitsRunOut_;
        }
        return readable;
    }

private:
    std::unique_ptr<SerialLine> port_;
    int& waitsRunOut_;
    bool ranOutSinceWrite_ = false;
};

class LinkWithSimulator : public ::testing::Test {
protected:
    // Members are built in declaration order, so folder exists before the log is placed inside it.
    // The lambda gives every log entry the same default time.
    LinkWithSimulator() : unit(Options()), log(folder / "lm3.log", [] { return LocalDateTime{}; })
    {
        // The server must be running before the port is built from its slave path; the port is
        // only opened later, by link->Open() in each test.
        unit.Start();
        link = std::make_unique<cVX40>(
            std::make_unique<WatchedPort>(std::make_unique<cPort>(1, 19200, unit.SlavePath()),
                                          waitsRunOut),
            clock, log, ui);
    }
    ~LinkWithSimulator() override
    {
        // Closes the link before the unit stops, so the port is not left open on a terminal that
        // has gone away.
        link->Close();
        unit.Stop();
    }

    static sim::SimulatorOptions Options()
    {
        sim::SimulatorOptions options;
        options.FirmwareVersion = "OV7 4.21";
        options.BoardType = 4;
        options.StandbyBeforeGrading = std::chrono::milliseconds(0);
        return options;
    }

    // What the initialisation block sends, so that the unit goes to standby.
    void Initialise()
    {
        ASSERT_TRUE(link->SendInstallationSettings(kInstallationString));
        // Each magnet string is the two-character name followed by 48 '!', 50 characters in all.
        for (const char* magnets : {"@1", "@2", "@3", "@4"}) {
            ASSERT_TRUE(link->SendMagnetString(std::string(magnets) + std::string(48, '!')));
        }
    }

    // Every test that checks this expects an empty file: no link error was logged.
    std::string Log() const { return folder.Read("lm3.log"); }

    testing::TempFolder folder;
    testing::ScriptedUi ui;
    // Declared before link, so it is still alive when the WatchedPort inside the link is
    // destroyed.
    int waitsRunOut = 0;
    sim::PseudoTerminalServer unit;
    SteadyLinkClock clock;
    EventLog log;
    // Declared last, so it is destroyed first, while the log, clock and ui it was given still
    // exist.
    std::unique_ptr<cVX40> link;
};

TEST_F(LinkWithSimulator, IdentifiesTheUnitAndFollowsItIntoService)
{
    ASSERT_TRUE(link->Open());
    ASSERT_TRUE(link->RequestStatusExtended());
    EXPECT_EQ(link->Status().StateLetter, "0");

    ASSERT_TRUE(link->RequestVersion());
    EXPECT_EQ(link->FirmwareVersion(), "OV7 4.21");
    ASSERT_TRUE(link->RequestBoardType());
    EXPECT_EQ(link->BoardType(), 4);
    EXPECT_TRUE(link->SetTareDelay(7));
    EXPECT_TRUE(link->SetMagnetType(true));
    EXPECT_TRUE(link->SetRotation(1));
    ASSERT_TRUE(link->RequestRotation());
    EXPECT_EQ(link->RotationFlag(), 1);

    Initialise();
    EXPECT_TRUE(link->SendResetCode());
    ASSERT_TRUE(link->RequestStatus());
    EXPECT_EQ(link->Status().StateLetter, "1");
    EXPECT_EQ(unit.Model()->TareDelay(), 7);
    EXPECT_EQ(unit.Model()->InstallationString(), kInstallationString);
    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(ui.Shown.empty());
}

TEST_F(LinkWithSimulator, ProgramsSentAreReportedBackAndCountersAnswer)
{
    ASSERT_TRUE(link->Open());
    Initialise();
    for (const std::string& line : LimitLines('E', "07")) {
        // Passes each line without its first and last characters: a 10-character line sends the 8
        // in between.
        ASSERT_TRUE(link->SendAccountingProgramLine(line.substr(1, line.size() - 2)));
    }
    for (const std::string& line : LimitLines('F', "05")) {
        ASSERT_TRUE(link->SendWorkProgramLine(line.substr(1, line.size() - 2)));
    }
    for (const std::string& line : ExitLines()) {
        ASSERT_TRUE(link->SendExitProgramLine(line.substr(1, line.size() - 2)));
    }
    ASSERT_TRUE(link->RequestStatusExtended());
    // The extended status reports back the numbers of the programs just sent: 05 for work and 07
    // for accounting.
    EXPECT_EQ(link->Status().WorkProgramText, "05");
    EXPECT_EQ(link->Status().AccountingProgramText, "07");

    EXPECT_TRUE(link->SendSpeeds("255100000"));
    ASSERT_TRUE(link->RequestTotals(1));
    // Each counter value is 8 characters; exit index 29 is the thirtieth and last.
    EXPECT_EQ(link->Totals().CalibreValues[0].size(), 8u);
    EXPECT_EQ(link->Totals().ExitValues[29].size(), 8u);
    EXPECT_TRUE(link->ResetAccountingCounters());
    EXPECT_TRUE(link->ResetWorkCounters());

    ASSERT_TRUE(link->RequestCellTest());
    EXPECT_EQ(link->CellTest().Values[0].size(), 4u);
    ASSERT_TRUE(link->RequestLineTares());
    ASSERT_TRUE(link->RequestCupTare(1, 3));
    EXPECT_EQ(link->CupTare().Table[1][2].size(), 4u);
    EXPECT_EQ(Log(), "");
}

TEST_F(LinkWithSimulator, AStreamedTestRunsUntilItsStop)
{
    ASSERT_TRUE(link->Open());
    ASSERT_TRUE(link->StartStoredNetTest());
    EXPECT_EQ(unit.Model()->RunningTest(), sim::TestKind::StoredNet);
    EXPECT_FALSE(link->StopStoredNetTest());  // no thread was running: the ESC still goes
    EXPECT_EQ(unit.Model()->RunningTest(), sim::TestKind::None);

    ASSERT_TRUE(link->StartEncoderTest());
    EXPECT_EQ(unit.Model()->RunningTest(), sim::TestKind::Encoder);
    EXPECT_TRUE(link->StopTest());
    EXPECT_EQ(unit.Model()->RunningTest(), sim::TestKind::None);
    EXPECT_EQ(Log(), "");
}

TEST_F(LinkWithSimulator, ASilentUnitFailsTheStatusQuietly)
{
    // With the unit silent, the request fails but writes nothing to the log.
    unit.Model()->SetFaults({.Silent = true});
    ASSERT_TRUE(link->Open());
    EXPECT_FALSE(link->RequestStatus());
    EXPECT_EQ(Log(), "");
}

TEST_F(LinkWithSimulator, WithoutEchoTheLastCharacterRuleStillDeliversTheStatusRequest)
{
    unit.Model()->SetFaults({.NoEcho = true});
    ASSERT_TRUE(link->Open());
    // The request succeeds even though no character is echoed back.
    EXPECT_TRUE(link->RequestStatus());
}

// "A1\r" with the "1" echoed wrong: the link waits out that echo once, and the carriage return
// it then sends completes the line, which is not sent again.
TEST_F(LinkWithSimulator, AWrongEchoOfTheLastDataCharacterCostsOneWaitOnly)
{
    unit.Model()->SetFaults({.WrongEchoPosition = 2});
    ASSERT_TRUE(link->Open());
    EXPECT_TRUE(link->RequestStatusExtended());
    // Counted by WatchedPort: exactly one wait ran to its end, for the wrong echo.
    EXPECT_EQ(waitsRunOut, 1);
    // The unit got the line once; a resend would add a second "A1\r".
    EXPECT_EQ(unit.Model()->ReceivedLines(), std::vector<std::string>{"A1\r"});
    EXPECT_EQ(link->Status().StateLetter, "0") << "the reply read past the wrong echo";
}

TEST_F(LinkWithSimulator, ASlowEchoIsWaitedFor)
{
    unit.Model()->SetFaults({.EchoDelay = std::chrono::milliseconds(40)});
    ASSERT_TRUE(link->Open());
    EXPECT_TRUE(link->RequestVersion());
    EXPECT_EQ(link->FirmwareVersion(), "OV7 4.21");
}

TEST_F(LinkWithSimulator, AReplyOfTheWrongLengthKeepsTheLastStatus)
{
    ASSERT_TRUE(link->Open());
    ASSERT_TRUE(link->RequestStatusExtended());
    // A copy taken before the fault, because Status() is read again after the failed request.
    const rcStateMachine before = link->Status();
    unit.Model()->SetFaults({.ReplyLength = sim::ReplyLengthFault::OneShort});
    // One byte short of the expected length: the request fails and the status keeps its old
    // fields.
    EXPECT_FALSE(link->RequestStatusExtended());
    EXPECT_EQ(link->Status().StateLetter, before.StateLetter);
    EXPECT_EQ(link->Status().CupNumberText, before.CupNumberText);
}

}  // namespace
}  // namespace ortavel
