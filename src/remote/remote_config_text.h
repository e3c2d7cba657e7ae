// The installation as the remote technician reads and writes it: one line of fixed-width
// decimal fields, each right-aligned with leading blanks, 66 characters long.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace ortavel {

struct MachineConfig;

// A "set_cfg=" text whose fields cannot stand where they are; the message says why.
class RemoteConfigRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text "req_cfg" sends after "CFG=". A value too wide for its field (a serial port from
// COM10 on) is written as that many "*", so the text keeps its width and every field its place.
std::string RemoteConfigText(const MachineConfig& config);

// Reads positions 1 to 65 of the text "set_cfg=" carries back into the installation, all or
// nothing: a field of "*" keeps its value, so a text read with "req_cfg" goes back unchanged.
// A text that is not 65 or 66 characters long throws RemoteConfigRefused, a field that is no
// number ConversionError; the installation is untouched then. Position 66 (the weight
// multiplier) is the technician's to read only.
void ApplyRemoteConfigText(MachineConfig& config, std::string_view text);

}  // namespace ortavel
