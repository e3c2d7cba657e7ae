/*
 * Formats, parses and converts the program's local date and time. Dates map to and from a count of
 * days since 1/1/1970 through DaysFromCivil and CivilFromDays. ParseShortDate runs a date through
 * both to refuse days outside the calendar, and the minute count adds kEpochTo1970 to the same day
 * count. The strings are fixed numeric layouts built with snprintf.
 */
#include "platform/local_time.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace ortavel {
namespace {

std::string TwoDigitGroups(char separator, int first, int second, int third, int thirdWidth)
{
    char buffer[32];
    // The third group's width is passed as the * argument: 4 for a year, giving "01/01/1970", or 2
    // for seconds.
    std::snprintf(buffer, sizeof buffer, "%02d%c%02d%c%0*d", first, separator, second, separator,
                  thirdWidth, third);
    return buffer;
}

// Days from 1/1/1970 to the given civil date (proleptic Gregorian calendar).
long long DaysFromCivil(int year, int month, int day)
{
    // Counts from March so the leap day falls at the end of the year; for 1/1/1970 the year
    // becomes 1969, era 4, yearOfEra 369, dayOfYear 306, and the sum 719468 turns into 0 after the
    // final subtraction.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

constexpr long long kEpochTo1970 = 25569;  // days from 30/12/1899 to 1/1/1970
constexpr long long kMinutesPerDay = 1440;

// The civil date of a day counted from 1/1/1970 (the inverse of DaysFromCivil).
void CivilFromDays(long long days, LocalDateTime& when)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    when.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    when.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    when.year = static_cast<int>(yearOfEra + era * 400 + (when.month <= 2 ? 1 : 0));
}

}  // namespace

LocalDateTime LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string ShortDate(const LocalDateTime& when)
{
    return TwoDigitGroups('/', when.day, when.month, when.year, 4);
}

std::string LongTime(const LocalDateTime& when)
{
    return TwoDigitGroups(':', when.hour, when.minute, when.second, 2);
}

std::string SortableDateTime(const LocalDateTime& when)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", when.year, when.month,
                  when.day, when.hour, when.minute, when.second);
    return buffer;
}

std::optional<LocalDateTime> ParseShortDate(std::string_view text)
{
    int day = 0;
    int month = 0;
    int year = 0;
    char tail = 0;
    const std::string copy(text);
    // sscanf must fill exactly three numbers: any trailing character lands in tail and makes the
    // count 4. Shorter text cannot hold a day, a month and a four-digit year.
    if (std::sscanf(copy.c_str(), "%2d/%2d/%4d%c", &day, &month, &year, &tail) != 3 ||
        copy.size() < 8 || year < 1900) {
        return std::nullopt;
    }
    LocalDateTime when{year, month, day, 0, 0, 0};
    LocalDateTime back;
    if (month < 1 || month > 12 || day < 1) {
        return std::nullopt;
    }
    // 31/02 comes back as another day: it is not one of the calendar.
    CivilFromDays(DaysFromCivil(year, month, day), back);
    if (back.day != day || back.month != month) {
        return std::nullopt;
    }
    return when;
}

double MinutesSinceEpoch(const LocalDateTime& when)
{
    const long long days = DaysFromCivil(when.year, when.month, when.day) + kEpochTo1970;
    // For 1/1/1970 at 00:00 this gives (0 + 25569) * 1440 = 36,819,360 minutes.
    return static_cast<double>(days) * 1440.0 + when.hour * 60.0 + when.minute + when.second / 60.0;
}

LocalDateTime DateTimeFromMinutes(double minutes)
{
    const auto seconds = static_cast<long long>(std::llround(minutes * 60.0));
    const long long secondsPerDay = kMinutesPerDay * 60;
    // Floor division keeps the time of day non-negative before the epoch: -1 minute is -60
    // seconds, giving days -1 and ofDay 86340, which is 23:59:00 on 29/12/1899.
    const long long days = (seconds >= 0 ? seconds : seconds - secondsPerDay + 1) / secondsPerDay;
    const long long ofDay = seconds - days * secondsPerDay;
    LocalDateTime when;
    CivilFromDays(days - kEpochTo1970, when);
    when.hour = static_cast<int>(ofDay / 3600);
    when.minute = static_cast<int>(ofDay / 60 % 60);
    when.second = static_cast<int>(ofDay % 60);
    return when;
}

}  // namespace ortavel
