/*
 * Builds the keys of numbered settings: MemberKey joins stem, number and suffix, as "v", 2 and
 * "_resol_x" give "v2_resol_x".
 */
#include "config/settings_table.h"

namespace ortavel::settings {

std::string MemberKey(const Setting& family, int number)
{
    return std::string(family.Key) + std::to_string(number) + std::string(family.Suffix);
}

std::string MagnetTableKey(int exit, int line)
{
    return std::string(kMagnetTable.Key) + std::to_string(exit) + " L" + std::to_string(line);
}

}  // namespace ortavel::settings
