/*
 * Tests how the Workstation starts, resumes and exits, using a temporary folder and a scripted UI
 * instead of real devices. Each test first writes files into the folder: loopback settings,
 * markers, archives, a legacy configuration or a saved lot. It then builds a Workstation with a
 * fixed clock and calls FormShow before any menu entry, FineClick or FormClose. The assertions
 * read back what the UI recorded in Shown, Answers and Panels, the files left in the folder, and
 * the state, configuration and menus the Workstation exposes. ScriptedUi consumes its scripted
 * answers, list choices and view scripts in order.
 */
#include "workstation/workstation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "archive/note_archive.h"
#include "archive/program_store.h"
#include "archive/work_state.h"
#include "base/text.h"
#include "lotdb/sqlite_database.h"
#include "support/sample_program.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "support/test_settings.h"

namespace ortavel {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

// With the clock fixed, every log line and date a test expects reads 12/12/2026 15:30:00.
constexpr LocalDateTime kNow{2026, 12, 12, 15, 30, 0};

class WorkstationTest : public ::testing::Test {
protected:
    TempFolder folder;
    ScriptedUi ui;

    // Every test's settings keep the program off real devices and the network: the unit's
    // port is a path that does not exist, the colour unit and its wake-up are on loopback.
    std::string TestSettings() const
    {
        return testing::LoopbackSettings((folder / "no-port").string());
    }
    // Every test starts with a settings file. A test that needs more calls WriteSettings again
    // with extra sections appended to the loopback ones.
    void SetUp() override { WriteSettings(""); }
    void WriteSettings(std::string_view more) const
    {
        folder.Write("ov7.ini", TestSettings() + std::string(more));
    }

    WorkstationSetup Setup() const
    {
        WorkstationSetup setup;
        setup.WorkingFolder = folder.Path();
        // The lock file is inside the test folder, so a test can hold it first and act as an
        // already running workstation.
        setup.LockFile = folder / "ortavel.lock";
        setup.Clock = [] { return kNow; };
        return setup;
    }
};

TEST_F(WorkstationTest, StartsWithTheUnitOffAndNoLotInProgress)
{
    Workstation workstation(ui, Setup());
    workstation.FormShow();

    // Each Shown entry is prefixed by its kind, such as PANEL, INFO, ASK or ERROR. A plain start
    // shows only the panel switched off and the missing temporary note.
    EXPECT_EQ(ui.Shown,
              (std::vector<std::string>{"PANEL 3 off", "INFO Bolla temporanea non presente!"}));
    EXPECT_EQ(ui.Timer1Starts, 1);
    EXPECT_FALSE(workstation.QuitRequested());
    EXPECT_EQ(workstation.MainWindow().Caption,
              "OV7 Calibratrice Peso/Colore + Rintracciabilit\xE0");
    EXPECT_EQ(workstation.MainWindow().VisibleFrame, 1);
    EXPECT_TRUE(workstation.MainWindow().CustomerLogo.BuiltIn());
    EXPECT_EQ(workstation.State().Unit.WorkProgram(), kNoProgram);
    EXPECT_EQ(workstation.State().Lot.PreviousWorkProgram(), 0);
    EXPECT_EQ(folder.Read("lm3.log"), "12/12/2026 15:30:00 | start LM3\r\n");
    // Start-up must leave ov7.ini byte for byte as it was written.
    EXPECT_EQ(folder.Read("ov7.ini"), TestSettings());
    // Listing the whole folder catches any stray file that start-up creates. The -shm and -wal
    // files belong to the SQLite database in WAL mode.
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        files.insert(entry.path().filename().string());
    }
    // The archive is listed at start-up, which creates it empty; the lot database follows it.
    EXPECT_EQ(files, (std::set<std::string>{"bolle.dat", "lm3.log", "lotti.db", "lotti.db-shm",
                                            "lotti.db-wal", "ortavel.lock", "ov7.ini"}));
    EXPECT_EQ(folder.Read("bolle.dat"), "");
}

TEST_F(WorkstationTest, ExitAndTeardownWriteTheMarkerAndTheStopEntry)
{
    Workstation workstation(ui, Setup());
    workstation.FormShow();
    // Fine/Fine closes the window once and writes the ov7.tmp marker; FormClose then adds the Stop
    // entry to the log.
    workstation.Session().RunMenu(MenuItem::FineFine);
    EXPECT_EQ(ui.Closes, 1);
    // No program was ever reported: both numbers are still "none".
    EXPECT_EQ(folder.Read("ov7.tmp"), "[precedente]\r\nprog lavorazione=9999\r\n");

    workstation.FormClose();
    EXPECT_EQ(folder.Read("lm3.log"),
              "12/12/2026 15:30:00 | start LM3\r\n12/12/2026 15:30:00 | Stop Lm3\r\n");
}

// A marker or lot header that cannot be text is named at start-up and at the exit, left as it
// is, and the window still closes: the exit is never refused for ever.
TEST_F(WorkstationTest, AnUnreadableMarkerOrLotHeaderDoesNotHoldTheExit)
{
    for (const char* file : {"ov7.tmp", "dati.tmp"}) {
        SCOPED_TRACE(file);
        // The string is built with an explicit length of 6 so the embedded NUL is kept; built from
        // a plain char pointer it would end at the NUL.
        const std::string damaged("[x]\0\r\n", 6);
        folder.Write(file, damaged);
        // ui is shared across iterations, so its counters and messages are reset for each file.
        ui.Closes = 0;
        ui.Shown.clear();
        Workstation workstation(ui, Setup());
        workstation.FormShow();
        workstation.Session().RunMenu(MenuItem::FineFine);
        EXPECT_EQ(ui.Closes, 1);
        EXPECT_EQ(folder.Read(file), damaged);
        const auto errors = std::count_if(ui.Shown.begin(), ui.Shown.end(), [](const auto& shown) {
            return shown.starts_with("ERROR Il file ");
        });
        // Two messages are expected, one at start-up and one at the exit.
        EXPECT_EQ(errors, 2);
        workstation.FormClose();
        // Emptying the damaged file keeps it from affecting the next iteration, which damages the
        // other file.
        folder.Write(file, "");
    }
}

struct MarkerCase {
    const char* contents;
    int previousProgram;
};

class PreviousWorkProgram : public WorkstationTest,
                            public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(PreviousWorkProgram, IsReadFromTheMarkerFile)
{
    folder.Write("ov7.tmp", GetParam().contents);
    Workstation workstation(ui, Setup());
    workstation.FormShow();
    EXPECT_EQ(workstation.State().Lot.PreviousWorkProgram(), GetParam().previousProgram);
}

// The table covers several marker forms. An exact match gives 12. Section and key match regardless
// of case and of spaces around "=", giving 7. The value 9999, meaning none, gives 0. A non-number
// gives 0. A key in another section gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, PreviousWorkProgram,
    ::testing::Values(MarkerCase{"[precedente]\r\nprog lavorazione=12\r\n", 12},
                      MarkerCase{"[PRECEDENTE]\r\nProg Lavorazione = 7\r\n", 7},
                      MarkerCase{"[precedente]\r\nprog lavorazione=9999\r\n", 0},
                      MarkerCase{"[precedente]\r\nprog lavorazione=x\r\n", 0},
                      MarkerCase{"[altro]\r\nprog lavorazione=5\r\n", 0}));

TEST_F(WorkstationTest, LegacySettingsAreImportedSavedAndDeletedOnTwoYes)
{
    // The legacy record is 151 spaces with byte 4 set to '3', which start-up imports as LineCount
    // 3.
    std::string record(151, ' ');
    record.replace(4, 1, "3");  // three weighing lines
    folder.Write("q83.cfg", record);
    // The answers are consumed in order: yes to the import, then yes to deleting the old file.
    ui.Answers = {true, true};

    Workstation workstation(ui, Setup());
    workstation.FormShow();

    EXPECT_EQ(ui.Shown[0], "ASK Importazione configurazione versione precedente? ");
    EXPECT_EQ(ui.Shown[1], "ASK Cancello configurazione precedente? ");
    // The import question defaults to Yes and the deletion question defaults to No.
    EXPECT_EQ(ui.AskDefaults, (std::vector<DefaultAnswer>{DefaultAnswer::Yes, DefaultAnswer::No}));
    EXPECT_EQ(workstation.Config().LineCount, 3);
    EXPECT_NE(folder.Read("ov7.ini").find("num_linee=3\r\n"), std::string::npos);
    EXPECT_FALSE(folder.Exists("q83.cfg"));
}

TEST_F(WorkstationTest, LegacySettingsStayWhenTheOperatorDeclines)
{
    // No answers are scripted; the test relies on that counting as the operator declining the
    // import.
    folder.Write("q83.cfg", std::string(151, ' '));
    Workstation workstation(ui, Setup());
    workstation.FormShow();
    EXPECT_EQ(ui.Shown[0], "ASK Importazione configurazione versione precedente? ");
    EXPECT_TRUE(folder.Exists("q83.cfg"));
    EXPECT_EQ(folder.Read("ov7.ini"), TestSettings());
}

TEST_F(WorkstationTest, ABadSettingIsShownAndStartUpGoesOn)
{
    // "2x" is not an integer. The first message names the section, the line and the reason, and
    // start-up still switches the panel off and starts the timer.
    WriteSettings("[ov7]\r\ncom=1\r\nnum_linee=2x\r\n");
    Workstation workstation(ui, Setup());
    workstation.FormShow();
    EXPECT_TRUE(ui.Shown[0].ends_with("\n[ov7] num_linee=2x: '2x' is not a valid integer value"));
    EXPECT_EQ(ui.Panels[3], "off");
    EXPECT_EQ(ui.Timer1Starts, 1);
}

TEST_F(WorkstationTest, ASecondWorkstationAsksNothingAndEnds)
{
    // Holding the lock here plays the part of a workstation already running. The second one then
    // imports nothing even though both answers are yes.
    SingleInstanceLock firstWorkstation;
    ASSERT_TRUE(firstWorkstation.TryAcquire(folder / "ortavel.lock"));
    folder.Write("q83.cfg", std::string(151, ' '));
    ui.Answers = {true, true};

    Workstation workstation(ui, Setup());
    workstation.FormShow();

    EXPECT_TRUE(workstation.QuitRequested());
    EXPECT_EQ(ui.Shown, std::vector<std::string>{"PANEL 3 off"});
    EXPECT_TRUE(folder.Exists("q83.cfg"));
}

TEST_F(WorkstationTest, MenusOfferOnlyWhatIsBuiltAndFollowTheUnitAndColour)
{
    // Both the colour connection and colour enabling are on, so only the colour assistance entry
    // depends on them here.
    WriteSettings("[custom]\r\nConnColore=si\r\nColore Enable=si\r\n");
    Workstation workstation(ui, Setup());
    workstation.FormShow();
    const MenuModel& menu = workstation.MainWindow().Menu;
    EXPECT_TRUE(menu.Reachable(MenuItem::FineFine));
    EXPECT_FALSE(menu.Enabled(MenuItem::BolleOpzioniArchivio));
    EXPECT_FALSE(menu.Enabled(MenuItem::AssistenzaPesoControlloRemoto));
    EXPECT_FALSE(menu.Enabled(MenuItem::Lavorazione));
    EXPECT_FALSE(menu.Enabled(MenuItem::AssistenzaPeso));
    EXPECT_TRUE(menu.Enabled(MenuItem::AssistenzaColore));
    EXPECT_TRUE(menu.Enabled(MenuItem::Bolle));
    EXPECT_TRUE(workstation.MainWindow().ClassTabsVisible);
}

TEST_F(WorkstationTest, ColourMenuIsDisabledWithoutTheColourConnection)
{
    // ConnColore=no disables the colour menu even though Colore Enable=si.
    WriteSettings("[custom]\r\nConnColore=no\r\nColore Enable=si\r\n");
    Workstation workstation(ui, Setup());
    workstation.FormShow();
    EXPECT_FALSE(workstation.MainWindow().Menu.Enabled(MenuItem::AssistenzaColore));
}

TEST_F(WorkstationTest, ABitmapLogoIsUsedWhenThereIsNoJpeg)
{
    // Only the file's presence is checked; the two bytes are never decoded as a picture.
    folder.Write("customer.bmp", "BM");
    Workstation workstation(ui, Setup());
    workstation.FormShow();
    EXPECT_EQ(workstation.MainWindow().CustomerLogo.Bitmap, folder / "customer.bmp");
}

TEST_F(WorkstationTest, ADamagedJpegLogoIsReportedAndTheBuiltInPictureStays)
{
    folder.Write("customer.jpg", "not a picture");
    Workstation workstation(ui, Setup());
    workstation.FormShow();
    EXPECT_EQ(ui.Shown[0], "ERROR Immagine customer.jpg non leggibile");
    EXPECT_TRUE(workstation.MainWindow().CustomerLogo.BuiltIn());
}

// The first start with the lot database takes the archive in with a bar that moves, and every
// note becomes a lot of the history; the next start finds it done and shows no bar.
TEST_F(WorkstationTest, TheFirstStartImportsTheArchiveWithAProgressBar)
{
    // 2500 notes give progress lines at 1000 and 2000 and one at the end, 2500.
    constexpr int kNotes = 2500;
    DeliveryNote note;
    note.ProgramNumber = "01";
    // Date "11-12-26" and time "09:15" become closed_at "2026-12-11 09:15:00" in the lot database.
    note.NoteDate = "11-12-26";
    note.NoteTime = "09:15";
    note.ProducerName = "ROSSI";
    std::string archive;
    for (int n = 0; n < kNotes; ++n) {
        archive += NoteRecord(note);
    }
    folder.Write("bolle.dat", archive);

    {
        Workstation workstation(ui, Setup());
        workstation.FormShow();
    }
    const auto progress = std::count_if(ui.Shown.begin(), ui.Shown.end(), [](const auto& line) {
        return line.starts_with("PROGRESS Importazione dell'archivio Bolle");
    });
    EXPECT_EQ(progress, 3) << "at 1000, 2000 and 2500 of 2500";
    EXPECT_NE(std::find(ui.Shown.begin(), ui.Shown.end(), "PROGRESS END"), ui.Shown.end());
    SqliteDatabase lots(folder / "lotti.db");
    SqliteStatement count = lots.Prepare(
        "SELECT count(*), min(closing), max(closed_at) FROM lots WHERE producer_name = 'ROSSI'");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Integer(0), kNotes);
    // Every imported lot has "archivio" as its closing, so the minimum is also that value.
    EXPECT_EQ(count.Text(1), "archivio");
    EXPECT_EQ(count.Text(2), "2026-12-11 09:15:00");

    // A fresh ScriptedUi means only the second start's messages are counted.
    ScriptedUi again;
    Workstation second(again, Setup());
    second.FormShow();
    EXPECT_EQ(std::count_if(again.Shown.begin(), again.Shown.end(),
                            [](const auto& line) { return line.starts_with("PROGRESS"); }),
              0);
}

TEST_F(WorkstationTest, AProgramThatANoteUsesCannotBeDeleted)
{
    GradingProgram program = testing::NamedProgram("PESCHE");
    ProgramStore(folder / "programmi.lm3").SaveProgram(1, program, false);
    DeliveryNote note;
    note.ProgramNumber = "1";
    NoteArchive(folder.Path()).WriteNote(1, note);
    // List answer 0 picks the first listed program for deletion, which is the one note 1 uses.
    ui.ListAnswers = {0};

    Workstation workstation(ui, Setup());
    workstation.FormShow();
    workstation.Session().RunMenu(MenuItem::ProgrammiCancella);

    using namespace literals;
    EXPECT_EQ(ui.Shown.back(),
              std::string("ERROR ") +
                  "Il programma è usato da alcune bolle; non è possibile cancellarlo!"_cp);
    // The refusal leaves the program in the store.
    EXPECT_EQ(ProgramStore(folder / "programmi.lm3").ListPrograms().size(), 1u);
}

TEST_F(WorkstationTest, ARestoredInstallationIsReadAgainAndTheUnitConfiguredAnew)
{
    const TempFolder floppy;
    const std::string floppySetting = "cartella_floppy=" + floppy.Path().string() + "\r\n";
    std::string settings = TestSettings();
    // The floppy folder setting is inserted just before "com1=", so it lands in the same section;
    // TestSettings must contain "com1=".
    settings.insert(settings.find("com1="), floppySetting);
    folder.Write("ov7.ini", settings);
    // The copy on the floppy adds apertura_magneti=3, so a successful restore shows up as
    // MagnetOpening 3.
    floppy.Write("ov7.ini", settings + "[ov7]\r\napertura_magneti=3\r\n");
    ui.Answers = {true, false};  // overwrite the settings; no reset

    Workstation workstation(ui, Setup());
    workstation.FormShow();
    ui.Shown.clear();
    workstation.Session().RunMenu(MenuItem::InstallazioneRipristinaDaFloppy);

    EXPECT_EQ(ui.Shown, (std::vector<std::string>{"ASK Sovrascrivere configurazione!",
                                                  "INFO Ripristino effettuato!",
                                                  "ASK Vuoi resettare la centrlina? "}));
    // Both the overwrite question and the reset question default to No.
    EXPECT_EQ(ui.AskDefaults, (std::vector<DefaultAnswer>{DefaultAnswer::No, DefaultAnswer::No}));
    EXPECT_EQ(workstation.Config().MagnetOpening, 3);
    // After a restore the unit is set to be configured again even when the reset is declined, and
    // no reset code is sent.
    EXPECT_TRUE(workstation.State().Unit.ReinitRequested());
    EXPECT_FALSE(workstation.State().Unit.SendResetCode());
}

TEST_F(WorkstationTest, TheLotInProgressSurvivesAnExitAndARestart)
{
    DeliveryNote note;
    note.ProducerCode = "P01";
    note.ProducerName = "Rossi";
    note.CalibreTotal[2] = "3500";
    // The work state records note 3 and program 5 along with the note's totals.
    SaveWorkState(folder.Path(), 3, 5, note);
    const std::string saved = folder.Read("lm3.tmp");
    // The lot header fields are given as code, description, note and "12". The exit writes them
    // back in the order code, description, "12", note.
    SaveLotHeader(folder.Path(), {"C1", "Pesche", "nota", "12"});

    Workstation workstation(ui, Setup());
    workstation.FormShow();
    EXPECT_TRUE(workstation.State().Lot.NoteOpen());
    EXPECT_EQ(workstation.State().Lot.ResumedNote(), 3);
    EXPECT_EQ(workstation.State().Lot.RestoredProgram(), 5);
    EXPECT_EQ(workstation.State().Lot.RestoredAccountingProgram(), 5);
    EXPECT_EQ(workstation.Production().Accounting().BollaNum, "   3");
    EXPECT_EQ(workstation.Production().Work().BollaNum, "   3");
    // Resuming a lot shows nothing beyond the panel switched off.
    EXPECT_EQ(ui.Shown, std::vector<std::string>{"PANEL 3 off"});

    // The lot header file is emptied before the exit. The header still reaches lm3.tmp and
    // dati.tmp, so the exit writes it from what start-up loaded.
    folder.Write("dati.tmp", "");
    workstation.FineClick();
    // No program was reported meanwhile (9999 is written as "   0"): the same lot goes back,
    // note 3 still open, with the lot header and, the unit having never answered, the totals
    // it was restored with.
    const auto before = SplitLines(saved);
    const auto after = SplitLines(folder.Read("lm3.tmp"));
    ASSERT_EQ(after.size(), 22u);
    EXPECT_EQ(after[0], "   3");
    EXPECT_EQ(after[1], "   0");
    EXPECT_EQ(after[21], "   0");
    EXPECT_EQ(std::vector(after.begin() + 2, after.begin() + 6),
              (std::vector<std::string>{"C1", "Pesche", "12", "nota"}));
    EXPECT_EQ(std::vector(after.begin() + 6, after.begin() + 21),
              std::vector(before.begin() + 6, before.begin() + 21));
    EXPECT_EQ(LoadLotHeader(folder.Path()).Description, "Pesche");
}

// With the unit off the exit keeps the figures the lot was restored with, whatever note the
// operator opened in the editor meanwhile.
TEST_F(WorkstationTest, ANoteOpenedInTheEditorNeverBecomesTheLotInTheWorkState)
{
    GradingProgram program = testing::NamedProgram("PESCHE");
    ProgramStore(folder / "programmi.lm3").SaveProgram(1, program, false);
    DeliveryNote archived;
    archived.ProgramNumber = "1";
    archived.SelectionReject = "777";
    // The archived note's reject of 777 and calibre totals of 9000 differ from the lot's 12 and
    // 3500, so any leak into the work state would show.
    archived.CalibreTotal.fill("9000");
    NoteArchive(folder.Path()).WriteNote(1, archived);
    DeliveryNote lot;
    lot.SelectionReject = "12";
    lot.CalibreTotal[2] = "3500";
    SaveWorkState(folder.Path(), 0, 1, lot);
    const auto before = SplitLines(folder.Read("lm3.tmp"));
    WriteSettings("[custom]\r\nArchiviazione=1\r\n");

    // Modifying a note selects the first archived note through ListAnswers; a new note selects
    // none.
    const struct {
        MenuItem item;
        bool choosesANote;
    } openings[] = {{MenuItem::BolleModifica, true}, {MenuItem::BolleNuova, false}};
    for (const auto& opening : openings) {
        SCOPED_TRACE(static_cast<int>(opening.item));
        // Each iteration starts a new workstation from the lm3.tmp that the previous exit rewrote.
        // Comparing with the original lines shows both exits kept the lot's totals.
        Workstation workstation(ui, Setup());
        workstation.FormShow();
        if (opening.choosesANote) {
            ui.ListAnswers = {0};
        }
        workstation.Session().RunMenu(opening.item);
        workstation.FineClick();
        const auto after = SplitLines(folder.Read("lm3.tmp"));
        ASSERT_EQ(after.size(), 22u);
        EXPECT_EQ(std::vector(after.begin() + 6, after.begin() + 21),
                  std::vector(before.begin() + 6, before.begin() + 21));
    }
}

TEST_F(WorkstationTest, TheTotalsUnitChosenInTheParametersRenamesTheWeightColumn)
{
    Workstation workstation(ui, Setup());
    workstation.FormShow();
    EXPECT_EQ(workstation.Production().Accounting().Label3, "Kg / Calibro");
    // The script runs on the next modal view and types the new totals unit; returning true accepts
    // the view.
    ui.ViewScripts.push_back([](ModalView& view) {
        view.Type("TotaliSmb1", "grammi");
        view.Type("ritcass", "1000");
        return true;
    });
    workstation.Session().RunMenu(MenuItem::InstallazioneProgramma);
    // Choosing grammi relabels the column from Kg to Gr and saves Totali_grammi=1 in ov7.ini.
    EXPECT_EQ(workstation.Production().Accounting().Label3, "Gr / Calibro");
    EXPECT_NE(folder.Read("ov7.ini").find("Totali_grammi=1\r\n"), std::string::npos);
}

}  // namespace
}  // namespace ortavel
