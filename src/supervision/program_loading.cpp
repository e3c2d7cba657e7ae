/*
 * Builds the text lines the control unit takes for a work program, an accounting program, the exit
 * table and a delivery note, and sends them one line per TransferStep pass. Each load request
 * loads the program into the editor and rebuilds the lines kept in lines_; when the unit's state
 * digit allows it, the request starts a transfer whose Kind, Step and Index choose the next line.
 * A load asked for while a transfer runs is dropped, but an operator's menu choice is queued in
 * chosenDuringTransfer_ and runs after the transfer ends. A failed send abandons the whole
 * transfer and marks the program in the lot state, and the end of each transfer is written to the
 * event log.
 */
#include "supervision/program_loading.h"

#include <optional>
#include <vector>

#include "archive/program_store.h"
#include "base/formats.h"
#include "base/numbers.h"
#include "base/text.h"
#include "config/machine_config.h"
#include "link/cvx40.h"
#include "link/event_log.h"
#include "operator/menu_operations.h"
#include "operator/ui_port.h"
#include "programs/new_program_model.h"
#include "programs/program_menus.h"
#include "supervision/supervision_state.h"
#include "supervision/unit_off.h"

namespace ortavel {

using namespace ortavel::literals;

namespace {

// Each limit takes exactly three characters of a program line, so every later limit keeps its
// place.
constexpr std::size_t kLimitWidth = 3;
constexpr std::size_t kExitWidth = 2;
// The calibre total of a note line is right-aligned in eight characters.
constexpr std::size_t kNoteTotalWidth = 8;
constexpr int kGramsPerKilogram = 1000;
constexpr int kFirstClass = 1;  // the only class whose exit lines the unit takes
constexpr int kColourSlot = 1;
constexpr int kAccountingFrame = 1;
constexpr int kWorkFrame = 2;
// Note steps 1 to 12 each send one line; at step 15 the note download ends.
constexpr int kLastNoteLineStep = 12;
constexpr int kNoteSettledStep = 15;  // steps 13 and 14 give the unit time

// Progress added per line on panel 2. At a phase change the accounting step sets -25 and then adds
// its 20, so the next phase starts at -5.
constexpr int kLineProgress = 6;
constexpr int kAccountingLineProgress = 20;
constexpr int kNoteLineProgress = 8;
constexpr int kPhaseChangeProgress = -25;

constexpr std::string_view kWorkLabel = " Programma ";
constexpr std::string_view kAccountingLabel = " Programma Contabile ";
constexpr std::string_view kNoteLabel = " Bolla ";
constexpr std::string_view kWorkListCaption = " Caricamento Programma Lavoro";
constexpr std::string_view kAccountingListCaption = " Caricamento Programma Contabile";

// Columns of the exit line after the base class's own four when there is no colour system: the
// further exits the base page shows, then six unused exits.
constexpr std::string_view kUnusedExit = "00";
// Six "00" fields follow the base class's exits when there is no colour system.
constexpr int kUnusedExitCount = 6;

std::size_t Slot(int oneBased)
{
    // Turns a 1-based calibre, line or step number into an array slot: 1 becomes 0.
    return static_cast<std::size_t>(oneBased - 1);
}

// A number field of the unit: cut to its width, right-aligned, blanks as "0".
std::string NumberField(std::string_view text, std::size_t width)
{
    // For example, "7" in width 2 becomes "07", an empty text becomes "00", and "12345" in width 3
    // becomes "123".
    return BlanksToZeros(RightAligned(text.substr(0, width), width));
}

std::string ExitField(const NewProgramModel& editor, int classIndex, int calibre, char column)
{
    return NumberField(editor.Text(ExitComponent(classIndex, calibre, column)), kExitWidth);
}

std::string ProgramLine(int program, int classIndex,
                        const std::array<std::string, kLimitCount>& limits)
{
    // The program number in two zero-filled digits and the class digit lead the line: program 3,
    // class 1 gives "031", followed by the three-character limits.
    std::string line = ZeroFilledNumber(program, 2) + std::to_string(classIndex);
    for (const std::string& limit : limits) {
        line += limit;
    }
    return line;
}

}  // namespace

// ---- Download lines ---------------------------------------------------------------------

std::string DividedByMultiplier(std::string_view weight, int multiplier)
{
    // A text with a point is read as kilograms and turned into rounded grams before the division:
    // "1.25" with multiplier 2 gives 1250 / 2 = 625.
    if (weight.find('.') != std::string_view::npos) {
        const std::optional<double> kilograms = TryStrToFloat(weight);
        if (!kilograms) {
            // Text that does not parse is sent as "0" rather than refusing the line.
            return "0";
        }
        return std::to_string(RoundHalfEven(*kilograms * kGramsPerKilogram) / multiplier);
    }
    const std::optional<int> whole = TryStrToInt(weight);
    // The division of a whole number drops any remainder: "125" with multiplier 2 gives "62".
    return whole ? std::to_string(*whole / multiplier) : "0";
}

// The unit reads three characters per limit, so a quotient shorter than that is zero-filled
// rather than shifting every limit after it.
std::string ProgramLineLimit(std::string_view limitText, int multiplier)
{
    // With multiplier 2, "90" becomes "45" and is written as "045". Below 2, the editor's text is
    // only cut and zero-filled.
    if (multiplier >= 2) {
        return NumberField(DividedByMultiplier(limitText, multiplier), kLimitWidth);
    }
    return NumberField(limitText, kLimitWidth);
}

std::array<std::string, kLimitCount> ClassLimits(const NewProgramModel& editor, int classIndex,
                                                 int multiplier)
{
    std::array<std::string, kLimitCount> limits;
    for (int boundary = 0; boundary < kLimitCount; ++boundary) {
        limits[static_cast<std::size_t>(boundary)] =
            ProgramLineLimit(editor.Text(BoundaryComponent(classIndex, boundary)), multiplier);
    }
    return limits;
}

std::string WorkProgramLine(const NewProgramModel& editor, const MachineConfig& config, int program,
                            int classIndex)
{
    return ProgramLine(program, classIndex,
                       ClassLimits(editor, classIndex, config.WeightMultiplier));
}

// The unit counts nothing below the minimum weight, so the accounting program never starts
// below it.
std::string AccountingProgramLine(const NewProgramModel& editor, const MachineConfig& config,
                                  int program, int classIndex)
{
    std::array<std::string, kLimitCount> limits =
        ClassLimits(editor, classIndex, config.WeightMultiplier);
    // The minimum is compared with the limit after the division, so both are in the unit's units.
    // Only the first limit is raised, and a first limit that does not parse is left as it is.
    const std::optional<int> first = TryStrToInt(limits[0]);
    if (first && *first < config.MinimumWeight) {
        // For example, minimum 40 and first limit "030" give "040".
        limits[0] = ZeroFilledNumber(config.MinimumWeight, kLimitWidth);
    }
    return ProgramLine(program, classIndex, limits);
}

std::string ExitProgramLine(const NewProgramModel& editor, const MachineConfig& config, int calibre)
{
    // The calibre leads the line in two digits.
    std::string line = ZeroFilledNumber(calibre, 2);
    // With colour, each class variant gives its own exit columns in turn. Without colour, the base
    // class gives every column and six unused exits follow, so the line keeps its length.
    if (config.ColourEnabled) {
        for (int classIndex = 0; classIndex < kClassVariants; ++classIndex) {
            for (std::size_t column = 0; column < kOwnExitColumns; ++column) {
                line += ExitField(editor, classIndex, calibre, kExitColumns[column]);
            }
        }
        return line;
    }
    for (const char column : kExitColumns) {
        line += ExitField(editor, 0, calibre, column);
    }
    for (int unused = 0; unused < kUnusedExitCount; ++unused) {
        line += kUnusedExit;
    }
    return line;
}

std::string TemporaryNoteLine(int calibre, std::string_view total, int multiplier)
{
    // A multiplier below 2 sends the total as it stands, trimmed. For example, calibre 3 with
    // total "1250" gives "8C03" followed by "1250" right-aligned in eight characters.
    const std::string grams =
        multiplier >= 2 ? DividedByMultiplier(total, multiplier) : Trim(total);
    return "8C" + ZeroFilledNumber(calibre, 2) + RightAligned(grams, kNoteTotalWidth);
}

// ---- Loading ------------------------------------------------------------------------------

ProgramLoading::ProgramLoading(SupervisionState& state, const MachineConfig& config,
                               NewProgramModel& editor, ProgramStore& store, Ui& ui,
                               const UnitLinkHandle& link, ProgramLoadingParts parts,
                               EventSink& events)
    : state_(state),
      config_(config),
      editor_(editor),
      store_(store),
      ui_(ui),
      link_(link),
      parts_(parts),
      events_(events)
{
}

int ProgramLoading::ProgramCount() const
{
    return static_cast<int>(store_.ListPrograms().size());
}

// The editor's change reaches the colour unit too, once the unit can take a program.
void ProgramLoading::ProgramChanged(int program, bool work, bool accounting)
{
    // Both flags build both sets of lines in one load, which sends the accounting lines before the
    // work lines; with neither flag, nothing goes to the unit.
    if (work && accounting) {
        LoadBothProgramsIntoUnit(program);
    } else if (work) {
        LoadWorkProgramIntoUnit(program);
    } else if (accounting) {
        LoadAccountingProgramIntoUnit(program);
    }
    // The colour program follows any change, whatever the flags, when the colour system is on.
    if (config_.ColourEnabled) {
        parts_.colour.SendColourProgramWhenConfigured(kColourSlot);
    }
}

// The limits themselves are in the editor's program, which the colour sends take.
void ProgramLoading::ColourLimitsConfirmed(const ColourLimitValues&)
{
    parts_.colour.ProgramConfirmedInEditor();
}

void ProgramLoading::SendSpeeds(std::string_view nineDigits)
{
    // Without a link the speeds are not sent.
    if (link_) {
        link_->SendSpeeds(nineDigits);
    }
}

// A request while a download runs is refused whole: rebuilding the lines under a running
// download would send the unit a mixture of two programs.
void ProgramLoading::LoadWorkProgramIntoUnit(int program)
{
    // A refused request does not touch the editor or the stored lines either.
    if (TransferRunning()) {
        return;
    }
    editor_.LoadProgramIntoEditor(program);
    BuildWorkLines(program);
    // At state digit 0 the lines stay built but nothing is sent, and the colour program is not
    // sent either.
    if (state_.Unit.StateDigit() == 0) {
        return;
    }
    // Index 1 means the first work line goes at the next pass.
    StartTransfer(kProgramTransfer, kWorkLinesStep, 1);
    if (config_.ColourEnabled) {
        parts_.colour.SendColourProgram(kColourSlot);
    }
}

void ProgramLoading::LoadAccountingProgramIntoUnit(int program)
{
    if (TransferRunning()) {
        return;
    }
    editor_.LoadProgramIntoEditor(program);
    BuildAccountingLines(program);
    if (state_.Unit.StateDigit() > 0) {
        StartTransfer(kProgramTransfer, kAccountingLinesStep, 1);
    }
}

void ProgramLoading::LoadBothProgramsIntoUnit(int program)
{
    if (TransferRunning()) {
        return;
    }
    // One editor load serves both sets of lines, because they come from the same program.
    editor_.LoadProgramIntoEditor(program);
    BuildAccountingLines(program);
    BuildWorkLines(program);
    if (state_.Unit.StateDigit() > 0) {
        StartTransfer(kProgramTransfer, kAccountingThenWorkStep, 1);
    }
}

bool ProgramLoading::LoadNoteIntoUnit(int note)
{
    int program = 0;
    // Note 0 restores the temporary note from the saved work state: its calibre totals become the
    // note lines, and the program comes from PendingProgram.
    if (note == 0) {
        WorkStateRestored workState;
        parts_.notes.ReadWorkState(workState);
        StageTemporaryNote(workState);
        if (workState.RestoredAccountingProgram > 0) {
            // The restored accounting program is loaded without a colour send. The pending program
            // loaded below may load again with one.
            LoadAccountingProgramForNote(workState.RestoredAccountingProgram, false);
        }
        program = workState.PendingProgram;
    } else {
        // The current note lines are handed over, and ResumeNoteInEditor can replace them with the
        // archived note's lines.
        ResumedNoteLines resumed{lines_.Note, 0};
        if (!parts_.notes.ResumeNoteInEditor(note, resumed)) {
            return false;
        }
        // An archived note that names no program is refused and marked, so no lot is opened for
        // it.
        if (resumed.Program == 0) {
            RefuseNoteWithoutProgram(note);
            return false;
        }
        // The mark of a refused note is dropped once a note with a program loads.
        state_.Lot.ClearNoteWithoutProgram();
        lines_.Note = resumed.NoteLines;
        program = resumed.Program;
    }
    parts_.notes.FillLotHeaderFields(note);
    state_.Lot.ResumeNote(note);
    if (program > 0) {
        LoadAccountingProgramForNote(program, config_.ColourEnabled);
    }
    // The note number is right-aligned in four characters; note 0 shows an empty field.
    parts_.production.ShowNoteNumber(note > 0 ? RightAligned(std::to_string(note), 4)
                                              : std::string());
    state_.Lot.OpenNote();
    // If a download already runs, no new one starts: its Index is set to 2 and the call still
    // counts as a success.
    if (TransferRunning()) {
        transfer_.Index = 2;
        return true;
    }
    // Index 0 gives the first pass to no line, as AccountingLinesStep handles it.
    state_.Unit.FollowAccountingProgram(0);
    StartTransfer(kAccountingAndNoteTransfer, kAccountingLinesStep, 0);
    return true;
}

void ProgramLoading::BuildWorkLines(int program)
{
    // The program number is kept with the lines, so the log text and an abandoned transfer name
    // it.
    lines_.WorkProgram = program;
    for (std::size_t classIndex = 0; classIndex < kProgramLineCount; ++classIndex) {
        lines_.Work[classIndex] =
            WorkProgramLine(editor_, config_, program, static_cast<int>(classIndex));
    }
    for (int calibre = 1; calibre <= kCalibreCount; ++calibre) {
        lines_.Exit[Slot(calibre)] = ExitProgramLine(editor_, config_, calibre);
    }
}

void ProgramLoading::BuildAccountingLines(int program)
{
    lines_.AccountingProgram = program;
    for (std::size_t classIndex = 0; classIndex < kProgramLineCount; ++classIndex) {
        lines_.Accounting[classIndex] =
            AccountingProgramLine(editor_, config_, program, static_cast<int>(classIndex));
    }
}

void ProgramLoading::StartTransfer(int kind, int step, int index)
{
    // A download that sends a kind of lines anew lets the unit's report of it be followed.
    if (step != kAccountingLinesStep) {
        state_.Lot.ForgetAbandonedWorkProgram();
    }
    if (step != kWorkLinesStep) {
        state_.Lot.ForgetAbandonedAccountingProgram();
    }
    // The text chosen here names the download in the event log when it ends or is abandoned.
    if (kind == kAccountingAndNoteTransfer) {
        loading_ = "bolla con il programma contabile " + std::to_string(lines_.AccountingProgram);
    } else if (step == kWorkLinesStep) {
        loading_ = "programma di lavoro " + std::to_string(lines_.WorkProgram);
    } else if (step == kAccountingLinesStep) {
        loading_ = "programma contabile " + std::to_string(lines_.AccountingProgram);
    } else {
        loading_ = "programma " + std::to_string(lines_.WorkProgram) +
                   " come programma di lavoro e contabile";
    }
    // Every field except Label starts anew, so the panel keeps the last label until a step writes
    // its own.
    transfer_.Kind = kind;
    transfer_.Step = step;
    transfer_.Index = index;
    transfer_.Class = 0;
    transfer_.Progress = 0;
    transfer_.Abandoned = false;
}

void ProgramLoading::LoadAccountingProgramForNote(int program, bool sendColour)
{
    editor_.LoadProgramIntoEditor(program);
    // The unit is told which accounting program to follow before the lines are built and the frame
    // is refreshed.
    state_.Unit.FollowAccountingProgram(program);
    BuildAccountingLines(program);
    parts_.production.ShowAccountingProgram();
    if (sendColour) {
        parts_.colour.SendColourProgram(kColourSlot);
    }
    // Panel 0 changes only if the accounting frame is on show, since it names the visible frame's
    // program.
    ShowNameOnFrame(kAccountingFrame, program);
}

void ProgramLoading::StageTemporaryNote(const WorkStateRestored& workState)
{
    // All twelve note lines come from the restored calibre totals.
    for (int calibre = 1; calibre <= kCalibreCount; ++calibre) {
        lines_.Note[Slot(calibre)] = TemporaryNoteLine(
            calibre, workState.Note.CalibreTotal[Slot(calibre)], config_.WeightMultiplier);
    }
}

void ProgramLoading::ShowNameOnFrame(int frame, int program)
{
    if (parts_.production.VisibleFrame() == frame) {
        parts_.production.ShowProgramName(program);
    }
}

// ---- The download, one line per pass ----------------------------------------------------

void ProgramLoading::TransferStep()
{
    // Taken before the step, so the end of a download is seen in the pass that ends it.
    const bool wasRunning = TransferRunning();
    // Odd kinds run the program steps; an unknown step does nothing.
    if (transfer_.Kind % 2 == 1) {
        switch (transfer_.Step) {
            case kWorkLinesStep:
            case kWorkLinesOnlyStep:
                WorkLinesStep();
                break;
            case kExitLinesStep:
                ExitLinesStep();
                break;
            case kEndOfProgramLinesStep:
                EndOfProgramLinesStep();
                break;
            case kAccountingThenWorkStep:
            case kAccountingLinesStep:
                AccountingLinesStep();
                break;
            default:
                break;
        }
    }
    // Kind is read again after the program step, so when EndOfProgramLinesStep has just turned the
    // download into a note download, the first note line goes in the same pass.
    if (transfer_.Kind == kNoteTransfer) {
        NoteLinesStep();
    }
    // Panel 2 is rewritten on every pass, running or not.
    ui_.SetPanel(2, TransferPanelText(transfer_), PanelAlignment::Right);
    // The log gets one entry per download, at the pass where it stops, with a warning if it was
    // abandoned.
    if (wasRunning && !TransferRunning()) {
        if (transfer_.Abandoned) {
            events_.Record(EventKind::Download, EventSeverity::Warning,
                           "Caricamento interrotto: " + loading_);
        } else {
            events_.Record(EventKind::Download, EventSeverity::Info,
                           "Caricato nella centralina: " + loading_);
        }
    }
    // Only one queued choice runs per pass. If it starts a download, the next choice waits until
    // that one ends.
    if (!TransferRunning() && !chosenDuringTransfer_.empty()) {
        const std::function<void()> next = std::move(chosenDuringTransfer_.front());
        chosenDuringTransfer_.pop_front();
        next();
    }
}

// A line the operator gave up ends the whole download at once: going on would leave the unit
// with part of the new program over the old one, and every further line of a silent unit would
// cost another wait and another question. The program given up is marked so that the unit's
// report of it is not taken for a loaded program.
bool ProgramLoading::SendLine(char letter, std::string_view line)
{
    // Without a link every line counts as sent, so a download runs through all its steps.
    if (link_ == nullptr) {
        return true;
    }
    bool sent = false;
    // E sends an accounting line, F a work line, G an exit line, and any other letter a note line.
    switch (letter) {
        case 'E':
            sent = link_->SendAccountingProgramLine(line);
            break;
        case 'F':
            sent = link_->SendWorkProgramLine(line);
            break;
        case 'G':
            sent = link_->SendExitProgramLine(line);
            break;
        default:
            sent = link_->SendNoteLine(line);
            break;
    }
    if (!sent) {
        AbandonTransfer(letter);
    }
    return sent;
}

void ProgramLoading::AbandonTransfer(char letter)
{
    // Work and exit lines mark the work program, E marks the accounting program, and a note line
    // marks neither.
    if (letter == 'F' || letter == 'G') {
        state_.Lot.AbandonWorkProgram(lines_.WorkProgram);
    } else if (letter == 'E') {
        state_.Lot.AbandonAccountingProgram(lines_.AccountingProgram);
    }
    // The transfer returns to its defaults with Abandoned set, keeping only its label for the
    // panel.
    transfer_ = ProgramTransfer{.Label = transfer_.Label, .Abandoned = true};
    // The unit did not take the lines: what was chosen meanwhile is chosen again once it does.
    chosenDuringTransfer_.clear();
}

void ProgramLoading::WorkLinesStep()
{
    transfer_.Label = kWorkLabel;
    // A failed send has already reset the transfer, so the step must not go on.
    if (!SendLine('F', lines_.Work[Slot(transfer_.Index)])) {
        return;
    }
    ++transfer_.Index;
    transfer_.Progress += kLineProgress;
    if (transfer_.Index <= static_cast<int>(kProgramLineCount)) {
        return;
    }
    transfer_.Class = kFirstClass;
    transfer_.Index = 1;
    if (transfer_.Step == kWorkLinesStep) {
        transfer_.Step = kExitLinesStep;
    } else {
        transfer_.Step = 0;
        transfer_.Kind = kNoTransfer;
    }
}

void ProgramLoading::ExitLinesStep()
{
    // Exit lines are sent only for the first class; for any other class the index advances without
    // a send.
    if (transfer_.Class == kFirstClass && !SendLine('G', lines_.Exit[Slot(transfer_.Index)])) {
        return;
    }
    ++transfer_.Index;
    transfer_.Progress += kLineProgress;
    if (transfer_.Index <= static_cast<int>(kCalibreLineCount)) {
        return;
    }
    transfer_.Index = 1;
    // After the last exit line the first class moves to the end-of-program step; any other class
    // moves on to the next class.
    if (transfer_.Class == kFirstClass) {
        transfer_.Step = kEndOfProgramLinesStep;
    } else {
        ++transfer_.Class;
    }
}

void ProgramLoading::EndOfProgramLinesStep()
{
    // No line is sent here. A program download ends; an accounting-and-note download turns into a
    // note download at step 1.
    transfer_.Index = 1;
    transfer_.Step = 0;
    if (transfer_.Kind == kProgramTransfer) {
        transfer_.Kind = kNoTransfer;
        return;
    }
    transfer_.Kind = kNoteTransfer;
    transfer_.Step = 1;
    transfer_.Progress = 0;
}

// Index 0 spends one pass without a line: the note download starts that way.
void ProgramLoading::AccountingLinesStep()
{
    transfer_.Label = kAccountingLabel;
    // Index 0 skips the send, but the index and progress still advance.
    if (transfer_.Index >= 1 && !SendLine('E', lines_.Accounting[Slot(transfer_.Index)])) {
        return;
    }
    ++transfer_.Index;
    // After the last class line, an accounting-only program download ends, a note download goes to
    // the end-of-program step, and the accounting-then-work step goes on to the work lines.
    if (transfer_.Index > static_cast<int>(kProgramLineCount)) {
        transfer_.Index = 1;
        if (transfer_.Step == kAccountingLinesStep) {
            if (transfer_.Kind == kProgramTransfer) {
                transfer_.Step = 0;
                transfer_.Kind = kNoTransfer;
            } else {
                transfer_.Step = kEndOfProgramLinesStep;
                transfer_.Progress = kPhaseChangeProgress;
            }
        } else {
            transfer_.Step = kWorkLinesStep;
            transfer_.Progress = kPhaseChangeProgress;
        }
    }
    transfer_.Progress += kAccountingLineProgress;
}

void ProgramLoading::NoteLinesStep()
{
    transfer_.Label = kNoteLabel;
    // Step 15 ends the note download and restarts the cost measure only after the two idle steps.
    if (transfer_.Step >= kNoteSettledStep) {
        parts_.notes.RestartCostMeasure();
        transfer_.Kind = kNoTransfer;
        transfer_.Step = 0;
        transfer_.Index = 0;
        transfer_.Progress = 0;
        return;
    }
    if (transfer_.Step <= kLastNoteLineStep) {
        if (!SendLine('V', lines_.Note[Slot(transfer_.Step)])) {
            return;
        }
        transfer_.Progress += kNoteLineProgress;
    }
    // Steps 13 and 14 only advance.
    ++transfer_.Step;
}

// ---- Menu commands ----------------------------------------------------------------------

void ProgramLoading::RegisterMenus(MenuOperations& menus)
{
    menus.Add(MenuItem::LavorazioneProgrammaLavoro, [this] { ProgrammaLavoro(); });
    menus.Add(MenuItem::LavorazioneProgrammaContabile, [this] { ProgrammaContabile(); });
    menus.Add(MenuItem::LavorazioneRiprendeBolla, [this] { RiprendeBolla(); });
}

void ProgramLoading::ProgrammaLavoro()
{
    // While the unit is off the choice is refused before any list is shown.
    if (RefusedWhileUnitOff(ui_, state_)) {
        return;
    }
    if (const auto program = ChooseProgram(ui_, store_, kWorkListCaption)) {
        WhenNoTransferRuns([this, chosen = *program] {
            LoadWorkProgramIntoUnit(chosen);
            const SpeedBar& feed = editor_.FeedSpeed();
            // The bar is set to the editor's maximum minus its position: with maximum 255 and
            // position 55 it goes to 200. MoveSpeedBar then sends a command only if the bar moves.
            parts_.gauges.MoveSpeedBar(feed.Maximum - feed.Position);
        });
    }
    // The work frame is shown even if the operator cancels, and at once even when the load waits
    // in the queue.
    if (parts_.production.VisibleFrame() != kWorkFrame) {
        parts_.production.SwitchToFrame(kWorkFrame);
    }
}

// A program the operator chooses while a download runs goes as soon as that one has ended. The
// loads themselves refuse a request during a download, so that the lines are never mixed; for
// the operator's choice that would leave the unit without the program just picked and nothing
// on screen to say so (choosing the work and then the accounting program in a row met it).
void ProgramLoading::WhenNoTransferRuns(std::function<void()> load)
{
    // The choice is kept and run by TransferStep after the download ends, in the order chosen.
    if (TransferRunning()) {
        chosenDuringTransfer_.push_back(std::move(load));
        return;
    }
    load();
}

void ProgramLoading::ProgrammaContabile()
{
    if (RefusedWhileUnitOff(ui_, state_)) {
        return;
    }
    if (const auto program = ChooseProgram(ui_, store_, kAccountingListCaption)) {
        WhenNoTransferRuns([this, chosen = *program] { LoadAccountingProgramIntoUnit(chosen); });
    }
    // As with the work program, the accounting frame is shown whatever the choice.
    if (parts_.production.VisibleFrame() != kAccountingFrame) {
        parts_.production.SwitchToFrame(kAccountingFrame);
    }
}

void ProgramLoading::RiprendeBolla()
{
    if (RefusedWhileUnitOff(ui_, state_)) {
        return;
    }
    if (config_.ArchivingEnabled == 0) {
        ui_.ShowMessage(MessageKind::Information,
                        "Archiviazione non abilitata, operazione non consentita!");
        return;
    }
    ListSelection selection = parts_.notes.NoteList();
    const std::optional<std::size_t> row = ui_.SelectFromList(selection);
    // A cancelled or out-of-range choice does nothing.
    if (!row || *row >= selection.Rows.size()) {
        return;
    }
    parts_.log.WriteLog("Reload bolla da operatore\r\n");
    // Row 0 is note 1.
    if (LoadNoteIntoUnit(static_cast<int>(*row) + 1)) {
        // The lot header is kept only when the note was accepted for loading.
        parts_.notes.KeepLotHeader();
    }
}

// The note is marked so that the reload rule does not try it again at every poll.
void ProgramLoading::RefuseNoteWithoutProgram(int note)
{
    // The note is marked before the message, so the reload rule skips it while the operator reads
    // the error.
    state_.Lot.MarkNoteWithoutProgram(note);
    ui_.ShowMessage(MessageKind::Error,
                    "La bolla " + std::to_string(note) +
                        " non indica un programma: non può essere caricata nella centralina."_cp);
}

}  // namespace ortavel
