/*
 * Runs the crash harness's write kinds on a folder. Setup seeds the folder, Step performs one
 * numbered save through NoteArchive, ProgramStore or ProfileIni with SaveMachineConfig, and
 * ReadFolder reads the folder back with the same readers into a ReadersView. Every value saved
 * derives only from a step or version number, through NoteFor, ProgramFor and SettingsFor, so a
 * given step always writes the same data. Each step builds its own archive, store or ini from the
 * path, so the folder on disk is the only state carried between steps. Step returns false past a
 * kind's last step, which tells the caller where a run stops.
 */
#include "crash/crash_steps.h"

#include <array>
#include <string>

#include "archive/note_archive.h"
#include "archive/program_store.h"
#include "config/profile_ini.h"
#include "support/sample_program.h"

namespace ortavel::crash {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgramFile = "programmi.lm3";
constexpr std::string_view kSettingsFile = "ov7.ini";

// Past every record: WriteNote appends.
constexpr int kAfterLastNote = 1'000'000;
constexpr int kAppendSteps = 4000;
// Enough removals to reach both the rewrite of a shorter archive and the removal of its file.
constexpr int kNotesToRemove = 60;
// 24 records run past the first 4096 bytes, so a rewrite now and then straddles a page.
constexpr int kNotesRewritten = 24;
constexpr int kRewriteSteps = 4000;
// Steps cycle through programs 1 to 5 while Setup saves only 1 to 3, so steps both replace
// programs and create them.
constexpr int kProgramNumbers = 5;
constexpr int kProgramSteps = 4000;
constexpr int kSettingsSteps = 4000;

// Every field is arithmetic on number, so equal numbers give equal notes. For 1003: ProgramNumber
// 1 + 4 = "5", NoteTime "13:13", LotTotal 1003 * 37 % 100000 = "37111".
DeliveryNote NoteFor(int number)
{
    DeliveryNote note;
    note.ProgramNumber = std::to_string(1 + number % 999);
    note.NoteDate = "13-12-26";
    note.NoteTime = std::to_string(10 + number % 10) + ":" + std::to_string(10 + number % 50);
    note.LotTotal = std::to_string(number * 37 % 100000);
    note.NoteNumber = std::to_string(number);
    note.ProducerCode = "P" + std::to_string(number % 400);
    note.ProducerName = "Produttore " + std::to_string(number);
    note.Remark = "Nota " + std::to_string(number);
    for (int grade = 0; grade < kNoteCalibreCount; ++grade) {
        note.CalibreTotal[static_cast<std::size_t>(grade)] = std::to_string(number * (grade + 3));
    }
    note.BenchReject = std::to_string(number % 77);
    note.SelectionReject = std::to_string(number % 91);
    return note;
}

// Limit cells are (version + limit * 10 + variant) % 500; for version 14, limit 2 and variant 1
// that is 35. Only grade [0][0] gets a name.
GradingProgram ProgramFor(int version)
{
    GradingProgram program = testing::NamedProgram("Programma " + std::to_string(version));
    for (int variant = 0; variant < kClassVariants; ++variant) {
        for (int limit = 0; limit < kLimitCount; ++limit) {
            program.Limit[static_cast<std::size_t>(variant)][static_cast<std::size_t>(limit)] =
                std::to_string((version + limit * 10 + variant) % 500);
        }
    }
    program.Grades[0][0].Name = "Calibro " + std::to_string(version);
    program.GraderSpeed = std::to_string(version % 100);
    program.FeedSpeed = std::to_string(version % 60);
    return program;
}

// For version 7: CupCount 17, ExitCount 15, Distance[7 % kDistanceCount] = 7, ColourEnableSwitch
// false because 7 % 3 is 1, font "Courier New", MinimumWeight 7.
MachineConfig SettingsFor(int version)
{
    MachineConfig config;
    config.CupCount = 10 + version % 50;
    config.ExitCount = 8 + version % 16;
    config.Distance[static_cast<std::size_t>(version % kDistanceCount)] = version % 200;
    config.ColourEnableSwitch = version % 3 == 0;
    config.PrintFont.Name = version % 2 == 0 ? "Arial" : "Courier New";
    config.MinimumWeight = version % 1000;
    return config;
}

void AppendNotes(const fs::path& folder, int count)
{
    NoteArchive archive(folder);
    for (int number = 1; number <= count; ++number) {
        archive.WriteNote(kAfterLastNote, NoteFor(number));
    }
}

void SaveProgram(const fs::path& folder, int number, int version)
{
    GradingProgram program = ProgramFor(version);
    // The boolean argument alternates with the parity of version.
    ProgramStore(folder / kProgramFile).SaveProgram(number, program, version % 2 == 0);
}

void SaveSettings(const fs::path& folder, int version)
{
    // The ini reads the existing file first, so sections the config does not cover, such as
    // Setup's [piattaforma], remain in the save.
    ProfileIni ini(folder / kSettingsFile);
    SaveMachineConfig(SettingsFor(version), ini);
}

template <typename Texts>
void AppendAll(std::string& text, const Texts& texts)
{
    // Each item is followed by '|', so "ab","c" and "a","bc" flatten to different text.
    for (const auto& item : texts) {
        text.append(item).append("|");
    }
}

// Flattens a program field by field into one string, so two loads compare as text.
std::string ProgramText(const GradingProgram& program)
{
    std::string text = program.Name + "|";
    AppendAll(text, program.ClassName);
    for (const auto& limits : program.Limit) {
        AppendAll(text, limits);
    }
    for (const auto& variant : program.Grades) {
        for (const Calibre& calibre : variant) {
            text.append(calibre.Name).append("|");
            AppendAll(text, calibre.Exits);
        }
    }
    AppendAll(text, program.PackWeight);
    AppendAll(text, program.PackCount);
    AppendAll(text, program.PackType);
    AppendAll(text, std::array{program.GraderSpeed, program.FeedSpeed, program.FacetLimit,
                               program.MinimumLimit, program.BandShift});
    for (const auto& colours : program.ClassColour) {
        AppendAll(text, colours);
    }
    return text;
}

std::string NotesText(const fs::path& folder)
{
    // Listing a missing archive would create it: a folder without one reads as no notes.
    if (!FindArchiveFile(folder)) {
        return "no archive";
    }
    NoteArchive archive(folder);
    const NoteList list = archive.ListNotes();
    std::string text = std::to_string(list.Count) + " notes\n";
    for (int number = 1; number <= list.Count; ++number) {
        DeliveryNote note;
        archive.ReadNote(number, note);
        text.append(NoteRecord(note)).append("\n");
    }
    return text;
}

std::string ProgramsText(const fs::path& folder)
{
    const ProgramStore store(folder / kProgramFile);
    std::string text;
    for (const ProgramListEntry& entry : store.ListPrograms()) {
        GradingProgram program;
        text.append(std::to_string(entry.Number)).append(": ");
        // A listed program that fails to load shows as "unreadable" instead of stopping the
        // listing.
        text.append(store.LoadProgram(entry.Number, program) ? ProgramText(program) : "unreadable");
        text.append("\n");
    }
    return text;
}

}  // namespace

std::string_view KindName(WriteKind kind)
{
    switch (kind) {
        case WriteKind::NoteAppend:
            return "note-append";
        case WriteKind::NoteRemoval:
            return "note-removal";
        case WriteKind::NoteRewrite:
            return "note-rewrite";
        case WriteKind::ProgramSave:
            return "program-save";
        case WriteKind::SettingsSave:
            return "settings-save";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

// Linear search through kWriteKinds; an unknown name gives nullopt.
std::optional<WriteKind> KindNamed(std::string_view name)
{
    for (const WriteKind kind : kWriteKinds) {
        if (KindName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

void Setup(WriteKind kind, const fs::path& folder)
{
    switch (kind) {
        case WriteKind::NoteAppend:
            AppendNotes(folder, 5);
            break;
        case WriteKind::NoteRemoval:
            AppendNotes(folder, kNotesToRemove);
            break;
        case WriteKind::NoteRewrite:
            AppendNotes(folder, kNotesRewritten);
            break;
        case WriteKind::ProgramSave:
            for (int number = 1; number <= 3; ++number) {
                SaveProgram(folder, number, number);
            }
            break;
        // The com1 line is written before the first settings save, so every later save must carry
        // it over.
        case WriteKind::SettingsSave: {
            // Lines of the installation the save must carry over untouched.
            ProfileIni ini(folder / kSettingsFile);
            ini.WriteString("piattaforma", "com1", "/dev/null");
            SaveSettings(folder, 0);
            break;
        }
    }
}

bool Step(WriteKind kind, const fs::path& folder, int step)
{
    switch (kind) {
        case WriteKind::NoteAppend:
            if (step >= kAppendSteps) {
                return false;
            }
            // Numbers from 1000 up keep each step's note distinct from the five notes Setup wrote.
            NoteArchive(folder).WriteNote(kAfterLastNote, NoteFor(1000 + step));
            return true;
        case WriteKind::NoteRemoval:
            if (step >= kNotesToRemove) {
                return false;
            }
            // The divisor shrinks by one with each step, matching one removal per step, so the
            // record stays within 1 to 60 - step. At step 10, 70 % 50 = 20 gives record 21; at
            // step 59 the divisor is 1, so the last remaining record, 1, goes.
            NoteArchive(folder).RemoveNoteRecord(1 + step * 7 % (kNotesToRemove - step));
            return true;
        case WriteKind::NoteRewrite:
            if (step >= kRewriteSteps) {
                return false;
            }
            // Cycles through records 1 to 24, and the notes rewritten carry ever-new contents.
            NoteArchive(folder).WriteNote(1 + step % kNotesRewritten, NoteFor(1000 + step));
            return true;
        case WriteKind::ProgramSave:
            if (step >= kProgramSteps) {
                return false;
            }
            // Steps 5, 11, 17 and so on delete a program (step 5 deletes 1). Other steps save
            // version 10 + step, so step 0 saves program 1 as version 10.
            if (step % 6 == 5) {
                ProgramStore(folder / kProgramFile).DeleteProgram(1 + step % kProgramNumbers);
            } else {
                SaveProgram(folder, 1 + step % kProgramNumbers, 10 + step);
            }
            return true;
        case WriteKind::SettingsSave:
            if (step >= kSettingsSteps) {
                return false;
            }
            // step + 1 keeps step 0 from repeating Setup's version 0.
            SaveSettings(folder, step + 1);
            return true;
    }
    return false;
}

ReadersView ReadFolder(WriteKind kind, const fs::path& folder)
{
    ReadersView view;
    switch (kind) {
        case WriteKind::NoteAppend:
        case WriteKind::NoteRemoval:
        case WriteKind::NoteRewrite:
            view.Text = NotesText(folder);
            break;
        case WriteKind::ProgramSave:
            view.Text = ProgramsText(folder);
            break;
        case WriteKind::SettingsSave:
            // Only Settings is filled here and only Text for the other kinds, so the part a kind
            // does not use stays at its default in both runs and compares equal.
            LoadMachineConfig(view.Settings, ProfileIni(folder / kSettingsFile));
            break;
    }
    return view;
}

}  // namespace ortavel::crash
