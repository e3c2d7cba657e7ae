/*
 * Tests LoadPlatformSettings, which reads the wake-up port, totals refresh interval and remote
 * assistance switch from [piattaforma], and the packhouse database from [database], through a
 * ProfileIni. Each case writes a fresh ov7.ini with CRLF lines in a TempFolder of its own. The
 * default applies whenever the text is not exactly an accepted value.
 */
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

TEST(TotalsRefreshSettingTest, WholeSecondsOrZeroAndAnythingElseKeepsTheDefault)
{
    struct Case {
        const char* line;
        int seconds;
    } const cases[] = {{"", 0},
                       {"aggiorna_totali=30", 30},
                       {"aggiorna_totali=5", 5},
                       {"aggiorna_totali=86400", 86400},
                       {"aggiorna_totali=86401", 0},
                       {"aggiorna_totali=-1", 0},
                       {"aggiorna_totali=1.5", 0},
                       {"aggiorna_totali=dieci", 0},
                       {"aggiorna_totali=", 0}};
    for (const Case& c : cases) {
        testing::TempFolder folder;
        folder.Write("ov7.ini", std::string("[piattaforma]\r\n") + c.line + "\r\n");
        EXPECT_EQ(LoadPlatformSettings(ProfileIni(folder / "ov7.ini")).TotalsRefreshSeconds,
                  c.seconds)
            << c.line;
    }
}

TEST(RemoteAssistanceOnConsentSettingTest, OneAsksForConsentAndAnythingElseKeepsItOff)
{
    struct Case {
        const char* line;
        bool onConsent;
    } const cases[] = {{"", false},
                       {"assistenza_su_consenso=1", true},
                       {"assistenza_su_consenso=0", false},
                       {"assistenza_su_consenso=2", false},
                       {"assistenza_su_consenso=si", false},
                       {"assistenza_su_consenso=", false}};
    for (const Case& c : cases) {
        testing::TempFolder folder;
        folder.Write("ov7.ini", std::string("[piattaforma]\r\n") + c.line + "\r\n");
        EXPECT_EQ(LoadPlatformSettings(ProfileIni(folder / "ov7.ini")).RemoteAssistanceOnConsent,
                  c.onConsent)
            << c.line;
    }
}

// The packhouse server is a section of its own, which the unit's other readers never look at;
// a connection string keeps its "=" and blanks.
TEST(PackhouseDatabaseSettingTest, ReadFromItsOwnSection)
{
    testing::TempFolder folder;
    // The "server" key under [piattaforma] is ignored. Everything after the first "=" is kept,
    // further "=" signs and blanks included.
    folder.Write("ov7.ini",
                 "[piattaforma]\r\nserver=sbagliato\r\n"
                 "[database]\r\nserver=host=/tmp/pg port=5433 dbname=magazzino\r\n"
                 "linea=Linea 2\r\n");
    const PlatformSettings settings = LoadPlatformSettings(ProfileIni(folder / "ov7.ini"));
    EXPECT_EQ(settings.Database.Server, "host=/tmp/pg port=5433 dbname=magazzino");
    EXPECT_EQ(settings.Database.Line, "Linea 2");

    // A file without [database] leaves the server empty.
    folder.Write("ov7.ini", "[piattaforma]\r\n");
    EXPECT_TRUE(LoadPlatformSettings(ProfileIni(folder / "ov7.ini")).Database.Server.empty());
}

}  // namespace
}  // namespace ortavel
