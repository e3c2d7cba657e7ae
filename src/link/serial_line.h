// The serial line as the control-unit link uses it: the four operations of a port. cPort is
// the real one (termios); tests use a scripted port on a virtual clock.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace ortavel {

class SerialLine {
public:
    virtual ~SerialLine() = default;

    virtual bool Open() = 0;
    virtual bool Close() = 0;
    // Writes at most the first 600 characters; true when every character handed over was
    // written.
    virtual bool Write(std::string_view text) = 0;
    // Reads at most maxCount bytes (1..600): returns when maxCount bytes have arrived, or more
    // than 1 ms after a byte with no further one, or after maxCount + 1 ms with nothing.
    // Appends what arrived to text; true when at least one byte arrived.
    virtual bool Read(std::size_t maxCount, std::string& text) = 0;
    // Sleeps until something can be read, at most the given time; false when nothing came. A
    // wait for an echo sleeps here instead of reading over and over, since each read of a
    // silent line gives up after a couple of milliseconds. A line that cannot wait says true at
    // once, and its reads keep their own timing.
    virtual bool WaitReadable(std::chrono::microseconds longest)
    {
        static_cast<void>(longest);
        return true;
    }
};

constexpr std::size_t kMaximumLineTransfer = 600;

}  // namespace ortavel
