// Whole files on disk: reading, atomic replacement, appending. Every rewrite of a file goes
// through ReplaceFileAtomically so that a crash never leaves a truncated file behind, and every
// write that grows a file goes through WriteAtOrRollBack or AppendToFile, so that a full disk
// never leaves a torn record at its end.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ortavel {

// A file that could not be read or written; the message names the file and the reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes, or nullopt when it does not exist. Throws FileError when it exists but
// cannot be read.
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path);

// Writes the bytes to a temporary file in the same folder, flushes it to the disk, renames it
// over the old file and flushes the folder. Throws FileError; the old file is then untouched. The
// temporary file is named by IsInterruptedWrite's pattern, so that one a crash or a kill leaves
// behind is known for what it is.
void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Flushes the folder's list of names to the disk, so that a file just created, renamed into
// place or removed stays so after a power loss; flushing the file alone does not keep its
// name. A folder that cannot be flushed is passed over: its files are written already.
void SyncFolder(const std::filesystem::path& folder);

// True for the name of a temporary file of ReplaceFileAtomically: "." + the replaced file's
// name + ".ortavel-tmp-" + six characters. The leading dot keeps it out of the listings of the
// systems that pick up the files of a shared folder.
bool IsInterruptedWrite(std::string_view fileName);

// Removes the temporary files an interrupted ReplaceFileAtomically left in the folder, and
// nothing else; a missing folder or a file that cannot be removed is passed over.
void RemoveInterruptedWrites(const std::filesystem::path& folder);

// Writes the bytes at the position of the open file and flushes them to the disk. When the
// write fails part-way, the file is cut back to the length it had, so that what a failed write
// would have added at the end is not there at all. Throws FileError naming the path.
void WriteAtOrRollBack(int descriptor, const std::filesystem::path& path, std::string_view bytes,
                       off_t position);

// Opens the file for writing (creating it when missing), writes the bytes at its end and closes
// it again. Returns false when the file could not be opened or written; a write that failed
// part-way is cut back off the file.
bool AppendToFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace ortavel
