// What the main thread asks of the colour unit's link. `Colore4L` is the one implementation
// with a connection; the main-thread parts and their tests see only this, so a test can stand
// a scripted link in for the thread and the socket. No operation blocks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "colour/colour_records.h"

namespace ortavel {

// The buffer a video frame is received into: room for the largest frame.
inline constexpr std::size_t kColourFrameBufferSize = 500'000;

// A video frame the link has finished receiving. The link receives into a buffer of its own
// and hands the frame over only once it is whole, so a view reads it while the next frame
// arrives.
struct ColourFrame {
    // kColourFrameBufferSize bytes: the payload from the start, then what earlier frames left.
    std::vector<std::uint8_t> Bytes;
    // How many bytes of Bytes this frame's payload filled.
    std::size_t Length = 0;
    // The header a synchronised frame came with; zeros for a direct frame.
    SyncVideoHeader SyncHeader;

    // The payload alone: a view must not take what an earlier frame left for part of this one.
    std::span<const std::uint8_t> Payload() const
    {
        return std::span(Bytes).first(std::min(Length, Bytes.size()));
    }
};

// LinkStatus: a settings request waits for its acknowledge.
inline constexpr int kColourStatusUpdating = 99;
// Added to LinkStatus when the unit cannot be reached (off or not on the network)...
inline constexpr int kColourUnitUnreachable = 256;
// ...or when it is reached but its colour software does not answer.
inline constexpr int kColourSoftwareNotRunning = 512;

// The main thread's copies of the unit's last status replies, taken from the link every
// supervision pass while it is connected; the status views show these.
struct ColourUnitReplies {
    EncoderStatus Encoder;
    VideoStatus Video;
    ColourStatus Colour;
};

class ColourLink {
public:
    virtual ~ColourLink() = default;

    // True while the connection is up (then the unit counts as reachable and its software as
    // running); otherwise sets notConnected to 1 and returns false.
    virtual bool IsConnected(int& notConnected) = 0;
    // 99 while settings wait; else the configured steps the unit last reported (1 encoder,
    // 2 video, 4 colour, 8 a program loaded), 0 until a fresh colour status; plus 256 when the
    // unit is unreachable or else 512 when its software is not running.
    virtual int LinkStatus() = 0;
    virtual void SetStatusPeriod(int seconds) = 0;

    virtual void SendEncoderSettings(const EncoderSettings& record) = 0;
    virtual void SendVideoSettings(const VideoSettings& record) = 0;
    virtual void SendColourWindows(const ColourWindows& record) = 0;
    virtual void SendColourLevels(const ColourLevels& record) = 0;
    // The record as given, its slot replaced by this one.
    virtual void SendColourProgram(std::uint16_t slot, const ColourProgram& record) = 0;

    // A video frame of the channel or line, for TakeFrame once it is whole. A payload longer
    // than kColourFrameBufferSize is received and thrown away: no frame comes of it.
    virtual void RequestDirectVideo(int channel) = 0;
    virtual void RequestSyncVideo(int line) = 0;
    virtual void RequestSyncVideoSameFruit(int line) = 0;
    virtual void StartStoredData() = 0;
    // Ends any stream, forgets the pending queries and sends the unit a reset.
    virtual void ResetLink() = 0;

    virtual EncoderStatus GetEncoderStatus() = 0;
    virtual VideoStatus GetVideoStatus() = 0;
    virtual ColourStatus GetColourStatus() = 0;
    virtual UnitInfo GetUnitInfo() = 0;
    virtual StoredDataRecord GetStoredRecord() = 0;

    // Once after a frame became whole: swaps it into `frame` and returns true; the link keeps
    // the caller's old buffer to receive a later frame into. Otherwise false, `frame` as it
    // was. A frame not taken before the next one is whole is replaced by it.
    virtual bool TakeFrame(ColourFrame& frame) = 0;
    // One-shot flag: true once after a stored record arrived.
    virtual bool TakeStoredRecordFresh() = 0;
    // How many times the unit took a connection but never said what it is: the link gave
    // that connection up and made it again.
    virtual int InformationTimeOuts() = 0;
};

// How the colour system makes its link: the program makes the real one, tests a fake.
class ColourLinkMaker {
public:
    // Makes the running link (resumed and opened) to the unit's address and port; null: the
    // program runs without the link.
    virtual std::unique_ptr<ColourLink> MakeLink(const std::string& address, int port) = 0;

protected:
    ~ColourLinkMaker() = default;
};

}  // namespace ortavel
