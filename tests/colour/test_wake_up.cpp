// The wake-up datagram's bytes, and its sending: every test sends to a socket of its own on
// 127.0.0.1, never to a broadcast or network address.
#include "colour/wake_up.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "config/machine_config.h"
#include "config/profile_ini.h"
#include "platform/udp_datagram.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using testing::TempFolder;

// A UDP socket on loopback that the sends under test go to.
class LoopbackReceiver {
public:
    LoopbackReceiver()
    {
        descriptor_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackReceiver() { ::close(descriptor_); }
    LoopbackReceiver(const LoopbackReceiver&) = delete;
    LoopbackReceiver& operator=(const LoopbackReceiver&) = delete;

    int Port() const { return port_; }
    // The next datagram; empty when none comes within a second.
    std::string Receive() const
    {
        pollfd ready{descriptor_, POLLIN, 0};
        if (::poll(&ready, 1, 1000) != 1) {
            return {};
        }
        std::string bytes(2048, '\0');
        const ssize_t count = ::recv(descriptor_, bytes.data(), bytes.size(), 0);
        bytes.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        return bytes;
    }

private:
    int descriptor_ = -1;
    int port_ = 0;
};

TEST(WakeUpDatagramTest, TheDefaultAddressFillsItsPlacesAroundTheFixedBytes)
{
    TempFolder folder;
    folder.Write("ov7.ini", "");
    MachineConfig config;
    LoadMachineConfig(config, ProfileIni(folder / "ov7.ini"));
    const std::string mac("\xFF\xFF\xFF\xFF\xFF\x00", 6);

    const std::string datagram = WakeUpDatagram(config.ColourUnitMac);

    ASSERT_EQ(datagram.size(), kWakeUpDatagramSize);
    EXPECT_EQ(datagram.substr(0, 6), mac);
    EXPECT_EQ(datagram.substr(6, 2), std::string("\x00\x74", 2));
    EXPECT_EQ(datagram.substr(8, 6), std::string(6, '\xFF'));
    for (std::size_t repeat = 0; repeat < 16; ++repeat) {
        EXPECT_EQ(datagram.substr(14 + 6 * repeat, 6), mac) << repeat;
    }
    EXPECT_EQ(datagram.substr(110), std::string("\x00\x40\x00\x90\x90\x40", 6));
}

TEST(WakeUpDatagramTest, EachByteOfTheAddressGoesToItsOwnPlace)
{
    const std::array<std::uint8_t, 6> mac{0x00, 0x1B, 0x21, 0x3C, 0x4D, 0x5E};
    const std::string datagram = WakeUpDatagram(mac);
    const std::string bytes("\x00\x1B\x21\x3C\x4D\x5E", 6);
    EXPECT_EQ(datagram.substr(0, 6), bytes);
    EXPECT_EQ(datagram.substr(14, 6), bytes);
    EXPECT_EQ(datagram.substr(104, 6), bytes);
}

TEST(UdpDatagramTest, TheBytesArriveWholeAndNoStepFails)
{
    LoopbackReceiver receiver;
    const std::string bytes = WakeUpDatagram({1, 2, 3, 4, 5, 6});

    EXPECT_TRUE(SendUdpDatagram("127.0.0.1", receiver.Port(), bytes).empty());
    EXPECT_EQ(receiver.Receive(), bytes);
}

TEST(UdpDatagramTest, AnAddressThatIsNoAddressFailsOnlyTheSend)
{
    for (const char* address : {"", "255.255.255.256", "colore", "127.0.0.1 "}) {
        EXPECT_EQ(SendUdpDatagram(address, 39554, "x"), std::vector<std::string>{"sendto"})
            << address;
    }
}

}  // namespace
}  // namespace ortavel
