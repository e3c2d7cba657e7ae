// The command line of ortavel-giornata: how many lots the day has, the seed of its random
// moments and, for the soak, how many minutes days are repeated.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ortavel::day {

struct DayOptions {
    int Lots = 50;
    std::uint32_t Seed = 1;
    // 0: one day; otherwise days follow one another until this many minutes have passed.
    int SoakMinutes = 0;
    bool HelpRequested = false;
};

class DayOptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program name. Throws DayOptionsError.
DayOptions ParseDayOptions(const std::vector<std::string>& arguments);

std::string_view DayUsageText();

}  // namespace ortavel::day
