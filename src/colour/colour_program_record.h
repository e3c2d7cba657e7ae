// A grading program's colour classes as the colour unit takes them.
#pragma once

#include "archive/grading_program.h"
#include "colour/colour_records.h"

namespace ortavel {

// The record of the program's colour classes. A limit the editor would refuse (no whole number
// from 0 to 65535, as a hand-edited program file may hold) goes as 0 rather than stopping the
// send. The limits are reordered from the program's order
// (base colour, surface colour, surface coverage) into the unit's (base colour, surface
// coverage, surface colour); edited says whether a program was confirmed in the editor since
// start-up. The slot is left 0: the sender sets it.
ColourProgram ColourProgramOf(const GradingProgram& program, bool edited);

}  // namespace ortavel
