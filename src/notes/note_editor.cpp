/*
 * Keeps every field of the delivery-note editor in a map keyed by component name and moves values
 * between those fields, the note record in memory and the archive. Operator input comes through
 * Edit, Leave, Type and TypeChoice, all filtered by Reachable, so shown values and locked totals
 * refuse typing. Leaving a total writes the typed totals back into the note in grams and
 * recomputes the view. Choosing a program fills NProgramma and the calibre names and ranges from
 * the program store, and refuses any program above kHighestNoteProgram. ResetForNewNote,
 * LoadNoteIntoEditor and StoreEditorAsNote fill or save the whole editor, and BeginEditing records
 * the state that HasChanges compares against.
 */
#include "notes/note_editor.h"

#include <algorithm>
#include <stdexcept>

#include "archive/note_archive.h"
#include "base/formats.h"
#include "base/numbers.h"
#include "base/text.h"
#include "config/machine_config.h"
#include "notes/note_field_rules.h"
#include "notes/note_view_rules.h"
#include "programs/program_field_rules.h"

namespace ortavel {

namespace {

// The two waste totals follow the calibre totals in note order, so index kNoteCalibreCount is
// Pesato and the next one is NonPesato.
constexpr std::size_t kPesatoField = kNoteCalibreCount;
constexpr std::size_t kNonPesatoField = kNoteCalibreCount + 1;
// Calibre names and boundaries are always taken from the program's first class.
constexpr int kBaseClass = 0;

// Single-line fields and their maximum lengths: each keeps one character less.
struct EntryLength {
    std::string_view Component;
    std::size_t MaxLength;
};
// A MaxLength of 0, as for the date and time, sets no limit on typing.
constexpr std::array<EntryLength, 6> kEntries{{
    {"Numero", 7},
    {"CodProd", 5},
    {"NomeProd", 21},
    {"TotalePart", 9},
    {"DataBolla", 0},
    {"TimeBolla", 0},
}};
// Width given to all fourteen total fields.
constexpr std::size_t kTotalFieldLength = 9;

// Fields the operator never types; the view and the program choice fill them.
constexpr std::array<std::string_view, 7> kShownFields{
    "NProgramma", "Lavorato", "LavoratoP", "PesatoP", "NonPesatoP", "Totale", "Label3",
};

constexpr std::string_view kMissingProgramCaption = " Caricamento Programma ";
constexpr std::string_view kMissingProgramLabel =
    "Programma dell'archivio INESISTENTE, selezionarne uno dalla lista.";
constexpr std::string_view kMissingProgramCount = "Numero Programmi";
constexpr std::string_view kNoProgramsMessage =
    "Archivio Programmi Vuoto, Rilavorazione impossibile.";
// A program above 99 would be cut to its first two digits in the note and point at another
// program: the operator is told instead.
constexpr std::string_view kProgramTooHighMessage =
    "Le bolle registrano solo i programmi da 1 a 99: sceglierne un altro.";

// Appends the decimal number to the name, for example ("TotC", 3) gives "TotC3".
std::string Numbered(std::string_view name, int number)
{
    return std::string(name) + std::to_string(number);
}

std::string TwoDigits(int number)
{
    return ZeroFilledNumber(number, 2);
}

}  // namespace

// Maps a total index to its component: 0 gives "TotC1", 11 gives "TotC12", kPesatoField "Pesato",
// kNonPesatoField "NonPesato".
std::string NoteTotalComponent(std::size_t index)
{
    if (index == kPesatoField) {
        return "Pesato";
    }
    if (index == kNonPesatoField) {
        return "NonPesato";
    }
    return CalibreTotalComponent(static_cast<int>(index) + 1);
}

std::string CalibreTotalComponent(int calibre)
{
    return Numbered("TotC", calibre);
}

std::string CalibrePercentageComponent(int calibre)
{
    return Numbered("TotP", calibre);
}

std::string CalibreNameComponent(int calibre)
{
    return Numbered("NomeCal", calibre);
}

std::string CalibreRangeComponent(int calibre)
{
    return Numbered("PesoCal", calibre);
}

// Builds the whole field set once; later code reaches fields through FieldAt, which expects each
// name to exist here.
NoteEditorModel::NoteEditorModel(Ui& ui, NoteArchive& archive, ProgramStore& store,
                                 DeliveryNote& note, const MachineConfig& config)
    : ui_(ui), archive_(archive), store_(store), note_(note), config_(config)
{
    for (const EntryLength& entry : kEntries) {
        AddField(std::string(entry.Component), NoteFieldKind::Entry, entry.MaxLength);
    }
    AddField("Note", NoteFieldKind::Memo, kNoteMemoLength);
    for (std::size_t index = 0; index < kNoteTotalFieldCount; ++index) {
        AddField(NoteTotalComponent(index), NoteFieldKind::Total, kTotalFieldLength);
    }
    for (int calibre = 1; calibre <= kNoteCalibreCount; ++calibre) {
        AddField(CalibreNameComponent(calibre), NoteFieldKind::Shown, 0);
        AddField(CalibreRangeComponent(calibre), NoteFieldKind::Shown, 0);
        AddField(CalibrePercentageComponent(calibre), NoteFieldKind::Shown, 0);
    }
    for (const std::string_view shown : kShownFields) {
        AddField(std::string(shown), NoteFieldKind::Shown, 0);
    }
    // Label3 starts with the heading for the configured unit, before any recompute changes it.
    Set("Label3", NormalViewHeading(config_.TotalsInGrams != 0));
}

// operator[] creates the field on first use; a repeated name would reuse the same entry and
// overwrite its kind and length.
NoteEditorField& NoteEditorModel::AddField(std::string name, NoteFieldKind kind,
                                           std::size_t maxLength)
{
    NoteEditorField& field = fields_[std::move(name)];
    field.Kind = kind;
    field.MaxLength = maxLength;
    return field;
}

std::string NoteEditorModel::Caption() const
{
    // An empty title stands for no title set, so the default caption is shown.
    return title_.empty() ? std::string(kNoteEditorCaption) : title_;
}

const NoteEditorField* NoteEditorModel::Field(std::string_view component) const
{
    const auto found = fields_.find(component);
    return found == fields_.end() ? nullptr : &found->second;
}

const std::string& NoteEditorModel::Text(std::string_view component) const
{
    const NoteEditorField* field = Field(component);
    if (field == nullptr) {
        // Unlike Field, a missing component is an error here rather than a null result.
        throw std::out_of_range("the note editor has no component " + std::string(component));
    }
    return field->Text;
}

// The component must be one of the names added in the constructor; there is no end check.
NoteEditorField& NoteEditorModel::FieldAt(std::string_view component)
{
    return fields_.find(component)->second;
}

// Shown values are never typed, and the totals are out of reach while a recompute option is on.
NoteEditorField* NoteEditorModel::Reachable(std::string_view component)
{
    const auto found = fields_.find(component);
    if (found == fields_.end()) {
        return nullptr;
    }
    NoteEditorField& field = found->second;
    // Totals become read-only while either recompute option is on, because their text is then
    // computed, not the note's.
    if (field.Kind == NoteFieldKind::Shown ||
        (field.Kind == NoteFieldKind::Total && TotalsLocked())) {
        return nullptr;
    }
    return &field;
}

// Puts text in with the caret at its end and leaves Changed alone; SetTotal clears it for totals.
void NoteEditorModel::Set(std::string_view component, std::string text)
{
    NoteEditorField& field = FieldAt(component);
    field.Text = std::move(text);
    field.Caret = field.Text.size();
}

// The value comes from the editor itself, so it is not a typed change that StoreEditorAsNote
// should store.
void NoteEditorModel::SetTotal(std::size_t index, std::string text)
{
    const std::string component = NoteTotalComponent(index);
    Set(component, std::move(text));
    FieldAt(component).Changed = false;
}

// Returns a reference into the note record, so assigning through it changes note_ directly.
std::string& NoteEditorModel::NoteQuantity(std::size_t index)
{
    if (index == kPesatoField) {
        return note_.BenchReject;
    }
    if (index == kNonPesatoField) {
        return note_.SelectionReject;
    }
    return note_.CalibreTotal[index];
}

bool NoteEditorModel::Edit(std::string_view component, std::string_view text, std::size_t caret)
{
    NoteEditorField* field = Reachable(component);
    if (field == nullptr) {
        return false;
    }
    FieldText typed{std::string(text), caret};
    // The memo has its own rule; every other reachable field is cut to its maximum length.
    typed = field->Kind == NoteFieldKind::Memo ? NoteMemoRule(std::move(typed))
                                               : CutName(std::move(typed), field->MaxLength);
    // Only a text that really differs counts, so a widget reporting the same text again does not
    // mark the note changed.
    typedSinceOpened_ = typedSinceOpened_ || typed.Text != field->Text;
    field->Text = std::move(typed.Text);
    field->Caret = typed.Caret;
    // Marks the total as typed so that ReadBackTotals in kilogram mode and StoreEditorAsNote use
    // the field's text.
    if (field->Kind == NoteFieldKind::Total) {
        field->Changed = true;
    }
    return true;
}

bool NoteEditorModel::Leave(std::string_view component)
{
    const NoteEditorField* field = Reachable(component);
    if (field == nullptr) {
        return false;
    }
    // Only totals trigger the read-back and recompute; other reachable fields just accept leaving.
    if (field->Kind == NoteFieldKind::Total) {
        ReadBackTotals();
        RecalculateNoteView();
    }
    return true;
}

bool NoteEditorModel::Type(std::string_view component, std::string_view text)
{
    if (component == kProgramChoiceComponent || component == kRecalcPartitaComponent ||
        component == kRecalcScartoComponent) {
        return TypeChoice(component, text);
    }
    // The caret goes at the end of the text, as if typed in one go; Leave runs only when Edit
    // accepted the field.
    return Edit(component, text, text.size()) && Leave(component);
}

// The program list takes a listed name or number; the check boxes a tick or a clear, and any
// other text leaves them as they are.
bool NoteEditorModel::TypeChoice(std::string_view component, std::string_view text)
{
    if (component == kProgramChoiceComponent) {
        // A text that is not a number matches by name only.
        const std::optional<int> number = TryStrToInt(text);
        for (std::size_t index = 0; index < programs_.size(); ++index) {
            // The first entry whose name or number matches is chosen; with no match the choice
            // stays and the call still returns true.
            if (programs_[index].Name == text || (number && programs_[index].Number == *number)) {
                ChooseProgram(static_cast<int>(index));
                break;
            }
        }
        return true;
    }
    // Text that is neither a tick nor a clear leaves the option unchanged.
    if (const std::optional<bool> tick = TypedTick(text)) {
        if (component == kRecalcPartitaComponent) {
            SetRecalcPartita(*tick);
        } else {
            SetRecalcScarto(*tick);
        }
    }
    return true;
}

bool NoteEditorModel::Show(std::string_view component, std::string_view text)
{
    const auto found = fields_.find(component);
    if (found == fields_.end()) {
        return false;
    }
    // Skips Reachable and the typing rules, so it also reaches shown fields and locked totals.
    found->second.Text = text;
    found->second.Caret = text.size();
    // A total put here counts as changed, so it is stored as shown; any other kind is marked
    // unchanged.
    found->second.Changed = found->second.Kind == NoteFieldKind::Total;
    return true;
}

// In gram mode every total is taken as the view will show it (the two wastes show as typed);
// in kilogram mode only those the operator changed, so that a total shown rounded to a tenth
// of a kilogram keeps its grams.
void NoteEditorModel::ReadBackTotals()
{
    const bool grams = config_.TotalsInGrams != 0;
    for (std::size_t index = 0; index < kNoteTotalFieldCount; ++index) {
        NoteEditorField& field = FieldAt(NoteTotalComponent(index));
        if (grams) {
            // Calibre totals that are not integers become "0"; the waste totals are copied
            // unchanged.
            NoteQuantity(index) =
                index < kNoteCalibreCount ? CalibreGramsAsTyped(field.Text) : field.Text;
        } else if (field.Changed) {
            // For example "1,5" is read as 1.5 kg and stored as 1500 grams right-aligned in 8
            // characters; text that is not a number is kept as it is.
            NoteQuantity(index) = KilogramsAsGrams(field.Text);
        }
        // Cleared in both modes, since the note now holds the value.
        field.Changed = false;
    }
}

void NoteEditorModel::RecalculateNoteView()
{
    NoteViewInput input;
    // The input is taken from the note's own gram quantities, not from the field texts, which may
    // be rounded.
    input.CalibreTotal = note_.CalibreTotal;
    input.BenchReject = note_.BenchReject;
    input.SelectionReject = note_.SelectionReject;
    input.LotTotal = Text("TotalePart");
    input.TotalsInGrams = config_.TotalsInGrams != 0;
    input.RecalcPartita = recalcPartita_;
    input.RecalcScarto = recalcScarto_;
    // Qualified so that the free function of the view rules is called, not this member.
    NoteViewShown shown = ortavel::RecalculateNoteView(input);

    for (std::size_t index = 0; index < kNoteCalibreCount; ++index) {
        const int calibre = static_cast<int>(index) + 1;
        // SetTotal keeps these computed texts from counting as typed.
        SetTotal(index, std::move(shown.TotC[index]));
        Set(CalibrePercentageComponent(calibre), std::move(shown.TotP[index]));
    }
    // When the view gives no waste value, the field keeps what it showed.
    if (shown.Pesato) {
        SetTotal(kPesatoField, std::move(*shown.Pesato));
    }
    if (shown.NonPesato) {
        SetTotal(kNonPesatoField, std::move(*shown.NonPesato));
    }
    Set("Lavorato", std::move(shown.Lavorato));
    Set("LavoratoP", std::move(shown.LavoratoP));
    Set("PesatoP", std::move(shown.PesatoP));
    Set("NonPesatoP", std::move(shown.NonPesatoP));
    Set("Totale", std::move(shown.Totale));
    Set("Label3", std::move(shown.Label3));
}

// ---- Program choice -------------------------------------------------------------------------

bool NoteEditorModel::ChooseProgram(int index)
{
    // An index outside the list is refused without a message.
    if (index < 0 || static_cast<std::size_t>(index) >= programs_.size()) {
        return false;
    }
    const int number = programs_[static_cast<std::size_t>(index)].Number;
    // The note holds two characters for the program, so a larger number is refused and
    // programIndex_ keeps its earlier value.
    if (number > kHighestNoteProgram) {
        ui_.ShowMessage(MessageKind::Information, kProgramTooHighMessage);
        return false;
    }
    programIndex_ = index;
    Set("NProgramma", TwoDigits(number));
    ShowNoteProgram(number);
    return true;
}

// The calibre names of the base class and the ranges between the program's boundaries; a
// program that cannot be loaded leaves them as they were.
void NoteEditorModel::ShowNoteProgram(int program)
{
    // LoadProgram fills program_; on failure the calibre names and ranges keep their earlier text.
    if (!store_.LoadProgram(program, program_)) {
        return;
    }
    const auto& limits = program_.Limit[kBaseClass];
    for (int calibre = 1; calibre <= kNoteCalibreCount; ++calibre) {
        const auto index = static_cast<std::size_t>(calibre);
        Set(CalibreNameComponent(calibre), program_.Grades[kBaseClass][index - 1].Name);
        // Calibre c spans boundaries c-1 and c, so the class needs kNoteCalibreCount + 1 limits;
        // calibre 1 shows Limit[0]-Limit[1], both trimmed.
        Set(CalibreRangeComponent(calibre), Trim(limits[index - 1]) + "-" + Trim(limits[index]));
    }
}

void NoteEditorModel::SelectListedProgram(int program)
{
    const auto found =
        std::find_if(programs_.begin(), programs_.end(),
                     [program](const auto& entry) { return entry.Number == program; });
    // A program missing from the list leaves no entry chosen (-1).
    programIndex_ = found == programs_.end() ? -1 : static_cast<int>(found - programs_.begin());
}

// The list again and again until the operator chooses a program that a note can hold; nullopt
// when the operator closes the list without a choice.
std::optional<int> NoteEditorModel::AskForExistingProgram(
    const std::vector<ProgramListEntry>& programs)
{
    // Repeats until a choice fits a note or the list is closed; each pass builds the rows again
    // from the same programs.
    for (;;) {
        ListSelection selection;
        selection.Caption = kMissingProgramCaption;
        selection.FirstLabel = kMissingProgramLabel;
        selection.CountLabel = kMissingProgramCount;
        for (const ProgramListEntry& program : programs) {
            selection.Rows.push_back(program.Name);
        }
        const std::optional<std::size_t> row = ui_.SelectFromList(selection);
        // A row outside the list is treated like closing it.
        if (!row || *row >= programs.size()) {
            return std::nullopt;
        }
        const int number = programs[*row].Number;
        if (number <= kHighestNoteProgram) {
            return number;
        }
        // The message is shown and the list opens again.
        ui_.ShowMessage(MessageKind::Information, kProgramTooHighMessage);
    }
}

// ---- New, load and store --------------------------------------------------------------------

// Nothing of an earlier use of the editor (a note edited, its recompute options, a program
// chosen) carries over: a new note opens as it does the first time.
void NoteEditorModel::ResetForNewNote()
{
    for (auto& [component, field] : fields_) {
        field.Text.clear();
        field.Caret = 0;
        field.Changed = false;
    }
    recalcPartita_ = false;
    recalcScarto_ = false;
    // Clearing program_ keeps the calibres of a previous program from showing for the new note.
    program_ = GradingProgram{};
    // The list is read from the store each time, so programs added meanwhile appear.
    programs_ = store_.ListPrograms();
    programIndex_ = -1;
    Set("NProgramma", "");
    for (int calibre = 1; calibre <= kNoteCalibreCount; ++calibre) {
        Set(CalibreNameComponent(calibre), "");
        Set(CalibreRangeComponent(calibre), "");
        Set(CalibrePercentageComponent(calibre), "");
    }
    // The first program a note can hold: the first of the list unless it is above 99.
    const auto first = std::find_if(programs_.begin(), programs_.end(), [](const auto& entry) {
        return entry.Number <= kHighestNoteProgram;
    });
    if (first != programs_.end()) {
        // ChooseProgram fills NProgramma and the calibre fields again; with no program of 99 or
        // below they stay empty and programIndex_ stays -1.
        ChooseProgram(static_cast<int>(first - programs_.begin()));
    }
    for (const std::string_view component : {"Numero", "NomeProd", "CodProd", "TotalePart"}) {
        Set(component, "");
    }
    Set("Note", "");
    // Both the shown totals and the note quantities start at "0", so reading back or storing right
    // away gives zeros.
    for (std::size_t index = 0; index < kNoteTotalFieldCount; ++index) {
        SetTotal(index, "0");
        NoteQuantity(index) = "0";
    }
    for (const std::string_view component :
         {"Lavorato", "Totale", "LavoratoP", "PesatoP", "NonPesatoP"}) {
        Set(component, "0");
    }
    // The recompute options are off again, so the heading is that of the configured unit.
    Set("Label3", NormalViewHeading(config_.TotalsInGrams != 0));
}

void NoteEditorModel::ShowDateTime(const LocalDateTime& when)
{
    Set("DataBolla", ShortDate(when));
    Set("TimeBolla", LongTime(when));
}

LoadedNote NoteEditorModel::LoadNoteIntoEditor(int n)
{
    const std::vector<ProgramListEntry> programs = store_.ListPrograms();
    // Reads into a copy, so a missing record or a closed list leaves note_ and the editor
    // unchanged.
    DeliveryNote read = note_;
    if (!archive_.ReadNote(n, read)) {
        return {};
    }
    std::optional<int> program = TryStrToInt(read.ProgramNumber);
    // A program text that is not a number skips the check and is kept as read.
    if (program && std::none_of(programs.begin(), programs.end(),
                                [&](const auto& entry) { return entry.Number == *program; })) {
        if (programs.empty()) {
            // With an empty store the note keeps its program number and loading goes on.
            ui_.ShowMessage(MessageKind::Information, kNoProgramsMessage);
        } else {
            program = AskForExistingProgram(programs);
            if (!program) {
                return {};
            }
            // The chosen program is written back in two digits, for example 7 gives "07".
            read.ProgramNumber = TwoDigits(*program);
        }
    }
    programs_ = programs;
    // Reset first so that a program missing from the list leaves nothing chosen.
    programIndex_ = -1;
    Set("NProgramma", read.ProgramNumber);
    if (program) {
        SelectListedProgram(*program);
        // When the store cannot load the program, the calibre fields keep their earlier text.
        ShowNoteProgram(*program);
    }
    CopyNoteIntoFields(read);
    // The record is copied into note_ only after the fields are filled, once the load has
    // succeeded.
    note_ = read;
    // Program is 0 when the note's program text is not a number.
    return {true, StagedNoteLines(read), program.value_or(0)};
}

// Padding blanks are left out of the text fields: storing the note pads them again.
void NoteEditorModel::CopyNoteIntoFields(const DeliveryNote& read)
{
    for (std::size_t index = 0; index < kNoteCalibreCount; ++index) {
        // SetTotal marks these values as the note's own, so storing without typing keeps them.
        SetTotal(index, read.CalibreTotal[index]);
    }
    SetTotal(kPesatoField, read.BenchReject);
    SetTotal(kNonPesatoField, read.SelectionReject);
    Set("Numero", TrimmedRight(read.NoteNumber));
    Set("DataBolla", ShownNoteDate(read.NoteDate));
    Set("TimeBolla", ShownNoteTime(read.NoteTime));
    Set("Note", TrimmedRight(WithoutLineBreaks(read.Remark)));
    Set("NomeProd", TrimmedRight(read.ProducerName));
    Set("CodProd", TrimmedRight(read.ProducerCode));
    Set("TotalePart", TrimmedLeft(read.LotTotal));
}

std::array<std::string, kNoteCalibreCount> NoteEditorModel::StagedNoteLines(
    const DeliveryNote& read) const
{
    std::array<std::string, kNoteCalibreCount> lines;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // Calibre numbers start at 1, so index 0 builds the line of calibre 1.
        lines[index] = StagedNoteLine(static_cast<int>(index) + 1, read.CalibreTotal[index],
                                      config_.WeightMultiplier);
    }
    return lines;
}

// With a recompute option on, the view shows recomputed values: the note keeps its own totals.
void NoteEditorModel::StoreEditorAsNote(int n)
{
    // Text longer than two characters is stored as no program.
    note_.ProgramNumber = StoredProgramNumber(Text("NProgramma"));
    for (std::size_t index = 0; index < kNoteTotalFieldCount; ++index) {
        const NoteEditorField& field = FieldAt(NoteTotalComponent(index));
        std::string& quantity = NoteQuantity(index);
        // A total is taken from the field only when it was typed or shown and the totals are not
        // locked; otherwise the note keeps its quantity, and either one is normalised to grams.
        quantity = StoredGrams(!TotalsLocked() && field.Changed ? field.Text : quantity);
    }
    note_.NoteNumber = Text("Numero");
    note_.ProducerCode = Text("CodProd");
    note_.ProducerName = Text("NomeProd");
    note_.LotTotal = Text("TotalePart");
    note_.NoteDate = StoredNoteDate(Text("DataBolla"));
    note_.NoteTime = StoredNoteTime(Text("TimeBolla"));
    note_.Remark = WithoutLineBreaks(Text("Note"));
    // Each field is copied into note_ before it is written, so the note in memory matches the
    // record.
    archive_.WriteNote(n, note_);
}

void NoteEditorModel::BeginEditing()
{
    typedSinceOpened_ = false;
    // Saves the current program index and options, which HasChanges compares against later.
    opened_ = {programIndex_, recalcPartita_, recalcScarto_};
}

// What the view computes from the values (percentages, the recomputed totals) is no change of
// the operator's.
bool NoteEditorModel::HasChanges() const
{
    // True when a value was typed since BeginEditing, or when the program or an option differs
    // from what was saved then.
    return typedSinceOpened_ ||
           OpenedChoices{programIndex_, recalcPartita_, recalcScarto_} != opened_;
}

void NoteEditorModel::SetRecalcPartita(bool on)
{
    // Stays off unless TotalePart is a non-zero integer; text that is not a number counts as 0.
    recalcPartita_ = on && TryStrToInt(Text("TotalePart")).value_or(0) != 0;
    RecalculateNoteView();
}

void NoteEditorModel::SetRecalcScarto(bool on)
{
    // Needs a non-zero integer Pesato in the note; the view is recomputed whether or not the
    // option could be turned on.
    recalcScarto_ = on && TryStrToInt(note_.BenchReject).value_or(0) != 0;
    RecalculateNoteView();
}

}  // namespace ortavel
