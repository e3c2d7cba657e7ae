#include "programs/program_menus.h"

#include <optional>
#include <string>
#include <vector>

#include "archive/program_store.h"
#include "base/formats.h"
#include "base/text.h"
#include "operator/ui_port.h"
#include "programs/new_program_model.h"

namespace ortavel {

using namespace ortavel::literals;

namespace {

constexpr std::string_view kEditListCaption = "Lista Programmi";
constexpr std::string_view kCopyListCaption = " Copia Programma ";
constexpr std::string_view kDeleteListCaption = " Cancella Programma ";
constexpr std::string_view kEditorTitle = "Modifica programma N. ";

constexpr std::string_view kColourValueError =
    "Valore colore non valido: deve essere un numero intero da 0 a 65535";
// Storing a program under number 0 would hide it from every list: the operator is told instead.
constexpr std::string_view kNoFreeNumber =
    "Non ci sono numeri di programma liberi: cancellare un programma";

// Shows the editor on its first page; true when the operator saved.
bool RunEditor(ProgramContext& context, int number)
{
    context.editor.SetTitle(std::string(kEditorTitle) + std::to_string(number));
    context.editor.BeginEditing();
    return context.ui.RunModalView(context.editor);
}

// Loads a program with the colour page showing its colour limits.
void LoadWithColourPage(ProgramContext& context, int number)
{
    context.editor.LoadProgramIntoEditor(number);
    context.editor.ShowColourLimits();
}

// Stores the editor as the program; nothing is stored when a colour value is out of range.
std::optional<ColourLimitValues> SaveEditor(ProgramContext& context, int number)
{
    const std::optional<ColourLimitValues> colour = context.editor.ReadColourLimits();
    if (!colour) {
        context.ui.ShowMessage(MessageKind::Error, kColourValueError);
        return std::nullopt;
    }
    context.editor.StoreEditorAsProgram(number, *colour);
    return colour;
}

// Editing a stored program, or the running one, also hands its colour limits to the colour
// unit's state.
bool SaveEditorWithColourState(ProgramContext& context, int number)
{
    const std::optional<ColourLimitValues> colour = SaveEditor(context, number);
    if (colour) {
        context.parts.sends.ColourLimitsConfirmed(*colour);
    }
    return colour.has_value();
}

void NotifyIfLoaded(ProgramContext& context, int number)
{
    const bool work = number == context.workProgram;
    const bool accounting = number == context.accountingProgram;
    if (work || accounting) {
        context.parts.sends.ProgramChanged(number, work, accounting);
    }
}

// "B": the machine speed scaled to 0..255, the feed position, then "000".
std::string SpeedDigits(const NewProgramModel& editor)
{
    return ZeroFilledNumber(editor.MachineSpeed().Position * 255 / 100, 3) +
           ZeroFilledNumber(editor.FeedSpeed().Position, 3) + "000";
}

// The number a new program or a copy takes; false (and the operator told) when none is free.
bool FreeNumber(ProgramContext& context, int& number)
{
    number = context.store.FirstFreeProgramNumber();
    if (number == 0) {
        context.ui.ShowMessage(MessageKind::Error, kNoFreeNumber);
        return false;
    }
    return true;
}

}  // namespace

std::optional<int> ChooseProgram(Ui& ui, const ProgramStore& store, std::string_view caption)
{
    const std::vector<ProgramListEntry> programs = store.ListPrograms();
    ListSelection selection;
    selection.Caption = caption;
    for (const ProgramListEntry& program : programs) {
        selection.Rows.push_back(program.Name);
    }
    const std::optional<std::size_t> row = ui.SelectFromList(selection);
    if (!row || *row >= programs.size()) {
        return std::nullopt;
    }
    return programs[*row].Number;
}

void MenuNewProgram(ProgramContext& context)
{
    int number = 0;
    if (!FreeNumber(context, number)) {
        return;
    }
    context.editor.ResetForNewProgram();
    if (RunEditor(context, number)) {
        SaveEditor(context, number);
    }
}

void MenuEditProgram(ProgramContext& context)
{
    const std::optional<int> number = ChooseProgram(context.ui, context.store, kEditListCaption);
    if (!number) {
        return;
    }
    LoadWithColourPage(context, *number);
    if (RunEditor(context, *number) && SaveEditorWithColourState(context, *number)) {
        NotifyIfLoaded(context, *number);
    }
}

void MenuCopyProgram(ProgramContext& context)
{
    int copyNumber = 0;
    if (!FreeNumber(context, copyNumber)) {
        return;
    }
    const std::optional<int> original = ChooseProgram(context.ui, context.store, kCopyListCaption);
    if (!original) {
        return;
    }
    // The colour page shows the original's limits, which the copy keeps.
    LoadWithColourPage(context, *original);
    if (RunEditor(context, copyNumber)) {
        SaveEditor(context, copyNumber);
    }
}

namespace {

// The list's rows look alike whatever it is for: before a program goes, the operator sees
// which one.
bool ConfirmDeletion(Ui& ui, const ProgramStore& store, int number)
{
    std::string name;
    for (const ProgramListEntry& program : store.ListPrograms()) {
        if (program.Number == number) {
            name = Trim(program.Name);
        }
    }
    return ui.Ask(MessageKind::Confirmation,
                  "Cancellare il programma " + std::to_string(number) + " - " + name + "?",
                  DefaultAnswer::No);
}

}  // namespace

void MenuDeleteProgram(ProgramContext& context)
{
    const std::optional<int> number = ChooseProgram(context.ui, context.store, kDeleteListCaption);
    if (!number) {
        return;
    }
    if (*number == context.workProgram || *number == context.accountingProgram) {
        context.ui.ShowMessage(MessageKind::Error,
                               "Il programma è quello corrente; non è possibile cancellarlo!"_cp);
    } else if (context.parts.usage.NoteUsesProgram(*number)) {
        context.ui.ShowMessage(
            MessageKind::Error,
            "Il programma è usato da alcune bolle; non è possibile cancellarlo!"_cp);
    } else if (ConfirmDeletion(context.ui, context.store, *number)) {
        context.store.DeleteProgram(*number);
    }
}

// Without a work program in the control unit there is nothing running to edit.
void EditRunningProgram(ProgramContext& context)
{
    const int number = context.workProgram;
    if (number < 1 || number > kHighestProgramNumber) {
        return;
    }
    LoadWithColourPage(context, number);
    if (!RunEditor(context, number) || !SaveEditorWithColourState(context, number)) {
        return;
    }
    context.parts.display.FeedPositionChanged(context.editor.FeedSpeed().Position);
    context.parts.sends.SendSpeeds(SpeedDigits(context.editor));
    context.parts.sends.ProgramChanged(number, true, number == context.accountingProgram);
}

}  // namespace ortavel
