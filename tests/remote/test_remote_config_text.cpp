// The remote technician's configuration text: its fields take the widths the table of settings
// gives them.
#include <gtest/gtest.h>

#include <string>

#include "config/machine_config.h"
#include "config/settings_table.h"
#include "remote/remote_config_text.h"

namespace ortavel {
namespace {

// Checks the text's length against the settings table's remote widths, then the serial port's
// field on its own.
TEST(RemoteConfigTextTest, FieldsTakeTheDeclaredWidths)
{
    namespace s = settings;
    const std::size_t lineFields = s::kWeighStart.RemoteWidth + s::kWeighEnd.RemoteWidth;
    // A default configuration must come out exactly this long: one field per setting, kLineCount
    // pairs of weigh start and end, and 16 distances.
    const std::size_t width =
        s::kLineCount.RemoteWidth + s::kExitCount.RemoteWidth + s::kTareDelay.RemoteWidth +
        s::kCupCount.RemoteWidth + s::kEncoderZero.RemoteWidth + s::kEncoderRightHand.RemoteWidth +
        s::kThreeStep.RemoteWidth + s::kSerialPort.RemoteWidth + s::kAuxSerialPort.RemoteWidth +
        s::kMagnetOpening.RemoteWidth + kLineCount * lineFields + 16 * s::kDistance.RemoteWidth +
        s::kWeightMultiplier.RemoteWidth;
    EXPECT_EQ(RemoteConfigText(MachineConfig{}).size(), width);

    // The serial port's one character: COM9 fits, COM10 shows "*" and comes back unchanged.
    const std::size_t port = s::kLineCount.RemoteWidth + s::kExitCount.RemoteWidth +
                             s::kTareDelay.RemoteWidth + s::kCupCount.RemoteWidth +
                             s::kEncoderZero.RemoteWidth + s::kEncoderRightHand.RemoteWidth +
                             s::kThreeStep.RemoteWidth;
    // 9 fits the port's one character; 10 needs two, so the text shows "*" there.
    for (const auto& [value, shown] : {std::pair{9, "9"}, std::pair{10, "*"}}) {
        MachineConfig config;
        config.SerialPort = value;
        const std::string text = RemoteConfigText(config);
        EXPECT_EQ(text.substr(port, s::kSerialPort.RemoteWidth), shown);
        // Applied starts out holding the same port, so the check shows that reading "*" back
        // leaves the port as it was.
        MachineConfig applied;
        applied.SerialPort = value;
        ApplyRemoteConfigText(applied, text);
        EXPECT_EQ(applied.SerialPort, value);
    }
}

}  // namespace
}  // namespace ortavel
