// The grading programs the demo ships: fruit of the Italian seasons, each with its calibres in
// grams as a packhouse sets them and the exits of the demo machine's eight. The two apple
// programs also sort by colour, in four classes each.
#pragma once

#include <vector>

#include "archive/grading_program.h"

namespace ortavel::sim {

// The exits of the demo machine (the default of "num_uscite" in its "ov7.ini").
constexpr int kDemoExitCount = 8;

struct DemoProgram {
    int Number = 0;
    GradingProgram Program;
};

// By ascending number. Program 1 is the one the simulated unit starts with.
std::vector<DemoProgram> DemoPrograms();

}  // namespace ortavel::sim
