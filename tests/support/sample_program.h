// A grading program the store accepts as it is: a name, and every limit "0" (an empty limit is
// not a number and the store refuses it). Tests give it the values their case is about.
#pragma once

#include <string>
#include <utility>

#include "archive/grading_program.h"

namespace ortavel::testing {

inline GradingProgram NamedProgram(std::string name)
{
    GradingProgram program;
    program.Name = std::move(name);
    for (auto& limits : program.Limit) {
        limits.fill("0");
    }
    return program;
}

}  // namespace ortavel::testing
