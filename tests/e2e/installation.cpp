// The installation view confirmed against simulated units: a new port moves the program to the
// unit on that port, which is configured anew; a port that cannot serve a unit ends the program
// after its message.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "control_unit/simulator.h"
#include "headless_fixture.h"
#include "support/test_settings.h"

namespace ortavel {
namespace {

using testing::kPatience;
using testing::TempFolder;

class InstallationScenario : public testing::HeadlessFixture {
protected:
    void SetUp() override
    {
        first.Start();
        second.Start();
        // COM1 and COM2 are the two units; the program starts on COM1.
        std::string settings = testing::LoopbackSettings(first.SlavePath());
        settings.insert(settings.find("\r\n") + 2, "com2=" + second.SlavePath() + "\r\n");
        folder.Write("ov7.ini", settings + "[ov7]\r\ncom=1\r\n");
    }

    ::testing::AssertionResult SecondUnitHeardFrom()
    {
        return testing::RunUntil([this] { return !second.Model()->ReceivedLines().empty(); },
                                 kPatience, "a line to the unit on COM2");
    }

    TempFolder folder;
    sim::PseudoTerminalServer first{sim::SimulatorOptions{}};
    sim::PseudoTerminalServer second{sim::SimulatorOptions{}};
};

TEST_F(InstallationScenario, ANewPortMovesTheProgramToTheUnitThere)
{
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (1)STBY\n", kPatience)) << program->Output();
    EXPECT_TRUE(second.Model()->ReceivedLines().empty());
    program->WriteLine("menu Servizio/Installazione/Calibratrice\nyes\nset ComSel1 COM2\nok");
    EXPECT_TRUE(SecondUnitHeardFrom()) << program->Output();
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
    EXPECT_EQ(program->Output().find("ERROR"), std::string::npos) << program->Output();
    EXPECT_NE(folder.Read("ov7.ini").find("com=2"), std::string::npos);
}

TEST_F(InstallationScenario, APortBeyondTheUnitsRangeEndsTheProgram)
{
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (1)STBY\n", kPatience)) << program->Output();
    program->WriteLine("menu Servizio/Installazione/Calibratrice\nyes\nset ComSel1 COM16\nok");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
    EXPECT_NE(
        program->Output().find("ERROR Com non disponibile nel computer, il programma terminera!"),
        std::string::npos)
        << program->Output();
    // The link closed once: by the restart, not again by the teardown.
    const std::string log = folder.Read("lm3.log");
    std::size_t stops = 0;
    for (std::size_t at = log.find("Stop Lm3"); at != std::string::npos;
         at = log.find("Stop Lm3", at + 1)) {
        ++stops;
    }
    EXPECT_EQ(stops, 1U) << log;
}

}  // namespace
}  // namespace ortavel
