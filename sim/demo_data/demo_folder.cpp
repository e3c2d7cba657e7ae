#include "demo_data/demo_folder.h"

#include "archive/note_archive.h"
#include "archive/program_store.h"
#include "archive/work_state.h"
#include "lotdb/archive_records.h"
#include "lotdb/lot_database.h"
#include "platform/local_time.h"
#include "demo_data/demo_lots.h"
#include "demo_data/demo_notes.h"
#include "demo_data/demo_programs.h"

namespace ortavel::sim {
namespace {

// The names the workstation gives these files in its working folder.
constexpr std::string_view kProgramStoreFile = "programmi.lm3";
constexpr std::string_view kWorkStateFile = "lm3.tmp";
constexpr std::string_view kLotHeaderFile = "dati.tmp";

// Saved as the demo's machine saves them, with the colour system on, so every key is there.
constexpr bool kColourEnabled = true;

std::string Kept(std::string_view what)
{
    return std::string(what) + " esiste già: lasciato com'è";
}

std::string WritePrograms(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / kProgramStoreFile;
    if (std::filesystem::exists(file)) {
        return Kept(kProgramStoreFile);
    }
    ProgramStore store(file);
    std::vector<DemoProgram> programs = DemoPrograms();
    for (DemoProgram& each : programs) {
        store.SaveProgram(each.Number, each.Program, kColourEnabled);
    }
    return std::string(kProgramStoreFile) + ": " + std::to_string(programs.size()) + " programmi";
}

// The workstation creates the archive empty at its first start: an archive without a note
// still takes the demo's.
std::string WriteNotes(const std::filesystem::path& folder)
{
    NoteArchive archive(folder);
    const int held = archive.ListNotes().Count;
    if (held > 0) {
        return "bolle.dat ha già " + std::to_string(held) + " bolle: lasciato com'è";
    }
    const std::vector<DeliveryNote> notes = DemoNotes();
    for (std::size_t index = 0; index < notes.size(); ++index) {
        archive.WriteNote(static_cast<int>(index) + 1, notes[index]);
    }
    return "bolle.dat: " + std::to_string(notes.size()) + " bolle archiviate";
}

// Both files or neither: a header beside another lot's work state would mix two lots.
std::string WriteLotInProgress(const std::filesystem::path& folder)
{
    for (const std::string_view file : {kWorkStateFile, kLotHeaderFile}) {
        if (std::filesystem::exists(folder / file)) {
            return Kept(file);
        }
    }
    const DemoLot lot = DemoLotInProgress();
    SaveWorkState(folder, 0, lot.AccountingProgram, lot.Note);
    SaveLotHeader(folder, lot.Header);
    return std::string(kWorkStateFile) + " e " + std::string(kLotHeaderFile) +
           ": partita in corso sul programma " + std::to_string(lot.AccountingProgram);
}

class Unwatched final : public LevellingProgress {
public:
    void Progress(int, int) override {}
};

// The weeks before today, so that the history shows something on the demo's first start, and
// the archive's notes levelled in as the workstation would at its first start with them.
std::string WriteLotHistory(const std::filesystem::path& folder)
{
    if (std::filesystem::exists(folder / kLotDatabaseFileName)) {
        return Kept(kLotDatabaseFileName);
    }
    LotDatabase database(folder);
    const std::vector<ClosedLot> lots = DemoLotHistory(LocalNow());
    for (const ClosedLot& lot : lots) {
        database.RecordClosedLot(lot);
    }
    Unwatched progress;
    database.LevelWithArchive(ReadArchiveRecords(folder), progress);
    return std::string(kLotDatabaseFileName) + ": " + std::to_string(lots.size()) +
           " partite chiuse nelle ultime settimane";
}

}  // namespace

std::vector<std::string> WriteDemoData(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    return {WritePrograms(folder), WriteNotes(folder), WriteLotInProgress(folder),
            WriteLotHistory(folder)};
}

}  // namespace ortavel::sim
