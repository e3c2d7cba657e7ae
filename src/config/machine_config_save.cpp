// Writing MachineConfig to "ov7.ini": every key the table of settings writes, in its order,
// gathered into one atomic rewrite of the file, so that a crash or a full disk part-way leaves
// the file as it was rather than half old and half new.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/formats.h"
#include "base/numbers.h"
#include "config/machine_config.h"
#include "config/machine_config_internal.h"
#include "config/profile_ini.h"
#include "config/settings_table.h"

namespace ortavel {
namespace {

using machine_config_file::SavedKeyVisitor;
using settings::Setting;

// Hands each written key's text to write.
class SettingWriter {
public:
    explicit SettingWriter(const SavedKeyVisitor& write) : write_(write) {}

    void operator()(const Setting& setting, std::string_view key, long long value) const
    {
        if (!setting.Written) {
            return;
        }
        if (setting.WrittenUpTo) {
            if (value < 0) {
                return;
            }
            if (value > *setting.WrittenUpTo) {
                write_(setting.Section, key, settings::kWrittenCeiling);
                return;
            }
        }
        write_(
            setting.Section, key,
            setting.Width == 0 ? std::to_string(value) : RightAlignedNumber(value, setting.Width));
    }
    void operator()(const Setting& setting, std::string_view key, bool on) const
    {
        if (setting.Written) {
            write_(setting.Section, key, on ? setting.Switch.On : setting.Switch.Off);
        }
    }
    void operator()(const Setting& setting, std::string_view key, const std::string& text) const
    {
        if (setting.Written) {
            write_(setting.Section, key, text);
        }
    }
    void operator()(const Setting& setting, std::string_view key, const ReportFont& font) const
    {
        write_(setting.Section, key, FontStyleList(font));
    }

private:
    const SavedKeyVisitor& write_;
};

// The file keeps an incremental tare only with a tare per cup, and a step only for an
// incremental tare: otherwise "tarainc" is off and "lev_dtara" 1.
MachineConfig AsWritten(const MachineConfig& config)
{
    MachineConfig written = config;
    written.TareIncremental = config.TarePerCup && config.TareIncremental;
    if (!written.TareIncremental) {
        written.TareStep = StrToInt(settings::kTareStep.Default);
    }
    return written;
}

}  // namespace

namespace machine_config_file {

void ForEachSavedKey(const MachineConfig& config, const SavedKeyVisitor& write)
{
    const SettingWriter writer(write);
    const MachineConfig written = AsWritten(config);
    settings::ForEachSetting(
        written, [&writer](const Setting& setting, std::string_view key, const auto& field) {
            using Field = std::remove_cvref_t<decltype(field)>;
            if constexpr (std::is_integral_v<Field> && !std::is_same_v<Field, bool>) {
                writer(setting, key, static_cast<long long>(field));
            } else {
                writer(setting, key, field);
            }
        });
}

}  // namespace machine_config_file

void SaveMachineConfig(const MachineConfig& config, ProfileIni& ini)
{
    ini.WithDeferredSave([&] {
        machine_config_file::ForEachSavedKey(
            config, [&](std::string_view section, std::string_view key, std::string_view text) {
                if (!machine_config_file::KeepsUnreadText(config, ini, section, key, text)) {
                    ini.WriteString(section, key, text);
                }
            });
    });
}

}  // namespace ortavel
