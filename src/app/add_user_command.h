// "ortavel --aggiungi-utente": the first user (or any other) added from a terminal, so that the
// levels can be switched on before anyone can log in to the "Utenti" view. It works on the
// working folder's lot database while the workstation runs, and needs no display.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace ortavel {

// Asks the name, the level and the PIN twice (not echoed when the input is a terminal), adds
// the user and records the event. Gives the exit code: 0 added, 1 refused (the reason on err).
int AddUserFromTerminal(const std::filesystem::path& workingFolder, std::istream& in,
                        std::ostream& out, std::ostream& err);

}  // namespace ortavel
