// The echoed command transaction: how one line reaches the control unit and how its reply is
// collected, with the retries and waits the unit's protocol needs.
#include <optional>
#include <utility>

#include "link/cvx40.h"
#include "link/cvx40_messages.h"

namespace ortavel {

namespace {

constexpr int kMaximumAttempts = 5;
// The whole-line echo is read in chunks a little longer than the line, so that an echo with
// extra characters comes in whole and shows up as different rather than cut to fit.
constexpr std::size_t kLineEchoSlack = 5;
// Opening discards what the unit sent before; a unit left streaming a test could fill the
// driver's input queue for ever, so the discard stops after that queue's size.
constexpr std::size_t kInputQueueSize = 14'000;
constexpr std::size_t kDiscardChunk = 10;
// After this many failed attempts in a row the operator may give up a command that must be
// delivered.
constexpr int kFailuresBeforeQuestion = 3;

}  // namespace

cVX40::cVX40(std::unique_ptr<SerialLine> port, LinkClock& clock, const EventLog& log, Ui& ui)
    : port_(std::move(port)), clock_(clock), log_(log), ui_(ui)
{
}

void cVX40::SetTestThreadFactory(std::unique_ptr<TestThreadFactory> factory)
{
    threadFactory_ = std::move(factory);
}

bool cVX40::Open()
{
    const bool opened = port_->Open();
    std::string discarded;
    while (discarded.size() < kInputQueueSize && port_->Read(kDiscardChunk, discarded)) {
        // until a read yields nothing
    }
    return opened;
}

bool cVX40::Close()
{
    return port_->Close();
}

// A missing echo costs the line: the unit gets a carriage return that ends what it has, and
// the line goes again from the start. A missing echo on the last data character is not worth
// a second attempt: the carriage return sent instead completes the line.
bool cVX40::Transact(std::string_view line, TransactMode mode)
{
    const int lastDataPosition = static_cast<int>(line.size()) - 1;
    int attempt = 1;
    while (attempt <= kMaximumAttempts) {
        const std::optional<int> reached = WalkLine(line, mode);
        if (reached && *reached >= lastDataPosition) {
            return true;
        }
        // Every early stop uses up an attempt, also one at a carriage return inside the line,
        // which has no failed echo to count: such a line would otherwise be sent for ever.
        ++attempt;
    }
    return false;
}

std::optional<int> cVX40::WalkLine(std::string_view line, TransactMode mode)
{
    for (std::size_t index = 0; index < line.size(); ++index) {
        const char sent = line[index];
        const int position = static_cast<int>(index) + 1;
        // A character that cannot be written (the port never opened, or the device is gone)
        // fails the attempt: going on without it would report a line the unit never got as
        // delivered.
        if (!port_->Write(std::string_view(&sent, 1))) {
            return std::nullopt;
        }
        if (sent != '\r') {
            if (mode == TransactMode::CharacterEcho && !AwaitCharacterEcho(sent)) {
                port_->Write("\r");
                return position;
            }
            continue;
        }
        if (mode == TransactMode::LineEcho && !AwaitLineEcho(line)) {
            port_->Write("\r");
            return position;
        }
        return position;
    }
    return static_cast<int>(line.size()) + 1;
}

// The echo waits sleep on the line until a byte comes or the time is up: reads alone would
// wake the program every couple of milliseconds while the unit is silent.
bool cVX40::AwaitCharacterEcho(char sent)
{
    const LinkClock::TimePoint deadline = clock_.Now() + kEchoWait;
    while (clock_.Now() < deadline) {
        if (!port_->WaitReadable(deadline - clock_.Now())) {
            continue;
        }
        std::string received;
        if (port_->Read(1, received) && received.back() == sent) {
            return true;
        }
    }
    return false;
}

bool cVX40::AwaitLineEcho(std::string_view line)
{
    const LinkClock::TimePoint deadline = clock_.Now() + kEchoWait;
    std::string echo;
    while (clock_.Now() < deadline) {
        if (!port_->WaitReadable(deadline - clock_.Now())) {
            continue;
        }
        port_->Read(line.size() + kLineEchoSlack, echo);
        if (echo == line) {
            return true;
        }
    }
    return false;
}

void cVX40::Pause(long long count)
{
    clock_.Wait(ReplyTimeout(count));
}

// The deadline is looked at only between reads, so a silent unit costs at least one full
// read however short the timeout.
bool cVX40::AwaitReply(long long count, std::string_view mustContain, std::string& reply)
{
    reply.clear();
    const LinkClock::TimePoint deadline = clock_.Now() + ReplyTimeout(count);
    while (clock_.Now() <= deadline) {
        port_->Read(kMaximumLineTransfer, reply);
        if (!reply.empty() && reply.back() == '\r' &&
            (mustContain.empty() || reply.find(mustContain) != std::string::npos)) {
            return true;
        }
    }
    return false;
}

// A command that must be delivered is repeated until the unit takes it. With the unit switched
// off that would never end, so after every few failed attempts in a row the operator is asked
// whether to go on; No gives the command up and the caller learns it from the result.
bool cVX40::SendCommandRetrying(char letter, std::string_view argument)
{
    const std::string line = letter + std::string(argument) + "\r";
    const std::string_view subject(&letter, 1);
    int failures = 0;
    while (!Transact(line, TransactMode::CharacterEcho)) {
        ReportFailure(link_messages::NotCompleted(subject));
        ++failures;
        if (failures % kFailuresBeforeQuestion == 0 &&
            !ui_.Ask(
                MessageKind::Confirmation,
                "La centralina non risponde al comando " + std::string(subject) + ". Riprovare?",
                DefaultAnswer::Yes)) {
            return false;
        }
    }
    return true;
}

bool cVX40::SendCommandOnce(char letter, std::string_view argument)
{
    const std::string line = letter + std::string(argument) + "\r";
    if (Transact(line, TransactMode::CharacterEcho)) {
        return true;
    }
    ReportFailure(link_messages::NotCompleted(std::string_view(&letter, 1)));
    return false;
}

void cVX40::Report(const FailureNotice& notice)
{
    if (notice.beep) {
        ui_.Beep();
    }
    if (!notice.logText.empty()) {
        log_.WriteLog(notice.logText);
    }
}

void cVX40::ReportFailure(std::string_view logText)
{
    Report(Logged(std::string(logText)));
}

}  // namespace ortavel
