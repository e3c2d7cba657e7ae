// A serial port of this machine: COM n reached through its tty device. The line is raw, 8 data
// bits, 1 stop bit, no flow control, with DTR and RTS raised while the port is open, and the
// port is held exclusively so that no other program can talk on it at the same time.
//
// A device that goes away while the port is open (an unplugged USB adapter, a closed
// pseudo-terminal) is released at once and looked for again under the same path, at most once
// a second and only when the port is used: the port comes back by itself when the device does,
// as the same name (a udev by-id link) or the same node. Meanwhile it behaves as a port that
// did not open: writes fail at once, reads wait out their time.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "link/event_log.h"
#include "link/serial_line.h"
#include "platform/descriptor_wait.h"

namespace ortavel {

class cPort : public SerialLine {
public:
    // The least time between two attempts to open a vanished device again.
    static constexpr std::chrono::seconds kReopenInterval{1};

    // Stores the port's number, speed and device path (COM n mapped by the installation's
    // platform settings); opens nothing. With a log, the device's going and coming back are
    // written there, once each time.
    cPort(int portNumber, int baudRate, std::string devicePath,
          DescriptorWaiter& waiter = PollWaiter(), const EventLog* log = nullptr);
    cPort(const cPort&) = delete;
    cPort& operator=(const cPort&) = delete;
    ~cPort() override;

    // False for a port number outside 1..32 (no device is touched), a device that cannot be
    // opened or is held by another program, a speed the line does not offer, or line settings
    // that cannot be applied; false too for a port that is already open, which stays as it
    // was. A port that failed to open stays closed.
    bool Open() override;
    // Lowers RTS, then DTR, and releases the device whatever those gave. True when all of it
    // succeeded; false for a port that is not open, or whose device has gone.
    bool Close() override;
    bool Write(std::string_view text) override;
    bool Read(std::size_t maxCount, std::string& text) override;
    bool WaitReadable(std::chrono::microseconds longest) override;

    // Open, whether its device is there or not.
    bool IsOpen() const { return descriptor_ >= 0; }
    // Open and its device there.
    bool DevicePresent() const { return IsOpen() && !gone_; }

private:
    using Clock = std::chrono::steady_clock;

    int OpenDevice() const;
    bool Release();
    void WaitOut(Clock::time_point lastMoment);
    // The device of the generation given went away: the port lets it go.
    void Vanished(unsigned generation);
    // True when the device is there, after trying to open it again if it had gone and the
    // time for an attempt has come.
    bool Present();
    void Note(std::string_view what) const;

    int portNumber_;
    int baudRate_;
    std::string devicePath_;
    DescriptorWaiter& waiter_;
    const EventLog* log_;
    // Set by Open and Close only, so constant while other threads use the port: a device that
    // goes and comes back changes what the number refers to, never the number.
    int descriptor_ = -1;
    // The test threads read the port while the user-interface thread writes to it: either may
    // find the device gone or bring it back, under the mutex.
    std::mutex presenceMutex_;
    std::atomic<bool> gone_ = false;
    std::atomic<unsigned> generation_ = 0;  // one more at each return of the device
    Clock::time_point nextAttempt_;
};

}  // namespace ortavel
