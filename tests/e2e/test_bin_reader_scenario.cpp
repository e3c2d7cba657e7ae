// The whole program headless with both simulated devices: a bin code read on the auxiliary
// port, the bin tipped by the unit, its unload countdown run out by the trace count, and the end
// of lot that stores the code as the note's remark.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "archive/note_archive.h"
#include "archive/program_store.h"
#include "barcode_reader/reader_terminal.h"
#include "control_unit/simulator.h"
#include "headless_fixture.h"
#include "support/sample_program.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using testing::kPatience;

class BinReaderScenario : public testing::HeadlessFixture {
protected:
    BinReaderScenario()
    {
        GradingProgram program = testing::NamedProgram("MELE");
        ProgramStore(folder / "programmi.lm3").SaveProgram(1, program, false);

        sim::SimulatorOptions options;
        options.BoardType = 4;  // the bin signal comes with the extended status only
        options.PreloadedProgram = 1;
        options.StandbyBeforeGrading = 200ms;
        options.TraceCountPerPoll = 400;
        unit = std::make_unique<sim::PseudoTerminalServer>(options);
        unit->Start();
        // The unit on COM1, the reader on COM2; the colour unit and its wake-up on loopback.
        folder.Write("ov7.ini", "[piattaforma]\r\ncom1=" + unit->SlavePath() +
                                    "\r\ncom2=" + reader.SlavePath() +
                                    "\r\nindirizzo_risveglio=127.0.0.1\r\n"
                                    "[colore]\r\nip=127.0.0.1\r\n"
                                    "[ov7]\r\ncom=1\r\n[custom]\r\nArchiviazione=1\r\naux=2\r\n");
    }

    int Notes() { return NoteArchive(folder.Path()).ListNotes().Count; }

    testing::TempFolder folder;
    sim::BarcodeReaderTerminal reader;
    std::unique_ptr<sim::PseudoTerminalServer> unit;
};

TEST_F(BinReaderScenario, ACodeReadOnTheAuxiliaryPortBecomesTheRemarkOfTheLotItsBinEnds)
{
    auto program = Start(folder);
    ASSERT_TRUE(program->WaitForOutput("PANEL 3 (4)Lav.\n", kPatience)) << program->Output();
    ASSERT_TRUE(reader.Send("8001234567890"));
    // The reader queues the code within its 2-second cycle; a bin tipped before the code is
    // in the list starts nothing, so the unit tips one now and then until the lot has ended.
    // The flag stands for one status reply and the program polls about once a second: a tip
    // every 3 seconds lets the flag fall between two tips.
    const auto noted = [this] { return Notes() > 0; };
    const auto lookNowAndThen = [] { std::this_thread::sleep_for(100ms); };
    const auto tipAndWatch = [&] {
        unit->Model()->TipBin();
        testing::RunUntil(noted, 3s, "the note after a tip", lookNowAndThen);
    };
    EXPECT_TRUE(
        testing::RunUntil(noted, kPatience, "the note of the lot the bin ended", tipAndWatch));
    program->WriteLine("exit");
    ASSERT_EQ(program->WaitForExit(kPatience), 0) << program->Output();

    ASSERT_EQ(Notes(), 1) << program->Output();
    DeliveryNote note;
    ASSERT_TRUE(NoteArchive(folder.Path()).ReadNote(1, note));
    EXPECT_EQ(note.Remark, "8001234567890" + std::string(17, ' '));
}

}  // namespace
}  // namespace ortavel
