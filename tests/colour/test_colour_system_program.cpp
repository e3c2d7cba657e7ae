// The colour classes the unit gets: from the work program when the unit holds another one,
// from the editor's program when a download or the editor sends them.
#include <gtest/gtest.h>

#include "colour/colour_program_record.h"
#include "colour/colour_system.h"
#include "colour_system_fixture.h"
#include "support/sample_program.h"

namespace ortavel::testing {
namespace {

// A program whose every colour limit is a number of its own: class k, place p in the
// program's order gives 100·k + p + 1.
GradingProgram ProgramWithColours(const std::string& name)
{
    GradingProgram program = NamedProgram(name);
    for (std::size_t classIndex = 0; classIndex < program.ClassColour.size(); ++classIndex) {
        for (std::size_t place = 0; place < kColourLimitsPerClass; ++place) {
            program.ClassColour[classIndex][place] = std::to_string(100 * classIndex + place + 1);
        }
    }
    program.FacetLimit = "51";
    program.MinimumLimit = "52";
    program.BandShift = "53";
    return program;
}

TEST(ColourProgramRecordTest, TheLimitsGoInTheUnitsOrder)
{
    const ColourProgram record = ColourProgramOf(ProgramWithColours("P"), false);
    for (std::uint16_t classIndex = 0; classIndex < kClassVariants; ++classIndex) {
        const std::uint16_t base = static_cast<std::uint16_t>(100 * classIndex);
        // Base colour, then surface coverage (the program's places 5 and 6), then surface
        // colour (its places 3 and 4).
        EXPECT_EQ(record.Classes[classIndex],
                  (std::array<std::uint16_t, kColourLimitsPerClass>{
                      static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                      static_cast<std::uint16_t>(base + 5), static_cast<std::uint16_t>(base + 6),
                      static_cast<std::uint16_t>(base + 3), static_cast<std::uint16_t>(base + 4)}))
            << classIndex;
    }
    EXPECT_EQ(record.FacetLimit, 51);
    EXPECT_EQ(record.MinimumLimit, 52);
    EXPECT_EQ(record.BandShift, 53);
    EXPECT_EQ(record.Edited, 0);
    EXPECT_EQ(record.Slot, 0);
    EXPECT_EQ(ColourProgramOf(ProgramWithColours("P"), true).Edited, 1);
}

TEST(ColourProgramRecordTest, ALimitTheEditorWouldRefuseGoesAsZero)
{
    struct Case {
        const char* text;
        std::uint16_t value;
    } const cases[] = {{"360", 360}, {"0", 0}, {"65535", 65535}, {"65536", 0}, {"-1", 0},
                       {"  42", 42}, {"", 0},  {"12a", 0},       {"4.5", 0},   {"99999999999", 0}};
    for (const Case& c : cases) {
        GradingProgram program = ProgramWithColours("P");
        program.ClassColour[2][4] = c.text;  // surface coverage minimum of class 2
        program.MinimumLimit = c.text;
        const ColourProgram record = ColourProgramOf(program, false);
        EXPECT_EQ(record.Classes[2][2], c.value) << c.text;
        EXPECT_EQ(record.MinimumLimit, c.value) << c.text;
        EXPECT_EQ(record.Classes[2][3], 206) << c.text;
    }
}

class ColourProgramSendTest : public ColourSystemTest {
protected:
    ColourProgramSendTest()
    {
        GradingProgram work = ProgramWithColours("Mele");
        store.SaveProgram(5, work, true);
        state.Unit.FollowWorkProgram(5);
        state.Colour.HoldOffFor(0);
    }
};

TEST_F(ColourProgramSendTest, AnotherProgramInTheUnitGetsTheWorkProgramEveryFortyPasses)
{
    ColourSystem colour(Context());
    colour.StartColourLink();
    link->Status = 7;
    link->Colour = {1, 3};

    Passes(colour, 1);
    ASSERT_EQ(CountPosted("program"), 1);
    EXPECT_EQ(state.Colour.ColourHoldOff(), 40);
    ColourProgram expected = ColourProgramOf(ProgramWithColours("Mele"), false);
    expected.Slot = 1;
    EXPECT_EQ(link->LastProgram, expected);

    Passes(colour, 39);
    EXPECT_EQ(CountPosted("program"), 1);
    Passes(colour, 1);
    EXPECT_EQ(CountPosted("program"), 2);
    Passes(colour, 40);
    EXPECT_EQ(CountPosted("program"), 3);

    // Once the unit holds the work program the sends stop.
    link->Colour.Program = 5;
    Passes(colour, 100);
    EXPECT_EQ(CountPosted("program"), 3);
}

TEST_F(ColourProgramSendTest, TheProgramWaitsForAConfiguredColourStageAConnectionAndTheHoldOff)
{
    struct Case {
        const char* what;
        bool connected;
        std::uint8_t configured;
        std::uint16_t program;
        int holdOff;
        int workProgram;
    } const cases[] = {
        {"not connected", false, 1, 3, 0, 5},
        {"colour not configured", true, 0, 3, 0, 5},
        {"held off", true, 1, 3, 2, 5},
        {"already loaded", true, 1, 5, 0, 5},
        // No work program known, or none stored under its number: no classes to give.
        {"no work program", true, 1, 0, 0, kNoProgram},
        {"not stored", true, 1, 0, 0, 8},
    };
    for (const Case& c : cases) {
        state.Colour.HoldOffFor(c.holdOff);
        state.Unit.FollowWorkProgram(c.workProgram);
        ColourSystem colour(Context());
        colour.StartColourLink();
        link->Status = 15;
        link->Connected = c.connected;
        link->Colour = {c.configured, c.program};
        Passes(colour, 1);
        EXPECT_EQ(CountPosted("program"), 0) << c.what;
    }
}

// A unit that lost its encoder but kept its video and colour stage (status 6, no program)
// gets the encoder settings as soon as the start-up hold-off is over; the program waits for the
// unit to report itself configured.
TEST_F(ColourProgramSendTest, TheConfigurationGoesBeforeTheProgram)
{
    state.Colour.HoldOffFor(50);
    ColourSystem colour(Context());
    colour.StartColourLink();
    link->Status = 6;
    link->Video.Configured = 1;
    link->Colour = {1, 0};
    Passes(colour, 51);
    EXPECT_EQ(CountPosted("program"), 0);
    EXPECT_EQ(CountPosted("encoder"), 1);

    link->Status = 7;
    link->Encoder.Configured = 1;
    Passes(colour, 1);
    EXPECT_EQ(CountPosted("program"), 1);
}

TEST_F(ColourProgramSendTest, DownloadsSendTheEditorsProgramMarkedOnceOneWasConfirmed)
{
    editorProgram = ProgramWithColours("Pere");
    editorProgram.BandShift = "9";
    ColourSystem colour(Context());
    colour.SendColourProgram(kColourProgramSlot);  // no link yet: nothing to send to
    colour.StartColourLink();
    link->Status = 256;

    colour.SendColourProgram(kColourProgramSlot);
    ASSERT_EQ(CountPosted("program"), 1);
    EXPECT_EQ(link->LastProgram.BandShift, 9);
    EXPECT_EQ(link->LastProgram.Slot, 1);
    EXPECT_EQ(link->LastProgram.Edited, 0);

    colour.ProgramConfirmedInEditor();
    colour.SendColourProgram(kColourProgramSlot);
    EXPECT_EQ(link->LastProgram.Edited, 1);

    // The mark stays for the automatic sends of the work program too.
    link->Status = 7;
    link->Colour = {1, 3};
    Passes(colour, 1);
    EXPECT_EQ(CountPosted("program"), 3);
    EXPECT_EQ(link->LastProgram.Edited, 1);
    EXPECT_EQ(link->LastProgram.BandShift, 53);
}

TEST_F(ColourProgramSendTest, TheEditorsRefreshSendsOnlyToAConfiguredUnit)
{
    struct Case {
        int status;
        int sent;
    } const cases[] = {{0, 0}, {3, 0}, {6, 0}, {7, 1}, {15, 1}, {99, 1}};
    for (const Case& c : cases) {
        ColourSystem colour(Context());
        colour.StartColourLink();
        link->Status = c.status;
        colour.SendColourProgramWhenConfigured(kColourProgramSlot);
        EXPECT_EQ(CountPosted("program"), c.sent) << c.status;
    }
}

TEST_F(ColourProgramSendTest, WithoutColourNoProgramIsSent)
{
    ColourSystem colour(Context());
    colour.StartColourLink();
    config.ColourEnabled = false;
    colour.SendColourProgram(kColourProgramSlot);
    EXPECT_EQ(CountPosted("program"), 0);
}

}  // namespace
}  // namespace ortavel::testing
