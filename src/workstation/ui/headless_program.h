// The program without windows: the same Workstation and event loop, with the headless console
// as its operator.
#pragma once

namespace ortavel {

struct WorkstationSetup;

// Runs the workstation until the console closes it; returns the process's exit code. Needs a
// Q(Core)Application.
int RunHeadlessProgram(const WorkstationSetup& setup);

}  // namespace ortavel
