/*
 * Fakes a serial port on a virtual clock. Each byte written is echoed back, and a line ending in a
 * carriage return or escape can pull the next scripted reply; every byte is stored with the time
 * it arrives. Read takes those bytes by the port's timing rule and moves the clock to each byte it
 * takes, so tests see realistic delays with no real waiting. ScriptedLink builds a unit on top of
 * such a line.
 */
#include "support/fake_serial_line.h"

namespace ortavel::testing {

namespace {
constexpr LinkClock::Duration kByteGap = 1ms;
}

void VirtualClock::AdvanceTo(TimePoint when)
{
    // The clock only moves forward; an earlier time leaves it unchanged.
    if (when > now_) {
        now_ = when;
    }
}

void ScriptedSerialLine::Answer(std::string line, std::string reply, LinkClock::Duration delay)
{
    // Replies for the same line queue up and are handed out oldest first, one each time the line
    // is written.
    answers_[std::move(line)].push_back({std::move(reply), delay});
}

void ScriptedSerialLine::Arrive(std::string_view bytes, LinkClock::TimePoint at)
{
    for (const char byte : bytes) {
        incoming_.emplace(at, byte);
    }
}

std::string ScriptedSerialLine::Written() const
{
    std::string all;
    for (const WrittenText& write : writes_) {
        all += write.text;
    }
    return all;
}

bool ScriptedSerialLine::Open()
{
    ++Opens;
    return OpenSucceeds;
}

bool ScriptedSerialLine::Close()
{
    ++Closes;
    return true;
}

bool ScriptedSerialLine::Write(std::string_view text)
{
    if (!WritesSucceed) {
        return false;
    }
    // Text past kMaximumLineTransfer is neither recorded nor echoed.
    text = text.substr(0, std::min(text.size(), kMaximumLineTransfer));
    writes_.push_back({clock_.Now(), std::string(text)});
    for (const char character : text) {
        Receive(character);
    }
    return true;
}

void ScriptedSerialLine::Receive(char character)
{
    const std::size_t index = writtenCount_++;
    currentLine_ += character;
    std::optional<Reply> reply;
    // 27 is the escape character, which also closes a line.
    if (character == '\r' || character == 27) {
        reply = TakeAnswer(currentLine_);
        currentLine_.clear();
    }
    // A rule set for this write position overrides every other echo; a carriage return that found
    // a reply gets no echo unless such a rule gives one.
    if (const auto rule = echoOfWrite_.find(index); rule != echoOfWrite_.end()) {
        Send(character, rule->second);
    } else if (character == '\r') {
        if (!reply) {
            Send(character, CarriageReturnEcho);
        }
    } else {
        Send(character, DefaultEcho);
    }
    if (reply) {
        // The reply is queued after the echo and timed from now by its own delay.
        Arrive(reply->text, clock_.Now() + reply->delay);
    }
}

std::optional<ScriptedSerialLine::Reply> ScriptedSerialLine::TakeAnswer(const std::string& line)
{
    const auto found = answers_.find(line);
    if (found == answers_.end() || found->second.empty()) {
        return std::nullopt;
    }
    Reply reply = found->second.front();
    found->second.pop_front();
    return reply;
}

void ScriptedSerialLine::Send(char written, const Echo& echo)
{
    const std::string text = echo.text ? *echo.text : std::string(1, written);
    Arrive(text, clock_.Now() + echo.delay);
}

// The port's read rule: return once maxCount bytes are in, or more than a millisecond after a
// byte with no further one, or after maxCount + 1 ms when nothing comes.
bool ScriptedSerialLine::Read(std::size_t maxCount, std::string& text)
{
    // For example, a maxCount of 8 gives up 9 ms from now.
    const LinkClock::TimePoint giveUp =
        clock_.Now() + kByteGap * static_cast<long long>(maxCount + 1);
    if (incoming_.empty() || incoming_.begin()->first > giveUp) {
        clock_.AdvanceTo(giveUp);
        return false;
    }
    std::size_t taken = 0;
    while (taken < maxCount && !incoming_.empty()) {
        const auto next = incoming_.begin();
        // A gap longer than one byte gap after the last byte taken ends the read early.
        if (taken > 0 && next->first > clock_.Now() + kByteGap) {
            break;
        }
        clock_.AdvanceTo(next->first);
        text += next->second;
        incoming_.erase(next);
        ++taken;
    }
    if (taken < maxCount) {
        clock_.Wait(kByteGap);
    }
    return true;
}

ScriptedLink::ScriptedLink()
    : Log(Folder / "lm3.log", [] { return LocalDateTime{2026, 3, 14, 9, 26, 53}; }),
      Unit(MakeLine(), Clock, Log, Operator)
{
}

std::unique_ptr<SerialLine> ScriptedLink::MakeLine()
{
    // The unit takes ownership of the line; Line keeps a plain pointer to it so tests can script
    // it.
    auto line = std::make_unique<ScriptedSerialLine>(Clock);
    Line = line.get();
    return line;
}

}  // namespace ortavel::testing
