// The tare table and the calibre check run by a script against the simulated unit, as service
// staff run them from the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "control_unit/simulator.h"
#include "headless_fixture.h"

namespace ortavel {
namespace {

using testing::FieldShown;
using testing::kPatience;
using testing::TempFolder;

// Fixture that starts a simulated unit on a pseudo terminal before each test and writes settings
// that point the program at the unit's slave path.
class TareTableScenario : public testing::HeadlessFixture {
protected:
    void SetUp() override
    {
        unit = std::make_unique<sim::PseudoTerminalServer>(sim::SimulatorOptions{});
        unit->Start();
        // The settings ask for 12 cups, so the grid test expects rows StringGrid1.1 to
        // StringGrid1.12 and no StringGrid1.13.
        WriteSettings(folder, unit->SlavePath(), "[ov7]\r\ncom=1\r\nnum_tazze=12\r\n");
    }

    // True only when a whole received line equals the given one, carriage return included, so a
    // prefix of a longer line does not match.
    bool Received(const std::string& line) const
    {
        const auto lines = unit->Model()->ReceivedLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    TempFolder folder;
    std::unique_ptr<sim::PseudoTerminalServer> unit;
};

TEST_F(TareTableScenario, TheMenuReadsEveryCupsTaresIntoTheGrid)
{
    auto program = Start(folder);
    // The script is written only after the standby panel shows, so the menu commands reach a
    // program that is already running.
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (1)STBY\n", kPatience)) << program->Output();
    program->WriteLine(
        "menu Servizio/Assistenza Peso/Tabella Tara\nshow\npress Rinfresca\n"
        "cancel");
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();

    const std::string& output = program->Output();
    // The transfer lines and the view must appear in this order, with nothing between them.
    EXPECT_NE(output.find("TRANSFER Trasferimento in corso\nTRANSFER END\nVIEW TABELLA TARA\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("VIEW TABELLA TARA\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    for (const char* cup : {"1", "12"}) {
        const std::string tares =
            FieldShown(output, std::string("StringGrid1.") + cup).value_or("<none>");
        // Each row shown must be exactly 19 characters (4 * 4 + 3) and hold no '-'.
        ASSERT_EQ(tares.size(), 4 * 4 + 3) << cup << "\n" << output;
        EXPECT_EQ(tares.find('-'), std::string::npos) << tares;
    }
    EXPECT_EQ(FieldShown(output, "StringGrid1.13"), std::nullopt);
    const auto lines = unit->Model()->ReceivedLines();
    // Opening the view and pressing Rinfresca each send one request, so exactly two are expected;
    // a missing or an extra request fails.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "R001012\r"), 2);
    // No "Il comando" entry may appear in the log.
    EXPECT_EQ(folder.Read("lm3.log").find("Il comando"), std::string::npos)
        << folder.Read("lm3.log");
}

TEST_F(TareTableScenario, TheCalibreCheckReachesTheUnit)
{
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (1)STBY\n", kPatience)) << program->Output();
    program->WriteLine(
        "menu Lavorazione/Controllo\nset Num_Cal 12\nset Num_Usc 5\n"
        "set Num_Pezzi 3000\npress Inizia\nshow\ncancel");
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();

    const std::string& output = program->Output();
    EXPECT_NE(output.find("VIEW Controllo Calibri\n"), std::string::npos) << output;
    EXPECT_NE(output.find("INFO Messaggio inviato!\n"), std::string::npos) << output;
    EXPECT_EQ(FieldShown(output, "Num_Pezzi").value_or("<none>"), "3000");
    // The script's 12, 5 and 3000 must reach the unit as the single line I12053000.
    EXPECT_TRUE(Received("I12053000\r"));
}

}  // namespace
}  // namespace ortavel
