#include "link/bin_reader_lines.h"

#include <utility>

namespace ortavel {

namespace {

// Readers end their codes with a carriage return and, most of them, a line feed.
constexpr char kLineFeed = '\n';

}  // namespace

std::optional<std::string> BinLineAssembly::Cycle(std::string_view received)
{
    if (lineFeedDue_ && !received.empty()) {
        lineFeedDue_ = false;
        if (received.front() == kLineFeed) {
            received.remove_prefix(1);
        }
    }
    buffer_.insert(0, carryOver_);
    carryOver_.clear();
    buffer_.append(received);
    const std::size_t end = buffer_.find(kBinLineEnd);
    if (end == std::string::npos) {
        return std::nullopt;
    }
    // Only a line feed is dropped after the carriage return: a reader that ends its codes with
    // a carriage return alone would otherwise lose the first digit of every following code.
    std::size_t next = end + 1;
    if (next < buffer_.size() && buffer_[next] == kLineFeed) {
        ++next;
    }
    lineFeedDue_ = next == buffer_.size() && buffer_.back() == kBinLineEnd;
    carryOver_ = buffer_.substr(next);
    buffer_.resize(end + 1);
    std::string line = std::move(buffer_);
    buffer_.clear();
    return line;
}

bool BinLineQueue::Push(std::string line)
{
    if (lines_.size() >= kCapacity) {
        return false;
    }
    lines_.push_back(std::move(line));
    return true;
}

std::string BinLineQueue::Take()
{
    if (lines_.empty()) {
        return {};
    }
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

}  // namespace ortavel
