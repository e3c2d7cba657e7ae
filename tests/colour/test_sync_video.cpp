#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour/video_test_fixture.h"

namespace ortavel {
namespace {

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

constexpr int kWidth = 4;
constexpr int kHeight = 2;

// A synchronised frame of two 4 × 2 images and the unit's two histograms.
struct SyncFrame {
    std::vector<Rgb> First = std::vector<Rgb>(kWidth * kHeight);
    std::vector<Rgb> Second = std::vector<Rgb>(kWidth * kHeight);
    std::vector<int> FirstBins = std::vector<int>(kHistogramBins);
    std::vector<int> SecondBins = std::vector<int>(kHistogramBins);

    std::vector<std::uint8_t> Bytes() const
    {
        std::vector<std::uint8_t> bytes;
        for (const auto* image : {&First, &Second}) {
            for (const Rgb pixel : *image) {
                bytes.insert(bytes.end(), {pixel.B, pixel.G, pixel.R});
            }
        }
        for (const auto* bins : {&FirstBins, &SecondBins}) {
            for (const int value : *bins) {
                bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
                bytes.push_back(static_cast<std::uint8_t>(value >> 8));
            }
        }
        return bytes;
    }
};

class SyncVideoTest : public ::testing::Test, public VideoFixture {
protected:
    SyncVideoTest()
    {
        link.Frame.SyncHeader.Width = kWidth;
        link.Frame.SyncHeader.Height = kHeight;
        // Image 1: two fruit pixels of hue 240, one too dark, one grey; image 2 black.
        frame.First[0] = {200, 40, 40};
        frame.First[5] = {200, 40, 40};
        frame.First[1] = {8, 1, 1};
        frame.First[2] = {250, 250, 250};
        frame.FirstBins[30] = 500;
        frame.FirstBins[200] = 250;
        frame.FirstBins[300] = 500;
        frame.FirstBins[400] = 900;  // beyond the hues the unit's histogram is drawn over
    }
    SyncVideoModel& Sync() { return video.Sync(); }

    SyncFrame frame;
};

TEST_F(SyncVideoTest, OpensOnTheSelectedLineAndResetsTheLinkOnClosing)
{
    video.SelectSyncLine(3);
    WhileOpen([this] {
        EXPECT_EQ(FieldText(Sync(), "numero_linea"), "linea 3");
        Sync().Type("numero_linea", "linea 2");
        Sync().Press("Acquisisci");
        Sync().Type("lockfruit", "1");
        Sync().Press("Acquisisci");
    });
    video.VideoSyncronizzatoClick();
    EXPECT_EQ(link.Posted, (std::vector<std::string>{"sync 2", "sync 1", "same-fruit 1", "reset"}));
}

// The unit's histograms are drawn over hues 0..359: the peak is the highest of all 512 bins,
// the index the last drawn bin (from 1) that reaches it; an empty histogram peaks at 10.
TEST_F(SyncVideoTest, AFrameShowsItsImagesHistogramsAndFruitCounts)
{
    video.SetLevels(ColourLevelsOf(config.Colour));
    WhileOpen([this] {
        Deliver(frame.Bytes());
        Passes(1);
        EXPECT_EQ(Sync().Image(0).At(1, 1), (Rgb{200, 40, 40}));
        EXPECT_EQ(Sync().Image(1).Width(), kWidth);
        EXPECT_EQ(FieldText(Sync(), "N_pixel_img1"), "2");
        EXPECT_EQ(FieldText(Sync(), "n_pixel_img2"), "0");
        EXPECT_EQ(FieldText(Sync(), "vmax1"), "900");
        EXPECT_EQ(FieldText(Sync(), "Index_color"), "0");
        EXPECT_EQ(FieldText(Sync(), "vmax2"), "10");
        EXPECT_EQ(FieldText(Sync(), "Index_color2"), "0");

        const VideoImage& bars = Sync().HistogramImage(0);
        EXPECT_EQ(bars.At(30, 136), colours::kYellow);  // 500 × 137 div 900 = 76 rows
        EXPECT_EQ(bars.At(30, 137 - 76), colours::kYellow);
        EXPECT_EQ(bars.At(30, 137 - 77), colours::kBlue);
        EXPECT_EQ(bars.At(400, 136), colours::kBlue);
        EXPECT_EQ(bars.At(240, 5), ScaleColour(240));
        EXPECT_EQ(bars.At(0, 5), colours::kBlue);

        Sync().Press("Dati Locali");
        EXPECT_EQ(FieldText(Sync(), "vmax1"), "2");
        EXPECT_EQ(FieldText(Sync(), "Index_color"), "241");
        EXPECT_EQ(Sync().HistogramImage(0).At(240, 20), colours::kYellow);
        EXPECT_EQ(Sync().Local(0).Bins[240], 2);
        Sync().Press("Dati Remoti");
        EXPECT_EQ(FieldText(Sync(), "vmax1"), "900");
    });
    video.VideoSyncronizzatoClick();

    frame.FirstBins[400] = 0;
    WhileOpen([this] {
        Deliver(frame.Bytes());
        Passes(1);
        EXPECT_EQ(FieldText(Sync(), "vmax1"), "500");
        EXPECT_EQ(FieldText(Sync(), "Index_color"), "301");
    });
    video.VideoSyncronizzatoClick();
}

// The local histograms use the selected line's levels: line 2's minimum luminosity 220 leaves
// no fruit in image 1.
TEST_F(SyncVideoTest, LocalHistogramsUseTheSelectedLinesLevels)
{
    ColourLevels levels = ColourLevelsOf(config.Colour);
    levels.Lines[1].MinimumLevel = 220;
    video.SetLevels(levels);
    video.SelectSyncLine(2);
    WhileOpen([this] {
        Deliver(frame.Bytes());
        Passes(1);
        EXPECT_EQ(FieldText(Sync(), "N_pixel_img1"), "0");
        EXPECT_EQ(Sync().Local(0).Maximum, 10);
    });
    video.VideoSyncronizzatoClick();
}

// Images larger than the buffer, or than the payload that came (the rest of the buffer being
// what earlier frames left), are not shown.
TEST_F(SyncVideoTest, AHeaderLargerThanItsPayloadLeavesTheLastFrame)
{
    const struct {
        std::uint16_t width, height;
    } headers[] = {{400, 300}, {kWidth * 2, kHeight}};
    for (const auto& header : headers) {
        SCOPED_TRACE(header.width);
        WhileOpen([this, header] {
            Deliver(frame.Bytes());
            Passes(1);
            link.Frame.SyncHeader.Width = header.width;
            link.Frame.SyncHeader.Height = header.height;
            link.FrameFinished = true;
            Passes(1);
            EXPECT_EQ(Sync().Image(0).Width(), kWidth);
            EXPECT_EQ(FieldText(Sync(), "vmax1"), "900");
        });
        video.VideoSyncronizzatoClick();
        link.Frame.SyncHeader.Width = kWidth;
    }
}

// Auto refresh asks every 10 passes, and one pass after a frame arrived; with "Aggancio alla
// tazza" it asks for the same fruit only once the previous frame has arrived.
TEST_F(SyncVideoTest, AutoRefreshAndFollowingTheSameFruit)
{
    WhileOpen([this] {
        link.Posted.clear();
        Sync().Type("Auto_refresh", "1");
        Passes(1);
        EXPECT_EQ(link.Posted, (std::vector<std::string>{"sync 0"}));
        Passes(10);
        EXPECT_EQ(link.Posted.size(), 1U);
        Passes(1);
        EXPECT_EQ(link.Posted.size(), 2U);

        Sync().Type("lockfruit", "1");
        link.Posted.clear();
        Passes(30);
        EXPECT_TRUE(link.Posted.empty());
        Deliver(frame.Bytes());
        Passes(1);  // the frame; the countdown 1 → 0
        EXPECT_TRUE(link.Posted.empty());
        Passes(1);
        EXPECT_EQ(link.Posted, (std::vector<std::string>{"same-fruit 0"}));
        Passes(30);
        EXPECT_EQ(link.Posted.size(), 1U);
    });
    video.VideoSyncronizzatoClick();
}

TEST_F(SyncVideoTest, ClicksShowThePixelAndTheBin)
{
    video.SetLevels(ColourLevelsOf(config.Colour));
    WhileOpen([this] {
        Deliver(frame.Bytes());
        Passes(1);
        Sync().ClickImage(0, 0, 0, MouseButton::Left);
        EXPECT_EQ(FieldText(Sync(), "Y_val"), "200");
        EXPECT_EQ(FieldText(Sync(), "ry_val"), "40");
        EXPECT_EQ(FieldText(Sync(), "By_Val"), "240");
        EXPECT_EQ(FieldText(Sync(), "Index_color"), "240");
        Sync().ClickImage(0, 2, 0, MouseButton::Right);
        EXPECT_EQ(FieldText(Sync(), "Y_val"), "250");
        EXPECT_EQ(FieldText(Sync(), "Index_color"), "x");
        EXPECT_EQ(ui.Shown.back(), "INFO Red=250 Green=250 Blue=250");
        Sync().ClickHistogram(1, 123);
        EXPECT_EQ(FieldText(Sync(), "pos2"), "123");
        EXPECT_EQ(FieldText(Sync(), "pos"), "");
    });
    video.VideoSyncronizzatoClick();
}

}  // namespace
}  // namespace ortavel
