/*
 * Tests the floppy operations (saving the setup, restoring it, saving the archive and clearing it)
 * against two temporary folders, one for the working files and one for the floppy. Each operation
 * gets a BackupContext built from the scripted UI, the four post-restore ports and both folder
 * paths. The scripted UI records every message it is shown as its kind followed by its text, and
 * answers each question from its Answers queue in order. RecordingBackupPorts writes down each
 * restore step as it runs, so a test can check both what was shown and the order of the reload,
 * reset and reinit steps.
 */
#include "archive/backup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/text.h"
#include "platform/files.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::ScriptedUi;
using testing::TempFolder;
using ::testing::ThrowsMessage;

// The exact entries expected in ui.Shown, each made of the message's kind and its text and
// compared character for character.
const std::string kNoFloppy = "ERROR Dischetto sul floppy non presente o non leggibile!";
const std::string kAskSettings = "ASK Sovrascrivere configurazione!";
const std::string kAskPrograms = "ASK Sovrascrivere File programmi Pesi!";
const std::string kAskReset = "ASK Vuoi resettare la centrlina? ";
const std::string kClearRefused = "WARNING Cancellazione non possibile, Bolla precedente in corso.";

// The steps after a restore, written down in the order they run.
class RecordingBackupPorts : public SettingsReload,
                             public UnitRestarts,
                             public ContinuedNote,
                             public ArchiveClearing {
public:
    // Each port call adds one word to Steps, so the order of the steps after a restore can be
    // checked directly.
    void ReloadSettings() override { Steps.emplace_back("reload"); }
    void ResetUnit() override { Steps.emplace_back("reset"); }
    void ReinitialiseUnit() override { Steps.emplace_back("reinit"); }
    // ClearArchive reads this flag, and setting Continued to true makes a clear be refused even
    // when the archive exists.
    bool NoteContinued() const override { return Continued; }
    // Recorded so a test can see that the lot database is told once the archive file has gone.
    void ArchiveCleared() override { Steps.emplace_back("archive cleared"); }

    std::vector<std::string> Steps;
    bool Continued = false;
};

// A working folder and a floppy folder, with a context whose restore steps write down the
// order they run in.
class BackupTest : public ::testing::Test {
protected:
    TempFolder work;
    TempFolder floppy;
    ScriptedUi ui;
    RecordingBackupPorts ports;
    // An alias of the ports' log, so tests can write steps instead of ports.Steps.
    std::vector<std::string>& steps = ports.Steps;
    // The same ports object answers all four roles; it is declared after work, floppy, ui and
    // ports because members are built in declaration order.
    BackupContext context{ui, {ports, ports, ports, ports}, work.Path(), floppy.Path()};

    // Replaces the whole queue. Once it runs out, a question counts as no, as the archive-save
    // test shows when it asks without any answer queued.
    void Answer(std::deque<bool> answers) { ui.Answers = std::move(answers); }
    // Deleting the folder leaves the operations with no floppy to read or write.
    void RemoveFloppy() { std::filesystem::remove_all(floppy.Path()); }
};

TEST_F(BackupTest, SaveSetupToEmptyFloppyCopiesBothFilesWithoutQuestions)
{
    work.Write("ov7.ini", "[calibratrice]\r\nlinee=2\r\n");
    // The byte \xE8 and the CRLF line ends must reach the floppy unchanged, so the files are
    // copied as raw bytes.
    work.Write("programmi.lm3", "[lista]\r\n1=Mele \xE8\r\n");

    SaveSetupToFloppy(context);

    EXPECT_EQ(floppy.Read("ov7.ini"), "[calibratrice]\r\nlinee=2\r\n");
    EXPECT_EQ(floppy.Read("programmi.lm3"), "[lista]\r\n1=Mele \xE8\r\n");
    EXPECT_THAT(ui.Shown, ElementsAre("INFO Salvataggio effettuato!"));
}

// Each existing copy on the floppy is asked about in file order; only a yes overwrites it, and
// the message follows only when something was copied.
TEST_F(BackupTest, SaveSetupOverExistingCopiesFollowsTheAnswers)
{
    struct Case {
        std::deque<bool> answers;
        std::string settingsOnFloppy;
        std::string programsOnFloppy;
        bool saved;
    };
    // Both questions are always asked, settings first. Only a yes overwrites a file, and the
    // success message appears only when at least one file was copied.
    const Case cases[] = {
        {{false, false}, "old ini", "old programs", false},
        {{true, false}, "new ini", "old programs", true},
        {{false, true}, "old ini", "new programs", true},
    };
    work.Write("ov7.ini", "new ini");
    work.Write("programmi.lm3", "new programs");
    for (const Case& test : cases) {
        // Both floppy copies are put back before each case, so no case sees what an earlier one
        // copied.
        floppy.Write("ov7.ini", "old ini");
        floppy.Write("programmi.lm3", "old programs");
        ui.Shown.clear();
        Answer(test.answers);

        SaveSetupToFloppy(context);

        EXPECT_EQ(floppy.Read("ov7.ini"), test.settingsOnFloppy);
        EXPECT_EQ(floppy.Read("programmi.lm3"), test.programsOnFloppy);
        std::vector<std::string> expected{kAskSettings, kAskPrograms};
        if (test.saved) {
            expected.emplace_back("INFO Salvataggio effettuato!");
        }
        EXPECT_EQ(ui.Shown, expected);
    }
}

TEST_F(BackupTest, SaveSetupWithoutLocalFileFailsAfterTheFilesBefore)
{
    work.Write("ov7.ini", "settings");

    // ov7.ini is copied before programmi.lm3 turns out to be missing, and the error names the
    // missing file. No message is shown, because the error leaves the function instead.
    EXPECT_THAT([this] { SaveSetupToFloppy(context); },
                ThrowsMessage<FileError>(HasSubstr("programmi.lm3 (file non presente)")));

    EXPECT_EQ(floppy.Read("ov7.ini"), "settings");
    EXPECT_FALSE(floppy.Exists("programmi.lm3"));
    EXPECT_THAT(ui.Shown, IsEmpty());
}

// A target that cannot be replaced (here a folder of that name) ends the copy with a file
// error and leaves no temporary file behind.
TEST_F(BackupTest, UnwritableTargetEndsTheSaveWithAFileError)
{
    work.Write("ov7.ini", "settings");
    work.Write("programmi.lm3", "programs");
    // A directory with the target's name cannot be replaced. Answering yes to the first question
    // drives the copy into it.
    std::filesystem::create_directory(floppy / "ov7.ini");
    Answer({true});

    EXPECT_THROW(SaveSetupToFloppy(context), FileError);

    EXPECT_THAT(ui.Shown, ElementsAre(kAskSettings));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(floppy.Path())) {
        left.push_back(entry.path().filename().string());
    }
    // Only the blocking directory remains, so the failed copy left no temporary file in the floppy
    // folder.
    EXPECT_THAT(left, ElementsAre("ov7.ini"));
}

TEST_F(BackupTest, MissingFloppyFolder)
{
    work.Write("ov7.ini", "settings");
    work.Write("programmi.lm3", "programs");
    work.Write("bolle.dat", "notes");
    RemoveFloppy();
    struct Case {
        const char* name;
        std::function<void(const BackupContext&)> operation;
        std::vector<std::string> shown;
    };
    // Save and restore of the setup report the missing floppy, while the archive save shows
    // nothing at all. None of them creates the folder or runs a restore step.
    const Case cases[] = {
        {"save setup", SaveSetupToFloppy, {kNoFloppy}},
        {"restore setup", RestoreSetupFromFloppy, {kNoFloppy}},
        {"save archive", SaveArchiveToFloppy, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ui.Shown.clear();

        test.operation(context);

        EXPECT_EQ(ui.Shown, test.shown);
        EXPECT_FALSE(std::filesystem::exists(floppy.Path()));
    }
    EXPECT_THAT(steps, IsEmpty());
}

TEST_F(BackupTest, RestoringOnlyProgramsAsksOnceThenReloadsInOrder)
{
    floppy.Write("programmi.lm3", "floppy programs");
    work.Write("programmi.lm3", "local programs");
    work.Write("ov7.ini", "local ini");
    for (const bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "reset" : "no reset");
        ui.Shown.clear();
        steps.clear();
        // The first answer is the overwrite question for programmi.lm3, since a local copy exists,
        // and the second answers the unit-reset question that follows the success message.
        Answer({true, reset});

        RestoreSetupFromFloppy(context);

        EXPECT_EQ(work.Read("programmi.lm3"), "floppy programs");
        EXPECT_EQ(work.Read("ov7.ini"), "local ini");
        EXPECT_THAT(ui.Shown, ElementsAre(kAskPrograms, "INFO Ripristino effettuato!", kAskReset));
        std::vector<std::string> expected{"reload"};
        if (reset) {
            expected.emplace_back("reset");
        }
        expected.emplace_back("reinit");
        // The settings are reloaded before anything else, the reset runs only on yes, and reinit
        // always runs last.
        EXPECT_EQ(steps, expected);
    }
}

// The three files come back in their order, missing local ones without a question; a refused
// one stays as it was, and the archive is never part of a restore.
TEST_F(BackupTest, RestoreCopiesTheSetupFilesInOrderAndNeverTheArchive)
{
    floppy.Write("ov7.ini", "floppy ini");
    floppy.Write("q83.cfg", "floppy legacy");
    floppy.Write("programmi.lm3", "floppy programs");
    floppy.Write("bolle.dat", "floppy notes");
    work.Write("ov7.ini", "local ini");
    work.Write("q83.cfg", "local legacy");
    work.Write("bolle.dat", "local notes");
    // Yes overwrites ov7.ini and no keeps q83.cfg. programmi.lm3 has no local copy and is copied
    // without a question, so the third answer, no, goes to the reset question.
    Answer({true, false, false});

    RestoreSetupFromFloppy(context);

    EXPECT_EQ(work.Read("ov7.ini"), "floppy ini");
    EXPECT_EQ(work.Read("q83.cfg"), "local legacy");
    EXPECT_EQ(work.Read("programmi.lm3"), "floppy programs");
    EXPECT_EQ(work.Read("bolle.dat"), "local notes");
    // Both settings files are asked about with the same text, and no question is ever asked for
    // bolle.dat.
    EXPECT_THAT(ui.Shown,
                ElementsAre(kAskSettings, kAskSettings, "INFO Ripristino effettuato!", kAskReset));
    // The reset was refused, so only reload and reinit run.
    EXPECT_THAT(steps, ElementsAre("reload", "reinit"));
}

TEST_F(BackupTest, RestoreThatCopiesNothingStopsSilently)
{
    floppy.Write("bolle.dat", "floppy notes");
    floppy.Write("ov7.ini", "floppy ini");
    work.Write("ov7.ini", "local ini");

    // The only question gets no answer, so nothing is copied. Then no success message, no reset
    // question and no restore step follow.
    RestoreSetupFromFloppy(context);

    EXPECT_EQ(work.Read("ov7.ini"), "local ini");
    EXPECT_FALSE(work.Exists("bolle.dat"));
    EXPECT_THAT(ui.Shown, ElementsAre(kAskSettings));
    EXPECT_THAT(steps, IsEmpty());
}

TEST_F(BackupTest, SaveArchiveToFloppy)
{
    // Without a local archive the save does nothing and shows nothing.
    SaveArchiveToFloppy(context);
    EXPECT_FALSE(floppy.Exists("bolle.dat"));
    EXPECT_THAT(ui.Shown, IsEmpty());

    work.Write("bolle.dat", "first notes");
    // The first save finds no copy on the floppy and writes it without asking.
    SaveArchiveToFloppy(context);
    EXPECT_EQ(floppy.Read("bolle.dat"), "first notes");
    EXPECT_THAT(ui.Shown, ElementsAre("INFO Salvataggio Bolle effettuato!"));

    const std::string ask = "ASK Sovrascrivere Archivio Bolle su Floppy?";
    work.Write("bolle.dat", "second notes");
    ui.Shown.clear();
    // An existing floppy copy is asked about, and with no answer queued the old copy stays.
    SaveArchiveToFloppy(context);
    EXPECT_EQ(floppy.Read("bolle.dat"), "first notes");
    EXPECT_THAT(ui.Shown, ElementsAre(ask));

    ui.Shown.clear();
    Answer({true});
    SaveArchiveToFloppy(context);
    EXPECT_EQ(floppy.Read("bolle.dat"), "second notes");
    EXPECT_THAT(ui.Shown, ElementsAre(ask, "INFO Salvataggio Bolle effettuato!"));
}

TEST_F(BackupTest, ClearArchiveIsRefusedWithoutArchiveOrWhileANoteIsContinued)
{
    // With no archive file at all, the clear is refused with the same warning that an ongoing note
    // gives.
    ClearArchive(context);
    EXPECT_THAT(ui.Shown, ElementsAre(kClearRefused));

    work.Write("bolle.dat", "notes");
    ports.Continued = true;
    ui.Shown.clear();
    Answer({true});
    // The queued yes is never used, because the continued note refuses the clear before any
    // question is asked.
    ClearArchive(context);
    EXPECT_THAT(ui.Shown, ElementsAre(kClearRefused));
    EXPECT_TRUE(work.Exists("bolle.dat"));
}

TEST_F(BackupTest, ClearArchiveDeletesItOnlyOnYes)
{
    const std::string ask =
        "ASK " + "Cancellare archivio Bolle? non sarà possibile recuperarlo."_cp;
    work.Write("bolle.dat", "notes");

    // No answer is queued, so the question defaults to no, the file stays and no port is called.
    ClearArchive(context);
    EXPECT_TRUE(work.Exists("bolle.dat"));
    EXPECT_THAT(ui.Shown, ElementsAre(ask));
    EXPECT_TRUE(steps.empty());

    ui.Shown.clear();
    Answer({true});
    ClearArchive(context);
    EXPECT_FALSE(work.Exists("bolle.dat"));
    EXPECT_THAT(steps, ElementsAre("archive cleared")) << "the lot database's mirror follows";
    EXPECT_THAT(ui.Shown, ElementsAre(ask, "INFO Archivio Bolle cancellato!"));
    // Each of the two questions was asked with No as its default answer.
    EXPECT_THAT(ui.AskDefaults, ElementsAre(DefaultAnswer::No, DefaultAnswer::No));
}

}  // namespace
}  // namespace ortavel
