// Test setup of the unit record through the loop's own operations.
#pragma once

#include <string>
#include <utility>

#include "supervision/unit_record.h"

namespace ortavel::testing {

// The unit answered its last status request in the state of this letter ("0" just switched on,
// "1" standby, ...), as the loop's status step records it.
inline void UnitAnswersInState(UnitRecord& unit, std::string letter)
{
    rcStateMachine reply;
    reply.StateLetter = std::move(letter);
    unit.RecordReply(reply);
    unit.RecordStateDigit();
}

}  // namespace ortavel::testing
