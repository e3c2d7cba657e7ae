#include "archive/legacy_config.h"

#include <algorithm>
#include <optional>

#include "base/numbers.h"
#include "config/machine_config.h"
#include "platform/files.h"

namespace ortavel {
namespace {

// The text at a 1-based position of the record, or nullopt when the record ends before the
// field does.
std::optional<std::string_view> FieldText(std::string_view record, std::size_t position,
                                          std::size_t width)
{
    if (position - 1 + width > record.size()) {
        return std::nullopt;
    }
    return record.substr(position - 1, width);
}

// The number in a field, or nullopt when the field is not one or lies past the record's end.
std::optional<int> NumberAt(std::string_view record, std::size_t position, std::size_t width)
{
    const auto text = FieldText(record, position, width);
    return text ? TryStrToInt(*text) : std::nullopt;
}

void AssignNumber(std::string_view record, std::size_t position, std::size_t width, int& field)
{
    if (const auto value = NumberAt(record, position, width)) {
        field = *value;
    }
}

// One-character switches: 1 when the character is the one meaning "on", else 0.
void AssignSwitch(std::string_view record, std::size_t position, char on, int& field)
{
    if (const auto text = FieldText(record, position, 1)) {
        field = text->front() == on ? 1 : 0;
    }
}

void AssignMagnetActivation(std::string_view record, MachineConfig& config)
{
    const auto text = FieldText(record, 12, 1);
    if (!text) {
        return;
    }
    if (text->front() == '0') {
        config.MagnetActivation = kMagnetActivationVariable;
    } else if (text->front() == '1') {
        config.MagnetActivation = kMagnetActivationFull;
    }
}

// The program never holds more exits than the machine can have, as the load ensures.
void AssignExitCount(std::string_view record, MachineConfig& config)
{
    if (const auto value = NumberAt(record, 6, 2)) {
        config.ExitCount = std::min(*value, kExitCount);
    }
}

void AssignLines(std::string_view record, MachineConfig& config)
{
    for (std::size_t line = 0; line < config.LineK.size(); ++line) {
        AssignNumber(record, 20 + 4 * line, 2, config.WeighStart[line]);
        AssignNumber(record, 22 + 4 * line, 2, config.WeighEnd[line]);
        AssignNumber(record, 36 + 4 * line, 4, config.LineK[line]);
    }
}

}  // namespace

void ImportLegacyConfig(MachineConfig& config, std::string_view record)
{
    record = record.substr(0, std::min(record.size(), kLegacyConfigSize));
    AssignNumber(record, 2, 1, config.SerialPort);
    AssignNumber(record, 4, 1, config.AuxSerialPort);
    AssignNumber(record, 5, 1, config.LineCount);
    AssignExitCount(record, config);
    AssignNumber(record, 8, 4, config.CupCount);
    AssignMagnetActivation(record, config);
    AssignSwitch(record, 13, '1', config.TotalsInGrams);
    AssignSwitch(record, 14, 'S', config.PrintGrams);
    AssignSwitch(record, 15, 'S', config.ArchivingEnabled);
    AssignSwitch(record, 16, 'S', config.PrintNoteOnLotEnd);
    AssignSwitch(record, 17, 'S', config.TransmitToRemote);
    AssignNumber(record, 18, 2, config.EncoderZero);
    AssignLines(record, config);
    AssignNumber(record, 90, 2, config.MagnetOpening);
    for (std::size_t distance = 1; distance <= config.Distance.size(); ++distance) {
        AssignNumber(record, 90 + 2 * distance, 2, config.Distance[distance - 1]);
    }
}

bool ImportLegacyConfigFile(MachineConfig& config, const std::filesystem::path& path)
{
    const auto bytes = ReadFileIfExists(path);
    if (!bytes) {
        return false;
    }
    ImportLegacyConfig(config, *bytes);
    return true;
}

}  // namespace ortavel
