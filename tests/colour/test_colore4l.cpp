/*
 * Drives the colour unit link on a simulated clock through ColourRig, whose scripted unit records
 * each write with its time and answers each request code after a set delay. The tests check the
 * order and timing of the poll cycle: unit information first, then status queries 0, 1 and 2. They
 * also check how posted settings, resets and stream requests take turns with those polls. Stream
 * payloads must arrive in bounded chunks into a fixed-size buffer and be handed over as whole
 * frames. Replies nobody waits for must be drained so that later bytes are never misread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "colour/colour_link.h"
#include "colour/colour_records.h"
#include "colour/test_colore4l_peer.h"

namespace ortavel::testing {
namespace {

using Frame = std::vector<std::uint8_t>;
// What the link's buffer holds where no payload was ever written.
constexpr std::uint8_t kUntouched = 0;
// The largest direct frame size used below, about forty 8192-byte chunks, so it needs many chunk
// reads.
constexpr std::size_t kDirectFrameSize = 324'900;

// (code, time after the start) of each write.
std::vector<std::pair<int, LinkClock::Duration>> WritesSince(const ColourRig& rig,
                                                             LinkClock::TimePoint start)
{
    // The first byte of each write is its request code; reading it as unsigned keeps codes such as
    // 250 and 254 from turning negative.
    std::vector<std::pair<int, LinkClock::Duration>> writes;
    for (const auto& written : rig.unit.Writes) {
        writes.emplace_back(static_cast<std::uint8_t>(written.bytes[0]), written.at - start);
    }
    return writes;
}

// True when the frame holds these bytes from its start.
bool Holds(const Frame& frame, std::string_view bytes)
{
    // A frame shorter than the bytes never holds them; each char is compared as an unsigned byte
    // so values above 127 match.
    return bytes.size() <= frame.size() &&
           std::equal(bytes.begin(), bytes.end(), frame.begin(), [](char byte, std::uint8_t held) {
               return static_cast<std::uint8_t>(byte) == held;
           });
}

// Checks that nothing past the payload was written, so the link copied only the payload's own
// bytes into the buffer.
bool UntouchedFrom(const Frame& frame, std::size_t from)
{
    for (std::size_t i = from; i < frame.size(); ++i) {
        if (frame[i] != kUntouched) {
            return false;
        }
    }
    return true;
}

// Runs until the unit has received a request with this code, at most the given time.
void RunUntilWritten(ColourRig& rig, int code, LinkClock::Duration limit = 30s)
{
    const auto end = rig.clock.Now() + limit;
    // Only writes made after the call count, so a code written earlier does not end the wait at
    // once.
    const std::size_t before = rig.unit.Writes.size();
    while (rig.clock.Now() < end) {
        // Steps of 10 ms mean the helper returns within 10 ms of the write, which the callers'
        // later timings allow for.
        rig.RunFor(10ms);
        for (std::size_t i = before; i < rig.unit.Writes.size(); ++i) {
            if (static_cast<std::uint8_t>(rig.unit.Writes[i].bytes[0]) == code) {
                return;
            }
        }
    }
    // FAIL returns from this helper only, so the calling test keeps running with the failure
    // recorded.
    FAIL() << "request " << code << " never written";
}

TEST(ColourLinkCycle, StartsWithTheUnitInformationThenTheThreeStatusQueries)
{
    ColourRig rig;
    rig.link.SetStatusPeriod(2);
    rig.unit.Attempts = {{0, 50ms}};
    rig.link.Open();
    rig.RunFor(4500ms);
    EXPECT_EQ(WritesSince(rig, {}),
              (std::vector<std::pair<int, LinkClock::Duration>>{
                  // The first poll follows at once: its countdown starts at 0.
                  {250, 2s},
                  {0, 2s},
                  {1, 2s},
                  {2, 2s},
                  {0, 2s},
                  {1, 2s},
                  {2, 2s},
                  {0, 4s},
                  {1, 4s},
                  {2, 4s}}));
    // Code 250 asks for the unit information; it goes once, before any status query.
    EXPECT_EQ(rig.link.GetUnitInfo().Bytes[0], 'U');
    int notConnected = 0;
    EXPECT_TRUE(rig.link.IsConnected(notConnected));
    // 15 is the status of a fully answered cycle, which the later tests wait for.
    EXPECT_EQ(rig.link.LinkStatus(), 15);
}

TEST(ColourLinkCycle, SettingsPostedTogetherGoOneAfterTheOther)
{
    struct Case {
        const char* name;
        std::optional<LinkClock::Duration> acknowledge;
        std::vector<std::pair<int, LinkClock::Duration>> writes;
    };
    const std::vector<Case> cases = {
        {"acknowledged", 700ms, {{10, 0ms}, {11, 700ms}}},
        {"acknowledged late", 3900ms, {{10, 0ms}, {11, 3900ms}}},
        // Unanswered, the encoder settings wait their 4 s and, still pending, go again.
        {"unanswered", std::nullopt, {{10, 0ms}, {10, 4s}}},
    };
    const EncoderSettings encoder{1, 2, 3, 4};
    VideoSettings video;
    video.Channels[1].ResolutionX = 380;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourRig rig;
        rig.StartConnected();
        // Codes 10 and 11 are the encoder and video settings; the video settings are written only
        // once code 10 is acknowledged or its 4 s wait runs out.
        rig.unit.Answers.erase(0);  // no status poll answered: only the settings are seen
        if (c.acknowledge) {
            rig.unit.Answers[10].after = *c.acknowledge;
        } else {
            rig.unit.Answers.erase(10);
        }
        rig.link.SendEncoderSettings(encoder);
        rig.link.SendVideoSettings(video);
        const auto start = rig.clock.Now();
        rig.RunFor(4500ms);
        std::vector<std::pair<int, LinkClock::Duration>> settings;
        for (const auto& write : WritesSince(rig, start)) {
            // Codes below 10 are the status polls, filtered out so that only the settings remain.
            if (write.first >= 10) {
                settings.push_back(write);
            }
        }
        EXPECT_EQ(settings, c.writes);
        // The first write is code 10 followed by the encoded settings, so the settings posted
        // first go first.
        EXPECT_EQ(rig.unit.Writes.front().bytes, Bytes({10}) + EncodeEncoderSettings(encoder));
        if (c.acknowledge) {
            EXPECT_EQ(rig.unit.Writes[1].bytes, Bytes({11}) + EncodeVideoSettings(video));
        }
    }
}

TEST(ColourLinkCycle, AResetPostedWithSettingsGoesFirstInTheSameCycle)
{
    ColourRig rig;
    rig.StartConnected();
    rig.link.SendColourProgram(1, ColourProgram{});
    rig.link.ResetLink();
    rig.link.Step();
    // A single Step writes the reset (254) before the colour program (40), though the reset was
    // posted second.
    EXPECT_EQ(rig.unit.WrittenCodes(), (std::vector{254, 40}));
    ColourProgram expected;
    expected.Slot = 1;
    // The slot passed to SendColourProgram ends up in the encoded program in place of the default
    // record's slot.
    EXPECT_EQ(rig.unit.Writes[1].bytes, Bytes({40}) + EncodeColourProgram(expected));
}

TEST(ColourLinkCycle, LinkStatusShowsUpdatingThenNothingUntilTheNextColourStatus)
{
    ColourRig rig;
    rig.StartConnected();
    ASSERT_EQ(rig.link.LinkStatus(), 15);
    // Code 13 acknowledges the colour levels after 300 ms. Until then the status reads updating,
    // and on the acknowledgement it drops to 0 rather than back to 15.
    rig.unit.Answers[13].after = 300ms;
    rig.unit.Answers[2].after = 50ms;
    rig.link.SendColourLevels(ColourLevels{});
    EXPECT_EQ(rig.link.LinkStatus(), kColourStatusUpdating);
    const auto start = rig.clock.Now();
    rig.RunFor(290ms);
    EXPECT_EQ(rig.link.LinkStatus(), kColourStatusUpdating);
    rig.RunFor(20ms);
    EXPECT_EQ(rig.link.LinkStatus(), 0);

    std::optional<LinkClock::TimePoint> fifteen;
    // Polls every 10 ms until 15 returns, requiring 0 in between; 5 s bounds the wait.
    while (!fifteen && rig.clock.Now() - start < 5s) {
        rig.RunFor(10ms);
        if (rig.link.LinkStatus() == 15) {
            fifteen = rig.clock.Now();
        } else {
            ASSERT_EQ(rig.link.LinkStatus(), 0);
        }
    }
    ASSERT_TRUE(fifteen);
    LinkClock::TimePoint lastColourQuery{};
    for (const auto& written : rig.unit.Writes) {
        if (written.bytes[0] == 2) {
            lastColourQuery = written.at;
        }
    }
    // 15 comes back 50 ms after the last colour status query (code 2), which is that reply's
    // delay, so only a colour status reply restores it.
    EXPECT_EQ(*fifteen - lastColourQuery, 50ms);
}

TEST(ColourLinkCycle, AStreamRequestAbandonsAWaitingQueryWhichGoesAgainFirst)
{
    ColourRig rig;
    rig.StartConnected();
    // Query 1 goes unanswered, so the link is left waiting on it when the stream is requested.
    rig.unit.Answers.erase(1);
    RunUntilWritten(rig, 1);
    rig.RunFor(300ms);
    rig.unit.Writes.clear();
    rig.unit.Answers[1] = {Reply(1, kVideoStatusSize, 1)};

    rig.link.RequestDirectVideo(1);
    const auto start = rig.clock.Now();
    rig.RunFor(50ms);
    const auto writes = WritesSince(rig, start);
    ASSERT_GE(writes.size(), 3u);
    // Query 1 goes again at once, then query 2, then code 20 carrying the index plus one (index 1
    // goes as byte 2).
    EXPECT_EQ(writes[0], std::pair(1, LinkClock::Duration{}));
    EXPECT_EQ(writes[1].first, 2);
    EXPECT_EQ(rig.unit.Writes[2].bytes, Bytes({20, 2}));
}

TEST(ColourLinkCycle, AStreamArrivesInChunksOfAtMost8192BytesAndIsHandedOverWholeOnce)
{
    struct Case {
        const char* name;
        void (ColourLink::*request)(int);
        int index;
        std::string request_bytes;
        std::string header;
        std::size_t payload;
    };
    // The index goes on the wire plus one, so 254 is the highest that fits a byte.
    const std::vector<Case> cases = {
        {"direct, channel 1", &ColourLink::RequestDirectVideo, 0, Bytes({20, 1}),
         DirectVideoReply(kDirectFrameSize), kDirectFrameSize},
        {"direct, channel 2", &ColourLink::RequestDirectVideo, 1, Bytes({20, 2}),
         DirectVideoReply(1140), 1140},
        {"synchronised, line 3", &ColourLink::RequestSyncVideo, 2, Bytes({21, 3}),
         SyncVideoReply(21, 2, 40'000, 1024), 82'048},
        {"same fruit, line 4", &ColourLink::RequestSyncVideoSameFruit, 3, Bytes({22, 4}),
         SyncVideoReply(22, 3, 100, 28), 384},
        {"highest index", &ColourLink::RequestSyncVideo, 254, Bytes({21, 255}),
         SyncVideoReply(21, 1, 10, 0), 10},
        // Nothing to receive: the frame is whole at once.
        {"same fruit, empty", &ColourLink::RequestSyncVideoSameFruit, 0, Bytes({22, 1}),
         SyncVideoReply(22, 3, 5, -5), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourRig rig;
        rig.StartConnected();
        const std::string payload = Pattern(c.payload, 3);
        // The header at once, the payload in three pieces, each within the 2.5 s chunk wait.
        rig.unit.Answers[c.request_bytes[0]] = {c.header};
        // An integer third, with the last Send taking the remainder, so a payload not divisible by
        // 3 still arrives whole.
        const std::size_t third = c.payload / 3;
        (rig.link.*c.request)(c.index);
        RunUntilWritten(rig, static_cast<std::uint8_t>(c.request_bytes[0]));
        EXPECT_EQ(rig.unit.Writes.back().bytes, c.request_bytes);
        rig.unit.Send(payload.substr(0, third), 100ms);
        rig.unit.Send(payload.substr(third, third), 2s);
        rig.unit.Send(payload.substr(2 * third), 4s);
        ColourFrame frame;
        rig.RunFor(3900ms);
        // At 3.9 s the last piece has not come, so only the empty payload is a frame already; 200
        // ms later the rest is in and the frame is handed over once.
        EXPECT_EQ(rig.link.TakeFrame(frame), c.payload == 0);
        rig.RunFor(200ms);
        EXPECT_EQ(rig.link.TakeFrame(frame), c.payload != 0);
        EXPECT_FALSE(rig.link.TakeFrame(frame));
        // The frame's buffer is always the full fixed size; Length says how much of it the payload
        // fills.
        ASSERT_EQ(frame.Bytes.size(), kColourFrameBufferSize);
        EXPECT_EQ(frame.Length, c.payload);
        EXPECT_TRUE(Holds(frame.Bytes, payload));
        EXPECT_TRUE(UntouchedFrom(frame.Bytes, c.payload));
        // No single read took more than one chunk.
        EXPECT_LE(rig.unit.LargestRead, ColourLinkCycle::kChunkSize);
        // Direct frames carry no sync header; the others carry the header decoded from the reply
        // after its code byte.
        EXPECT_EQ(frame.SyncHeader,
                  c.request_bytes[0] == 20
                      ? SyncVideoHeader{}
                      : DecodeSyncVideoHeader(std::string_view(c.header).substr(1)));
        // Answered, the request is not sent again, and the replies after it read as replies
        // (a stream request puts the status polls off by up to 10 periods).
        rig.unit.Answers[2] = {ColourStatusReply(1, 9)};
        rig.RunFor(25s);
        // Program 9 comes only from the status reply set just above, so seeing it shows the link
        // read the later replies in step.
        EXPECT_EQ(rig.link.GetColourStatus().Program, 9);
        const std::vector<int> codes = rig.unit.WrittenCodes();
        // The stream request went exactly once.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), c.request_bytes[0]), 1);
    }
}

TEST(ColourLinkCycle, AnUnansweredStreamRequestGoesAgainAfterOneAndAHalfSeconds)
{
    ColourRig rig;
    rig.StartConnected();
    rig.link.RequestDirectVideo(0);
    RunUntilWritten(rig, 20);
    const auto first = rig.unit.Writes.back().at;
    rig.RunFor(1600ms);
    EXPECT_EQ(rig.unit.WrittenCodes().back(), 20);
    // Unanswered, the request goes again exactly 1.5 s after its first write.
    EXPECT_EQ(rig.unit.Writes.back().at - first, 1500ms);
}

TEST(ColourLinkCycle, AStreamIndexThatDoesNotFitItsByteIsIgnored)
{
    for (const int index : {255, 1000, -1}) {
        SCOPED_TRACE(index);
        ColourRig rig;
        rig.StartConnected();
        rig.link.RequestDirectVideo(index);
        rig.link.RequestSyncVideo(index);
        rig.RunFor(5s);
        for (const int code : rig.unit.WrittenCodes()) {
            // Stream requests use codes 20 and up, so every write below 20 shows no request with
            // the bad index went out.
            EXPECT_LT(code, 20);
        }
    }
}

// A payload longer than the link's buffer must be received without being written anywhere.
TEST(ColourLinkCycle, APayloadLongerThanTheBufferIsReceivedAndThrownAway)
{
    // One size fills the buffer exactly, the other is one byte over.
    for (const std::size_t size : {kColourFrameBufferSize, kColourFrameBufferSize + 1}) {
        SCOPED_TRACE(size);
        const bool fits = size <= kColourFrameBufferSize;
        ColourRig rig;
        rig.StartConnected();
        rig.link.RequestDirectVideo(0);
        rig.unit.Answers[20] = {DirectVideoReply(static_cast<std::uint32_t>(size)) + Pattern(size)};
        RunUntilWritten(rig, 20);
        rig.unit.Answers[2] = {ColourStatusReply(1, 9)};
        rig.RunFor(25s);
        ColourFrame frame;
        EXPECT_EQ(rig.link.TakeFrame(frame), fits);
        // An oversized frame is never handed over, and the caller's frame is left empty.
        EXPECT_EQ(frame.Bytes.size(), fits ? kColourFrameBufferSize : 0);
        EXPECT_EQ(rig.link.GetColourStatus().Program, 9) << "out of step with the unit";
        const std::vector<int> codes = rig.unit.WrittenCodes();
        // The header alone answers the request, so it is not sent again though the payload is
        // dropped.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 20), 1) << "the header answered it";
    }
}

TEST(ColourLinkCycle, AFrameNobodyAskedForIsThrownAway)
{
    ColourRig rig;
    rig.StartConnected();
    rig.link.RequestDirectVideo(0);
    rig.unit.Answers[20] = {DirectVideoReply(50) + Pattern(50, 1)};
    RunUntilWritten(rig, 20);
    rig.RunFor(100ms);
    ColourFrame frame;
    ASSERT_TRUE(rig.link.TakeFrame(frame));
    ASSERT_TRUE(Holds(frame.Bytes, Pattern(50, 1)));

    // The unit answers the next status query with a frame.
    rig.unit.Answers[0] = {DirectVideoReply(50) + Pattern(50, 2), 100ms};
    RunUntilWritten(rig, 0);
    rig.RunFor(100ms);
    EXPECT_FALSE(rig.link.TakeFrame(frame));
}

TEST(ColourLinkCycle, AfterResetLinkTheRestOfAPayloadIsThrownAway)
{
    ColourRig rig;
    rig.StartConnected();
    rig.link.RequestDirectVideo(0);
    const std::string payload = Pattern(10'000);
    // Only 3000 of the 10,000 payload bytes come with the header. The rest arrives after the reset
    // and must be dropped, not read as replies.
    rig.unit.Answers[20] = {DirectVideoReply(10'000) + payload.substr(0, 3000)};
    RunUntilWritten(rig, 20);
    rig.RunFor(100ms);

    rig.link.ResetLink();
    rig.unit.Writes.clear();
    rig.unit.Send(payload.substr(3000), 200ms);
    rig.unit.Answers[254].after = 300ms;
    rig.unit.Answers[2] = {ColourStatusReply(1, 9)};
    rig.RunFor(25s);
    ColourFrame frame;
    EXPECT_FALSE(rig.link.TakeFrame(frame));
    // The reset is the first write after ResetLink.
    EXPECT_EQ(rig.unit.WrittenCodes().front(), 254);
    EXPECT_EQ(rig.link.GetColourStatus().Program, 9) << "out of step with the unit";
}

TEST(ColourLinkCycle, APayloadCutShortIsGivenUpAndTheNextFrameReadFromItsHeader)
{
    ColourRig rig;
    rig.StartConnected();
    rig.link.RequestDirectVideo(0);
    rig.unit.Answers[20] = {DirectVideoReply(10'000) + Pattern(3000)};
    RunUntilWritten(rig, 20);
    rig.RunFor(3s);  // the 2.5 s wait for the next chunk runs out
    ColourFrame frame;
    EXPECT_FALSE(rig.link.TakeFrame(frame));

    // A fresh request after the abandoned payload is read from its own header, not taken as the
    // old payload's continuation.
    rig.unit.Answers[20] = {DirectVideoReply(500) + Pattern(500, 9)};
    rig.link.RequestDirectVideo(0);
    RunUntilWritten(rig, 20);
    rig.RunFor(100ms);
    EXPECT_TRUE(rig.link.TakeFrame(frame));
    EXPECT_TRUE(Holds(frame.Bytes, Pattern(500, 9)));
}

// The view reads the frame it took while the link receives the next one: the link never
// writes into it, and a frame is handed over with the header it came with.
TEST(ColourLinkCycle, AFrameTakenIsNeverWrittenAndOnlyTheLatestWholeOneIsHandedOver)
{
    ColourRig rig;
    rig.StartConnected();
    // Frame n: a synchronised frame of 1000 + n bytes, each byte n; `sent` of its bytes come.
    const auto arrive = [&rig](int n, std::size_t sent) {
        const std::string reply =
            SyncVideoReply(21, 1, 1000 + n, 0) +
            std::string(static_cast<std::size_t>(1000 + n), static_cast<char>(n));
        rig.unit.Answers[21] = {reply.substr(0, sent)};
        rig.link.RequestSyncVideo(0);
        RunUntilWritten(rig, 21);
        rig.RunFor(100ms);
    };
    const auto isFrame = [](const ColourFrame& frame, int n) {
        return frame.SyncHeader.FirstCount == 1000 + n &&
               Holds(frame.Bytes,
                     std::string(static_cast<std::size_t>(1000 + n), static_cast<char>(n)));
    };
    ColourFrame shown;
    // npos sends the whole reply.
    arrive(1, std::string::npos);
    ASSERT_TRUE(rig.link.TakeFrame(shown));

    arrive(2, 17 + 500);  // the header and half the payload
    // The half frame is not handed over, and the frame taken earlier is left as it was.
    EXPECT_FALSE(rig.link.TakeFrame(shown));
    EXPECT_TRUE(isFrame(shown, 1));

    arrive(3, std::string::npos);
    arrive(4, std::string::npos);
    // Frames 3 and 4 both arrived before this take; only the latest, 4, is handed over, and only
    // once.
    ASSERT_TRUE(rig.link.TakeFrame(shown));
    EXPECT_TRUE(isFrame(shown, 4));
    EXPECT_FALSE(rig.link.TakeFrame(shown));
}

TEST(ColourLinkCycle, StoredRecordsFollowCode30WithoutCodesAndStopTheStatusPolls)
{
    ColourRig rig;
    rig.StartConnected();
    // Each record begins with a byte that would read as a reply code.
    const std::vector<std::string> records = {Pattern(kStoredDataRecordSize, 0),
                                              Pattern(kStoredDataRecordSize, 2),
                                              Pattern(kStoredDataRecordSize, 20)};
    // After code 30 the unit sends bare records of kStoredDataRecordSize bytes, each with no code
    // in front.
    rig.unit.Answers[30] = {Bytes({30}) + records[0], 100ms};
    rig.link.StartStoredData();
    RunUntilWritten(rig, 30);
    // Record 1 comes in two pieces 500 ms apart and is fresh only once whole.
    rig.unit.Send(records[1].substr(0, 20), 1s);
    rig.unit.Send(records[1].substr(20), 1500ms);
    rig.unit.Send(records[2], 8s);
    const auto expectRecord = [&](const std::string& record) {
        // TakeStoredRecordFresh is true once for each new record, then false until the next one.
        EXPECT_TRUE(rig.link.TakeStoredRecordFresh());
        EXPECT_FALSE(rig.link.TakeStoredRecordFresh());
        EXPECT_EQ(rig.link.GetStoredRecord(), DecodeStoredDataRecord(record));
    };
    rig.RunFor(200ms);
    expectRecord(records[0]);
    rig.RunFor(1100ms);
    EXPECT_FALSE(rig.link.TakeStoredRecordFresh()) << "half a record";
    rig.RunFor(300ms);
    expectRecord(records[1]);
    rig.RunFor(7s);
    expectRecord(records[2]);
    EXPECT_EQ(rig.unit.WrittenCodes(), std::vector{30}) << "no status poll meanwhile";

    // Records still on the way are thrown away until the reset's wait runs out; then the
    // status polls start again.
    rig.unit.Writes.clear();
    rig.link.ResetLink();
    const auto reset = rig.clock.Now();
    rig.unit.Answers[254].after = 200ms;
    rig.unit.Send(records[0], 100ms);
    rig.RunFor(2s);
    EXPECT_FALSE(rig.link.TakeStoredRecordFresh());
    const auto writes = WritesSince(rig, reset);
    ASSERT_GE(writes.size(), 4u);
    EXPECT_EQ(writes[0], std::pair(254, LinkClock::Duration{}));
    EXPECT_EQ(writes[1].first, 0);
    // The status polls resume only after the reset's wait, at least 1.9 s later.
    EXPECT_GE(writes[1].second, 1900ms) << "the reset's wait, counted in tenths";
    EXPECT_EQ(writes[2].first, 1);
    EXPECT_EQ(writes[3].first, 2);
}

TEST(ColourLinkCycle, AReplyNoRequestWaitsForIsDrainedUntilTheQueryGoesAgain)
{
    // Bytes shaped like an encoder status reply with Configured 7, sent late to check they are
    // drained rather than read.
    const std::string looksLikeEncoderStatus = Reply(0, kEncoderStatusSize, 7);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"unknown code", Bytes({99, 1, 2, 3})},
        {"acknowledge of nothing posted", Bytes({11, 0})},
        {"unit information not asked for", Reply(250, kUnitInfoSize)},
        {"stored data not asked for", Reply(30, kStoredDataRecordSize)},
    };
    for (const auto& [name, junk] : cases) {
        SCOPED_TRACE(name);
        ColourRig rig;
        rig.StartConnected();
        rig.unit.Answers[0] = {junk};
        rig.unit.Writes.clear();
        RunUntilWritten(rig, 0);
        const auto first = rig.unit.Writes.back().at;
        // More bytes after the unexpected code are thrown away too, whatever they look like.
        rig.unit.Send(looksLikeEncoderStatus, 500ms);
        rig.unit.Answers[0] = {Reply(0, kEncoderStatusSize, 3)};
        rig.RunFor(1500ms);
        // At 1.5 s the encoder status still shows 1, since the junk and the look-alike bytes were
        // drained. The next query 0, 2 s after the first, reads 3.
        EXPECT_EQ(rig.link.GetEncoderStatus().Configured, 1);
        rig.RunFor(600ms);
        EXPECT_EQ(rig.link.GetEncoderStatus().Configured, 3);
        const std::vector<int> codes = rig.unit.WrittenCodes();
        ASSERT_GE(codes.size(), 4u);
        // Query 0 goes again before 1 and 2, so the drained query is retried first.
        EXPECT_EQ(std::vector(codes.begin(), codes.begin() + 4), (std::vector{0, 0, 1, 2}));
        EXPECT_EQ(rig.unit.Writes[1].at - first, 2s);
    }
}

// The bytes of a reply whose wait ran out part-way arrive later. None of them may be read as
// another reply: the encoder and video status stay those the unit really sent.
TEST(ColourLinkCycle, TheRestOfAnAbandonedReplyIsNeverReadAsTheNextReply)
{
    // Would read as an encoder status: configured, synchronising ("Sy"), absolute step 12345,
    // 51 steps per cup.
    const std::string bogus = Bytes({0, 1, 1, 0x39, 0x30, 0, 0, 51, 0, 0, 0});
    // The reply the unit really sends, with fields that differ from the bogus one.
    const std::string real = Bytes({0, 1, 2, 0, 0, 0, 0, 20, 0, 0, 0});
    struct Case {
        const char* name;
        void (*begin)(ColourRig&, const std::string& late);
    };
    const std::vector<Case> cases = {
        {"a direct frame's rest after the chunk wait",
         [](ColourRig& rig, const std::string& late) {
             rig.unit.Answers[20] = {DirectVideoReply(10'000) + Pattern(3000)};
             rig.link.RequestDirectVideo(0);
             RunUntilWritten(rig, 20);
             rig.unit.Send(late + Pattern(7000 - late.size()), 3s);
         }},
        {"a status reply cut short",
         [](ColourRig& rig, const std::string& late) {
             // Only the first 5 bytes answer the query; the rest comes 2.5 s later, after the
             // wait.
             rig.unit.Answers[0] = {late.substr(0, 5)};
             RunUntilWritten(rig, 0);
             rig.unit.Send(late.substr(5), 2500ms);
         }},
        {"a stray reply still coming when its wait runs out",
         [](ColourRig& rig, const std::string& late) {
             rig.unit.Answers.erase(0);
             RunUntilWritten(rig, 0);
             // An unknown code, then a byte every 50 ms until after the 2 s wait.
             rig.unit.Send(Bytes({99}), 100ms);
             // Keeps bytes arriving every 50 ms through the 2 s wait, so the stray reply is still
             // coming when the wait ends.
             for (int at = 150; at < 2000; at += 50) {
                 rig.unit.Send(Bytes({at % 200}), std::chrono::milliseconds(at));
             }
             rig.unit.Send(late, 2050ms);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourRig rig;
        rig.StartConnected();
        const EncoderStatus before = rig.link.GetEncoderStatus();
        const VideoStatus video = rig.link.GetVideoStatus();
        c.begin(rig, bogus);
        // Late enough for bytes that were still coming to be taken for it.
        rig.unit.Answers[0] = {real, 200ms};
        // For 30 s in 100 ms steps, the encoder status may only be the one from before or the real
        // one, and the video status may not change.
        for (int tenth = 0; tenth < 300; ++tenth) {
            rig.RunFor(100ms);
            const EncoderStatus encoder = rig.link.GetEncoderStatus();
            if (!(encoder == before || encoder == DecodeEncoderStatus(real.substr(1))) ||
                rig.link.GetVideoStatus() != video) {
                ADD_FAILURE() << "a status read from other bytes after " << tenth * 100 << " ms";
                break;
            }
        }
        EXPECT_EQ(rig.link.GetEncoderStatus(), DecodeEncoderStatus(real.substr(1)));
        EXPECT_EQ(rig.link.LinkStatus(), 15);
    }
}

TEST(ColourLinkCycle, ALateCycleCountsOneTick)
{
    ColourRig rig;
    rig.StartConnected();
    rig.unit.Answers.erase(0);
    rig.unit.Writes.clear();
    RunUntilWritten(rig, 0);
    const auto sent = rig.unit.Writes.back().at;
    // The clock jumps 5 s past the write with no cycles in between.
    rig.clock.AdvanceTo(sent + 5s);
    rig.RunFor(1800ms);
    EXPECT_EQ(rig.unit.Writes.size(), 1u);
    rig.RunFor(200ms);
    ASSERT_EQ(rig.unit.Writes.size(), 2u);
    // The query goes again 5 s plus 1.9 s after the first write: the late cycle counted only one
    // tenth of the 2 s wait, leaving 1.9 s.
    EXPECT_EQ(rig.unit.Writes.back().at - sent, 5s + 1900ms);
}

}  // namespace
}  // namespace ortavel::testing
