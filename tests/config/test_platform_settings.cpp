#include "config/platform_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "config/profile_ini.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

TEST(WakeUpPortSettingTest, AValidPortIsTakenAndAnythingElseKeepsTheDefault)
{
    struct Case {
        const char* line;
        int port;
    } const cases[] = {{"", 39554},
                       {"porta_risveglio=9", 9},
                       {"porta_risveglio=65535", 65535},
                       {"porta_risveglio=0", 39554},
                       {"porta_risveglio=65536", 39554},
                       {"porta_risveglio=9x", 39554},
                       {"porta_risveglio=", 39554}};
    for (const Case& c : cases) {
        testing::TempFolder folder;
        folder.Write("ov7.ini", std::string("[piattaforma]\r\n") + c.line + "\r\n");
        EXPECT_EQ(LoadPlatformSettings(ProfileIni(folder / "ov7.ini")).WakeUpPort, c.port)
            << c.line;
    }
}

}  // namespace
}  // namespace ortavel
