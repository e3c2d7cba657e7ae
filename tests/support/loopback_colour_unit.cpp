/*
 * Plays a colour unit over loopback TCP. The constructor listens on a port the system picks and
 * runs Serve on a thread of its own, which polls for one connection and then for its bytes. The
 * bytes gather in a buffer that is cut into whole requests, and each request goes to the answer.
 * The destructor sets stop_ and joins the thread.
 */
#include "support/loopback_colour_unit.h"

#include <poll.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "colour/colour_records.h"

namespace ortavel::testing {
namespace {

// Serve looks at stop_ at least this often, so the destructor's join waits about one poll at most.
constexpr int kPollMilliseconds = 20;
constexpr std::size_t kReadSize = 4096;

// The length of each request, code included.
std::size_t RequestLength(std::uint8_t code)
{
    // Unknown codes count as one byte, so a stray byte goes to the answer alone instead of
    // stalling the buffer.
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

}  // namespace

LoopbackColourUnit::LoopbackColourUnit(Answer answer) : answer_(std::move(answer))
{
    if (const auto failure = listener_.Listen("127.0.0.1", 0)) {
        throw std::runtime_error(*failure);
    }
    thread_ = std::thread([this] { Serve(); });
}

LoopbackColourUnit::~LoopbackColourUnit()
{
    stop_ = true;
    thread_.join();
}

void LoopbackColourUnit::Serve()
{
    std::unique_ptr<TcpConnection> connection;
    std::string pending;
    while (!stop_) {
        pollfd watched{connection ? connection->Descriptor() : listener_.Descriptor(), POLLIN, 0};
        if (::poll(&watched, 1, kPollMilliseconds) <= 0) {
            continue;
        }
        SocketError error = 0;
        if (!connection) {
            if (auto accepted = listener_.Accept(error)) {
                connection = std::make_unique<TcpConnection>(accepted->Descriptor, accepted->Peer);
            }
            continue;
        }
        std::string bytes;
        if (connection->Read(kReadSize, bytes, error) != TcpConnection::ReadOutcome::Data) {
            continue;
        }
        pending += bytes;
        while (!pending.empty()) {
            const std::size_t length = RequestLength(static_cast<std::uint8_t>(pending[0]));
            // A partial request stays in pending until a later read completes it; for example, a
            // code 20 byte waits for its second byte.
            if (pending.size() < length) {
                break;
            }
            const std::string reply = answer_(std::string_view(pending).substr(0, length));
            if (!reply.empty()) {
                connection->Write(reply, error);
            }
            pending.erase(0, length);
        }
    }
}

}  // namespace ortavel::testing
