// The simulated colour unit's colour software, with no socket and no clock of its own: it takes
// the bytes of the workstation's requests with the time they arrived and gives back what it
// sends. It holds the last settings of each kind and answers the status queries from them, so
// the workstation sees it configured step by step: encoder, video, colour (windows and levels),
// then a program.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "colour/colour_records.h"
#include "colour_unit/colour_images.h"
#include "colour_unit/colour_unit_options.h"

namespace ortavel::sim {

// The frame rate every active channel reports.
inline constexpr std::uint8_t kFrameRate = 25;
// What an oversized direct frame announces and sends: more than the workstation's buffer.
inline constexpr std::uint32_t kOversizedFrameBytes = 600'000;

// What the unit has received and shown, for tests and the tool.
struct ColourUnitState {
    std::optional<EncoderSettings> Encoder;
    std::optional<VideoSettings> Video;
    std::optional<ColourWindows> Windows;
    std::optional<ColourLevels> Levels;
    std::optional<ColourProgram> Program;
    bool StoredDataStreaming = false;
    // The code of every request received, in order.
    std::vector<std::uint8_t> RequestCodes;
    // The blobs of the last direct frame of each channel and of the last synchronised frame of
    // each line.
    std::array<std::array<Blob, 2>, 2> DirectBlobs{};
    std::array<std::array<Blob, 2>, kColourLines> SyncBlobs{};
};

class ColourUnitModel {
public:
    ColourUnitModel(ColourUnitOptions options, ColourTime now);

    // Requests may arrive in pieces; each is acted on once it is whole. Any byte that arrives
    // while stored data streams ends the stream before it is read as a request.
    void Receive(std::string_view bytes, ColourTime now);
    // The replies so far and the stored-data records due by now.
    std::string TakeOutput(ColourTime now);
    // When the next stored-data record is due, if one is.
    std::optional<ColourTime> NextWakeUp() const;
    // The connection went: a request in pieces is dropped and the stream ends; the settings stay.
    void Disconnected();
    // Once after a request that is to close the connection (ColourFaults::CloseAtRequest).
    bool TakeCloseRequest() { return std::exchange(closeRequested_, false); }

    void SetFaults(const ColourFaults& faults) { faults_ = faults; }
    const ColourFaults& Faults() const { return faults_; }
    const ColourUnitState& State() const { return state_; }

private:
    void Answer(std::uint8_t code, std::string_view body, ColourTime now);
    void TakeEncoderSettings(const EncoderSettings& settings, ColourTime now);
    EncoderStatus CurrentEncoderStatus(ColourTime now) const;
    VideoStatus CurrentVideoStatus() const;
    ColourStatus CurrentColourStatus() const;
    ColourWindows WindowsInUse() const;
    std::string DirectVideo(std::uint8_t selector);
    std::string SyncVideo(std::uint8_t selector, bool sameFruit);
    std::string NextStoredRecord();
    std::string Garbage();

    ColourUnitOptions options_;
    ColourFaults faults_;
    ColourUnitState state_;
    std::string input_;
    std::string output_;
    std::mt19937 random_;
    ColourTime encoderSince_;
    int encoderPolls_ = 0;
    std::uint32_t framesSent_ = 0;
    std::array<std::uint32_t, kColourLines> fruitNumbers_{};
    ColourTime nextRecordAt_;
    std::uint32_t recordsSent_ = 0;
    bool closeRequested_ = false;
};

}  // namespace ortavel::sim
