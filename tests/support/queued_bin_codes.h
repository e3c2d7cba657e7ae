// The auxiliary reader's queue as a test fills it: each line a code with its carriage return.
#pragma once

#include <deque>
#include <string>

#include "traceability/traceability.h"

namespace ortavel::testing {

class QueuedBinCodes : public BinCodeSource {
public:
    int QueuedReaderLines() const override { return static_cast<int>(Lines.size()); }
    std::string TakeReaderLine() override
    {
        std::string line = Lines.front();
        Lines.pop_front();
        return line;
    }

    std::deque<std::string> Lines;
};

}  // namespace ortavel::testing
