/*
 * Drives the program menu flows (new, copy, delete, edit, edit running) against a real
 * ProgramStore file in a temporary folder. A ScriptedUi plays the operator's answers and records
 * each view, list and message it was asked to show. RecordingPorts captures what the flows
 * reported to the rest of the program. Each test queues list answers, yes/no answers and editor
 * scripts before calling a menu, because the flows consume them in order. It then checks what was
 * shown, the stored programs and the recorded notifications.
 */
#include "programs/program_menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/program_store.h"
#include "base/text.h"
#include "config/machine_config.h"
#include "programs/new_program_model.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using testing::ScriptedUi;
using testing::TempFolder;

// Every limit is filled with the three-character "  0", and limit [0][3] is given " 75", so a copy
// can be recognised by that value. Both speeds are set so stored programs carry them.
GradingProgram NamedProgram(std::string name)
{
    GradingProgram program;
    program.Name = std::move(name);
    for (auto& limits : program.Limit) {
        limits.fill("  0");
    }
    program.Limit[0][3] = " 75";
    program.GraderSpeed = "100";
    program.FeedSpeed = "255";
    return program;
}

class ProgramMenusTest : public ::testing::Test {
protected:
    void Store(std::initializer_list<int> numbers)
    {
        // Each program is named "PROG n" after its number. The colour flag is read from config at
        // this moment, so colour tests set config before calling Store.
        for (const int number : numbers) {
            GradingProgram program = NamedProgram("PROG " + std::to_string(number));
            store.SaveProgram(number, program, config.ColourEnabled);
        }
    }
    // The operator types into the editor through its components, then saves or closes it.
    void Operator(std::vector<std::pair<std::string, std::string>> typing, bool save = true)
    {
        // Each call appends one script, and the next editor view shown consumes it. The returned
        // flag decides between saving and closing. A Type that fails names the component that was
        // not found.
        ui.ViewScripts.push_back([typing = std::move(typing), save](ModalView& view) {
            for (const auto& [component, text] : typing) {
                EXPECT_TRUE(view.Type(component, text)) << component;
            }
            return save;
        });
    }
    NewProgramModel& Editor()
    {
        // The model is created once and shared by every flow in a test, so Title reports the last
        // program opened. It refers to store, held and config, which are declared before it and so
        // outlive it.
        if (!editor) {
            editor = std::make_unique<NewProgramModel>(store, held, config);
        }
        return *editor;
    }
    ProgramContext Context()
    {
        // The same recording object serves all three port roles. Tests that change work or
        // accounting take a fresh context afterwards, as EditingALoadedProgramDownloadsItAgain
        // does.
        return {ui, store, Editor(), work, accounting, {ports, ports, ports}};
    }
    std::vector<std::string> Listed() const
    {
        // The store is read again on each call, as "number name" lines in the store's order.
        std::vector<std::string> names;
        for (const ProgramListEntry& entry : store.ListPrograms()) {
            names.push_back(std::to_string(entry.Number) + " " + entry.Name);
        }
        return names;
    }

    TempFolder folder;
    ProgramStore store{folder / "programmi.lm3"};
    GradingProgram held;
    MachineConfig config;
    std::unique_ptr<NewProgramModel> editor;
    ScriptedUi ui;
    // With the default 9999 for both, EditRunningProgram shows nothing, as
    // WithoutAWorkProgramThereIsNothingRunningToEdit checks.
    int work = 9999;
    int accounting = 9999;

    // What the flows asked of the rest of the program.
    class RecordingPorts : public ProgramUsage, public ProgramSends, public ProgramDisplay {
    public:
        // Only the single number in UsedByNotes counts as used by notes. The default 0 matches
        // none of the programs these tests store.
        bool NoteUsesProgram(int program) const override { return program == UsedByNotes; }
        void ProgramChanged(int program, bool isWork, bool isAccounting) override
        {
            // Records a line such as "2 work accounting", so one string shows both flags.
            Changes.push_back(std::to_string(program) + (isWork ? " work" : "") +
                              (isAccounting ? " accounting" : ""));
        }
        void ColourLimitsConfirmed(const ColourLimitValues& limits) override
        {
            ConfirmedColour.push_back(limits);
        }
        void FeedPositionChanged(int position) override { FeedPositions.push_back(position); }
        void SendSpeeds(std::string_view digits) override { Speeds.emplace_back(digits); }
        void WeightUnitChanged() override {}

        int UsedByNotes = 0;
        std::vector<std::string> Changes;
        std::vector<ColourLimitValues> ConfirmedColour;
        std::vector<int> FeedPositions;
        std::vector<std::string> Speeds;
    };
    RecordingPorts ports;
    // These aliases are initialised after ports because they are declared after it. They must stay
    // below it.
    int& usedByNotes = ports.UsedByNotes;
    std::vector<std::string>& changes = ports.Changes;
    std::vector<ColourLimitValues>& confirmedColour = ports.ConfirmedColour;
    std::vector<int>& feedPositions = ports.FeedPositions;
    std::vector<std::string>& speeds = ports.Speeds;
};

TEST_F(ProgramMenusTest, ANewProgramTakesTheFirstFreeNumber)
{
    // Numbers 1, 2 and 4 are taken, so the new program must land on 3.
    Store({1, 2, 4});
    Operator({{"NomeProgramma", "PESCHE"}, {"PesoCalMax1", "090"}, {"Uscita1a", "03"}});
    auto context = Context();
    MenuNewProgram(context);

    EXPECT_EQ(Editor().Title(), "Modifica programma N. 3");
    EXPECT_EQ(ui.Shown, (std::vector<std::string>{"VIEW Modifica programma N. 3"}));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"1 PROG 1", "2 PROG 2", "3 PESCHE", "4 PROG 4"}));
    GradingProgram stored;
    ASSERT_TRUE(store.LoadProgram(3, stored));
    // The typed "090" is stored as " 90", with its leading zero turned into a blank.
    EXPECT_EQ(stored.Limit[0][1], " 90");
    EXPECT_EQ(stored.Grades[0][0].Exits[0], "03");
    // Program 3 is neither the work nor the accounting program, so no change is reported.
    EXPECT_TRUE(changes.empty());
}

TEST_F(ProgramMenusTest, ANewProgramClosedWithoutSavingLeavesItsNumberFree)
{
    Store({1, 2});
    Operator({{"NomeProgramma", "PESCHE"}}, false);
    auto context = Context();
    MenuNewProgram(context);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"1 PROG 1", "2 PROG 2"}));
    EXPECT_EQ(store.FirstFreeProgramNumber(), 3);
}

TEST_F(ProgramMenusTest, WithEveryNumberTakenNoProgramIsCreated)
{
    // All numbers 1 to 999 are written straight into the file in its CRLF list form. Both menus
    // must refuse and leave the file byte for byte as it was.
    std::string list = "[lista]\r\n";
    for (int number = 1; number <= 999; ++number) {
        list += "prog" + std::to_string(number) + "=P\r\n";
    }
    folder.Write("programmi.lm3", list);
    auto context = Context();
    MenuNewProgram(context);
    MenuCopyProgram(context);
    ASSERT_EQ(ui.Shown.size(), 2u);
    EXPECT_TRUE(ui.Shown[0].starts_with("ERROR ")) << ui.Shown[0];
    EXPECT_EQ(folder.Read("programmi.lm3"), list);
}

TEST_F(ProgramMenusTest, ACopyIsStoredUnderTheFirstFreeNumber)
{
    Store({1, 2, 3, 4, 5});
    // List rows count from zero, so both copies pick the second row, PROG 2.
    ui.ListAnswers = {1, 1};
    Operator({}, false);
    auto context = Context();
    MenuCopyProgram(context);
    EXPECT_EQ(store.FirstFreeProgramNumber(), 6);  // closed without "Salva": nothing created

    // The second copy is saved with a grade renamed, proving that the edit goes to the copy and
    // not to program 2.
    Operator({{"NomeCal1", "PICCO"}});
    MenuCopyProgram(context);
    ASSERT_EQ(ui.Lists.size(), 2u);
    EXPECT_EQ(ui.Lists[1].Caption, " Copia Programma ");
    EXPECT_EQ(ui.Lists[1].Rows,
              (std::vector<std::string>{"PROG 1", "PROG 2", "PROG 3", "PROG 4", "PROG 5"}));
    EXPECT_EQ(Editor().Title(), "Modifica programma N. 6");
    GradingProgram copy;
    ASSERT_TRUE(store.LoadProgram(6, copy));
    EXPECT_EQ(copy.Name, "PROG 2");
    EXPECT_EQ(copy.Limit[0][3], " 75");
    EXPECT_EQ(copy.Grades[0][0].Name, "PICCO");
    GradingProgram original;
    ASSERT_TRUE(store.LoadProgram(2, original));
    EXPECT_EQ(original.Grades[0][0].Name, "");
}

TEST_F(ProgramMenusTest, DeletingAProgramInUseIsRefused)
{
    Store({1, 2, 3, 4});
    work = 1;
    accounting = 2;
    usedByNotes = 3;
    // Rows 0, 1 and 2 select programs 1, 2 and 3. Being the work program and being the accounting
    // program give the same message, and no confirmation is asked before either refusal.
    ui.ListAnswers = {0, 1, 2};
    auto context = Context();
    MenuDeleteProgram(context);
    MenuDeleteProgram(context);
    MenuDeleteProgram(context);
    const std::string current =
        "ERROR " + "Il programma è quello corrente; non è possibile cancellarlo!"_cp;
    const std::string used =
        "ERROR " + "Il programma è usato da alcune bolle; non è possibile cancellarlo!"_cp;
    EXPECT_EQ(ui.Shown, (std::vector<std::string>{"LIST  Cancella Programma ", current,
                                                  "LIST  Cancella Programma ", current,
                                                  "LIST  Cancella Programma ", used}));
    EXPECT_EQ(Listed().size(), 4u);
}

TEST_F(ProgramMenusTest, DeletingAProgramNobodyUsesAsksFirstAndNoKeepsIt)
{
    Store({1, 2, 3});
    // Program 2 is chosen twice: the first confirmation is answered no, the second yes. Both
    // questions default to No.
    ui.ListAnswers = {1, 1};
    ui.Answers = {false, true};
    auto context = Context();
    usedByNotes = 0;  // no note uses any program
    MenuDeleteProgram(context);
    EXPECT_EQ(Listed().size(), 3u);
    MenuDeleteProgram(context);
    const std::string question = "ASK Cancellare il programma 2 - PROG 2?";
    EXPECT_EQ(ui.Shown, (std::vector<std::string>{"LIST  Cancella Programma ", question,
                                                  "LIST  Cancella Programma ", question}));
    EXPECT_EQ(ui.AskDefaults, (std::vector<DefaultAnswer>{DefaultAnswer::No, DefaultAnswer::No}));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"1 PROG 1", "3 PROG 3"}));
}

TEST_F(ProgramMenusTest, EveryListCarriesItsOwnCaptionsAndTheProgramsReadNow)
{
    Store({1, 2});
    auto context = Context();
    MenuCopyProgram(context);
    MenuDeleteProgram(context);
    // Program 5 is stored only after the first two menus, so its presence in the edit list shows
    // that each list reads the store when opened.
    Store({5});
    MenuEditProgram(context);
    ASSERT_EQ(ui.Lists.size(), 3u);
    const std::vector<std::string> captions = {ui.Lists[0].Caption, ui.Lists[1].Caption,
                                               ui.Lists[2].Caption};
    EXPECT_EQ(captions, (std::vector<std::string>{" Copia Programma ", " Cancella Programma ",
                                                  "Lista Programmi"}));
    for (const ListSelection& list : ui.Lists) {
        EXPECT_EQ(list.FirstLabel, "Selezionare il programma");
        EXPECT_EQ(list.CountLabel, "Numero  Programmi");
        EXPECT_FALSE(list.ShowNoteOptions);
    }
    EXPECT_EQ(ui.Lists[2].Rows, (std::vector<std::string>{"PROG 1", "PROG 2", "PROG 5"}));
}

TEST_F(ProgramMenusTest, EditingALoadedProgramDownloadsItAgain)
{
    Store({1, 2, 3});
    work = 2;
    accounting = 3;
    // Rows 1, 2, 1, 2 pick programs 2, 3, 2, 3. Editing 2 (work) and 3 (accounting) reports one
    // change each. After accounting also becomes 2, editing 2 reports both flags, and editing 3
    // reports nothing.
    ui.ListAnswers = {1, 2, 1, 2};
    Operator({{"NomeCal1", "A"}});
    Operator({{"NomeCal1", "B"}});
    Operator({{"NomeCal1", "C"}});
    Operator({{"NomeCal1", "D"}});
    auto context = Context();
    MenuEditProgram(context);
    MenuEditProgram(context);
    accounting = 2;
    auto bothLoaded = Context();
    MenuEditProgram(bothLoaded);
    MenuEditProgram(bothLoaded);  // program 3 is no longer loaded
    EXPECT_EQ(changes, (std::vector<std::string>{"2 work", "3 accounting", "2 work accounting"}));
    // Colour limits are confirmed once for each saved edit, whether or not the program is loaded.
    EXPECT_EQ(confirmedColour.size(), 4u);
    EXPECT_EQ(Editor().Title(), "Modifica programma N. 3");
    GradingProgram stored;
    ASSERT_TRUE(store.LoadProgram(3, stored));
    EXPECT_EQ(stored.Grades[0][0].Name, "D");
}

TEST_F(ProgramMenusTest, ABadColourValueAbandonsTheSave)
{
    config.ColourEnabled = true;
    Store({1, 2});
    work = 2;
    const std::string before = folder.Read("programmi.lm3");
    ui.ListAnswers = {1};
    // 65536 is just above the 0 to 65535 range. The whole save is dropped, including the name
    // change, and nothing is reported even though program 2 is the work program.
    Operator({{"NomeProgramma", "CAMBIATO"}, {"max_col_surf3", "65536"}});
    auto context = Context();
    MenuEditProgram(context);
    EXPECT_EQ(ui.Shown.back(),
              "ERROR Valore colore non valido: deve essere un numero intero da 0 a 65535");
    EXPECT_EQ(folder.Read("programmi.lm3"), before);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(confirmedColour.empty());
}

TEST_F(ProgramMenusTest, EditingTheColourPageStoresTheLimitsAndHandsThemOn)
{
    config.ColourEnabled = true;
    Store({1});
    ui.ListAnswers = {0};
    Operator({{"min_col_base3", "55"}, {"Lim_surface", "60"}});
    auto context = Context();
    MenuEditProgram(context);
    ASSERT_EQ(confirmedColour.size(), 1u);
    // Component min_col_base3 maps to ClassColour[2][0]: the page's number counts from one. The
    // limits are handed on as numbers and stored as the typed text.
    EXPECT_EQ(confirmedColour[0].ClassColour[2][0], 55);
    EXPECT_EQ(confirmedColour[0].FacetLimit, 60);
    GradingProgram stored;
    ASSERT_TRUE(store.LoadProgram(1, stored));
    EXPECT_EQ(stored.ClassColour[2][0], "55");
    EXPECT_EQ(stored.FacetLimit, "60");
}

TEST_F(ProgramMenusTest, TheRunningProgramIsStoredAndItsSpeedsSent)
{
    config.SpeedControlsShown = true;
    Store({1, 2});
    work = 2;
    accounting = 2;
    // The running program opens directly with no list, because work and accounting are both 2. The
    // two scroll bars set the stored speeds.
    Operator({{"ScrollBar1", "50"}, {"ScrollBar2", "128"}, {"PesoCalMax3", "080"}});
    auto context = Context();
    EditRunningProgram(context);
    EXPECT_EQ(ui.Shown, (std::vector<std::string>{"VIEW Modifica programma N. 2"}));
    EXPECT_EQ(Editor().Title(), "Modifica programma N. 2");
    // The sent speed string is checked as a whole. The feed position follows the second scroll
    // bar, and the stored speeds keep the typed 50 and 128.
    EXPECT_EQ(speeds, (std::vector<std::string>{"127128000"}));
    EXPECT_EQ(feedPositions, (std::vector<int>{128}));
    EXPECT_EQ(changes, (std::vector<std::string>{"2 work accounting"}));
    GradingProgram stored;
    ASSERT_TRUE(store.LoadProgram(2, stored));
    EXPECT_EQ(stored.Limit[0][3], " 80");
    EXPECT_EQ(stored.GraderSpeed, "50");
    EXPECT_EQ(stored.FeedSpeed, "128");
}

TEST_F(ProgramMenusTest, WithoutAWorkProgramThereIsNothingRunningToEdit)
{
    Store({1});
    auto context = Context();
    EditRunningProgram(context);
    EXPECT_TRUE(ui.Shown.empty());
    EXPECT_TRUE(speeds.empty());
}

}  // namespace
}  // namespace ortavel
