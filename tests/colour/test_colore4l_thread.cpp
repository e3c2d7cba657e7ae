#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "colour/colore4l.h"
#include "colour/test_colore4l_peer.h"
#include "platform/tcp_socket.h"
#include "support/loopback_colour_unit.h"

namespace ortavel::testing {
namespace {

// The status queries, the unit information and direct video requests answered.
std::string Answer(std::string_view request, const std::string& frame)
{
    switch (static_cast<std::uint8_t>(request[0])) {
        case 0:
            return Reply(0, kEncoderStatusSize, 1);
        case 1:
            return Reply(1, kVideoStatusSize, 1);
        case 2:
            return ColourStatusReply(1, 5);
        case 250:
            return Reply(250, kUnitInfoSize, 'U');
        case 20:
            return DirectVideoReply(static_cast<std::uint32_t>(frame.size())) + frame;
        default:
            return std::string(request.substr(0, 1)) + std::string(1, '\0');
    }
}

// Waits for what the main thread would see on its passes; false after 10 s.
bool Eventually(const std::function<bool()>& condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(Colore4LThread, TalksToAUnitOverLoopbackAndStopsAtOnce)
{
    const std::string frame = Pattern(324'900, 5);
    LoopbackColourUnit unit([&frame](std::string_view request) { return Answer(request, frame); });
    Colore4L link("127.0.0.1", unit.Port());
    link.SetStatusPeriod(2);
    link.Resume();
    link.Open();
    int notConnected = 0;
    ASSERT_TRUE(Eventually([&] { return link.IsConnected(notConnected); }));
    ASSERT_TRUE(Eventually([&] { return link.LinkStatus() == 15; }));
    EXPECT_EQ(link.GetUnitInfo().Bytes[0], 'U');

    std::vector<std::uint8_t> buffer(kColourFrameBufferSize, 0xEE);
    for (int round = 0; round < 3; ++round) {
        link.RequestDirectVideo(round % 2, buffer);
        ASSERT_TRUE(Eventually([&] { return link.TakeStreamComplete(); }));
        EXPECT_TRUE(std::equal(
            frame.begin(), frame.end(), buffer.begin(),
            [](char sent, std::uint8_t got) { return static_cast<std::uint8_t>(sent) == got; }));
        EXPECT_EQ(buffer[frame.size()], 0xEE);
    }
    link.Close();
    EXPECT_FALSE(link.IsConnected(notConnected));
    link.Terminate();
}

TEST(Colore4LThread, ARefusedConnectionSaysTheSoftwareIsNotRunning)
{
    int port = 0;
    {
        TcpListener closed;
        ASSERT_FALSE(closed.Listen("127.0.0.1", 0));
        port = closed.Port();
    }
    Colore4L link("127.0.0.1", port);
    link.Resume();
    link.Open();
    EXPECT_TRUE(Eventually([&] { return link.LinkStatus() == kColourSoftwareNotRunning; }));
}

}  // namespace
}  // namespace ortavel::testing
