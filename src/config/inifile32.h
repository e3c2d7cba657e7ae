// TIniFile32: the program's own INI engine, used by the program store and the lot header file.
// It differs from the ordinary profile semantics on purpose, and the stores depend on each
// difference: key names match exactly (section names without regard to case), a key with an
// empty value reads as the default, ";" starts no comment, every write rewrites the whole file,
// and a new section is appended after an empty line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ortavel {

class TIniFile32 {
public:
    // Loads the file when it exists; otherwise starts with no lines. Never writes.
    // Throws FileError when the file exists but cannot be read.
    explicit TIniFile32(std::filesystem::path fileName);

    std::string ReadValue(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const;
    int ReadIntegerValue(std::string_view section, std::string_view key, int defaultValue) const;
    void ReadSectionKeys(std::string_view section, std::vector<std::string>& target) const;

    // Each of these saves the whole file (atomically); FileError leaves the lines unchanged.
    void WriteValue(std::string_view section, std::string_view key, std::string_view value);
    void WriteIntegerValue(std::string_view section, std::string_view key, int value);
    void DeleteKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::filesystem::path fileName_;
    std::vector<std::string> lines_;
};

}  // namespace ortavel
