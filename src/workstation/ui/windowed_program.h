// The windowed program: the main window over a Workstation, driven by Qt's event loop.
#pragma once

#include "workstation/workstation.h"

namespace ortavel {

// Needs the QApplication made, named and translated by the caller. Returns the event loop's
// exit code once the main window has closed or the program was told to end.
int RunWindowedProgram(const WorkstationSetup& setup);

}  // namespace ortavel
