/*
 * Converts between "YYYY-MM-DD" text and std::chrono days and works out the first and last day of
 * a history period. PeriodDays returns its range as text, and DaysOf expands such a range back
 * into every day it holds, parsing it with ParseDay.
 */
#include "lotdb/history_period.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace ortavel {

namespace {

using namespace std::chrono;

bool ParseNumber(std::string_view text, int& value)
{
    // Succeeds only when from_chars uses up the whole text, so "3a" and an empty text fail.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<sys_days> ParseDay(std::string_view text)
{
    int y = 0;
    int m = 0;
    int d = 0;
    // The fixed shape is checked first: ten characters with dashes at positions 4 and 7.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        !ParseNumber(text.substr(0, 4), y) || !ParseNumber(text.substr(5, 2), m) ||
        !ParseNumber(text.substr(8, 2), d)) {
        return std::nullopt;
    }
    const year_month_day date{year(y), month(static_cast<unsigned>(m)),
                              day(static_cast<unsigned>(d))};
    // ok() rejects months outside 1..12 and days the month lacks, such as "2023-02-29".
    if (!date.ok()) {
        return std::nullopt;
    }
    return sys_days(date);
}

std::string DayText(sys_days when)
{
    const year_month_day date(when);
    char text[16];
    // Zero-padded to four and two digits, the form the database writes; 16 bytes hold it with room
    // to spare.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

DayRange PeriodDays(HistoryPeriod period, sys_days when, sys_days until)
{
    switch (period) {
        case HistoryPeriod::Day:
            // Day falls through to the one-day range after the switch.
            break;
        case HistoryPeriod::Week: {
            // The difference of weekdays counts 0 to 6 days back to Monday; a Sunday goes back
            // six, so weeks run Monday to Sunday.
            const sys_days monday = when - (weekday(when) - Monday);
            return {DayText(monday), DayText(monday + days(6))};
        }
        case HistoryPeriod::Month: {
            const year_month_day date(when);
            // year_month_day_last gives the month's real last day, 28 to 31 depending on the year.
            const year_month_day_last last(date.year(), month_day_last(date.month()));
            return {DayText(sys_days(date.year() / date.month() / 1)), DayText(sys_days(last))};
        }
        case HistoryPeriod::Range:
            // min and max let either end come first.
            return {DayText(std::min(when, until)), DayText(std::max(when, until))};
    }
    // A period value outside the enum also ends here.
    return {DayText(when), DayText(when)};
}

std::vector<std::string> DaysOf(const DayRange& range)
{
    std::vector<std::string> result;
    const auto first = ParseDay(range.FirstDay);
    const auto last = ParseDay(range.LastDay);
    if (!first || !last) {
        return result;
    }
    // A first day after the last gives an empty list, because the loop never starts.
    for (sys_days each = *first; each <= *last; each += days(1)) {
        result.push_back(DayText(each));
    }
    return result;
}

}  // namespace ortavel
