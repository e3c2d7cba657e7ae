// What every fuzz target needs: a private folder for the files it writes, names drawn from the
// input, and a check that stops the run so the fuzzer keeps the input that broke it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/files.h"

namespace ortavel::fuzz {

// One folder per process, removed when the fuzzer exits.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ortavel-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline const std::filesystem::path& Folder()
{
    static const TemporaryFolder folder;
    return folder.Path();
}

// A section or key name taken from the input, so that the fuzzer can reach existing ones. It
// keeps to letters and digits: they need no trimming and start no comment, whereas a name with
// blanks at its edges could never be found again.
inline std::string NameFrom(std::string_view bytes, std::size_t offset)
{
    std::string name;
    for (std::size_t index = offset; index < bytes.size() && name.size() < 4; ++index) {
        const char c = bytes[index];
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) {
            break;
        }
        name += c;
    }
    return name.empty() ? "s" : name;
}

inline void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Runs a target's body on the file it wrote with the input's bytes. The INI engines refuse
// whole a file that cannot be Windows-1252 text (NUL bytes, UTF-16): that refusal is theirs to
// make, and the file must then be left exactly as it was.
template <typename Body>
void UnlessRefused(const std::filesystem::path& file, std::string_view bytes, const Body& body)
{
    try {
        body();
    } catch (const FileError&) {
        Check(ReadFileIfExists(file) == std::string(bytes));
    }
}

}  // namespace ortavel::fuzz
