// The working folder of a start without "--workdir", as the desktop entry starts the program:
// one of the program's own in the user's data folder, so that the settings, the archives and
// the log never land in whatever folder the desktop happened to start it from.
#pragma once

#include <filesystem>
#include <optional>

namespace ortavel {

// $XDG_DATA_HOME/ortavel, else $HOME/.local/share/ortavel; nullopt when neither is set.
std::optional<std::filesystem::path> OwnWorkingFolder();

// Makes the folder when missing; one that cannot be made is named when the program moves there.
void MakeOwnWorkingFolder(const std::filesystem::path& folder);

// Makes the traceability folder the settings name by default inside the working folder, so
// that a fresh installation exports its notes from its first end of lot.
void MakeDefaultFolders(const std::filesystem::path& workingFolder);

}  // namespace ortavel
