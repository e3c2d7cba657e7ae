// The wall clock as the program writes it: local time, Italian short date and long time,
// whatever the machine's locale.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ortavel {

struct LocalDateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

using WallClock = std::function<LocalDateTime()>;

LocalDateTime LocalNow();

// "dd/mm/yyyy"
std::string ShortDate(const LocalDateTime& when);
// "hh:mm:ss"
std::string LongTime(const LocalDateTime& when);
// A day written "dd/mm/yyyy" (one-digit day and month allowed), at midnight; none for anything
// that is not a day of the calendar.
std::optional<LocalDateTime> ParseShortDate(std::string_view text);

// "yyyy-mm-dd hh:mm:ss", which sorts as it reads: the lot database's times.
std::string SortableDateTime(const LocalDateTime& when);

// Minutes since 30/12/1899, the day the program's stored times count from.
double MinutesSinceEpoch(const LocalDateTime& when);
// The time such a count stands for, to the nearest second.
LocalDateTime DateTimeFromMinutes(double minutes);

}  // namespace ortavel
