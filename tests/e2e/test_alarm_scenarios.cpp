// Alarms and events through the headless program against the simulated unit: the unit gone
// silent during a lot is an alarm the console acknowledges, cleared when it answers again, and
// the outage's events say how long it lasted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "barcode_reader/reader_terminal.h"
#include "control_unit/simulator.h"
#include "headless_fixture.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using testing::kPatience;
using testing::TempFolder;

// Each test gets its own folder and, when it calls StartUnit, a simulated unit; the fixture's
// Start writes default settings only when "ov7.ini" is missing, so StartUnit has to come before
// Start.
class AlarmScenario : public testing::HeadlessFixture {
protected:
    // Starts a unit with board type 4, program 1 preloaded and a 200 ms standby before grading,
    // then writes settings that put the unit's port on its pseudo-terminal with com=1.
    void StartUnit()
    {
        sim::SimulatorOptions options;
        options.FirmwareVersion = "OV7 4.21";
        options.BoardType = 4;
        options.PreloadedProgram = 1;
        options.StandbyBeforeGrading = 200ms;
        unit = std::make_unique<sim::PseudoTerminalServer>(options);
        unit->Start();
        WriteSettings(folder, unit->SlavePath(), "[ov7]\r\ncom=1\r\n");
    }

    // Counts matches that do not overlap, because each search resumes past the end of the last
    // match: "ab ab" holds "ab" twice.
    static int Count(const std::string& output, const std::string& line)
    {
        int count = 0;
        for (auto at = output.find(line); at != std::string::npos;
             at = output.find(line, at + line.size())) {
            ++count;
        }
        return count;
    }

    TempFolder folder;
    std::unique_ptr<sim::PseudoTerminalServer> unit;
};

TEST_F(AlarmScenario, TheUnitSilentDuringALotIsRaisedAcknowledgedAndCleared)
{
    StartUnit();
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (4)Lav.\n", kPatience)) << program->Output();
    // Waits from here on look only at output printed after grading began, so an earlier "PANEL 3
    // off" cannot satisfy them.
    const std::size_t grading = program->Output().size();

    unit->Model()->SetFaults({.Silent = true});
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 off\n", kPatience, grading)) << program->Output();
    // Within a second of the panel: the conditions are sampled once a second.
    ASSERT_TRUE(program->WaitForOutput("ALARM attivo Centralina non risponde\n", 5s, grading))
        << program->Output();
    program->WriteLine("ack");
    ASSERT_TRUE(
        program->WaitForOutput("ALARM riconosciuto Centralina non risponde\n", kPatience, grading))
        << program->Output();
    // The clearing is awaited only in output after the acknowledgement.
    const std::size_t acknowledged = program->Output().size();
    {
        // One model handle clears the faults and switches the unit on, and the block ends its life
        // before the wait.
        auto model = unit->Model();
        model->SetFaults({});
        model->SwitchOn(sim::SimulatorClock::now());
    }
    ASSERT_TRUE(program->WaitForOutput("ALARM rientrato Centralina non risponde\n", kPatience,
                                       acknowledged))
        << program->Output();
    // The event listings printed after this offset are what the counts below look at.
    const std::size_t cleared = program->Output().size();

    program->WriteLine("eventi tipo=centralina");
    program->WriteLine("eventi tipo=allarme");
    // The alarm listing comes last, so its "rientrato" line shows that both listings are out.
    ASSERT_TRUE(program->WaitForOutput("rientrato: Centralina non risponde\n", kPatience, cleared))
        << program->Output();
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();

    const std::string events = program->Output().substr(cleared);
    EXPECT_EQ(Count(events, " avviso centralina Centralina non risponde\n"), 1) << events;
    EXPECT_EQ(Count(events, " info centralina Centralina di nuovo in linea dopo "), 1) << events;
    EXPECT_EQ(Count(events, " allarme allarme Allarme attivo: Centralina non risponde\n"), 1)
        << events;
    EXPECT_EQ(Count(events, " info allarme Allarme riconosciuto: Centralina non risponde\n"), 1)
        << events;
    EXPECT_EQ(Count(events, " info allarme Allarme rientrato: Centralina non risponde\n"), 1)
        << events;
    // Over the whole output: one line each for raised, acknowledged and cleared.
    EXPECT_EQ(Count(program->Output(), "ALARM "), 3) << "nothing raised twice";
}

// The reader's device unplugged and plugged in again under its name, as a USB adapter's: an
// alarm while it is gone, and its two events, the second with how long it was gone.
TEST_F(AlarmScenario, TheReaderUnpluggedAndBack)
{
    // The settings name this link, not the device, so the device behind it can change as a USB
    // adapter's does.
    const std::filesystem::path name = folder / "lettore";
    // The link is made under a temporary name and renamed over the old one, so the name moves to
    // the new device in one step; the remove clears a link left by an earlier call.
    const auto pointAt = [&name](const std::string& device) {
        const std::filesystem::path fresh = name.string() + ".nuovo";
        std::filesystem::remove(fresh);
        std::filesystem::create_symlink(device, fresh);
        std::filesystem::rename(fresh, name);
    };
    auto reader = std::make_unique<sim::BarcodeReaderTerminal>();
    pointAt(reader->SlavePath());
    // aux=2 makes COM2 the auxiliary port, and the com2 line goes in just before com1.
    WriteSettings(folder, {}, "[custom]\r\naux=2\r\n");
    std::string settings = folder.Read("ov7.ini");
    settings.insert(settings.find("com1="), "com2=" + name.string() + "\r\n");
    folder.Write("ov7.ini", settings);

    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 off\n", kPatience)) << program->Output();
    // Unplugging before the program has the port open would test nothing.
    ASSERT_TRUE(testing::RunUntil([&] { return testing::HoldsOpen(*program, reader->SlavePath()); },
                                  kPatience, "the reader's port open"));
    // Closing the terminal and deleting its name is the unplugging.
    reader.reset();
    std::filesystem::remove(name);
    ASSERT_TRUE(program->WaitForOutput("ALARM attivo Lettore cassoni scollegato\n", kPatience))
        << program->Output();
    // A new terminal with its own device path, reached under the same name.
    reader = std::make_unique<sim::BarcodeReaderTerminal>();
    pointAt(reader->SlavePath());
    ASSERT_TRUE(program->WaitForOutput("ALARM rientrato Lettore cassoni scollegato\n", kPatience))
        << program->Output();
    // The reader's events are read only from the listing printed after this offset.
    const std::size_t back = program->Output().size();
    program->WriteLine("eventi tipo=lettore");
    ASSERT_TRUE(program->WaitForOutput("Lettore cassoni ricollegato dopo ", kPatience, back))
        << program->Output();
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
    const std::string events = program->Output().substr(back);
    EXPECT_EQ(Count(events, " avviso lettore Lettore cassoni scollegato\n"), 1) << events;
    EXPECT_EQ(Count(events, " info lettore Lettore cassoni ricollegato dopo "), 1) << events;
}

}  // namespace
}  // namespace ortavel
