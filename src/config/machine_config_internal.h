// What the load, the save and the derived strings of MachineConfig share beside the table of
// settings: the colour unit's address bytes, the start of a magnet string, and the saved keys
// with their texts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "config/machine_config.h"

namespace ortavel {
class ProfileIni;
}

namespace ortavel::machine_config_file {

// The ColourUnitMac bytes of a "mac" text: two hexadecimal characters every three.
std::array<std::uint8_t, 6> ParseMacText(std::string_view macText);

// "@1".."@4": the start of a line's magnet string.
std::string MagnetStringStart(int line);

// Receives each key the save writes, with the exact text written.
using SavedKeyVisitor =
    std::function<void(std::string_view section, std::string_view key, std::string_view text)>;

// Every key the save writes, in the file's order, with its text for the record as it is.
void ForEachSavedKey(const MachineConfig& config, const SavedKeyVisitor& write);

// Gives each unread setting of the record the text the save writes for its field as it is,
// which is the key's default right after the load.
void NoteDefaultTexts(MachineConfig& config);

// True when the save must leave the key's line as the file holds it: the key was unread at the
// load, the file still holds its text and the save would write the default the field kept.
bool KeepsUnreadText(const MachineConfig& config, const ProfileIni& ini, std::string_view section,
                     std::string_view key, std::string_view text);

}  // namespace ortavel::machine_config_file
