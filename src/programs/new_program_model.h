// The program editor (TNewProgram) as a model: every field by its component name, with the
// rules that keep a program consistent while it is typed, and the mapping between the editor
// and the grading program record. The Qt dialog and the headless console only forward what
// the operator does.
//
// Pages, by index: 0 "P/U classe base", 1..3 "P/U classe 1".."P/U classe 3", 4 "Confezione",
// 5 "Colore Classi". Fields that sit on the window itself, outside the pages (the program name
// and the speed controls), have the page kOutsidePages.
//
// How the operator's edits arrive:
// - Edit(component, text, caret): one change of a field as the widget reports it (the Qt view
//   calls it on every change). It applies the field's rule and, for a weight field, copies the
//   result into the neighbouring calibre's weight.
// - Leave(component): the operator leaves a weight field (the Qt view calls it on focus out):
//   the weight is rounded to the multiplier's units.
// - Type(component, text): a whole entry, as the console's "set" makes it: the text as typed
//   with the caret at its end, then, for a weight field, Leave. Scroll bars take their
//   position as a whole number.
// All three refuse (false) a component that does not exist or that the operator cannot reach:
// a caption, a disabled row (13..15), a hidden column, or a field of a hidden page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "archive/grading_program.h"
#include "operator/ui_port.h"
#include "programs/program_field_rules.h"

namespace ortavel {

class ProgramStore;
struct MachineConfig;

// ---- Component names --------------------------------------------------------------------
// Classes are 0 (base) to 3; calibre rows are 1 to 15, as in the names.

constexpr std::string_view kProgramNameComponent = "NomeProgramma";
constexpr std::string_view kFacetLimitComponent = "Lim_surface";
constexpr std::string_view kMinimumLimitComponent = "lim_minimo";
constexpr std::string_view kBandShiftComponent = "shift_banda";
constexpr std::string_view kMachineSpeedComponent = "ScrollBar1";  // "Velocita Calibratrice"
constexpr std::string_view kFeedSpeedComponent = "ScrollBar2";     // "Velocita Alimentaz."
constexpr std::string_view kMachineSpeedTextComponent = "SpeedCal";
constexpr std::string_view kFeedSpeedTextComponent = "SpeedAlim";

// Exit columns: a..d are a class's own four exits; without the colour system the base page
// also shows e..h (class 1's exits) and i, l (class 2's first two exits).
constexpr std::array<char, 10> kExitColumns{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'l'};
constexpr std::size_t kOwnExitColumns = 4;

std::string ClassNameComponent(int classIndex);  // NomeClasse, C1_NomeClasse, ...
std::string CalibreNameComponent(int classIndex, int row);
std::string LowerWeightComponent(int classIndex, int row);  // PesoCalMin<row>
std::string UpperWeightComponent(int classIndex, int row);  // PesoCalMax<row>
// The field that holds boundary b0..b12 of a class: the lower weights of calibres 1 to 12,
// then the upper weight of calibre 12.
std::string BoundaryComponent(int classIndex, int boundary);
std::string ExitComponent(int classIndex, int row, char column);  // Uscita<row><column>
std::string PackWeightComponent(int row);                         // Pconf<row>
std::string PackCountComponent(int row);                          // Nconf<row>
std::string PackTypeComponent(int row);        // Peso (row 1), Peso1..Peso14 (rows 2..15)
std::string CalibreCaptionComponent(int row);  // NomeCalb<row> on "Confezione"
// Colour limits in the record's order: base colour min and max, surface colour min and max,
// surface coverage min and max.
std::string ColourLimitComponent(int classIndex, int limit);
std::string ColourClassNameComponent(int classIndex);  // Nome_classe_base, Nome_Classe_1..

// ---- Model --------------------------------------------------------------------------------

constexpr int kEditorPageCount = 6;
constexpr int kOutsidePages = -1;
constexpr int kPackagingPage = 4;
constexpr int kColourPage = 5;

enum class FieldKind {
    Name,           // program and calibre names: one character less than the maximum length
    ClassName,      // class names: up to the maximum length
    Weight,         // lower and upper calibre weights
    Exit,           // two digits, "00" for no exit
    Packaging,      // packaging weight and count, six digits
    PackagingType,  // "Peso", "Numero" or "Alternato"
    ColourLimit,    // whole numbers, judged on "Salva"
    Shown,          // shows a value and is never typed: captions, speed texts, class names
};

struct EditorField {
    FieldKind Kind = FieldKind::Shown;
    int Page = kOutsidePages;
    std::string Text;
    std::size_t Caret = 0;
    std::size_t MaxLength = 0;  // as the entry widget limits typing; 0 for no limit
    bool Enabled = true;
    bool Visible = true;
};

struct EditorPage {
    std::string Caption;
    bool Visible = true;
};

struct SpeedBar {
    int Position = 0;
    int Maximum = 0;
    bool Visible = false;
};

// The 27 colour values of a program, as the colour unit takes them.
struct ColourLimitValues {
    std::array<std::array<std::uint16_t, kColourLimitsPerClass>, kClassVariants> ClassColour{};
    std::uint16_t FacetLimit = 0;
    std::uint16_t MinimumLimit = 0;
    std::uint16_t BandShift = 0;

    bool operator==(const ColourLimitValues&) const = default;
};

class NewProgramModel : public ModalView {
public:
    // The editor holds the program record it loads and stores; the settings fix the weight
    // width, the colour pages and the speed controls (ApplySettings when they change).
    NewProgramModel(ProgramStore& store, GradingProgram& program, const MachineConfig& config);

    void ApplySettings(const MachineConfig& config);

    // The view's class caption; the flows put the window title in Title.
    std::string Caption() const override;
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    // Opening the view always shows the first page; what the operator changes from here on
    // is a change to save or discard.
    void BeginEditing();
    // The operator typed a value or moved a speed bar since the view opened.
    bool HasChanges() const;

    const std::array<EditorPage, kEditorPageCount>& Pages() const { return pages_; }
    int CurrentPage() const { return currentPage_; }
    // False for a hidden page. Changing page copies the base class's calibre names into the
    // captions of "Confezione".
    bool SelectPage(int page);

    // The field of a component; nullptr when there is none.
    const EditorField* Field(std::string_view component) const;
    // The text of a component that exists (std::out_of_range otherwise).
    const std::string& Text(std::string_view component) const;

    bool Edit(std::string_view component, std::string_view text, std::size_t caret);
    bool Leave(std::string_view component);
    bool Type(std::string_view component, std::string_view text) override;

    const SpeedBar& MachineSpeed() const { return machineSpeed_; }  // ScrollBar1, 0..100
    const SpeedBar& FeedSpeed() const { return feedSpeed_; }        // ScrollBar2, 0..255
    // The operator moves a speed bar; the position is kept within the bar's range.
    bool MoveScrollBar(std::string_view component, int position);
    bool SpeedControlsVisible() const { return speedControlsShown_; }

    // Fills the editor from program n; a missing program falls back to the program whose
    // number is the count of listed programs, and when that is missing too the editor stays
    // as it was (false).
    bool LoadProgramIntoEditor(int number);
    // Writes the editor's values, with the colour limits given, as program n. A weight that is
    // not a whole number throws ConversionError before anything is written.
    void StoreEditorAsProgram(int number, const ColourLimitValues& colour);
    // The empty form of a new program; class pages 1..3 and the exit columns e..l keep what
    // they held.
    void ResetForNewProgram();
    // The colour page shows the record's colour limits and the class names of the P/U pages.
    void ShowColourLimits();
    // The 27 colour values of the colour page; nullopt when one is not a whole number from 0
    // to 65535.
    std::optional<ColourLimitValues> ReadColourLimits() const;

    // The program last loaded into the editor or stored from it.
    const GradingProgram& Program() const { return program_; }

private:
    EditorField& AddField(std::string name, FieldKind kind, int page, std::size_t maxLength);
    void BuildClassPage(int classIndex);
    void BuildPackagingPage();
    void BuildColourPage();
    void LinkContiguousWeights();

    EditorField* Reachable(std::string_view component);
    EditorField& FieldAt(std::string_view component);
    FieldText Normalised(const EditorField& field, FieldText typed) const;
    void CopyToNeighbour(std::string_view weightComponent);
    void SetMachineSpeed(int position);
    void SetFeedSpeed(int position);
    std::size_t WeightFieldWidth() const;

    // The mapping between the record and the fields (new_program_mapping.cpp).
    void Show(std::string_view component, std::string_view text);
    void Blank(std::string_view component);
    void ShowNames();
    void ShowWeights();
    void ShowExits();
    void ShowPackaging();
    void ShowSpeeds();
    void ShowNewProgramColourLimits();
    void ShowEmptyForm();
    void BlankUnusedRows(int classIndex);
    void BlankUnusedPackagingRows();
    std::string ShownWeight(std::string_view limit) const;
    std::string StoredLimit(std::string_view shown) const;
    void TakeNamesAndWeights(GradingProgram& program) const;
    void TakeExits(GradingProgram& program) const;
    void TakePackagingAndSpeeds(GradingProgram& program) const;

    ProgramStore& store_;
    GradingProgram& program_;
    int weightMultiplier_ = 0;
    bool colourEnabled_ = false;
    bool speedControlsShown_ = false;
    std::string title_;
    std::array<EditorPage, kEditorPageCount> pages_;
    int currentPage_ = 0;
    std::map<std::string, EditorField, std::less<>> fields_;
    // Weight fields that show the same boundary as another one, and that other one.
    std::map<std::string, std::string, std::less<>> neighbours_;
    SpeedBar machineSpeed_;
    SpeedBar feedSpeed_;
    bool typedSinceOpened_ = false;
    std::pair<int, int> openedSpeeds_;  // machine, feed
};

}  // namespace ortavel
