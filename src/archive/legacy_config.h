// "q83.cfg": the installation record of the predecessor product, imported once into
// MachineConfig. The file is never written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace ortavel {

struct MachineConfig;

constexpr std::size_t kLegacyConfigSize = 151;

// Assigns the fields carried by the first 151 bytes of the record. A field whose text is not
// a number, or that lies past the end of a shorter record, leaves its setting unchanged.
void ImportLegacyConfig(MachineConfig& config, std::string_view record);

// Imports the file's record; false (and nothing changed) when the file does not exist.
// Throws FileError when it exists but cannot be read.
bool ImportLegacyConfigFile(MachineConfig& config, const std::filesystem::path& path);

}  // namespace ortavel
