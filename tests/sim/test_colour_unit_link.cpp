/*
 * Drives the colour unit simulator over its loopback link and checks the byte protocol it speaks.
 * Each request is one code byte followed by a body of fixed size, and each reply repeats that code
 * before its own body. The fixture starts one simulator per test and offers helpers that build a
 * request, read a reply of known length and check its leading code. The tests cover settings
 * reaching the status replies, framing across split and stray bytes, the stored-data stream, a new
 * connection taking over and injected faults. The last test drives ColourUnitModel directly on a
 * clock moved by hand.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <thread>

#include "colour/colour_records.h"
#include "colour_unit/colour_unit_model.h"
#include "colour_unit/colour_unit_simulator.h"
#include "support/run_until.h"
#include "test_colour_unit_client.h"

namespace ortavel::sim::testing {
namespace {

// The code byte comes first. An empty body gives a request of that single byte, which is how every
// status request is sent.
std::string Request(ColourCode code, std::string_view body = {})
{
    return std::string(1, static_cast<char>(code)) + std::string(body);
}

std::string DefaultEncoderSettings()
{
    // Derives the encoder settings from a default ColourSettings, so the bytes sent and the unit
    // state later compared against them agree.
    return Request(ColourCode::EncoderSettings,
                   EncodeEncoderSettings(EncoderSettingsOf(ColourSettings{})));
}

class ColourUnitLinkTest : public ::testing::Test {
protected:
    // Started in the constructor, so each test finds the link port already open.
    ColourUnitLinkTest() : unit_(Options()) { unit_.Start(); }

    static ColourUnitOptions Options()
    {
        ColourUnitOptions options;
        // Shortens the gap between stored-data records, so the streaming test collects its five
        // records and its reset quickly.
        options.RecordPeriod = 40ms;
        return options;
    }

    // The reply body after checking that it starts with the request's code.
    static std::string Reply(LoopbackClient& client, ColourCode code, std::size_t length)
    {
        const std::string reply = client.Read(1 + length);
        EXPECT_EQ(reply.size(), 1 + length);
        // Both sides are cast to an unsigned byte, so codes above 127 such as 250 or 254 compare
        // as byte values rather than as negative chars.
        EXPECT_EQ(static_cast<std::uint8_t>(reply.at(0)), static_cast<std::uint8_t>(code));
        // The code byte is dropped, so the decoders receive the body alone.
        return reply.substr(1);
    }

    static EncoderStatus AskEncoder(LoopbackClient& client)
    {
        client.Send(Request(ColourCode::EncoderStatus));
        return DecodeEncoderStatus(Reply(client, ColourCode::EncoderStatus, kEncoderStatusSize));
    }

    // Returns the body undecoded, so a test can compare it byte for byte before any settings
    // exist.
    static std::string AskRaw(LoopbackClient& client, ColourCode code, std::size_t length)
    {
        client.Send(Request(code));
        return Reply(client, code, length);
    }

    ColourUnitSimulator unit_;
};

TEST_F(ColourUnitLinkTest, StatusFollowsTheConfigurationStepByStep)
{
    LoopbackClient client(unit_.LinkPort());
    ASSERT_EQ(client.Error(), 0);
    // Before any settings arrive, every status body is all zero bytes.
    EXPECT_EQ(AskRaw(client, ColourCode::EncoderStatus, kEncoderStatusSize),
              std::string(kEncoderStatusSize, '\0'));
    EXPECT_EQ(AskRaw(client, ColourCode::VideoStatus, kVideoStatusSize),
              std::string(kVideoStatusSize, '\0'));
    EXPECT_EQ(AskRaw(client, ColourCode::ColourStatus, kColourStatusSize),
              std::string(kColourStatusSize, '\0'));

    client.Send(DefaultEncoderSettings());
    // The one-byte acknowledge is read only to keep the stream aligned for the next reply.
    Reply(client, ColourCode::EncoderSettings, 1);
    // Configured, 100 steps per cup (1000 steps, 10 cups), synchronising over three polls.
    const std::string raw = AskRaw(client, ColourCode::EncoderStatus, kEncoderStatusSize);
    EXPECT_EQ(raw.substr(0, 2), Bytes({1, 0}));
    EXPECT_EQ(raw.substr(6, 2), Bytes({100, 0}));
    // Synchronisation climbs by one per poll and stays at 2 once it gets there, as the third poll
    // shows.
    EXPECT_EQ(AskEncoder(client).Synchronisation, 1);
    EXPECT_EQ(AskEncoder(client).Synchronisation, 2);
    EXPECT_EQ(AskEncoder(client).Synchronisation, 2);

    VideoSettings video = VideoSettingsOf(ColourSettings{});
    video.Channels[1] = {320, 240, 0};  // the second camera left without a format: inactive
    client.Send(Request(ColourCode::VideoSettings, EncodeVideoSettings(video)));
    Reply(client, ColourCode::VideoSettings, 1);
    const std::string videoRaw = AskRaw(client, ColourCode::VideoStatus, kVideoStatusSize);
    EXPECT_EQ(videoRaw.substr(0, 10), Bytes({1, 0, 1, 0, 0x7C, 0x01, 0x1D, 0x01, 1, 25}));
    // The inactive channel still reports its 320 by 240 size, with its other fields zero.
    EXPECT_EQ(DecodeVideoStatus(videoRaw).Channels[1], (VideoChannelStatus{0, 320, 240, 0, 0}));

    // A program that comes before the colour stage is set up is kept, but not reported until
    // it is: the workstation configures the stages only while the status shows none of them.
    ColourProgram program;
    program.MinimumLimit = 200;
    program.Slot = 0x0102;
    client.Send(Request(ColourCode::ColourProgram, EncodeColourProgram(program)));
    Reply(client, ColourCode::ColourProgram, 1);
    // The program is acknowledged, yet the colour status stays all zero.
    EXPECT_EQ(AskRaw(client, ColourCode::ColourStatus, kColourStatusSize), Bytes({0, 0, 0, 0}));

    // Colour needs both the windows and the levels.
    client.Send(
        Request(ColourCode::ColourWindows, EncodeColourWindows(ColourWindowsOf(ColourSettings{}))));
    Reply(client, ColourCode::ColourWindows, 1);
    EXPECT_EQ(AskRaw(client, ColourCode::ColourStatus, kColourStatusSize), Bytes({0, 0, 0, 0}));
    client.Send(
        Request(ColourCode::ColourLevels, EncodeColourLevels(ColourLevelsOf(ColourSettings{}))));
    Reply(client, ColourCode::ColourLevels, 1);
    EXPECT_EQ(AskRaw(client, ColourCode::ColourStatus, kColourStatusSize), Bytes({1, 0, 2, 1}));

    // The unit state holds each setting as it was received, including the program the colour
    // status did not report.
    const ColourUnitState state = unit_.State();
    EXPECT_EQ(state.Encoder, EncoderSettingsOf(ColourSettings{}));
    EXPECT_EQ(state.Video, video);
    EXPECT_EQ(state.Windows, ColourWindowsOf(ColourSettings{}));
    EXPECT_EQ(state.Levels, ColourLevelsOf(ColourSettings{}));
    EXPECT_EQ(state.Program, program);
}

TEST_F(ColourUnitLinkTest, EachSettingsRequestGetsItsCodeAndOneAcknowledgeByte)
{
    LoopbackClient client(unit_.LinkPort());
    const std::pair<ColourCode, std::size_t> settings[] = {
        {ColourCode::EncoderSettings, kEncoderSettingsSize},
        {ColourCode::VideoSettings, kVideoSettingsSize},
        {ColourCode::ColourWindows, kColourWindowsSize},
        {ColourCode::ColourLevels, kColourLevelsSize},
        {ColourCode::ColourProgram, kColourProgramSize},
    };
    for (const auto& [code, length] : settings) {
        // Each body is filled with 0x07 bytes at exactly the expected size, so the unit frames by
        // length alone and takes any content.
        client.Send(Request(code, std::string(length, '\x07')));
        // Two bytes: the echoed code and the acknowledge.
        EXPECT_EQ(client.Read(2).size(), 2U);
    }
    // Nothing more than the five acknowledges, one per request.
    EXPECT_EQ(client.ReadFor(100ms), "");
    const std::vector<std::uint8_t> codes = unit_.State().RequestCodes;
    // The unit records the code of each request in arrival order. These five are the settings
    // codes in the array's order.
    EXPECT_EQ(codes, (std::vector<std::uint8_t>{10, 11, 12, 13, 40}));
}

TEST_F(ColourUnitLinkTest, RequestsInPiecesResetsAndStrayBytesKeepTheFraming)
{
    LoopbackClient client(unit_.LinkPort());
    const std::string settings = DefaultEncoderSettings();
    client.Send(settings.substr(0, 4));
    // A stretch in which the half of a request must stay unanswered.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(client.ReadFor(50ms), "") << "a request is answered only once it is whole";
    // Completing the body releases a single acknowledge for the rejoined request.
    client.Send(settings.substr(4));
    Reply(client, ColourCode::EncoderSettings, 1);

    // A reset is not answered and a byte that is no request is skipped: the next reply is 250's.
    client.Send(Bytes({254, 99, 250}));
    const std::string info = Reply(client, ColourCode::UnitInfo, kUnitInfoSize);
    EXPECT_EQ(UnitInfoText(DecodeUnitInfo(info)),
              "Colore 4L simulatore v1.0\nOrtavel sim, 4 linee, 2 canali video\n");
}

TEST_F(ColourUnitLinkTest, StoredDataStreamsRecordsWithoutCodesUntilTheNextRequest)
{
    LoopbackClient client(unit_.LinkPort());
    client.Send(Request(ColourCode::StoredData));
    // The stored-data reply is the code 30 alone, with no body. The records then follow without
    // any code.
    EXPECT_EQ(client.Read(1), Bytes({30}));
    for (int record = 0; record < 5; ++record) {
        const StoredDataRecord data = DecodeStoredDataRecord(client.Read(kStoredDataRecordSize));
        for (int line = 0; line < kColourLines; ++line) {
            const StoredLineData& measured = data.Lines[static_cast<std::size_t>(line)];
            // In turn one line in four sees no fruit; the others a plausible measurement.
            if ((record + line) % 4 == 0) {
                EXPECT_EQ(measured, StoredLineData{}) << record << " " << line;
            } else {
                EXPECT_GE(measured.PixelCount, 800) << record << " " << line;
                EXPECT_GE(measured.Diameter, 55) << record << " " << line;
                EXPECT_LE(measured.Class, 3) << record << " " << line;
            }
        }
    }
    EXPECT_TRUE(unit_.State().StoredDataStreaming);

    // 254 resets the unit, which ends the stream. 250 then asks for the unit info.
    client.Send(Bytes({254, 250}));
    const std::string rest = client.ReadFor(300ms);
    ASSERT_GE(rest.size(), 1 + kUnitInfoSize);
    // Whatever precedes the info reply must be records sent before the reset. Taking away the code
    // byte and the info body leaves their byte count.
    const std::size_t recordBytes = rest.size() - 1 - kUnitInfoSize;
    EXPECT_EQ(recordBytes % kStoredDataRecordSize, 0U) << "only whole records before the reset";
    // The 250 code must sit right after those records, so no record may arrive after the reset
    // either.
    EXPECT_EQ(static_cast<std::uint8_t>(rest[recordBytes]), 250);
    EXPECT_FALSE(unit_.State().StoredDataStreaming);
}

TEST_F(ColourUnitLinkTest, ANewConnectionReplacesTheCurrentOne)
{
    LoopbackClient first(unit_.LinkPort());
    first.Send(Request(ColourCode::StoredData));
    EXPECT_EQ(first.Read(1), Bytes({30}));
    // Opening a second connection makes the unit close the first.
    LoopbackClient second(unit_.LinkPort());
    EXPECT_TRUE(first.ClosedWithin());
    EXPECT_FALSE(unit_.State().StoredDataStreaming) << "the stream went with its connection";
    // The new connection is served as usual.
    EXPECT_EQ(AskRaw(second, ColourCode::ColourStatus, kColourStatusSize).size(),
              kColourStatusSize);
}

TEST_F(ColourUnitLinkTest, RefusingClosesTheConnectionAndTheListenerUntilCleared)
{
    LoopbackClient connected(unit_.LinkPort());
    ASSERT_EQ(connected.Error(), 0);
    // Refuse drops the live connection and also stops the listener, so a new connection is refused
    // outright.
    unit_.SetFaults({.Refuse = true});
    EXPECT_TRUE(connected.ClosedWithin());
    EXPECT_EQ(LoopbackClient(unit_.LinkPort()).Error(), ECONNREFUSED);

    unit_.SetFaults({});
    // Declared outside the lambda, so the connection that finally succeeds stays open for the
    // request below.
    std::unique_ptr<LoopbackClient> again;
    const auto listening = [&] {
        again = std::make_unique<LoopbackClient>(unit_.LinkPort());
        return again->Error() == 0;
    };
    // The listener may come back only some time after the faults are cleared, so connection
    // attempts repeat every 20 ms for up to five seconds.
    ASSERT_TRUE(ortavel::testing::RunUntil(listening, 5s, "listening again on the same port",
                                           [] { std::this_thread::sleep_for(20ms); }));
    EXPECT_EQ(AskRaw(*again, ColourCode::ColourStatus, kColourStatusSize).size(),
              kColourStatusSize);
}

TEST_F(ColourUnitLinkTest, ASilentUnitAcceptsButNeverAnswers)
{
    unit_.SetFaults({.Silent = true});
    LoopbackClient client(unit_.LinkPort());
    ASSERT_EQ(client.Error(), 0);
    // A mix of status, info, direct video and stored-data requests. None of them gets a single
    // byte within 300 ms, although the connection was accepted.
    client.Send(Bytes({0, 1, 2, 250, 20, 1, 30}));
    EXPECT_EQ(client.ReadFor(300ms), "");
}

TEST_F(ColourUnitLinkTest, GarbageAnswersHoldNoReplyCode)
{
    unit_.SetFaults({.Garbage = true});
    LoopbackClient client(unit_.LinkPort());
    client.Send(Bytes({0, 1, 2, 250}));
    const std::string garbage = client.ReadFor(200ms);
    EXPECT_FALSE(garbage.empty());
    // Every request and reply code the tests use, 254 included. The noise must contain none of
    // them anywhere, so no reader can take it for a framed reply.
    for (const int code : {0, 1, 2, 10, 11, 12, 13, 20, 21, 22, 30, 40, 250, 254}) {
        EXPECT_EQ(garbage.find(static_cast<char>(code)), std::string::npos) << code;
    }
}

TEST_F(ColourUnitLinkTest, AnOversizedFrameSendsAllItAnnouncesThenAnswersAsUsual)
{
    unit_.SetFaults({.OversizedFrame = true});
    LoopbackClient client(unit_.LinkPort());
    // A direct video request, code 20, with a one-byte body.
    client.Send(Bytes({20, 1}));
    const DirectVideoHeader header =
        DecodeDirectVideoHeader(Reply(client, ColourCode::DirectVideo, kDirectVideoHeaderSize));
    EXPECT_EQ(header.PayloadLength, kOversizedFrameBytes);
    EXPECT_GT(header.PayloadLength, 500'000U);
    // The whole announced payload is read before the status request. Its normal reply shows that
    // framing resumes right after the announced bytes.
    EXPECT_EQ(client.Read(kOversizedFrameBytes).size(), kOversizedFrameBytes);
    EXPECT_EQ(AskRaw(client, ColourCode::ColourStatus, kColourStatusSize).size(),
              kColourStatusSize);
}

// The encoder on a clock moved by hand: five cups a second, 100 steps a cup.
TEST(ColourUnitEncoderTest, CupsAdvanceWithTimeAndOnlyNewSettingsRestartTheSynchronisation)
{
    // The model runs without threads. Each Receive and TakeOutput call is given the time
    // explicitly, so the test fixes every instant exactly.
    const ColourTime start{};
    ColourUnitModel unit(ColourUnitOptions{}, start);
    // Polls the encoder status at the given time and strips the reply code.
    const auto status = [&unit](ColourTime now) {
        unit.Receive(Request(ColourCode::EncoderStatus), now);
        return DecodeEncoderStatus(unit.TakeOutput(now).substr(1));
    };
    unit.Receive(DefaultEncoderSettings(), start);
    // The code 10, then the acknowledge 1.
    EXPECT_EQ(unit.TakeOutput(start), Bytes({10, 1}));

    // 1.1 s at five cups a second and 100 steps a cup is 550 steps, that is five whole cups and 50
    // steps. The first poll shows synchronisation 0.
    EXPECT_EQ(status(start + 1100ms), (EncoderStatus{1, 0, 550, 50, 100, 5}));
    // The second poll raises the synchronisation to 1.
    EXPECT_EQ(status(start + 1200ms).Synchronisation, 1);
    unit.Receive(DefaultEncoderSettings(), start + 1300ms);
    EXPECT_EQ(unit.TakeOutput(start + 1300ms), Bytes({10, 1}));
    // Two seconds make 1000 steps, the full ten cups, so both step fields read 0 and the cup field
    // reads 10. Synchronisation kept rising to 2, because the repeated settings did not restart
    // it.
    EXPECT_EQ(status(start + 2000ms), (EncoderStatus{1, 2, 0, 0, 100, 10}))
        << "the same settings again leave the encoder running";

    EncoderSettings changed = EncoderSettingsOf(ColourSettings{});
    changed.ZeroDelay = 7;
    changed.CupsPerEncoder = 20;
    unit.Receive(Request(ColourCode::EncoderSettings, EncodeEncoderSettings(changed)),
                 start + 3000ms);
    EXPECT_EQ(unit.TakeOutput(start + 3000ms), Bytes({10, 1}));
    // Twenty cups sharing the encoder's 1000 steps gives 50 steps a cup. 0.4 s at five cups a
    // second is two cups, and synchronisation is back at 0 because the settings changed.
    EXPECT_EQ(status(start + 3400ms), (EncoderStatus{1, 0, 107, 0, 50, 2}));
}

}  // namespace
}  // namespace ortavel::sim::testing
