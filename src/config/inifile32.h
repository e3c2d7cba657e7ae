// TIniFile32: the program's own INI engine, used by the program store and the lot header file.
// It differs from the ordinary profile semantics on purpose, and the stores depend on each
// difference: key names match exactly (section names without regard to case), a key with an
// empty value reads as the default, ";" starts no comment, every write rewrites the whole file,
// and a new section is appended after an empty line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ortavel {

class TIniFile32 {
public:
    // Loads the file when it exists; otherwise starts with no lines. Never writes.
    // Throws FileError when the file exists but cannot be read as Windows-1252 text
    // (ReadIniLines).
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

    // Runs the writes with their saves held back and then saves once, so that a store writing
    // hundreds of keys rewrites a large file once instead of once per key. The file ends up with
    // exactly the bytes the writes would have left saving one by one, and is not touched when
    // none of them would have saved. When the writes stop with an exception, what they changed
    // so far is saved before the exception goes on, as it would have been one by one. A failed
    // save throws FileError, leaves the file as it was and the lines as they were before the
    // writes. Called again from inside the writes, it simply runs them: the outer call saves.
    void WithDeferredSave(const std::function<void()>& writes);

    // The file's lines as this object holds them, in order.
    std::vector<std::string> Lines() const;

private:
    // A section's header and the end of its body (the next section line, or the end of the list).
    struct SectionRange {
        std::size_t header;
        std::size_t end;
    };

    // Where the sections are, so that a lookup in a file of a thousand programs does not walk
    // a quarter of a million lines. Built on the first lookup; kept up to date by the changes
    // that only move section lines, dropped by those that add or remove one in the middle.
    struct SectionIndex {
        std::vector<std::size_t> sectionLines;  // every section line, ascending
        // The folded text of each header line to its place in sectionLines; the first wins.
        std::unordered_map<std::string, std::size_t> headers;
    };

    const std::string& Line(std::size_t position) const;
    std::string& Line(std::size_t position);
    std::size_t LineCount() const;
    void SettleInsertedRun();

    std::optional<SectionRange> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(SectionRange range, std::string_view key) const;
    const SectionIndex& Index() const;

    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    void InsertLine(std::size_t position, std::string line);
    void ReplaceLine(std::size_t position, std::string line);
    void EraseLines(std::size_t first, std::size_t last);

    // Applies a change that saves the file, or holds the save back while deferred.
    void Change(const std::function<void()>& apply);
    void EndDeferral();
    void Save();
    void RestoreLines(std::vector<std::string> lines);

    std::filesystem::path fileName_;
    std::vector<std::string> lines_;  // every line but those of the inserted run
    // Lines inserted one after another, held apart until another kind of change or a save:
    // a save that adds a program's colour keys in front of a thousand other sections would
    // otherwise move a quarter of a million lines once per key.
    std::vector<std::string> insertedRun_;
    std::size_t insertedRunStart_ = 0;  // the place of the run's first line in the whole list
    mutable std::optional<SectionIndex> index_;
    bool deferred_ = false;
    // The lines as the file holds them, kept from the first change of a deferral until its save.
    std::optional<std::vector<std::string>> linesBeforeDeferral_;
};

}  // namespace ortavel
