// The delivery-note editor (TNewBolla) as a model: every field by its component name, the rules
// that keep the fields in shape while the operator types, the recompute options, and the two
// operations that move a note between the archive "bolle.dat" and the editor. The Qt dialog
// and the headless console only forward what the operator does.
//
// How the operator's edits arrive:
// - Edit(component, text, caret): one change of a field as the widget reports it. Single-line
//   fields keep one character less than their maximum length; the multi-line Note loses its
//   line breaks once it grows past 30 characters.
// - Leave(component): Enter in, or leaving, a field. For the fourteen total fields (TotC1 ..
//   TotC12, Pesato, NonPesato) the edited totals go into the note and the view is recomputed.
// - Type(component, text): a whole entry, as the console's "set" makes it: the text as typed
//   with the caret at its end, then Leave. Programma takes a program's name or number, the
//   check boxes Corr and Pes take "1"/"si" or "0"/"no".
// All three refuse (false) a component that does not exist or that the operator cannot reach:
// a shown value, or a total field while a recompute option is on.
//
// The totals the view shows may be rounded (kilograms with one decimal) or recomputed, so the
// editor keeps the note's own quantities in grams and stores a shown total only when it was
// typed (or put there with Show) since the editor last showed it.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/delivery_note.h"
#include "archive/grading_program.h"
#include "archive/program_store.h"
#include "operator/ui_port.h"
#include "platform/local_time.h"

namespace ortavel {

class NoteArchive;
struct MachineConfig;

inline constexpr std::string_view kNoteEditorCaption = "Nuova Bolla";
inline constexpr std::string_view kRecalcPartitaComponent = "Corr";
inline constexpr std::string_view kRecalcScartoComponent = "Pes";
inline constexpr std::string_view kProgramChoiceComponent = "Programma";

// The fourteen total fields in note order: TotC1 .. TotC12, Pesato, NonPesato.
constexpr std::size_t kNoteTotalFieldCount = kNoteCalibreCount + 2;
std::string NoteTotalComponent(std::size_t index);
std::string CalibreTotalComponent(int calibre);       // TotC<calibre>, 1..12
std::string CalibrePercentageComponent(int calibre);  // TotP<calibre>
std::string CalibreNameComponent(int calibre);        // NomeCal<calibre>
std::string CalibreRangeComponent(int calibre);       // PesoCal<calibre>

// The highest program number a note's two-character program field can hold.
constexpr int kHighestNoteProgram = 99;

enum class NoteFieldKind {
    Entry,  // a single-line text field
    Memo,   // the multi-line Note
    Total,  // one of the fourteen total fields
    Shown,  // shows a value and is never typed
};

struct NoteEditorField {
    NoteFieldKind Kind = NoteFieldKind::Shown;
    std::string Text;
    std::size_t Caret = 0;
    std::size_t MaxLength = 0;  // as the entry widget limits typing; 0 for no limit
    // Totals: typed (or put there with Show) since the editor last showed the note's value.
    bool Changed = false;
};

// What loading an archived note gives to a lot that continues it.
struct LoadedNote {
    // False when the note was not loaded: no such record, or the operator closed the program
    // list without choosing the program the note needs. The editor is then unchanged.
    bool Loaded = false;
    // For the control unit: "08C01" .. "08C12", each followed by the calibre total (divided by
    // the weight multiplier when it is 2 or more) in 8 digits with leading zeros.
    std::array<std::string, kNoteCalibreCount> StagedNoteLines;
    int Program = 0;  // the note's program number; 0 when it is not a number
};

class NoteEditorModel : public ModalView {
public:
    // The editor fills and stores the note record it is given (the note in memory); the
    // settings choose grams or kilograms and the weight multiplier of the staged lines.
    NoteEditorModel(Ui& ui, NoteArchive& archive, ProgramStore& store, DeliveryNote& note,
                    const MachineConfig& config);

    // "Nuova Bolla", or the window title the flows set.
    std::string Caption() const override;
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    // The field of a component; nullptr when there is none.
    const NoteEditorField* Field(std::string_view component) const;
    // The text of a component that exists (std::out_of_range otherwise).
    const std::string& Text(std::string_view component) const;
    bool Edit(std::string_view component, std::string_view text, std::size_t caret);
    bool Leave(std::string_view component);
    bool Type(std::string_view component, std::string_view text) override;
    // The program (not the operator) puts a value into a field, with no rule applied: the end
    // of a lot copies the production totals this way. A total put there is stored as shown.
    bool Show(std::string_view component, std::string_view text);

    // "Programma": the program list's entries and the chosen one (-1 for none).
    const std::vector<ProgramListEntry>& Programs() const { return programs_; }
    int ProgramIndex() const { return programIndex_; }
    // The operator chooses entry index: NProgramma and the calibre names and ranges follow.
    // A program above 99 does not fit a note: the operator is told and the choice is refused.
    bool ChooseProgram(int index);

    // The recompute options; switching one on that has nothing to work on leaves it off.
    bool RecalcPartita() const { return recalcPartita_; }
    bool RecalcScarto() const { return recalcScarto_; }
    void SetRecalcPartita(bool on);
    void SetRecalcScarto(bool on);
    // While either option is on, the total fields are disabled and shown on yellow.
    bool TotalsLocked() const { return recalcPartita_ || recalcScarto_; }

    // The view opens: what the operator changes from here on is a change to save or discard.
    void BeginEditing();
    // The operator typed a value, chose another program or recompute option since the view
    // opened.
    bool HasChanges() const;

    // The empty editor of a new note, with the program list read afresh.
    void ResetForNewNote();
    // DataBolla and TimeBolla show the moment.
    void ShowDateTime(const LocalDateTime& when);
    // Reads record n into the editor, making sure the note's program exists.
    LoadedNote LoadNoteIntoEditor(int n);
    // Writes the editor's values as record n (n = count + 1 appends).
    void StoreEditorAsNote(int n);
    // Recomputes the shown totals and percentages from the note.
    void RecalculateNoteView();

    // The note in memory and the program whose calibres the editor shows.
    const DeliveryNote& Note() const { return note_; }
    const GradingProgram& NoteProgram() const { return program_; }

private:
    NoteEditorField& AddField(std::string name, NoteFieldKind kind, std::size_t maxLength);
    NoteEditorField* Reachable(std::string_view component);
    NoteEditorField& FieldAt(std::string_view component);
    void Set(std::string_view component, std::string text);
    void SetTotal(std::size_t index, std::string text);
    std::string& NoteQuantity(std::size_t index);

    bool TypeChoice(std::string_view component, std::string_view text);
    void ReadBackTotals();
    void ShowNoteProgram(int program);
    void SelectListedProgram(int program);
    std::optional<int> AskForExistingProgram(const std::vector<ProgramListEntry>& programs);
    void CopyNoteIntoFields(const DeliveryNote& read);
    std::array<std::string, kNoteCalibreCount> StagedNoteLines(const DeliveryNote& read) const;

    Ui& ui_;
    NoteArchive& archive_;
    ProgramStore& store_;
    DeliveryNote& note_;
    const MachineConfig& config_;
    GradingProgram program_;
    std::string title_;
    std::map<std::string, NoteEditorField, std::less<>> fields_;
    std::vector<ProgramListEntry> programs_;
    int programIndex_ = -1;
    bool recalcPartita_ = false;
    bool recalcScarto_ = false;
    // The choices the view opened with, and whether a value was typed since.
    struct OpenedChoices {
        int ProgramIndex = -1;
        bool RecalcPartita = false;
        bool RecalcScarto = false;
        bool operator==(const OpenedChoices&) const = default;
    };
    OpenedChoices opened_;
    bool typedSinceOpened_ = false;
};

}  // namespace ortavel
