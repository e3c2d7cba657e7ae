// The main window's alarm banner: the oldest alarm the operator has not acknowledged, since
// when it stands, and how many other alarms stand beside it.
#pragma once

#include <string>

namespace ortavel {

class AlarmBoard;

struct AlarmBanner {
    std::string Text;     // "<alarm> (da hh:mm)", Windows-1252; empty while nothing waits
    std::string More;     // "+2": the other alarms standing; empty with none
    bool Active = false;  // the alarm shown still holds (red), or has cleared (grey)

    bool Shown() const { return !Text.empty(); }
    bool operator==(const AlarmBanner&) const = default;
};

AlarmBanner BannerOf(const AlarmBoard& board);

}  // namespace ortavel
