/*
 * Puts the given colour settings into the machine configuration through the settings service as a
 * colour change; a FileError thrown meanwhile is shown to the operator as an error instead of
 * propagating.
 */
#include "colour/colour_settings_store.h"

#include "config/settings_service.h"
#include "operator/ui_port.h"
#include "platform/files.h"

namespace ortavel {

void StoreColourSettings(SettingsService& settings, Ui& ui, const ColourSettings& colour)
{
    try {
        settings.Change(SettingOrigin::Colour, [&colour](MachineConfig& config) { config.Colour = colour; });
    } catch (const FileError& error) {
        ui.ShowMessage(MessageKind::Error, error.what());
    }
}

}  // namespace ortavel
