// The program editor and the grading program record: loading a program into the fields,
// storing the fields as a program, the empty form of a new program and the colour page.
#include <string>

#include "archive/program_store.h"
#include "base/formats.h"
#include "base/numbers.h"
#include "programs/new_program_model.h"

namespace ortavel {

namespace {

// Without the colour system the base page carries ten exits per calibre: its own four, class
// 1's four and class 2's first two.
struct ExitSource {
    int ClassIndex;
    int Exit;
};
constexpr std::array<ExitSource, kExitColumns.size()> kBasePageExitSources{
    {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1}}};

// A new program's colour limits: base colour min and max per class, then the surface colour
// and coverage ranges every class shares.
constexpr std::array<std::array<std::string_view, kColourLimitsPerClass>, kClassVariants>
    kNewProgramColourLimits{{{"0", "30", "0", "360", "0", "100"},
                             {"30", "50", "0", "360", "0", "100"},
                             {"50", "70", "0", "360", "0", "100"},
                             {"70", "100", "0", "360", "0", "100"}}};
constexpr std::string_view kNewProgramFacetLimit = "50";
constexpr std::string_view kMissingColourLimit = "50";

constexpr std::string_view kAlternatingPackaging = "Alternato";

// The record's packaging criterion as the editor's list names it.
std::string PackagingTypeShown(std::string_view stored)
{
    if (stored.empty()) {
        return std::string();
    }
    switch (stored.front()) {
        case 'A':
            return std::string(kAlternatingPackaging);
        case 'N':
            return "Numero";
        case 'P':
            return "Peso";
        default:
            return std::string(stored);
    }
}

std::string ZerosInFront(std::string text, std::size_t width)
{
    if (text.size() < width) {
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

std::size_t Index(int value)
{
    return static_cast<std::size_t>(value);
}

}  // namespace

// ---- Setting fields from the program --------------------------------------------------------

// A value the program puts into a field goes through the field's rule as a typed one does,
// but never moves to the neighbouring calibre. A stored number is first filled with zeros in
// front up to the field's width: the typing rule would read an exit "3" as "30".
void NewProgramModel::Show(std::string_view component, std::string_view text)
{
    EditorField& field = FieldAt(component);
    std::string value(text);
    if (field.Kind == FieldKind::Exit) {
        value = ZerosInFront(std::move(value), kExitWidth);
    } else if (field.Kind == FieldKind::Packaging) {
        value = ZerosInFront(std::move(value), kPackagingWidth);
    }
    field.Text = Normalised(field, {std::move(value), 0}).Text;
    field.Caret = 0;
}

// Rows past the twelfth are never stored; they show nothing.
void NewProgramModel::Blank(std::string_view component)
{
    EditorField& field = FieldAt(component);
    field.Text.clear();
    field.Caret = 0;
}

void NewProgramModel::BlankUnusedRows(int classIndex)
{
    const std::size_t columns = classIndex == 0 ? kExitColumns.size() : kOwnExitColumns;
    for (int row = kCalibreCount + 1; row <= kCalibreRows; ++row) {
        Blank(CalibreNameComponent(classIndex, row));
        Blank(LowerWeightComponent(classIndex, row));
        Blank(UpperWeightComponent(classIndex, row));
        for (std::size_t column = 0; column < columns; ++column) {
            Blank(ExitComponent(classIndex, row, kExitColumns[column]));
        }
    }
}

void NewProgramModel::BlankUnusedPackagingRows()
{
    for (int row = kCalibreCount + 1; row <= kCalibreRows; ++row) {
        Blank(PackWeightComponent(row));
        Blank(PackCountComponent(row));
        Blank(PackTypeComponent(row));
    }
}

// With the multiplier the control unit counts in units of that many grams; the operator sees
// grams.
std::string NewProgramModel::ShownWeight(std::string_view limit) const
{
    if (weightMultiplier_ < 2) {
        return std::string(limit);
    }
    const long long units = TryStrToInt(limit).value_or(0);
    return ZeroFilledNumber(units * weightMultiplier_, WeightFieldWidth());
}

std::string NewProgramModel::StoredLimit(std::string_view shown) const
{
    long long value = StrToInt(shown);
    if (weightMultiplier_ >= 2) {
        value /= weightMultiplier_;
    }
    return RightAlignedNumber(value, 3);
}

// ---- Loading --------------------------------------------------------------------------------

bool NewProgramModel::LoadProgramIntoEditor(int number)
{
    if (!store_.LoadProgram(number, program_)) {
        const int fallback = static_cast<int>(store_.ListPrograms().size());
        if (!store_.LoadProgram(fallback, program_)) {
            return false;
        }
    }
    ShowNames();
    ShowWeights();
    ShowExits();
    ShowPackaging();
    ShowSpeeds();
    for (int classIndex = 0; classIndex < kClassVariants; ++classIndex) {
        BlankUnusedRows(classIndex);
    }
    BlankUnusedPackagingRows();
    return true;
}

void NewProgramModel::ShowNames()
{
    Show(kProgramNameComponent, program_.Name);
    for (int classIndex = 0; classIndex < kClassVariants; ++classIndex) {
        Show(ClassNameComponent(classIndex), program_.ClassName[Index(classIndex)]);
        for (int row = 1; row <= kCalibreCount; ++row) {
            Show(CalibreNameComponent(classIndex, row),
                 program_.Grades[Index(classIndex)][Index(row - 1)].Name);
        }
    }
}

void NewProgramModel::ShowWeights()
{
    for (int classIndex = 0; classIndex < kClassVariants; ++classIndex) {
        const auto& limits = program_.Limit[Index(classIndex)];
        for (int row = 1; row <= kCalibreCount; ++row) {
            Show(LowerWeightComponent(classIndex, row), ShownWeight(limits[Index(row - 1)]));
            Show(UpperWeightComponent(classIndex, row), ShownWeight(limits[Index(row)]));
        }
    }
}

void NewProgramModel::ShowExits()
{
    for (int row = 1; row <= kCalibreCount; ++row) {
        if (colourEnabled_) {
            for (int classIndex = 0; classIndex < kClassVariants; ++classIndex) {
                const auto& exits = program_.Grades[Index(classIndex)][Index(row - 1)].Exits;
                for (std::size_t column = 0; column < kOwnExitColumns; ++column) {
                    Show(ExitComponent(classIndex, row, kExitColumns[column]), exits[column]);
                }
            }
            continue;
        }
        for (std::size_t column = 0; column < kExitColumns.size(); ++column) {
            const ExitSource source = kBasePageExitSources[column];
            Show(ExitComponent(0, row, kExitColumns[column]),
                 program_.Grades[Index(source.ClassIndex)][Index(row - 1)]
                     .Exits[Index(source.Exit)]);
        }
    }
}

void NewProgramModel::ShowPackaging()
{
    for (int row = 1; row <= kCalibreCount; ++row) {
        Show(PackWeightComponent(row), program_.PackWeight[Index(row - 1)]);
        Show(PackCountComponent(row), program_.PackCount[Index(row - 1)]);
        Show(PackTypeComponent(row), PackagingTypeShown(program_.PackType[Index(row - 1)]));
    }
}

// A speed that is no number starts the bar at 0, as an unreadable limit reads as 0.
void NewProgramModel::ShowSpeeds()
{
    SetMachineSpeed(TryStrToInt(program_.GraderSpeed).value_or(0));
    SetFeedSpeed(TryStrToInt(program_.FeedSpeed).value_or(0));
}

// ---- Storing --------------------------------------------------------------------------------

void NewProgramModel::StoreEditorAsProgram(int number, const ColourLimitValues& colour)
{
    // Everything is converted before the record or the file change, so a weight that is no
    // number leaves both as they were.
    GradingProgram next = program_;
    TakeNamesAndWeights(next);
    TakeExits(next);
    TakePackagingAndSpeeds(next);
    for (std::size_t classIndex = 0; classIndex < next.ClassColour.size(); ++classIndex) {
        for (std::size_t limit = 0; limit < kColourLimitsPerClass; ++limit) {
            next.ClassColour[classIndex][limit] =
                std::to_string(colour.ClassColour[classIndex][limit]);
        }
    }
    next.FacetLimit = std::to_string(colour.FacetLimit);
    next.MinimumLimit = std::to_string(colour.MinimumLimit);
    next.BandShift = std::to_string(colour.BandShift);
    program_ = std::move(next);
    store_.SaveProgram(number, program_, colourEnabled_);
}

void NewProgramModel::TakeNamesAndWeights(GradingProgram& program) const
{
    program.Name = Text(kProgramNameComponent);
    for (int classIndex = 0; classIndex < kClassVariants; ++classIndex) {
        program.ClassName[Index(classIndex)] = Text(ClassNameComponent(classIndex));
        for (int row = 1; row <= kCalibreCount; ++row) {
            program.Grades[Index(classIndex)][Index(row - 1)].Name =
                Text(CalibreNameComponent(classIndex, row));
        }
        for (int boundary = 0; boundary < kLimitCount; ++boundary) {
            program.Limit[Index(classIndex)][Index(boundary)] =
                StoredLimit(Text(BoundaryComponent(classIndex, boundary)));
        }
    }
}

// Without the colour system, class 2's last two exits and class 3's exits have no field and
// keep what the record holds.
void NewProgramModel::TakeExits(GradingProgram& program) const
{
    for (int row = 1; row <= kCalibreCount; ++row) {
        if (colourEnabled_) {
            for (int classIndex = 0; classIndex < kClassVariants; ++classIndex) {
                auto& exits = program.Grades[Index(classIndex)][Index(row - 1)].Exits;
                for (std::size_t column = 0; column < kOwnExitColumns; ++column) {
                    exits[column] = Text(ExitComponent(classIndex, row, kExitColumns[column]));
                }
            }
            continue;
        }
        for (std::size_t column = 0; column < kExitColumns.size(); ++column) {
            const ExitSource source = kBasePageExitSources[column];
            program.Grades[Index(source.ClassIndex)][Index(row - 1)].Exits[Index(source.Exit)] =
                Text(ExitComponent(0, row, kExitColumns[column]));
        }
    }
}

void NewProgramModel::TakePackagingAndSpeeds(GradingProgram& program) const
{
    for (int row = 1; row <= kCalibreCount; ++row) {
        program.PackWeight[Index(row - 1)] = Text(PackWeightComponent(row));
        program.PackCount[Index(row - 1)] = Text(PackCountComponent(row));
        program.PackType[Index(row - 1)] = Text(PackTypeComponent(row));
    }
    program.GraderSpeed = std::to_string(machineSpeed_.Position);
    program.FeedSpeed = std::to_string(feedSpeed_.Position);
}

// ---- New program and colour page ----------------------------------------------------------

// The empty form holds a valid program in every class, packaging and colour limits included:
// a first new program can be saved before any program was loaded, although a new program
// keeps the class pages as they are.
void NewProgramModel::ShowEmptyForm()
{
    for (int classIndex = 0; classIndex < kClassVariants; ++classIndex) {
        const std::size_t columns = classIndex == 0 ? kExitColumns.size() : kOwnExitColumns;
        for (int row = 1; row <= kCalibreCount; ++row) {
            Show(LowerWeightComponent(classIndex, row), "000");
            Show(UpperWeightComponent(classIndex, row), "000");
            for (std::size_t column = 0; column < columns; ++column) {
                Show(ExitComponent(classIndex, row, kExitColumns[column]), "00");
            }
        }
    }
    ResetForNewProgram();
    Show(ClassNameComponent(0), "Classe Base");
    Show(kMinimumLimitComponent, kMissingColourLimit);
    Show(kBandShiftComponent, kMissingColourLimit);
}

void NewProgramModel::ResetForNewProgram()
{
    Show(kProgramNameComponent, "");
    for (int row = 1; row <= kCalibreCount; ++row) {
        Show(CalibreNameComponent(0, row), "");
        Show(LowerWeightComponent(0, row), "000");
        Show(UpperWeightComponent(0, row), "000");
        for (std::size_t column = 0; column < kOwnExitColumns; ++column) {
            Show(ExitComponent(0, row, kExitColumns[column]), "00");
        }
        Show(PackWeightComponent(row), "");
        Show(PackCountComponent(row), "");
        Show(PackTypeComponent(row), kAlternatingPackaging);
    }
    BlankUnusedRows(0);
    BlankUnusedPackagingRows();
    ShowNewProgramColourLimits();
}

// The minimum limit and the band shift are not part of a new program's defaults: they keep
// what the page shows.
void NewProgramModel::ShowNewProgramColourLimits()
{
    for (int classIndex = 0; classIndex < kClassVariants; ++classIndex) {
        for (int limit = 0; limit < kColourLimitsPerClass; ++limit) {
            Show(ColourLimitComponent(classIndex, limit),
                 kNewProgramColourLimits[Index(classIndex)][Index(limit)]);
        }
    }
    Show(kFacetLimitComponent, kNewProgramFacetLimit);
}

void NewProgramModel::ShowColourLimits()
{
    for (int classIndex = 0; classIndex < kClassVariants; ++classIndex) {
        for (int limit = 0; limit < kColourLimitsPerClass; ++limit) {
            Show(ColourLimitComponent(classIndex, limit),
                 program_.ClassColour[Index(classIndex)][Index(limit)]);
        }
        Show(ColourClassNameComponent(classIndex), Text(ClassNameComponent(classIndex)));
    }
    Show(kFacetLimitComponent, program_.FacetLimit);
    Show(kMinimumLimitComponent, program_.MinimumLimit);
    Show(kBandShiftComponent, program_.BandShift);
}

std::optional<ColourLimitValues> NewProgramModel::ReadColourLimits() const
{
    ColourLimitValues values;
    for (int classIndex = 0; classIndex < kClassVariants; ++classIndex) {
        for (int limit = 0; limit < kColourLimitsPerClass; ++limit) {
            const auto value = ColourLimitValue(Text(ColourLimitComponent(classIndex, limit)));
            if (!value) {
                return std::nullopt;
            }
            values.ClassColour[Index(classIndex)][Index(limit)] = *value;
        }
    }
    const auto facet = ColourLimitValue(Text(kFacetLimitComponent));
    const auto minimum = ColourLimitValue(Text(kMinimumLimitComponent));
    const auto bandShift = ColourLimitValue(Text(kBandShiftComponent));
    if (!facet || !minimum || !bandShift) {
        return std::nullopt;
    }
    values.FacetLimit = *facet;
    values.MinimumLimit = *minimum;
    values.BandShift = *bandShift;
    return values;
}

}  // namespace ortavel
