#include "colour/halt_conversation.h"

#include <libtelnet.h>

#include <utility>

namespace ortavel {

namespace {

constexpr std::string_view kLoginPrompt = "linux login";
constexpr std::string_view kPasswordPrompt = "Password: ";
constexpr std::string_view kShellPrompt = "linux:";
constexpr std::string_view kUser = "root";
constexpr std::string_view kPassword = "48213";
constexpr std::string_view kHaltCommand = "halt";

// The terminal type is the one option the program takes up; libtelnet refuses every option
// missing here, and without an echo of its own the program never types back what it receives.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_TTYPE, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
};

}  // namespace

HaltConversation::HaltConversation()
    : telnet_(telnet_init(kOptions, &HaltConversation::OnEvent, 0, this))
{
}

HaltConversation::~HaltConversation()
{
    if (telnet_ != nullptr) {
        telnet_free(telnet_);
    }
}

std::string HaltConversation::Receive(std::string_view bytes)
{
    if (Finished() || telnet_ == nullptr) {
        return {};
    }
    block_.clear();
    telnet_recv(telnet_, bytes.data(), bytes.size());
    if (!broken_) {
        Examine(block_);
    }
    return std::exchange(outgoing_, {});
}

void HaltConversation::OnEvent(telnet_t*, telnet_event_t* event, void* self)
{
    static_cast<HaltConversation*>(self)->Handle(*event);
}

void HaltConversation::Handle(const telnet_event_t& event)
{
    switch (event.type) {
        case TELNET_EV_DATA:
            block_.append(event.data.buffer, event.data.size);
            break;
        case TELNET_EV_SEND:
            outgoing_.append(event.data.buffer, event.data.size);
            break;
        case TELNET_EV_TTYPE:
            if (event.ttype.cmd == TELNET_TTYPE_SEND) {
                telnet_ttype_is(telnet_, std::string(kHaltTerminalType).c_str());
            }
            break;
        case TELNET_EV_ERROR:
            broken_ = true;
            break;
        default:
            break;
    }
}

// Only the first prompt found in a block is answered: a unit that restarts shows its login
// prompt again, and that starts the login over.
void HaltConversation::Examine(std::string_view block)
{
    if (block.find(kLoginPrompt) != std::string_view::npos) {
        Type(kUser);
        haltRequested_ = false;
    } else if (block.find(kPasswordPrompt) != std::string_view::npos) {
        Type(kPassword);
    } else if (block.find(kShellPrompt) != std::string_view::npos) {
        Type(kHaltCommand);
        haltRequested_ = true;
    } else if (haltRequested_ && block.size() > 1) {
        unitHalting_ = true;
    }
}

void HaltConversation::Type(std::string_view line)
{
    const std::string typed = std::string(line) + "\r\n";
    telnet_send(telnet_, typed.data(), typed.size());
}

}  // namespace ortavel
