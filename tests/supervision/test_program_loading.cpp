/*
 * Exercises ProgramLoading, which turns saved grading programs and notes into text lines and sends
 * them to the unit one line per TransferStep call. The ProgramLoadingTest fixture saves sample
 * programs into a ProgramStore in a temporary folder, builds the editor model and the loader
 * lazily, and drives them through a scripted serial link whose echo settings decide whether a line
 * is accepted. RunTransfer keeps calling TransferStep until the download ends and collects what
 * each pass wrote, so each test can check the order of line kinds by their first letter, along
 * with the progress panel, the recorded events and the supervision state. The stub's hooks replace
 * the work state, the note archive, the colour program and the view calls, and each test sets only
 * the ones it needs.
 */
#include "supervision/program_loading.h"
#include "supervision/program_loading_stub.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "archive/program_store.h"
#include "base/formats.h"
#include "base/text.h"
#include "config/machine_config.h"
#include "programs/new_program_model.h"
#include "supervision/supervision_state.h"
#include "support/fake_serial_line.h"
#include "support/recording_events.h"
#include "support/temp_folder.h"
#include "support/unit_answers.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using testing::Echo;
using ::testing::ElementsAre;
using testing::kLogStamp;
using testing::ScriptedLink;
using testing::TempFolder;

// Limits differ per class and boundary, exits per class and column, so a value taken from the
// wrong field shows. The base class starts at 15 grams.
GradingProgram SampleProgram(std::string name)
{
    // Each number below is unique to its class, row and column, so an expected line shows exactly
    // which stored field ended up in which position.
    GradingProgram program;
    program.Name = std::move(name);
    // Four class names, one per variant; variant 0 is the base class, and the colour classes come
    // after it.
    program.ClassName = {"BASE", "ROSSE", "GIALLE", "VERDI"};
    for (std::size_t variant = 0; variant < kClassVariants; ++variant) {
        for (std::size_t limit = 0; limit < kLimitCount; ++limit) {
            // For variant 1, limit 2 this gives 15 + 20 + 100 = 135, stored right aligned in three
            // characters. The stored text is what the loader reads back from the store, not the
            // unit's field format.
            program.Limit[variant][limit] =
                RightAlignedNumber(static_cast<long long>(15 + 10 * limit + 100 * variant), 3);
        }
        for (std::size_t row = 0; row < kCalibreCount; ++row) {
            Calibre& calibre = program.Grades[variant][row];
            calibre.Name = "C" + std::to_string(row + 1);
            for (std::size_t exit = 0; exit < kExitsPerCalibre; ++exit) {
                // Exit numbers count up across classes: variant 2, exit 0 is 2*4 + 0 + 1 = 9,
                // stored as "09". Every row of a class carries the same exits.
                calibre.Exits[exit] =
                    ZeroFilledNumber(static_cast<long long>(variant * 4 + exit + 1), 2);
            }
        }
    }
    // Pack fields are the same for every row; the download tests here do not look at them.
    for (std::size_t row = 0; row < kCalibreCount; ++row) {
        program.PackWeight[row] = "000000";
        program.PackCount[row] = "000000";
        program.PackType[row] = "Peso";
    }
    program.GraderSpeed = "80";
    program.FeedSpeed = "200";
    return program;
}

// Members are declared in construction order: the store needs the folder, the loader needs the
// link, the state and the stub, and the two unique pointers are filled in only by Loading().
class ProgramLoadingTest : public ::testing::Test {
protected:
    ProgramLoadingTest()
    {
        // The answer "1" puts the unit in its initialised state; UnitNotInitialisedGetsNothing
        // swaps in "0" to get the opposite.
        testing::UnitAnswersInState(state.Unit, "1");
        // The unit reports program 3 for both menus, so a test can tell whether the loader wrote
        // its request into the state or left the unit's report in place.
        state.Unit.FollowWorkProgram(3);
        state.Unit.FollowAccountingProgram(3);
    }

    // Saving goes through the store using the current colour setting, so a test that enables
    // colour must set it before calling Save.
    void Save(int number, const std::string& name)
    {
        GradingProgram program = SampleProgram(name);
        store.SaveProgram(number, program, config.ColourEnabled);
    }

    // Built on first use, so that a test sets the configuration first.
    ProgramLoading& Loading()
    {
        if (!loading) {
            editor = std::make_unique<NewProgramModel>(store, held, config);
            loading =
                std::make_unique<ProgramLoading>(state, config, *editor, store, link.Operator,
                                                 unitLink, extensions.Parts(link.Log), recorded);
        }
        return *loading;
    }

    // All bytes the loader has sent so far; tests compare sizes before and after a step to isolate
    // a single pass.
    std::string Written() const { return link.Line->Written(); }

    // Program 7 from the work menu, one line of its download, then program 8 from the
    // accounting menu while the download runs.
    void ChooseAccountingDuringTheWorkDownload()
    {
        Save(7, "MELE");
        Save(8, "NOCI");
        // The list shows the saved programs in number order, so answer 0 picks program 7 and
        // answer 1 picks program 8, one answer for each menu.
        link.Operator.ListAnswers = {0, 1};
        Loading().ProgrammaLavoro();
        Loading().TransferStep();
        Loading().ProgrammaContabile();
    }

    // Runs the download to its end; what each pass wrote (without the carriage return).
    std::vector<std::string> RunTransfer()
    {
        std::vector<std::string> passes;
        // The cap of 100 passes stops a download that never ends from hanging the test; every
        // download here needs far fewer.
        for (int pass = 0; pass < 100 && Loading().TransferRunning(); ++pass) {
            const std::size_t before = Written().size();
            Loading().TransferStep();
            // Only what this pass added is kept. An empty result means the pass sent nothing,
            // which Letters shows as '-'.
            std::string line = Written().substr(before);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            passes.push_back(line);
            // Panel 2 holds the transfer progress text, captured after every pass so that tests
            // can index it by pass.
            panels.push_back(link.Operator.Panels[2]);
        }
        return passes;
    }

    TempFolder folder;
    ScriptedLink link;
    // The handle points at the scripted unit side of the link; a default handle has no link at
    // all, as in WithoutALinkTheDownloadRunsItsCourseSendingNothing.
    UnitLinkHandle unitLink{&link.Unit};
    MachineConfig config;
    GradingProgram held;
    ProgramStore store{folder / "programmi.lm3"};
    SupervisionState state;
    testing::ProgramLoadingStub extensions;
    testing::RecordingEvents recorded;
    std::unique_ptr<NewProgramModel> editor;
    std::unique_ptr<ProgramLoading> loading;
    std::vector<std::string> panels;
};

// Reduces a download to one letter per pass, for example "FFFFGGGG...-" for work lines, then exit
// lines, then a pass that sent nothing.
std::string Letters(const std::vector<std::string>& passes)
{
    std::string letters;
    for (const std::string& pass : passes) {
        letters += pass.empty() ? '-' : pass.front();
    }
    return letters;
}

// ---- Lines ----------------------------------------------------------------------------------

struct LimitCase {
    std::string text;
    int multiplier;
    std::string field;
};

// A multiplier of 0 takes the text as it is; any other value divides it first. For example "100"
// with 5 gives 20, written "020", and "9999" with 2 gives 4999, of which only "499" fits. Text
// that is not a number, or is empty or blank, becomes "000".
TEST(ProgramLineLimitTest, TakesThreeCharactersOrTheQuotientZeroFilled)
{
    const LimitCase cases[] = {
        {" 15", 0, "015"},  {"1234", 1, "123"}, {"100", 5, "020"}, {"0100", 5, "020"},
        {"9999", 2, "499"}, {"12.5", 5, "250"}, {"abc", 5, "000"}, {"", 5, "000"},
        {"   ", 0, "000"},  {"7", 0, "007"},
    };
    for (const LimitCase& c : cases) {
        EXPECT_EQ(ProgramLineLimit(c.text, c.multiplier), c.field)
            << "'" << c.text << "' / " << c.multiplier;
    }
}

TEST(TemporaryNoteLineTest, RightAlignsTheTotalAndDividesByTheMultiplier)
{
    // "8C", the calibre in two digits, then the total right aligned in eight characters; a
    // multiplier of 0 leaves the total unchanged.
    EXPECT_EQ(TemporaryNoteLine(4, "    4321", 0), "8C04    4321");
    // 4321 / 2 is 2160 with integer division, so the half is dropped.
    EXPECT_EQ(TemporaryNoteLine(12, "    4321", 2), "8C12    2160");
    EXPECT_EQ(TemporaryNoteLine(1, "3.5", 5), "8C01     700");
    EXPECT_EQ(TemporaryNoteLine(1, "x", 5), "8C01       0");
}

TEST_F(ProgramLoadingTest, WorkProgramSevenBuildsItsWorkAndExitLines)
{
    Save(7, "MELE");
    Loading().LoadWorkProgramIntoUnit(7);

    const DownloadLines& lines = Loading().Lines();
    // "07" is the program, "0" the base class, then the thirteen limits 15, 25 ... 135, each
    // zero-filled to three digits.
    EXPECT_EQ(lines.Work[0], "070015025035045055065075085095105115125135");
    // Without colour the colour classes hold no limits.
    EXPECT_EQ(lines.Work[1], "071" + std::string(39, '0'));
    EXPECT_EQ(lines.Work[2].substr(0, 3), "072");
    EXPECT_EQ(lines.Work[3].substr(0, 3), "073");
    // There is one exit line per calibre; each begins with its calibre number in two digits.
    for (int calibre = 1; calibre <= kCalibreCount; ++calibre) {
        const std::string& line = lines.Exit[static_cast<std::size_t>(calibre - 1)];
        EXPECT_EQ(line.substr(0, 2), ZeroFilledNumber(calibre, 2));
        // Without colour: the base exits a..d, then e..l (class 1's exits, class 2's first
        // two), then six unused exits.
        EXPECT_EQ(line.substr(2), "01020304050607080910" + std::string(12, '0'));
    }
    EXPECT_EQ(state.Unit.WorkProgram(), 3) << "follows the unit's report, not the request";
}

TEST_F(ProgramLoadingTest, WithColourTheExitLinesCarryTheFourClasses)
{
    config.ColourEnabled = true;
    Save(2, "PERE");
    Loading().LoadWorkProgramIntoUnit(2);
    // With colour, calibre 5 carries all sixteen exits, 01 to 16: four for each of the four
    // classes.
    EXPECT_EQ(Loading().Lines().Exit[4], "0501020304050607080910111213141516");
    // Class 1 limits begin at 115, since the sample adds 100 per class.
    EXPECT_EQ(Loading().Lines().Work[1], "021115125135145155165175185195205215225235");
    EXPECT_EQ(Loading().Lines().Work[3].substr(0, 6), "023315");
}

TEST_F(ProgramLoadingTest, MinimumWeightRaisesOnlyTheAccountingLinesFirstLimit)
{
    config.ColourEnabled = true;
    Save(7, "MELE");
    config.MinimumWeight = 25;
    // The minimum weight is set after saving, so the stored limits still start at 15 and only the
    // lines built at load time can reflect it.
    Loading().LoadWorkProgramIntoUnit(7);
    Loading().LoadAccountingProgramIntoUnit(7);
    RunTransfer();  // the work download first: the accounting request waits for none

    // The first accounting request arrived while the work download was running and changed
    // nothing, so the lines are built again now that it has ended.
    Loading().LoadAccountingProgramIntoUnit(7);
    const DownloadLines& lines = Loading().Lines();
    EXPECT_EQ(lines.Work[0].substr(3, 6), "015025");
    // The base class's first limit of 15 is raised to the minimum of 25; its second limit, 25,
    // already meets the minimum.
    EXPECT_EQ(lines.Accounting[0].substr(0, 9), "070025025");
    EXPECT_EQ(lines.Accounting[1].substr(0, 6), "071115") << "above the minimum: unchanged";
}

TEST_F(ProgramLoadingTest, MultiplierDividesTheShownWeights)
{
    config.WeightMultiplier = 5;
    Save(1, "KIWI");
    Loading().LoadWorkProgramIntoUnit(1);
    // The editor shows the stored 15 as 75 and 25 as 125; the unit gets them divided back.
    EXPECT_EQ(Loading().Lines().Work[0].substr(0, 9), "010015025");
}

// ---- The download ---------------------------------------------------------------------------

TEST_F(ProgramLoadingTest, WorkDownloadSendsOneLinePerPass)
{
    Save(7, "MELE");
    Loading().LoadWorkProgramIntoUnit(7);
    const std::vector<std::string> passes = RunTransfer();

    // Four work lines, twelve exit lines, then one pass that sends nothing, after which the
    // transfer counts as ended.
    EXPECT_EQ(Letters(passes), "FFFFGGGGGGGGGGGG-");
    // Each line goes out prefixed by its kind letter; RunTransfer has already removed the trailing
    // carriage return.
    EXPECT_EQ(passes[0], "F" + Loading().Lines().Work[0]);
    EXPECT_EQ(passes[15], "G" + Loading().Lines().Exit[11]);
    EXPECT_EQ(panels.front(), "Trasf.  Programma Lm3 =   6 %");
    EXPECT_EQ(panels.back(), "Trasf.  Programma Lm3 =  96 %");
    EXPECT_EQ(Loading().Transfer().Kind, kNoTransfer);
    EXPECT_THAT(recorded.Lines, ElementsAre("caricamento info Caricato nella centralina: programma "
                                            "di lavoro 7"));
}

// The unit stops echoing from the second line on; the operator answers No to the retry question.
TEST_F(ProgramLoadingTest, ALineGivenUpEndsTheWholeDownload)
{
    // Each case pairs a load method, called through a member pointer, with the lot field that
    // should record the abandoned program and the panel text shown afterwards.
    struct Case {
        const char* name;
        void (ProgramLoading::*load)(int);
        int workGivenUp;
        int accountingGivenUp;
        const char* panel;
    };
    const Case cases[] = {
        {"work", &ProgramLoading::LoadWorkProgramIntoUnit, 7, 0, "Trasf.  Programma interrotto"},
        {"accounting", &ProgramLoading::LoadAccountingProgramIntoUnit, 0, 7,
         "Trasf.  Programma Contabile interrotto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new loader per case, and both abandoned programs cleared, so the first case leaves
        // nothing behind for the second.
        loading.reset();
        link.Operator.Shown.clear();
        state.Lot.ForgetAbandonedWorkProgram();
        state.Lot.ForgetAbandonedAccountingProgram();
        Save(7, "MELE");
        (Loading().*c.load)(7);
        Loading().TransferStep();
        // The first line was echoed and accepted; from here on the unit echoes nothing, so the
        // second line never gets its confirmation.
        link.Line->DefaultEcho = Echo::Nothing();
        link.Line->CarriageReturnEcho = Echo::Nothing();
        const std::size_t before = Written().size();
        Loading().TransferStep();
        link.Line->DefaultEcho = Echo::Same();
        link.Line->CarriageReturnEcho = Echo::Same();

        EXPECT_FALSE(Loading().TransferRunning());
        // Exactly one retry question is asked before the download is abandoned.
        EXPECT_EQ(std::count_if(link.Operator.Shown.begin(), link.Operator.Shown.end(),
                                [](const std::string& s) { return s.starts_with("ASK "); }),
                  1);
        EXPECT_EQ(link.Operator.Panels[2], c.panel);
        // Only the kind that was abandoned records program 7; the other kind stays at 0.
        EXPECT_EQ(state.Lot.AbandonedWorkProgram(), c.workGivenUp);
        EXPECT_EQ(state.Lot.AbandonedAccountingProgram(), c.accountingGivenUp);
        ASSERT_FALSE(recorded.Lines.empty());
        EXPECT_THAT(recorded.Lines.back(), ::testing::StartsWith("caricamento avviso Caricamento "
                                                                 "interrotto: programma"));
        const std::size_t afterGivingUp = Written().size();
        Loading().TransferStep();
        EXPECT_EQ(Written().size(), afterGivingUp) << "nothing more goes out";
        // The unanswered line itself was sent during the failing step.
        EXPECT_GT(afterGivingUp, before);

        // A new download of the same kind lets the unit's report be followed again.
        (Loading().*c.load)(7);
        EXPECT_EQ(state.Lot.AbandonedWorkProgram(), 0);
        EXPECT_EQ(state.Lot.AbandonedAccountingProgram(), 0);
        RunTransfer();
    }
}

TEST_F(ProgramLoadingTest, AccountingDownloadSendsTheFourAccountingLines)
{
    Save(7, "MELE");
    Loading().LoadAccountingProgramIntoUnit(7);
    const std::vector<std::string> passes = RunTransfer();

    // Only four accounting lines; unlike the work download, no empty final pass follows.
    EXPECT_EQ(Letters(passes), "EEEE");
    EXPECT_EQ(passes[3], "E" + Loading().Lines().Accounting[3]);
    EXPECT_EQ(panels.back(), "Trasf.  Programma Contabile Lm3 =  80 %");
}

TEST_F(ProgramLoadingTest, BothProgramsGoAccountingFirstThenWork)
{
    Save(7, "MELE");
    Loading().LoadBothProgramsIntoUnit(7);
    const std::vector<std::string> passes = RunTransfer();

    // The accounting lines come first, then the work download with its exit lines and its empty
    // final pass.
    EXPECT_EQ(Letters(passes), "EEEEFFFFGGGGGGGGGGGG-");
    EXPECT_THAT(recorded.Lines, ElementsAre("caricamento info Caricato nella centralina: programma "
                                            "7 come programma di lavoro e contabile"));
    EXPECT_EQ(panels[3], "Trasf.  Programma Contabile Lm3 =  -5 %");
    EXPECT_EQ(panels.back(), "Trasf.  Programma Lm3 =  91 %");
}

TEST_F(ProgramLoadingTest, TemporaryNoteSendsAccountingThenNoteLines)
{
    Save(4, "ARANCE");
    int costRestarts = 0;
    std::vector<std::string> noteNumbers;
    // The restored work state names program 4, and each calibre total is 100 times the calibre
    // number, right aligned in eight characters: calibre 12 gets 1200.
    extensions.ReadWorkStateWith = [](WorkStateRestored& workState) {
        workState.PendingProgram = 4;
        for (std::size_t calibre = 0; calibre < kNoteCalibreCount; ++calibre) {
            workState.Note.CalibreTotal[calibre] =
                RightAlignedNumber(static_cast<long long>(100 * (calibre + 1)), 8);
        }
    };
    extensions.RestartCostMeasureWith = [&] { ++costRestarts; };
    extensions.ShowNoteNumberWith = [&](std::string_view text) { noteNumbers.emplace_back(text); };

    // Note 0 asks for the temporary note, which has no archive number, so the number shown is
    // empty.
    Loading().LoadNoteIntoUnit(0);
    EXPECT_EQ(state.Unit.AccountingProgram(), 0) << "the unit reports it once the lines are in";
    EXPECT_TRUE(state.Lot.NoteOpen());
    EXPECT_EQ(state.Lot.ResumedNote(), 0);
    EXPECT_THAT(noteNumbers, ElementsAre(""));

    const std::vector<std::string> passes = RunTransfer();
    // One empty pass, four accounting lines, twelve note lines from calibres 1 to 12, then three
    // empty passes before the transfer ends.
    EXPECT_EQ(Letters(passes), "-EEEEVVVVVVVVVVVV---");
    EXPECT_EQ(panels[0], "Trasf.  Programma Contabile Lm3 =  20 %");
    EXPECT_EQ(passes[1], "E" + Loading().Lines().Accounting[0]);
    EXPECT_EQ(Loading().Lines().Accounting[0].substr(0, 3), "040");
    // Calibre 1's total of 100 with no multiplier, built by TemporaryNoteLine.
    EXPECT_EQ(passes[5], "V8C01     100");
    EXPECT_EQ(passes[16], "V8C12    1200");
    EXPECT_EQ(panels[18], "Trasf.  Bolla Lm3 =  96 %");
    EXPECT_EQ(panels.back(), "Trasf.  Bolla Lm3 =   0 %");
    EXPECT_EQ(costRestarts, 1);
}

TEST_F(ProgramLoadingTest, ArchivedNoteUsesTheStagedLinesAndShowsItsNumber)
{
    Save(2, "PERE");
    std::vector<std::string> noteNumbers;
    // For an archived note the editor stages the note lines directly; the loader sends them as
    // they are instead of building them from totals.
    extensions.LoadNoteIntoEditorWith = [](int note, ResumedNoteLines& resumed) {
        for (std::size_t calibre = 0; calibre < kNoteCalibreCount; ++calibre) {
            resumed.NoteLines[calibre] = "08C" +
                                         ZeroFilledNumber(static_cast<long long>(calibre + 1), 2) +
                                         ZeroFilledNumber(note, 8);
        }
        resumed.Program = 2;
        return true;
    };
    extensions.ShowNoteNumberWith = [&](std::string_view text) { noteNumbers.emplace_back(text); };

    Loading().LoadNoteIntoUnit(3);
    // The archive number is shown right aligned in four characters.
    EXPECT_THAT(noteNumbers, ElementsAre("   3"));
    EXPECT_EQ(state.Lot.ResumedNote(), 3);
    EXPECT_EQ(Loading().Lines().Accounting[0].substr(0, 3), "020");

    const std::vector<std::string> passes = RunTransfer();
    // The first note line after the four accounting lines is the staged text, unchanged.
    EXPECT_EQ(passes[5], "V08C0100000003");
}

TEST_F(ProgramLoadingTest, NoNewDownloadStartsWhileOneRuns)
{
    Save(7, "MELE");
    Save(8, "NOCI");
    Loading().LoadWorkProgramIntoUnit(7);
    Loading().TransferStep();
    // The lines are copied here so that the later requests can be compared against them.
    const DownloadLines linesBefore = Loading().Lines();

    Loading().LoadAccountingProgramIntoUnit(8);
    Loading().LoadWorkProgramIntoUnit(8);

    // The running work download is still at its work lines, and its index has not moved.
    EXPECT_EQ(Loading().Transfer().Step, kWorkLinesStep);
    EXPECT_EQ(Loading().Transfer().Index, 2);
    EXPECT_EQ(Loading().Lines().Work, linesBefore.Work) << "the running download is not mixed";
    // Three work lines remain, so the first one sent before the requests was not repeated.
    EXPECT_EQ(Letters(RunTransfer()), "FFFGGGGGGGGGGGG-");
}

TEST_F(ProgramLoadingTest, NoteRequestDuringADownloadOnlyMovesItsIndex)
{
    Save(7, "MELE");
    Loading().LoadWorkProgramIntoUnit(7);
    Loading().TransferStep();
    Loading().TransferStep();
    Loading().TransferStep();

    // A note requested mid-download opens the note in the lot state but does not replace the
    // running program transfer.
    Loading().LoadNoteIntoUnit(0);
    EXPECT_EQ(Loading().Transfer().Kind, kProgramTransfer);
    EXPECT_EQ(Loading().Transfer().Index, 2);
    EXPECT_TRUE(state.Lot.NoteOpen());
}

TEST_F(ProgramLoadingTest, UnitNotInitialisedGetsNothing)
{
    Save(7, "MELE");
    // "0" puts the unit in its uninitialised state; the loader still builds the lines, but it
    // sends nothing and starts no transfer.
    testing::UnitAnswersInState(state.Unit, "0");
    Loading().LoadWorkProgramIntoUnit(7);
    Loading().LoadAccountingProgramIntoUnit(7);

    EXPECT_FALSE(Loading().TransferRunning());
    EXPECT_EQ(Loading().Lines().Work[0].substr(0, 3), "070") << "the lines are ready for later";
    EXPECT_EQ(Written(), "");
}

TEST_F(ProgramLoadingTest, WithoutALinkTheDownloadRunsItsCourseSendingNothing)
{
    Save(7, "MELE");
    editor = std::make_unique<NewProgramModel>(store, held, config);
    // A default handle has no link. The loader is built directly here, not through Loading(), so
    // it uses this handle.
    const UnitLinkHandle noLink;
    ProgramLoading unlinked(state, config, *editor, store, link.Operator, noLink,
                            extensions.Parts(link.Log), recorded);
    unlinked.LoadAccountingProgramIntoUnit(7);
    // Four passes, one for each accounting line, are enough for the download to end without a
    // link.
    for (int pass = 0; pass < 4; ++pass) {
        unlinked.TransferStep();
    }
    EXPECT_FALSE(unlinked.TransferRunning());
    EXPECT_EQ(Written(), "");
}

TEST_F(ProgramLoadingTest, ColourProgramGoesWithTheWorkProgramWhenColourIsOn)
{
    Save(7, "MELE");
    std::vector<int> slots;
    extensions.SendColourProgramWith = [&](int slot) { slots.push_back(slot); };
    Loading().LoadWorkProgramIntoUnit(7);
    // Colour is off, so no colour program is sent.
    EXPECT_TRUE(slots.empty());

    // Colour is switched on only after a download has already started, and that download must end
    // first, because no new download starts while one runs.
    config.ColourEnabled = true;
    RunTransfer();
    Loading().LoadWorkProgramIntoUnit(7);
    EXPECT_THAT(slots, ElementsAre(1));
}

// ---- Menus ----------------------------------------------------------------------------------

TEST_F(ProgramLoadingTest, MenusRefuseWhileTheUnitIsOff)
{
    // With no reply from the unit it counts as switched off, so each menu shows the same refusal
    // and opens no list.
    state.Unit.RecordNoReply();
    Loading().ProgrammaLavoro();
    Loading().ProgrammaContabile();
    const std::string refusal = "ERROR " + "La centralina è spenta, accenderla per favore!"_cp;
    EXPECT_THAT(link.Operator.Shown, ElementsAre(refusal, refusal));
    EXPECT_FALSE(Loading().TransferRunning());
}

TEST_F(ProgramLoadingTest, WorkMenuLoadsTheChosenProgramAndShowsTheWorkView)
{
    Save(2, "PERE");
    Save(7, "MELE");
    std::vector<int> frames;
    std::vector<int> barPositions;
    // Frame 1 is reported as visible, so the work menu must switch to frame 2 to show the work
    // view.
    extensions.VisibleFrameWith = [] { return 1; };
    extensions.SwitchToFrameWith = [&](int frame) { frames.push_back(frame); };
    extensions.MoveSpeedBarWith = [&](int position) { barPositions.push_back(position); };
    // Programs 2 and 7 are listed in that order, so answer 1 picks program 7.
    link.Operator.ListAnswers.push_back(1);

    Loading().ProgrammaLavoro();

    EXPECT_THAT(link.Operator.Shown, ElementsAre("LIST  Caricamento Programma Lavoro"));
    EXPECT_EQ(Loading().Lines().Work[0].substr(0, 3), "070");
    EXPECT_EQ(Loading().Transfer().Step, kWorkLinesStep);
    // The feed speed bar is moved to 255 minus the editor's feed speed position.
    EXPECT_THAT(barPositions, ElementsAre(255 - editor->FeedSpeed().Position));
    EXPECT_THAT(frames, ElementsAre(2));
}

// The everyday sequence: the work program, then at once the accounting program. The second
// choice waits for the first download and then goes whole, starting on its last pass.
TEST_F(ProgramLoadingTest, AProgramChosenDuringADownloadGoesWhenItEnds)
{
    ChooseAccountingDuringTheWorkDownload();

    const std::string passes = Letters(RunTransfer());
    // The F sent during ChooseAccountingDuringTheWorkDownload is not counted here, which leaves
    // three F passes.
    EXPECT_EQ(passes, "FFFGGGGGGGGGGGG-EEEE") << "work download untouched, then the accounting one";
    EXPECT_EQ(Loading().Lines().AccountingProgram, 8);
    EXPECT_EQ(Loading().Lines().Accounting[0].substr(0, 2), "08");
}

// The unit stops echoing during the work download and the operator gives it up: the accounting
// program chosen meanwhile does not go either, the unit having taken nothing.
TEST_F(ProgramLoadingTest, AChoiceWaitingForADownloadGivenUpIsDropped)
{
    ChooseAccountingDuringTheWorkDownload();
    // The next work line gets no echo, and the retry question is answered No, so the download is
    // given up at this step.
    link.Line->DefaultEcho = Echo::Nothing();
    link.Line->CarriageReturnEcho = Echo::Nothing();
    Loading().TransferStep();
    link.Line->DefaultEcho = Echo::Same();
    link.Line->CarriageReturnEcho = Echo::Same();

    ASSERT_FALSE(Loading().TransferRunning());
    const std::size_t afterGivingUp = Written().size();
    Loading().TransferStep();
    EXPECT_EQ(Written().size(), afterGivingUp) << "nothing more goes out";
    // The waiting accounting choice never produced its lines, so the lines still do not name
    // program 8.
    EXPECT_NE(Loading().Lines().AccountingProgram, 8);
}

TEST_F(ProgramLoadingTest, AccountingMenuCancelledStartsNothing)
{
    Save(2, "PERE");
    std::vector<int> frames;
    extensions.VisibleFrameWith = [] { return 1; };
    extensions.SwitchToFrameWith = [&](int frame) { frames.push_back(frame); };

    // No list answer is queued, so the list is cancelled.
    Loading().ProgrammaContabile();

    EXPECT_THAT(link.Operator.Shown, ElementsAre("LIST  Caricamento Programma Contabile"));
    EXPECT_FALSE(Loading().TransferRunning());
    EXPECT_TRUE(frames.empty()) << "the accounting view is already visible";
}

TEST_F(ProgramLoadingTest, ResumeIsRefusedWithoutArchiving)
{
    // Archiving is off by default in the configuration, so resuming a note is refused before any
    // list is shown.
    Loading().RiprendeBolla();
    EXPECT_THAT(link.Operator.Shown,
                ElementsAre("INFO Archiviazione non abilitata, operazione non consentita!"));
}

TEST_F(ProgramLoadingTest, ResumeLogsAndLoadsTheChosenNoteThenKeepsItsHeader)
{
    // Archiving must be enabled before the loader is first used.
    config.ArchivingEnabled = 1;
    std::vector<std::string> events;
    extensions.NoteListWith = [] {
        ListSelection list;
        list.Caption = "Lista Bolle";
        list.Rows = {"1", "2"};
        return list;
    };
    Save(4, "MELE");
    extensions.LoadNoteIntoEditorWith = [&](int note, ResumedNoteLines& resumed) {
        // What the log holds by the time the note loads.
        const std::string logged = link.Logged();
        // The log stamp prefix is removed; the std::min keeps substr in range if the log is
        // shorter than the stamp.
        events.push_back(logged.substr(std::min(logged.size(), kLogStamp.size())));
        events.push_back("note " + std::to_string(note));
        resumed.Program = 4;
        return true;
    };
    extensions.KeepLotHeaderWith = [&] { events.emplace_back("header"); };
    // Answer 1 picks the second row, "2", so note 2 is loaded.
    link.Operator.ListAnswers.push_back(1);

    Loading().RiprendeBolla();

    EXPECT_THAT(link.Operator.Shown, ElementsAre("LIST Lista Bolle"));
    // The reload is logged before the note loads, and the lot header is kept only after the note
    // has loaded successfully.
    EXPECT_THAT(events, ElementsAre("Reload bolla da operatore\r\n", "note 2", "header"));
    EXPECT_EQ(state.Lot.ResumedNote(), 2);
    EXPECT_TRUE(state.Lot.NoteOpen());
    EXPECT_TRUE(Loading().TransferRunning());
}

// A note the editor could not load, and one that names no program (its field is no number, or
// no program is left to choose), are not resumed: nothing goes to the unit.
TEST_F(ProgramLoadingTest, ANoteThatCannotBeLoadedIsNotResumed)
{
    struct Case {
        bool loaded;
        std::vector<std::string> shown;
    };
    // The list has no caption, so only "LIST " is shown. In the second case the note loads but its
    // Program is never set, so the error is shown.
    const Case cases[] = {
        {false, {"LIST "}},
        {true,
         {"LIST ",
          "ERROR La bolla 1 non indica un programma: non può essere caricata nella centralina."_cp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        // A new loader per case, with fresh hooks, so the first case's list answer and state
        // cannot affect the second.
        loading.reset();
        link.Operator.Shown.clear();
        config.ArchivingEnabled = 1;
        bool headerKept = false;
        extensions.NoteListWith = [] {
            ListSelection list;
            list.Rows = {"1"};
            return list;
        };
        extensions.LoadNoteIntoEditorWith = [&](int, ResumedNoteLines&) { return c.loaded; };
        extensions.KeepLotHeaderWith = [&] { headerKept = true; };
        // Answer 0 picks the only row, note 1.
        link.Operator.ListAnswers.push_back(0);
        const std::size_t written = Written().size();

        Loading().RiprendeBolla();

        EXPECT_EQ(link.Operator.Shown, c.shown);
        EXPECT_FALSE(headerKept);
        EXPECT_FALSE(state.Lot.NoteOpen());
        EXPECT_EQ(state.Lot.ResumedNote(), 0);
        EXPECT_FALSE(Loading().TransferRunning());
        EXPECT_EQ(Written().size(), written);
    }
}

}  // namespace
}  // namespace ortavel
