// tPolling: the bin barcode reader on the auxiliary serial port. A thread of its own reads the
// port every 2 seconds, at most 25 bytes at a time, and queues at most one complete line per
// read cycle for the supervision loop, which takes them with PendingCount and TakeLine. The
// queue is the only thing the thread shares, under one lock.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "link/bin_reader_lines.h"
#include "link/bin_reader_wait.h"
#include "link/serial_line.h"

namespace ortavel {

class tPolling {
public:
    static constexpr int kBaudRate = 9600;
    static constexpr std::chrono::seconds kCycle{2};
    static constexpr std::size_t kReadSize = 25;

    // Opens the port when the number is 1 or more and starts the thread. With no reader (a
    // lower number) or a port that does not open, the thread reads nothing and only waits to
    // be asked to end; the port is not tried again and nobody is told.
    tPolling(int portNumber, std::unique_ptr<SerialLine> port,
             std::unique_ptr<ReaderWait> wait = std::make_unique<SteadyReaderWait>());
    // Asks the thread to end, waits for it, then closes the port.
    ~tPolling();
    tPolling(const tPolling&) = delete;
    tPolling& operator=(const tPolling&) = delete;

    int PendingCount() const;
    // Removes and returns the oldest queued line; an empty text when none is queued.
    std::string TakeLine();
    // Asks the thread to end and returns at once: a wait between cycles ends at once, a read in
    // progress finishes first.
    void Terminate();

private:
    void Run();

    std::unique_ptr<SerialLine> port_;
    std::unique_ptr<ReaderWait> wait_;
    bool portOpen_ = false;
    BinLineAssembly assembly_;  // the thread's own
    mutable std::mutex queueMutex_;
    BinLineQueue queue_;
    std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace ortavel
