// Ui: the core's one port to the operator. The Qt program implements it with widgets, the
// headless console with lines on standard output, tests with a script. Texts are
// Windows-1252; each implementation converts at its own edge.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operator/status_bar_texts.h"

namespace ortavel {

enum class MessageKind { Information, Warning, Error, Confirmation };

// The answer a question gives when the operator just presses Return. Questions whose Yes
// destroys something (zeroing, resets, clearing, deleting, overwriting) default to No, so that
// a hurried key press keeps the data.
enum class DefaultAnswer { Yes, No };

enum class PanelAlignment { Left, Centre, Right };

constexpr int kStatusPanelCount = 5;

// What the shared list dialog (TListaProgrammi) shows for one use: every flow sets its own
// captions; the dialog's defaults come back after each use.
struct ListSelection {
    std::string Caption;
    std::string FirstLabel = "Selezionare il programma";  // Label1
    std::string CountLabel = "Numero  Programmi";         // Label2
    std::vector<std::string> Rows;
    // The "Partita" and "Scarto" check boxes, shown only to print a delivery note; their
    // state after the choice is read back from here.
    bool ShowNoteOptions = false;
    bool Partita = true;
    bool Scarto = true;
};

// The model of a modal view: the rules live here, the Qt dialog or the console only forward
// what the operator types into a component, named as the view names it.
class ModalView {
public:
    virtual ~ModalView() = default;
    virtual std::string Caption() const = 0;
    // The operator typed text into a component; false when the view has no such component.
    virtual bool Type(std::string_view component, std::string_view text) = 0;
};

// What pressing a button of a live view did.
enum class PressOutcome {
    NoSuchButton,
    Done,      // the view stays open
    Confirms,  // the view closes confirmed, as its "Salva" or "Aggiorna" does
};

// A component of a view and the text it shows.
struct ViewField {
    std::string Component;
    std::string Text;
};

// A view that lives while it is open: the supervision loop feeds it results and its buttons act
// on the control unit, so the operator (or a script) presses buttons and watches fields.
class LiveView : public ModalView {
public:
    // The operator pressed a button, named as the view names it.
    virtual PressOutcome Press(std::string_view button) = 0;
    // Every field the view shows, in the order it shows them.
    virtual std::vector<ViewField> Fields() const = 0;
};

// A check box typed from the console: "1" or "si" ticks it, "0" or "no" clears it ("si" and
// "no" in any letter case); nullopt for any other text, which leaves the box as it is.
std::optional<bool> TypedTick(std::string_view text);

class Ui {
public:
    virtual ~Ui() = default;

    virtual void Beep() = 0;
    // An OK box of the given kind.
    virtual void ShowMessage(MessageKind kind, std::string_view text) = 0;
    // A Yes/No question; true for Yes. Return gives the default answer, Escape No.
    virtual bool Ask(MessageKind kind, std::string_view text, DefaultAnswer defaultAnswer) = 0;
    // The shared list dialog: the chosen row (0-based), or nullopt when none was chosen.
    virtual std::optional<std::size_t> SelectFromList(ListSelection& selection) = 0;
    // Shows a modal view over its model; true when the operator confirmed it ("Salva").
    virtual bool RunModalView(ModalView& view) = 0;
    // Asks where to save a file: the path chosen, or nullopt when the operator chose none.
    // The folder may end in a file name, which is then the name offered. The filter names the
    // kinds of file offered, as "Testo (*.txt)"; the caption, the folder and the path are
    // Windows-1252 like every other text of the port.
    virtual std::optional<std::string> ChooseFileToSave(std::string_view caption,
                                                        std::string_view folder,
                                                        std::string_view filter) = 0;
    // Status panel 0..4 of the main window.
    virtual void SetPanel(int index, std::string_view text, PanelAlignment alignment) = 0;
    // Says in passing what has just been done (a note archived, a file written): nothing to
    // answer, it goes by itself.
    virtual void ShowNotice(std::string_view text) = 0;
    // A small window that stays up while a long transfer with the unit runs: a label of the
    // text and a progress bar that shows the work going on. An empty text takes it down.
    virtual void ShowTransfer(std::string_view text) = 0;
    // A long piece of work of the start-up (the first import of the archive into the lot
    // database): a window with the text and a bar of done out of total. A total of 0 takes it
    // down.
    virtual void ShowProgress(std::string_view text, int done, int total) = 0;
    // The lasting texts at the right of the status bar changed: the record as it now stands,
    // every text of it shown until the next.
    virtual void ShowStatusBarTexts(const StatusBarTexts& texts) = 0;
    // An alarm changed its state ("attivo", "riconosciuto", "rientrato"): the console writes it
    // down; the window shows its alarms in the banner of the main window's model.
    virtual void ShowAlarm(std::string_view change, std::string_view text) = 0;
    // The model of the open view changed by itself (the loop fed it): redraw the view.
    virtual void ViewChanged(const ModalView& view) = 0;
    // The main window's model (menus, frames, logo) changed: redraw it.
    virtual void MainWindowChanged() = 0;
    // Starts the 100 ms timer that drives Timer1Timer.
    virtual void StartTimer1() = 0;
    // Closes the main window without a question: the teardown runs, then the program ends.
    virtual void CloseMainWindow() = 0;
    // Ends the program once control is back in the event loop, without the teardown.
    virtual void Terminate() = 0;
    // True while a command the operator chose waits for the control unit to finish the
    // exchange in flight; false once it starts to run.
    virtual void ShowCommandWaiting(bool waiting) = 0;
};

}  // namespace ortavel
