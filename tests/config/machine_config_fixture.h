// The "ov7.ini" the load and save tests work on, in a fresh folder for each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "config/machine_config.h"
#include "config/profile_ini.h"
#include "support/temp_folder.h"

namespace ortavel {

class MachineConfigFileTest : public ::testing::Test {
protected:
    static constexpr std::string_view kIniName = "ov7.ini";

    std::filesystem::path IniPath() const { return folder_ / kIniName; }
    std::string IniBytes() const { return folder_.Read(kIniName); }

    // The lines of an ov7.ini, each ended with CR LF as the program writes them.
    void WriteIni(std::initializer_list<std::string_view> lines) const
    {
        std::string bytes;
        for (const std::string_view line : lines) {
            bytes.append(line).append("\r\n");
        }
        folder_.Write(kIniName, bytes);
    }

    void Load(MachineConfig& config) const { LoadMachineConfig(config, ProfileIni(IniPath())); }

    MachineConfig Load() const
    {
        MachineConfig config;
        Load(config);
        return config;
    }

    void Save(const MachineConfig& config) const
    {
        ProfileIni ini(IniPath());
        SaveMachineConfig(config, ini);
    }

    const testing::TempFolder& Folder() const { return folder_; }

private:
    testing::TempFolder folder_;
};

}  // namespace ortavel
