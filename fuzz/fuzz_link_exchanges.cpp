// Any bytes as what the control unit sends back, through the link's echo checks and reply
// collection: a script decides, read by read, whether the unit echoes what it was sent or sends
// bytes of the input, and falls silent when the input runs out. Every request of the kept
// records runs over it on a clock that moves only when the link waits, so that nothing sleeps.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "link/cvx40.h"
#include "link/event_log.h"
#include "link/link_clock.h"
#include "link/serial_line.h"
#include "workstation/headless_console.h"

using ortavel::fuzz::Check;

namespace {

using namespace std::chrono_literals;

class StoppedClock : public ortavel::LinkClock {
public:
    TimePoint Now() const override { return now_; }
    void Wait(Duration duration) override { now_ += duration; }

private:
    TimePoint now_{};
};

class ScriptedUnit : public ortavel::SerialLine {
public:
    ScriptedUnit(std::string_view script, StoppedClock& clock) : script_(script), clock_(clock) {}

    bool Open() override { return true; }
    bool Close() override { return true; }
    bool Write(std::string_view text) override
    {
        echo_.append(text.substr(0, ortavel::kMaximumLineTransfer));
        return true;
    }
    bool Read(std::size_t maxCount, std::string& text) override
    {
        const std::size_t wanted =
            std::clamp<std::size_t>(maxCount, 1, ortavel::kMaximumLineTransfer);
        if (script_.empty()) {
            clock_.Wait(std::chrono::milliseconds(static_cast<long long>(wanted) + 1));
            return false;
        }
        const auto control = static_cast<std::uint8_t>(script_.front());
        script_.remove_prefix(1);
        std::string sent;
        if ((control & 1) != 0) {
            sent = echo_.substr(0, std::min(wanted, echo_.size()));
            echo_.erase(0, sent.size());
        } else {
            const std::size_t count = std::min({wanted, script_.size(), std::size_t{control} >> 1});
            sent = std::string(script_.substr(0, count));
            script_.remove_prefix(count);
        }
        clock_.Wait(std::chrono::milliseconds(static_cast<long long>(sent.size()) + 1));
        text += sent;
        return !sent.empty();
    }
    // A unit that has nothing more to say stays silent for the whole wait.
    bool WaitReadable(std::chrono::microseconds longest) override
    {
        if (script_.empty()) {
            clock_.Wait(longest);
            return false;
        }
        return true;
    }

private:
    std::string_view script_;
    StoppedClock& clock_;
    std::string echo_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    std::ostream nowhere(nullptr);
    ortavel::HeadlessConsole ui(nowhere, nowhere);
    StoppedClock clock;
    const ortavel::EventLog log(ortavel::fuzz::Folder() / "lm3.log",
                                [] { return ortavel::LocalDateTime{}; });
    ortavel::cVX40 link(std::make_unique<ScriptedUnit>(script, clock), clock, log, ui);

    link.Open();
    link.RequestStatus();
    link.RequestStatusExtended();
    link.RequestVersion();
    link.RequestBoardType();
    link.RequestRotation();
    link.RequestTotals(1);
    link.RequestCellTest();
    link.RequestLineTares();
    const int first = size > 0 ? 1 + static_cast<std::uint8_t>(script[0]) * 2 : 1;
    link.RequestCupTare(first, 16);
    link.SendNoteLine("N1");
    link.SendCommandOnce('Z', "QRM47#");
    link.Close();

    Check(link.RotationFlag() == 0 || link.RotationFlag() == 1);
    Check(link.Status().StateLetter.size() <= 1);
    return 0;
}
