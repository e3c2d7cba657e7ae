#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "colour/colore4l.h"
#include "colour/colour_link_tcp.h"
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

    ColourFrame taken;
    for (int round = 0; round < 3; ++round) {
        link.RequestDirectVideo(round % 2);
        ASSERT_TRUE(Eventually([&] { return link.TakeFrame(taken); }));
        EXPECT_TRUE(std::equal(
            frame.begin(), frame.end(), taken.Bytes.begin(),
            [](char sent, std::uint8_t got) { return static_cast<std::uint8_t>(sent) == got; }));
    }
    link.Close();
    EXPECT_FALSE(link.IsConnected(notConnected));
    link.Terminate();
}

// The view asks for the next frame before it looks at the one it was given, as "Auto
// rinfresco" and "Scheda 1/2" do, while the unit answers every request at once: each frame
// the unit sends is one byte value throughout, so a frame the link is still writing into
// while the view reads it shows two.
TEST(Colore4LThread, TheViewOnlyEverSeesWholeFrames)
{
    constexpr std::size_t kFrameSize = 324'900;
    std::atomic<int> sent = 0;
    LoopbackColourUnit unit([&sent](std::string_view request) {
        if (static_cast<std::uint8_t>(request[0]) != 20) {
            return Answer(request, {});
        }
        const auto value = static_cast<char>(1 + sent++ % 250);
        return DirectVideoReply(kFrameSize) + std::string(kFrameSize, value);
    });
    Colore4L link("127.0.0.1", unit.Port());
    link.Resume();
    link.Open();
    int notConnected = 0;
    ASSERT_TRUE(Eventually([&] { return link.IsConnected(notConnected); }));

    ColourFrame taken;
    link.RequestDirectVideo(0);
    std::set<std::uint8_t> seen;
    for (int frame = 0; frame < 40; ++frame) {
        ASSERT_TRUE(Eventually([&] { return link.TakeFrame(taken); }));
        link.RequestDirectVideo(frame % 2);
        const auto shown = std::span(taken.Bytes).first(kFrameSize);
        const auto torn = std::find_if(shown.begin(), shown.end(),
                                       [&](std::uint8_t byte) { return byte != shown[0]; });
        ASSERT_EQ(torn, shown.end())
            << "frame " << frame << " torn at byte " << torn - shown.begin();
        seen.insert(shown[0]);
    }
    EXPECT_GT(seen.size(), 1u) << "the frames shown never changed";
    link.Terminate();
}

// Each request leaves at once, not held back until the unit acknowledges the one before.
TEST(ColourLinkTcp, SendsWithoutDelay)
{
    TcpListener unit;
    ASSERT_FALSE(unit.Listen("127.0.0.1", 0));
    ColourLinkTcp socket("127.0.0.1", unit.Port());
    ASSERT_EQ(socket.Connect(), 0);
    ASSERT_TRUE(Eventually([&] { return socket.ConnectingResult() == 0; }));
    // The link's socket is the one of this process whose other end is the unit's port.
    std::optional<int> noDelay;
    for (int descriptor = 0; descriptor < 1024 && !noDelay; ++descriptor) {
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &size) != 0 ||
            peer.sin_family != AF_INET || ntohs(peer.sin_port) != unit.Port()) {
            continue;
        }
        int value = 0;
        socklen_t length = sizeof value;
        ASSERT_EQ(::getsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &value, &length), 0);
        noDelay = value;
    }
    ASSERT_TRUE(noDelay) << "the link's socket was not found";
    EXPECT_NE(*noDelay, 0);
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
