/*
 * Derives the banner from the alarm board: the oldest alarm not yet acknowledged, the time it was
 * raised, and how many other alarms stand.
 */
#include "supervision/alarm_banner.h"

#include <optional>
#include <string>

#include "platform/local_time.h"
#include "supervision/alarm_board.h"

namespace ortavel {

AlarmBanner BannerOf(const AlarmBoard& board)
{
    const std::optional<StandingAlarm> oldest = board.OldestUnacknowledged();
    if (!oldest) {
        // The default banner has empty texts, so Shown() is false.
        return {};
    }
    AlarmBanner banner;
    // Hours and minutes: the seconds of "hh:mm:ss" do not help the operator.
    banner.Text =
        AlarmText(oldest->Condition) + " (da " + LongTime(oldest->RaisedAt).substr(0, 5) + ")";
    // There is an oldest alarm, so Standing() is not empty and the subtraction cannot wrap.
    // Acknowledged alarms count too: three standing give "+2".
    if (const std::size_t others = board.Standing().size() - 1; others > 0) {
        banner.More = "+" + std::to_string(others);
    }
    // Only an alarm still active and unacknowledged is red. A cleared, unacknowledged alarm shows
    // grey.
    banner.Active = oldest->State == AlarmState::ActiveUnacknowledged;
    return banner;
}

}  // namespace ortavel
