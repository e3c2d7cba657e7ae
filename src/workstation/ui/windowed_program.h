// The windowed program: the main window over a Workstation, driven by Qt's event loop.
#pragma once

#include <functional>

#include "workstation/workstation.h"

class QMainWindow;

namespace ortavel {

// Called once the main window is on screen, before the start-up sequence runs.
using MainWindowShown = std::function<void(QMainWindow& window)>;

// Needs the QApplication made, named and translated by the caller. Returns the event loop's
// exit code once the main window has closed or the program was told to end. The screenshot
// tool drives the window from `shown`; the program itself passes nothing.
int RunWindowedProgram(const WorkstationSetup& setup, const MainWindowShown& shown = {});

}  // namespace ortavel
