/*
 * Simulates the colour unit's end of the link as a byte-in, byte-out state machine. Receive
 * buffers incoming bytes, cuts them into requests by each code's body length, and passes every
 * whole request to Answer, which updates ColourUnitState or appends a reply to the output buffer.
 * TakeOutput drains that buffer and, while a stream runs, adds at most one stored-data record per
 * call; NextWakeUp tells the caller when the next one is due. All times come from the caller, so
 * time-dependent statuses such as the encoder's position are computed at the time of each request.
 */
#include "colour_unit/colour_unit_model.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "colour_unit/unit_wire.h"

namespace ortavel::sim {
namespace {

// The single byte that follows the code in the reply to every settings request.
constexpr std::uint8_t kAcknowledge = 1;
// DirectVideo accepts only selectors 1 and 2.
constexpr int kDirectChannels = 2;

// The steps of ColourUnitOptions::InitialConfiguration.
constexpr unsigned kEncoderConfigured = 1;
constexpr unsigned kVideoConfigured = 2;
constexpr unsigned kColourConfigured = 4;

// The body length of each request the unit knows; nothing for a code it does not know.
std::optional<std::size_t> BodyLength(std::uint8_t code)
{
    // Any byte that is not a value of the enumeration falls out of the switch and gets nullopt.
    // This one table decides both how Receive frames requests and which bytes Garbage avoids.
    switch (static_cast<ColourCode>(code)) {
        case ColourCode::EncoderStatus:
        case ColourCode::VideoStatus:
        case ColourCode::ColourStatus:
        case ColourCode::StoredData:
        case ColourCode::UnitInfo:
        case ColourCode::Reset:
            return 0;
        case ColourCode::EncoderSettings:
            return kEncoderSettingsSize;
        case ColourCode::VideoSettings:
            return kVideoSettingsSize;
        case ColourCode::ColourWindows:
            return kColourWindowsSize;
        case ColourCode::ColourLevels:
            return kColourLevelsSize;
        case ColourCode::DirectVideo:
        case ColourCode::SyncVideo:
        case ColourCode::SyncVideoSameFruit:
            // The selector of a channel or line.
            return 1;
        case ColourCode::ColourProgram:
            return kColourProgramSize;
    }
    return std::nullopt;
}

bool IsReplyCode(std::uint8_t value)
{
    // Replies start with the request's code, so the known request codes are also the reply codes.
    return BodyLength(value).has_value();
}

std::string WithCode(std::uint8_t code, std::string_view body)
{
    // An empty body gives the code alone, which is how a stored-data request is acknowledged.
    std::string reply(1, static_cast<char>(code));
    reply += body;
    return reply;
}

VideoChannelStatus ChannelStatus(const ColourSettings::Video& settings)
{
    // A channel counts as active only when its format and both resolutions are non-zero. An
    // inactive channel reports zero for its state and frame rate but still echoes its resolution
    // and format.
    const bool active =
        settings.Format != 0 && settings.ResolutionX != 0 && settings.ResolutionY != 0;
    return VideoChannelStatus{static_cast<std::uint8_t>(active ? 1 : 0), settings.ResolutionX,
                              settings.ResolutionY, static_cast<std::uint8_t>(settings.Format),
                              active ? kFrameRate : std::uint8_t{0}};
}

}  // namespace

ColourUnitModel::ColourUnitModel(ColourUnitOptions options, ColourTime now)
    : options_(std::move(options)),
      faults_(options_.InitialFaults),
      random_(options_.Seed),
      encoderSince_(now),
      nextRecordAt_(now)
{
    const ColourSettings defaults;
    // Each bit fills one stage from ColourSettings' defaults: 1 the encoder, 2 video, and 4
    // windows and levels together. So 3 leaves the colour stage unconfigured, and 7 sets up all
    // three.
    if ((options_.InitialConfiguration & kEncoderConfigured) != 0) {
        state_.Encoder = EncoderSettingsOf(defaults);
    }
    if ((options_.InitialConfiguration & kVideoConfigured) != 0) {
        state_.Video = VideoSettingsOf(defaults);
    }
    if ((options_.InitialConfiguration & kColourConfigured) != 0) {
        state_.Windows = ColourWindowsOf(defaults);
        state_.Levels = ColourLevelsOf(defaults);
    }
}

void ColourUnitModel::Receive(std::string_view bytes, ColourTime now)
{
    // An empty read neither ends a stream nor touches the buffer.
    if (bytes.empty()) {
        return;
    }
    state_.StoredDataStreaming = false;
    input_ += bytes;
    while (!input_.empty()) {
        const auto code = static_cast<std::uint8_t>(input_[0]);
        const std::optional<std::size_t> length = BodyLength(code);
        if (!length) {
            // Not a request: skipped, so that the next byte can start one.
            input_.erase(0, 1);
            continue;
        }
        // An incomplete request stays buffered for the next call; for example, a selector request
        // is acted on only once both of its bytes are in.
        if (input_.size() < 1 + *length) {
            return;
        }
        const std::string body = input_.substr(1, *length);
        input_.erase(0, 1 + *length);
        // Recorded before faults apply, so a silenced request, or one that closes the connection,
        // still appears in RequestCodes.
        state_.RequestCodes.push_back(code);
        // The fault is one-shot: it is cleared here, and whatever followed the request in the
        // buffer is discarded unanswered.
        if (faults_.CloseAtRequest == code) {
            faults_.CloseAtRequest.reset();
            closeRequested_ = true;
            input_.clear();
            return;
        }
        Answer(code, body, now);
    }
}

std::string ColourUnitModel::TakeOutput(ColourTime now)
{
    // Sends at most one record per call however late the call is, and schedules the next a full
    // period after this call, so missed periods are not caught up. With a 100 ms period, a record
    // due at 1 000 ms and a call at 1 250 ms, one record goes and the next is due at 1 350 ms.
    if (state_.StoredDataStreaming && now >= nextRecordAt_) {
        // A silenced unit still advances the schedule, so records resume on time once the fault
        // clears.
        if (!faults_.Silent) {
            output_ += faults_.Garbage ? Garbage() : NextStoredRecord();
        }
        nextRecordAt_ = now + options_.RecordPeriod;
    }
    return std::exchange(output_, {});
}

std::optional<ColourTime> ColourUnitModel::NextWakeUp() const
{
    if (!state_.StoredDataStreaming) {
        return std::nullopt;
    }
    return nextRecordAt_;
}

void ColourUnitModel::Disconnected()
{
    // Settings, encoder polls, and the frame, fruit and record counters all survive, so a
    // reconnected workstation finds the unit as it left it.
    input_.clear();
    output_.clear();
    state_.StoredDataStreaming = false;
}

void ColourUnitModel::Answer(std::uint8_t code, std::string_view body, ColourTime now)
{
    // Faults apply per request: Silent drops the reply, and Garbage replaces it with random bytes
    // that contain no code.
    if (faults_.Silent) {
        return;
    }
    if (faults_.Garbage) {
        output_ += Garbage();
        return;
    }
    std::string reply;
    switch (static_cast<ColourCode>(code)) {
        case ColourCode::EncoderStatus:
            // The status is built before the poll is counted, so after new settings the first poll
            // reports synchronisation 0, the second 1, and every later poll 2.
            reply = EncoderStatusBytes(CurrentEncoderStatus(now));
            if (state_.Encoder) {
                ++encoderPolls_;
            }
            break;
        case ColourCode::VideoStatus:
            reply = VideoStatusBytes(CurrentVideoStatus());
            break;
        case ColourCode::ColourStatus:
            reply = ColourStatusBytes(CurrentColourStatus());
            break;
        case ColourCode::EncoderSettings:
            TakeEncoderSettings(ReadEncoderSettings(body), now);
            reply = std::string(1, static_cast<char>(kAcknowledge));
            break;
        case ColourCode::VideoSettings:
            state_.Video = ReadVideoSettings(body);
            reply = std::string(1, static_cast<char>(kAcknowledge));
            break;
        case ColourCode::ColourWindows:
            state_.Windows = ReadColourWindows(body);
            reply = std::string(1, static_cast<char>(kAcknowledge));
            break;
        case ColourCode::ColourLevels:
            state_.Levels = ReadColourLevels(body);
            reply = std::string(1, static_cast<char>(kAcknowledge));
            break;
        case ColourCode::ColourProgram:
            state_.Program = ReadColourProgram(body);
            reply = std::string(1, static_cast<char>(kAcknowledge));
            break;
        case ColourCode::DirectVideo:
            // BodyLength guarantees a one-byte body here. The video helpers build their own code
            // and header, so the common reply at the end is skipped.
            output_ += DirectVideo(static_cast<std::uint8_t>(body[0]));
            return;
        case ColourCode::SyncVideo:
        case ColourCode::SyncVideoSameFruit:
            output_ += SyncVideo(static_cast<std::uint8_t>(body[0]),
                                 code == static_cast<std::uint8_t>(ColourCode::SyncVideoSameFruit));
            return;
        case ColourCode::StoredData:
            // Answered with the code alone; the records then come through TakeOutput, the first
            // one period from now.
            state_.StoredDataStreaming = true;
            nextRecordAt_ = now + options_.RecordPeriod;
            break;
        case ColourCode::UnitInfo:
            reply = UnitInfoBytes(options_.FirstInfoLine, options_.SecondInfoLine);
            break;
        case ColourCode::Reset:
            // Ends a stream (any request does) and is not answered.
            return;
    }
    output_ += WithCode(code, reply);
}

void ColourUnitModel::TakeEncoderSettings(const EncoderSettings& settings, ColourTime now)
{
    // The same settings again leave the running encoder alone: the workstation sends them
    // repeatedly while it waits for the status to show them, and restarting the
    // synchronisation each time would keep it from ever completing.
    if (state_.Encoder != settings) {
        encoderSince_ = now;
        encoderPolls_ = 0;
    }
    state_.Encoder = settings;
}

EncoderStatus ColourUnitModel::CurrentEncoderStatus(ColourTime now) const
{
    if (!state_.Encoder) {
        return {};
    }
    const EncoderSettings& settings = *state_.Encoder;
    // Zero divisors are guarded: with no cups per encoder or no steps, the matching step fields
    // stay zero.
    const int stepsPerCup =
        settings.CupsPerEncoder == 0 ? 0 : settings.Steps / settings.CupsPerEncoder;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - encoderSince_).count();
    // Counts steps since the settings last changed. Steps 1000 and CupsPerEncoder 4 give 250 steps
    // per cup; at 2 cups per second after 1 500 ms that is 1500 * 2 * 250 / 1000 = 750 steps. With
    // ZeroDelay 100, the absolute step is then 850, the cup step 0 and the cup number 3.
    const long long steps = elapsed * options_.CupsPerSecond * stepsPerCup / 1000;
    EncoderStatus status;
    status.Configured = 1;
    status.Synchronisation = static_cast<std::uint8_t>(std::min(encoderPolls_, 2));
    status.StepsPerCup = static_cast<std::uint16_t>(stepsPerCup);
    if (settings.Steps != 0) {
        status.AbsoluteStep =
            static_cast<std::uint16_t>((settings.ZeroDelay + steps) % settings.Steps);
    }
    if (stepsPerCup != 0) {
        status.CupStep = static_cast<std::uint16_t>(steps % stepsPerCup);
        // Wraps at 65536 to fit the 16-bit field.
        status.CupNumber = static_cast<std::uint16_t>((steps / stepsPerCup) % 65536);
    }
    return status;
}

VideoStatus ColourUnitModel::CurrentVideoStatus() const
{
    // Before video settings arrive, every field is zero, including the configured flag.
    if (!state_.Video) {
        return {};
    }
    return VideoStatus{
        1, {ChannelStatus(state_.Video->Channels[0]), ChannelStatus(state_.Video->Channels[1])}};
}

ColourStatus ColourUnitModel::CurrentColourStatus() const
{
    ColourStatus status;
    // Needs both windows and levels; either one alone leaves the stage unconfigured.
    status.Configured = state_.Windows && state_.Levels ? 1 : 0;
    // A program is kept whenever it comes, but it only grades once the colour stage is set up:
    // until then the unit reports none, as the workstation's configuration steps expect.
    status.Program = status.Configured != 0 && state_.Program ? state_.Program->Slot : 0;
    return status;
}

ColourWindows ColourUnitModel::WindowsInUse() const
{
    // Direct frames are drawn even before any windows arrive, using the defaults' windows.
    return state_.Windows ? *state_.Windows : ColourWindowsOf(ColourSettings{});
}

std::string ColourUnitModel::DirectVideo(std::uint8_t selector)
{
    if (selector < 1 || selector > kDirectChannels) {
        // No such channel: nothing is sent, as for any request the unit cannot serve.
        return {};
    }
    const int channel = selector - 1;
    const ColourWindows windows = WindowsInUse();
    // Stored before drawing, so a test can check the frame against the exact blobs that were used.
    state_.DirectBlobs[static_cast<std::size_t>(channel)] =
        DirectFrameBlobs(channel, windows, options_.WindowPlacement);
    // framesSent_ counts direct and synchronised frames together, so each frame gets its own noise
    // seed whatever kind came before it.
    std::string frame =
        DirectFrame(channel, windows, options_.WindowPlacement, options_.Seed + framesSent_++);
    if (faults_.OversizedFrame) {
        // The frame is zero-padded from its 324 900 bytes, and the header announces the padded
        // size.
        frame.resize(kOversizedFrameBytes, '\0');
    }
    return WithCode(static_cast<std::uint8_t>(ColourCode::DirectVideo),
                    DirectVideoHeaderBytes(static_cast<std::uint32_t>(frame.size()))) +
           frame;
}

std::string ColourUnitModel::SyncVideo(std::uint8_t selector, bool sameFruit)
{
    if (selector < 1 || selector > kColourLines) {
        return {};
    }
    const auto line = static_cast<std::size_t>(selector - 1);
    // A plain request always takes a new fruit. The same-fruit request reuses the line's current
    // fruit and takes a new one only when the line has none yet.
    if (!sameFruit || fruitNumbers_[line] == 0) {
        ++fruitNumbers_[line];
    }
    // Mixes the options' seed, the line and the fruit number in 32-bit arithmetic, wrapping modulo
    // 2^32, so each line and fruit number gets its own seed.
    const std::uint32_t fruitSeed = options_.Seed * 2654435761U +
                                    static_cast<std::uint32_t>(line) * 104729U +
                                    fruitNumbers_[line];
    state_.SyncBlobs[line] = SyncFrameBlobs(static_cast<int>(line), fruitSeed);
    // Counted in bytes: the two images, then the two histograms.
    SyncVideoHeader header;
    header.ElementSize = 1;
    header.Width = kSyncImageWidth;
    header.Height = kSyncImageHeight;
    header.FirstCount = 2 * kSyncImageBytes;
    header.SecondCount = 2 * kHistogramBytes;
    // The reply code echoes which of the two requests it answers.
    const std::uint8_t code = static_cast<std::uint8_t>(sameFruit ? ColourCode::SyncVideoSameFruit
                                                                  : ColourCode::SyncVideo);
    return WithCode(code, SyncVideoHeaderBytes(header)) +
           SyncFramePayload(state_.SyncBlobs[line], options_.Seed + framesSent_++);
}

// One fruit per record; in turn one line of every four is empty (no fruit under its camera),
// so that every line is seen both with a measurement and without one.
std::string ColourUnitModel::NextStoredRecord()
{
    StoredDataRecord record;
    for (std::size_t line = 0; line < record.Lines.size(); ++line) {
        if ((recordsSent_ + line) % 4 == 0) {
            continue;
        }
        // Draws come in this fixed order from random_, which Garbage also uses, so garbage replies
        // change the records that follow them.
        const auto draw = [this](int low, int high) {
            return static_cast<std::uint16_t>(
                std::uniform_int_distribution<int>(low, high)(random_));
        };
        StoredLineData& data = record.Lines[line];
        data.PixelCount = draw(800, 3000);
        data.ColourIndex = draw(200, 250);
        data.SurfaceCoverage = draw(0, 100);
        data.SurfaceIndex = draw(180, 250);
        data.Diameter = draw(55, 85);
        data.Class = static_cast<std::uint8_t>(draw(0, 3));
    }
    ++recordsSent_;
    return StoredRecordBytes(record);
}

std::string ColourUnitModel::Garbage()
{
    std::string bytes;
    // Sends 1..32 bytes, redrawing each one until it is not a known code, so no garbage byte
    // equals a reply code.
    const int count = std::uniform_int_distribution<int>(1, 32)(random_);
    std::uniform_int_distribution<int> value(0, 255);
    while (static_cast<int>(bytes.size()) < count) {
        const auto candidate = static_cast<std::uint8_t>(value(random_));
        if (!IsReplyCode(candidate)) {
            bytes.push_back(static_cast<char>(candidate));
        }
    }
    return bytes;
}

}  // namespace ortavel::sim
