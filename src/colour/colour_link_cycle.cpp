#include "colour/colour_link_cycle.h"

#include <algorithm>
#include <utility>

namespace ortavel {

namespace {

// Settings waiting to go, one bit each, sent in this order.
constexpr unsigned kEncoderSettingsBit = 1;
constexpr unsigned kVideoSettingsBit = 2;
constexpr unsigned kColourWindowsBit = 4;
constexpr unsigned kColourLevelsBit = 8;
constexpr unsigned kColourProgramBit = 16;

// Queries waiting to go.
constexpr unsigned kEncoderStatusBit = 1;
constexpr unsigned kVideoStatusBit = 2;
constexpr unsigned kColourStatusBit = 4;
constexpr unsigned kStatusQueries = kEncoderStatusBit | kVideoStatusBit | kColourStatusBit;
constexpr unsigned kStoredDataBit = 16;
constexpr unsigned kUnitInfoBit = 32;

// Reply waits, in tenths of a second.
constexpr int kQueryWait = 20;
constexpr int kSettingsWait = 40;
constexpr int kStreamRequestWait = 15;
// The unit's information is its first answer on a connection; a unit that takes the
// connection and says nothing for this long is given a new one.
constexpr int kInformationWait = 100;
constexpr int kStreamChunkWait = 25;

// A stream request pushes the next status poll back by this many status periods.
constexpr int kDirectVideoPolls = 10;
constexpr int kSyncVideoPolls = 2;

std::string Message(ColourCode code, std::string_view body = {})
{
    std::string message(1, static_cast<char>(code));
    message += body;
    return message;
}

std::string_view Text(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

ColourLinkCycle::ColourLinkCycle(ColourSocket& socket, const LinkClock& clock)
    : socket_(socket),
      clock_(clock),
      connection_(socket, clock),
      queriesPending_(kUnitInfoBit | kStatusQueries),
      lastStatusTick_(clock.Now()),
      lastWaitTick_(clock.Now())
{
}

void ColourLinkCycle::Open()
{
    connection_.Open();
}

void ColourLinkCycle::Close()
{
    connection_.Close();
}

void ColourLinkCycle::Step()
{
    Ticks();
    connection_.Service();
    std::size_t waiting = 0;
    if (connection_.Up()) {
        const std::optional<std::size_t> bytes = socket_.Waiting();
        if (bytes) {
            waiting = *bytes;
        } else {
            ConnectionLost();
        }
    }
    if (replyWait_ == 0) {
        SendRequests(waiting);
    } else if (connection_.Up()) {
        Receive(waiting);
    }
    if (std::exchange(lost_, false)) {
        StartAfresh();
    }
}

ColourWait ColourLinkCycle::NextWait() const
{
    ColourWait wait;
    wait.Connecting = connection_.Connecting();
    // A drained reply whose wait ran out: nothing goes until the line has been quiet.
    const bool quieting = replyWait_ == 0 && expectedReply_ != 0 && connection_.Up();
    if (replyWait_ == 0 && HasWorkToSend() && !quieting) {
        return wait;
    }
    wait.Timeout = lastWaitTick_ + kWaitTick - clock_.Now();
    if (quieting) {
        wait.Timeout = std::min(wait.Timeout, lastDrained_ + kQuietGap - clock_.Now());
        wait.ReadBytes = 1;
    } else if (replyWait_ != 0 && connection_.Up()) {
        wait.ReadBytes = BytesToAwait();
    }
    return wait;
}

// ---- Operations ------------------------------------------------------------------------------

bool ColourLinkCycle::IsConnected(int& notConnected)
{
    if (connection_.Up()) {
        connection_.MarkAnswering();
        return true;
    }
    notConnected = 1;
    return false;
}

int ColourLinkCycle::LinkStatus()
{
    int status = 0;
    if (settingsPending_ != 0) {
        status = kColourStatusUpdating;
    } else if (colourStatusFresh_) {
        status = (encoderStatus_.Configured != 0 ? 1 : 0) + (videoStatus_.Configured != 0 ? 2 : 0) +
                 (colourStatus_.Configured != 0 ? 4 : 0) + (colourStatus_.Program != 0 ? 8 : 0);
    }
    if (!connection_.Reachable()) {
        status += kColourUnitUnreachable;
    } else if (!connection_.SoftwareRunning()) {
        status += kColourSoftwareNotRunning;
    }
    return status;
}

void ColourLinkCycle::SetStatusPeriod(int seconds)
{
    statusPeriod_ = seconds;
}

void ColourLinkCycle::SendEncoderSettings(const EncoderSettings& record)
{
    encoderSettings_ = record;
    settingsPending_ |= kEncoderSettingsBit;
}

void ColourLinkCycle::SendVideoSettings(const VideoSettings& record)
{
    videoSettings_ = record;
    settingsPending_ |= kVideoSettingsBit;
}

void ColourLinkCycle::SendColourWindows(const ColourWindows& record)
{
    colourWindows_ = record;
    settingsPending_ |= kColourWindowsBit;
}

void ColourLinkCycle::SendColourLevels(const ColourLevels& record)
{
    colourLevels_ = record;
    settingsPending_ |= kColourLevelsBit;
    colourStatusFresh_ = false;
}

void ColourLinkCycle::SendColourProgram(std::uint16_t slot, const ColourProgram& record)
{
    colourProgram_ = record;
    colourProgram_.Slot = slot;
    settingsPending_ |= kColourProgramBit;
}

void ColourLinkCycle::RequestDirectVideo(int channel)
{
    RequestStream(StreamKind::Direct, channel);
}

void ColourLinkCycle::RequestSyncVideo(int line)
{
    RequestStream(StreamKind::Sync, line);
}

void ColourLinkCycle::RequestSyncVideoSameFruit(int line)
{
    RequestStream(StreamKind::SyncSameFruit, line);
}

void ColourLinkCycle::StartStoredData()
{
    queriesPending_ |= kStoredDataBit;
}

void ColourLinkCycle::ResetLink()
{
    streamKind_ = StreamKind::None;
    resetPending_ = true;
    queriesPending_ = 0;
    replyWait_ = 0;
    // What is left of a payload on the wire is still received, to stay in step with the unit,
    // but thrown away: no frame comes of it.
    streamAwaited_ = false;
    payloadRoom_ = {};
    payloadKept_ = false;
}

bool ColourLinkCycle::TakeFrame(ColourFrame& frame)
{
    if (!std::exchange(frameFinished_, false)) {
        return false;
    }
    std::swap(frame, finished_);
    return true;
}

bool ColourLinkCycle::TakeStoredRecordFresh()
{
    return std::exchange(storedRecordFresh_, false);
}

// ---- Sending -----------------------------------------------------------------------------

void ColourLinkCycle::Ticks()
{
    // A late cycle counts one tick, however late it is.
    const LinkClock::TimePoint now = clock_.Now();
    if (now - lastStatusTick_ >= kStatusTick) {
        if (statusCountdown_ > 0) {
            --statusCountdown_;
        }
        lastStatusTick_ = now;
    }
    if (now - lastWaitTick_ >= kWaitTick) {
        if (replyWait_ > 0 && replyWait_ < kWaitWithoutEnd) {
            --replyWait_;
        }
        lastWaitTick_ = now;
    }
}

void ColourLinkCycle::SendRequests(std::size_t waiting)
{
    if (resetPending_) {
        Write(Message(ColourCode::Reset));
        replyWait_ = kQueryWait;
        resetPending_ = false;
        if (expectedReply_ != 0) {
            // A reply under way goes on being received, or drained, through the reset's wait.
            return;
        }
    }
    if (!LeaveAbandonedReply(waiting)) {
        return;
    }
    if (informationAsked_ && (queriesPending_ & kUnitInfoBit) != 0) {
        ++informationTimeOuts_;
        connection_.Restart();
        lost_ = true;
        return;
    }
    if (SendSettings() || SendQueries()) {
        return;
    }
    if (statusCountdown_ == 0) {
        queriesPending_ = kStatusQueries;
        statusCountdown_ = statusPeriod_;
        return;
    }
    if (streamKind_ != StreamKind::None) {
        SendStreamRequest();
    }
}

bool ColourLinkCycle::SendSettings()
{
    std::string message;
    if ((settingsPending_ & kEncoderSettingsBit) != 0) {
        message = Message(ColourCode::EncoderSettings, EncodeEncoderSettings(encoderSettings_));
    } else if ((settingsPending_ & kVideoSettingsBit) != 0) {
        message = Message(ColourCode::VideoSettings, EncodeVideoSettings(videoSettings_));
    } else if ((settingsPending_ & kColourWindowsBit) != 0) {
        message = Message(ColourCode::ColourWindows, EncodeColourWindows(colourWindows_));
    } else if ((settingsPending_ & kColourLevelsBit) != 0) {
        message = Message(ColourCode::ColourLevels, EncodeColourLevels(colourLevels_));
    } else if ((settingsPending_ & kColourProgramBit) != 0) {
        message = Message(ColourCode::ColourProgram, EncodeColourProgram(colourProgram_));
    } else {
        return false;
    }
    Write(message);
    replyWait_ = kSettingsWait;
    ExpectCode();
    return true;
}

bool ColourLinkCycle::SendQueries()
{
    if ((queriesPending_ & kUnitInfoBit) != 0) {
        replyWait_ = kQueryWait;
        if (connection_.Up()) {
            Write(Message(ColourCode::UnitInfo));
            replyWait_ = kInformationWait;
            informationAsked_ = true;
        }
    } else if ((queriesPending_ & kEncoderStatusBit) != 0) {
        Write(Message(ColourCode::EncoderStatus));
        replyWait_ = kQueryWait;
    } else if ((queriesPending_ & kVideoStatusBit) != 0) {
        Write(Message(ColourCode::VideoStatus));
        replyWait_ = kQueryWait;
    } else if ((queriesPending_ & kColourStatusBit) != 0) {
        Write(Message(ColourCode::ColourStatus));
        replyWait_ = kQueryWait;
    } else if ((queriesPending_ & kStoredDataBit) != 0) {
        queriesPending_ = kStoredDataBit;
        Write(Message(ColourCode::StoredData));
        replyWait_ = kWaitWithoutEnd;
    } else {
        return false;
    }
    ExpectCode();
    return true;
}

void ColourLinkCycle::SendStreamRequest()
{
    const ColourCode code = streamKind_ == StreamKind::Direct ? ColourCode::DirectVideo
                            : streamKind_ == StreamKind::Sync ? ColourCode::SyncVideo
                                                              : ColourCode::SyncVideoSameFruit;
    streamAwaited_ = true;
    const std::string selector(1, static_cast<char>(streamSelector_ + 1));
    Write(Message(code, selector));
    ExpectCode();
    replyWait_ = streamKind_ == StreamKind::SyncSameFruit ? kWaitWithoutEnd : kStreamRequestWait;
    statusCountdown_ =
        (streamKind_ == StreamKind::Direct ? kDirectVideoPolls : kSyncVideoPolls) * statusPeriod_;
}

void ColourLinkCycle::Write(std::string_view message)
{
    // Made while down, a request is not written but waits its time as if it were, so it is
    // simply tried again.
    if (connection_.Up() && !socket_.Write(message)) {
        ConnectionLost();
    }
}

void ColourLinkCycle::ExpectCode()
{
    expectedReply_ = 0;
    // A payload the unit stopped sending in the middle is given up: the next reply's header
    // must be read as a header, not written into the buffer as the rest of the frame.
    streamRemaining_ = 0;
    payloadRoom_ = {};
    payloadKept_ = false;
}

void ColourLinkCycle::ConnectionLost()
{
    connection_.Lost();
    lost_ = true;
}

// A new connection begins as the first one did: nothing awaited, the unit's information asked
// first, then its status. What the main thread asked for (settings, a reset, a stream, the
// stored data) still goes. Done at the end of the cycle, so that a wait the cycle set after
// the connection went is forgotten too.
void ColourLinkCycle::StartAfresh()
{
    queriesPending_ = kUnitInfoBit | kStatusQueries | (queriesPending_ & kStoredDataBit);
    informationAsked_ = false;
    replyWait_ = 0;
    streamAwaited_ = false;
    ExpectCode();
}

// The wait for a reply ran out, or an operation gave it up, part-way through the reply. What
// is still to come of it must not be read as the next reply. A reply being drained has no
// known length: the link drains on until the line has been quiet. Any other reply owes a
// known rest that may come at any time, or never: only a new connection makes sure none of
// it is read. True when the link may send.
bool ColourLinkCycle::LeaveAbandonedReply(std::size_t waiting)
{
    if (expectedReply_ == 0 || !connection_.Up()) {
        return true;
    }
    if (!Draining()) {
        connection_.Restart();
        lost_ = true;
        return false;
    }
    Drain(waiting);
    if (clock_.Now() - lastDrained_ < kQuietGap) {
        return false;
    }
    expectedReply_ = 0;
    return true;
}

void ColourLinkCycle::RequestStream(StreamKind kind, int index)
{
    // The selector must fit its byte on the wire; a request that cannot be sent is ignored.
    if (index < 0 || index > kHighestStreamIndex) {
        return;
    }
    streamKind_ = kind;
    streamSelector_ = index;
    // A payload under way is received to its end first: given up part-way, its rest could only
    // be kept from being read as replies by making the connection again.
    if (streamRemaining_ == 0) {
        replyWait_ = 0;
    }
}

bool ColourLinkCycle::HasWorkToSend() const
{
    return resetPending_ || settingsPending_ != 0 || queriesPending_ != 0 ||
           statusCountdown_ == 0 || streamKind_ != StreamKind::None;
}

// ---- Receiving ---------------------------------------------------------------------------

void ColourLinkCycle::Receive(std::size_t waiting)
{
    if (expectedReply_ == 0) {
        std::uint8_t code = 0;
        if (waiting == 0) {
            return;
        }
        if (socket_.Read({&code, 1}) != 1) {
            ConnectionLost();
            return;
        }
        expectedReply_ = code + 1;
        --waiting;
    }
    const auto finished = [this] {
        replyWait_ = 0;
        expectedReply_ = 0;
    };
    const auto answersQuery = [this](unsigned bit) { return (queriesPending_ & bit) != 0; };
    const auto acknowledge = [&](unsigned bit) {
        if ((settingsPending_ & bit) == 0) {
            Drain(waiting);
            return;
        }
        std::array<std::uint8_t, 1> ignored{};
        if (ReadBody(waiting, ignored)) {
            settingsPending_ &= ~bit;
            finished();
        }
    };
    switch (static_cast<ColourCode>(expectedReply_ - 1)) {
        case ColourCode::EncoderStatus: {
            std::array<std::uint8_t, kEncoderStatusSize> body{};
            if (!answersQuery(kEncoderStatusBit)) {
                Drain(waiting);
            } else if (ReadBody(waiting, body)) {
                encoderStatus_ = DecodeEncoderStatus(Text(body));
                queriesPending_ &= ~kEncoderStatusBit;
                finished();
            }
            break;
        }
        case ColourCode::VideoStatus: {
            std::array<std::uint8_t, kVideoStatusSize> body{};
            if (!answersQuery(kVideoStatusBit)) {
                Drain(waiting);
            } else if (ReadBody(waiting, body)) {
                videoStatus_ = DecodeVideoStatus(Text(body));
                queriesPending_ &= ~kVideoStatusBit;
                finished();
            }
            break;
        }
        case ColourCode::ColourStatus: {
            std::array<std::uint8_t, kColourStatusSize> body{};
            if (!answersQuery(kColourStatusBit)) {
                Drain(waiting);
            } else if (ReadBody(waiting, body)) {
                colourStatus_ = DecodeColourStatus(Text(body));
                queriesPending_ &= ~kColourStatusBit;
                colourStatusFresh_ = true;
                finished();
            }
            break;
        }
        case ColourCode::EncoderSettings:
            acknowledge(kEncoderSettingsBit);
            break;
        case ColourCode::VideoSettings:
            acknowledge(kVideoSettingsBit);
            break;
        case ColourCode::ColourWindows:
            acknowledge(kColourWindowsBit);
            break;
        case ColourCode::ColourLevels:
            acknowledge(kColourLevelsBit);
            break;
        case ColourCode::ColourProgram:
            acknowledge(kColourProgramBit);
            break;
        case ColourCode::DirectVideo:
        case ColourCode::SyncVideo:
        case ColourCode::SyncVideoSameFruit:
            ReceiveStream(waiting);
            break;
        case ColourCode::StoredData: {
            // Records follow one another without codes for as long as the stream runs.
            std::array<std::uint8_t, kStoredDataRecordSize> record{};
            if (!answersQuery(kStoredDataBit)) {
                Drain(waiting);
            } else if (ReadBody(waiting, record)) {
                storedRecord_ = DecodeStoredDataRecord(Text(record));
                storedRecordFresh_ = true;
            }
            break;
        }
        case ColourCode::UnitInfo: {
            std::array<std::uint8_t, kUnitInfoSize> body{};
            if (!answersQuery(kUnitInfoBit)) {
                Drain(waiting);
            } else if (ReadBody(waiting, body)) {
                unitInfo_ = DecodeUnitInfo(Text(body));
                informationAsked_ = false;
                queriesPending_ &= ~kUnitInfoBit;
                finished();
            }
            break;
        }
        case ColourCode::Reset:
            finished();
            break;
        default:
            Drain(waiting);
            break;
    }
}

bool ColourLinkCycle::ReadBody(std::size_t waiting, std::span<std::uint8_t> body)
{
    if (waiting < body.size()) {
        return false;
    }
    while (!body.empty()) {
        const std::size_t count = socket_.Read(body);
        if (count == 0) {
            ConnectionLost();
            return false;
        }
        body = body.subspan(count);
    }
    return true;
}

void ColourLinkCycle::ReceiveStream(std::size_t waiting)
{
    if (streamRemaining_ == 0) {
        const auto code = static_cast<ColourCode>(expectedReply_ - 1);
        std::array<std::uint8_t, kSyncVideoHeaderSize> header{};
        const std::size_t size =
            code == ColourCode::DirectVideo ? kDirectVideoHeaderSize : kSyncVideoHeaderSize;
        if (!ReadBody(waiting, std::span(header).first(size))) {
            return;
        }
        std::uint64_t announced = 0;
        if (code == ColourCode::DirectVideo) {
            directHeader_ = DecodeDirectVideoHeader(Text(std::span(header).first(size)));
            announced = directHeader_.PayloadLength;
            receiving_.SyncHeader = {};
        } else {
            receiving_.SyncHeader = DecodeSyncVideoHeader(Text(header));
            announced = SyncPayloadLength(receiving_.SyncHeader);
        }
        streamKind_ = StreamKind::None;
        replyWait_ = kStreamChunkWait;
        StartPayload(announced);
        return;
    }
    const std::size_t count = std::min<std::uint64_t>(
        {streamRemaining_, kChunkSize, static_cast<std::uint64_t>(waiting)});
    if (count == 0) {
        return;
    }
    const std::span<std::uint8_t> into =
        payloadKept_ ? payloadRoom_.first(count) : std::span(drain_).first(count);
    const std::size_t read = socket_.Read(into);
    if (read == 0) {
        ConnectionLost();
        return;
    }
    if (payloadKept_) {
        payloadRoom_ = payloadRoom_.subspan(read);
    }
    streamRemaining_ -= read;
    replyWait_ = kStreamChunkWait;
    if (streamRemaining_ == 0) {
        FinishPayload();
    }
}

void ColourLinkCycle::StartPayload(std::uint64_t announced)
{
    // The payload is kept only when it answers a request and fits the buffer whole; otherwise
    // it is received and thrown away, so the link stays in step, and no frame comes of it.
    payloadKept_ = streamAwaited_ && announced <= kColourFrameBufferSize;
    payloadRoom_ = {};
    if (payloadKept_) {
        // A buffer handed back by TakeFrame may be of any size.
        receiving_.Bytes.resize(kColourFrameBufferSize);
        receiving_.Length = announced;
        payloadRoom_ = std::span(receiving_.Bytes).first(announced);
    }
    streamAwaited_ = false;
    streamRemaining_ = announced;
    if (announced == 0) {
        FinishPayload();
    }
}

void ColourLinkCycle::FinishPayload()
{
    replyWait_ = 0;
    expectedReply_ = 0;
    if (payloadKept_) {
        std::swap(receiving_, finished_);
        frameFinished_ = true;
    }
    payloadKept_ = false;
    payloadRoom_ = {};
}

void ColourLinkCycle::Drain(std::size_t waiting)
{
    // The code is kept: what follows is thrown away too, until the wait runs out and the line
    // is quiet.
    const std::size_t count = std::min(waiting, kChunkSize);
    if (count == 0) {
        return;
    }
    if (socket_.Read(std::span(drain_).first(count)) == 0) {
        ConnectionLost();
        return;
    }
    lastDrained_ = clock_.Now();
}

// True when the reply being received is one the link throws away (see Receive).
bool ColourLinkCycle::Draining() const
{
    const auto unasked = [this](unsigned bit) { return (queriesPending_ & bit) == 0; };
    const auto unposted = [this](unsigned bit) { return (settingsPending_ & bit) == 0; };
    switch (static_cast<ColourCode>(expectedReply_ - 1)) {
        case ColourCode::EncoderStatus:
            return unasked(kEncoderStatusBit);
        case ColourCode::VideoStatus:
            return unasked(kVideoStatusBit);
        case ColourCode::ColourStatus:
            return unasked(kColourStatusBit);
        case ColourCode::UnitInfo:
            return unasked(kUnitInfoBit);
        case ColourCode::EncoderSettings:
            return unposted(kEncoderSettingsBit);
        case ColourCode::VideoSettings:
            return unposted(kVideoSettingsBit);
        case ColourCode::ColourWindows:
            return unposted(kColourWindowsBit);
        case ColourCode::ColourLevels:
            return unposted(kColourLevelsBit);
        case ColourCode::ColourProgram:
            return unposted(kColourProgramBit);
        case ColourCode::DirectVideo:
        case ColourCode::SyncVideo:
        case ColourCode::SyncVideoSameFruit:
        case ColourCode::Reset:
            return false;
        case ColourCode::StoredData:
        default:
            // Stored records run on without end: whole records, drained like any stray bytes.
            return true;
    }
}

std::size_t ColourLinkCycle::BytesToAwait() const
{
    if (expectedReply_ == 0) {
        return 1;
    }
    switch (static_cast<ColourCode>(expectedReply_ - 1)) {
        case ColourCode::EncoderStatus:
            return (queriesPending_ & kEncoderStatusBit) != 0 ? kEncoderStatusSize : 1;
        case ColourCode::VideoStatus:
            return (queriesPending_ & kVideoStatusBit) != 0 ? kVideoStatusSize : 1;
        case ColourCode::ColourStatus:
            return (queriesPending_ & kColourStatusBit) != 0 ? kColourStatusSize : 1;
        case ColourCode::StoredData:
            return (queriesPending_ & kStoredDataBit) != 0 ? kStoredDataRecordSize : 1;
        case ColourCode::UnitInfo:
            return (queriesPending_ & kUnitInfoBit) != 0 ? kUnitInfoSize : 1;
        case ColourCode::DirectVideo:
            return streamRemaining_ == 0 ? kDirectVideoHeaderSize : 1;
        case ColourCode::SyncVideo:
        case ColourCode::SyncVideoSameFruit:
            return streamRemaining_ == 0 ? kSyncVideoHeaderSize : 1;
        default:
            return 1;
    }
}

}  // namespace ortavel
