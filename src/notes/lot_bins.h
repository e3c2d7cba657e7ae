// The bin traceability as the end of a lot sees it: the code of the bin whose unload ended the
// lot becomes the note's text, and the list's memo is written anew after the reset.
#pragma once

#include <optional>
#include <string>

namespace ortavel {

class LotBins {
public:
    // The bar code of the finished bin, without its carriage return, taken off the list; none
    // when no bin is finished.
    virtual std::optional<std::string> TakeFinishedBinCode() = 0;
    virtual void RewriteMemo() = 0;

protected:
    ~LotBins() = default;
};

}  // namespace ortavel
