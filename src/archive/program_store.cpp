/*
 * Maps a GradingProgram to and from its TIniFile32 section through one table of ProgramKey
 * entries, built once in save order. Each entry gives the key name, how its text converts, whether
 * it is written without colour, a default, and an accessor into the program. LoadProgram fills a
 * copy key by key and then empties the rows that are never stored. SaveProgram pads the exits and
 * writes the list entry and every key inside one deferred save. ListPrograms and
 * FirstFreeProgramNumber scan the "lista" entries from 1 to kHighestProgramNumber. Each operation
 * builds its own TIniFile32 from the stored path.
 */
#include "archive/program_store.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "base/formats.h"
#include "base/numbers.h"
#include "config/inifile32.h"

namespace ortavel {
namespace {

constexpr std::string_view kListSection = "lista";
// This is the default of every exits key, so a missing key loads as four unused exits.
constexpr std::string_view kNoExits = "0,0,0,0";
// This is the width RightAlignedNumber gives a loaded limit: 45 becomes " 45".
constexpr std::size_t kLimitWidth = 3;
constexpr std::size_t kExitWidth = 2;

// How a key's text maps onto the record.
enum class ValueKind {
    Text,      // as it is
    Limit,     // an integer in the file, right-aligned in 3 characters in the record
    Exits,     // the four exits of a calibre joined by ","
    PackType,  // the packaging criterion, stored by its first letter
};

// Loading reads every key whatever its Written value. Only saving skips ColourOnly keys, and only
// when colour is off.
enum class Written { Always, ColourOnly };

using TextField = std::function<std::string&(GradingProgram&)>;
using CalibreField = std::function<Calibre&(GradingProgram&)>;

// The accessors return a reference into whichever program they are given, so one shared table
// serves every load and save. Text is set for every kind but Exits, and Grade only for Exits.
struct ProgramKey {
    std::string Name;
    ValueKind Kind = ValueKind::Text;
    Written When = Written::Always;
    std::string Default;  // unused by limits, which read as 0 when missing
    TextField Text;       // every kind but Exits
    CalibreField Grade;   // Exits
};

struct PackTypeCode {
    char Code;
    std::string_view Name;
};

// The code is what the file stores, and the name is what the program holds: "P" loads as "Peso",
// and "Peso" saves as "P".
constexpr std::array<PackTypeCode, 3> kPackTypes = {{
    {'A', "Alternato"},
    {'N', "Numero"},
    {'P', "Peso"},
}};

// Rows that are never stored get this criterion on every load.
constexpr std::string_view kUnusedRowPackType = "Alternato";

// Each suffix follows "colore" and the class number, so class 2's third limit is
// "colore2_min_colore_surf".
constexpr std::array<std::string_view, kColourLimitsPerClass> kColourKeySuffixes = {
    "_min_colore_base", "_max_colore_base", "_min_colore_surf",
    "_max_colore_surf", "_min_cov_surf",    "_max_cov_surf",
};

// Per colour class (the base class first): the base colour range climbs the scale class by
// class; the surface colour and coverage ranges start wide open.
constexpr std::array<std::array<std::string_view, kColourLimitsPerClass>, kClassVariants>
    kColourDefaults = {{
        {"0", "30", "0", "360", "0", "100"},
        {"30", "50", "0", "360", "0", "100"},
        {"50", "70", "0", "360", "0", "100"},
        {"70", "100", "0", "360", "0", "100"},
    }};

// "prog" + number names both the program's list entry and its section.
std::string ProgramLabel(int number)
{
    return "prog" + std::to_string(number);
}

// "peso_cal" + 5 for the base class, "peso_cal_c2_" + 5 for colour class 2.
std::string VariantKey(std::string_view stem, int variant, int number)
{
    // The base variant gets no infix, so its keys keep the plain stem plus number.
    std::string key(stem);
    if (variant > 0) {
        key += "_c" + std::to_string(variant) + "_";
    }
    return key + std::to_string(number);
}

Written WrittenFor(int variant)
{
    return variant == 0 ? Written::Always : Written::ColourOnly;
}

// Grade is left empty, so keys built here must not use the Exits kind.
ProgramKey TextKey(std::string name, Written when, std::string_view defaultValue, TextField field,
                   ValueKind kind = ValueKind::Text)
{
    return {std::move(name), kind, when, std::string(defaultValue), std::move(field), {}};
}

void AddClassNames(std::vector<ProgramKey>& keys)
{
    // Only the base class name is written without colour. The other class names default to "CLASSE
    // 1" and so on.
    keys.push_back(TextKey("nome_classe", Written::Always, "CLASSE BASE",
                           [](GradingProgram& p) -> std::string& { return p.ClassName[0]; }));
    for (int variant = 1; variant < kClassVariants; ++variant) {
        const std::string number = std::to_string(variant);
        keys.push_back(
            TextKey("nome_classe_" + number, Written::ColourOnly, "CLASSE " + number,
                    [variant](GradingProgram& p) -> std::string& { return p.ClassName[variant]; }));
    }
}

// Limit `number` (1..13) of the four class variants.
void AddLimits(std::vector<ProgramKey>& keys, int number)
{
    for (int variant = 0; variant < kClassVariants; ++variant) {
        keys.push_back(TextKey(
            VariantKey("peso_cal", variant, number), WrittenFor(variant), "",
            [variant, number](GradingProgram& p) -> std::string& {
                // Limits are numbered from 1 in key names and stored from index 0.
                return p.Limit[variant][number - 1];
            },
            ValueKind::Limit));
    }
}

void AddCalibre(std::vector<ProgramKey>& keys, int number)
{
    const int row = number - 1;
    // Calibre n's keys begin with limit n+1. Limit 1 is added before calibre 1, so limits and
    // calibres interleave in save order.
    AddLimits(keys, number + 1);
    for (int variant = 0; variant < kClassVariants; ++variant) {
        keys.push_back(TextKey(VariantKey("nome_cal", variant, number), WrittenFor(variant), "",
                               [variant, row](GradingProgram& p) -> std::string& {
                                   return p.Grades[variant][row].Name;
                               }));
    }
    for (int variant = 0; variant < kClassVariants; ++variant) {
        // Every class's exits are written, also without colour: the editor's base page then
        // carries the exits of classes 1 and 2.
        keys.push_back(
            {VariantKey("uscite_cal", variant, number),
             ValueKind::Exits,
             Written::Always,
             std::string(kNoExits),
             {},
             [variant, row](GradingProgram& p) -> Calibre& { return p.Grades[variant][row]; }});
    }
    // The packaging keys have no class variant: one set per calibre row, written only with colour.
    const std::string suffix = std::to_string(number);
    keys.push_back(TextKey("peso_conf" + suffix, Written::ColourOnly, "0",
                           [row](GradingProgram& p) -> std::string& { return p.PackWeight[row]; }));
    keys.push_back(TextKey("num_conf" + suffix, Written::ColourOnly, "0",
                           [row](GradingProgram& p) -> std::string& { return p.PackCount[row]; }));
    // The default "0" matches no packaging code, so a missing key leaves the program's criterion
    // as it was.
    keys.push_back(TextKey(
        "tipo_conf" + suffix, Written::ColourOnly, "0",
        [row](GradingProgram& p) -> std::string& { return p.PackType[row]; }, ValueKind::PackType));
}

void AddSpeedsAndColourLimits(std::vector<ProgramKey>& keys)
{
    // Both speeds are written even without colour.
    keys.push_back(TextKey("cal_velocita", Written::Always, "0",
                           [](GradingProgram& p) -> std::string& { return p.GraderSpeed; }));
    keys.push_back(TextKey("alim_velocita", Written::Always, "0",
                           [](GradingProgram& p) -> std::string& { return p.FeedSpeed; }));
    keys.push_back(TextKey("colore_limite_faccetta", Written::ColourOnly, "50",
                           [](GradingProgram& p) -> std::string& { return p.FacetLimit; }));
    keys.push_back(TextKey("colore_limite_minimo", Written::ColourOnly, "50",
                           [](GradingProgram& p) -> std::string& { return p.MinimumLimit; }));
    keys.push_back(TextKey("colore_shift_banda", Written::ColourOnly, "50",
                           [](GradingProgram& p) -> std::string& { return p.BandShift; }));
}

void AddClassColours(std::vector<ProgramKey>& keys)
{
    for (int colourClass = 0; colourClass < kClassVariants; ++colourClass) {
        for (int limit = 0; limit < kColourLimitsPerClass; ++limit) {
            // For example, class index 0 and limit 1 give "colore1_max_colore_base", with default
            // "30".
            keys.push_back(TextKey(
                "colore" + std::to_string(colourClass + 1) + std::string(kColourKeySuffixes[limit]),
                Written::ColourOnly, kColourDefaults[colourClass][limit],
                [colourClass, limit](GradingProgram& p) -> std::string& {
                    return p.ClassColour[colourClass][limit];
                }));
        }
    }
}

// The keys of a program's section in the order the save writes them.
std::vector<ProgramKey> BuildKeyTable()
{
    // The call order fixes the order in which SaveProgram writes keys. Reordering these calls
    // changes the file's layout, though not what it loads.
    std::vector<ProgramKey> keys;
    AddClassNames(keys);
    AddLimits(keys, 1);
    for (int number = 1; number <= kCalibreCount; ++number) {
        AddCalibre(keys, number);
    }
    AddSpeedsAndColourLimits(keys);
    AddClassColours(keys);
    return keys;
}

const std::vector<ProgramKey>& ProgramKeys()
{
    // Built once on first use. C++ runs the initialisation of a function-local static only once.
    static const std::vector<ProgramKey> keys = BuildKeyTable();
    return keys;
}

// Parts missing from a short list read as "0", an unused exit, as a missing key does; parts
// after the fourth name no exit and are dropped.
std::array<std::string, kExitsPerCalibre> SplitExits(std::string_view list)
{
    // For example, "3,5" splits as "3", then "5" with no comma left, so the result is
    // {"3","5","0","0"}. An empty list leaves the first exit empty.
    std::array<std::string, kExitsPerCalibre> exits;
    exits.fill("0");
    for (std::string& exit : exits) {
        const std::size_t comma = list.find(',');
        exit = std::string(list.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return exits;
}

std::string JoinExits(const std::array<std::string, kExitsPerCalibre>& exits)
{
    std::string list;
    for (const std::string& exit : exits) {
        // No separator is placed before the first exit: {"01","05","00","00"} joins as
        // "01,05,00,00".
        list += (list.empty() ? "" : ",") + exit;
    }
    return list;
}

std::optional<std::string> PackTypeFromCode(std::string_view code)
{
    for (const PackTypeCode& type : kPackTypes) {
        // Only the first character is compared, so "Pxyz" loads as "Peso". An empty value matches
        // no code.
        if (!code.empty() && code.front() == type.Code) {
            return std::string(type.Name);
        }
    }
    return std::nullopt;
}

// An empty criterion counts as alternating, the editor's default; an unknown one writes nothing.
std::optional<std::string> CodeOfPackType(std::string_view type)
{
    // A non-empty name is matched by its first letter against the codes: "Numero" saves as "N".
    if (type.empty()) {
        return std::string(1, kPackTypes.front().Code);
    }
    for (const PackTypeCode& known : kPackTypes) {
        if (type.front() == known.Code) {
            return std::string(1, known.Code);
        }
    }
    return std::nullopt;
}

void LoadKey(const TIniFile32& ini, std::string_view section, const ProgramKey& key,
             GradingProgram& program)
{
    switch (key.Kind) {
        case ValueKind::Text:
            // A missing key takes the table's default, so a file written without colour still
            // loads complete colour values.
            key.Text(program) = ini.ReadValue(section, key.Name, key.Default);
            break;
        case ValueKind::Limit:
            // A missing limit reads as 0 and is stored as "  0".
            key.Text(program) =
                RightAlignedNumber(ini.ReadIntegerValue(section, key.Name, 0), kLimitWidth);
            break;
        case ValueKind::Exits:
            key.Grade(program).Exits = SplitExits(ini.ReadValue(section, key.Name, key.Default));
            break;
        case ValueKind::PackType:
            // An unknown code leaves the criterion held by the copy, which LoadProgram took from
            // the caller's program.
            if (auto type = PackTypeFromCode(ini.ReadValue(section, key.Name, key.Default))) {
                key.Text(program) = std::move(*type);
            }
            break;
    }
}

void SaveKey(TIniFile32& ini, std::string_view section, const ProgramKey& key,
             GradingProgram& program)
{
    switch (key.Kind) {
        case ValueKind::Text:
            ini.WriteValue(section, key.Name, key.Text(program));
            break;
        case ValueKind::Limit:
            // The limit text is turned back into an integer. The header records that a non-integer
            // throws ConversionError, ending the save at this key.
            ini.WriteIntegerValue(section, key.Name, StrToInt(key.Text(program)));
            break;
        case ValueKind::Exits:
            ini.WriteValue(section, key.Name, JoinExits(key.Grade(program).Exits));
            break;
        case ValueKind::PackType:
            // An unknown criterion writes nothing, leaving whatever value the file already had for
            // this key.
            if (const auto code = CodeOfPackType(key.Text(program))) {
                ini.WriteValue(section, key.Name, *code);
            }
            break;
    }
}

// The editor's rows 13 to 15 are never stored; every load empties them.
void ClearUnusedRows(GradingProgram& program)
{
    // These are the rows from kCalibreCount up to kCalibreRows. No key in the table touches them,
    // so without this step they would keep the caller's values.
    for (int row = kCalibreCount; row < kCalibreRows; ++row) {
        for (auto& variant : program.Grades) {
            variant[row] = Calibre{};
        }
        program.PackWeight[row].clear();
        program.PackCount[row].clear();
        program.PackType[row] = kUnusedRowPackType;
    }
}

// "5" becomes "05": the control unit takes two characters per exit.
void PadExits(GradingProgram& program)
{
    for (auto& variant : program.Grades) {
        for (int row = 0; row < kCalibreCount; ++row) {
            for (std::string& exit : variant[row].Exits) {
                if (exit.size() < kExitWidth) {
                    // "5" becomes "05" and an empty exit becomes "00". Exits already two or more
                    // characters long are left alone.
                    exit.insert(0, kExitWidth - exit.size(), '0');
                }
            }
        }
    }
}

}  // namespace

ProgramStore::ProgramStore(std::filesystem::path file) : file_(std::move(file)) {}

std::vector<ProgramListEntry> ProgramStore::ListPrograms() const
{
    const TIniFile32 ini(file_);
    std::vector<ProgramListEntry> programs;
    for (int number = 1; number <= kHighestProgramNumber; ++number) {
        std::string name = ini.ReadValue(kListSection, ProgramLabel(number), "");
        if (!name.empty()) {
            // Longer names are cut to kListedNameLength characters. The stored name is not
            // changed.
            name.resize(std::min(name.size(), kListedNameLength));
            programs.push_back({number, std::move(name)});
        }
    }
    return programs;
}

bool ProgramStore::LoadProgram(int number, GradingProgram& program) const
{
    const TIniFile32 ini(file_);
    const std::string label = ProgramLabel(number);
    std::string name = ini.ReadValue(kListSection, label, "");
    // An empty entry is treated like a missing one, so the program counts as absent and nothing is
    // read.
    if (name.empty()) {
        return false;
    }
    // Filled on a copy: a packaging criterion the file does not name keeps the one held.
    GradingProgram loaded = program;
    loaded.Name = std::move(name);
    for (const ProgramKey& key : ProgramKeys()) {
        LoadKey(ini, label, key, loaded);
    }
    // Runs after the keys so that the rows that are never stored end up empty whatever the copy
    // held.
    ClearUnusedRows(loaded);
    // The caller's program changes only after every key has been read.
    program = std::move(loaded);
    return true;
}

void ProgramStore::SaveProgram(int number, GradingProgram& program, bool colourEnabled)
{
    // The caller's program is padded in place before anything is written, so it keeps the padded
    // exits even if the save then throws.
    PadExits(program);
    TIniFile32 ini(file_);
    const std::string label = ProgramLabel(number);
    // One rewrite of the file instead of one per key; a limit that stops the save part-way
    // still leaves the keys written before it.
    ini.WithDeferredSave([&] {
        ini.WriteValue(kListSection, label, program.Name);
        for (const ProgramKey& key : ProgramKeys()) {
            // A ColourOnly key skipped here keeps whatever value the file already holds.
            if (key.When == Written::Always || colourEnabled) {
                SaveKey(ini, label, key, program);
            }
        }
    });
}

void ProgramStore::DeleteProgram(int number)
{
    TIniFile32 ini(file_);
    const std::string label = ProgramLabel(number);
    ini.WithDeferredSave([&] {
        // The list entry and the section go together in one rewrite. Removing the entry alone
        // already makes the program count as absent.
        ini.DeleteKey(kListSection, label);
        ini.EraseSection(label);
    });
}

int ProgramStore::FirstFreeProgramNumber() const
{
    const TIniFile32 ini(file_);
    for (int number = 1; number <= kHighestProgramNumber; ++number) {
        // An empty entry counts as free, the same test LoadProgram uses for a missing program.
        if (ini.ReadValue(kListSection, ProgramLabel(number), "").empty()) {
            return number;
        }
    }
    return 0;
}

}  // namespace ortavel
