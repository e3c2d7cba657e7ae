// The colour system's start-up, status panel, automatic settings and shut-down on a scripted
// link.
#include "colour/colour_system.h"

#include <gtest/gtest.h>

#include <cstring>

#include "colour/colour_status_text.h"
#include "colour_system_fixture.h"

namespace ortavel::testing {
namespace {

TEST_F(ColourSystemTest, StartingMakesTheLinkOnTheUnitsAddressAndPollsEveryTwoSeconds)
{
    platform.ColourPort = 2908;
    config.Colour.OperatingMode = 2;
    ColourSystem colour(Context());
    colour.FeedViews(ports);
    // FeedViews alone opens no link: Link() stays null until StartColourLink.
    EXPECT_EQ(colour.Link(), nullptr);

    colour.WakeColourUnit();
    // The connection goes to the loopback address on the platform's colour port, the first post
    // carries the operating mode as "period 2", the settings' levels start once, and the start-up
    // hold-off is 50 passes.
    colour.StartColourLink();

    EXPECT_EQ(linksMade, (std::vector<std::pair<std::string, int>>{{"127.0.0.1", 2908}}));
    EXPECT_EQ(colour.Link(), link);
    EXPECT_EQ(link->Posted, std::vector<std::string>{"period 2"});
    EXPECT_EQ(levelsStarted, std::vector<ColourLevels>{ColourLevelsOf(config.Colour)});
    EXPECT_EQ(state.Colour.ColourHoldOff(), 50);

    colour.StopColourLink();
    EXPECT_EQ(colour.Link(), nullptr);
}

// A unit that never says what it is gets a new connection every few seconds: "lm3.log" says so
// once, not at every attempt.
TEST_F(ColourSystemTest, AUnitSilentOnItsInformationIsLoggedOnce)
{
    ColourSystem colour(Context());
    colour.FeedViews(ports);
    colour.StartColourLink();
    Passes(colour, 3);
    EXPECT_EQ(folder.Read("lm3.log"), "");
    // Nothing is logged while the count is 0; a count of 1 writes the single line, and raising it
    // to 4 adds nothing more, so nine passes leave exactly one entry.
    link->InformationTimeOutCount = 1;
    Passes(colour, 3);
    link->InformationTimeOutCount = 4;
    Passes(colour, 3);
    EXPECT_EQ(folder.Read("lm3.log"),
              "14/03/2026 09:26:53 | Centralina colore: nessuna risposta alla richiesta di "
              "informazioni, nuova connessione\r\n");
}

TEST_F(ColourSystemTest, WithoutColourNothingRuns)
{
    // With colour disabled, waking, starting and stepping do nothing: no link, no view service,
    // the hold-off stays at 50, nothing is shown, and the information reads "not enabled".
    config.ColourEnabled = false;
    ColourSystem colour(Context());
    colour.FeedViews(ports);

    colour.WakeColourUnit();
    colour.StartColourLink();
    colour.ColourSupervisionStep();

    EXPECT_TRUE(linksMade.empty());
    EXPECT_TRUE(viewsServiced.empty());
    EXPECT_EQ(state.Colour.ColourHoldOff(), 50);
    EXPECT_TRUE(ui.Shown.empty());
    EXPECT_EQ(colour.ColourUnitInformation(), "not enabled");
}

TEST_F(ColourSystemTest, AWakeUpThatCannotBeSentNamesTheStepAndStartUpGoesOn)
{
    // A wake-up address that cannot be sent to shows one "ERROR sendto", yet StartColourLink still
    // makes the link.
    platform.WakeUpAddress = "colore";
    ColourSystem colour(Context());
    colour.FeedViews(ports);

    colour.WakeColourUnit();
    colour.StartColourLink();

    EXPECT_EQ(ui.Shown, std::vector<std::string>{"ERROR sendto"});
    EXPECT_NE(colour.Link(), nullptr);
}

TEST_F(ColourSystemTest, ThePanelNamesEachKnownStatusAndKeepsItsTextForTheOthers)
{
    // Statuses 0 and 6 both read standby, 256 to 511 read OFF whatever their low bits, 512 and
    // above read NOSOFT, and unlisted values such as 2, 8 or 255 leave the panel untouched.
    struct Case {
        int status;
        const char* text;  // nullptr: the text before stays
    } const cases[] = {
        {0, "(C)STBY"},        {6, "(C)STBY"},   {1, "(C)ENC"},         {3, "(C)VID"},
        {7, "(C)COLO"},        {15, "(C)PRG"},   {99, "(C)updating.."}, {256, "(C) OFF"},
        {256 + 15, "(C) OFF"}, {511, "(C) OFF"}, {512, "(C) NOSOFT"},   {512 + 7, "(C) NOSOFT"},
        {2, nullptr},          {4, nullptr},     {5, nullptr},          {8, nullptr},
        {14, nullptr},         {98, nullptr},    {100, nullptr},        {255, nullptr},
    };
    ColourSystem colour(Context());
    colour.FeedViews(ports);
    colour.StartColourLink();
    for (const Case& c : cases) {
        // Resetting the panel before every step makes a status that writes nothing show up as
        // "before".
        ui.Panels[kColourStatusPanel] = "before";
        link->Status = c.status;
        colour.ColourSupervisionStep();
        EXPECT_EQ(ui.Panels[kColourStatusPanel], c.text != nullptr ? c.text : "before") << c.status;
    }
}

TEST_F(ColourSystemTest, NothingIsSentAutomaticallyDuringTheFirstFiftyPasses)
{
    ColourSystem colour(Context());
    colour.FeedViews(ports);
    colour.StartColourLink();
    link->Status = 0;

    // The hold-off counts 50 down to 0 over these passes with only the start-up post sent; the
    // 51st pass sends the first automatic settings, the encoder's.
    Passes(colour, 50);
    EXPECT_EQ(link->Posted, std::vector<std::string>{"period 2"});
    EXPECT_EQ(state.Colour.ColourHoldOff(), 0);

    Passes(colour, 1);
    EXPECT_EQ(link->Posted, (std::vector<std::string>{"period 2", "encoder"}));
    EXPECT_EQ(link->LastEncoder, EncoderSettingsOf(config.Colour));
}

TEST_F(ColourSystemTest, EachStatusGetsItsNextSettingsOncePassesAreFree)
{
    struct Case {
        int status;
        std::vector<std::string> posted;
    } const cases[] = {
        // Status 6: video and colour configured but the encoder lost: it is sent again.
        {0, {"encoder"}},
        {6, {"encoder"}},
        // The video settings wait for the operator's confirmation in their view.
        {1, {}},
        {3, {"windows", "levels"}},
        {7, {}},
        {15, {}},
        {99, {}},
        {256, {}},
        {512 + 3, {}},
    };
    // Values differing from the defaults make the comparisons with EncoderSettingsOf and
    // ColourWindowsOf check real conversions.
    config.Colour.EncoderSteps = 1234;
    config.Colour.RotationType = 2;
    config.Colour.Channels[3].MaximumSaturation = 77;
    for (const Case& c : cases) {
        state.Colour.HoldOffFor(0);
        ColourSystem colour(Context());
        colour.FeedViews(ports);
        colour.StartColourLink();
        // Settings are still posted with the link marked disconnected; clearing Posted keeps the
        // start-up "period 2" out of the comparison.
        link->Connected = false;
        link->Posted.clear();
        link->Status = c.status;
        colour.ColourSupervisionStep();
        EXPECT_EQ(link->Posted, c.posted) << c.status;
        if (c.status == 0 || c.status == 6) {
            EXPECT_EQ(link->LastEncoder, EncoderSettingsOf(config.Colour));
        }
        if (c.status == 3) {
            EXPECT_EQ(link->LastWindows, ColourWindowsOf(config.Colour));
            EXPECT_EQ(link->LastLevels, ColourLevelsOf(config.Colour));
        }
    }
}

TEST_F(ColourSystemTest, StandbyPostsTheEncoderSettingsEveryPassUntilTheUnitReportsThem)
{
    state.Colour.HoldOffFor(0);
    ColourSystem colour(Context());
    colour.FeedViews(ports);
    colour.StartColourLink();
    link->Connected = false;
    // Status 0 posts the encoder on each of the three passes; once the unit reports status 1 the
    // posts stop, leaving 3.
    link->Status = 0;
    Passes(colour, 3);
    link->Status = 1;
    Passes(colour, 3);
    EXPECT_EQ(CountPosted("encoder"), 3);
}

TEST_F(ColourSystemTest, TheRepliesAreCopiedOnlyWhileConnected)
{
    ColourSystem colour(Context());
    colour.FeedViews(ports);
    colour.StartColourLink();
    link->Status = 7;
    link->Encoder.CupNumber = 12;
    link->Video.Channels[1].FrameRate = 25;
    link->Colour.Program = 4;
    colour.ColourSupervisionStep();
    EXPECT_EQ(colour.Replies().Encoder, link->Encoder);
    EXPECT_EQ(colour.Replies().Video, link->Video);
    EXPECT_EQ(colour.Replies().Colour, link->Colour);

    // Once disconnected, a step no longer copies the link's replies, so the earlier cup number 12
    // stays.
    link->Connected = false;
    link->Encoder.CupNumber = 13;
    colour.ColourSupervisionStep();
    EXPECT_EQ(colour.Replies().Encoder.CupNumber, 12);
}

TEST_F(ColourSystemTest, TheViewsAreServicedAfterTheStep)
{
    ColourSystem colour(Context());
    colour.FeedViews(ports);
    colour.StartColourLink();
    colour.ColourSupervisionStep();
    // One step services the views once, recording 49, which matches one pass down from the 50-pass
    // start-up hold-off.
    EXPECT_EQ(viewsServiced, std::vector<int>{49});
}

TEST_F(ColourSystemTest, TheUnitIsIdentifiedOnceItHasSaidWhoItIs)
{
    ColourSystem colour(Context());
    colour.FeedViews(ports);
    EXPECT_EQ(colour.ColourUnitInformation(), "non rilevata");
    colour.StartColourLink();
    EXPECT_EQ(colour.ColourUnitInformation(), "non rilevata");

    // The information joins the text up to and including the first newline at offset 0 with the
    // same from offset 128: "Colore 4L\n" plus "v2.1\n", dropping "resto".
    std::memcpy(link->Info.Bytes.data(), "Colore 4L\nresto", 15);
    std::memcpy(link->Info.Bytes.data() + 128, "v2.1\n", 5);
    EXPECT_EQ(colour.ColourUnitInformation(), "Colore 4L\nv2.1\n");
}

TEST_F(ColourSystemTest, FineAnsweredNoClosesTheWindowAtOnce)
{
    ColourSystem colour(Context());
    colour.FeedViews(ports);
    // Answering no to the shut-down question closes the window once and creates no halt.
    ui.Answers = {false};
    colour.HaltColourUnit();
    EXPECT_EQ(ui.Shown, std::vector<std::string>{"ASK Spegnere sistema Colore"});
    EXPECT_EQ(ui.Closes, 1);
    EXPECT_EQ(colour.Halt(), nullptr);
}

TEST_F(ColourSystemTest, InternalInformationShowsTheLinkAndTheHoldOff)
{
    ColourSystem colour(Context());
    colour.FeedViews(ports);
    std::vector<std::vector<ViewField>> shown;
    // Each script copies the live view's fields while it is open and returns true to close it.
    const auto look = [&shown](ModalView& view) {
        shown.push_back(dynamic_cast<LiveView&>(view).Fields());
        return true;
    };
    ui.ViewScripts = {look, look};
    colour.ShowInternalInformation();
    colour.StartColourLink();
    link->Status = 15;
    state.Colour.HoldOffFor(7);
    colour.ShowInternalInformation();

    ASSERT_EQ(shown.size(), 2u);
    // Before any link the fields read status 256, not connected and hold-off 50; after starting,
    // status 15, connected and the hold-off of 7.
    EXPECT_EQ(shown[0][0].Text, "256");
    EXPECT_EQ(shown[0][1].Text, "0");
    EXPECT_EQ(shown[0][2].Text, "50");
    EXPECT_EQ(shown[1][0].Text, "15");
    EXPECT_EQ(shown[1][1].Text, "1");
    EXPECT_EQ(shown[1][2].Text, "7");
    EXPECT_EQ(ui.Shown.back(), "VIEW informazioni interne");
}

TEST_F(ColourSystemTest, AnOpenInternalInformationFollowsEveryPass)
{
    ColourSystem colour(Context());
    colour.FeedViews(ports);
    colour.StartColourLink();
    std::string holdOffs;
    // Steps run while the view is open update its fields each pass, so the hold-off reads 49, 48,
    // 47.
    ui.ViewScripts = {[&](ModalView&) {
        for (int pass = 0; pass < 3; ++pass) {
            colour.ColourSupervisionStep();
            holdOffs += colour.InternalInformation().HoldOff + " ";
        }
        return true;
    }};
    colour.ShowInternalInformation();
    EXPECT_EQ(holdOffs, "49 48 47 ");
    EXPECT_EQ(ui.ViewChanges, 3);
    // With the view closed, a further step causes no more view changes.
    colour.ColourSupervisionStep();
    EXPECT_EQ(ui.ViewChanges, 3);
}

}  // namespace
}  // namespace ortavel::testing
