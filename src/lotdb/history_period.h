// The days a history period covers: a day, its week (Monday to Sunday), its month, or a range
// chosen day by day. Days are "YYYY-MM-DD", as the lot database writes them.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ortavel {

enum class HistoryPeriod { Day, Week, Month, Range };

struct DayRange {
    std::string FirstDay;
    std::string LastDay;
};

// nullopt for text that is not a valid day.
std::optional<std::chrono::sys_days> ParseDay(std::string_view text);
std::string DayText(std::chrono::sys_days day);

// The days of the period around `day`; a Range runs from `day` to `until`, in either order.
DayRange PeriodDays(HistoryPeriod period, std::chrono::sys_days day, std::chrono::sys_days until);

// Every day from the first to the last, both included; empty when either is not a day.
std::vector<std::string> DaysOf(const DayRange& range);

}  // namespace ortavel
