// The installation as the remote technician reads and writes it: one line of fixed-width
// decimal fields, each right-aligned with leading blanks, 66 characters long.
#pragma once

#include <string>
#include <string_view>

namespace ortavel {

struct MachineConfig;

// The text "req_cfg" sends after "CFG=".
std::string RemoteConfigText(const MachineConfig& config);

// Reads positions 1 to 65 of the text "set_cfg=" carries back into the installation, field by
// field with the strict conversion. A field that is no number throws ConversionError; the
// fields before it stay applied. Position 66 (the weight multiplier) is the technician's to
// read only.
void ApplyRemoteConfigText(MachineConfig& config, std::string_view text);

}  // namespace ortavel
