// A control unit on a script and a clock that only moves when the link waits or reads, so
// that every timing rule of the link is checked exactly and at once.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/cvx40.h"
#include "link/event_log.h"
#include "link/link_clock.h"
#include "link/serial_line.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel::testing {

using namespace std::chrono_literals;

class VirtualClock : public LinkClock {
public:
    TimePoint Now() const override { return now_; }
    void Wait(Duration duration) override { now_ += duration; }

    void AdvanceTo(TimePoint when);
    Duration Elapsed() const { return now_ - TimePoint{}; }

private:
    TimePoint now_{};
};

// What the unit sends back for one character written to it.
struct Echo {
    std::optional<std::string> text;  // nullopt: the character itself
    LinkClock::Duration delay{};

    static Echo Same(LinkClock::Duration delay = {}) { return {std::nullopt, delay}; }
    static Echo Nothing() { return {std::string(), {}}; }
    static Echo Instead(std::string text) { return {std::move(text), {}}; }
};

// The port on a script. By default the unit echoes every character at once. A line given an
// answer with Answer() gets its reply in place of the echo of its carriage return, as the unit
// answers requests; other carriage returns are echoed as CarriageReturnEcho says.
class ScriptedSerialLine : public SerialLine {
public:
    struct WrittenText {
        LinkClock::TimePoint at;
        std::string text;
    };

    explicit ScriptedSerialLine(VirtualClock& clock) : clock_(clock) {}

    // The script.
    bool OpenSucceeds = true;
    bool WritesSucceed = true;
    Echo DefaultEcho = Echo::Same();
    Echo CarriageReturnEcho = Echo::Same();
    // The echo of one written character, counted from 0 over everything written.
    void SetEchoOfWrite(std::size_t index, Echo echo) { echoOfWrite_[index] = std::move(echo); }
    // One reply to the next time the whole line (carriage return included) is written.
    void Answer(std::string line, std::string reply, LinkClock::Duration delay = {});
    // Bytes that become readable at the given time.
    void Arrive(std::string_view bytes, LinkClock::TimePoint at);

    // What happened.
    const std::vector<WrittenText>& Writes() const { return writes_; }
    std::string Written() const;
    std::size_t WrittenCount() const { return writtenCount_; }
    std::size_t PendingBytes() const { return incoming_.size(); }
    int Opens = 0;
    int Closes = 0;

    bool Open() override;
    bool Close() override;
    bool Write(std::string_view text) override;
    bool Read(std::size_t maxCount, std::string& text) override;

private:
    struct Reply {
        std::string text;
        LinkClock::Duration delay;
    };

    void Receive(char character);
    std::optional<Reply> TakeAnswer(const std::string& line);
    void Send(char written, const Echo& echo);

    VirtualClock& clock_;
    std::map<std::size_t, Echo> echoOfWrite_;
    std::map<std::string, std::deque<Reply>> answers_;
    std::multimap<LinkClock::TimePoint, char> incoming_;
    std::vector<WrittenText> writes_;
    std::string currentLine_;
    std::size_t writtenCount_ = 0;
};

// A cVX40 on a scripted line, with a log in a temporary folder on a fixed wall clock and a
// scripted operator.
struct ScriptedLink {
    ScriptedLink();

    std::string Logged() const { return Folder.Read("lm3.log"); }
    LinkClock::Duration Elapsed() const { return Clock.Elapsed(); }

    VirtualClock Clock;
    ScriptedSerialLine* Line = nullptr;  // owned by Unit
    TempFolder Folder;
    EventLog Log;
    ScriptedUi Operator;
    cVX40 Unit;

private:
    std::unique_ptr<SerialLine> MakeLine();
};

// The prefix of every entry ScriptedLink's log writes.
inline constexpr std::string_view kLogStamp = "14/03/2026 09:26:53 | ";

}  // namespace ortavel::testing
