// The real program in headless mode, in temporary working folders whose settings keep it off
// real devices and the network.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "support/child_process.h"
#include "support/run_until.h"
#include "support/temp_folder.h"
#include "support/test_settings.h"

namespace ortavel::testing {

using namespace std::chrono_literals;

inline constexpr auto kPatience = 30s;

// The text of the last "FIELD <component>" line the program printed, or nullopt when none was.
inline std::optional<std::string> FieldShown(const std::string& output,
                                             const std::string& component)
{
    const std::string prefix = "\nFIELD " + component + " ";
    const auto at = output.rfind(prefix);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const auto start = at + prefix.size();
    return output.substr(start, output.find('\n', start) - start);
}

// Whether the running program has the file or device open among its descriptors.
inline bool HoldsOpen(const ChildProcess& program, const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::path descriptors = "/proc/" + std::to_string(program.Pid()) + "/fd";
    for (std::filesystem::directory_iterator entry(descriptors, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code unread;
        if (std::filesystem::read_symlink(entry->path(), unread) == file) {
            return true;
        }
    }
    return false;
}

class HeadlessFixture : public ::testing::Test {
protected:
    TempFolder lockFolder;
    std::string lockSetting = "ORTAVEL_LOCK=" + (lockFolder / "ortavel.lock").string();

    // The unit's port is the given device (by default a path that does not exist); the colour
    // unit and its wake-up stay on loopback, and so does the remote server when it is given a
    // port. More sections may follow.
    static void WriteSettings(const TempFolder& folder, std::string_view unitPort = {},
                              std::string_view more = {}, int remotePort = 0)
    {
        const std::string port =
            unitPort.empty() ? (folder / "no-port").string() : std::string(unitPort);
        folder.Write("ov7.ini", LoopbackSettings(port, remotePort) + std::string(more));
    }

    // Starts the program in the folder, with the settings already written there unless the
    // folder has none yet; the input waits on its standard input.
    std::unique_ptr<ChildProcess> Start(const TempFolder& folder, std::string_view input = {})
    {
        if (!folder.Exists("ov7.ini")) {
            WriteSettings(folder);
        }
        return std::make_unique<ChildProcess>(
            ORTAVEL_BINARY,
            std::vector<std::string>{"--headless", "--workdir", folder.Path().string()},
            std::vector<std::string>{lockSetting}, input);
    }
};

}  // namespace ortavel::testing
