/*
 * Exercises the delivery-note menus (new, edit and delete) and the list captions each use shows,
 * against a real archive file and program store in a temporary folder. The fixture seeds programs
 * and notes and queues scripted operator answers on a ScriptedUi. Each test then calls a menu
 * entry through a NoteContext and checks the bytes written to bolle.dat, the editor's title and
 * state, and the prompts shown. List answers are row indexes taken in order. Each editor view
 * shown takes one queued script, whose return value chooses between saving and closing. The
 * context's clock is fixed, so new notes get a known date and time.
 */
#include "notes/note_menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/program_store.h"
#include "base/text.h"
#include "config/machine_config.h"
#include "notes/note_editor.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using testing::ScriptedUi;
using testing::TempFolder;

class NoteMenusTest : public ::testing::Test {
protected:
    // Saves one program per number, named after that number and with every limit set to "  0", so
    // the menus find programs to look up by number.
    void StorePrograms(std::initializer_list<int> numbers)
    {
        for (const int number : numbers) {
            GradingProgram program;
            program.Name = "PROG " + std::to_string(number);
            for (auto& limits : program.Limit) {
                limits.fill("  0");
            }
            store.SaveProgram(number, program, false);
        }
    }
    // Date, time, calibre totals and selection reject are the same for every archived note; by
    // default there is no lot total and the bench reject is "0".
    void ArchiveNote(std::string program, std::string number, std::string lot = "",
                     std::string bench = "0", std::string producer = "")
    {
        DeliveryNote stored;
        stored.ProducerName = std::move(producer);
        stored.ProgramNumber = std::move(program);
        stored.NoteDate = "01-02-24";
        stored.NoteTime = "10:30";
        stored.LotTotal = std::move(lot);
        stored.NoteNumber = std::move(number);
        stored.CalibreTotal.fill("1000");
        stored.BenchReject = std::move(bench);
        stored.SelectionReject = "0";
        // Writing at Count + 1 appends, so notes take record numbers 1, 2, 3 in the order they are
        // archived.
        archive.WriteNote(archive.ListNotes().Count + 1, stored);
    }
    // The operator types into the editor, then saves it or closes it.
    void Operator(std::vector<std::pair<std::string, std::string>> typing, bool save = true)
    {
        // The script types each text into its component, failing the test for any component the
        // view refuses, and returns save so the menu knows whether the note was saved.
        ui.ViewScripts.push_back([typing = std::move(typing), save](ModalView& view) {
            for (const auto& [component, text] : typing) {
                EXPECT_TRUE(view.Type(component, text)) << component;
            }
            return save;
        });
    }
    // Records are fixed-size and numbered from 1, so record 2 starts kNoteRecordSize bytes into
    // the file.
    std::string Record(int record) const
    {
        return folder.Read("bolle.dat")
            .substr(kNoteRecordSize * static_cast<std::size_t>(record - 1), kNoteRecordSize);
    }
    NoteContext Context()
    {
        // The clock always answers 31 December 2024 at 07:04:59, which is where "31-12-24" and
        // "07:04" in new records come from.
        return {
            ui,     archive,       store,    editor,
            config, lotInProgress, noteOpen, [] { return LocalDateTime{2024, 12, 31, 7, 4, 59}; }};
    }

    TempFolder folder;
    ScriptedUi ui;
    NoteArchive archive{folder.Path()};
    ProgramStore store{folder / "programmi.lm3"};
    DeliveryNote note;
    MachineConfig config;
    NoteEditorModel editor{ui, archive, store, note, config};
    LotRecord lotInProgress;
    bool noteOpen = false;
};

TEST(NoteListSelectionTest, EachUseHasItsCaptionsAndTheArchiveLinesAsRows)
{
    const NoteList notes{2, {"   1 row one", "   2 row two"}};
    const ListSelection edit = NoteListSelection(notes, NoteListUse::Edit);
    EXPECT_EQ(edit.Caption, "Lista Bolle");
    EXPECT_EQ(edit.FirstLabel, "selezionare la bolla");
    EXPECT_EQ(edit.CountLabel, "Numero bolle");
    EXPECT_EQ(edit.Rows, notes.Lines);
    EXPECT_FALSE(edit.ShowNoteOptions);

    const ListSelection remove = NoteListSelection(notes, NoteListUse::Delete);
    EXPECT_EQ(remove.Caption, " Cancella Bolla ");
    EXPECT_EQ(remove.CountLabel, "Numero Bolle");

    const ListSelection print = NoteListSelection(notes, NoteListUse::Print);
    EXPECT_EQ(print.Caption, " Stampa Bolla ");
    EXPECT_EQ(print.CountLabel, "Numero Bolle");
    // The edit list hides the note options, while the print list shows them with Partita and
    // Scarto both set.
    EXPECT_TRUE(print.ShowNoteOptions && print.Partita && print.Scarto);
}

TEST_F(NoteMenusTest, NewNoteAppendsWhatTheOperatorSaves)
{
    StorePrograms({3});
    ArchiveNote("03", "A");
    Operator({{"Numero", "B-77"}, {"NomeProd", "VERDI"}, {"Note", "riga\r\ndue"}});
    NoteContext context = Context();
    NewNote(context);
    // One note is already archived, so the new note is number 2, padded to two places in the
    // title.
    EXPECT_EQ(editor.Title(), "Nuova Bolla N:  2");
    const std::string record = Record(2);
    // The record opens with program "03", then the date and time taken from the fixed clock.
    EXPECT_EQ(record.substr(0, 15), "0331-12-2407:04");
    EXPECT_EQ(record.substr(23, 6), "B-77  ");
    EXPECT_EQ(record.substr(33, 20), "VERDI               ");
    // The line break the operator typed is not kept: "riga" and "due" are stored side by side and
    // padded with spaces.
    EXPECT_EQ(record.substr(53, 8), "rigadue ");

    Operator({{"Numero", "C"}}, false);  // closed without "Salva"
    NewNote(context);
    EXPECT_EQ(archive.ListNotes().Count, 2);
}

TEST_F(NoteMenusTest, EditNoteOpensTheChosenNoteAndRewritesIt)
{
    StorePrograms({3});
    ArchiveNote("03", "A");
    ArchiveNote("03", "B");
    // Row 1 of the list is the second note, so the editor opens record 2.
    ui.ListAnswers = {1};
    bool locked = true;
    ui.ViewScripts.push_back([&](ModalView& view) {
        locked = editor.TotalsLocked();  // no lot total, no bench waste
        return view.Type("CodProd", "X9");
    });
    NoteContext context = Context();
    EditNote(context);
    EXPECT_FALSE(locked);
    EXPECT_EQ(ui.Lists.at(0).Caption, "Lista Bolle");
    EXPECT_EQ(editor.Title(), "Modifica Bolla N:  2");
    // Only the chosen record changes: "X9" lands after the number "B" in record 2, while record 1
    // keeps blanks there.
    EXPECT_EQ(Record(2).substr(23, 10), "B     X9  ");
    EXPECT_EQ(Record(1).substr(23, 10), "A         ");
}

TEST_F(NoteMenusTest, EditNoteWithRecomputedViewStoresTheNotesOwnTotals)
{
    StorePrograms({3});
    // Lot total "50" and bench reject "500" make the editor open with both recompute options on.
    ArchiveNote("03", "A", "50", "500");
    const std::string before = Record(1);
    ui.ListAnswers = {0};
    bool bothOn = false;
    ui.ViewScripts.push_back([&](ModalView&) {
        bothOn = editor.RecalcPartita() && editor.RecalcScarto();
        return true;
    });
    NoteContext context = Context();
    EditNote(context);
    EXPECT_TRUE(bothOn);
    // Saving with the recompute options on still writes the note's own stored totals, so the
    // record comes back unchanged byte for byte.
    EXPECT_EQ(Record(1), before);
}

TEST_F(NoteMenusTest, MissingProgramIsAskedForBeforeTheEditorOpens)
{
    StorePrograms({1, 2, 3, 8});
    // Program " 7" is not among the stored programs 1, 2, 3 and 8, so editing must first ask for a
    // program.
    ArchiveNote(" 7", "A");
    // 0 picks the only note; 3 picks the fourth row of the program list, program 8.
    ui.ListAnswers = {0, 3};
    Operator({});
    NoteContext context = Context();
    EditNote(context);
    EXPECT_EQ(ui.Shown,
              (std::vector<std::string>{"LIST Lista Bolle", "LIST  Caricamento Programma ",
                                        "VIEW Modifica Bolla N:  1"}));
    // The chosen program replaces the missing one in the saved record.
    EXPECT_EQ(Record(1).substr(0, 2), "08");
}

TEST_F(NoteMenusTest, DeletingTheLastNoteRemovesTheArchiveAndNumberingStartsAgain)
{
    ArchiveNote("01", "A");
    ui.ListAnswers = {0};
    ui.Answers = {true};
    NoteContext context = Context();
    DeleteNote(context);
    EXPECT_EQ(ui.Lists.at(0).Caption, " Cancella Bolla ");
    // Removing the only note deletes the archive file itself rather than leaving it empty.
    EXPECT_FALSE(folder.Exists("bolle.dat"));

    Operator({});
    NewNote(context);
    // With the file gone, numbering of new notes starts again from 1.
    EXPECT_EQ(editor.Title(), "Nuova Bolla N:  1");
    EXPECT_EQ(archive.ListNotes().Count, 1);
}

TEST_F(NoteMenusTest, DeletingKeepsTheResumedNotePointingAtTheSameNote)
{
    for (const char* number : {"A", "B", "C"}) {
        ArchiveNote("01", number);
    }
    noteOpen = true;
    lotInProgress.ResumeNote(3);
    ui.ListAnswers = {0, 1};
    ui.Answers = {true};
    NoteContext context = Context();
    DeleteNote(context);
    // Deleting record 1 moves the later notes down one place, and the resumed note number follows,
    // so it still points at "C".
    EXPECT_EQ(lotInProgress.ResumedNote(), 2);
    EXPECT_EQ(Record(lotInProgress.ResumedNote()).substr(23, 1), "C");

    // List answer 1 now picks record 2, the note in progress, so the deletion is refused with an
    // error and nothing is removed.
    DeleteNote(context);  // record 2 is the note in progress now
    EXPECT_EQ(ui.Shown.back(),
              "ERROR La bolla è quella in lavorazione; non è possibile cancellarla!"_cp);
    EXPECT_EQ(archive.ListNotes().Count, 2);
    EXPECT_EQ(lotInProgress.ResumedNote(), 2);
}

// Whatever an earlier "Modifica" left (recompute options ticked, totals locked, a program and
// fields of its own), "Nuova" opens as the first use of a fresh editor does, even after an Esc.
TEST_F(NoteMenusTest, NewNoteAfterAnEditOpensAsOnAFreshStart)
{
    StorePrograms({1, 2});
    ArchiveNote("02", "A", "500", "30", "Rossi");
    ui.ListAnswers = {0};
    // The edited note has a lot total and a bench reject, so its totals are locked.
    ui.ViewScripts.push_back([this](ModalView&) {
        EXPECT_TRUE(editor.TotalsLocked());
        return false;  // Esc
    });
    NoteContext context = Context();
    EditNote(context);

    DeliveryNote freshNote;
    NoteEditorModel fresh{ui, archive, store, freshNote, config};
    // A separately built and reset editor gives the reference state that every component of the
    // reused editor is compared with.
    fresh.ResetForNewNote();
    ui.ViewScripts.push_back([&](ModalView&) {
        EXPECT_FALSE(editor.RecalcPartita() || editor.RecalcScarto() || editor.TotalsLocked());
        EXPECT_EQ(editor.ProgramIndex(), fresh.ProgramIndex());
        std::vector<std::string> components = {"Numero",  "CodProd",    "NomeProd", "TotalePart",
                                               "Note",    "NProgramma", "Lavorato", "LavoratoP",
                                               "PesatoP", "NonPesatoP", "Totale",   "Label3"};
        for (std::size_t index = 0; index < kNoteTotalFieldCount; ++index) {
            components.push_back(NoteTotalComponent(index));
        }
        for (int calibre = 1; calibre <= kNoteCalibreCount; ++calibre) {
            for (const std::string& shown :
                 {CalibreNameComponent(calibre), CalibreRangeComponent(calibre),
                  CalibrePercentageComponent(calibre)}) {
                components.push_back(shown);
            }
        }
        for (const std::string& component : components) {
            EXPECT_EQ(editor.Text(component), fresh.Text(component)) << component;
            // Besides matching text, no component may stay flagged as changed from the earlier
            // edit.
            EXPECT_EQ(editor.Field(component)->Changed, false) << component;
        }
        return false;
    });
    NewNote(context);
    // Both scripts were used, which shows that the new-note editor was opened.
    EXPECT_EQ(ui.ViewScripts.size(), 0u);
}

TEST_F(NoteMenusTest, DeletingANoteNamesItAndWaitsForYes)
{
    ArchiveNote("01", "A", "", "0", "Rossi Mario");
    ArchiveNote("01", "B");
    ui.ListAnswers = {0, 1};
    NoteContext context = Context();
    DeleteNote(context);  // no answer given: No
    DeleteNote(context);
    // The question names the note by number and adds the producer in brackets only when the note
    // has one.
    EXPECT_EQ(ui.Shown, (std::vector<std::string>{
                            "LIST  Cancella Bolla ", "ASK Cancellare la bolla n. 1 (Rossi Mario)?",
                            "LIST  Cancella Bolla ", "ASK Cancellare la bolla n. 2?"}));
    // Each question is asked with No as the default, and neither note is deleted.
    EXPECT_EQ(ui.AskDefaults, (std::vector<DefaultAnswer>{DefaultAnswer::No, DefaultAnswer::No}));
    EXPECT_EQ(archive.ListNotes().Count, 2);
}

}  // namespace
}  // namespace ortavel
