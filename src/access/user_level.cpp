/*
 * Turns levels into their lowercase Italian names and back. Reading compares the trimmed text
 * without regard to case, so "Tecnico" gives Tecnico, and a word that names no level gives
 * nullopt.
 */
#include "access/user_level.h"

#include <array>

#include "base/text.h"

namespace ortavel {

namespace {

constexpr std::array<UserLevel, 3> kLevels = {UserLevel::Operatore, UserLevel::Capoturno,
                                              UserLevel::Tecnico};

}  // namespace

std::string_view UserLevelText(UserLevel level)
{
    switch (level) {
        case UserLevel::Operatore:
            return "operatore";
        case UserLevel::Capoturno:
            return "capoturno";
        case UserLevel::Tecnico:
            return "tecnico";
    }
    // A value outside the three enumerators gets the lowest level's name.
    return "operatore";
}

std::optional<UserLevel> UserLevelFromText(std::string_view text)
{
    const std::string trimmed = Trim(text);
    for (UserLevel level : kLevels) {
        if (EqualsIgnoreCase(trimmed, UserLevelText(level))) {
            return level;
        }
    }
    return std::nullopt;
}

}  // namespace ortavel
