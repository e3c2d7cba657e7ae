// The bin barcode reader's lines, with no thread and no port: what one read cycle makes of the
// bytes it got, and the queue of lines waiting for the supervision loop. The reader thread
// drives these; tests and the fuzzer drive them directly.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace ortavel {

// A line is the text up to and including its carriage return: the end of a lot takes the bin
// code as the line without its last character.
constexpr char kBinLineEnd = '\r';

// One complete line at most per cycle. What followed a line's carriage return in the same read
// waits as the carry-over and opens the next cycle's buffer; bytes with no carriage return yet
// stay in the buffer. The line feed after a carriage return is dropped, also when it comes in
// the next read (a read ends at any pause between bytes).
class BinLineAssembly {
public:
    // The bytes of one read (possibly none); the line completed in this cycle, if any.
    std::optional<std::string> Cycle(std::string_view received);

    const std::string& Buffer() const { return buffer_; }
    const std::string& CarryOver() const { return carryOver_; }

private:
    std::string buffer_;
    std::string carryOver_;
    bool lineFeedDue_ = false;  // the last line's carriage return ended its read
};

// First in, first out, at most kCapacity lines. A line that finds the queue full is dropped:
// the queued lines keep their places, so the codes already waiting still meet the bins they
// were read for, in order.
class BinLineQueue {
public:
    static constexpr std::size_t kCapacity = 251;

    // False when the queue was full and the line was dropped.
    bool Push(std::string line);
    std::size_t Size() const { return lines_.size(); }
    // The oldest line, removed; an empty text when nothing is queued.
    std::string Take();

private:
    std::deque<std::string> lines_;
};

}  // namespace ortavel
