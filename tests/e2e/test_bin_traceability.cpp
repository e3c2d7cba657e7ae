// A bin's road through the workstation in this process, driven pass by pass against the
// simulated unit over a pseudo-terminal: its code comes in through the bin code source, the
// unit tips the bin, the trace count runs the unload countdown out and the end of lot stores a
// note whose remark is the bin's code.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "archive/note_archive.h"
#include "archive/program_store.h"
#include "barcode_reader/reader_terminal.h"
#include "control_unit/simulator.h"
#include "support/run_until.h"
#include "support/sample_program.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;

constexpr auto kBinPatience = 30s;

class BinTraceabilityScenario : public ::testing::Test {
protected:
    BinTraceabilityScenario()
    {
        GradingProgram program = testing::NamedProgram("MELE");
        ProgramStore(folder / "programmi.lm3").SaveProgram(1, program, false);

        sim::SimulatorOptions options;
        options.BoardType = 4;  // the bin signal comes with the extended status only
        options.PreloadedProgram = 1;
        options.StandbyBeforeGrading = 200ms;
        options.TraceCountPerPoll = 0;
        unit = std::make_unique<sim::PseudoTerminalServer>(options);
        unit->Start();
        // The reader on COM2, as the auxiliary port.
        folder.Write("ov7.ini", "[piattaforma]\r\ncom1=" + unit->SlavePath() +
                                    "\r\ncom2=" + reader.SlavePath() +
                                    "\r\nindirizzo_risveglio=127.0.0.1\r\n"
                                    "[colore]\r\nip=127.0.0.1\r\n"
                                    "[ov7]\r\ncom=1\r\n[custom]\r\nArchiviazione=1\r\naux=2\r\n");

        WorkstationSetup setup;
        setup.WorkingFolder = folder.Path();
        setup.LockFile = folder / "ortavel.lock";
        setup.Settle = [](std::chrono::milliseconds) {};
        workstation = std::make_unique<Workstation>(ui, setup);
        workstation->FormShow();
    }

    ~BinTraceabilityScenario() override { workstation->FormClose(); }

    // The workstation's timer and idle passes until the condition holds.
    ::testing::AssertionResult RunUntil(const std::function<bool()>& done, std::string_view awaited)
    {
        return testing::RunUntil(done, kBinPatience, awaited, [this] {
            workstation->Watch().Timer1Timer();
            workstation->Watch().IdlePass();
            testing::Rest();
        });
    }

    const TraceabilityList& List() const { return workstation->Tracing().List(); }

    int Notes() { return NoteArchive(folder.Path()).ListNotes().Count; }

    testing::TempFolder folder;
    sim::BarcodeReaderTerminal reader;
    testing::ScriptedUi ui;
    std::unique_ptr<sim::PseudoTerminalServer> unit;
    std::unique_ptr<Workstation> workstation;
};

TEST_F(BinTraceabilityScenario, AnEmptiedBinEndsTheLotWithItsCodeAsTheNotesRemark)
{
    ASSERT_TRUE(RunUntil(
        [this] {
            return workstation->State().Unit.UnitState() == ControlUnitState::Working &&
                   workstation->State().Unit.AccountingProgram() == 1;
        },
        "the unit grading on program 1"));
    ASSERT_TRUE(reader.Send("8001234567890"));
    ASSERT_TRUE(RunUntil([this] { return List().Count() == 1; }, "the code on the list"));
    EXPECT_EQ(workstation->Tracing().View().NumCodeBar, "1");

    unit->Model()->TipBin();
    ASSERT_TRUE(
        RunUntil([this] { return List().Bins[0].Countdown == 1000; }, "the countdown started"))
        << "the signal's fall starts the countdown";
    EXPECT_EQ(Notes(), 0);

    unit->Model()->SetTraceCountPerPoll(400);
    ASSERT_TRUE(RunUntil([this] { return Notes() == 1; }, "the note stored"));
    EXPECT_EQ(List().Count(), 0) << "the end of lot took the code off the list";
    EXPECT_EQ(List().FinishedBin, 0);
    DeliveryNote note;
    ASSERT_TRUE(NoteArchive(folder.Path()).ReadNote(1, note));
    EXPECT_EQ(note.Remark, "8001234567890" + std::string(17, ' ')) << "in its 30 characters";
    EXPECT_EQ(note.ProgramNumber, "01");
    EXPECT_EQ(workstation->Tracing().View().CodiciRintra, std::vector<std::string>{})
        << "the memo is rewritten after the reset";
}

}  // namespace
}  // namespace ortavel
