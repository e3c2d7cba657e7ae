// The colour unit's connection on a real non-blocking TCP socket. Between cycles the link's
// thread sleeps in poll() on the socket and on an eventfd that Wake rings, so an idle link
// costs no processor time and a stop or a new request is seen at once.
#pragma once

#include <string>

#include "colour/colour_link_socket.h"

namespace ortavel {

class ColourLinkTcp : public ColourSocket {
public:
    ColourLinkTcp(std::string address, int port);
    ~ColourLinkTcp() override;
    ColourLinkTcp(const ColourLinkTcp&) = delete;
    ColourLinkTcp& operator=(const ColourLinkTcp&) = delete;

    SocketError Connect() override;
    SocketError ConnectingResult() override;
    void Close() override;
    std::optional<std::size_t> Waiting() override;
    std::size_t Read(std::span<std::uint8_t> into) override;
    bool Write(std::string_view message) override;
    void Await(const ColourWait& wait) override;
    void Wake() override;

private:
    std::string address_;
    int port_;
    int descriptor_ = -1;
    // The receive low-water mark set on the socket: poll() reports it readable only when a
    // whole record is there, so a reply arriving in pieces does not wake the link for each.
    std::size_t lowWater_ = 1;
    int wakeDescriptor_;
};

}  // namespace ortavel
