// The texts the control unit receives from the installation settings: the configuration
// string and the four magnet timing strings.
#include <cstddef>
#include <string>
#include <vector>

#include "base/formats.h"
#include "config/machine_config.h"
#include "config/machine_config_internal.h"
#include "config/magnet_times.h"

namespace ortavel {

long long WrapMagnetTime(long long value)
{
    return value >= 100 ? value - 100 : value;
}

char MagnetTimeCharacter(long long time)
{
    // Conversions to unsigned types wrap, so any time (even a negative one from a hand-edited
    // file) gives a defined byte.
    return static_cast<char>(static_cast<unsigned char>(32 + time));
}

namespace machine_config_file {

std::string MagnetStringStart(int line)
{
    return "@" + std::to_string(line);
}

}  // namespace machine_config_file

namespace {

// Magnet activation "100%" keeps the magnet open for this fixed time.
constexpr long long kFullActivationTime = 128;

// A number of the configuration string and its width.
struct ConfigNumber {
    long long value;
    std::size_t width;
};

std::vector<ConfigNumber> ConfigNumbers(const MachineConfig& config)
{
    std::vector<ConfigNumber> numbers{{config.LineCount, 1},
                                      {config.ExitCount, 2},
                                      {config.CupCount, 3},
                                      {config.EncoderZero, 2}};
    for (int line = 0; line < kLineCount; ++line) {
        numbers.push_back({config.WeighStart[line], 2});
        numbers.push_back({config.WeighEnd[line], 2});
    }
    for (const int k : config.LineK) {
        numbers.push_back({k, 4});
    }
    numbers.push_back({config.MagnetActivation == kMagnetActivationFull ? 1 : 0, 1});
    numbers.push_back({config.MagnetOpening, 2});
    for (const int distance : config.Distance) {
        numbers.push_back({distance, 2});
    }
    return numbers;
}

std::string TareLetter(const MachineConfig& config)
{
    if (!config.TarePerCup) {
        return "L";
    }
    return config.TareIncremental ? std::to_string(config.TareStep) : "T";
}

char YesNoLetter(bool value)
{
    return value ? 'S' : 'N';
}

}  // namespace

void BuildMagnetStrings(MachineConfig& config)
{
    for (int line = 0; line < kLineCount; ++line) {
        std::string text = machine_config_file::MagnetStringStart(line + 1);
        for (const auto& exitBytes : config.MagnetTable) {
            // Wide arithmetic: opening and duration come from the file and may be any int.
            const long long opening = WrapMagnetTime(2LL * exitBytes[line] + config.MagnetOpening);
            const long long closing = config.MagnetActivation == kMagnetActivationFull
                                          ? kFullActivationTime
                                          : WrapMagnetTime(opening + config.MagnetDuration);
            text += MagnetTimeCharacter(opening);
            text += MagnetTimeCharacter(closing);
        }
        config.MagnetString[line] = std::move(text);
    }
}

void BuildControlUnitConfig(MachineConfig& config)
{
    std::string text;
    for (const ConfigNumber& number : ConfigNumbers(config)) {
        text += RightAlignedNumber(number.value, number.width);
    }
    text = BlanksToZeros(std::move(text));
    text += TareLetter(config);
    text += ZeroFilledNumber(config.MagnetDuration, 2);
    text += YesNoLetter(config.ChainSensor);
    text += YesNoLetter(config.ColourEnabled);
    config.ControlUnitConfigString = std::move(text);
}

}  // namespace ortavel
