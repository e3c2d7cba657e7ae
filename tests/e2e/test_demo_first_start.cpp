// The demo's folder as the data generator leaves it: the first start takes up the lot in
// progress instead of asking for one, follows the simulated unit grading program 1, and the end
// of that lot joins the archived notes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "archive/note_archive.h"
#include "base/text.h"
#include "control_unit/simulator.h"
#include "demo_data/demo_folder.h"
#include "demo_data/demo_notes.h"
#include "headless_fixture.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using testing::kPatience;
using testing::TempFolder;

class DemoFirstStart : public testing::HeadlessFixture {
protected:
    TempFolder folder;
};

TEST_F(DemoFirstStart, TakesUpTheLotInProgressAndEndsItAsTheNextNote)
{
    sim::WriteDemoData(folder.Path());
    sim::SimulatorOptions options;
    options.PreloadedProgram = 1;
    options.StandbyBeforeGrading = 200ms;
    sim::PseudoTerminalServer unit(options);
    unit.Start();
    WriteSettings(folder, unit.SlavePath(), "[ov7]\r\ncom=1\r\n[custom]\r\nArchiviazione=1\r\n");
    std::string settings = folder.Read("ov7.ini");
    settings.insert(settings.find("com1="), "cartella_traccia=traccia\r\n");
    folder.Write("ov7.ini", settings);
    std::filesystem::create_directory(folder / "traccia");

    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (4)Lav.\n", kPatience)) << program->Output();
    EXPECT_TRUE(program->WaitForOutput("PANEL 0  1 - PESCHE GIALLE\n", kPatience))
        << program->Output();
    program->WriteLine("menu Lavorazione/Fine Partita");
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();
    EXPECT_EQ(program->Output().find("Bolla temporanea non presente!"), std::string::npos)
        << program->Output();

    NoteArchive archive(folder.Path());
    const int archived = static_cast<int>(sim::DemoNotes().size());
    ASSERT_EQ(archive.ListNotes().Count, archived + 1) << program->Output();
    DeliveryNote ended;
    ASSERT_TRUE(archive.ReadNote(archived + 1, ended));
    EXPECT_EQ(ended.ProgramNumber, "01");
    EXPECT_EQ(TrimmedRight(ended.ProducerName), sim::DemoLotInProgress().Header.Description);
    EXPECT_TRUE(folder.Exists("traccia/traccia.txt")) << "the note handed to traceability";
}

}  // namespace
}  // namespace ortavel
