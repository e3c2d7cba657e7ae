// The three levels of the workstation's users, each allowed what the one below is and more:
// the operator runs lots, the shift leader may also delete and reset, the technician may also
// open the service views.
#pragma once

#include <optional>
#include <string_view>

namespace ortavel {

// Ordered, so that "at least capoturno" is a comparison.
enum class UserLevel { Operatore, Capoturno, Tecnico };

// "operatore", "capoturno", "tecnico": what the database keeps and the operator reads.
std::string_view UserLevelText(UserLevel level);
// The level named by its text, any letter case, blanks around ignored; none for anything else.
std::optional<UserLevel> UserLevelFromText(std::string_view text);

}  // namespace ortavel
