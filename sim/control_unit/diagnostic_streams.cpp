#include "control_unit/diagnostic_streams.h"

#include <algorithm>
#include <cstddef>

#include "control_unit/reply_lines.h"
#include "control_unit/weighing_readings.h"

namespace ortavel::sim {
namespace {

// A trace holds 101 samples: a cup passing over the cell rises from the empty reading to the
// weight of the cup and its fruit, stays there, and falls back. The flat top is where the line
// weighs, a little wider than its window so that the window sits on steady readings.
constexpr int kTraceSamples = 101;
constexpr int kRampSamples = 10;
constexpr int kWindowMargin = 2;
constexpr int kLightestFruit = 60;
constexpr int kHeaviestFruit = 350;

// Sample indices, each range from its start up to (not including) its end.
struct TraceShape {
    int RiseStart;
    int PlateauStart;
    int PlateauEnd;
    int FallEnd;
};

// Where the cup shows when the installation gives the line no window.
constexpr TraceShape kMiddleShape{20, 30, 70, 80};

// Keys of StableValue beside the cup numbers (1..999) and the line tare (0).
constexpr int kTrueFactorKey = 1000;
constexpr int kStartingFactorKey = 1001;
constexpr int kLowestTrueFactor = 720;
constexpr int kHighestTrueFactor = 1080;
constexpr int kLowestStartingFactor = 900;
constexpr int kHighestStartingFactor = 1000;

constexpr int kEncoderSteps = 1000;
constexpr int kRevolutionsModulus = 1000;
// About one revolution in this many loses a few steps.
constexpr int kEncoderErrorOdds = 40;
constexpr int kLargestEncoderError = 12;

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

TraceShape ShapeFor(const Installation& installation, int line)
{
    const int start = installation.WeighStart[static_cast<std::size_t>(line - 1)];
    const int end = installation.WeighEnd[static_cast<std::size_t>(line - 1)];
    if (start < 1 || end <= start) {
        return kMiddleShape;
    }
    // Sample position p is index p - 1.
    const int plateauStart = std::max(start - 1 - kWindowMargin, 0);
    const int plateauEnd = std::min(end + kWindowMargin, kTraceSamples);
    return {std::max(plateauStart - kRampSamples, 0), plateauStart, plateauEnd,
            std::min(plateauEnd + kRampSamples, kTraceSamples)};
}

int TraceLevel(const TraceShape& shape, int index, int weight)
{
    if (index >= shape.RiseStart && index < shape.PlateauStart) {
        return weight * (index - shape.RiseStart) / (shape.PlateauStart - shape.RiseStart);
    }
    if (index >= shape.PlateauStart && index < shape.PlateauEnd) {
        return weight;
    }
    if (index >= shape.PlateauEnd && index < shape.FallEnd) {
        return weight * (shape.FallEnd - index) / (shape.FallEnd - shape.PlateauEnd);
    }
    return 0;
}

// Each pass halves what the factor is off by, and the last step lands on the target.
int StepTowards(int factor, int target)
{
    const int step = (target - factor) / 2;
    return step == 0 ? target : factor + step;
}

}  // namespace

int TrueLineFactor(std::uint32_t seed, int line)
{
    return StableValue(seed, line, kTrueFactorKey, kLowestTrueFactor, kHighestTrueFactor);
}

void DiagnosticStreams::Start(TestKind kind, SimulatorTime now)
{
    running_ = kind;
    nextFrame_ = now + period_;
    sequence_ = 0;
    calibration_ = {};
    encoderErrors_ = {};
}

void DiagnosticStreams::StartTrace(int line, SimulatorTime now)
{
    Start(TestKind::Trace, now);
    traceLine_ = line;
}

void DiagnosticStreams::StartLineCalibration(int sampleWeight, SimulatorTime now)
{
    Start(TestKind::LineCalibration, now);
    sampleWeight_ = sampleWeight;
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
    const int weight =
        CupTare(seed_, traceLine_, cup) + random_.Between(kLightestFruit, kHeaviestFruit);
    const TraceShape shape = ShapeFor(installation, traceLine_);
    std::array<int, kTraceSamples> samples{};
    for (int index = 0; index < kTraceSamples; ++index) {
        samples[static_cast<std::size_t>(index)] =
            TraceLevel(shape, index, weight) + random_.Between(0, 3);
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

int DiagnosticStreams::StartingFactor(const Installation& installation, int line) const
{
    const int installed = installation.LineFactor[static_cast<std::size_t>(line - 1)];
    return installed > 0 ? installed
                         : StableValue(seed_, line, kStartingFactorKey, kLowestStartingFactor,
                                       kHighestStartingFactor);
}

std::string DiagnosticStreams::LineCalibrationFrame(const Installation& installation)
{
    // Each pass weighs the sample with the line's present factor, then moves the factor
    // towards the one that weighs true.
    const int line = FrameLine(installation);
    CalibrationLine& calibration = calibration_[static_cast<std::size_t>(line - 1)];
    if (calibration.Passes == 0) {
        calibration.Factor = StartingFactor(installation, line);
    }
    ++calibration.Passes;
    const int trueFactor = TrueLineFactor(seed_, line);
    const long long weighed =
        (static_cast<long long>(sampleWeight_) * calibration.Factor + trueFactor / 2) / trueFactor;
    std::string frame = MarkerOf(TestKind::LineCalibration) + LineDigit(line) +
                        NumberField(calibration.Passes, 4) + NumberField(calibration.Factor, 4) +
                        NumberField(weighed + random_.Between(-1, 1), 4) + '\r';
    calibration.Factor = StepTowards(calibration.Factor, trueFactor);
    return frame;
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
    if (random_.Between(1, kEncoderErrorOdds) == 1) {
        // The newest error comes first and pushes the oldest out.
        std::copy_backward(encoderErrors_.begin(), encoderErrors_.end() - 1, encoderErrors_.end());
        encoderErrors_.front() = random_.Between(1, kLargestEncoderError);
    }
    for (const int errors : encoderErrors_) {
        frame += NumberField(errors, 4);
    }
    return frame + '\r';
}

}  // namespace ortavel::sim
