/*
 * Parses "F"/"E" limit lines and "G" exit lines into fixed arrays, and answers calibre, exit and
 * used-class questions from those same arrays. Each accepted limits line overwrites its kind's
 * program number and one class's thirteen boundaries. Each accepted exit line overwrites all
 * sixteen exit slots of one calibre. Lookups therefore reflect the latest lines received, and
 * Forget zeroes everything.
 */
#include "control_unit/program_memory.h"

#include <algorithm>
#include <cstddef>

#include "base/numbers.h"

namespace ortavel::sim {
namespace {

constexpr std::size_t kProgramNumberWidth = 2;
constexpr std::size_t kLimitWidth = 3;
// The first limit follows the two-digit program number and the class digit, at offset 3, so limit
// n sits at 3 + 3n; limit 12, for example, occupies 39..41.
constexpr std::size_t kFirstLimit = kProgramNumberWidth + 1;
constexpr std::size_t kCalibreNumberWidth = 2;
constexpr std::size_t kExitWidth = 2;

// The digits of a field, 0 for whatever is not a number or lies beyond the line.
int FieldValue(std::string_view line, std::size_t offset, std::size_t width)
{
    // A short line leaves its later fields at 0; without this check, substr would throw for an
    // offset past the end of the line.
    if (offset >= line.size()) {
        return 0;
    }
    return LeadingDigitsValue(line.substr(offset, width));
}

}  // namespace

void ProgramMemory::AcceptLimitsLine(ProgramKind kind, std::string_view argument)
{
    // The class digit must be '0' to '3'. A line too short to hold it, or with any other character
    // there, is ignored whole, so not even the program number changes.
    if (argument.size() <= kProgramNumberWidth || argument[kProgramNumberWidth] < '0' ||
        argument[kProgramNumberWidth] >= '0' + kClassCount) {
        return;
    }
    const int classDigit = argument[kProgramNumberWidth] - '0';
    Limits& limits = Held(kind);
    // Every accepted line sets the number, so lines "05..." for class 0 and then "07..." for class
    // 1 leave the program reported as 7.
    limits.Number = FieldValue(argument, 0, kProgramNumberWidth);
    auto& boundaries = limits.Boundaries[static_cast<std::size_t>(classDigit)];
    for (std::size_t boundary = 0; boundary < boundaries.size(); ++boundary) {
        boundaries[boundary] =
            FieldValue(argument, kFirstLimit + boundary * kLimitWidth, kLimitWidth);
    }
}

void ProgramMemory::AcceptExitLine(std::string_view argument)
{
    const int calibre = FieldValue(argument, 0, kCalibreNumberWidth);
    // Calibres are 1-based. A field of 0, which is also what non-digits give, or anything above 12
    // drops the line.
    if (calibre < 1 || calibre > kCalibreCount) {
        return;
    }
    auto& exits = exits_[static_cast<std::size_t>(calibre - 1)];
    for (std::size_t slot = 0; slot < exits.size(); ++slot) {
        // Slot s is read from offset 2 + 2s. Exits reads slots 4c..4c+3 for class c, so the line
        // holds class 0's four exits first.
        exits[slot] = FieldValue(argument, kCalibreNumberWidth + slot * kExitWidth, kExitWidth);
    }
}

void ProgramMemory::Forget()
{
    work_ = Limits{};
    accounting_ = Limits{};
    exits_ = {};
}

int ProgramMemory::Calibre(ProgramKind kind, int classIndex, int grams) const
{
    // at() throws std::out_of_range for a class index outside 0..3.
    const auto& boundaries = Held(kind).Boundaries.at(static_cast<std::size_t>(classIndex));
    // Calibre n covers [b(n-1), b(n)). With boundaries 50, 70, 90, ..., a weight of 75 g matches
    // 70 <= 75 < 90 and gives calibre 2. A weight below b0, at or above the last matching
    // boundary, or against boundaries that stop ascending finds no pair and gives 0.
    for (std::size_t calibre = 1; calibre < boundaries.size(); ++calibre) {
        if (boundaries[calibre - 1] <= grams && grams < boundaries[calibre]) {
            return static_cast<int>(calibre);
        }
    }
    return 0;
}

std::vector<int> ProgramMemory::Exits(int calibre, int classIndex) const
{
    std::vector<int> found;
    if (calibre < 1 || calibre > kCalibreCount) {
        return found;
    }
    const auto& exits = exits_[static_cast<std::size_t>(calibre - 1)];
    // Class 2, for example, reads slots 8..11 of the calibre's row.
    const auto first = static_cast<std::size_t>(classIndex * kExitsPerClass);
    for (std::size_t slot = first; slot < first + kExitsPerClass; ++slot) {
        // Slots holding 0 or a number above 30 are skipped, so the list may be empty or shorter
        // than four; repeated exits are kept.
        if (exits[slot] >= 1 && exits[slot] <= kExitCapacity) {
            found.push_back(exits[slot]);
        }
    }
    return found;
}

std::vector<int> ProgramMemory::UsedClasses() const
{
    std::vector<int> used;
    for (int classIndex = 0; classIndex < kClassCount; ++classIndex) {
        // Only the work program decides which classes count as used; accounting limits are not
        // looked at.
        const auto& boundaries = work_.Boundaries[static_cast<std::size_t>(classIndex)];
        if (std::any_of(boundaries.begin(), boundaries.end(),
                        [](int value) { return value > 0; })) {
            used.push_back(classIndex);
        }
    }
    return used;
}

}  // namespace ortavel::sim
