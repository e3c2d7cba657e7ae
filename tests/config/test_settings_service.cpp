#include "config/settings_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/recording_events.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using ::testing::ElementsAre;

// Each key a change gives another value is an event with its old and new value and where the
// change came from; the keys the save only adds with their defaults are none.
TEST(SettingsServiceEventsTest, AChangedKeyIsAnEventWithItsOldAndNewValue)
{
    testing::TempFolder folder;
    folder.Write("ov7.ini", "[custom]\r\nArchiviazione=0\r\n");
    testing::RecordingEvents events;
    SettingsService settings(folder / "ov7.ini", events);
    PlatformSettings platform;
    settings.Load(platform);

    settings.Change(SettingOrigin::Installation,
                    [](MachineConfig& config) { config.ArchivingEnabled = 1; });
    settings.Change(SettingOrigin::RemoteTechnician,
                    [](MachineConfig& config) { config.ArchivingEnabled = 1; });

    EXPECT_THAT(events.Lines, ElementsAre("impostazione info ov7.ini [custom] Archiviazione: 0 "
                                          "-> 1 (installazione)"));
}

}  // namespace
}  // namespace ortavel
