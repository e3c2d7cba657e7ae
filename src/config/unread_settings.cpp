// The keys of "ov7.ini" that a load could not convert: the operator's message that names them,
// and the rule that keeps a save from writing their defaults over them.
#include <algorithm>

#include "base/text.h"
#include "config/machine_config.h"
#include "config/machine_config_internal.h"
#include "config/profile_ini.h"

namespace ortavel {
namespace {

using namespace literals;

// Section and key names match without regard to case, as the file's own lookups do.
bool Names(const UnreadSetting& unread, std::string_view section, std::string_view key)
{
    return EqualsIgnoreCase(unread.Section, section) && EqualsIgnoreCase(unread.Key, key);
}

}  // namespace

std::string UnreadSettingsMessage(const std::vector<UnreadSetting>& unread)
{
    std::string message =
        "Valori non validi nel file ov7.ini, sostituiti dai valori predefiniti (nel file "
        "restano come sono finché non vengono corretti):"_cp;
    for (const UnreadSetting& setting : unread) {
        message += "\n[" + setting.Section + "] " + setting.Key + "=" + setting.Text + ": " +
                   setting.Reason;
    }
    return message;
}

namespace machine_config_file {

void NoteDefaultTexts(MachineConfig& config)
{
    if (config.UnreadSettings.empty()) {
        return;
    }
    ForEachSavedKey(
        config, [&config](std::string_view section, std::string_view key, std::string_view text) {
            for (UnreadSetting& unread : config.UnreadSettings) {
                if (Names(unread, section, key)) {
                    unread.DefaultText = text;
                }
            }
        });
}

bool KeepsUnreadText(const MachineConfig& config, const ProfileIni& ini, std::string_view section,
                     std::string_view key, std::string_view text)
{
    return std::any_of(config.UnreadSettings.begin(), config.UnreadSettings.end(),
                       [&](const UnreadSetting& unread) {
                           return Names(unread, section, key) && unread.DefaultText == text &&
                                  ini.Find(section, key) == unread.Text;
                       });
}

}  // namespace machine_config_file
}  // namespace ortavel
