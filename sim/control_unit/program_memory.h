// The two grading programs the unit holds: the work program, whose calibres and exits decide
// where each fruit goes, and the accounting program, whose calibres decide how it is counted.
// They arrive as "F" (work limits), "G" (exits of a calibre) and "E" (accounting limits) lines.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace ortavel::sim {

constexpr int kClassCount = 4;
constexpr int kLimitCount = 13;
constexpr int kCalibreCount = 12;
constexpr int kExitsPerClass = 4;
constexpr int kExitCapacity = 30;

enum class ProgramKind { Work, Accounting };

class ProgramMemory {
public:
    // "F" / "E" argument: program number (2) + class digit (1) + 13 limits (3 each). The
    // program number the unit reports is that of the last line received.
    void AcceptLimitsLine(ProgramKind kind, std::string_view argument);
    // "G" argument: calibre number (2) + 16 exit numbers (2 each), four per class.
    void AcceptExitLine(std::string_view argument);
    // After this the unit reports program 0 for both until new lines arrive.
    void Forget();

    int Number(ProgramKind kind) const { return Held(kind).Number; }
    // Calibre 1..12 whose boundaries b(n-1) <= grams < b(n) hold the weight in that class of
    // the program; 0 when none does.
    int Calibre(ProgramKind kind, int classIndex, int grams) const;
    // The exits (1..30) of a calibre for a class; "00" and numbers beyond 30 are no exit.
    std::vector<int> Exits(int calibre, int classIndex) const;
    // Classes whose limits are not all zero in the work program.
    std::vector<int> UsedClasses() const;

private:
    struct Limits {
        int Number = 0;
        std::array<std::array<int, kLimitCount>, kClassCount> Boundaries{};
    };

    const Limits& Held(ProgramKind kind) const
    {
        return kind == ProgramKind::Work ? work_ : accounting_;
    }
    Limits& Held(ProgramKind kind) { return kind == ProgramKind::Work ? work_ : accounting_; }

    Limits work_;
    Limits accounting_;
    std::array<std::array<int, kClassCount * kExitsPerClass>, kCalibreCount> exits_{};
};

}  // namespace ortavel::sim
