// The weighing tests' commands: what goes on the wire, what the operator is asked and told,
// what is stored, and the TestScreen the loop sees.
#include <functional>
#include <stdexcept>

#include "base/text.h"
#include "config/machine_config.h"
#include "config/profile_ini.h"
#include "diagnostics_fixture.h"

namespace ortavel::testing {
namespace {

using namespace ortavel::literals;

TEST_F(WeighingTestsTest, EveryTestRefusesToRunWhileTheUnitIsOff)
{
    state.Unit.RecordNoReply();
    const std::function<void()> commands[] = {
        [this] { tests.ControlloCELLE1Click(); }, [this] { tests.Memorizzato1Click(); },
        [this] { tests.Calibrazione1Click(); },   [this] { tests.Encoder1Click(); },
        [this] { tests.TestMagneti1Click(); },    [this] { tests.ControlloTazze1Click(); },
        [this] { tests.Oscilloscopio1Click(); },
    };
    // Answers holds a yes for any question. Each command must still end on the unit-off message,
    // write nothing to the line and leave the test mode at 0.
    for (const auto& command : commands) {
        link.Operator.Shown.clear();
        link.Operator.Answers = {true};
        command();
        ASSERT_FALSE(link.Operator.Shown.empty());
        EXPECT_EQ(link.Operator.Shown.back(),
                  "ERROR La centralina è spenta, accenderla per favore!"_cp);
    }
    EXPECT_EQ(link.Line->Written(), "");
    EXPECT_EQ(state.Tests.TestScreen(), 0);
}

TEST_F(WeighingTestsTest, AnsweringNoEndsACommandBeforeAnythingIsSent)
{
    // No answer is queued, so every question gets no. Calibration, magnets and empty cups log
    // their start before asking, the oscilloscope logs nothing, and nothing reaches the line.
    tests.Calibrazione1Click();
    tests.TestMagneti1Click();
    tests.ControlloTazze1Click();
    tests.Oscilloscopio1Click();
    EXPECT_EQ(link.Line->Written(), "");
    EXPECT_EQ(link.Logged(), std::string(kLogStamp) + "iniz calibrazione\r\n" +
                                 std::string(kLogStamp) + "iniz test magneti\r\n" +
                                 std::string(kLogStamp) + "iniz controllo tazze\r\n");
}

// Each view script runs while its view is open: the mode the loop sees is recorded there.
TEST_F(WeighingTestsTest, TestScreenIsSetExactlyWhileTheViewIsOpen)
{
    int seen = -1;
    // The script runs while the cells check is open, so it sees mode 1. Returning false closes the
    // view, after which the mode is back at 0.
    link.Operator.ViewScripts.push_back([&](ModalView&) {
        seen = state.Tests.TestScreen();
        return false;
    });
    tests.ControlloCELLE1Click();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(state.Tests.TestScreen(), 0);
}

TEST_F(WeighingTestsTest, TheSampleWeightIsSentInTheUnitsOfTheMultiplier)
{
    struct Case {
        int multiplier;
        const char* typed;
        const char* sent;
        const char* shown;
    } const cases[] = {
        {2, "503", "P251\r", " 502"},
        {5, "503", "", " 500"},
        {0, "149", "", "149"},
        {0, "999", "P999\r", "999"},
    };
    // The typed weight is divided by the multiplier, dropping the remainder, and the field shows
    // the quotient times the multiplier: 503 over 2 sends "P251" and shows " 502". A quotient of
    // 100 under multiplier 5, or 149 with no multiplier, is shown but not sent. The model runs
    // only when something went out. With no multiplier, 999 goes out as typed.
    for (const Case& c : cases) {
        ScriptedLink unit;
        MachineConfig machine;
        machine.WeightMultiplier = c.multiplier;
        LineCalibrationModel model;
        model.Open(machine, &unit.Unit);
        model.Type("PesoCamp", c.typed);
        EXPECT_EQ(model.Press("Inizia"), PressOutcome::Done);
        EXPECT_EQ(unit.Line->Written(), c.sent) << c.multiplier << " " << c.typed;
        EXPECT_EQ(model.PesoCamp, c.shown) << c.multiplier << " " << c.typed;
        EXPECT_EQ(model.Running, *c.sent != '\0');
    }
}

TEST_F(WeighingTestsTest, WhileACalibrationRunsItsKAndSaveAreOutOfReach)
{
    LineCalibrationModel model;
    config.LineK = {1000, 1000, 1000, 1000};
    model.Open(config, &link.Unit);
    model.Press("Inizia");
    ASSERT_TRUE(model.Running);
    // While the calibration runs, "+5gr" and typing into K leave K at "1000", and Salva ends as
    // Done without asking. Fine stops the run with an escape after the "P200" that Inizia sent.
    // Only after that does Salva ask for confirmation.
    model.Press("+5gr");
    model.Type("Kappa1", "900");
    EXPECT_EQ(model.Kappa[0], "1000");
    EXPECT_EQ(model.Press("Salva"), PressOutcome::Done);
    model.Press("Fine");
    EXPECT_FALSE(model.Running);
    EXPECT_EQ(link.Line->Written(), "P200\r\x1b");
    EXPECT_EQ(model.Press("Salva"), PressOutcome::Confirms);
}

TEST_F(WeighingTestsTest, ASavedCalibrationStoresTheKAndSendsThemTheBoardsWay)
{
    for (const int board : {3, 2}) {
        state = SupervisionState{};
        state.Unit.RecordReply({});
        state.Unit.RecordIdentification("", board);
        config.LineK = {1000, 1000, 1000, 1000};
        link.Operator.Answers = {true};
        link.Operator.ViewScripts.push_back([](ModalView& view) {
            auto& calibration = dynamic_cast<LiveView&>(view);
            calibration.Type("Kappa2", "980");
            calibration.Type("Kappa3", "abc");
            return calibration.Press("Salva") == PressOutcome::Confirms;
        });
        tests.Calibrazione1Click();
        EXPECT_EQ(config.LineK, (std::array<int, 4>{1000, 980, 1000, 1000}));
        EXPECT_EQ(state.Unit.CalibrationData(), "1000098010001000");
        EXPECT_EQ(state.Unit.PendingCalibration(), board > 2);
        EXPECT_EQ(state.Unit.ReinitRequested(), board <= 2);
        EXPECT_EQ(state.Tests.TestScreen(), 0);
    }
    // Both rounds save into the shared folder's ov7.ini and log the end of the calibration.
    EXPECT_NE(link.Folder.Read("ov7.ini").find("980"), std::string::npos);
    EXPECT_NE(link.Logged().find("fine calibrazione\r\n"), std::string::npos);
}

TEST_F(WeighingTestsTest, TheEmptyCupsLimitGoesOutInTheUnitsOfTheMultiplier)
{
    struct Case {
        int multiplier;
        const char* limit;
        const char* sent;
    } const cases[] = {{0, "010", "N010\r"}, {1, "10", "N10\r"}, {3, "30", "N10\r"}};
    // The limit is shown in grams and sent divided by the multiplier, so 30 under multiplier 3
    // goes out as "N10". A multiplier of 0 shows and sends "010" unchanged.
    for (const Case& c : cases) {
        ScriptedLink unit;
        EmptyCupsTestModel model;
        model.Open(c.multiplier, &unit.Unit);
        EXPECT_EQ(model.LimiteGr, c.limit);
        model.Press("Inizio");
        EXPECT_EQ(unit.Line->Written(), c.sent) << c.multiplier;
        EXPECT_TRUE(model.Running);
    }
    EmptyCupsTestModel model;
    model.Open(2, nullptr);
    // Under multiplier 2, typing 25 gives "050" and typing 250 gives "200", the two ends the field
    // holds.
    model.Type("LimiteGr", "25");
    EXPECT_EQ(model.LimiteGr, "050");
    model.Type("LimiteGr", "250");
    EXPECT_EQ(model.LimiteGr, "200");
}

TEST_F(WeighingTestsTest, StartingTheEmptyCupsCheckAgainEndsTheRunningOneFirst)
{
    link.Operator.Answers = {true};
    link.Operator.ViewScripts.push_back([](ModalView& view) {
        auto& check = dynamic_cast<LiveView&>(view);
        // The second Inizio sends an escape to end the running check before it sends "N010" again.
        // Closing the view ends that check with a further escape.
        check.Press("Inizio");
        check.Press("Inizio");
        return false;
    });
    tests.ControlloTazze1Click();
    EXPECT_EQ(link.Line->Written(), "N010\r\x1bN010\r\x1b");
    EXPECT_NE(link.Logged().find("fine controllo tazze\r\n"), std::string::npos);
}

TEST_F(WeighingTestsTest, TheMagnetViewStopsTheMagnetsWhenItClosesAndBetweenModes)
{
    link.Operator.Answers = {true};
    tests.TestMagneti1Click();
    // A run with nothing pressed writes a single stop, "U000".
    EXPECT_EQ(link.Line->Written(), "U000\r");

    link.Operator.Answers = {true};
    // The line still holds the first run's "U000". The second run starts with a stop of its own
    // and sends the dynamic command once for each press. It stops before the static command and
    // stops again when the view closes.
    link.Operator.ViewScripts.push_back([](ModalView& view) {
        auto& magnets = dynamic_cast<LiveView&>(view);
        magnets.Type("UscitaDin", "7");
        magnets.Press("InizioDinamico");
        magnets.Press("InizioDinamico");
        magnets.Type("UscitaStat", "45");
        magnets.Press("InizioStatico");
        return false;
    });
    tests.TestMagneti1Click();
    EXPECT_EQ(link.Line->Written(), "U000\rU000\rU107\rU107\rU000\rU230\rU000\r");
}

// The view says while a magnet fires, and "Stop" ends it without closing the view.
TEST_F(WeighingTestsTest, TheMagnetViewShowsARunningTestUntilStop)
{
    // Gives the text of the view's "Stato" field, or "(none)" when the view has no such field.
    const auto stato = [](const LiveView& view) {
        for (const ViewField& field : view.Fields()) {
            if (field.Component == "Stato") {
                return field.Text;
            }
        }
        return std::string("(none)");
    };
    link.Operator.Answers = {true};
    link.Operator.ViewScripts.push_back([&](ModalView& view) {
        auto& magnets = dynamic_cast<LiveView&>(view);
        EXPECT_EQ(stato(magnets), "");
        magnets.Press("InizioStatico");
        EXPECT_EQ(stato(magnets), "Test in corso");
        // Stop answers Done and clears the state text. The next press starts a test again from the
        // same view, so the view stays open.
        EXPECT_EQ(magnets.Press("Stop"), PressOutcome::Done);
        EXPECT_EQ(stato(magnets), "");
        magnets.Press("InizioStatico");
        EXPECT_EQ(stato(magnets), "Test in corso");
        return false;
    });
    tests.TestMagneti1Click();
    EXPECT_EQ(link.Line->Written(), "U000\rU201\rU000\rU000\rU201\rU000\r");
}

TEST_F(WeighingTestsTest, AStoredTestTheUnitRefusedIsReportedWhenItEnds)
{
    // With the carriage return not echoed, the stored test ends with its refusal as the last of at
    // least two messages, and the mode goes back to 0.
    link.Line->CarriageReturnEcho = Echo::Nothing();
    tests.Memorizzato1Click();
    ASSERT_GE(link.Operator.Shown.size(), 2U);
    EXPECT_EQ(link.Operator.Shown.back(), "ERROR Termine Memorizzato non accettato!");
    EXPECT_EQ(state.Tests.TestScreen(), 0);
}

TEST_F(WeighingTestsTest, AggiornaKeepsThePhaseAndReopensTheViewWithIt)
{
    config.EncoderZero = 20;
    link.Operator.Answers = {true};
    int references = 0;
    // The first view opens on the configured phase 20, takes 25 and confirms through Aggiorna,
    // which opens the view again. The second view must settle on 25 and show " 25". The phase is
    // then stored in the configuration and in ov7.ini, and a reinitialisation is asked for.
    link.Operator.ViewScripts.push_back([&](ModalView& view) {
        auto& oscilloscope = dynamic_cast<OscilloscopeModel&>(view);
        references = oscilloscope.SettledPhase();
        oscilloscope.Type("Fase", "25");
        return oscilloscope.Press("Aggiorna") == PressOutcome::Confirms;
    });
    link.Operator.ViewScripts.push_back([&](ModalView& view) {
        auto& oscilloscope = dynamic_cast<OscilloscopeModel&>(view);
        references = oscilloscope.SettledPhase();
        EXPECT_EQ(oscilloscope.Fase, " 25");
        return false;
    });
    tests.Oscilloscopio1Click();
    EXPECT_EQ(references, 25);
    EXPECT_EQ(config.EncoderZero, 25);
    EXPECT_TRUE(state.Unit.ReinitRequested());
    EXPECT_EQ(state.Tests.TestScreen(), 0);
    // What the next start reads: the settled phase, not a 25 that any other key might hold.
    MachineConfig saved;
    LoadMachineConfig(saved, ProfileIni(link.Folder.Path() / "ov7.ini"));
    EXPECT_EQ(saved.EncoderZero, 25) << link.Folder.Read("ov7.ini");
}

TEST_F(WeighingTestsTest, ACaptureRunningWhenTheViewClosesIsStopped)
{
    link.Operator.Answers = {true};
    link.Operator.ViewScripts.push_back([](ModalView& view) {
        auto& oscilloscope = dynamic_cast<OscilloscopeModel&>(view);
        oscilloscope.Type("Linea", "2");
        oscilloscope.Press("Cattura");
        EXPECT_EQ(oscilloscope.CaptureCaption(), "Ferma");
        return false;
    });
    tests.Oscilloscopio1Click();
    EXPECT_EQ(link.Line->Written(), "O2300\r\x1b");
    // No trace thread ran on the scripted line: the operator hears that the stop found none.
    EXPECT_EQ(link.Operator.Shown.back(), "INFO Fine funzione oscilloscopio... non eseguita!");
}

// An error that escapes an open view goes on to the entry gate only after the view's closing
// steps: the magnets stop, the capture ends, and the loop's polling comes back.
TEST_F(WeighingTestsTest, AViewLeftByAnErrorStillRunsItsClosingSteps)
{
    struct Case {
        const char* name;
        void (WeighingTests::*command)();
        const char* button;
        const char* written;
    };
    // Each case presses its start button and then throws out of the view. The command must pass
    // the error on, its last writes must be the stop that ends what the button started, and the
    // mode must be back at 0. Each case queues its own yes.
    for (const Case& test : {
             Case{"magnets", &WeighingTests::TestMagneti1Click, "InizioDinamico", "U101\rU000\r"},
             Case{"oscilloscope", &WeighingTests::Oscilloscopio1Click, "Cattura", "O1300\r\x1b"},
         }) {
        SCOPED_TRACE(test.name);
        link.Operator.Answers = {true};
        link.Operator.ViewScripts.push_back([&test](ModalView& view) -> bool {
            dynamic_cast<LiveView&>(view).Press(test.button);
            throw std::runtime_error("Stampante non disponibile");
        });
        EXPECT_THROW((tests.*test.command)(), std::runtime_error);
        EXPECT_TRUE(link.Line->Written().ends_with(test.written)) << link.Line->Written();
        EXPECT_EQ(state.Tests.TestScreen(), 0);
    }
}

TEST_F(WeighingTestsTest, ATraceLogThatCannotBeWrittenIsGivenUpWithOneMessage)
{
    OscilloscopeModel model;
    // The trace folder does not exist, so saving the first trace fails. Saving is on because of
    // "si". The failure turns it off and is reported once, so the second trace adds no message,
    // and the cup is still shown.
    model.Open({.Operator = &link.Operator,
                .Config = &config,
                .TraceFolder = link.Folder.Path() / "missing"});
    model.Type("saveflag", "si");
    rcTracciaGrafica trace{"   1", "   0", "  10", {}, 101};
    model.Present(trace);
    model.Present(trace);
    EXPECT_FALSE(model.saveflag);
    EXPECT_EQ(link.Operator.Shown,
              (std::vector<std::string>{
                  "ERROR Impossibile scrivere ondal1.osc: le tracce non vengono più salvate."_cp}));
    EXPECT_EQ(model.Tazza, "   1");
}

}  // namespace
}  // namespace ortavel::testing
