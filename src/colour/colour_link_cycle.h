// The colour link's cycle and state without its thread: what the link sends and when, how it
// reads the unit's replies, and the operations the main thread calls. Colore4L runs Step and
// Await one after the other on its thread and calls every operation and Step under its one
// lock; tests drive it over a scripted unit on a virtual clock.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "colour/colour_link.h"
#include "colour/colour_link_connection.h"
#include "colour/colour_link_socket.h"
#include "colour/colour_records.h"
#include "link/link_clock.h"

namespace ortavel {

class ColourLinkCycle : public ColourLink {
public:
    // A reply wait counts down in tenths of a second; this many of them wait without end.
    static constexpr int kWaitWithoutEnd = 2000;
    static constexpr std::chrono::milliseconds kWaitTick{100};
    static constexpr std::chrono::seconds kStatusTick{1};
    // The most the link reads at once; the chunk size of a stream's payload.
    static constexpr std::size_t kChunkSize = 8192;
    // A stream's selector travels as one byte, index + 1.
    static constexpr int kHighestStreamIndex = 254;
    // A reply being drained when its wait ran out is drained until nothing has come for this
    // long, so its last bytes are not read as the next reply.
    static constexpr std::chrono::milliseconds kQuietGap{100};

    ColourLinkCycle(ColourSocket& socket, const LinkClock& clock);

    void Open();
    void Close();

    // One cycle: the ticks, the connection, then a send or a receive.
    void Step();
    // What to wait for before the next cycle.
    ColourWait NextWait() const;

    bool IsConnected(int& notConnected) override;
    int LinkStatus() override;
    void SetStatusPeriod(int seconds) override;
    void SendEncoderSettings(const EncoderSettings& record) override;
    void SendVideoSettings(const VideoSettings& record) override;
    void SendColourWindows(const ColourWindows& record) override;
    void SendColourLevels(const ColourLevels& record) override;
    void SendColourProgram(std::uint16_t slot, const ColourProgram& record) override;
    void RequestDirectVideo(int channel) override;
    void RequestSyncVideo(int line) override;
    void RequestSyncVideoSameFruit(int line) override;
    void StartStoredData() override;
    void ResetLink() override;
    EncoderStatus GetEncoderStatus() override { return encoderStatus_; }
    VideoStatus GetVideoStatus() override { return videoStatus_; }
    ColourStatus GetColourStatus() override { return colourStatus_; }
    UnitInfo GetUnitInfo() override { return unitInfo_; }
    StoredDataRecord GetStoredRecord() override { return storedRecord_; }
    bool TakeFrame(ColourFrame& frame) override;
    bool TakeStoredRecordFresh() override;
    int InformationTimeOuts() override { return informationTimeOuts_; }

private:
    enum class StreamKind { None, Direct, Sync, SyncSameFruit };

    void Ticks();
    void SendRequests(std::size_t waiting);
    bool SendSettings();
    bool SendQueries();
    void SendStreamRequest();
    void Receive(std::size_t waiting);
    bool ReadBody(std::size_t waiting, std::span<std::uint8_t> body);
    void ReceiveStream(std::size_t waiting);
    void StartPayload(std::uint64_t announced);
    void FinishPayload();
    void Drain(std::size_t waiting);
    bool Draining() const;
    bool LeaveAbandonedReply(std::size_t waiting);
    void Write(std::string_view message);
    void ExpectCode();
    void ConnectionLost();
    void StartAfresh();
    void RequestStream(StreamKind kind, int index);
    bool HasWorkToSend() const;
    std::size_t BytesToAwait() const;

    ColourSocket& socket_;
    const LinkClock& clock_;
    ColourLinkConnection connection_;

    unsigned settingsPending_ = 0;
    unsigned queriesPending_;
    bool resetPending_ = false;
    int expectedReply_ = 0;  // 0: a code comes next; else the code being received + 1
    int replyWait_ = 0;      // tenths of a second; 0: free to send
    int statusPeriod_ = 25;
    int statusCountdown_ = 0;
    LinkClock::TimePoint lastStatusTick_;
    LinkClock::TimePoint lastWaitTick_;
    // When the last drained bytes were read.
    LinkClock::TimePoint lastDrained_{};
    // The connection went during this cycle: the cycle starts afresh at its end.
    bool lost_ = false;

    EncoderSettings encoderSettings_;
    VideoSettings videoSettings_;
    ColourWindows colourWindows_;
    ColourLevels colourLevels_;
    ColourProgram colourProgram_;

    EncoderStatus encoderStatus_;
    VideoStatus videoStatus_;
    ColourStatus colourStatus_;
    UnitInfo unitInfo_;
    DirectVideoHeader directHeader_;
    StoredDataRecord storedRecord_;
    bool colourStatusFresh_ = false;
    bool storedRecordFresh_ = false;
    bool informationAsked_ = false;  // on this connection, and not answered yet
    int informationTimeOuts_ = 0;

    StreamKind streamKind_ = StreamKind::None;
    int streamSelector_ = 0;
    // A stream request is on the wire and its header has not come yet.
    bool streamAwaited_ = false;
    // The frame being received, and the last one finished and not yet taken. Only the
    // finished one is ever handed over, so nobody reads a frame while it is written.
    ColourFrame receiving_;
    ColourFrame finished_;
    bool frameFinished_ = false;
    // The part of the receiving buffer the payload now arriving has still to fill; empty when
    // the payload is being received only to be thrown away.
    std::span<std::uint8_t> payloadRoom_;
    bool payloadKept_ = false;
    std::uint64_t streamRemaining_ = 0;

    std::array<std::uint8_t, kChunkSize> drain_{};
};

}  // namespace ortavel
