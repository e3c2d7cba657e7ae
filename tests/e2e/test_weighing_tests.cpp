// Each weighing test run by a script against the simulated unit, as service staff run it: the
// menu entry, the confirmation, the view fed by the loop for a while, its fields shown, and the
// view closed, which ends the test on the unit.
#include <gtest/gtest.h>

#include <algorithm>

#include "control_unit/simulator.h"
#include "headless_fixture.h"

namespace ortavel {
namespace {

using testing::FieldShown;
using testing::kPatience;
using testing::TempFolder;

struct WeighingTestRun {
    const char* name;
    const char* script;  // the menu command and what follows it
    const char* caption;
    std::vector<std::string> sent;  // the lines the unit gets, in order, among the polls
    std::vector<std::string> fed;   // fields that the loop must have filled
};

class WeighingTestScenario : public testing::HeadlessFixture,
                             public ::testing::WithParamInterface<WeighingTestRun> {
protected:
    void SetUp() override
    {
        sim::SimulatorOptions options;
        options.BoardType = 4;
        options.TestFramePeriod = std::chrono::milliseconds(100);
        unit = std::make_unique<sim::PseudoTerminalServer>(options);
        unit->Start();
        WriteSettings(folder, unit->SlavePath(), "[ov7]\r\ncom=1\r\n");
    }

    // The lines the unit received apart from the status polls, the start-up's settings and the
    // exit's totals; the cell readings, asked at every pass, count once.
    std::vector<std::string> TestLines()
    {
        std::vector<std::string> lines;
        for (const std::string& line : unit->Model()->ReceivedLines()) {
            const bool repeated = !lines.empty() && lines.back() == "Q\r" && line == "Q\r";
            if (!repeated && std::string_view("A>-C[V").find(line.front()) == std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    TempFolder folder;
    std::unique_ptr<sim::PseudoTerminalServer> unit;
};

TEST_P(WeighingTestScenario, RunsTheTestAndFeedsItsViewUntilItCloses)
{
    const WeighingTestRun& run = GetParam();
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (1)STBY\n", kPatience)) << program->Output();
    program->WriteLine(run.script);
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();

    const std::string& output = program->Output();
    EXPECT_NE(output.find(std::string("VIEW ") + run.caption + "\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    // Every command of the test, its stop and the polls after it went through at once.
    EXPECT_EQ(folder.Read("lm3.log").find("Il comando"), std::string::npos)
        << folder.Read("lm3.log");
    for (const std::string& component : run.fed) {
        const auto shown = FieldShown(output, component);
        ASSERT_TRUE(shown) << component << "\n" << output;
        EXPECT_NE(*shown, "") << component;
    }
    EXPECT_EQ(TestLines(), run.sent);
}

INSTANTIATE_TEST_SUITE_P(
    AllTests, WeighingTestScenario,
    ::testing::Values(
        WeighingTestRun{"Cells",
                        "menu Servizio/Assistenza Peso/Controllo CELLE\nwait 1200\nshow\ncancel",
                        "Test Celle",
                        {"Q\r"},
                        {"Cella1", "Cella4"}},
        WeighingTestRun{"StoredNet",
                        "menu Servizio/Assistenza Peso/Memorizzato\nwait 1500\nshow\ncancel",
                        "TEST NETTO MEMORIZZATO",
                        {"R\r", "S\r", "\x1b"},
                        {"Ntazza1", "Netto1", "Classe1"}},
        WeighingTestRun{"LineCalibration",
                        "menu Servizio/Assistenza Peso/Calibrazione\nyes\npress Inizia\n"
                        "wait 1500\nshow\npress Fine\ncancel",
                        "Calibrazione Linee",
                        {"P200\r", "\x1b"},
                        {"NPass1", "Peso1", "Kappa1"}},
        WeighingTestRun{"Encoder",
                        "menu Servizio/Assistenza Peso/Encoder\nwait 1200\nshow\ncancel",
                        "Test Encoder",
                        {"T\r", "\x1b"},
                        {"NGiro", "Valore", "Errore5"}},
        WeighingTestRun{"Magnets",
                        "menu Servizio/Assistenza Peso/Test Magneti\nyes\nset UscitaDin 3\n"
                        "press InizioDinamico\nset UscitaStat 12\npress InizioStatico\ncancel",
                        "Test Magneti",
                        {"U000\r", "U103\r", "U000\r", "U212\r", "U000\r"},
                        {}},
        WeighingTestRun{"EmptyCups",
                        "menu Servizio/Assistenza Peso/Controllo Tazze\nyes\npress Inizio\n"
                        "wait 1500\nshow\ncancel",
                        "Test Tazze Vuote",
                        {"N010\r", "\x1b"},
                        {"NTazza1", "Valore1"}},
        WeighingTestRun{"Oscilloscope",
                        "menu Servizio/Assistenza Peso/Oscilloscopio\nyes\npress Cattura\n"
                        "wait 1500\nshow\ncancel",
                        "Funzione Oscilloscopio",
                        {"O1300\r", "\x1b"},
                        {"Tazza", "Minimo", "Massimo", "copertura"}}),
    [](const ::testing::TestParamInfo<WeighingTestRun>& test) { return test.param.name; });

class WeighingTestStorage : public WeighingTestScenario {};

TEST_F(WeighingTestStorage, SavedTracesAndACalibrationReachTheirFilesAndTheUnit)
{
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (1)STBY\n", kPatience)) << program->Output();
    program->WriteLine(
        "menu Servizio/Assistenza Peso/Oscilloscopio\nyes\nset Linea 2\nset saveflag si\n"
        "press Cattura\nwait 1000\npress Cattura\ncancel");
    program->WriteLine(
        "menu Servizio/Assistenza Peso/Calibrazione\nyes\nset Kappa3 1234\npress Salva");
    ASSERT_TRUE(program->WaitForOutput("VIEW Calibrazione Linee\n", kPatience));
    // The constants go to the unit at the loop's next pass.
    const auto sent = [this] {
        const auto lines = unit->Model()->ReceivedLines();
        return std::find(lines.begin(), lines.end(), "(0000000012340000\r") != lines.end();
    };
    EXPECT_TRUE(testing::RunUntil(sent, kPatience, "the constants at the unit"));
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();

    EXPECT_TRUE(sent());
    EXPECT_NE(folder.Read("ov7.ini").find("kappa3=1234"), std::string::npos);
    const std::string traces = folder.Read("ondal2.osc");
    ASSERT_TRUE(traces.starts_with("T=")) << traces;
    const auto firstLineEnd = traces.find("\r\n");
    const auto secondLineEnd = traces.find("\r\n", firstLineEnd + 2);
    const std::string samples = traces.substr(firstLineEnd + 2, secondLineEnd - firstLineEnd - 2);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), ','), 99) << samples;
}

}  // namespace
}  // namespace ortavel
