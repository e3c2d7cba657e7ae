/*
 * Holds every field of the grading program editor by component name and applies the rules that
 * keep a program consistent while the operator edits it. The constructor creates all fields page
 * by page, links the weight fields that share a boundary, starts the speed bars at their maxima,
 * applies the machine settings and shows the empty form. Edit, Leave and Type all pass through
 * Reachable; Edit normalises the text and copies a weight into its neighbour, and Leave rounds a
 * weight and copies it again. typedSinceOpened_ and openedSpeeds_ record what has changed since
 * BeginEditing.
 */
#include "programs/new_program_model.h"

#include <algorithm>
#include <stdexcept>

#include "base/formats.h"
#include "base/numbers.h"
#include "config/machine_config.h"

namespace ortavel {

namespace {

// Also the fallback of Caption while title_ is empty; the constructor puts it into title_ first.
constexpr std::string_view kViewCaption = "Nuovo programma";

// One caption per page, in page index order; the array size is kEditorPageCount, so a new page
// needs a caption here.
constexpr std::array<std::string_view, kEditorPageCount> kPageCaptions{
    "P/U classe base", "P/U classe 1", "P/U classe 2",
    "P/U classe 3",    "Confezione",   "Colore Classi"};

// Entry widths: each name field takes one character less than its maximum length.
constexpr std::size_t kProgramNameMaxLength = 16;
constexpr std::size_t kCalibreNameMaxLength = 7;
constexpr std::size_t kClassNameMaxLength = 20;

// The speed setters clamp positions to 0..these maxima; the feed maximum is also the full scale of
// its percentage text.
constexpr int kMachineSpeedMaximum = 100;
constexpr int kFeedSpeedMaximum = 255;

// Name stems of the colour limits, in the record's order; class 1's surface colour minimum is
// the one field spelt with a capital letter.
constexpr std::array<std::string_view, kColourLimitsPerClass> kColourLimitStems{
    "min_col_base", "max_col_base", "min_col_surf", "max_col_surf", "min_cov_surf", "max_cov_surf"};

// The base class has no prefix, and class n gets "Cn_": CalibreNameComponent(2, 5) gives
// "C2_NomeCal5".
std::string ClassPrefix(int classIndex)
{
    return classIndex == 0 ? std::string() : "C" + std::to_string(classIndex) + "_";
}

// Rows 1..kCalibreCount are stored and typed; rows above it up to kCalibreRows are built but
// disabled.
bool IsStoredRow(int row)
{
    return row <= kCalibreCount;
}

}  // namespace

// ---- Component names --------------------------------------------------------------------

std::string ClassNameComponent(int classIndex)
{
    return ClassPrefix(classIndex) + "NomeClasse";
}

std::string CalibreNameComponent(int classIndex, int row)
{
    return ClassPrefix(classIndex) + "NomeCal" + std::to_string(row);
}

std::string LowerWeightComponent(int classIndex, int row)
{
    return ClassPrefix(classIndex) + "PesoCalMin" + std::to_string(row);
}

std::string UpperWeightComponent(int classIndex, int row)
{
    return ClassPrefix(classIndex) + "PesoCalMax" + std::to_string(row);
}

// Boundary b below kCalibreCount is the lower weight of calibre b + 1, and the last boundary is
// the upper weight of the last stored calibre: for class 1, boundary 0 gives "C1_PesoCalMin1".
std::string BoundaryComponent(int classIndex, int boundary)
{
    return boundary < kCalibreCount ? LowerWeightComponent(classIndex, boundary + 1)
                                    : UpperWeightComponent(classIndex, kCalibreCount);
}

std::string ExitComponent(int classIndex, int row, char column)
{
    // The base page's field of calibre 1, column i, was named in lower case.
    const bool lowerCase = classIndex == 0 && row == 1 && column == 'i';
    // ExitComponent(0, 1, 'i') gives "uscita1i", and ExitComponent(1, 3, 'a') gives "C1_Uscita3a".
    return ClassPrefix(classIndex) + (lowerCase ? "uscita" : "Uscita") + std::to_string(row) +
           column;
}

std::string PackWeightComponent(int row)
{
    return "Pconf" + std::to_string(row);
}

std::string PackCountComponent(int row)
{
    return "Nconf" + std::to_string(row);
}

std::string PackTypeComponent(int row)
{
    // The suffix runs one behind the row: row 1 gives "Peso", row 2 "Peso1", row 15 "Peso14".
    return row == 1 ? std::string("Peso") : "Peso" + std::to_string(row - 1);
}

std::string CalibreCaptionComponent(int row)
{
    return "NomeCalb" + std::to_string(row);
}

std::string ColourLimitComponent(int classIndex, int limit)
{
    // limit must be 0..kColourLimitsPerClass-1, because it indexes the stems unchecked; the class
    // suffix is one-based, so ColourLimitComponent(2, 1) gives "max_col_base3".
    std::string name = std::string(kColourLimitStems[static_cast<std::size_t>(limit)]) +
                       std::to_string(classIndex + 1);
    if (classIndex == 0 && limit == 2) {
        name[0] = 'M';
    }
    return name;
}

std::string ColourClassNameComponent(int classIndex)
{
    // The base class has its own caption name, and classes 1..3 give "Nome_Classe_1" to
    // "Nome_Classe_3".
    return classIndex == 0 ? std::string("Nome_classe_base")
                           : "Nome_Classe_" + std::to_string(classIndex);
}

// ---- Building the view --------------------------------------------------------------------

NewProgramModel::NewProgramModel(ProgramStore& store, GradingProgram& program,
                                 const MachineConfig& config)
    : store_(store), program_(program), title_(kViewCaption)
{
    for (std::size_t page = 0; page < pages_.size(); ++page) {
        pages_[page].Caption = kPageCaptions[page];
    }
    // A field outside the pages is reachable on its own flags alone, because Reachable checks no
    // page for it.
    AddField(std::string(kProgramNameComponent), FieldKind::Name, kOutsidePages,
             kProgramNameMaxLength);
    // Each class page uses its class index as its page index, so classes 0..3 land on pages 0..3.
    for (int classIndex = 0; classIndex < kClassVariants; ++classIndex) {
        BuildClassPage(classIndex);
    }
    BuildPackagingPage();
    BuildColourPage();
    // These Shown texts must exist before SetMachineSpeed and SetFeedSpeed write into them through
    // FieldAt, which throws for a missing name.
    AddField(std::string(kMachineSpeedTextComponent), FieldKind::Shown, kOutsidePages, 0);
    AddField(std::string(kFeedSpeedTextComponent), FieldKind::Shown, kOutsidePages, 0);
    LinkContiguousWeights();
    machineSpeed_.Maximum = kMachineSpeedMaximum;
    feedSpeed_.Maximum = kFeedSpeedMaximum;
    SetMachineSpeed(kMachineSpeedMaximum);
    SetFeedSpeed(kFeedSpeedMaximum);
    // Runs after all fields exist, because it resizes the weight fields and toggles exit columns
    // through FieldAt.
    ApplySettings(config);
    ShowEmptyForm();
}

// std::map::emplace does not overwrite, so a name added twice returns the field already there, and
// the caller's changes then fall on it.
EditorField& NewProgramModel::AddField(std::string name, FieldKind kind, int page,
                                       std::size_t maxLength)
{
    EditorField field;
    field.Kind = kind;
    field.Page = page;
    field.MaxLength = maxLength;
    return fields_.emplace(std::move(name), std::move(field)).first->second;
}

void NewProgramModel::BuildClassPage(int classIndex)
{
    AddField(ClassNameComponent(classIndex), FieldKind::ClassName, classIndex, kClassNameMaxLength);
    // The base page gets all ten exit columns and the other classes only their own four. Exit
    // entries allow one character beyond kExitWidth, which Normalised then trims.
    const std::size_t columns = classIndex == 0 ? kExitColumns.size() : kOwnExitColumns;
    for (int row = 1; row <= kCalibreRows; ++row) {
        // Rows past the twelfth are shown but never stored, so the operator cannot type in
        // them.
        const bool enabled = IsStoredRow(row);
        AddField(CalibreNameComponent(classIndex, row), FieldKind::Name, classIndex,
                 kCalibreNameMaxLength)
            .Enabled = enabled;
        AddField(LowerWeightComponent(classIndex, row), FieldKind::Weight, classIndex, 0).Enabled =
            enabled;
        AddField(UpperWeightComponent(classIndex, row), FieldKind::Weight, classIndex, 0).Enabled =
            enabled;
        for (std::size_t column = 0; column < columns; ++column) {
            AddField(ExitComponent(classIndex, row, kExitColumns[column]), FieldKind::Exit,
                     classIndex, kExitWidth + 1)
                .Enabled = enabled;
        }
    }
}

void NewProgramModel::BuildPackagingPage()
{
    for (int row = 1; row <= kCalibreRows; ++row) {
        // Same stored-row rule as the class pages. The NomeCalb captions are Shown and are filled
        // from the base calibre names by SelectPage.
        const bool enabled = IsStoredRow(row);
        AddField(PackWeightComponent(row), FieldKind::Packaging, kPackagingPage,
                 kPackagingWidth + 1)
            .Enabled = enabled;
        AddField(PackCountComponent(row), FieldKind::Packaging, kPackagingPage, kPackagingWidth + 1)
            .Enabled = enabled;
        AddField(PackTypeComponent(row), FieldKind::PackagingType, kPackagingPage, 0).Enabled =
            enabled;
        AddField(CalibreCaptionComponent(row), FieldKind::Shown, kPackagingPage, 0);
    }
}

// Creates kClassVariants times kColourLimitsPerClass limits plus three single ones, the same
// values that ColourLimitValues holds.
void NewProgramModel::BuildColourPage()
{
    for (int classIndex = 0; classIndex < kClassVariants; ++classIndex) {
        AddField(ColourClassNameComponent(classIndex), FieldKind::Shown, kColourPage, 0);
        for (int limit = 0; limit < kColourLimitsPerClass; ++limit) {
            AddField(ColourLimitComponent(classIndex, limit), FieldKind::ColourLimit, kColourPage,
                     0);
        }
    }
    for (const std::string_view single :
         {kFacetLimitComponent, kMinimumLimitComponent, kBandShiftComponent}) {
        AddField(std::string(single), FieldKind::ColourLimit, kColourPage, 0);
    }
}

// The upper weight of calibre n and the lower weight of calibre n + 1 show one boundary:
// typing either rewrites the other. The lower weight of calibre 1 stands alone, and the rows
// past the twelfth only receive.
void NewProgramModel::LinkContiguousWeights()
{
    for (int classIndex = 0; classIndex < kClassVariants; ++classIndex) {
        // Links cover rows up to kCalibreRows - 1, unstored rows included, so the upper weight of
        // the last stored calibre writes into the first disabled row.
        for (int row = 1; row < kCalibreRows; ++row) {
            neighbours_.emplace(UpperWeightComponent(classIndex, row),
                                LowerWeightComponent(classIndex, row + 1));
        }
        // Reverse links exist only for stored rows 2..kCalibreCount, so calibre 1's lower weight
        // and the disabled rows copy nothing back.
        for (int row = 2; row <= kCalibreCount; ++row) {
            neighbours_.emplace(LowerWeightComponent(classIndex, row),
                                UpperWeightComponent(classIndex, row - 1));
        }
    }
}

void NewProgramModel::ApplySettings(const MachineConfig& config)
{
    // Stored first, because WeightFieldWidth below reads weightMultiplier_.
    weightMultiplier_ = config.WeightMultiplier;
    colourEnabled_ = config.ColourEnabled;
    speedControlsShown_ = config.SpeedControlsShown;
    for (int page = 1; page < kEditorPageCount; ++page) {
        // Page 0 is never touched, so it stays visible. Class pages 1..3 and the colour page show
        // only with the colour system, and this line always sets the packaging page hidden.
        pages_[static_cast<std::size_t>(page)].Visible = page != kPackagingPage && colourEnabled_;
    }
    for (auto& [name, field] : fields_) {
        if (field.Kind == FieldKind::Weight) {
            // Weight entries allow one character beyond the multiplier-dependent width.
            field.MaxLength = WeightFieldWidth() + 1;
        }
    }
    for (int row = 1; row <= kCalibreRows; ++row) {
        // Base-page columns e..l show only without the colour system, on every row including the
        // disabled ones.
        for (std::size_t column = kOwnExitColumns; column < kExitColumns.size(); ++column) {
            FieldAt(ExitComponent(0, row, kExitColumns[column])).Visible = !colourEnabled_;
        }
    }
    // The bars and their texts follow one flag, and MoveScrollBar refuses while it is off.
    machineSpeed_.Visible = speedControlsShown_;
    feedSpeed_.Visible = speedControlsShown_;
    FieldAt(kMachineSpeedTextComponent).Visible = speedControlsShown_;
    FieldAt(kFeedSpeedTextComponent).Visible = speedControlsShown_;
}

// The flows title the window with the program's number; the view's own caption stays until
// one does.
std::string NewProgramModel::Caption() const
{
    return title_.empty() ? std::string(kViewCaption) : title_;
}

void NewProgramModel::BeginEditing()
{
    currentPage_ = 0;
    typedSinceOpened_ = false;
    // Snapshot that HasChanges compares the current positions against.
    openedSpeeds_ = {machineSpeed_.Position, feedSpeed_.Position};
}

bool NewProgramModel::HasChanges() const
{
    // A bar moved back to its opening position counts as unchanged, but the typed flag stays set
    // once any edit changed a field.
    return typedSinceOpened_ ||
           openedSpeeds_ != std::pair{machineSpeed_.Position, feedSpeed_.Position};
}

bool NewProgramModel::SelectPage(int page)
{
    // A refused page leaves both the current page and the captions as they were.
    if (page < 0 || page >= kEditorPageCount || !pages_[static_cast<std::size_t>(page)].Visible) {
        return false;
    }
    // Runs on every accepted selection, even of the current page, so the "Confezione" captions
    // always follow the latest base calibre names.
    for (int row = 1; row <= kCalibreRows; ++row) {
        FieldAt(CalibreCaptionComponent(row)).Text = Text(CalibreNameComponent(0, row));
    }
    currentPage_ = page;
    return true;
}

// ---- Fields ---------------------------------------------------------------------------------

const EditorField* NewProgramModel::Field(std::string_view component) const
{
    // The transparent std::less<> lets a string_view look up a key without building a std::string.
    const auto found = fields_.find(component);
    return found == fields_.end() ? nullptr : &found->second;
}

const std::string& NewProgramModel::Text(std::string_view component) const
{
    const EditorField* field = Field(component);
    if (field == nullptr) {
        throw std::out_of_range("no component " + std::string(component));
    }
    return field->Text;
}

// Internal lookup for names the model itself builds, and it throws like Text for a missing one.
EditorField& NewProgramModel::FieldAt(std::string_view component)
{
    const auto found = fields_.find(component);
    if (found == fields_.end()) {
        throw std::out_of_range("no component " + std::string(component));
    }
    return found->second;
}

// Returns null for a missing, Shown, disabled or hidden field, or for one on a hidden page.
EditorField* NewProgramModel::Reachable(std::string_view component)
{
    const auto found = fields_.find(component);
    if (found == fields_.end()) {
        return nullptr;
    }
    EditorField& field = found->second;
    const bool pageShown =
        field.Page == kOutsidePages || pages_[static_cast<std::size_t>(field.Page)].Visible;
    if (field.Kind == FieldKind::Shown || !field.Enabled || !field.Visible || !pageShown) {
        return nullptr;
    }
    return &field;
}

std::size_t NewProgramModel::WeightFieldWidth() const
{
    return WeightWidth(weightMultiplier_);
}

// Names are cut to MaxLength, weights are normalised to the current weight width, and exits and
// packaging keep only digits up to their widths. All other kinds pass through unchanged.
FieldText NewProgramModel::Normalised(const EditorField& field, FieldText typed) const
{
    switch (field.Kind) {
        case FieldKind::Name:
            return CutName(std::move(typed), field.MaxLength);
        case FieldKind::Weight:
            return NormaliseWeight(std::move(typed), WeightFieldWidth(), LoneDigit::Scaled);
        case FieldKind::Exit:
            return NormaliseDigits(std::move(typed), kExitWidth);
        case FieldKind::Packaging:
            return NormaliseDigits(std::move(typed), kPackagingWidth);
        case FieldKind::ClassName:
        case FieldKind::PackagingType:
        case FieldKind::ColourLimit:
        case FieldKind::Shown:
            break;
    }
    return typed;
}

bool NewProgramModel::Edit(std::string_view component, std::string_view text, std::size_t caret)
{
    EditorField* field = Reachable(component);
    if (field == nullptr) {
        return false;
    }
    // The entry widget never holds more than its maximum length.
    if (field->MaxLength > 0 && text.size() > field->MaxLength) {
        text = text.substr(0, field->MaxLength);
    }
    // The caret is clamped to the text after truncation: "12345678" with MaxLength 7 becomes
    // "1234567", and caret 8 becomes 7.
    FieldText shown = Normalised(*field, {std::string(text), std::min(caret, text.size())});
    // Only a real change of the stored text sets the flag, and it never clears here.
    typedSinceOpened_ = typedSinceOpened_ || shown.Text != field->Text;
    field->Text = std::move(shown.Text);
    field->Caret = shown.Caret;
    if (field->Kind == FieldKind::Weight) {
        // Comes after the store, because CopyToNeighbour reads this field's new text through Text.
        CopyToNeighbour(component);
    }
    return true;
}

bool NewProgramModel::Leave(std::string_view component)
{
    EditorField* field = Reachable(component);
    if (field == nullptr || field->Kind != FieldKind::Weight) {
        return false;
    }
    // Rounding that leaves the text as it was updates nothing and copies nothing, yet still
    // returns true.
    std::string left = WeightOnLeave(field->Text, WeightFieldWidth(), weightMultiplier_);
    if (left != field->Text) {
        field->Text = std::move(left);
        field->Caret = std::min(field->Caret, field->Text.size());
        // The rounded weight is a change of the field itself: its neighbour follows.
        CopyToNeighbour(component);
    }
    return true;
}

bool NewProgramModel::Type(std::string_view component, std::string_view text)
{
    // The bars are not fields: text that is not an integer is refused, and an out-of-range number
    // is clamped by the setters.
    if (component == kMachineSpeedComponent || component == kFeedSpeedComponent) {
        const std::optional<int> position = TryStrToInt(text);
        return position && MoveScrollBar(component, *position);
    }
    if (!Edit(component, text, text.size())) {
        return false;
    }
    // Field cannot be null here because Edit just found the component. A weight is then rounded at
    // once, as if the operator had left it.
    if (Field(component)->Kind == FieldKind::Weight) {
        Leave(component);
    }
    return true;
}

void NewProgramModel::CopyToNeighbour(std::string_view weightComponent)
{
    const auto neighbour = neighbours_.find(weightComponent);
    if (neighbour == neighbours_.end()) {
        return;
    }
    // The target is written directly, bypassing Reachable, Normalised and the typed flag, so a
    // disabled row still receives the value. The copy does not chain on to the target's own
    // neighbour.
    EditorField& target = FieldAt(neighbour->second);
    target.Text = Text(weightComponent);
    target.Caret = std::min(target.Caret, target.Text.size());
}

bool NewProgramModel::MoveScrollBar(std::string_view component, int position)
{
    // A hidden bar refuses any move, and an unknown component returns false.
    if (!speedControlsShown_) {
        return false;
    }
    if (component == kMachineSpeedComponent) {
        SetMachineSpeed(position);
    } else if (component == kFeedSpeedComponent) {
        SetFeedSpeed(position);
    } else {
        return false;
    }
    return true;
}

// The machine speed shows as cups per second (position / 10), the feed speed as a percentage
// of its range.
void NewProgramModel::SetMachineSpeed(int position)
{
    // Position 73 gives 7.3 before formatting.
    machineSpeed_.Position = std::clamp(position, 0, kMachineSpeedMaximum);
    FieldAt(kMachineSpeedTextComponent).Text =
        FormatFixedComma(machineSpeed_.Position / 10.0, 0, 1) + " tz/S";
}

void NewProgramModel::SetFeedSpeed(int position)
{
    feedSpeed_.Position = std::clamp(position, 0, kFeedSpeedMaximum);
    // Position 128 gives 128 * 100 / 255, about 50.2, before formatting.
    FieldAt(kFeedSpeedTextComponent).Text =
        FormatFixedComma(feedSpeed_.Position * 100.0 / kFeedSpeedMaximum, 0, 1) + "%";
}

}  // namespace ortavel
