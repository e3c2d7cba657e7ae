#include "platform/local_time.h"

#include <cstdio>
#include <ctime>

namespace ortavel {
namespace {

std::string TwoDigitGroups(char separator, int first, int second, int third, int thirdWidth)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d%c%02d%c%0*d", first, separator, second, separator,
                  thirdWidth, third);
    return buffer;
}

// Days from 1/1/1970 to the given civil date (proleptic Gregorian calendar).
long long DaysFromCivil(int year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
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

double MinutesSinceEpoch(const LocalDateTime& when)
{
    constexpr long long kEpochTo1970 = 25569;  // days from 30/12/1899 to 1/1/1970
    const long long days = DaysFromCivil(when.year, when.month, when.day) + kEpochTo1970;
    return static_cast<double>(days) * 1440.0 + when.hour * 60.0 + when.minute + when.second / 60.0;
}

}  // namespace ortavel
