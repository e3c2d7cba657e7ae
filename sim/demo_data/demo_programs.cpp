#include "demo_data/demo_programs.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/formats.h"

namespace ortavel::sim {
namespace {

struct CalibreRow {
    std::string_view Name;
    int Upper = 0;  // grams; the lower limit is the previous row's upper one
    std::array<int, kExitsPerCalibre> Exits{};
    int PackCount = 0;  // fruit per tray, for programs packed by number
};

using ColourRanges = std::array<int, kColourLimitsPerClass>;

struct ClassRows {
    std::string_view Name;
    int Lower = 0;  // grams, the lower limit of the first row
    std::vector<CalibreRow> Rows;
    ColourRanges Colour{};
};

struct ProgramEntry {
    int Number = 0;
    std::string_view Name;
    int GraderSpeed = 0;  // tenths of a cup per second
    int FeedSpeed = 0;    // 0..255
    std::string_view PackType;
    int PackWeight = 0;              // grams, for programs packed by weight
    std::vector<ClassRows> Classes;  // the base class first
};

// Classes a program does not sort by keep what a new program has: the editor's names and base
// colour bands climbing the scale, surface colour and coverage wide open.
constexpr std::array<std::string_view, kClassVariants> kUnusedClassNames{"CLASSE BASE", "CLASSE 1",
                                                                         "CLASSE 2", "CLASSE 3"};
constexpr std::array<ColourRanges, kClassVariants> kUnusedClassColours{{
    {0, 30, 0, 360, 0, 100},
    {30, 50, 0, 360, 0, 100},
    {50, 70, 0, 360, 0, 100},
    {70, 100, 0, 360, 0, 100},
}};
constexpr std::string_view kMiddleColourLimit = "50";
constexpr std::string_view kNoPackaging = "Alternato";
constexpr std::size_t kExitDigits = 2;

std::size_t Index(int value)
{
    return static_cast<std::size_t>(value);
}

GradingProgram BlankProgram(std::string_view name)
{
    GradingProgram program;
    program.Name = name;
    for (int variant = 0; variant < kClassVariants; ++variant) {
        program.ClassName[Index(variant)] = kUnusedClassNames[Index(variant)];
        program.Limit[Index(variant)].fill("0");
        for (Calibre& calibre : program.Grades[Index(variant)]) {
            calibre.Exits.fill(ZeroFilledNumber(0, kExitDigits));
        }
        for (int limit = 0; limit < kColourLimitsPerClass; ++limit) {
            program.ClassColour[Index(variant)][Index(limit)] =
                std::to_string(kUnusedClassColours[Index(variant)][Index(limit)]);
        }
    }
    program.PackWeight.fill("0");
    program.PackCount.fill("0");
    program.PackType.fill(std::string(kNoPackaging));
    program.FacetLimit = kMiddleColourLimit;
    program.MinimumLimit = kMiddleColourLimit;
    program.BandShift = kMiddleColourLimit;
    return program;
}

void FillClass(GradingProgram& program, int variant, const ClassRows& rows)
{
    const std::size_t v = Index(variant);
    program.ClassName[v] = rows.Name;
    program.Limit[v][0] = std::to_string(rows.Lower);
    for (std::size_t row = 0; row < rows.Rows.size(); ++row) {
        const CalibreRow& calibre = rows.Rows[row];
        program.Limit[v][row + 1] = std::to_string(calibre.Upper);
        program.Grades[v][row].Name = calibre.Name;
        for (std::size_t exit = 0; exit < calibre.Exits.size(); ++exit) {
            program.Grades[v][row].Exits[exit] = ZeroFilledNumber(calibre.Exits[exit], kExitDigits);
        }
    }
    for (std::size_t limit = 0; limit < rows.Colour.size(); ++limit) {
        program.ClassColour[v][limit] = std::to_string(rows.Colour[limit]);
    }
}

// The packaging of each calibre row follows the base class's rows.
void FillPackaging(GradingProgram& program, const ProgramEntry& entry)
{
    const std::vector<CalibreRow>& rows = entry.Classes.front().Rows;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        program.PackType[row] = entry.PackType;
        program.PackWeight[row] = std::to_string(entry.PackWeight);
        program.PackCount[row] = std::to_string(rows[row].PackCount);
    }
}

GradingProgram Built(const ProgramEntry& entry)
{
    GradingProgram program = BlankProgram(entry.Name);
    const bool sortsByColour = entry.Classes.size() > 1;
    for (std::size_t variant = 0; variant < entry.Classes.size(); ++variant) {
        ClassRows rows = entry.Classes[variant];
        if (!sortsByColour) {
            rows.Colour = kUnusedClassColours[variant];
        }
        FillClass(program, static_cast<int>(variant), rows);
    }
    FillPackaging(program, entry);
    program.GraderSpeed = std::to_string(entry.GraderSpeed);
    program.FeedSpeed = std::to_string(entry.FeedSpeed);
    return program;
}

// Peaches and nectarines by the European size codes, D the smallest; the crowded middle
// calibre goes to two exits.
const std::vector<CalibreRow> kPeachRows{
    {"D", 105, {1}},     {"C", 130, {2}},   {"B", 165, {3}},    {"A", 205, {4}},
    {"AA", 260, {5, 6}}, {"AAA", 340, {7}}, {"AAAA", 450, {8}},
};
const std::vector<CalibreRow> kNectarineRows{
    {"D", 110, {1}},     {"C", 135, {2}},   {"B", 170, {3}},    {"A", 210, {4}},
    {"AA", 265, {5, 6}}, {"AAA", 345, {7}}, {"AAAA", 450, {8}},
};

// Apples by diameter in millimetres, the grams a packhouse sets for each.
std::vector<CalibreRow> AppleRows(std::array<int, 6> exits)
{
    return {{"65/70", 150, {exits[0]}}, {"70/75", 185, {exits[1]}}, {"75/80", 225, {exits[2]}},
            {"80/85", 270, {exits[3]}}, {"85/90", 320, {exits[4]}}, {"90+", 420, {exits[5]}}};
}

std::vector<CalibreRow> FujiRows(std::array<int, 5> exits)
{
    return {{"70/75", 185, {exits[0]}},
            {"75/80", 225, {exits[1]}},
            {"80/85", 270, {exits[2]}},
            {"85/90", 320, {exits[3]}},
            {"90+", 420, {exits[4]}}};
}

// Golden by the ground colour, green to gold; Fuji by the share of red skin. Ranges: base
// colour min and max, surface colour (hue) min and max, coverage (%) min and max.
std::vector<ProgramEntry> Entries()
{
    return {
        {1, "PESCHE GIALLE", 80, 190, "Peso", 5000, {{"CLASSE BASE", 80, kPeachRows, {}}}},
        {2, "NETTARINE", 80, 180, "Peso", 5000, {{"CLASSE BASE", 85, kNectarineRows, {}}}},
        {3,
         "SUSINE",
         90,
         200,
         "Peso",
         5000,
         {{"CLASSE BASE",
           35,
           {{"40/45", 45, {1}},
            {"45/50", 60, {2}},
            {"50/55", 75, {3}},
            {"55/60", 95, {4, 5}},
            {"60/65", 115, {6}},
            {"65+", 160, {7}}},
           {}}}},
        {4,
         "MELE GOLDEN",
         90,
         210,
         "Peso",
         18000,
         {{"VERDE", 120, AppleRows({1, 2, 3, 4, 4, 4}), {0, 30, 0, 360, 0, 100}},
          {"VERDE GIALLO", 120, AppleRows({1, 2, 3, 4, 4, 4}), {30, 55, 0, 360, 0, 100}},
          {"GIALLO", 120, AppleRows({5, 6, 7, 8, 8, 8}), {55, 80, 0, 360, 0, 100}},
          {"GIALLO ORO", 120, AppleRows({5, 6, 7, 8, 8, 8}), {80, 100, 0, 360, 0, 100}}}},
        {5,
         "MELE FUJI",
         90,
         210,
         "Peso",
         18000,
         {{"EXTRA", 150, FujiRows({1, 2, 3, 3, 3}), {0, 100, 0, 40, 70, 100}},
          {"PRIMA", 150, FujiRows({4, 5, 6, 6, 6}), {0, 100, 0, 40, 40, 70}},
          {"SECONDA", 130, {{"65/75", 185, {7}}, {"75+", 420, {7}}}, {0, 100, 0, 40, 15, 40}},
          {"INDUSTRIA", 60, {{"IND", 450, {8}}}, {0, 100, 0, 360, 0, 15}}}},
        {6,
         "PERE ABATE",
         80,
         170,
         "Peso",
         12000,
         {{"CLASSE BASE",
           130,
           {{"60/65", 165, {1}},
            {"65/70", 205, {2}},
            {"70/75", 250, {3}},
            {"75/80", 300, {4, 5}},
            {"80/85", 360, {6}},
            {"85+", 450, {7}}},
           {}}}},
        // Kiwifruit by the count of a tray, so packed by number.
        {7,
         "KIWI HAYWARD",
         100,
         230,
         "Numero",
         0,
         {{"CLASSE BASE",
           70,
           {{"42", 80, {1}, 42},
            {"39", 87, {1}, 39},
            {"36", 95, {2}, 36},
            {"33", 105, {3}, 33},
            {"30", 115, {4}, 30},
            {"27", 125, {5}, 27},
            {"25", 137, {6}, 25},
            {"23", 155, {7}, 23},
            {"20", 200, {8}, 20}},
           {}}}},
        // Oranges by the European size codes, 1 the largest.
        {8,
         "ARANCE TAROCCO",
         100,
         220,
         "Peso",
         15000,
         {{"CLASSE BASE",
           130,
           {{"6", 160, {1}},
            {"5", 190, {2}},
            {"4", 225, {3}},
            {"3", 265, {4, 5}},
            {"2", 320, {6}},
            {"1", 420, {7}}},
           {}}}},
    };
}

}  // namespace

std::vector<DemoProgram> DemoPrograms()
{
    std::vector<DemoProgram> programs;
    for (const ProgramEntry& entry : Entries()) {
        programs.push_back({entry.Number, Built(entry)});
    }
    return programs;
}

}  // namespace ortavel::sim
