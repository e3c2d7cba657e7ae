#include "control_unit/diagnostic_streams.h"

#include <algorithm>
#include <cstddef>

#include "control_unit/reply_lines.h"
#include "control_unit/weighing_readings.h"

namespace ortavel::sim {
namespace {

// A trace holds 101 samples: a cup passing over the cell rises from the empty reading to the
// fruit's weight, stays there, and falls back.
constexpr int kTraceSamples = 101;
constexpr int kRiseStart = 20;
constexpr int kPlateauStart = 30;
constexpr int kPlateauEnd = 70;
constexpr int kFallEnd = 80;
constexpr int kCalibrationWeight = 500;
constexpr int kEncoderSteps = 1000;
constexpr int kEncoderErrorCounts = 5;
constexpr int kRevolutionsModulus = 1000;

char MarkerOf(TestKind kind)
{
    switch (kind) {
        case TestKind::Trace:
            return 'O';
        case TestKind::EmptyCups:
            return 'N';
        case TestKind::LineCalibration:
            return 'P';
        case TestKind::StoredNet:
            return 'S';
        case TestKind::Encoder:
            return 'T';
        case TestKind::None:
            break;
    }
    return '\0';
}

std::string LineDigit(int line)
{
    return std::string(1, static_cast<char>('0' + line));
}

}  // namespace

void DiagnosticStreams::Start(TestKind kind, SimulatorTime now)
{
    running_ = kind;
    nextFrame_ = now + period_;
    sequence_ = 0;
    passes_ = {};
}

std::optional<SimulatorTime> DiagnosticStreams::NextFrameTime() const
{
    if (running_ == TestKind::None) {
        return std::nullopt;
    }
    return nextFrame_;
}

std::optional<std::string> DiagnosticStreams::TakeFrame(SimulatorTime now,
                                                        const Installation& installation)
{
    if (running_ == TestKind::None || nextFrame_ > now) {
        return std::nullopt;
    }
    // A unit that was kept from sending for a while resumes on its own rhythm, not with a
    // burst of every frame it missed.
    while (nextFrame_ <= now) {
        nextFrame_ += period_;
    }
    std::string frame = Frame(installation);
    ++sequence_;
    return frame;
}

std::string DiagnosticStreams::Frame(const Installation& installation)
{
    switch (running_) {
        case TestKind::Trace:
            return TraceFrame(installation);
        case TestKind::EmptyCups:
            return EmptyCupsFrame(installation);
        case TestKind::LineCalibration:
            return LineCalibrationFrame(installation);
        case TestKind::StoredNet:
            return StoredNetFrame(installation);
        case TestKind::Encoder:
            return EncoderFrame();
        case TestKind::None:
            break;
    }
    return {};
}

int DiagnosticStreams::FrameLine(const Installation& installation) const
{
    return sequence_ % installation.LineCount + 1;
}

int DiagnosticStreams::FrameCup(const Installation& installation) const
{
    return sequence_ / installation.LineCount % installation.CupCount + 1;
}

std::string DiagnosticStreams::TraceFrame(const Installation& installation)
{
    const int cup = sequence_ % installation.CupCount + 1;
    const int weight = random_.Between(60, 350);
    std::array<int, kTraceSamples> samples{};
    for (int index = 0; index < kTraceSamples; ++index) {
        int level = 0;
        if (index >= kRiseStart && index < kPlateauStart) {
            level = weight * (index - kRiseStart) / (kPlateauStart - kRiseStart);
        } else if (index >= kPlateauStart && index < kPlateauEnd) {
            level = weight;
        } else if (index >= kPlateauEnd && index < kFallEnd) {
            level = weight * (kFallEnd - index) / (kFallEnd - kPlateauEnd);
        }
        samples[static_cast<std::size_t>(index)] = level + random_.Between(0, 3);
    }
    const auto [lowest, highest] = std::minmax_element(samples.begin(), samples.end());
    std::string frame = std::string(1, MarkerOf(TestKind::Trace)) + NumberField(cup, 4) +
                        NumberField(*lowest, 4) + NumberField(*highest, 4);
    for (const int sample : samples) {
        frame += NumberField(sample, 4);
    }
    return frame + '\r';
}

std::string DiagnosticStreams::EmptyCupsFrame(const Installation& installation)
{
    // An empty cup weighs a few grams either side of its tare; the sign leads the value.
    const int deviation = random_.Between(-3, 3);
    return MarkerOf(TestKind::EmptyCups) + LineDigit(FrameLine(installation)) +
           NumberField(FrameCup(installation), 4) + (deviation < 0 ? "-" : "+") +
           NumberField(deviation < 0 ? -deviation : deviation, 4) + '\r';
}

std::string DiagnosticStreams::LineCalibrationFrame(const Installation& installation)
{
    const int line = FrameLine(installation);
    int& passes = passes_[static_cast<std::size_t>(line - 1)];
    ++passes;
    return MarkerOf(TestKind::LineCalibration) + LineDigit(line) + NumberField(passes, 4) +
           NumberField(installation.LineFactor[static_cast<std::size_t>(line - 1)], 4) +
           NumberField(kCalibrationWeight + random_.Between(-3, 3), 4) + '\r';
}

std::string DiagnosticStreams::StoredNetFrame(const Installation& installation)
{
    const int line = FrameLine(installation);
    const int cup = FrameCup(installation);
    return MarkerOf(TestKind::StoredNet) + LineDigit(line) + NumberField(cup, 4) +
           NumberField(CupTare(seed_, line, cup), 4) + NumberField(random_.Between(40, 400), 4) +
           NumberField(random_.Between(0, 3), 4) + '\r';
}

std::string DiagnosticStreams::EncoderFrame()
{
    std::string frame = MarkerOf(TestKind::Encoder) +
                        NumberField(sequence_ % kRevolutionsModulus, 3) +
                        NumberField(kEncoderSteps + random_.Between(-1, 1), 4);
    for (int count = 0; count < kEncoderErrorCounts; ++count) {
        frame += NumberField(0, 4);
    }
    return frame + '\r';
}

}  // namespace ortavel::sim
