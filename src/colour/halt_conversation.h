// The conversation that shuts the colour unit down over telnet, without the socket: the bytes
// of each receive go in, the bytes to send come out. The unit's console is a login prompt, a
// password prompt and a shell; the program logs in and types "halt".
#pragma once

#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace ortavel {

// The terminal type offered when the unit asks for one.
inline constexpr std::string_view kHaltTerminalType = "VT100";

class HaltConversation {
public:
    HaltConversation();
    ~HaltConversation();
    HaltConversation(const HaltConversation&) = delete;
    HaltConversation& operator=(const HaltConversation&) = delete;

    // The bytes of one receive: the telnet commands are answered, the text left is one block,
    // examined for the unit's prompts. Returns what to send back, commands and text together.
    // Once the conversation is over (Finished) nothing more is examined.
    std::string Receive(std::string_view bytes);

    // "halt" has gone out, and no login prompt has come since.
    bool HaltRequested() const { return haltRequested_; }
    // The unit answered after "halt": it is going down, the main window may close.
    bool UnitHalting() const { return unitHalting_; }
    // The unit broke the telnet protocol; the session cannot go on.
    bool Broken() const { return broken_; }
    bool Finished() const { return unitHalting_ || broken_; }

private:
    static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
    void Handle(const telnet_event_t& event);
    void Examine(std::string_view block);
    void Type(std::string_view line);

    telnet_t* telnet_;
    std::string outgoing_;
    std::string block_;
    bool haltRequested_ = false;
    bool unitHalting_ = false;
    bool broken_ = false;
};

}  // namespace ortavel
