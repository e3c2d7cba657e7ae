// Any bytes from the colour unit's telnet port, in receive events of any size: the halt
// conversation never fails, answers only while it goes on, and never ends a session as halted
// without having sent "halt".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "colour/halt_conversation.h"
#include "fuzz_support.h"

using ortavel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    ortavel::HaltConversation conversation;
    bool haltSent = false;
    // Each event is preceded by its length in one byte.
    while (!input.empty()) {
        const std::size_t length = std::min(
            input.size() - 1, static_cast<std::size_t>(static_cast<std::uint8_t>(input[0])));
        const std::string_view event = input.substr(1, length);
        input.remove_prefix(1 + length);
        const bool finished = conversation.Finished();
        const std::string sent = conversation.Receive(event);
        Check(!finished || sent.empty());
        if (sent.find("halt\r\n") != std::string::npos) {
            haltSent = true;
        }
        Check(!conversation.HaltRequested() || haltSent);
        Check(!conversation.UnitHalting() || conversation.HaltRequested());
    }
    return 0;
}
