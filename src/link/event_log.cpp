/*
 * Stamps each message with the injected clock's local date and time, truncates the entry, and
 * appends it through AppendToFile.
 */
#include "link/event_log.h"

#include <utility>

#include "platform/files.h"

namespace ortavel {

namespace {
constexpr std::size_t kMaximumEntryLength = 255;
}

EventLog::EventLog(std::filesystem::path file, WallClock clock)
    : file_(std::move(file)), clock_(std::move(clock))
{
}

void EventLog::WriteLog(std::string_view message) const
{
    const LocalDateTime now = clock_();
    std::string entry = ShortDate(now) + " " + LongTime(now) + " | ";
    entry.append(message);
    // Truncation counts the timestamp prefix too, so a long message loses its own closing line
    // end.
    if (entry.size() > kMaximumEntryLength) {
        entry.resize(kMaximumEntryLength);
    }
    AppendToFile(file_, entry);
}

}  // namespace ortavel
