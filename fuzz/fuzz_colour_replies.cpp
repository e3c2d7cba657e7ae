// Any bytes as the colour unit's replies, arriving in pieces between the link's cycles, while
// the main thread posts settings, asks for streams, takes frames, starts the stored data and
// resets the link: the link never writes outside its frame buffers, every frame it hands over
// is a whole buffer holding its payload, and its status is always one the status bar knows. The record decoders
// read any bytes too.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "colour/colour_link_cycle.h"
#include "colour/colour_records.h"
#include "fuzz_support.h"

using ortavel::fuzz::Check;

namespace {

class FuzzClock : public ortavel::LinkClock {
public:
    TimePoint Now() const override { return now_; }
    void Wait(Duration duration) override { now_ += duration; }

private:
    TimePoint now_{};
};

// A unit that is always reachable and whose replies are whatever the input says.
class FuzzUnit : public ortavel::ColourSocket {
public:
    explicit FuzzUnit(FuzzClock& clock) : clock_(clock) {}
    std::string Inbox;

    ortavel::SocketError Connect() override { return 0; }
    ortavel::SocketError ConnectingResult() override { return 0; }
    void Close() override { Inbox.clear(); }
    std::optional<std::size_t> Waiting() override { return Inbox.size(); }
    std::size_t Read(std::span<std::uint8_t> into) override
    {
        const std::size_t count = std::min(into.size(), Inbox.size());
        std::memcpy(into.data(), Inbox.data(), count);
        Inbox.erase(0, count);
        return count;
    }
    bool Write(std::string_view) override { return true; }
    void Await(const ortavel::ColourWait& wait) override
    {
        clock_.Wait(std::max(wait.Timeout, ortavel::LinkClock::Duration{}));
    }
    void Wake() override {}

private:
    FuzzClock& clock_;
};

void DecodeAll(std::string_view bytes)
{
    ortavel::DecodeEncoderStatus(bytes);
    ortavel::DecodeVideoStatus(bytes);
    ortavel::DecodeColourStatus(bytes);
    ortavel::UnitInfoText(ortavel::DecodeUnitInfo(bytes));
    ortavel::DecodeDirectVideoHeader(bytes);
    ortavel::SyncPayloadLength(ortavel::DecodeSyncVideoHeader(bytes));
    ortavel::DecodeStoredDataRecord(bytes);
}

bool ValidStatus(int status)
{
    const int steps = status % 256;
    const int reach = status - steps;
    return (steps <= 15 || steps == ortavel::kColourStatusUpdating) &&
           (reach == 0 || reach == ortavel::kColourUnitUnreachable ||
            reach == ortavel::kColourSoftwareNotRunning);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    DecodeAll(input);

    FuzzClock clock;
    FuzzUnit unit(clock);
    ortavel::ColourLinkCycle link(unit, clock);
    link.SetStatusPeriod(2);
    link.Open();
    ortavel::ColourFrame frame;
    int notConnected = 0;

    std::size_t index = 0;
    while (index < input.size()) {
        const auto control = static_cast<std::uint8_t>(input[index++]);
        const std::size_t argument =
            index < input.size() ? static_cast<std::uint8_t>(input[index++]) : 0;
        switch (control % 8) {
            case 0:
                link.RequestDirectVideo(static_cast<int>(argument) - 1);
                break;
            case 1:
                link.RequestSyncVideo(static_cast<int>(argument) % 4);
                break;
            case 2:
                link.RequestSyncVideoSameFruit(static_cast<int>(argument) % 4);
                break;
            case 3:
                link.StartStoredData();
                break;
            case 4:
                link.ResetLink();
                break;
            case 5:
                link.SendColourLevels({});
                link.SendColourProgram(1, {});
                break;
            case 6:
                clock.Wait(std::chrono::milliseconds(argument * 20));
                break;
            default: {
                const std::string_view bytes = input.substr(index, argument * 8);
                unit.Inbox += bytes;
                index += bytes.size();
                break;
            }
        }
        for (int cycle = 0; cycle < 4; ++cycle) {
            link.Step();
            unit.Await(link.NextWait());
        }
        Check(ValidStatus(link.LinkStatus()));
        link.IsConnected(notConnected);
        if (link.TakeFrame(frame)) {
            Check(frame.Bytes.size() == ortavel::kColourFrameBufferSize);
            Check(frame.Length <= frame.Bytes.size());
        }
        link.TakeStoredRecordFresh();
    }
    return 0;
}
