// The totals of a lot read from the unit, the counter resets, and the end of a lot turning the
// unit's counters and the lot header into a delivery note.
#include "notes/end_of_lot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archive/note_archive.h"
#include "archive/program_store.h"
#include "base/formats.h"
#include "base/text.h"
#include "config/machine_config.h"
#include "config/platform_settings.h"
#include "notes/lot_totals.h"
#include "notes/note_editor.h"
#include "notes/note_printing.h"
#include "programs/new_program_model.h"
#include "reports/report_fixture.h"
#include "supervision/main_window_model.h"
#include "supervision/production_display.h"
#include "supervision/supervision_state.h"
#include "support/fake_serial_line.h"
#include "support/sample_program.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using ::testing::ElementsAre;
using testing::ScriptedLink;
using testing::TempFolder;

// One fixed clock serves the whole fixture: the notes, the lot start and the printout all take
// this moment, which is why records read "12-12-26" and "09:05".
constexpr LocalDateTime kEndOfLotTime{2026, 12, 12, 9, 5, 0};

// Calibre k holds k * factor grams; exits hold nothing.
std::string TotalsReply(int factor)
{
    std::string reply;
    // There are thirteen calibre fields of eight zero-filled digits, and calibre 13 stays zero.
    // Calibres 1 to 12 therefore add up to 78 × factor, e.g. 78000 for factor 1000.
    for (int calibre = 1; calibre <= 13; ++calibre) {
        reply += ZeroFilledNumber(calibre <= 12 ? calibre * factor : 0, 8);
    }
    // Thirty exit fields follow, then the carriage return that ends the reply.
    for (int exit = 1; exit <= 30; ++exit) {
        reply += ZeroFilledNumber(0, 8);
    }
    return reply + "\r";
}

class LotTest : public ::testing::Test {
protected:
    LotTest()
    {
        // Totals are in grams and archiving is on. The unit counts as having answered, and both
        // followed programs are 7, which stored notes carry as "07".
        config.TotalsInGrams = 1;
        config.ArchivingEnabled = 1;
        state.Unit.RecordReply({});
        state.Unit.FollowWorkProgram(7);
        state.Unit.FollowAccountingProgram(7);
        // The first stored note carries this header, and the end of a lot empties it.
        lotHeader = {
            .Code = "P01", .Description = "Rossi Mario", .Note = "pesche", .Number = "123"};
    }

    // The unit answers the next refreshes with these counters, in order.
    void UnitCounts(std::initializer_list<int> factors)
    {
        for (const int factor : factors) {
            // Each factor queues one answer to the totals request, and later reads consume them in
            // order.
            link.Line->Answer("V02\r", TotalsReply(factor));
        }
    }

    LotTotals& Totals()
    {
        // The objects are built on first use, so a test can change config and state before
        // anything takes references to them.
        Build();
        return *totals;
    }
    LotClosing& Closing()
    {
        Build();
        return *closing;
    }
    std::string Record(int n) const
    {
        const std::string bytes = folder.Read("bolle.dat");
        // Records are fixed-size and 1-based, so record 2 starts at kNoteRecordSize.
        return bytes.substr(static_cast<std::size_t>(n - 1) * kNoteRecordSize, kNoteRecordSize);
    }

    TempFolder folder;
    NoteArchive archive{folder.Path()};
    ScriptedLink link;
    UnitLinkHandle unitLink{&link.Unit};
    testing::ScriptedUi& ui = link.Operator;
    MachineConfig config;
    PlatformSettings platform;
    SupervisionState state;
    MainWindowModel mainWindow;
    GradingProgram held;
    ProgramStore store{folder / "programmi.lm3"};
    ProductionTotals counters;
    ProductionMeasure measure;
    DeliveryNote note;
    LotHeader lotHeader;
    // The injected sleep records here each wait the totals ask for, instead of waiting.
    std::vector<std::chrono::milliseconds> settles;

    // What the totals show and the end of a lot reaches: the production display, and a record
    // of the exports, header changes and printouts.
    class RecordingPorts : public LotTotalsPorts, public LotEndDisplay, public EndOfLotPorts {
    public:
        // Only the production view is forwarded to the real display; the other show calls are
        // dropped.
        void ShowProduction() override { Display->ShowProduction(); }
        void ShowHourlyProduction(const std::string&) override {}
        void ShowCost(const std::string&) override {}
        void ShowNoteNumber(const std::string&) override {}
        void ShowAccountingHeading(const std::string&) override {}
        void ShowProgramName(int) override {}
        void ShowAccountingProgram() override {}
        std::optional<std::string> TakeFinishedBinCode() override { return std::nullopt; }
        void ExportLastNoteOfLot() override { ++Exports; }
        PrintOutcome PrintNote(int registration, const std::optional<ReportCostLines>&,
                               PrintAttendance attendance) override
        {
            Printed.push_back(registration);
            Attendances.push_back(attendance);
            if (WhilePrinting) {
                // exchange clears the hook before running it, so an end of lot started from inside
                // it meets no hook when that end prints.
                std::exchange(WhilePrinting, nullptr)();
            }
            return Printout;
        }
        void LotHeaderChanged() override { ++HeaderChanges; }
        void RewriteTraceabilityMemo() override {}
        void RecordClosedLot(LotEnd end, int noteRecord, const std::string& binCode) override
        {
            Recorded.push_back({end, noteRecord, binCode});
        }

        struct RecordedLot {
            LotEnd End;
            int NoteRecord;
            std::string BinCode;
        };
        std::vector<RecordedLot> Recorded;
        ProductionDisplay* Display = nullptr;
        std::vector<int> Printed;
        std::vector<PrintAttendance> Attendances;
        // By default the page counts as printed with no PDF file; a test sets a file name to see
        // it in the notice.
        PrintOutcome Printout{.Printed = true, .PdfFile = {}};
        // What happens while the page prints: the loop runs on under a question it asks.
        std::function<void()> WhilePrinting;
        int Exports = 0;
        int HeaderChanges = 0;
    };
    RecordingPorts ports;
    // These aliases into the ports let tests read the recordings directly.
    std::vector<int>& printed = ports.Printed;
    int& exports = ports.Exports;
    int& headerChanges = ports.HeaderChanges;

    // Prints the lot in progress on the recording printer, with the company header given.
    void PrintLot()
    {
        Build();
        const CompanyHeader company = {"AZIENDA AGRICOLA", "", "", ""};
        // The printout shares the archive, store and note editor with the closing, and takes the
        // lot header and the display's accounting view.
        NotePrintContext context{ui, archive, store, *noteEditor, config, company, printer};
        LotInProgress lot{state,
                          *totals,
                          measure,
                          lotHeader,
                          display->Accounting(),
                          [] { return kEndOfLotTime; }};
        PrintLotInProgress(context, lot);
    }
    report_tests::RecordingPrinter printer;

private:
    void Build()
    {
        // closing is made last, so once it exists everything else does.
        if (closing) {
            return;
        }
        // The order matters: each object takes references to those made before it, and
        // ports.Display must be set before the totals can show production.
        programEditor = std::make_unique<NewProgramModel>(store, held, config);
        display = std::make_unique<ProductionDisplay>(ui, config, state, mainWindow, *programEditor,
                                                      store, counters);
        display->ClearProduction();
        noteEditor = std::make_unique<NoteEditorModel>(ui, archive, store, note, config);
        const auto clock = [] { return kEndOfLotTime; };
        ports.Display = display.get();
        totals = std::make_unique<LotTotals>(
            state, config, platform, counters, measure, ui, unitLink, clock,
            [this](auto time) { settles.push_back(time); }, ports);
        // The same ports object serves both as the end-of-lot display and as the end-of-lot ports.
        closing =
            std::make_unique<LotClosing>(state, config, ui, *totals, measure, *noteEditor, archive,
                                         lotHeader, display->Accounting(), clock, ports, ports);
    }

    std::unique_ptr<NewProgramModel> programEditor;
    std::unique_ptr<ProductionDisplay> display;
    std::unique_ptr<NoteEditorModel> noteEditor;
    std::unique_ptr<LotTotals> totals;
    std::unique_ptr<LotClosing> closing;
};

// ---- Totals and resets --------------------------------------------------------------------

TEST_F(LotTest, ARefreshAddsUpTheClassesThatAnswer)
{
    config.ColourEnabled = true;
    link.Line->Answer("V02\r", TotalsReply(1000));
    link.Line->Answer("V22\r", TotalsReply(10));
    // Class 2 ("V12") never answers: its counters are not counted.
    link.Line->Answer("V32\r", TotalsReply(1));

    Totals().RefreshTotals();

    // The three answering classes add 78 × 1000 + 78 × 10 + 78 × 1.
    EXPECT_EQ(counters.TotalWeight, 78000 + 780 + 78);
    // Index 2 is the class answering "V22" and index 11 is calibre 12: 12 × 10 = 120 grams.
    EXPECT_EQ(counters.CalibreWeights[2][11], 120);
    EXPECT_EQ(state.Tests.TestScreen(), 0);
    // A refresh also sets the lot's start weight to the overall weight.
    EXPECT_EQ(measure.LotStartWeight, counters.OverallWeight);
}

TEST_F(LotTest, AResetAskedFirstAndRefusedWithTheUnitOff)
{
    Totals().ResetAccountingTotals();  // answered No
    state.Unit.RecordNoReply();
    // This time the operator says yes, but the unit is off, so the reset is refused after the
    // question.
    ui.Answers = {true};
    Totals().ResetWorkTotals();

    EXPECT_THAT(ui.Shown,
                ElementsAre("BEEP", "ASK I totali verranno azzerati, vuoi continuare ?", "BEEP",
                            "ASK I totali verranno azzerati, vuoi continuare ?",
                            "ERROR " + "La centralina è spenta, accenderla per favore!"_cp));
    EXPECT_THAT(ui.AskDefaults, ElementsAre(DefaultAnswer::No, DefaultAnswer::No));
    // Neither reset wrote anything to the line.
    EXPECT_EQ(link.Line->Written(), "");
}

TEST_F(LotTest, AResetZeroesTheCountersBetweenTwoSettlesAndStartsTheMeasureAtOneGram)
{
    UnitCounts({0});
    ui.Answers = {true, true};
    Totals().ResetWorkTotals();
    // The line carries the reset command, then a totals read.
    EXPECT_EQ(link.Line->Written(), "V010\rV02\r");
    EXPECT_THAT(settles,
                ElementsAre(std::chrono::milliseconds(1037), std::chrono::milliseconds(1037)));
    // The measure restarts at one gram and at the clock's minute.
    EXPECT_EQ(measure.LotStartWeight, 1);
    EXPECT_EQ(measure.LotStartTime, MinutesSinceEpoch(kEndOfLotTime));
    EXPECT_EQ(state.Tests.TestScreen(), 0);
}

// ---- End of lot -------------------------------------------------------------------------------

TEST_F(LotTest, TwoEndsOfLotAppendTwoNotesTheSecondWithZeroTotals)
{
    // Five queued answers cover the reads of both ends; after the first end's reset, the second
    // lot's counters are zero.
    UnitCounts({1000, 1000, 0, 0, 0});
    Closing().EndOfLot();
    Closing().EndOfLot();

    EXPECT_EQ(archive.ListNotes().Count, 2);
    const std::string first = Record(1);
    // The record starts with these widths: program 2, date 8, time 5, lot total 8, note number 6,
    // producer code 4, name 20, remark 30. That makes 83 characters before the calibre totals.
    EXPECT_EQ(
        first.substr(0, 83),
        "0712-12-2609:05       0123   P01 Rossi Mario         pesche                        ");
    // Calibre totals start at 83, eight characters each, and calibre k holds k × 1000 here.
    EXPECT_EQ(first.substr(83, 16), "    1000    2000");
    // Offset 171 is calibre 12, and the two eight-character fields after it hold the wastes, zero
    // here.
    EXPECT_EQ(first.substr(171, 24), "   12000       0       0");
    // The counters were reset after the first lot, so the second note starts at zero.
    EXPECT_EQ(Record(2).substr(83, 8), "       0");
    EXPECT_EQ(Record(2).substr(23, 6), "      ") << "the lot header was emptied";
    EXPECT_EQ(headerChanges, 2);
    EXPECT_EQ(exports, 2);
    // The request that resets the unit's counters was sent.
    EXPECT_THAT(link.Line->Written(), ::testing::HasSubstr("V01\r"));
    EXPECT_FALSE(state.Lot.NoteOpen());
    ASSERT_EQ(ports.Recorded.size(), 2u) << "each lot goes to the lot database";
    EXPECT_EQ(ports.Recorded[1].End, LotEnd::ByOperator);
    // The second lot names the archive record it was stored in.
    EXPECT_EQ(ports.Recorded[1].NoteRecord, 2);
}

// Under a question of the printout the loop runs on, and a bin that empties then would end the
// lot again before its counters are reset: its note would repeat this lot's weight.
TEST_F(LotTest, AnEndOfLotStartedWhileAnotherRunsDoesNothing)
{
    config.PrintNoteOnLotEnd = 1;
    UnitCounts({1000, 1000, 0});
    // This runs while the first note is printing. The closing flag must already be set, and the
    // nested countdown end must return without storing.
    ports.WhilePrinting = [this] {
        EXPECT_TRUE(state.Lot.Closing());
        Closing().EndOfLot(LotEnd::ByCountdown);
    };
    Closing().EndOfLot();

    // Only the first end stored and printed a note, and the flag is cleared once it returns.
    EXPECT_EQ(archive.ListNotes().Count, 1);
    EXPECT_THAT(printed, ElementsAre(1));
    EXPECT_FALSE(state.Lot.Closing());
}

TEST_F(LotTest, OnlyTheOperatorsEndOfLotPrintsAsTheOperatorWouldAndTheStatusBarNamesTheNote)
{
    config.PrintNoteOnLotEnd = 1;
    ports.Printout.PdfFile = "/lavoro/stampe/bolla.pdf";
    UnitCounts({1000, 1000, 0, 0, 0});
    Closing().EndOfLot(LotEnd::ByOperator);
    Closing().EndOfLot(LotEnd::ByCountdown);

    // Only the operator's end prints with the operator's attendance; the countdown end prints
    // unattended.
    EXPECT_THAT(ports.Attendances,
                ElementsAre(PrintAttendance::Operator, PrintAttendance::Unattended));
    // Each notice names the archived note and the PDF file of its printout.
    EXPECT_THAT(
        ui.Notices,
        ElementsAre("Bolla n. 1 archiviata; Stampa salvata nel file /lavoro/stampe/bolla.pdf",
                    "Bolla n. 2 archiviata; Stampa salvata nel file /lavoro/stampe/bolla.pdf"));
}

TEST_F(LotTest, WithoutArchivingNothingIsStoredButTheNoteIsPrintedUnderItsNextNumber)
{
    config.ArchivingEnabled = 0;
    config.PrintNoteOnLotEnd = 1;
    UnitCounts({1000, 1000, 0});
    Closing().EndOfLot();

    // With archiving off nothing is written and nothing exported, yet the page still prints as
    // registration 1.
    EXPECT_EQ(archive.ListNotes().Count, 0);
    EXPECT_THAT(printed, ElementsAre(1));
    EXPECT_EQ(exports, 0);
    ASSERT_EQ(ports.Recorded.size(), 1u) << "a lot not archived is still a lot";
    // Its note record is 0 because nothing was archived.
    EXPECT_EQ(ports.Recorded[0].NoteRecord, 0);
}

TEST_F(LotTest, ALotContinuingTheTemporaryNoteAppendsAndLeavesTheArchiveAlone)
{
    DeliveryNote first;
    first.ProducerName = "PRIMA";
    archive.WriteNote(1, first);
    const std::string before = Record(1);
    state.Lot.OpenNote();
    // Resuming note 0 continues an unarchived note, so the end appends a new record instead of
    // rewriting one.
    state.Lot.ResumeNote(0);
    UnitCounts({1000, 1000, 0});
    Closing().EndOfLot();

    EXPECT_EQ(archive.ListNotes().Count, 2);
    // Record 1 is byte for byte as before.
    EXPECT_EQ(Record(1), before);
    EXPECT_EQ(Record(2).substr(83, 8), "    1000");
}

TEST_F(LotTest, ALotContinuingAnArchivedNoteRewritesItAndTheExitKeepsItOpen)
{
    archive.WriteNote(1, DeliveryNote{});
    archive.WriteNote(2, DeliveryNote{});
    state.Lot.OpenNote();
    // Resuming note 1 continues archived record 1.
    state.Lot.ResumeNote(1);
    config.PrintNoteOnLotEnd = 1;
    UnitCounts({1000, 1000});
    // An end at exit rewrites record 1 with the totals. It prints nothing even with printing on,
    // and keeps the note open and the header filled.
    Closing().EndOfLot(LotEnd::AtExit);

    EXPECT_EQ(archive.ListNotes().Count, 2);
    EXPECT_EQ(Record(1).substr(83, 8), "    1000");
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(state.Lot.NoteOpen());
    EXPECT_EQ(state.Lot.ResumedNote(), 1);
    EXPECT_EQ(lotHeader.Code, "P01");
    EXPECT_EQ(exports, 0) << "only a new note goes to the traceability folder";
    ASSERT_EQ(ports.Recorded.size(), 1u);
    EXPECT_EQ(ports.Recorded[0].End, LotEnd::AtExit);
    EXPECT_EQ(ports.Recorded[0].NoteRecord, 1);
}

TEST_F(LotTest, WithNoProgramNothingIsStoredAndTheLotIsNoLongerContinued)
{
    // With no followed program nothing is stored, and the continued note is dropped.
    state.Unit.FollowAccountingProgram(0);
    state.Unit.FollowWorkProgram(0);
    state.Lot.OpenNote();
    state.Lot.ResumeNote(3);
    UnitCounts({1000, 1000});
    Closing().EndOfLot();

    EXPECT_EQ(archive.ListNotes().Count, 0);
    EXPECT_FALSE(state.Lot.NoteOpen());
    EXPECT_EQ(state.Lot.ResumedNote(), 0);
    EXPECT_TRUE(ports.Recorded.empty()) << "no note, no lot to keep";
}

TEST_F(LotTest, AProgramTheNoteCannotNameIsRecordedAsNone)
{
    // 150 does not fit the note's two-character program field, so the record holds "00".
    state.Unit.FollowAccountingProgram(150);
    UnitCounts({1000, 1000, 0});
    Closing().EndOfLot();
    EXPECT_EQ(Record(1).substr(0, 2), "00");
}

TEST_F(LotTest, WithTheUnitOffTheLotStaysOpen)
{
    // With the unit off the end is refused with an error before anything is stored.
    state.Unit.RecordNoReply();
    state.Lot.OpenNote();
    Closing().EndOfLot();
    EXPECT_THAT(ui.Shown,
                ElementsAre("ERROR " + "La centralina è spenta, accenderla per favore!"_cp));
    EXPECT_TRUE(state.Lot.NoteOpen());
    EXPECT_FALSE(folder.Exists("bolle.dat"));
}

// ---- The lot's printout ---------------------------------------------------------------------

TEST_F(LotTest, TheLotInProgressIsPrintedFromTheAccountingViewAndTheLotHeader)
{
    // Program 7 is the one the unit follows, so the printout takes its name and its first grade
    // name.
    GradingProgram peaches = testing::NamedProgram("PESCHE");
    peaches.Grades[0][0].Name = "GROSSE";
    store.SaveProgram(7, peaches, false);
    // A single totals read of factor 1000 puts 1000 g in calibre 1 and 78000 g in the lot.
    UnitCounts({1000});
    PrintLot();

    EXPECT_EQ(printer.Jobs, std::vector<std::string>{"stampa da Lm3"});
    const std::vector<std::string> page = report_tests::TextsOf(printer.Page);
    // Each expected text must appear inside some text of the page, and a failure names the missing
    // one.
    for (const std::string expected :
         {"Registrazione n. : ---", "Bolla Ritiro n. :    123", "Codice      : P01", "GROSSE",
          "    1000 gr", "   78000 gr", "Produzione oraria =    0 ql/h",
          " 12/12/2026   09:05:00 "}) {
        EXPECT_TRUE(std::any_of(page.begin(), page.end(), [&](const std::string& text) {
            return text.find(expected) != std::string::npos;
        })) << expected;
    }
    // Panel 2 of the status bar shows the print progress.
    EXPECT_EQ(ui.Panels[2], "Stampa Bolla 100 %");
    EXPECT_EQ(archive.ListNotes().Count, 0) << "a printout stores nothing";
}

}  // namespace
}  // namespace ortavel
