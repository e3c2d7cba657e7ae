// Magnet regulation run by a script against the simulated unit: a slider moved on the open view
// reaches the running unit at once, a test fires and stops, and "Salva" keeps the table in
// "ov7.ini".
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "control_unit/simulator.h"
#include "headless_fixture.h"

namespace ortavel {
namespace {

using testing::kPatience;
using testing::TempFolder;

class MagnetRegulationScenario : public testing::HeadlessFixture {
protected:
    void SetUp() override
    {
        unit = std::make_unique<sim::PseudoTerminalServer>(sim::SimulatorOptions{});
        unit->Start();
        WriteSettings(folder, unit->SlavePath(),
                      "[ov7]\r\ncom=1\r\napertura_magneti=10\r\n"
                      "[encoder]\r\ndurata magneti=20\r\n");
    }

    bool Received(const std::string& line)
    {
        const auto lines = unit->Model()->ReceivedLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    TempFolder folder;
    std::unique_ptr<sim::PseudoTerminalServer> unit;
};

TEST_F(MagnetRegulationScenario, ASliderReachesTheUnitLiveAndSalvaKeepsIt)
{
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (1)STBY\n", kPatience)) << program->Output();
    program->WriteLine(
        "menu Servizio/Installazione/Regolazione magneti\nyes\nset ComboBox1 03\n"
        "set TrackBar1 20\npress Test uscita\npress Stop Test\nshow\npress Salva");
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();

    const std::string& output = program->Output();
    EXPECT_NE(output.find("VIEW Regolazione attivazioni magneti\n"), std::string::npos) << output;
    EXPECT_NE(output.find("FIELD Edit1 40\n"), std::string::npos) << output;
    // Line 1, exit 3, opening 2·20 + 10 = 50, closing 70.
    EXPECT_TRUE(Received("[11\"Rf\r"));
    EXPECT_TRUE(Received("U103\r"));
    EXPECT_TRUE(Received("U000\r"));
    EXPECT_EQ(folder.Read("lm3.log").find("Il comando"), std::string::npos)
        << folder.Read("lm3.log");
    EXPECT_NE(folder.Read("ov7.ini").find("patt3 L1=20"), std::string::npos);
}

}  // namespace
}  // namespace ortavel
