// Ui: the core's one port to the operator. The Qt program implements it with widgets, the
// headless console with lines on standard output, tests with a script. Texts are
// Windows-1252; each implementation converts at its own edge.
#pragma once

#include <string_view>

namespace ortavel {

enum class MessageKind { Information, Warning, Error, Confirmation };

enum class PanelAlignment { Left, Centre, Right };

constexpr int kStatusPanelCount = 5;

class Ui {
public:
    virtual ~Ui() = default;

    virtual void Beep() = 0;
    // An OK box of the given kind.
    virtual void ShowMessage(MessageKind kind, std::string_view text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool Ask(MessageKind kind, std::string_view text) = 0;
    // Status panel 0..4 of the main window.
    virtual void SetPanel(int index, std::string_view text, PanelAlignment alignment) = 0;
    // The main window's model (menus, frames, logo) changed: redraw it.
    virtual void MainWindowChanged() = 0;
    // Starts the 100 ms timer that drives Timer1Timer.
    virtual void StartTimer1() = 0;
    // Closes the main window the way its close box does: the teardown runs, then the program
    // ends.
    virtual void CloseMainWindow() = 0;
    // Ends the program once control is back in the event loop, without the teardown.
    virtual void Terminate() = 0;
};

}  // namespace ortavel
