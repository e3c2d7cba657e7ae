// The wake-up datagram's bytes, and its sending: every test sends to a socket of its own on
// 127.0.0.1, never to a broadcast or network address.
#include "colour/wake_up.h"

#include <gtest/gtest.h>

#include <string>

#include "config/machine_config.h"
#include "config/profile_ini.h"
#include "platform/udp_datagram.h"
#include "support/loopback_udp_receiver.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using testing::LoopbackUdpReceiver;
using testing::TempFolder;

// An empty ov7.ini leaves ColourUnitMac at its default, which the test expects to be the bytes in
// mac; the datagram starts with it, repeats it sixteen times from offset 14 and keeps fixed bytes
// at 6, 8 and 110.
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
    // Sixteen copies of six bytes from offset 14 end at 110, where the last six fixed bytes begin,
    // so the whole datagram is 116 bytes.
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
    // Offset 104 is 14 + 6 × 15, the last of the sixteen copies.
    EXPECT_EQ(datagram.substr(104, 6), bytes);
}

TEST(UdpDatagramTest, TheBytesArriveWholeAndNoStepFails)
{
    LoopbackUdpReceiver receiver;
    const std::string bytes = WakeUpDatagram({1, 2, 3, 4, 5, 6});

    // An empty list means no step of the send failed; the receiver waits at most a second, so a
    // lost datagram fails the test instead of hanging it.
    EXPECT_TRUE(SendUdpDatagram("127.0.0.1", receiver.Port(), bytes).empty());
    EXPECT_EQ(receiver.Receive(std::chrono::seconds(1)), bytes);
}

TEST(UdpDatagramTest, AnAddressThatIsNoAddressFailsOnlyTheSend)
{
    // Each text fails as an address, yet the only failed step listed is sendto.
    for (const char* address : {"", "255.255.255.256", "colore", "127.0.0.1 "}) {
        EXPECT_EQ(SendUdpDatagram(address, 39554, "x"), std::vector<std::string>{"sendto"})
            << address;
    }
}

}  // namespace
}  // namespace ortavel
