#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "colour/colour_link.h"
#include "colour/test_colore4l_peer.h"

namespace ortavel::testing {
namespace {

LinkClock::TimePoint At(LinkClock::Duration offset)
{
    return LinkClock::TimePoint{} + offset;
}

TEST(ColourLinkConnection, AFailedConnectSaysWhyAndIsTriedAgainAfterThreeSeconds)
{
    struct Case {
        const char* name;
        ScriptedColourUnit::Attempt attempt;
        int status;
        LinkClock::Duration secondAttempt;
    };
    const std::vector<Case> cases = {
        {"refused", {ECONNREFUSED, 100ms}, kColourSoftwareNotRunning, 3100ms},
        {"timed out", {ETIMEDOUT, 1s}, kColourUnitUnreachable, 4s},
        {"host unreachable", {EHOSTUNREACH, 2s}, kColourUnitUnreachable, 5s},
        {"network unreachable", {ENETUNREACH, 0ms}, kColourUnitUnreachable, 3s},
        {"still connecting", {EINPROGRESS, 0ms}, kColourUnitUnreachable, 8s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourRig rig;
        rig.unit.Attempts = {c.attempt};
        rig.link.Open();
        rig.RunFor(c.secondAttempt - 1ms);
        EXPECT_EQ(rig.link.LinkStatus(), c.status);
        int notConnected = 0;
        EXPECT_FALSE(rig.link.IsConnected(notConnected));
        EXPECT_EQ(notConnected, 1);
        EXPECT_EQ(rig.unit.AttemptTimes, std::vector{At(0s)});

        rig.RunFor(2ms);
        EXPECT_EQ(rig.unit.AttemptTimes, (std::vector{At(0s), At(c.secondAttempt)}));
        notConnected = 0;
        EXPECT_TRUE(rig.link.IsConnected(notConnected));
        EXPECT_EQ(notConnected, 0);
        EXPECT_EQ(rig.link.LinkStatus(), 0);
    }
}

TEST(ColourLinkConnection, AnUnreachableUnitWritesNothingAndItsRequestsKeepTheirTwoSecondWaits)
{
    ColourRig rig;
    rig.link.SetStatusPeriod(2);
    rig.unit.Attempts = {{ETIMEDOUT, 0ms}, {ETIMEDOUT, 0ms}, {ETIMEDOUT, 0ms}};
    rig.link.Open();
    rig.RunFor(9s + 500ms);
    EXPECT_EQ(rig.unit.AttemptTimes, (std::vector{At(0s), At(3s), At(6s), At(9s)}));
    EXPECT_TRUE(rig.unit.IsUp());
    EXPECT_TRUE(rig.unit.Writes.empty());
    EXPECT_EQ(rig.link.LinkStatus(), kColourUnitUnreachable);

    // The request made while down at 8 s waits its time out, so the first one written goes at
    // 10 s, not when the connection came up at 9 s.
    rig.RunFor(1s);
    ASSERT_FALSE(rig.unit.Writes.empty());
    EXPECT_EQ(rig.unit.Writes.front().at, At(10s));
    EXPECT_EQ(rig.unit.WrittenCodes().front(), 250);
}

TEST(ColourLinkConnection, AConnectionTheUnitClosesIsDownKeepsTheLastStatusAndComesBack)
{
    ColourRig rig;
    rig.StartConnected();
    EXPECT_EQ(rig.link.LinkStatus(), 15);

    rig.unit.Attempts = {{ETIMEDOUT, 0ms}};
    rig.unit.HangUp();
    const LinkClock::TimePoint closed = rig.clock.Now();
    rig.RunFor(200ms);
    int notConnected = 0;
    EXPECT_FALSE(rig.link.IsConnected(notConnected));
    EXPECT_EQ(notConnected, 1);
    EXPECT_EQ(rig.link.LinkStatus(), 15 + kColourSoftwareNotRunning);

    rig.RunFor(3s);
    EXPECT_EQ(rig.link.LinkStatus(), 15 + kColourUnitUnreachable);

    rig.RunFor(3s);
    ASSERT_EQ(rig.unit.AttemptTimes.size(), 3u);
    EXPECT_EQ(rig.unit.AttemptTimes[1] - closed, 3s);
    EXPECT_EQ(rig.unit.AttemptTimes[2] - closed, 6s);
    EXPECT_TRUE(rig.link.IsConnected(notConnected));
    EXPECT_EQ(rig.link.LinkStatus(), 15);
    rig.RunFor(3s);
    EXPECT_FALSE(rig.unit.Writes.empty()) << "the status polls go on";
}

// The unit closes the connection while the link waits without a time-out: for the unit's
// information, the stored data or a same-fruit frame. The next connection starts afresh: the
// information first, the status polls, then what was asked for before, again.
TEST(ColourLinkConnection, ANewConnectionStartsAfreshWhateverTheLastOneAwaited)
{
    struct Case {
        const char* name;
        int code;
        void (*ask)(ColourLinkCycle&);
    };
    const std::vector<Case> cases = {
        {"unit information", 250, [](ColourLinkCycle&) {}},
        {"stored data", 30, [](ColourLinkCycle& link) { link.StartStoredData(); }},
        {"same-fruit frame", 22, [](ColourLinkCycle& link) { link.RequestSyncVideoSameFruit(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourRig rig;
        rig.link.SetStatusPeriod(2);
        if (c.code != 250) {
            rig.StartConnected();
        }
        auto answer = rig.unit.Answers.extract(c.code);
        c.ask(rig.link);
        rig.link.Open();
        while (rig.unit.WrittenCodes().empty() || rig.unit.WrittenCodes().back() != c.code) {
            rig.RunFor(100ms);
            ASSERT_LT(rig.clock.Now(), At(60s)) << "never asked";
        }
        rig.unit.HangUp();
        rig.unit.Writes.clear();
        if (c.code == 250) {
            rig.unit.Answers.insert(std::move(answer));
        }
        rig.RunFor(8s);
        std::vector<int> codes = rig.unit.WrittenCodes();
        // Asked once more, on the new connection.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), c.code), 1);
        codes.resize(std::min<std::size_t>(codes.size(), 4));
        EXPECT_EQ(codes, (std::vector{250, 0, 1, 2}));
    }
}

// A unit that takes the connection and never says what it is would hold the link for good: after
// ten seconds without its information the link makes the connection again and asks anew, and
// once the unit answers the status polls follow.
TEST(ColourLinkConnection, AUnitSilentOnItsInformationGetsANewConnection)
{
    ColourRig rig;
    rig.link.SetStatusPeriod(2);
    auto answer = rig.unit.Answers.extract(250);
    rig.link.Open();
    rig.RunFor(9s);
    EXPECT_EQ(rig.unit.AttemptTimes.size(), 1u) << "nine seconds are still within its patience";
    EXPECT_EQ(rig.link.InformationTimeOuts(), 0);
    rig.RunFor(3s);
    EXPECT_EQ(rig.unit.AttemptTimes.size(), 2u);
    EXPECT_EQ(rig.link.InformationTimeOuts(), 1);

    // Answering from now on (the request already asked may still run out once).
    rig.unit.Answers.insert(std::move(answer));
    rig.RunFor(12s);
    const int timeOuts = rig.link.InformationTimeOuts();
    rig.unit.Writes.clear();
    rig.RunFor(20s);
    EXPECT_EQ(rig.link.InformationTimeOuts(), timeOuts);
    const std::vector<int> codes = rig.unit.WrittenCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 250), 0) << "answered: not asked again";
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 10) << "a status poll every two seconds";
}

TEST(ColourLinkConnection, ClosingIsSeenAtOnceAndStopsTheAttempts)
{
    ColourRig rig;
    rig.StartConnected();
    rig.link.Close();
    int notConnected = 0;
    EXPECT_FALSE(rig.link.IsConnected(notConnected));
    rig.RunFor(10s);
    EXPECT_FALSE(rig.unit.IsUp());
    EXPECT_EQ(rig.unit.AttemptTimes.size(), 1u);
    EXPECT_TRUE(rig.unit.Writes.empty());
}

TEST(ColourLinkConnection, AnIdleLinkWaitsForItsTicksInsteadOfSpinning)
{
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected" : "unreachable");
        ColourRig rig;
        if (connected) {
            rig.StartConnected();
        } else {
            rig.unit.Attempts.assign(10, {ETIMEDOUT, 0ms});
            rig.link.Open();
        }
        rig.Cycles = 0;
        rig.RunFor(10s);
        // One cycle a tenth of a second, and a few more for each exchange.
        EXPECT_LE(rig.Cycles, 200);
    }
}

}  // namespace
}  // namespace ortavel::testing
