// A power loss cannot be staged by killing a process, so these tests watch what is sent to the
// disk instead: in this executable fsync notes each folder it is asked to flush, then passes
// the call on to the kernel. A new, renamed or removed file only survives a power loss once its
// folder is flushed too.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive/note_archive.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace {

std::vector<std::filesystem::path>& FlushedFolders()
{
    static std::vector<std::filesystem::path> folders;
    return folders;
}

}  // namespace

extern "C" int fsync(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        FlushedFolders().push_back(
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor)));
    }
    return static_cast<int>(::syscall(SYS_fsync, descriptor));
}

namespace ortavel {
namespace {

using testing::TempFolder;

struct FlushCase {
    const char* what;
    std::function<void(const std::filesystem::path&)> prepare;
    std::function<void(const std::filesystem::path&)> write;
    bool folderFlushed;
};

TEST(FolderSync, EveryNewRenamedOrRemovedFileHasItsFolderFlushed)
{
    const auto note = [] {
        DeliveryNote written;
        written.NoteNumber = "1";
        return written;
    };
    const auto appendNote = [&](const std::filesystem::path& folder) {
        NoteArchive(folder).WriteNote(99, note());
    };
    const auto nothing = [](const std::filesystem::path&) {};
    const std::vector<FlushCase> cases = {
        {"an atomic replacement", nothing,
         [](const auto& folder) { ReplaceFileAtomically(folder / "ov7.ini", "[a]\r\n"); }, true},
        {"the first note", nothing, appendNote, true},
        {"a further note", appendNote, appendNote, false},
        {"a rewritten note", appendNote,
         [&](const auto& folder) { NoteArchive(folder).WriteNote(1, note()); }, true},
        {"the last note removed", appendNote,
         [](const auto& folder) { NoteArchive(folder).RemoveNoteRecord(1); }, true},
        {"an empty archive listed", nothing,
         [](const auto& folder) { NoteArchive(folder).ListNotes(); }, true},
    };
    for (const FlushCase& flush : cases) {
        const TempFolder folder;
        flush.prepare(folder.Path());
        FlushedFolders().clear();

        flush.write(folder.Path());

        const std::vector<std::filesystem::path> expected =
            flush.folderFlushed
                ? std::vector<std::filesystem::path>{std::filesystem::canonical(folder.Path())}
                : std::vector<std::filesystem::path>{};
        EXPECT_EQ(FlushedFolders(), expected) << flush.what;
    }
}

}  // namespace
}  // namespace ortavel
