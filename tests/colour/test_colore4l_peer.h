// A colour unit on a script and a virtual clock, in place of the link's socket: it answers each
// request by its code after a chosen delay, makes connections succeed or fail as told, and
// records what the link wrote and when. ColourRig drives the link's cycle over it the way the
// link's thread does, so every timing rule is checked exactly and at once.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "colour/colour_link_cycle.h"
#include "colour/colour_link_socket.h"
#include "support/fake_serial_line.h"

namespace ortavel::testing {

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int value : values) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

inline std::string LittleEndian32(std::uint32_t value)
{
    return Bytes({static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF), static_cast<int>(value >> 24)});
}

// A reply: the code, then a body whose first byte is given and the rest zeros.
inline std::string Reply(int code, std::size_t bodySize, int firstByte = 0)
{
    std::string reply = Bytes({code}) + std::string(bodySize, '\0');
    if (bodySize > 0) {
        reply[1] = static_cast<char>(firstByte);
    }
    return reply;
}

// The colour status reply: configured, and the program the unit holds.
inline std::string ColourStatusReply(int configured, int program)
{
    return Bytes({2, configured, 0, program & 0xFF, program >> 8});
}

inline std::string DirectVideoReply(std::uint32_t length)
{
    return Bytes({20, 0, 0, 0, 0}) + LittleEndian32(length);
}

inline std::string SyncVideoReply(int code, int elementSize, std::int32_t first,
                                  std::int32_t second)
{
    return Bytes({code, 0, elementSize, 0, 0, 0, 0, 0, 0}) +
           LittleEndian32(static_cast<std::uint32_t>(first)) +
           LittleEndian32(static_cast<std::uint32_t>(second));
}

// Payload bytes that differ from their neighbours, so a misplaced chunk shows.
inline std::string Pattern(std::size_t size, int seed = 0)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed)) % 251);
    }
    return bytes;
}

class ScriptedColourUnit : public ColourSocket {
public:
    struct Answer {
        std::string bytes;
        LinkClock::Duration after{};
    };
    struct Attempt {
        SocketError result = 0;  // EINPROGRESS: never completes
        LinkClock::Duration after{};
    };
    struct Written {
        LinkClock::TimePoint at;
        std::string bytes;
    };

    explicit ScriptedColourUnit(VirtualClock& clock) : clock_(clock)
    {
        // By default an ordinary unit: encoder, video and colour configured, program 5 loaded,
        // every settings request acknowledged; streams are left to each test.
        Answers[0] = {Reply(0, kEncoderStatusSize, 1)};
        Answers[1] = {Reply(1, kVideoStatusSize, 1)};
        Answers[2] = {ColourStatusReply(1, 5)};
        for (const int code : {10, 11, 12, 13, 40}) {
            Answers[code] = {Bytes({code, 0})};
        }
        Answers[250] = {Reply(250, kUnitInfoSize, 'U')};
        Answers[254] = {Bytes({254})};
    }

    // The script.
    std::map<int, Answer> Answers;  // by request code; a code missing here is not answered
    std::deque<Attempt> Attempts;   // one per connect; when none is left, it succeeds at once

    // Bytes from the unit that arrive this long from now.
    void Send(std::string_view bytes, LinkClock::Duration after = {})
    {
        const LinkClock::TimePoint at = clock_.Now() + after;
        const auto later = std::upper_bound(
            future_.begin(), future_.end(), at,
            [](LinkClock::TimePoint when, const Arrival& arrival) { return when < arrival.at; });
        future_.insert(later, {at, std::string(bytes)});
    }
    // The unit closes the connection this long from now.
    void HangUp(LinkClock::Duration after = {}) { hangUpAt_ = clock_.Now() + after; }

    // What happened.
    std::vector<Written> Writes;
    std::vector<LinkClock::TimePoint> AttemptTimes;
    std::size_t LargestRead = 0;
    bool IsUp() const { return state_ == State::Up; }
    std::vector<int> WrittenCodes() const
    {
        std::vector<int> codes;
        for (const Written& written : Writes) {
            codes.push_back(static_cast<std::uint8_t>(written.bytes[0]));
        }
        return codes;
    }

    SocketError Connect() override
    {
        AttemptTimes.push_back(clock_.Now());
        attempt_ = Attempts.empty() ? Attempt{} : Attempts.front();
        if (!Attempts.empty()) {
            Attempts.pop_front();
        }
        attemptEndsAt_ = clock_.Now() + attempt_.after;
        state_ = State::Connecting;
        return 0;
    }
    SocketError ConnectingResult() override
    {
        if (attempt_.result == EINPROGRESS || clock_.Now() < attemptEndsAt_) {
            return EINPROGRESS;
        }
        if (attempt_.result == 0) {
            state_ = State::Up;
            hangUpAt_.reset();
        }
        return attempt_.result;
    }
    void Close() override
    {
        state_ = State::Closed;
        inbox_.clear();
        future_.clear();
    }
    std::optional<std::size_t> Waiting() override
    {
        Deliver();
        if (HungUp()) {
            return std::nullopt;
        }
        return inbox_.size();
    }
    std::size_t Read(std::span<std::uint8_t> into) override
    {
        Deliver();
        const std::size_t count = std::min(into.size(), inbox_.size());
        std::memcpy(into.data(), inbox_.data(), count);
        inbox_.erase(0, count);
        LargestRead = std::max(LargestRead, count);
        return count;
    }
    bool Write(std::string_view message) override
    {
        EXPECT_TRUE(IsUp()) << "written while not connected";
        if (HungUp()) {
            return false;
        }
        Writes.push_back({clock_.Now(), std::string(message)});
        const auto answer = Answers.find(static_cast<std::uint8_t>(message[0]));
        if (answer != Answers.end()) {
            Send(answer->second.bytes, answer->second.after);
        }
        return true;
    }
    void Await(const ColourWait& wait) override
    {
        if (WouldWake(wait)) {
            return;
        }
        LinkClock::TimePoint until = clock_.Now() + wait.Timeout;
        if (state_ == State::Up) {
            if (wait.ReadBytes > 0 && !future_.empty()) {
                until = std::min(until, future_.front().at);
            }
            if (hangUpAt_) {
                until = std::min(until, *hangUpAt_);
            }
        }
        if (wait.Connecting && state_ == State::Connecting && attempt_.result != EINPROGRESS) {
            until = std::min(until, attemptEndsAt_);
        }
        clock_.AdvanceTo(until);
    }
    // True when Await would return at once.
    bool WouldWake(const ColourWait& wait)
    {
        Deliver();
        if (wait.Timeout <= LinkClock::Duration{}) {
            return true;
        }
        if (state_ == State::Up) {
            return HungUp() || (wait.ReadBytes > 0 && inbox_.size() >= wait.ReadBytes);
        }
        return wait.Connecting && state_ == State::Connecting && attempt_.result != EINPROGRESS &&
               attemptEndsAt_ <= clock_.Now();
    }
    void Wake() override {}

private:
    enum class State { Closed, Connecting, Up };
    struct Arrival {
        LinkClock::TimePoint at;
        std::string bytes;
    };

    bool HungUp() const { return hangUpAt_ && *hangUpAt_ <= clock_.Now(); }
    void Deliver()
    {
        while (!future_.empty() && future_.front().at <= clock_.Now()) {
            inbox_ += future_.front().bytes;
            future_.pop_front();
        }
    }

    VirtualClock& clock_;
    State state_ = State::Closed;
    Attempt attempt_;
    LinkClock::TimePoint attemptEndsAt_{};
    std::optional<LinkClock::TimePoint> hangUpAt_;
    std::deque<Arrival> future_;
    std::string inbox_;
};

// The link's cycle over the scripted unit, driven as its thread drives it: a cycle, then a
// wait for what the cycle asks.
class ColourRig {
public:
    VirtualClock clock;
    ScriptedColourUnit unit{clock};
    ColourLinkCycle link{unit, clock};
    int Cycles = 0;

    void RunFor(LinkClock::Duration duration) { RunUntil(clock.Now() + duration); }
    // Every cycle due until the end, those at the end included.
    void RunUntil(LinkClock::TimePoint end)
    {
        for (;;) {
            link.Step();
            ++Cycles;
            ASSERT_LT(Cycles, 10'000'000) << "the cycle does not wait";
            ColourWait wait = link.NextWait();
            const LinkClock::Duration left = end - clock.Now();
            if (left <= LinkClock::Duration{} && !unit.WouldWake(wait)) {
                return;
            }
            wait.Timeout = std::clamp(wait.Timeout, LinkClock::Duration{}, left);
            unit.Await(wait);
        }
    }
    // Opened with status polls every 2 s, the start-up queries answered, nothing written yet.
    void StartConnected()
    {
        link.SetStatusPeriod(2);
        link.Open();
        RunFor(std::chrono::seconds(3));
        ASSERT_TRUE(unit.IsUp());
        int notConnected = 0;
        ASSERT_TRUE(link.IsConnected(notConnected));
        unit.Writes.clear();
    }
    LinkClock::Duration Since(LinkClock::TimePoint start) const { return clock.Now() - start; }
};

}  // namespace ortavel::testing
