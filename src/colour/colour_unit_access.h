// The colour unit as its views reach it: the running link, and the main thread's copies of the
// unit's status replies. The colour system offers it; the views take it in their constructors.
#pragma once

#include <string>

#include "colour/colour_link.h"

namespace ortavel {

class ColourUnitAccess {
public:
    // Null while there is no link.
    virtual ColourLink* Link() = 0;
    virtual const ColourUnitReplies& Replies() const = 0;

protected:
    ~ColourUnitAccess() = default;
};

// What the colour unit said it is; the colour system answers.
class ColourUnitIdentity {
public:
    // The about view's FirmColor.
    virtual std::string ColourUnitInformation() = 0;

protected:
    ~ColourUnitIdentity() = default;
};

}  // namespace ortavel
