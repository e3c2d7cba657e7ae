// A workstation in this process, driven pass by pass like its event loop would, against the
// simulated unit over a pseudo-terminal: what goes out on the wire for a lot, and what the
// production display and the status panels then show.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

#include "archive/note_archive.h"
#include "archive/program_store.h"
#include "archive/work_state.h"
#include "base/text.h"
#include "control_unit/simulator.h"
#include "support/run_until.h"
#include "support/sample_program.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "support/test_settings.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using testing::ScriptedUi;
using testing::TempFolder;

constexpr auto kPatience = 30s;

// Program 7: base-class calibres every 20 g from a first limit of 15 g, calibre n to exit n.
GradingProgram Peaches()
{
    GradingProgram peaches = testing::NamedProgram("PESCHE");
    for (std::size_t boundary = 0; boundary < kLimitCount; ++boundary) {
        peaches.Limit[0][boundary] = std::to_string(boundary == 0 ? 15 : 30 + 20 * boundary);
    }
    for (std::size_t row = 0; row < kCalibreRows; ++row) {
        peaches.Grades[0][row].Name = "CAL" + std::to_string(row + 1);
    }
    return peaches;
}

class LotScenario : public ::testing::Test {
protected:
    void StartUnit(sim::SimulatorOptions options = sim::SimulatorOptions())
    {
        options.FirmwareVersion = "OV7 4.21";
        options.StandbyBeforeGrading = 200ms;
        unit = std::make_unique<sim::PseudoTerminalServer>(options);
        unit->Start();
        folder.Write("ov7.ini", testing::LoopbackSettings(unit->SlavePath()) +
                                    "[ov7]\r\ncom=1\r\n" + settings);
    }

    std::unique_ptr<Workstation> StartWorkstation()
    {
        WorkstationSetup setup;
        setup.WorkingFolder = folder.Path();
        setup.LockFile = folder / "ortavel.lock";
        auto workstation = std::make_unique<Workstation>(ui, setup);
        workstation->FormShow();
        return workstation;
    }

    // One turn of the workstation's loop: the timer's pass, the idle pass and a rest.
    static std::function<void()> Passes(Workstation& workstation)
    {
        return [&workstation] {
            workstation.Watch().Timer1Timer();
            workstation.Watch().IdlePass();
            testing::Rest();
        };
    }

    // Runs the workstation's timer and idle passes until the condition holds.
    static ::testing::AssertionResult RunUntil(Workstation& workstation,
                                               const std::function<bool()>& done,
                                               std::string_view awaited)
    {
        return testing::RunUntil(done, kPatience, awaited, Passes(workstation));
    }

    static bool InStandby(const Workstation& workstation)
    {
        return workstation.State().Unit.UnitState() == ControlUnitState::Standby;
    }

    // Archiving on, the unit started, and a workstation that has seen it reach standby.
    std::unique_ptr<Workstation> StartArchivingInStandby()
    {
        settings = "[custom]\r\nArchiviazione=1\r\n";
        StartUnit();
        auto workstation = StartWorkstation();
        EXPECT_TRUE(RunUntil(
            *workstation, [&] { return InStandby(*workstation); }, "standby"));
        return workstation;
    }

    std::vector<std::string> ReceivedStartingWith(std::string_view prefix)
    {
        std::vector<std::string> found;
        for (const std::string& line : unit->Model()->ReceivedLines()) {
            if (line.starts_with(prefix)) {
                found.push_back(line);
            }
        }
        return found;
    }

    TempFolder folder;
    std::string settings;
    ScriptedUi ui;
    std::unique_ptr<sim::PseudoTerminalServer> unit;
};

TEST_F(LotScenario, TheAccountingProgramGoesOutWithTheMinimumWeightAndIsShownOnceReported)
{
    GradingProgram peaches = Peaches();
    ProgramStore(folder / "programmi.lm3").SaveProgram(7, peaches, false);
    StartUnit();
    auto workstation = StartWorkstation();
    ASSERT_TRUE(RunUntil(
        *workstation, [&] { return InStandby(*workstation); }, "standby"));
    unit->Model()->ClearReceivedLines();

    ui.ListAnswers.push_back(0);
    workstation->Session().RunMenu(MenuItem::LavorazioneProgrammaContabile);
    ASSERT_TRUE(RunUntil(
        *workstation, [&] { return workstation->State().Unit.AccountingProgram() == 7; },
        "accounting program 7 reported"));

    // The first limit is raised to the minimum weight (25 g) in the accounting lines only.
    const auto lines = ReceivedStartingWith("E");
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0], "E070025050070090110130150170190210230250270\r");
    EXPECT_TRUE(lines[3].starts_with("E073"));
    EXPECT_NE(std::find(ui.Shown.begin(), ui.Shown.end(),
                        "PANEL 2 Trasf.  Programma Contabile Lm3 =  80 %"),
              ui.Shown.end());
    EXPECT_EQ(ui.Panels[0], " 7 - PESCHE");
    const AccountingFrameModel& frame = workstation->Production().Accounting();
    EXPECT_EQ(frame.NomeCal[0], "CAL1");
    EXPECT_EQ(frame.PesoCal[0], "015-050");
    workstation->FormClose();
}

// Note 1 of the archive: program 7, calibre n holding n kilograms.
void ArchiveNoteOne(const TempFolder& folder)
{
    GradingProgram peaches = Peaches();
    ProgramStore(folder / "programmi.lm3").SaveProgram(7, peaches, false);
    DeliveryNote note;
    note.ProgramNumber = "07";
    note.ProducerName = "Rossi";
    for (std::size_t calibre = 0; calibre < note.CalibreTotal.size(); ++calibre) {
        note.CalibreTotal[calibre] = std::to_string((calibre + 1) * 1000);
    }
    NoteArchive(folder.Path()).WriteNote(1, note);
}

bool TransferOver(const Workstation& workstation)
{
    return !workstation.State().Lot.NoteOpen() || workstation.State().Unit.AccountingProgram() == 7;
}

TEST_F(LotScenario, AUnitThatLostItsProgramsGetsTheOpenNotesProgramAndTotalsOnce)
{
    ArchiveNoteOne(folder);
    SaveWorkState(folder.Path(), 1, 7, DeliveryNote{});
    sim::SimulatorOptions forgetful;
    forgetful.LosesPrograms = true;
    StartUnit(forgetful);
    auto workstation = StartWorkstation();
    ASSERT_TRUE(workstation->State().Lot.NoteOpen());
    ASSERT_TRUE(RunUntil(
        *workstation,
        [&] { return ReceivedStartingWith("V08C12").size() == 1 && TransferOver(*workstation); },
        "the totals and the program sent"));
    // A few more polls: the unit holds the programs now, nothing goes out again.
    testing::RunFor(3s, Passes(*workstation));
    workstation->FormClose();

    const auto accounting = ReceivedStartingWith("E");
    ASSERT_EQ(accounting.size(), 4U);
    EXPECT_TRUE(accounting[0].starts_with("E070025"));
    const auto totals = ReceivedStartingWith("V08C");
    ASSERT_EQ(totals.size(), 12U);
    EXPECT_EQ(totals[0], "V08C0100001000\r");
    EXPECT_EQ(totals[11], "V08C1200012000\r");
    EXPECT_EQ(workstation->Production().Accounting().BollaNum, "   1");
}

TEST_F(LotScenario, AResumedNoteIsStillTheLotAfterAnExitAndARestart)
{
    ArchiveNoteOne(folder);
    auto first = StartArchivingInStandby();
    ui.ListAnswers.push_back(0);
    first->Session().RunMenu(MenuItem::LavorazioneRiprendeBolla);
    ASSERT_TRUE(RunUntil(
        *first, [&] { return ReceivedStartingWith("V08C12").size() == 1; }, "the totals sent"));
    ASSERT_TRUE(RunUntil(
        *first, [&] { return TransferOver(*first); }, "the transfer over"));
    first->FineClick();
    first->FormClose();
    first.reset();
    // The work state keeps the resumed note's header and the totals the unit counts for it,
    // which the note's lines gave back to it (the view's kilograms stored as grams).
    const auto lines = SplitLines(folder.Read("lm3.tmp"));
    ASSERT_EQ(lines.size(), 22U);
    EXPECT_EQ(lines[0], "   1");
    EXPECT_EQ(lines[1], "   7");
    EXPECT_EQ(lines[3], "Rossi");
    EXPECT_EQ(lines[9], "    1000");
    EXPECT_EQ(lines[20], "   12000");

    // The unit forgets while the workstation is off; the same note goes back in.
    unit->Model()->LosePrograms();
    unit->Model()->ClearReceivedLines();
    auto second = StartWorkstation();
    EXPECT_TRUE(second->State().Lot.NoteOpen());
    EXPECT_EQ(second->State().Lot.ResumedNote(), 1);
    EXPECT_EQ(second->Production().Accounting().BollaNum, "   1");
    ASSERT_TRUE(RunUntil(
        *second, [&] { return ReceivedStartingWith("V08C12").size() == 1; }, "the totals sent"));
    EXPECT_EQ(ReceivedStartingWith("V08C01"), std::vector<std::string>{"V08C0100001000\r"});
    second->FormClose();
}

// A crash during a lot that continues a note must not turn it into a new note at the lot's end:
// the note taken up is in the work state at once, and the lot's end takes it out again.
TEST_F(LotScenario, ANoteTakenUpIsInTheWorkStateBeforeAnyExit)
{
    ArchiveNoteOne(folder);
    auto workstation = StartArchivingInStandby();
    ui.ListAnswers.push_back(0);
    workstation->Session().RunMenu(MenuItem::LavorazioneRiprendeBolla);
    ASSERT_TRUE(RunUntil(
        *workstation, [&] { return TransferOver(*workstation); }, "the transfer over"));
    const auto resumed = SplitLines(folder.Read("lm3.tmp"));
    ASSERT_EQ(resumed.size(), 22U);
    EXPECT_EQ(resumed[0], "   1");
    EXPECT_EQ(resumed[3], "Rossi");
    EXPECT_EQ(LoadLotHeader(folder.Path()).Description, "Rossi");

    workstation->Session().RunMenu(MenuItem::LavorazioneFinePartita);
    ASSERT_EQ(NoteArchive(folder.Path()).ListNotes().Count, 1) << "the note was rewritten";
    const auto ended = SplitLines(folder.Read("lm3.tmp"));
    ASSERT_EQ(ended.size(), 22U);
    EXPECT_EQ(ended[0], "   0");
    EXPECT_EQ(ended[3], "");
    workstation->FormClose();
}

// The header goes to "dati.tmp" when the operator confirms it, so that a crash before the exit
// keeps it; the end of the lot takes it into the note and leaves an empty header on disk too.
TEST_F(LotScenario, TheLotHeaderIsOnDiskFromItsConfirmationToTheEndOfTheLot)
{
    GradingProgram peaches = Peaches();
    ProgramStore(folder / "programmi.lm3").SaveProgram(7, peaches, false);
    auto workstation = StartArchivingInStandby();
    ui.ListAnswers.push_back(0);
    workstation->Session().RunMenu(MenuItem::LavorazioneProgrammaContabile);
    ASSERT_TRUE(RunUntil(
        *workstation, [&] { return workstation->State().Unit.AccountingProgram() == 7; },
        "accounting program 7 reported"));

    ui.ViewScripts.push_back([](ModalView& view) {
        view.Type("Numero", "12");
        view.Type("Note", "lotto 12");
        return true;
    });
    workstation->Session().RunMenu(MenuItem::LavorazioneDati);
    EXPECT_EQ(LoadLotHeader(folder.Path()).Number, "12");
    EXPECT_EQ(LoadLotHeader(folder.Path()).Note, "lotto 12");

    workstation->Session().RunMenu(MenuItem::LavorazioneFinePartita);
    DeliveryNote stored;
    ASSERT_TRUE(NoteArchive(folder.Path()).ReadNote(1, stored));
    EXPECT_EQ(Trim(stored.Remark), "lotto 12");
    EXPECT_EQ(LoadLotHeader(folder.Path()).Note, "");
    EXPECT_EQ(LoadLotHeader(folder.Path()).Number, "");
    workstation->FormClose();
}

TEST_F(LotScenario, AnExitDuringALotThatContinuesTheTemporaryNoteArchivesNothing)
{
    // The reload compares the restored number with the count of programs in the store.
    for (int number = 1; number <= 7; ++number) {
        GradingProgram peaches = Peaches();
        ProgramStore(folder / "programmi.lm3").SaveProgram(number, peaches, false);
    }
    DeliveryNote temporary;
    temporary.CalibreTotal.fill("500");
    SaveWorkState(folder.Path(), 0, 7, temporary);
    settings = "[custom]\r\nArchiviazione=1\r\n";
    sim::SimulatorOptions forgetful;
    forgetful.LosesPrograms = true;
    StartUnit(forgetful);
    auto workstation = StartWorkstation();
    ASSERT_TRUE(RunUntil(
        *workstation,
        [&] {
            return ReceivedStartingWith("V8C12").size() == 1 &&
                   workstation->State().Unit.AccountingProgram() == 7;
        },
        "the temporary totals and the program sent"));
    ASSERT_TRUE(workstation->State().Lot.NoteOpen());
    ASSERT_EQ(workstation->State().Lot.ResumedNote(), 0);

    workstation->FineClick();
    workstation->FormClose();
    EXPECT_EQ(NoteArchive(folder.Path()).ListNotes().Count, 0);
    EXPECT_TRUE(folder.Read("lm3.tmp").starts_with("   0\r\n   7\r\n"));
}

}  // namespace
}  // namespace ortavel

namespace ortavel {
namespace {

// The work program chosen from the menu puts the accounting frame's speed bar where the
// program's feed speed has it, before the unit reports the program.
TEST_F(LotScenario, AWorkProgramChosenFromTheMenuMovesTheSpeedBar)
{
    GradingProgram peaches = Peaches();
    peaches.FeedSpeed = "60";
    ProgramStore(folder / "programmi.lm3").SaveProgram(7, peaches, false);
    StartUnit();
    auto workstation = StartWorkstation();
    ASSERT_TRUE(RunUntil(
        *workstation, [&] { return InStandby(*workstation); }, "standby"));
    const int before = workstation->Production().Accounting().ScrollBar2;

    ui.ListAnswers.push_back(0);
    workstation->Session().RunMenu(MenuItem::LavorazioneProgrammaLavoro);
    const AccountingFrameModel& frame = workstation->Production().Accounting();
    EXPECT_NE(frame.ScrollBar2, before);
    EXPECT_EQ(frame.ScrollBar2, 255 - 60) << "the editor's feed bar runs the other way";
    workstation->FormClose();
}

// "Modifica P/U" saved: the production display's feed bar takes the editor's feed position at
// once; the unit reports the same program, so nothing else would move it.
TEST_F(LotScenario, TheRunningProgramEditedMovesTheFeedBar)
{
    GradingProgram peaches = Peaches();
    peaches.FeedSpeed = "60";
    ProgramStore(folder / "programmi.lm3").SaveProgram(7, peaches, false);
    settings = "[custom]\r\nvelocita=Y\r\n";
    sim::SimulatorOptions options;
    options.PreloadedProgram = 7;
    StartUnit(options);
    auto workstation = StartWorkstation();
    ASSERT_TRUE(RunUntil(
        *workstation, [&] { return workstation->State().Unit.WorkProgram() == 7; },
        "work program 7 reported"));
    const AccountingFrameModel& frame = workstation->Production().Accounting();
    ASSERT_EQ(frame.ScrollBar2, 60);

    ui.ViewScripts.emplace_back([](ModalView& view) {
        EXPECT_TRUE(view.Type("ScrollBar2", "100"));
        return true;
    });
    workstation->Session().RunMenu(MenuItem::LavorazioneModificaPU);
    EXPECT_EQ(frame.ScrollBar2, 100);
    workstation->FormClose();
}

// A confirmed calibration reaches the configuration the unit is given: a reset afterwards sends
// "C" with the new constants, not the ones the program started with.
TEST_F(LotScenario, AResetAfterACalibrationSendsTheNewConstants)
{
    StartUnit();
    auto workstation = StartWorkstation();
    ASSERT_TRUE(RunUntil(
        *workstation, [&] { return InStandby(*workstation); }, "standby"));
    const std::string before = workstation->Config().ControlUnitConfigString;

    ui.Answers.push_back(true);
    ui.ViewScripts.emplace_back([](ModalView& view) {
        for (const char* field : {"Kappa1", "Kappa2", "Kappa3", "Kappa4"}) {
            view.Type(field, "1234");
        }
        return true;
    });
    workstation->Session().RunMenu(MenuItem::AssistenzaPesoCalibrazione);
    ASSERT_EQ(workstation->Config().LineK[0], 1234);
    ASSERT_TRUE(RunUntil(
        *workstation, [&] { return InStandby(*workstation); }, "standby"));

    unit->Model()->ClearReceivedLines();
    ui.Answers.push_back(true);
    workstation->Session().RunMenu(MenuItem::AssistenzaPesoResetCentralina);
    ASSERT_TRUE(RunUntil(
        *workstation, [&] { return !ReceivedStartingWith("C").empty(); }, "the constants sent"));
    MachineConfig expected = workstation->Config();
    BuildControlUnitConfig(expected);
    EXPECT_NE(expected.ControlUnitConfigString, before);
    EXPECT_EQ(ReceivedStartingWith("C").front(), "C" + expected.ControlUnitConfigString + "\r");
    workstation->FormClose();
}

}  // namespace
}  // namespace ortavel
