// The result frames the unit streams, one per period, while a diagnostic test runs: from its
// start command until ESC. Each frame starts with the test's marker letter and ends with a
// carriage return.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "control_unit/installation.h"
#include "control_unit/simulator_options.h"
#include "control_unit/simulator_random.h"

namespace ortavel::sim {

enum class TestKind { None, Trace, EmptyCups, LineCalibration, StoredNet, Encoder };

class DiagnosticStreams {
public:
    // The cup tares of the frames follow the seed as everywhere else; the frames' own chance
    // is drawn from a sequence of their own, so running a test does not change the fruit.
    DiagnosticStreams(std::uint32_t seed, std::chrono::milliseconds period)
        : random_(seed + 2), seed_(seed), period_(period)
    {
    }

    // The first frame follows one period after the start, so that it never runs into the
    // echo or the reply of the start command. Every start begins the test afresh.
    void Start(TestKind kind, SimulatorTime now);
    // A trace of the cups passing over one weighing line (1..4).
    void StartTrace(int line, SimulatorTime now);
    // A calibration of every line with a sample of that many grams.
    void StartLineCalibration(int sampleWeight, SimulatorTime now);
    void Stop() { running_ = TestKind::None; }
    TestKind Running() const { return running_; }

    // When the next frame is due; nullopt while no test runs.
    std::optional<SimulatorTime> NextFrameTime() const;
    // The frame due at now, if one is; the schedule moves on by one period either way. When
    // the line is still busy with earlier output the caller drops the frame, so a slow line
    // never piles frames up.
    std::optional<std::string> TakeFrame(SimulatorTime now, const Installation& installation);

private:
    std::string Frame(const Installation& installation);
    std::string TraceFrame(const Installation& installation);
    std::string EmptyCupsFrame(const Installation& installation);
    std::string LineCalibrationFrame(const Installation& installation);
    std::string StoredNetFrame(const Installation& installation);
    std::string EncoderFrame();
    int FrameLine(const Installation& installation) const;
    int FrameCup(const Installation& installation) const;
    int StartingFactor(const Installation& installation, int line) const;

    // Where a line stands in a calibration: the factor it weighs the next pass with.
    struct CalibrationLine {
        int Passes = 0;
        int Factor = 0;
    };

    SimulatorRandom random_;
    std::uint32_t seed_;
    std::chrono::milliseconds period_;
    TestKind running_ = TestKind::None;
    SimulatorTime nextFrame_{};
    int sequence_ = 0;
    int traceLine_ = 1;
    int sampleWeight_ = 0;
    std::array<CalibrationLine, 4> calibration_{};
    // The encoder's latest error counts, the most recent first.
    std::array<int, 5> encoderErrors_{};
};

// The factor that makes a line weigh true (720..1080): a calibration converges to it.
int TrueLineFactor(std::uint32_t seed, int line);

}  // namespace ortavel::sim
