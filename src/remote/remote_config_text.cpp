#include "remote/remote_config_text.h"

#include <array>
#include <cstddef>

#include "base/formats.h"
#include "base/numbers.h"
#include "config/machine_config.h"

namespace ortavel {

namespace {

// The distances the text carries: the first sixteen.
constexpr std::size_t kRemoteDistances = 16;

// Fields in the order of the text, each with its width.
class FieldWriter {
public:
    void Add(int value, std::size_t width) { text_ += RightAlignedNumber(value, width); }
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
    int Next(std::size_t width) { return StrToInt(NextText(width)); }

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
    FieldReader fields(text);
    config.LineCount = fields.Next(1);
    config.ExitCount = fields.Next(2);
    config.TareDelay = fields.Next(3);
    config.CupCount = fields.Next(3);
    config.EncoderZero = fields.Next(2);
    config.EncoderRightHand = fields.NextText(1) == "1";
    const int magnetStep = fields.Next(1);
    config.ThreeStep = magnetStep > 2;
    config.MagnetActivation = config.ThreeStep ? magnetStep - 2 : magnetStep;
    config.SerialPort = fields.Next(1);
    config.AuxSerialPort = fields.Next(1);
    config.MagnetOpening = fields.Next(2);
    for (int& start : config.WeighStart) {
        start = fields.Next(2);
    }
    for (int& end : config.WeighEnd) {
        end = fields.Next(2);
    }
    for (std::size_t distance = 0; distance < kRemoteDistances; ++distance) {
        config.Distance[distance] = fields.Next(2);
    }
}

}  // namespace ortavel
