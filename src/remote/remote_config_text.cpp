#include "remote/remote_config_text.h"

#include <array>
#include <cstddef>
#include <string>

#include "base/formats.h"
#include "base/numbers.h"
#include "config/machine_config.h"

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
    void Add(int value, std::size_t width)
    {
        const std::string field = RightAlignedNumber(value, width);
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
        const std::string_view field =
            position_ < text_.size() ? text_.substr(position_, width) : std::string_view();
        position_ += width;
        return field;
    }
    // The field's number, or the value it had when the field is all "*".
    int Next(std::size_t width, int current)
    {
        const std::string_view field = NextText(width);
        return field == std::string(width, kTooWide) ? current : StrToInt(field);
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

// A field of the text is "MagnetActivation + 2 when ThreeStep".
int MagnetStep(const MachineConfig& config)
{
    return config.MagnetActivation + (config.ThreeStep ? 2 : 0);
}

}  // namespace

std::string RemoteConfigText(const MachineConfig& config)
{
    FieldWriter text;
    text.Add(config.LineCount, 1);
    text.Add(config.ExitCount, 2);
    text.Add(config.TareDelay, 3);
    text.Add(config.CupCount, 3);
    text.Add(config.EncoderZero, 2);
    text.Add(config.EncoderRightHand ? 1 : 0, 1);
    text.Add(MagnetStep(config), 1);
    text.Add(config.SerialPort, 1);
    text.Add(config.AuxSerialPort, 1);
    text.Add(config.MagnetOpening, 2);
    for (const int start : config.WeighStart) {
        text.Add(start, 2);
    }
    for (const int end : config.WeighEnd) {
        text.Add(end, 2);
    }
    for (std::size_t distance = 0; distance < kRemoteDistances; ++distance) {
        text.Add(config.Distance[distance], 2);
    }
    text.Add(config.WeightMultiplier < 1 ? 1 : config.WeightMultiplier, 1);
    return text.Text();
}

void ApplyRemoteConfigText(MachineConfig& config, std::string_view text)
{
    if (text.size() != kAppliedLength && text.size() != kSentLength) {
        throw RemoteConfigRefused("configurazione remota di " + std::to_string(text.size()) +
                                  " caratteri: ne servono " + std::to_string(kAppliedLength) +
                                  " o " + std::to_string(kSentLength));
    }
    MachineConfig read = config;
    FieldReader fields(text);
    const auto next = [&fields](int& value, std::size_t width) {
        value = fields.Next(width, value);
    };
    next(read.LineCount, 1);
    next(read.ExitCount, 2);
    next(read.TareDelay, 3);
    next(read.CupCount, 3);
    next(read.EncoderZero, 2);
    read.EncoderRightHand = fields.NextText(1) == "1";
    int magnetStep = MagnetStep(config);
    next(magnetStep, 1);
    read.ThreeStep = magnetStep > 2;
    read.MagnetActivation = read.ThreeStep ? magnetStep - 2 : magnetStep;
    next(read.SerialPort, 1);
    next(read.AuxSerialPort, 1);
    next(read.MagnetOpening, 2);
    for (int& start : read.WeighStart) {
        next(start, 2);
    }
    for (int& end : read.WeighEnd) {
        next(end, 2);
    }
    for (std::size_t distance = 0; distance < kRemoteDistances; ++distance) {
        next(read.Distance[distance], 2);
    }
    config = read;
}

}  // namespace ortavel
