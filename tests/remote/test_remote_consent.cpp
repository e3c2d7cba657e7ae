// The operator's consent to remote assistance on a virtual clock: an hour from the moment it is
// switched on, off at once, and the events and status text of each.
#include "remote/remote_consent.h"

#include <gtest/gtest.h>

#include "support/fake_serial_line.h"
#include "support/recording_events.h"

namespace ortavel::testing {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;
using Lines = std::vector<std::string>;

class RemoteConsentTest : public ::testing::Test {
protected:
    VirtualClock clock;
    RecordingEvents events;
    RemoteConsent consent{events};
};

TEST_F(RemoteConsentTest, LastsAnHourThenEndsByItselfOnce)
{
    EXPECT_FALSE(consent.Allows(clock.Now()));
    EXPECT_EQ(consent.StatusText(), "");

    consent.SwitchOn(clock.Now(), {2026, 5, 4, 10, 32, 40});
    EXPECT_EQ(consent.StatusText(), "Assistenza remota attiva fino alle 11:32");
    clock.Wait(minutes(60) - seconds(1));
    EXPECT_TRUE(consent.Allows(clock.Now()));
    EXPECT_FALSE(consent.EndIfDue(clock.Now()));

    clock.Wait(seconds(1));
    EXPECT_FALSE(consent.Allows(clock.Now())) << "not allowed before the tick notices the end";
    EXPECT_TRUE(consent.EndIfDue(clock.Now()));
    EXPECT_FALSE(consent.EndIfDue(clock.Now()));
    EXPECT_FALSE(consent.On());
    EXPECT_EQ(consent.StatusText(), "");
    EXPECT_EQ(events.Lines, (Lines{"remoto info Assistenza remota attivata fino alle 11:32",
                                   "remoto info Assistenza remota terminata dopo un'ora"}));
}

// Off ends it at once and only once; on again starts a fresh hour, named across midnight.
TEST_F(RemoteConsentTest, SwitchedOffAtOnceAndOnAgainForAFreshHour)
{
    consent.SwitchOn(clock.Now(), {2026, 5, 4, 9, 0, 0});
    clock.Wait(minutes(10));
    consent.SwitchOff();
    EXPECT_FALSE(consent.Allows(clock.Now()));
    EXPECT_EQ(consent.StatusText(), "");
    consent.SwitchOff();
    clock.Wait(minutes(60));
    EXPECT_FALSE(consent.EndIfDue(clock.Now())) << "an ended consent does not end again";

    consent.SwitchOn(clock.Now(), {2026, 12, 31, 23, 30, 0});
    EXPECT_EQ(consent.StatusText(), "Assistenza remota attiva fino alle 00:30");
    clock.Wait(minutes(50));
    consent.SwitchOn(clock.Now(), {2027, 1, 1, 0, 20, 0});
    clock.Wait(minutes(59));
    EXPECT_TRUE(consent.Allows(clock.Now())) << "switching on again starts a new hour";
    EXPECT_EQ(events.Lines, (Lines{"remoto info Assistenza remota attivata fino alle 10:00",
                                   "remoto info Assistenza remota disattivata",
                                   "remoto info Assistenza remota attivata fino alle 00:30",
                                   "remoto info Assistenza remota attivata fino alle 01:20"}));
}

}  // namespace
}  // namespace ortavel::testing
