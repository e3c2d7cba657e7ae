/*
 * Runs the simulated colour unit's link, telnet halt session and wake-up datagrams on one thread,
 * which repeats a fixed round: follow the refusal fault by closing or reopening the link listener,
 * collect whatever the model and the halt session have due, flush both peers, close a halted
 * session, then poll until a socket, a timer or a wake-up byte needs attention. The mutex guards
 * the model, the halt session and the wake-up list, which the public getters and SetFaults reach
 * from other threads. A byte written to the non-blocking pipe cuts the poll short, so a fault
 * change or Stop takes effect at once instead of at the next timer.
 */
#include "colour_unit/colour_unit_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <system_error>

namespace ortavel::sim {
namespace {

// While the link port cannot be taken back after a refusal, it is tried again this often.
constexpr int kRelistenMilliseconds = 100;
// recv cuts a longer wake-up datagram to its first 2048 bytes and discards the rest.
constexpr std::size_t kLargestDatagram = 2048;

// Two lowercase digits per byte, high half first: byte 0xA3 gives 10 → 'a' and 3 → '3', so "a3".
std::string Hex(std::string_view bytes)
{
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const char byte : bytes) {
        const auto value = static_cast<std::uint8_t>(byte);
        text += kDigits[value >> 4U];
        text += kDigits[value & 0x0FU];
    }
    return text;
}

// An absent time does not count; both absent gives an empty result, which WaitMilliseconds turns
// into an unbounded poll.
std::optional<ColourTime> Earliest(std::optional<ColourTime> first,
                                   std::optional<ColourTime> second)
{
    if (!first || !second) {
        return first ? first : second;
    }
    return std::min(*first, *second);
}

}  // namespace

ColourUnitSimulator::ColourUnitSimulator(ColourUnitOptions options)
    : model_(options, ColourClock::now()), halt_(options)
{
    // On any failure, whatever sockets were opened so far are closed before rethrowing; the pipe
    // comes last, so no pipe end needs closing here.
    try {
        linkListener_ = ListenOnLoopback(options.LinkPort);
        linkPort_ = LocalPort(linkListener_);
        telnetListener_ = ListenOnLoopback(options.TelnetPort);
        telnetPort_ = LocalPort(telnetListener_);
        datagrams_ = BindDatagramsOnLoopback(options.WakeUpPort);
        wakeUpPort_ = LocalPort(datagrams_);
        std::array<int, 2> wake{};
        if (::pipe2(wake.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
            throw std::system_error(errno, std::generic_category(), "pipe2");
        }
        wakeRead_ = wake[0];
        wakeWrite_ = wake[1];
    } catch (...) {
        CloseDescriptor(linkListener_);
        CloseDescriptor(telnetListener_);
        CloseDescriptor(datagrams_);
        throw;
    }
    if (options.InitialFaults.Refuse) {
        // The port stays known, so that the software "starting" later is found where expected.
        CloseDescriptor(linkListener_);
    }
}

// Stop comes first, so the serving thread has ended before the descriptors it polls are closed.
ColourUnitSimulator::~ColourUnitSimulator()
{
    Stop();
    link_.Close();
    telnet_.Close();
    CloseDescriptor(linkListener_);
    CloseDescriptor(telnetListener_);
    CloseDescriptor(datagrams_);
    CloseDescriptor(wakeRead_);
    CloseDescriptor(wakeWrite_);
}

void ColourUnitSimulator::SetEventHandler(std::function<void(const std::string&)> handler)
{
    handler_ = std::move(handler);
}

// After Stop has joined, the thread is no longer joinable, so Start can run the loop again;
// stopping_ is cleared before the thread starts, or the loop would end at once.
void ColourUnitSimulator::Start()
{
    if (!thread_.joinable()) {
        stopping_ = false;
        thread_ = std::thread([this] { Serve(); });
    }
}

// The join is skipped when Stop is called on the serving thread itself, as from the event handler,
// because a thread cannot join itself.
void ColourUnitSimulator::Stop()
{
    stopping_ = true;
    Wake();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

// The wake makes the next round's FollowRefusal act on a changed Refuse without waiting for the
// poll timeout.
void ColourUnitSimulator::SetFaults(const ColourFaults& faults)
{
    {
        const std::lock_guard lock(mutex_);
        model_.SetFaults(faults);
    }
    Wake();
}

ColourUnitState ColourUnitSimulator::State()
{
    const std::lock_guard lock(mutex_);
    return model_.State();
}

HaltRecord ColourUnitSimulator::Halt()
{
    const std::lock_guard lock(mutex_);
    return halt_.Record();
}

std::vector<std::string> ColourUnitSimulator::WakeUps()
{
    const std::lock_guard lock(mutex_);
    return wakeUps_;
}

// Output is gathered before flushing, so what became due is sent in the same round; a failed link
// flush also tells the model its client is gone.
void ColourUnitSimulator::Serve()
{
    while (!stopping_) {
        FollowRefusal();
        GatherOutput();
        if (!link_.Flush()) {
            link_.Close();
            const std::lock_guard lock(mutex_);
            model_.Disconnected();
        }
        if (!telnet_.Flush()) {
            telnet_.Close();
        }
        CloseHaltedSession();
        WaitForWork();
    }
}

void ColourUnitSimulator::Wake()
{
    const char signal = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const auto written = ::write(wakeWrite_, &signal, 1);
}

// Refusal closes the listener, drops the current link connection and tells the model. Clearing it
// listens again on the port learnt at construction; while that throws, relistenFailed_ caps the
// poll at 100 ms so the next rounds retry.
void ColourUnitSimulator::FollowRefusal()
{
    const std::lock_guard lock(mutex_);
    const bool refuse = model_.Faults().Refuse;
    if (refuse && linkListener_ >= 0) {
        CloseDescriptor(linkListener_);
        link_.Close();
        model_.Disconnected();
    } else if (!refuse && linkListener_ < 0) {
        try {
            linkListener_ = ListenOnLoopback(linkPort_);
            relistenFailed_ = false;
        } catch (const std::system_error&) {
            relistenFailed_ = true;
        }
    }
}

// Output is taken from the model and the session even when no client is connected, so it is
// discarded instead of piling up for the next one.
void ColourUnitSimulator::GatherOutput()
{
    const std::lock_guard lock(mutex_);
    const ColourTime now = ColourClock::now();
    const std::string linkOutput = model_.TakeOutput(now);
    if (link_.Connected()) {
        link_.Queue(linkOutput);
    }
    const std::string telnetOutput = halt_.TakeOutput(now);
    if (telnet_.Connected()) {
        telnet_.Queue(telnetOutput);
    }
}

// A halted unit closes the session once its last words have gone.
void ColourUnitSimulator::CloseHaltedSession()
{
    const std::lock_guard lock(mutex_);
    if (telnet_.Connected() && halt_.Ended() && !telnet_.HasPending()) {
        telnet_.Close();
    }
}

// Returns -1 for no timeout when nothing is due. Rounding up avoids a zero timeout that would
// spin: 1.2 ms left waits 2 ms. A time already past gives 0.
int ColourUnitSimulator::WaitMilliseconds()
{
    if (relistenFailed_) {
        return kRelistenMilliseconds;
    }
    std::optional<ColourTime> wakeUp;
    {
        const std::lock_guard lock(mutex_);
        wakeUp = Earliest(model_.NextWakeUp(), halt_.NextWakeUp());
    }
    if (!wakeUp) {
        return -1;
    }
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*wakeUp - ColourClock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

// Listeners and peers that are closed have descriptor -1, which poll ignores. POLLOUT is asked
// only while bytes are pending, or poll would return at once on every writable socket. A timeout
// or poll error returns without work; the next round handles what is due.
void ColourUnitSimulator::WaitForWork()
{
    const auto output = [](const Peer& peer) {
        return static_cast<short>(peer.HasPending() ? POLLIN | POLLOUT : POLLIN);
    };
    std::array<pollfd, 6> watched{pollfd{wakeRead_, POLLIN, 0},
                                  pollfd{linkListener_, POLLIN, 0},
                                  pollfd{link_.Descriptor(), output(link_), 0},
                                  pollfd{telnetListener_, POLLIN, 0},
                                  pollfd{telnet_.Descriptor(), output(telnet_), 0},
                                  pollfd{datagrams_, POLLIN, 0}};
    if (::poll(watched.data(), watched.size(), WaitMilliseconds()) <= 0) {
        return;
    }
    const auto ready = [&watched](std::size_t index) {
        return (watched[index].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    };
    // The pipe is drained fully, so several wake-ups cause one return instead of several.
    if (ready(0)) {
        std::array<char, 64> signals{};
        while (::read(wakeRead_, signals.data(), signals.size()) > 0) {
        }
    }
    // Every waiting connection is accepted and each replaces the previous one, so only the last
    // survives. Entry 2 refers to the connection just replaced, which is why its input is not read
    // in that case.
    if (ready(1)) {
        for (int accepted = AcceptWaiting(linkListener_); accepted >= 0;
             accepted = AcceptWaiting(linkListener_)) {
            // The unit forgets the old connection before closing it: whoever sees it closed
            // sees its stream gone too.
            {
                const std::lock_guard lock(mutex_);
                model_.Disconnected();
            }
            link_.Take(accepted);
        }
    } else if (ready(2)) {
        ServeLink();
    }
    // Each new telnet connection restarts the session through Open, whose negotiation bytes are
    // queued under the lock.
    if (ready(3)) {
        for (int accepted = AcceptWaiting(telnetListener_); accepted >= 0;
             accepted = AcceptWaiting(telnetListener_)) {
            telnet_.Take(accepted);
            const std::lock_guard lock(mutex_);
            telnet_.Queue(halt_.Open());
        }
    } else if (ready(4)) {
        ServeTelnet();
    }
    if (ready(5)) {
        TakeDatagrams();
    }
}

// Bytes read before the peer went away are still given to the model, and the connection is closed
// either when the model asks for it or when the read reports the client gone.
void ColourUnitSimulator::ServeLink()
{
    std::string received;
    const bool open = link_.Read(received);
    const std::lock_guard lock(mutex_);
    model_.Receive(received, ColourClock::now());
    if (model_.TakeCloseRequest() || !open) {
        link_.Close();
        model_.Disconnected();
    }
}

// The halt count is compared before and after, so that Tell runs with the mutex released; a
// handler that calls State or Halt would otherwise block on a mutex this thread already holds. The
// session itself is closed later by CloseHaltedSession, once its last output has been flushed.
void ColourUnitSimulator::ServeTelnet()
{
    std::string received;
    const bool open = telnet_.Read(received);
    int haltsBefore = 0;
    int haltsAfter = 0;
    {
        const std::lock_guard lock(mutex_);
        haltsBefore = halt_.Record().Halts;
        halt_.Receive(received, ColourClock::now());
        haltsAfter = halt_.Record().Halts;
    }
    if (!open) {
        telnet_.Close();
    }
    if (haltsAfter > haltsBefore) {
        Tell("halt");
    }
}

// Reads until recv fails, as it does on this non-blocking socket once no datagram is left. An
// empty datagram is stored as an empty string and told as "risveglio " with no digits.
void ColourUnitSimulator::TakeDatagrams()
{
    std::array<char, kLargestDatagram> datagram{};
    for (;;) {
        const ssize_t count = ::recv(datagrams_, datagram.data(), datagram.size(), 0);
        if (count < 0) {
            return;
        }
        const std::string bytes(datagram.data(), static_cast<std::size_t>(count));
        {
            const std::lock_guard lock(mutex_);
            wakeUps_.push_back(bytes);
        }
        Tell("risveglio " + Hex(bytes));
    }
}

// Runs on the serving thread with no lock held.
void ColourUnitSimulator::Tell(const std::string& event)
{
    if (handler_) {
        handler_(event);
    }
}

}  // namespace ortavel::sim
