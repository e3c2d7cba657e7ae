// A serial port of this machine: COM n reached through its tty device. The line is raw, 8 data
// bits, 1 stop bit, no flow control, with DTR and RTS raised while the port is open, and the
// port is held exclusively so that no other program can talk on it at the same time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "link/serial_line.h"
#include "platform/descriptor_wait.h"

namespace ortavel {

class cPort : public SerialLine {
public:
    // Stores the port's number, speed and device path (COM n mapped by the installation's
    // platform settings); opens nothing.
    cPort(int portNumber, int baudRate, std::string devicePath,
          DescriptorWaiter& waiter = PollWaiter());
    cPort(const cPort&) = delete;
    cPort& operator=(const cPort&) = delete;
    ~cPort() override;

    // False for a port number outside 1..32 (no device is touched), a device that cannot be
    // opened or is held by another program, a speed the line does not offer, or line settings
    // that cannot be applied; false too for a port that is already open, which stays as it
    // was. A port that failed to open stays closed.
    bool Open() override;
    // Lowers RTS, then DTR, and releases the device whatever those gave. True when all of it
    // succeeded; false for a port that is not open.
    bool Close() override;
    bool Write(std::string_view text) override;
    bool Read(std::size_t maxCount, std::string& text) override;
    bool WaitReadable(std::chrono::microseconds longest) override;

    bool IsOpen() const { return descriptor_ >= 0; }

private:
    bool Configure() const;
    bool Release();
    void WaitOut(std::chrono::steady_clock::time_point lastMoment);

    int portNumber_;
    int baudRate_;
    std::string devicePath_;
    DescriptorWaiter& waiter_;
    int descriptor_ = -1;
};

}  // namespace ortavel
