/*
 * Carries out the four floppy menu operations declared in backup.h. Each one checks the floppy
 * folder and then passes files through CopyUnlessRefused, which asks before overwriting an
 * existing target and replaces it whole. The two tables set which files go each way and in what
 * order. A restore reloads the settings and restarts the unit only when at least one file was
 * copied. Clearing the archive deletes it first and only then tells the archive's follower.
 */
#include "archive/backup.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "archive/note_archive.h"
#include "base/text.h"
#include "operator/ui_port.h"
#include "platform/files.h"

namespace ortavel {
namespace {

namespace fs = std::filesystem;
using namespace ortavel::literals;

constexpr std::string_view kSettingsFile = "ov7.ini";
constexpr std::string_view kLegacySettingsFile = "q83.cfg";
constexpr std::string_view kProgramsFile = "programmi.lm3";
constexpr std::string_view kArchiveFile = "bolle.dat";

constexpr std::string_view kNoFloppy = "Dischetto sul floppy non presente o non leggibile!";
constexpr std::string_view kOverwriteSettings = "Sovrascrivere configurazione!";
constexpr std::string_view kOverwritePrograms = "Sovrascrivere File programmi Pesi!";
constexpr std::string_view kOverwriteArchive = "Sovrascrivere Archivio Bolle su Floppy?";
constexpr std::string_view kSetupSaved = "Salvataggio effettuato!";
constexpr std::string_view kSetupRestored = "Ripristino effettuato!";
constexpr std::string_view kArchiveSaved = "Salvataggio Bolle effettuato!";
constexpr std::string_view kResetUnit = "Vuoi resettare la centrlina? ";
constexpr std::string_view kClearRefused =
    "Cancellazione non possibile, Bolla precedente in corso.";
constexpr std::string_view kArchiveCleared = "Archivio Bolle cancellato!";

// A file of the installation and the question asked before an existing copy is overwritten.
struct SetupFile {
    std::string_view Name;
    std::string_view OverwriteQuestion;
};

constexpr std::array kSavedSetup = {
    SetupFile{kSettingsFile, kOverwriteSettings},
    SetupFile{kProgramsFile, kOverwritePrograms},
};

constexpr std::array kRestoredSetup = {
    SetupFile{kSettingsFile, kOverwriteSettings},
    SetupFile{kLegacySettingsFile, kOverwriteSettings},
    SetupFile{kProgramsFile, kOverwritePrograms},
};

// A path that cannot be checked counts as missing, so the caller copies onto it without asking.
bool Exists(const fs::path& path)
{
    std::error_code ignored;
    return fs::exists(path, ignored);
}

// A floppy folder that cannot be checked counts as no floppy.
bool FloppyPresent(const fs::path& floppy)
{
    std::error_code ignored;
    return fs::is_directory(floppy, ignored);
}

// Replaces the target with every byte of the source.
void CopyWholeFile(const fs::path& source, const fs::path& target)
{
    // A missing source throws rather than writing an empty target.
    const auto bytes = ReadFileIfExists(source);
    if (!bytes) {
        throw FileError("Impossibile copiare il file " + source.string() + " (file non presente)");
    }
    ReplaceFileAtomically(target, *bytes);
}

// Copies at once onto a missing target; an existing one is overwritten only on yes. True when
// the file was copied.
bool CopyUnlessRefused(Ui& ui, const fs::path& source, const fs::path& target,
                       std::string_view overwriteQuestion)
{
    // The question is asked only when the target already exists, and its default answer is No.
    if (Exists(target) &&
        !ui.Ask(MessageKind::Confirmation, overwriteQuestion, DefaultAnswer::No)) {
        return false;
    }
    CopyWholeFile(source, target);
    return true;
}

// The settings are reloaded first, so the re-initialisation always uses the restored strings. The
// reset is optional and the re-initialisation always runs.
void RunStepsAfterRestore(const BackupContext& context)
{
    context.parts.settings.ReloadSettings();
    if (context.ui.Ask(MessageKind::Confirmation, kResetUnit, DefaultAnswer::No)) {
        context.parts.unit.ResetUnit();
    }
    context.parts.unit.ReinitialiseUnit();
}

void DeleteFile(const fs::path& path)
{
    std::error_code error;
    // When the file is already gone, remove returns false with no error code, so that case does
    // not throw.
    if (!fs::remove(path, error) && error) {
        throw FileError("Impossibile cancellare il file " + path.string() + " (" + error.message() +
                        ")");
    }
}

}  // namespace

void SaveSetupToFloppy(const BackupContext& context)
{
    if (!FloppyPresent(context.FloppyFolder)) {
        context.ui.ShowMessage(MessageKind::Error, kNoFloppy);
        return;
    }
    bool copied = false;
    // The operator is asked about every file even after one refusal. Save does not check the
    // source first, so a missing working file throws FileError from CopyWholeFile, and the files
    // copied before it stay copied.
    for (const SetupFile& file : kSavedSetup) {
        copied |= CopyUnlessRefused(context.ui, context.WorkingFolder / file.Name,
                                    context.FloppyFolder / file.Name, file.OverwriteQuestion);
    }
    if (copied) {
        context.ui.ShowMessage(MessageKind::Information, kSetupSaved);
    }
}

void RestoreSetupFromFloppy(const BackupContext& context)
{
    if (!FloppyPresent(context.FloppyFolder)) {
        context.ui.ShowMessage(MessageKind::Error, kNoFloppy);
        return;
    }
    bool copied = false;
    // The legacy file reuses the settings question. A file missing on the floppy is skipped
    // without a message.
    for (const SetupFile& file : kRestoredSetup) {
        const fs::path source = context.FloppyFolder / file.Name;
        if (Exists(source)) {
            copied |= CopyUnlessRefused(context.ui, source, context.WorkingFolder / file.Name,
                                        file.OverwriteQuestion);
        }
    }
    // When nothing was copied, nothing is reloaded or reset and no message is shown.
    if (!copied) {
        return;
    }
    context.ui.ShowMessage(MessageKind::Information, kSetupRestored);
    RunStepsAfterRestore(context);
}

void SaveArchiveToFloppy(const BackupContext& context)
{
    const std::optional<fs::path> archive = FindArchiveFile(context.WorkingFolder);
    // Unlike the setup save, a missing floppy or missing archive returns without any message.
    if (!FloppyPresent(context.FloppyFolder) || !archive) {
        return;
    }
    // The floppy copy is always named in lower case, whatever case the working folder's archive
    // uses.
    if (CopyUnlessRefused(context.ui, *archive, context.FloppyFolder / kArchiveFile,
                          kOverwriteArchive)) {
        context.ui.ShowMessage(MessageKind::Information, kArchiveSaved);
    }
}

void ClearArchive(const BackupContext& context)
{
    const std::optional<fs::path> archive = FindArchiveFile(context.WorkingFolder);
    // A missing archive gets the same refusal message as a continued note.
    if (!archive || context.parts.lot.NoteContinued()) {
        context.ui.ShowMessage(MessageKind::Warning, kClearRefused);
        return;
    }
    if (!context.ui.Ask(MessageKind::Confirmation,
                        "Cancellare archivio Bolle? non sarà possibile recuperarlo."_cp,
                        DefaultAnswer::No)) {
        return;
    }
    // If the deletion throws, the follower is never told.
    DeleteFile(*archive);
    context.parts.archive.ArchiveCleared();
    context.ui.ShowMessage(MessageKind::Information, kArchiveCleared);
}

}  // namespace ortavel
