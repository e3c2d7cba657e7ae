/*
 * Turns a MachineConfig into the remote technician's one-line text and reads such a line back.
 * RemoteConfigText writes each setting in a fixed order through FieldWriter, each under the
 * RemoteWidth of its setting. ApplyRemoteConfigText reads the same order through FieldReader into
 * a copy and assigns the copy only after every field has been read, so a throw leaves the caller's
 * configuration as it was. The magnet field folds two settings into one number on both sides, and
 * the weight multiplier is written last but never read back.
 */
#include "remote/remote_config_text.h"

#include <array>
#include <cstddef>
#include <string>

#include "base/formats.h"
#include "base/numbers.h"
#include "config/machine_config.h"
#include "config/settings_table.h"

namespace ortavel {

namespace {

// The distances the text carries: the first sixteen.
constexpr std::size_t kRemoteDistances = 16;
// The text "set_cfg=" reads, and the weight multiplier "req_cfg" adds.
constexpr std::size_t kAppliedLength = 65;
constexpr std::size_t kSentLength = 66;
// What stands in a field for a value too wide for it.
constexpr char kTooWide = '*';

// Fields in the order of the text, each with its width.
class FieldWriter {
public:
    // Each call appends exactly width characters, so every later field keeps its position in the
    // text.
    void Add(int value, std::size_t width)
    {
        const std::string field = RightAlignedNumber(value, width);
        // If the number does not come back exactly width characters long, stars go in instead:
        // with a width of 1, the value 10 gives two characters, so "*" is written.
        text_ += field.size() == width ? field : std::string(width, kTooWide);
    }
    std::string Text() const { return text_; }

private:
    std::string text_;
};

class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    std::string_view NextText(std::size_t width)
    {
        // Past the end of the text the field is empty, and substr shortens a field that runs over
        // the end. The position still advances, so the fields after it keep their offsets.
        const std::string_view field =
            position_ < text_.size() ? text_.substr(position_, width) : std::string_view();
        position_ += width;
        return field;
    }
    // The field's number, or the value it had when the field is all "*".
    int Next(std::size_t width, int current)
    {
        const std::string_view field = NextText(width);
        // Only a field made entirely of stars keeps the current value; anything else, including a
        // field that is only partly stars, goes to StrToInt.
        return field == std::string(width, kTooWide) ? current : StrToInt(field);
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

// A field of the text is "MagnetActivation + 2 when ThreeStep".
int MagnetStep(const MachineConfig& config)
{
    // For example, MagnetActivation 1 with ThreeStep gives 3, and MagnetActivation 1 without it
    // gives 1.
    return config.MagnetActivation + (config.ThreeStep ? 2 : 0);
}

}  // namespace

std::string RemoteConfigText(const MachineConfig& config)
{
    FieldWriter text;
    text.Add(config.LineCount, settings::kLineCount.RemoteWidth);
    text.Add(config.ExitCount, settings::kExitCount.RemoteWidth);
    text.Add(config.TareDelay, settings::kTareDelay.RemoteWidth);
    text.Add(config.CupCount, settings::kCupCount.RemoteWidth);
    text.Add(config.EncoderZero, settings::kEncoderZero.RemoteWidth);
    text.Add(config.EncoderRightHand ? 1 : 0, settings::kEncoderRightHand.RemoteWidth);
    // The combined magnet value is written under the width of the ThreeStep setting.
    text.Add(MagnetStep(config), settings::kThreeStep.RemoteWidth);
    text.Add(config.SerialPort, settings::kSerialPort.RemoteWidth);
    text.Add(config.AuxSerialPort, settings::kAuxSerialPort.RemoteWidth);
    text.Add(config.MagnetOpening, settings::kMagnetOpening.RemoteWidth);
    for (const int start : config.WeighStart) {
        text.Add(start, settings::kWeighStart.RemoteWidth);
    }
    for (const int end : config.WeighEnd) {
        text.Add(end, settings::kWeighEnd.RemoteWidth);
    }
    for (std::size_t distance = 0; distance < kRemoteDistances; ++distance) {
        text.Add(config.Distance[distance], settings::kDistance.RemoteWidth);
    }
    // A multiplier below 1, such as 0 or a negative value, is sent as 1.
    text.Add(config.WeightMultiplier < 1 ? 1 : config.WeightMultiplier,
             settings::kWeightMultiplier.RemoteWidth);
    return text.Text();
}

void ApplyRemoteConfigText(MachineConfig& config, std::string_view text)
{
    // The length is checked before any field is read, so a text of the wrong length changes
    // nothing.
    if (text.size() != kAppliedLength && text.size() != kSentLength) {
        throw RemoteConfigRefused("configurazione remota di " + std::to_string(text.size()) +
                                  " caratteri: ne servono " + std::to_string(kAppliedLength) +
                                  " o " + std::to_string(kSentLength));
    }
    // Fields are read into a copy, so a ConversionError partway through leaves config untouched.
    MachineConfig read = config;
    FieldReader fields(text);
    const auto next = [&fields](int& value, std::size_t width) {
        value = fields.Next(width, value);
    };
    next(read.LineCount, settings::kLineCount.RemoteWidth);
    next(read.ExitCount, settings::kExitCount.RemoteWidth);
    next(read.TareDelay, settings::kTareDelay.RemoteWidth);
    next(read.CupCount, settings::kCupCount.RemoteWidth);
    next(read.EncoderZero, settings::kEncoderZero.RemoteWidth);
    read.EncoderRightHand = fields.NextText(settings::kEncoderRightHand.RemoteWidth) == "1";
    // Starting from the current combined value lets a "*" field keep both settings. A value above
    // 2 means ThreeStep, with 2 taken off: 3 reads as ThreeStep with activation 1, while 2 reads
    // as activation 2 without ThreeStep.
    int magnetStep = MagnetStep(config);
    next(magnetStep, settings::kThreeStep.RemoteWidth);
    read.ThreeStep = magnetStep > 2;
    read.MagnetActivation = read.ThreeStep ? magnetStep - 2 : magnetStep;
    next(read.SerialPort, settings::kSerialPort.RemoteWidth);
    next(read.AuxSerialPort, settings::kAuxSerialPort.RemoteWidth);
    next(read.MagnetOpening, settings::kMagnetOpening.RemoteWidth);
    for (int& start : read.WeighStart) {
        next(start, settings::kWeighStart.RemoteWidth);
    }
    for (int& end : read.WeighEnd) {
        next(end, settings::kWeighEnd.RemoteWidth);
    }
    for (std::size_t distance = 0; distance < kRemoteDistances; ++distance) {
        next(read.Distance[distance], settings::kDistance.RemoteWidth);
    }
    // This is reached only after every field has been read without a throw.
    config = read;
}

}  // namespace ortavel
