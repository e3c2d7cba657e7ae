#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "colour/colore4l.h"
#include "colour/test_colore4l_peer.h"
#include "platform/tcp_socket.h"

namespace ortavel::testing {
namespace {

// The length of each request, code included, so the unit below can split what it reads.
std::size_t RequestLength(std::uint8_t code)
{
    switch (code) {
        case 10:
            return 1 + kEncoderSettingsSize;
        case 11:
            return 1 + kVideoSettingsSize;
        case 12:
            return 1 + kColourWindowsSize;
        case 13:
            return 1 + kColourLevelsSize;
        case 40:
            return 1 + kColourProgramSize;
        case 20:
        case 21:
        case 22:
            return 2;
        default:
            return 1;
    }
}

// A colour unit on 127.0.0.1 on a thread of its own: it accepts one connection and answers
// the status queries, the unit information and direct video requests.
class LoopbackUnit {
public:
    explicit LoopbackUnit(std::string frame) : frame_(std::move(frame))
    {
        EXPECT_FALSE(listener_.Listen("127.0.0.1", 0));
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackUnit()
    {
        stop_ = true;
        thread_.join();
    }
    int Port() const { return listener_.Port(); }

private:
    void Serve()
    {
        std::unique_ptr<TcpConnection> connection;
        std::string pending;
        while (!stop_) {
            pollfd watched{connection ? connection->Descriptor() : listener_.Descriptor(), POLLIN,
                           0};
            if (::poll(&watched, 1, 20) <= 0) {
                continue;
            }
            SocketError error = 0;
            if (!connection) {
                if (auto accepted = listener_.Accept(error)) {
                    connection =
                        std::make_unique<TcpConnection>(accepted->Descriptor, accepted->Peer);
                }
                continue;
            }
            std::string bytes;
            if (connection->Read(4096, bytes, error) != TcpConnection::ReadOutcome::Data) {
                continue;
            }
            pending += bytes;
            while (!pending.empty() &&
                   pending.size() >= RequestLength(static_cast<std::uint8_t>(pending[0]))) {
                const std::size_t length = RequestLength(static_cast<std::uint8_t>(pending[0]));
                connection->Write(Answer(pending.substr(0, length)), error);
                pending.erase(0, length);
            }
        }
    }
    std::string Answer(const std::string& request) const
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
                return DirectVideoReply(static_cast<std::uint32_t>(frame_.size())) + frame_;
            default:
                return request.substr(0, 1) + std::string(1, '\0');
        }
    }

    std::string frame_;
    TcpListener listener_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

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
    LoopbackUnit unit(frame);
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
