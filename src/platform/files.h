// Whole files on disk: reading, atomic replacement, appending. Every rewrite of a file goes
// through ReplaceFileAtomically so that a crash never leaves a truncated file behind.
#pragma once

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

// Writes the bytes to a temporary file in the same folder, flushes it to the disk and renames
// it over the old file. Throws FileError; the old file is then untouched.
void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Opens the file for writing (creating it when missing), writes the bytes at its end and closes
// it again. Returns false when the file could not be opened or written.
bool AppendToFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace ortavel
