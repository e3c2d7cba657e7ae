/*
 * Fills the accounting and work frame models from the program editor, the program store, the
 * totals read back from the unit and the machine settings, and tells the Ui after each change so
 * the view redraws. A program reaches a frame through FillFromProgram, which loads it into the
 * editor and reads names and ranges for the class chosen on that frame's tabs. The totals are
 * written separately by ShowProduction from the shared ProductionTotals. Both frames carry a
 * FrameIndicators part that ForBothFrames writes in step. The feed-speed bar is kept within
 * 0..kSpeedBarMaximum on both frames, and each applied move queues a speed command to the unit.
 */
#include "supervision/production_display.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "archive/program_store.h"
#include "base/formats.h"
#include "base/numbers.h"
#include "config/machine_config.h"
#include "programs/new_program_model.h"
#include "programs/program_parameters.h"
#include "supervision/main_window_model.h"
#include "supervision/supervision_state.h"

namespace ortavel {

namespace {

// Panel 0 shows at most this many characters of a program's name; a name that is not found shows
// this many stars.
constexpr std::size_t kShownNameLength = 15;
// Field widths of the right-aligned figures; WidestTexts uses the same widths, so the widest text
// matches what the totals can write.
constexpr std::size_t kPieceWidth = 8;
constexpr std::size_t kPieceTotalWidth = 9;
constexpr std::size_t kGramWidth = 8;
constexpr std::size_t kKilogramWidth = 6;
constexpr std::size_t kShareWidth = 3;
constexpr std::size_t kRangeLimitWidth = 4;
constexpr std::size_t kSpeedPositionWidth = 3;
// Passed to QueueSpeedCommand with each speed command.
constexpr int kSpeedCommandPasses = 3;
// The editor's text for an exit column that sends nowhere; CalibreExits leaves it out.
constexpr const char* kNoExit = "00";
constexpr double kWholeShare = 100.0;
constexpr double kGramsPerKilogram = 1000.0;

// Callers pass only non-negative values: calibre or exit minus one, or a class already clamped by
// ShownClass.
std::size_t Index(int value)
{
    return static_cast<std::size_t>(value);
}

// The largest number a field of that many digits holds.
long long Largest(std::size_t digits)
{
    // Appends a 9 per digit, so 4 digits give 9999 and 0 digits give 0.
    long long largest = 0;
    for (std::size_t digit = 0; digit < digits; ++digit) {
        largest = largest * 10 + 9;
    }
    return largest;
}

const std::string& Longer(const std::string& first, const std::string& second)
{
    // On equal lengths the first text is returned.
    return second.size() > first.size() ? second : first;
}

// The same form as the program editor's feed speed, "78,4%".
std::string SpeedText(int position)
{
    // One decimal with a comma: position 200 gives 200 * 100 / 255 = 78.43, shown as "78,4%"; the
    // maximum gives "100,0%".
    return FormatFixedComma(position * kWholeShare / kSpeedBarMaximum, 0, 1) + "%";
}

template <typename Array>
void Fill(Array& fields, const std::string& text)
{
    std::fill(fields.begin(), fields.end(), text);
}

// Empties a frame's own fields; the indicators of the loop and of the note are not production
// figures and stay.
template <typename Frame>
void ClearTables(Frame& frame)
{
    // Starts from a default frame, copies back only the FrameIndicators base of the old one, then
    // moves it in. Every table field returns to its default, so Label2 becomes "Peso" again and
    // Label3 becomes empty.
    Frame cleared;
    static_cast<FrameIndicators&>(cleared) = frame;
    frame = std::move(cleared);
}

}  // namespace

// Only references are held; every object passed in must outlive the display.
ProductionDisplay::ProductionDisplay(Ui& ui, const MachineConfig& config, SupervisionState& state,
                                     MainWindowModel& mainWindow, NewProgramModel& editor,
                                     const ProgramStore& store, ProductionTotals& totals)
    : ui_(ui),
      config_(config),
      state_(state),
      mainWindow_(mainWindow),
      editor_(editor),
      store_(store),
      totals_(totals)
{
}

template <typename Change>
void ProductionDisplay::ForBothFrames(Change change)
{
    // Only the shared indicator part of each frame is handed to the change; one redraw follows
    // both.
    change(static_cast<FrameIndicators&>(accounting_));
    change(static_cast<FrameIndicators&>(work_));
    Changed();
}

void ProductionDisplay::Changed()
{
    ui_.MainWindowChanged();
}

// The frames use fixed-pitch fonts for their figures, so the widest text is the longest one.
WidestFieldTexts ProductionDisplay::WidestTexts() const
{
    WidestFieldTexts widest;
    // The name field of the base class's first calibre gives the name length; if the editor has no
    // such field, the widest name is empty.
    const EditorField* name = editor_.Field(CalibreNameComponent(0, 1));
    const std::size_t nameLength = name != nullptr ? name->MaxLength : 0;
    // A string of that many '8's goes through the same CutName as a real name.
    widest.CalibreName = CutName({std::string(nameLength, '8'), 0}, nameLength).Text;
    // Four digits of nines give "9999-9999", the widest range WeightRange can write.
    const std::string limit = ZeroFilledNumber(Largest(kRangeLimitWidth), kRangeLimitWidth);
    widest.Range = limit + "-" + limit;
    // The exit columns are joined with single spaces, as CalibreExits joins them.
    for (std::size_t exit = 0; exit < kOwnExitColumns; ++exit) {
        const std::string text(kExitWidth, '8');
        widest.Exits += widest.Exits.empty() ? text : " " + text;
    }
    // The gram form's widest total, in either unit, since the unit can change while running.
    const long long grams = Largest(kGramWidth);
    // The widest gram total is compared with the kilogram form of the same number, because
    // WeightText picks the form at each refresh.
    widest.Weight =
        Longer(RightAlignedNumber(grams, kGramWidth),
               FormatFixedComma(static_cast<double>(grams) / kGramsPerKilogram, kKilogramWidth, 1));
    // Both decimal separators are tried, since ShareText's separator follows the totals' unit.
    widest.Share = Longer(FormatFixed(kWholeShare, kShareWidth, 2),
                          FormatFixedComma(kWholeShare, kShareWidth, 2));
    widest.Pieces = RightAlignedNumber(Largest(kPieceWidth), kPieceWidth);
    widest.TotalPieces = RightAlignedNumber(Largest(kPieceTotalWidth), kPieceTotalWidth);
    // The bar's maximum gives the widest speed text.
    widest.Speed = SpeedText(kSpeedBarMaximum);
    return widest;
}

// ---- Start-up ---------------------------------------------------------------------------------

// The unit of the totals changed in the program parameters: the heading and the totals follow.
void ProductionDisplay::ShowWeightUnit()
{
    // ShowProduction rewrites every total in the new unit after the heading changes.
    accounting_.Label3 = CalibreWeightCaption(config_);
    ShowProduction();
    ui_.MainWindowChanged();
}

void ProductionDisplay::ClearProduction()
{
    ClearTables(accounting_);
    ClearTables(work_);
    // ClearTables has just emptied Label3, so the heading is written again for the configured
    // unit.
    accounting_.Label3 = CalibreWeightCaption(config_);
    // The three visibility flags are taken from the settings for both frames alike.
    ForBothFrames([this](FrameIndicators& frame) {
        frame.Costo.clear();
        frame.Production.clear();
        frame.LavorPrec.clear();
        frame.SpeedAlim.clear();
        frame.ProductionVisible = config_.HourlyProductionShown;
        frame.TabControl1.Visible = config_.ColourEnabled;
        frame.SpeedControlsVisible = config_.SpeedControlsShown;
    });
}

// ---- Programs ---------------------------------------------------------------------------------

void ProductionDisplay::ShowProgramName(int program)
{
    std::string name;
    // The whole list is scanned; if two entries have the same number, the later one's name is
    // used.
    for (const ProgramListEntry& entry : store_.ListPrograms()) {
        if (entry.Number == program) {
            name = entry.Name.substr(0, kShownNameLength);
        }
    }
    // A program that is not in the list, or has an empty name, shows fifteen stars.
    if (name.empty()) {
        name.assign(kShownNameLength, '*');
    }
    ui_.SetPanel(0, RightAlignedNumber(program, 2) + " - " + name, PanelAlignment::Left);
}

int ProductionDisplay::ShownClass(const ClassTabs& tabs) const
{
    // Without the colour system only the base class, tab 0, is shown, whatever tab is selected.
    if (!config_.ColourEnabled) {
        return 0;
    }
    // Any other tab number is held within the four displayed classes.
    return std::clamp(tabs.Selected, 0, kDisplayedClasses - 1);
}

template <typename Frame>
bool ProductionDisplay::FillFromProgram(Frame& frame, int program)
{
    // A program number below 1 means no program: names and ranges are blanked, and the tab names
    // are left as they were.
    if (program < 1) {
        Fill(frame.NomeCal, "");
        Fill(frame.PesoCal, "");
        return false;
    }
    // The editor then holds this program, so showing the other frame's program afterwards replaces
    // it.
    editor_.LoadProgramIntoEditor(program);
    for (int classIndex = 0; classIndex < kDisplayedClasses; ++classIndex) {
        // All four tab names are filled, even when the tabs are hidden.
        frame.TabControl1.Names[Index(classIndex)] = editor_.Text(ClassNameComponent(classIndex));
    }
    const int shown = ShownClass(frame.TabControl1);
    for (int calibre = 1; calibre <= kDisplayedCalibres; ++calibre) {
        frame.NomeCal[Index(calibre - 1)] = editor_.Text(CalibreNameComponent(shown, calibre));
        frame.PesoCal[Index(calibre - 1)] = WeightRange(shown, calibre);
    }
    return true;
}

// Without a multiplier the range reads as the editor shows the limits. With one, the editor
// already shows grams, so the grams come from the limits the program stores in the unit's
// units; the multiplier 1 still gives the four-digit form.
std::string ProductionDisplay::WeightRange(int classIndex, int calibre) const
{
    // A multiplier of 0 or below takes the editor's texts: calibre n reads boundaries n-1 and n.
    if (config_.WeightMultiplier < 1) {
        return editor_.Text(BoundaryComponent(classIndex, calibre - 1)) + "-" +
               editor_.Text(BoundaryComponent(classIndex, calibre));
    }
    const auto& limits = editor_.Program().Limit[Index(classIndex)];
    const auto grams = [&](int boundary) {
        // A stored limit that does not parse counts as 0. For example, limit "45" with multiplier
        // 2 gives 90, written as "0090".
        const long long units = TryStrToInt(limits[Index(boundary)]).value_or(0);
        return ZeroFilledNumber(units * config_.WeightMultiplier, kRangeLimitWidth);
    };
    return grams(calibre - 1) + "-" + grams(calibre);
}

// The exits a calibre of the class is sent to, as the editor shows them; "00" is no exit.
std::string ProductionDisplay::CalibreExits(int classIndex, int calibre) const
{
    std::string exits;
    // Only the class's own exit columns are read, and they are joined with single spaces; if all
    // are empty or "00", the result is empty.
    for (std::size_t column = 0; column < kOwnExitColumns; ++column) {
        const std::string& exit =
            editor_.Text(ExitComponent(classIndex, calibre, kExitColumns[column]));
        if (exit.empty() || exit == kNoExit) {
            continue;
        }
        exits += exits.empty() ? exit : " " + exit;
    }
    return exits;
}

void ProductionDisplay::ShowWorkProgram()
{
    if (FillFromProgram(work_, state_.Unit.WorkProgram())) {
        // The exits use the same shown class that FillFromProgram used for names and ranges.
        const int shown = ShownClass(work_.TabControl1);
        for (int calibre = 1; calibre <= kDisplayedCalibres; ++calibre) {
            work_.Uscite[Index(calibre - 1)] = CalibreExits(shown, calibre);
        }
    } else {
        // Without a work program there is nothing to count: every exit is cleared, not only
        // those of the twelve calibre rows.
        Fill(work_.Uscite, "");
        Fill(work_.TotN, "0");
        Fill(work_.TotP, "0");
        work_.Totale = "0";
        // Resets the shared totals, so the accounting frame's totals also read zero at the next
        // ShowProduction.
        totals_ = ProductionTotals{};
    }
    Changed();
}

void ProductionDisplay::ShowAccountingProgram()
{
    if (!FillFromProgram(accounting_, state_.Unit.AccountingProgram())) {
        // Without an accounting program every figure reads "0", while the names and ranges were
        // blanked by FillFromProgram.
        Fill(accounting_.TotC, "0");
        Fill(accounting_.TotP, "0");
        for (std::string* field :
             {&accounting_.Lavorato, &accounting_.LavoratoP, &accounting_.Pesato,
              &accounting_.PesatoP, &accounting_.NonPesato, &accounting_.NonPesatoP,
              &accounting_.Totale}) {
            *field = "0";
        }
    }
    Changed();
}

// ---- Totals -----------------------------------------------------------------------------------

void ProductionDisplay::ShowProduction()
{
    ShowAccountingTotals();
    ShowWorkTotals();
    Changed();
}

// The unit counts in units of the multiplier's grams when there is one.
std::string ProductionDisplay::WeightText(long long units) const
{
    // A multiplier of 1 or less leaves the units as grams. For example, 1500 units with multiplier
    // 2 give 3000 g, which is "3000" in grams or "3,0" in kilograms.
    const long long grams =
        config_.WeightMultiplier >= 2 ? units * config_.WeightMultiplier : units;
    if (config_.TotalsInGrams != 0) {
        return RightAlignedNumber(grams, kGramWidth);
    }
    return FormatFixedComma(static_cast<double>(grams) / kGramsPerKilogram, kKilogramWidth, 1);
}

// A share of the overall weight. Part and whole are both in the unit's units, so the
// multiplier cancels out; there is no share of nothing.
std::string ProductionDisplay::ShareText(long long units, long long whole) const
{
    // A whole below 1 gives an empty share rather than a division by zero.
    if (whole < 1) {
        return "";
    }
    const double share = static_cast<double>(units) / static_cast<double>(whole) * kWholeShare;
    // The grams form uses a point and the kilogram form a comma: 250 of 1000 gives "25.00" or
    // "25,00".
    if (config_.TotalsInGrams != 0) {
        return FormatFixed(share, kShareWidth, 2);
    }
    return FormatFixedComma(share, kShareWidth, 2);
}

void ProductionDisplay::ShowAccountingTotals()
{
    // The accounting tab's class chooses which row of calibre weights is written.
    const auto& weights = totals_.CalibreWeights[Index(ShownClass(accounting_.TabControl1))];
    const long long overall = totals_.OverallWeight;
    for (std::size_t calibre = 0; calibre < weights.size(); ++calibre) {
        accounting_.TotC[calibre] = WeightText(weights[calibre]);
        accounting_.TotP[calibre] = ShareText(weights[calibre], overall);
    }
    accounting_.Lavorato = WeightText(totals_.TotalWeight);
    accounting_.LavoratoP = ShareText(totals_.TotalWeight, overall);
    accounting_.Pesato = WeightText(totals_.BenchWaste);
    accounting_.PesatoP = ShareText(totals_.BenchWaste, overall);
    accounting_.NonPesato = WeightText(totals_.SelectionWaste);
    accounting_.NonPesatoP = ShareText(totals_.SelectionWaste, overall);
    accounting_.Totale = WeightText(overall);
}

void ProductionDisplay::ShowWorkTotals()
{
    // The work tab's class chooses which row of exit pieces is written.
    const auto& pieces = totals_.ExitPieces[Index(ShownClass(work_.TabControl1))];
    const long long total = totals_.TotalPieces;
    for (std::size_t exit = 0; exit < pieces.size(); ++exit) {
        work_.TotN[exit] = RightAlignedNumber(pieces[exit], kPieceWidth);
        // Unlike ShareText, a zero total shows "0,00" rather than an empty field, and the comma is
        // used in either unit.
        work_.TotP[exit] = total < 1
                               ? "0,00"
                               : FormatFixedComma(static_cast<double>(pieces[exit]) /
                                                      static_cast<double>(total) * kWholeShare,
                                                  kShareWidth, 2);
    }
    work_.Totale = RightAlignedNumber(total, kPieceTotalWidth);
}

// ---- The operator's actions -------------------------------------------------------------------

void ProductionDisplay::ShowWorkFrame()
{
    // The frame changes first, then panel 0 names the work program.
    mainWindow_.VisibleFrame = 2;
    Changed();
    ShowProgramName(state_.Unit.WorkProgram());
}

void ProductionDisplay::ShowAccountingFrame()
{
    mainWindow_.VisibleFrame = 1;
    Changed();
    ShowProgramName(state_.Unit.AccountingProgram());
}

int ProductionDisplay::VisibleFrame() const
{
    return mainWindow_.VisibleFrame;
}

void ProductionDisplay::SwitchToFrame(int frame)
{
    // Any value other than 2 shows the accounting frame.
    if (frame == 2) {
        ShowWorkFrame();
    } else {
        ShowAccountingFrame();
    }
}

void ProductionDisplay::SelectAccountingTab(int tab)
{
    // The tab is set before the reload because ShownClass reads it; ShowProduction then writes the
    // totals of that class.
    accounting_.TabControl1.Selected = tab;
    ShowAccountingProgram();
    ShowProduction();
}

void ProductionDisplay::SelectWorkTab(int tab)
{
    work_.TabControl1.Selected = tab;
    ShowWorkProgram();
    ShowProduction();
}

// Either bar moves the other one to the same place, so which one moved does not matter.
void ProductionDisplay::SpeedBarMoved(int position)
{
    // There is no check against the current position here, so every move by the operator queues a
    // speed command.
    ApplySpeedBar(position);
}

void ProductionDisplay::MoveSpeedBar(int position)
{
    // The position is clamped first and compared with the accounting bar: 300 becomes 255, and
    // nothing happens if the bar already stands at 255.
    const int kept = std::clamp(position, 0, kSpeedBarMaximum);
    if (kept != accounting_.ScrollBar2) {
        ApplySpeedBar(kept);
    }
}

void ProductionDisplay::ApplySpeedBar(int position)
{
    // Clamped again because SpeedBarMoved passes the operator's value unchecked.
    const int kept = std::clamp(position, 0, kSpeedBarMaximum);
    const std::string percentage = SpeedText(kept);
    ForBothFrames([&](FrameIndicators& frame) {
        frame.ScrollBar2 = kept;
        frame.SpeedAlim = percentage;
    });
    // The command carries the position as three zero-filled digits, so 78 becomes "078".
    state_.Unit.QueueSpeedCommand(ZeroFilledNumber(kept, kSpeedPositionWidth), kSpeedCommandPasses);
}

// ---- Indicators of other parts ----------------------------------------------------------------

void ProductionDisplay::ShowAccountingHeading(const std::string& text)
{
    // Only the accounting frame has this heading.
    accounting_.Label2 = text;
    Changed();
}

void ProductionDisplay::ShowNoteNumber(std::string_view text)
{
    ForBothFrames([&](FrameIndicators& frame) { frame.BollaNum = text; });
}

void ProductionDisplay::ShowCupNumber(std::string_view text)
{
    ForBothFrames([&](FrameIndicators& frame) { frame.numtazza = text; });
}

void ProductionDisplay::ShowFeedBlockWarning(bool visible)
{
    ForBothFrames([&](FrameIndicators& frame) { frame.Label53Visible = visible; });
}

void ProductionDisplay::ShowCost(const std::string& text)
{
    ForBothFrames([&](FrameIndicators& frame) { frame.Costo = text; });
}

void ProductionDisplay::ShowHourlyProduction(const std::string& text)
{
    ForBothFrames([&](FrameIndicators& frame) { frame.Production = text; });
}

}  // namespace ortavel
