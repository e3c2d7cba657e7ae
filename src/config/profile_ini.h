// "ov7.ini" and "ov7.tmp": INI files with the ordinary profile semantics of the platform.
// Section and key names match without regard to case, values are read with surrounding blanks
// removed, and a key that is present with an empty value reads as an empty text. A write
// replaces the key's line in place, or appends it after the last line of its section, or
// appends the section at the end of the file; each write goes to the disk at once (an atomic
// rewrite of the whole file), unless the writes are gathered into one rewrite by
// WithDeferredSave. Lines starting with ";" are comments. The file is read as ReadIniLines
// reads it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ortavel {

class ProfileIni {
public:
    // Reads the file when it exists; a missing file reads as empty and is not created. Throws
    // FileError when the file cannot be read as Windows-1252 text.
    explicit ProfileIni(std::filesystem::path path);

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // The value when the key is present (empty when written empty), nullopt otherwise.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // Throws FileError when the file cannot be written; the file is then unchanged.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    // Runs the writes with the file left alone, then rewrites it once, atomically: the file
    // ends up with exactly the bytes the writes would have left one by one, and a crash or a
    // failure part-way leaves it whole as it was. When the writes or the rewrite throw, the
    // lines are as they were before and the file is not touched. Called again from inside the
    // writes, it simply runs them: the outer call saves.
    void WithDeferredSave(const std::function<void()>& writes);

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::vector<std::string> lines_;
    bool deferred_ = false;
    bool written_ = false;  // a write was held back while deferred
};

}  // namespace ortavel
