#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "colour/video_test_fixture.h"

namespace ortavel {
namespace {

using video_tests::DirectFrame;
using video_tests::kFruit;
using video_tests::PaintEllipse;
using video_tests::VideoFixture;

std::string FieldText(const LiveView& view, const std::string& component)
{
    for (const ViewField& field : view.Fields()) {
        if (field.Component == component) {
            return field.Text;
        }
    }
    return "<none>";
}

class DirectVideoTest : public ::testing::Test, public VideoFixture {
protected:
    DirectVideoModel& Direct() { return video.Direct(); }
    // Opens the view and, while it is open, gets a frame of the picture and runs the script.
    void OpenWith(const VideoImage& picture, std::uint8_t p, const std::function<void()>& script)
    {
        WhileOpen([this, picture, p, script] {
            Deliver(DirectFrame(picture, p));
            Passes(1);
            script();
        });
        video.VideoDirettoClick();
    }

    VideoImage black{kDirectWidth, kDirectHeight};
};

// Window 1 (centre 100, width 160, height 90, offset 0) with p = 50: rows 45 to 135; with
// "Doppia immagine" a second rectangle below it, down to row 225.
TEST_F(DirectVideoTest, TheWindowsStandWhereTheFramePlacesThem)
{
    for (const int rotation : {0, 1}) {
        SCOPED_TRACE(rotation);
        config.Colour.RotationType = static_cast<std::uint8_t>(rotation);
        OpenWith(black, 50, [this, rotation] {
            const VideoImage& image = Direct().Image();
            EXPECT_EQ(image.At(100, 45), colours::kWhite);
            EXPECT_EQ(image.At(100, 135), colours::kWhite);
            EXPECT_EQ(image.At(20, 90), colours::kWhite);
            EXPECT_EQ(image.At(180, 90), colours::kWhite);
            EXPECT_EQ(image.At(100, 44), colours::kBlack);
            EXPECT_EQ(image.At(100, 136), colours::kBlack);
            EXPECT_EQ(image.At(5, 50), colours::kRed);
            EXPECT_EQ(image.At(100, 225), rotation == 1 ? colours::kWhite : colours::kBlack);
            EXPECT_EQ(FieldText(Direct(), "l1_text"), "1");
            EXPECT_EQ(FieldText(Direct(), "L2_text"), "2");
        });
        EXPECT_EQ(link.Posted.front(), "direct 0");
        link.Posted.clear();
    }
}

// The link's buffer still holds the whole of the last frame; a payload of one row that comes
// after it is not a frame: the view keeps the last one, its windows where it placed them.
TEST_F(DirectVideoTest, APayloadShorterThanAFrameIsNotShown)
{
    OpenWith(black, 50, [this] {
        std::vector<std::uint8_t> row(kDirectWidth * 3, 0);
        row[0] = 10;
        Deliver(row);
        Passes(1);
        const VideoImage& image = Direct().Image();
        EXPECT_EQ(image.At(100, 45), colours::kWhite);
        EXPECT_EQ(image.At(100, 9), colours::kBlack);
    });
}

struct EditCase {
    const char* Name;
    int Rotation;
    int PressX, PressY, ToX, ToY;
    ColourSettings::Window Expected;  // window 1 after confirming
};

// Window 1 spans columns 20..180 and rows 45..135 (p = 50).
TEST_F(DirectVideoTest, DraggedWindowsAreConfirmedIntoTheSettings)
{
    const std::vector<EditCase> cases{
        {"moved", 0, 100, 90, 115, 100, {115, 160, 90, 10}},
        {"right edge", 0, 180, 90, 190, 90, {100, 170, 90, 0}},
        {"left edge", 0, 20, 90, 10, 90, {100, 170, 90, 0}},
        {"bottom edge", 0, 100, 135, 100, 155, {100, 160, 110, 0}},
        {"bottom of the second image", 1, 100, 225, 100, 245, {100, 160, 100, 0}},
        {"top edge holds", 0, 100, 45, 100, 30, {100, 160, 90, 0}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        config.Colour = ColourSettings();
        config.Colour.RotationType = static_cast<std::uint8_t>(c.Rotation);
        link.Posted.clear();
        ui.Answers = {true};
        OpenWith(black, 50, [this, &c] {
            Direct().MousePress(c.PressX, c.PressY, MouseButton::Left);
            EXPECT_TRUE(Direct().Editing());
            Direct().MouseMove(c.ToX, c.ToY);
            Direct().MouseRelease();
            EXPECT_FALSE(Direct().Editing());
        });
        EXPECT_EQ(ui.Shown.back(), "ASK Finestre Modificate devo aggiornare il sistema Colore?");
        EXPECT_EQ(config.Colour.Windows[0], c.Expected);
        EXPECT_EQ(config.Colour.Windows[1], ColourSettings().Windows[1]);
        EXPECT_EQ(link.Posted, (std::vector<std::string>{"direct 0", "windows"}));
        EXPECT_EQ(link.LastWindows, ColourWindowsOf(config.Colour));
    }
    EXPECT_EQ(saved.Changes, static_cast<int>(cases.size()));
}

// Moving a window 10 rows up takes its offset below 0: nothing changes, is sent or saved.
TEST_F(DirectVideoTest, AWindowValueOutOfRangeStopsTheConfirmation)
{
    const ColourSettings before = config.Colour;
    ui.Answers = {true};
    OpenWith(black, 50, [this] {
        Direct().Type("ScrollBar1", "40");
        Direct().MousePress(100, 90, MouseButton::Left);
        Direct().MouseMove(100, 80);
        Direct().MouseRelease();
    });
    EXPECT_EQ(ui.Shown.back(),
              "ERROR Finestra linea 1, Offset Taz. -10: fuori dai limiti 0..65535");
    EXPECT_EQ(config.Colour, before);
    EXPECT_EQ(link.Posted, (std::vector<std::string>{"direct 0"}));
    EXPECT_EQ(saved.Changes, 0);
}

TEST_F(DirectVideoTest, AnsweringNoDropsTheEdits)
{
    const ColourSettings before = config.Colour;
    ui.Answers = {false};
    OpenWith(black, 50, [this] {
        Direct().MousePress(100, 90, MouseButton::Left);
        Direct().MouseMove(120, 90);
        Direct().MouseRelease();
    });
    EXPECT_EQ(config.Colour, before);
    EXPECT_EQ(saved.Changes, 0);
}

// The sliders of the channel's first line change the view's levels and re-render three passes
// later; closing after moving only sliders asks nothing and keeps the settings' levels.
TEST_F(DirectVideoTest, SlidersAloneChangeNothingOnClosing)
{
    VideoImage picture = black;
    picture.Set(300, 200, {30, 5, 5});  // fruit above luminosity 10, not above 40
    const ColourSettings before = config.Colour;
    OpenWith(picture, 50, [this] {
        Direct().Type("maskfruit", "1");
        EXPECT_EQ(Direct().Image().At(300, 200), (Rgb{30, 5, 5}));
        Direct().Type("ScrollBar2", "40");  // line 2: not the current line
        Direct().Type("ScrollBar6", "40");
        EXPECT_EQ(Direct().Levels(), ColourLevelsOf(config.Colour));
        Direct().Type("ScrollBar1", "40");
        EXPECT_EQ(Direct().Levels().Lines[0].MinimumLevel, 40);
        Passes(2);
        EXPECT_EQ(Direct().Image().At(300, 200), (Rgb{30, 5, 5}));
        Passes(1);
        EXPECT_EQ(Direct().Image().At(300, 200), colours::kBlack);
        EXPECT_EQ(FieldText(Direct(), "ScrollBar1"), "40");
        EXPECT_EQ(FieldText(Direct(), "ScrollBar2"), "40");
    });
    EXPECT_EQ(ui.Shown.back(), "VIEW Controllo Video Diretto Colore");
    EXPECT_EQ(config.Colour, before);
    EXPECT_EQ(link.Posted, (std::vector<std::string>{"direct 0"}));
    EXPECT_EQ(saved.Changes, 0);
}

// Every 10 passes a new frame, but none while a button is held on the image.
TEST_F(DirectVideoTest, AutoRefreshHoldsWhileTheMouseIsDown)
{
    WhileOpen([this] {
        Direct().Type("Auto_Refresh", "1");
        Passes(1);
        EXPECT_EQ(link.Posted.size(), 2U);
        Passes(10);
        EXPECT_EQ(link.Posted.size(), 2U);
        Passes(1);
        EXPECT_EQ(link.Posted.size(), 3U);
        Direct().MousePress(300, 270, MouseButton::Left);
        Passes(30);
        EXPECT_EQ(link.Posted.size(), 3U);
        Direct().MouseRelease();
        Passes(1);
        EXPECT_EQ(link.Posted.size(), 4U);
        Direct().Press("Scheda 2");
        EXPECT_EQ(link.Posted.back(), "direct 1");
    });
    video.VideoDirettoClick();
    EXPECT_EQ(link.Posted[2], "direct 0");
    // The press on the image marked the windows modified, though none moved.
    EXPECT_EQ(ui.Shown.back(), "ASK Finestre Modificate devo aggiornare il sistema Colore?");
}

struct ChannelCase {
    const char* Name;
    std::uint16_t Line3Centre;
    std::uint16_t Line4Centre;
    const char* FirstText;
    std::vector<std::string> Results;  // lunghezza, Diametro, lunghezza2, Diametro2
};

// Channel 2 shows lines 3 and 4. A 40 × 25 fruit sits in line 3's window and a 30 × 20 one in
// line 4's (81 × 50 and 61 × 40 by the fruit measurement's rules); the window further left
// is named first, and its fruit goes into lunghezza and Diametro.
TEST_F(DirectVideoTest, MeasuresBothFruitsBesideTheirLines)
{
    const std::vector<ChannelCase> cases{
        {"line 3 left", 100, 280, "3", {"81", "50", "61", "40"}},
        {"line 3 right", 280, 100, "4", {"61", "40", "81", "50"}},
    };
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(c.Name);
        config.Colour.Windows[2].XCentre = c.Line3Centre;
        config.Colour.Windows[3].XCentre = c.Line4Centre;
        // p = 50: both windows' centres on row 90.
        VideoImage picture = black;
        PaintEllipse(picture, c.Line3Centre, 90, 40, 25);
        PaintEllipse(picture, c.Line4Centre, 90, 30, 20);
        WhileOpen([this, &picture, &c] {
            Direct().Type("maskfruit", "1");
            Direct().Type("Dimens", "1");
            Direct().Press("Scheda 2");
            Deliver(DirectFrame(picture, 50));
            Passes(1);
            EXPECT_EQ(FieldText(Direct(), "Canale"), "Canale Video 2");
            EXPECT_EQ(FieldText(Direct(), "l1_text"), c.FirstText);
            const std::vector<std::string> results{
                FieldText(Direct(), "lunghezza"), FieldText(Direct(), "Diametro"),
                FieldText(Direct(), "lunghezza2"), FieldText(Direct(), "Diametro2")};
            EXPECT_EQ(results, c.Results);
        });
        video.VideoDirettoClick();
    }
}

// With the mask, the left button shows the pixel's measures and the right one measures the
// fruit under the pointer as the first window's.
TEST_F(DirectVideoTest, TheMouseMeasuresUnderTheMask)
{
    VideoImage picture = black;
    PaintEllipse(picture, 300, 200, 30, 20);
    picture.Set(10, 10, {240, 230, 230});
    picture.Set(12, 10, {241, 230, 230});
    OpenWith(picture, 50, [this] {
        Direct().Type("maskfruit", "1");
        EXPECT_EQ(Direct().Image().At(10, 10), (Rgb{240, 230, 230}));
        EXPECT_EQ(Direct().Image().At(12, 10), colours::kBlack);
        Direct().MousePress(300, 200, MouseButton::Left);
        EXPECT_EQ(ui.Shown.back(), "INFO Colore=240, Saturaz=40, Lumi.=200");
        Direct().MousePress(300, 200, MouseButton::Right);
        EXPECT_EQ(FieldText(Direct(), "lunghezza"), "61");
        EXPECT_EQ(FieldText(Direct(), "Diametro"), "40");
        EXPECT_FALSE(Direct().WindowsModified());
        EXPECT_FALSE(Direct().MouseHeld());
    });
    // Measuring is no edit: closing asks nothing.
    EXPECT_EQ(ui.Shown.back(), "INFO Colore=240, Saturaz=40, Lumi.=200");
}

}  // namespace
}  // namespace ortavel
