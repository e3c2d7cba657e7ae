// The grading program store "programmi.lm3": programs 1..999 in one TIniFile32 file, a "lista"
// section naming each program and one section per program holding every value as text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/grading_program.h"

namespace ortavel {

constexpr int kHighestProgramNumber = 999;
constexpr std::size_t kListedNameLength = 255;

struct ProgramListEntry {
    int Number = 0;
    std::string Name;
};

// Each operation opens the file afresh, works and lets it go, so the store holds no state of
// its own beyond the file's path.
class ProgramStore {
public:
    explicit ProgramStore(std::filesystem::path file);  // "programmi.lm3" in the working folder

    // Every program whose list entry is not empty, by ascending number; names cut to 255.
    std::vector<ProgramListEntry> ListPrograms() const;

    // False, with the record unchanged, when the program's list entry is missing or empty.
    bool LoadProgram(int number, GradingProgram& program) const;

    // Pads exits to two digits in the record first; writes "lista" and the section in the
    // order of the key table; colour-only keys only when colourEnabled. Throws
    // ConversionError for a limit that is not an integer (keys written before it stay).
    void SaveProgram(int number, GradingProgram& program, bool colourEnabled);

    void DeleteProgram(int number);

    // The smallest number without a list entry; 0 when all 999 are used.
    int FirstFreeProgramNumber() const;

private:
    std::filesystem::path file_;
};

}  // namespace ortavel
