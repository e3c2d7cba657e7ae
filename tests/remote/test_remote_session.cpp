// The remote technician's protocol, line by line: what each line gets back, in and out of the
// login, and what it changes.
#include "base/text.h"
#include "config/profile_ini.h"
#include "remote/remote_config_text.h"
#include "remote_fixture.h"
#include "support/unit_answers.h"

namespace ortavel::testing {
namespace {

using Lines = std::vector<std::string>;

struct Exchange {
    bool loggedIn;
    const char* sent;
    Lines replies;
};

TEST_F(RemoteSessionTest, EachLineGetsItsReplies)
{
    config.LineK = {1000, 980, 1000, 50};
    const Exchange exchanges[] = {
        {false, "exit\r\n", {"accesso da remoto non autorizzato"}},
        {false, "gx6 pwyscp emhdht j3.2\r\n", {"accesso da remoto non autorizzato"}},
        {false, "GX6 Pwyscp emhdht j3.2\r\n", {"accesso da remoto autorizzato"}},
        {true, "read\r\n", {"Unknown command.."}},
        {true, "read \r\n", {"read ", "OK"}},
        {true, "req_cfgx\r\n", {"Unknown command.."}},
        {true, "\r\n", {"Unknown command.."}},
        {true, "\n", {"Unknown command.."}},
        // A line feed without a carriage return ends an empty line: the command is not run.
        {true, "status\n", {"Unknown command.."}},
        {true, "set_kappa 3 12\n", {"Unknown command.."}},
        {true, "test_osc 0100\n", {"Unknown command.."}},
        {true, "status", {}},  // no line feed: nothing
        {true, "set_kappa 7 1200\r\n", {"SET KAPPA", "OK"}},
        {true, "req_kappa\r\n", {"REQ KAPPA", "1000  980 1000   50 ", "OK"}},
        {true,
         "status\r\nrelease\r\n",
         {"program/pannello 0", "Speed/pannello 1", "Stato/pannello 3", "OK"}},
        {true, "release\r\n", {"OV7 Calibratrice", "SW:0.1.0", "FW:-----", "OK"}},
        {true, "rundir\r\n", {"/opt/ortavel/bin/ortavel", "OK"}},
        {true, "req_taraupdate\r\n", {"RELOAD TARA OK", "OK"}},
        {true, "stop\r\n", {"STOP TEST CELLE", "OK"}},
        {true, "exit now\r\n", {"Unknown command.."}},
        {true, "exit\r\n", {"OK"}},
        {false, "status\r\n", {"accesso da remoto non autorizzato"}},
    };
    // The panel shows only once the technician has logged in: a connection alone takes no
    // room from the frames.
    for (const Exchange& exchange : exchanges) {
        ASSERT_EQ(session.LoggedIn(1), exchange.loggedIn) << exchange.sent;
        EXPECT_EQ(session.Panel().Visible, exchange.loggedIn) << exchange.sent;
        EXPECT_EQ(Send(exchange.sent), exchange.replies) << exchange.sent;
    }
    EXPECT_EQ(saved.Changes, 0);
    EXPECT_EQ(config.LineK[2], 1000);
    EXPECT_EQ(link.Line->Written(), "") << "nothing reached the unit";
    // A login is logged with its peer; wrong greetings are the server's to log, by address.
    EXPECT_EQ(link.Logged(),
              std::string(kLogStamp) + "accesso remoto da 127.0.0.1:40000: autorizzato\r\n");
}

// A newcomer neither inherits a login nor ends one; the panel shows while anyone is logged in,
// the traces go to whoever logged in first, and only the technician who started a test ends it
// by leaving.
TEST_F(RemoteSessionTest, EachConnectionHasItsOwnLogin)
{
    LogIn();
    EXPECT_EQ(Send("status\r\n", 2), (Lines{"accesso da remoto non autorizzato"}));
    EXPECT_TRUE(session.LoggedIn(1));
    EXPECT_FALSE(session.LoggedIn(2));
    EXPECT_EQ(Send("test_celle\r\n"), (Lines{"TEST CELLE", "OK"}));
    session.ConnectionClosed(2);
    EXPECT_EQ(session.TestMode(), RemoteTestMode::LoadCells) << "a stranger's going";

    EXPECT_EQ(Send(std::string(kRemoteGreeting) + "\r\n", 2),
              (Lines{"accesso da remoto autorizzato"}));
    EXPECT_EQ(Memo1(), (Lines{"Login from Remote", "Login from Remote"}));
    EXPECT_EQ(session.FirstLoggedIn(), 1U);
    EXPECT_EQ(Send("exit\r\n"), (Lines{"OK"}));
    EXPECT_FALSE(session.LoggedIn(1));
    EXPECT_TRUE(session.LoggedIn(2));
    EXPECT_TRUE(session.Panel().Visible);
    EXPECT_EQ(session.FirstLoggedIn(), 2U);
    session.ConnectionClosed(1);
    EXPECT_EQ(session.TestMode(), RemoteTestMode::None) << "its starter's going";
    session.ConnectionClosed(2);
    EXPECT_FALSE(session.Panel().Visible);
    EXPECT_EQ(session.FirstLoggedIn(), std::nullopt);
}

TEST_F(RemoteSessionTest, Memo1KeepsItsNewestLines)
{
    LogIn();
    for (std::size_t line = 1; line <= kMostMemoLines + 10; ++line) {
        Send("print " + std::to_string(line) + "\r\n");
    }
    const Lines memo = Memo1();
    ASSERT_EQ(memo.size(), kMostMemoLines);
    EXPECT_EQ(memo.front(), "11") << "the login's line and the first ten went";
    EXPECT_EQ(memo.back(), std::to_string(kMostMemoLines + 10));
    EXPECT_EQ(session.Panel().Memo1.Appended(), kMostMemoLines + 11);
}

TEST_F(RemoteSessionTest, ACommandSplitOverTwoEventsIsLost)
{
    LogIn();
    EXPECT_EQ(Send("req_"), Lines{});
    EXPECT_EQ(Send("kappa\r\n"), Lines{"Unknown command.."});
}

TEST_F(RemoteSessionTest, SetKappaChangesTheLineItNamesAndSaves)
{
    LogIn();
    EXPECT_EQ(Send("set_kappa 3 1200\r\n"), (Lines{"SET KAPPA", "OK"}));
    EXPECT_EQ(config.LineK[2], 1200);
    EXPECT_EQ(saved.Changes, 1);
    // The unit's configuration string carries the new constant at its next initialisation.
    MachineConfig rebuilt = config;
    BuildControlUnitConfig(rebuilt);
    EXPECT_EQ(config.ControlUnitConfigString, rebuilt.ControlUnitConfigString);
    EXPECT_EQ(ProfileIni(link.Folder.Path() / "ov7.ini").ReadString("ov7", "kappa3", ""), "1200");
    // A constant that is no number ends the command: nothing saved, no "OK".
    EXPECT_EQ(Send("set_kappa 2 12a4\r\n"), Lines{});
    EXPECT_EQ(saved.Changes, 1);
    EXPECT_EQ(session.Panel().Memo1.Last(), "'12a4' is not a valid integer value");
}

TEST_F(RemoteSessionTest, TheConfigurationGoesOutAndComesBackTheSame)
{
    config.LineCount = 4;
    config.ExitCount = 12;
    config.TareDelay = 7;
    config.CupCount = 480;
    config.EncoderZero = 35;
    config.EncoderRightHand = true;
    config.MagnetActivation = 2;
    config.ThreeStep = true;
    config.SerialPort = 1;
    config.AuxSerialPort = 2;
    config.MagnetOpening = 15;
    config.WeighStart = {30, 31, 32, 33};
    config.WeighEnd = {70, 71, 72, 73};
    for (std::size_t distance = 0; distance < config.Distance.size(); ++distance) {
        config.Distance[distance] = static_cast<int>(distance) + 5;
    }
    config.WeightMultiplier = 0;
    const std::string text = "412  7480351412153031323370717273 5 6 7 8 910111213141516171819201";
    ASSERT_EQ(text.size(), 66U);
    LogIn();
    EXPECT_EQ(Send("req_cfg\r\n"), (Lines{"REQ CFG", "CFG=" + text, "OK"}));

    const MachineConfig sent = config;
    config = MachineConfig{};
    EXPECT_EQ(Send("set_cfg=" + text + "\r\n"), (Lines{"SET_CFG", "OK"}));
    EXPECT_EQ(RemoteConfigText(config).substr(0, 65), text.substr(0, 65));
    EXPECT_EQ(config.ThreeStep, sent.ThreeStep);
    EXPECT_EQ(config.MagnetActivation, 2);
    EXPECT_EQ(saved.Changes, 1);
    EXPECT_TRUE(state.Unit.ReinitRequested());
    EXPECT_EQ(state.Unit.WorkProgram(), kNoProgram);
}

// A text that does not fit is refused whole: a COM10 written in two characters would shift
// every field after it, and half a configuration would go to disk with the next save.
TEST_F(RemoteSessionTest, AConfigurationThatDoesNotFitIsRefusedWhole)
{
    const std::string good = "412  7480351412153031323370717273 5 6 7 8 910111213141516171819201";
    struct Refusal {
        std::string text;
        std::string reason;
    };
    const Refusal refusals[] = {
        // The text of an older "req_cfg" for COM12: 67 characters.
        {good.substr(0, 13) + "12" + good.substr(14),
         "configurazione remota di 67 caratteri: ne servono 65 o 66"},
        {"312 x7", "configurazione remota di 6 caratteri: ne servono 65 o 66"},
        // A field that is no number in the middle of the text: nothing before it stays either.
        {good.substr(0, 15) + "x5" + good.substr(17), "'x5' is not a valid integer value"},
    };
    LogIn();
    state.Unit.FollowWorkProgram(5);
    config.SerialPort = 3;
    const MachineConfig before = config;
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.text);
        EXPECT_EQ(Send("set_cfg=" + refusal.text + "\r\n"), Lines{});
        EXPECT_EQ(RemoteConfigText(config), RemoteConfigText(before));
        EXPECT_EQ(session.Panel().Memo1.Last(), refusal.reason);
        EXPECT_NE(link.Logged().find("comando remoto set_cfg=" + refusal.text + ": " +
                                     refusal.reason + "\r\n"),
                  std::string::npos);
    }
    EXPECT_EQ(saved.Changes, 0);
    EXPECT_FALSE(state.Unit.ReinitRequested());
    EXPECT_EQ(state.Unit.WorkProgram(), 5);
}

// A port from COM10 on does not fit its one character: "req_cfg" shows "*" there, and the same
// text sent back keeps the port while the technician's other changes apply.
TEST_F(RemoteSessionTest, APortTooWideForItsFieldShowsAsAStarAndComesBackUnchanged)
{
    config.SerialPort = 12;
    config.AuxSerialPort = 3;
    config.ExitCount = 8;
    LogIn();
    const Lines replies = Send("req_cfg\r\n");
    ASSERT_EQ(replies.size(), 3U);
    const std::string text = replies[1].substr(4);
    ASSERT_EQ(text.size(), 66U);
    EXPECT_EQ(text.substr(13, 2), "*3");

    const std::string edited = text.substr(0, 1) + " 9" + text.substr(3);
    EXPECT_EQ(Send("set_cfg=" + edited + "\r\n"), (Lines{"SET_CFG", "OK"}));
    EXPECT_EQ(config.SerialPort, 12);
    EXPECT_EQ(config.AuxSerialPort, 3);
    EXPECT_EQ(config.ExitCount, 9);
    EXPECT_EQ(ProfileIni(link.Folder.Path() / "ov7.ini").ReadString("ov7", "com", ""), "12");
}

TEST_F(RemoteSessionTest, TestsNeedTheUnitButTheCellTestIsMarkedAllTheSame)
{
    state.Unit.RecordNoReply();
    LogIn();
    EXPECT_EQ(Send("test_celle\r\n"), (Lines{"TEST CELLE", "Centralina non collegata", "OK"}));
    EXPECT_EQ(session.TestMode(), RemoteTestMode::LoadCells);
    EXPECT_EQ(state.Tests.TestScreen(), 0);
    EXPECT_EQ(Send("test_tara\r\n"), (Lines{"TARA CELLE", "Centralina non collegata", "OK"}));
    EXPECT_EQ(Send("test_netto\r\n"), (Lines{"TEST NETTO", "Centralina non collegata", "OK"}));
    EXPECT_EQ(Send("test_osc 1300\r\n"), (Lines{"TEST OSC", "Centralina non collegata", "OK"}));
    EXPECT_EQ(link.Line->Written(), "");
}

TEST_F(RemoteSessionTest, TheCellTestAnswersEmptyLinesWithTheCellsUntilStop)
{
    LogIn();
    EXPECT_EQ(Send("test_celle\r\n"), (Lines{"TEST CELLE", "OK"}));
    EXPECT_EQ(state.Tests.TestScreen(), 1);
    weighing.Cells().Cella = {"  12", "  13", "  14", "  15"};
    EXPECT_EQ(Send("\r\n"), (Lines{"  12   13   14   15 ", "OK"}));
    EXPECT_EQ(Send("stop\r\n"), (Lines{"STOP TEST CELLE", "OK"}));
    EXPECT_EQ(state.Tests.TestScreen(), 0);
    EXPECT_EQ(Send("\r\n"), Lines{"Unknown command.."});
}

TEST_F(RemoteSessionTest, TheNetTestHoldsTheUnitsMenusUntilItStops)
{
    link.Line->Answer("S\r", "S\r");
    LogIn();
    EXPECT_EQ(Send("test_netto\r\n"), (Lines{"TEST NETTO", "L1 L2 L3 L4", "OK"}));
    EXPECT_EQ(state.Tests.TestScreen(), 2);
    EXPECT_TRUE(state.Tests.RemoteTestHoldsMenus());
    weighing.StoredNet().Netto = {" 150", " 151", "", " 153"};
    EXPECT_EQ(Send("\r\n"), (Lines{" 150  151   153 ", "OK"}));
    Send("stop\r\n");
    EXPECT_EQ(link.Line->Written(), "S\r\x1b");
    EXPECT_EQ(state.Tests.TestScreen(), 0);
    EXPECT_FALSE(state.Tests.RemoteTestHoldsMenus());
}

TEST_F(RemoteSessionTest, TheRemoteOscilloscopeStartsWithTheTriggerAndStopsWhenTheClientGoes)
{
    LogIn();
    EXPECT_EQ(Send("test_osc 1300\r\n"), (Lines{"TEST OSC", "OK"}));
    EXPECT_EQ(link.Line->Written(), "O1300\r");
    EXPECT_EQ(session.TestMode(), RemoteTestMode::Oscilloscope);
    EXPECT_TRUE(weighing.Oscilloscope().Running);
    EXPECT_EQ(Memo1(), (Lines{"Login from Remote", "oscilloscopio remoto avviato.. attendere",
                              "valore trigger=1300"}));
    // The technician's connection closing ends the test he can no longer stop.
    session.ConnectionClosed(1);
    EXPECT_EQ(link.Line->Written(), "O1300\r\x1b");
    EXPECT_EQ(session.TestMode(), RemoteTestMode::None);
    EXPECT_FALSE(weighing.Oscilloscope().Running);
    EXPECT_FALSE(session.Panel().Visible);
}

// One test holds the unit at a time: a test started over a running one first ends that one at
// the unit, as its own stop would, so the unit never streams for a test nobody runs.
TEST_F(RemoteSessionTest, ARemoteTestStartedOverARunningOneStopsItAtTheUnitFirst)
{
    struct Case {
        const char* second;
        const char* written;
        RemoteTestMode mode;
        bool held;
    } const cases[] = {
        {"test_osc 1300\r\n", "S\r\x1bO1300\r", RemoteTestMode::Oscilloscope, true},
        {"test_celle\r\n", "S\r\x1b", RemoteTestMode::LoadCells, false},
        {"test_netto\r\n", "S\r\x1bS\r", RemoteTestMode::NetWeight, true},
    };
    for (const Case& c : cases) {
        ScriptedLink unit;
        unit.Line->Answer("S\r", "S\r");
        unitLink.PointAt(&unit.Unit);
        LogIn();
        ASSERT_EQ(Send("test_netto\r\n"), (Lines{"TEST NETTO", "L1 L2 L3 L4", "OK"}));
        Send(c.second);
        EXPECT_EQ(unit.Line->Written(), c.written) << c.second;
        EXPECT_EQ(session.TestMode(), c.mode) << c.second;
        EXPECT_EQ(state.Tests.RemoteTestHoldsMenus(), c.held) << c.second;
        // Its stop now ends the second test, and only that one.
        Send("stop\r\n");
        EXPECT_EQ(session.TestMode(), RemoteTestMode::None);
        EXPECT_EQ(state.Tests.TestScreen(), 0);
        EXPECT_FALSE(state.Tests.RemoteTestHoldsMenus());
        unitLink.PointAt(nullptr);
    }
}

// The operator's stored-net view is open when the technician starts the oscilloscope: the net
// test is ended at the unit before the trace starts, and the view's closing leaves the
// technician's test standing.
TEST_F(RemoteSessionTest, ARemoteTestStartedOverALocalViewEndsTheLocalTestFirst)
{
    link.Line->Answer("S\r", "S\r");
    LogIn();
    link.Operator.ViewScripts.push_back([this](ModalView&) {
        EXPECT_EQ(state.Tests.TestScreen(), 2);
        EXPECT_EQ(Send("test_osc 1300\r\n"), (Lines{"TEST OSC", "OK"}));
        return false;
    });
    tests.Memorizzato1Click();
    const std::string written = link.Line->Written();
    const auto escape = written.find('\x1b');
    ASSERT_NE(escape, std::string::npos) << written;
    EXPECT_LT(escape, written.find("O1300\r")) << written;
    EXPECT_EQ(session.TestMode(), RemoteTestMode::Oscilloscope);
    EXPECT_EQ(state.Tests.TestScreen(), 6);
    EXPECT_TRUE(state.Tests.RemoteTestHoldsMenus());
}

TEST(RemoteTraceLinesTest, FiftySamplesALineEachFollowedByABlank)
{
    rcTracciaGrafica trace;
    for (std::size_t sample = 0; sample < trace.Samples.size(); ++sample) {
        trace.Samples[sample] = std::to_string(sample + 1);
    }
    const auto lines = RemoteSession::TraceLines(trace);
    std::string first = "ON1 ";
    std::string second = "ON2 ";
    for (int sample = 1; sample <= 50; ++sample) {
        first += std::to_string(sample) + " ";
        second += std::to_string(sample + 50) + " ";
    }
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], second);
}

TEST_F(RemoteSessionTest, ReadSendsOnlyTheOfferedLinesAndKeepsWhatIsBeingTyped)
{
    LogIn();
    session.Panel().Memo2 = {"buongiorno", "la linea 2 pesa poco"};
    session.OfferOperatorLines();
    session.Panel().Memo2.push_back("sto scriv");
    EXPECT_EQ(Send("read \r\n"), (Lines{"read buongiorno", "read la linea 2 pesa poco", "OK"}));
    EXPECT_EQ(session.Panel().Memo2, Lines{"sto scriv"});
    EXPECT_EQ(Send("read \r\n"), (Lines{"read ", "OK"}));
}

TEST_F(RemoteSessionTest, ResetReloadAndPrintReachTheLoopAndThePanel)
{
    LogIn();
    state.Unit.FollowWorkProgram(7);
    testing::UnitAnswersInState(state.Unit, "1");
    EXPECT_EQ(Send("reload\r\n"), (Lines{"RELOAD OK", "OK"}));
    EXPECT_EQ(reloads, std::vector<int>{7});
    EXPECT_EQ(Send("reset\r\n"), (Lines{"RESET OK", "OK"}));
    EXPECT_TRUE(state.Unit.ReinitRequested());
    EXPECT_TRUE(state.Unit.SendResetCode());
    EXPECT_FALSE(state.Unit.UnitOn());
    EXPECT_EQ(state.Unit.WorkProgram(), kNoProgram);
    Send("reload\r\n");  // no work program now: nothing to reload
    EXPECT_EQ(reloads, std::vector<int>{7});
    EXPECT_EQ(Send("print la tara di linea 3\r\n"), Lines{"OK"});
    EXPECT_EQ(session.Panel().Memo1.Last(), "la tara di linea 3");
}

TEST_F(RemoteSessionTest, SocketErrorsAreNotedLoggedAndEndTheRemoteTest)
{
    struct Case {
        SocketErrorKind kind;
        const char* note;
        const char* logged;
    } const cases[] = {
        {SocketErrorKind::Sending, "Socket error trasmissione", "socket error tx : 104\r\n"},
        {SocketErrorKind::Receiving, "Socket error ricezione", "socket error rx : 104\r\n"},
        {SocketErrorKind::Accepting, "Socket error Login", "socket error Login : 104\r\n"},
        {SocketErrorKind::General, "Socket error generale", "socket error General : 104\r\n"},
        {SocketErrorKind::Disconnecting, nullptr, "socket error Disconnect : 104\r\n"},
    };
    for (const Case& c : cases) {
        LogIn();
        Send("test_celle\r\n");
        const std::string before = link.Logged();
        session.Panel().Memo1.Clear();
        session.SocketError(c.kind, 104);
        EXPECT_EQ(link.Logged().substr(before.size()), std::string(kLogStamp) + c.logged);
        EXPECT_EQ(Memo1(), c.note ? Lines{c.note} : Lines{});
        EXPECT_EQ(session.TestMode(), RemoteTestMode::None);
        EXPECT_EQ(state.Tests.TestScreen(), 0);
    }
}

}  // namespace
}  // namespace ortavel::testing
