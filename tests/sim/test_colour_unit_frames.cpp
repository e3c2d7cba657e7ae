/*
 * Checks the pictures the colour unit simulator sends over its link: the direct view's single
 * frame per camera, and the synchronised view's two cup images with their hue histograms. Each
 * test talks to a live simulator through a LoopbackClient and compares the bytes with the blobs
 * the simulator reports through State(), using LooksLikeFruit as a fruit test independent of the
 * simulator. The hue function is checked on its own against fixed colours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "colour/colour_records.h"
#include "colour_unit/colour_images.h"
#include "colour_unit/colour_unit_simulator.h"
#include "test_colour_unit_client.h"

namespace ortavel::sim::testing {
namespace {

Bgr PixelAt(std::string_view image, int width, int x, int y)
{
    // Pixels are packed row by row, three bytes each in blue, green, red order; with width 10,
    // pixel (2, 1) starts at (1 × 10 + 2) × 3 = 36.
    const auto at = static_cast<std::size_t>((y * width + x) * 3);
    return Bgr{static_cast<std::uint8_t>(image[at]), static_cast<std::uint8_t>(image[at + 1]),
               static_cast<std::uint8_t>(image[at + 2])};
}

// What the direct view's fruit test takes for fruit with the default levels (minimum
// luminosity 10, maximum saturation 10).
bool LooksLikeFruit(Bgr pixel)
{
    const int largest = std::max({pixel.Blue, pixel.Green, pixel.Red});
    const int smallest = std::min({pixel.Blue, pixel.Green, pixel.Red});
    // A grey pixel has largest equal to smallest, so the ratio is exactly 100 and it never counts
    // as fruit; the orange centre {30, 120, 235} gives 236 × 100 / 31 = 761.
    return largest > 10 && (largest + 1) * 100 / (smallest + 1) > 110;
}

class ColourUnitFrameTest : public ::testing::Test {
protected:
    // unit_ is declared before client_, so it exists when the client asks it for the link port.
    ColourUnitFrameTest() : unit_(ColourUnitOptions{}), client_(unit_.LinkPort()) { unit_.Start(); }

    std::string DirectFrame(int selector)
    {
        client_.Send(Bytes({20, selector}));
        // The reply echoes the request code ahead of the header, hence the extra byte.
        const std::string header = client_.Read(1 + kDirectVideoHeaderSize);
        EXPECT_EQ(header.substr(0, 1), Bytes({20}));
        EXPECT_EQ(header.substr(1), Bytes({0, 0, 0, 0, 0x24, 0xF5, 0x04, 0x00}))
            << "324 900 bytes announced";
        return client_.Read(kDirectFrameBytes);
    }

    std::string SyncFrame(int code, int selector)
    {
        client_.Send(Bytes({code, selector}));
        const std::string header = client_.Read(1 + kSyncVideoHeaderSize);
        EXPECT_EQ(static_cast<std::uint8_t>(header.at(0)), code);
        const SyncVideoHeader decoded = DecodeSyncVideoHeader(header.substr(1));
        EXPECT_EQ(decoded.ElementSize, 1);
        EXPECT_EQ(decoded.Width, kSyncImageWidth);
        EXPECT_EQ(decoded.Height, kSyncImageHeight);
        // Matching the announced length to the constant means the Read below takes the whole
        // payload and nothing of a later reply.
        EXPECT_EQ(SyncPayloadLength(decoded), static_cast<std::uint64_t>(kSyncPayloadBytes));
        return client_.Read(kSyncPayloadBytes);
    }

    ColourUnitSimulator unit_;
    LoopbackClient client_;
};

TEST_F(ColourUnitFrameTest, ADirectFrameHoldsOneBlobPerWindowOnADarkGreyBackground)
{
    struct Case {
        int Selector;
        Bgr CentreColour;
    };
    // Orange fruit on the first camera, red on the second.
    for (const Case& each : {Case{1, {30, 120, 235}}, Case{2, {35, 40, 205}}}) {
        const std::string frame = DirectFrame(each.Selector);
        ASSERT_EQ(frame.size(), static_cast<std::size_t>(kDirectFrameBytes));
        EXPECT_EQ(static_cast<std::uint8_t>(frame[0]), 50) << "the windows' placement";

        const std::array<Blob, 2> blobs =
            unit_.State().DirectBlobs[static_cast<std::size_t>(each.Selector - 1)];
        // Centred in the default windows: x centres 100 and 280, rows 45..135 with p = 50.
        EXPECT_EQ(blobs[0].CentreX, 100);
        EXPECT_EQ(blobs[1].CentreX, 280);
        EXPECT_EQ(blobs[0].CentreY, 90);
        EXPECT_EQ(PixelAt(frame, kDirectFrameWidth, 100, 90), each.CentreColour);
        for (int y = 0; y < kDirectFrameHeight; ++y) {
            for (int x = 0; x < kDirectFrameWidth; ++x) {
                // Pixel (0, 0) is skipped because its first byte carries the windows' placement,
                // not a colour.
                if (x == 0 && y == 0) {
                    continue;
                }
                const Bgr pixel = PixelAt(frame, kDirectFrameWidth, x, y);
                const bool inside = blobs[0].Contains(x, y) || blobs[1].Contains(x, y);
                // Every pixel inside a blob must pass the fruit test and every pixel outside must
                // be an even grey no brighter than kBackgroundCeiling, so a blob drawn one pixel
                // off fails here.
                ASSERT_EQ(LooksLikeFruit(pixel), inside) << x << "," << y;
                if (!inside) {
                    ASSERT_TRUE(pixel.Blue == pixel.Green && pixel.Green == pixel.Red &&
                                pixel.Red <= kBackgroundCeiling)
                        << x << "," << y;
                }
            }
        }
    }
}

TEST_F(ColourUnitFrameTest, BlobsFollowTheWindowsTheUnitWasSent)
{
    ColourSettings settings;
    settings.Windows[0] = {150, 100, 60, 20};
    client_.Send(std::string(1, '\x0C') + EncodeColourWindows(ColourWindowsOf(settings)));
    // The two-byte answer to the windows command is read out so that it does not sit ahead of the
    // header DirectFrame expects.
    EXPECT_EQ(client_.Read(2).size(), 2U);
    const std::string frame = DirectFrame(1);
    const Blob blob = unit_.State().DirectBlobs[0][0];
    // Top = 50 × 60 div 100 + 20 = 50, so the window spans rows 50..110.
    EXPECT_EQ(blob.CentreX, 150);
    EXPECT_EQ(blob.CentreY, 80);
    EXPECT_TRUE(LooksLikeFruit(PixelAt(frame, kDirectFrameWidth, 150, 80)));
}

TEST_F(ColourUnitFrameTest, ARequestForAChannelOrLineThatDoesNotExistIsNotAnswered)
{
    // Requests 20 with selectors 0 and 3, 21 with 0 and 22 with 5 name no camera, then 2 asks for
    // the status. A first reply byte of 2 shows nothing came before it, and the quiet 100 ms that
    // follow show nothing came late.
    client_.Send(Bytes({20, 0, 20, 3, 21, 0, 22, 5, 2}));
    EXPECT_EQ(client_.Read(1 + kColourStatusSize).substr(0, 1), Bytes({2}));
    EXPECT_EQ(client_.ReadFor(100ms), "");
}

TEST_F(ColourUnitFrameTest, SyncFramesCarryTwoCupsAndTheHistogramsOfTheirBlobs)
{
    const std::string payload = SyncFrame(21, 3);
    const std::array<Blob, 2> blobs = unit_.State().SyncBlobs[2];
    for (std::size_t cup = 0; cup < 2; ++cup) {
        // The payload holds the two cup images back to back, then one histogram per cup.
        const std::string_view image =
            std::string_view(payload).substr(cup * kSyncImageBytes, kSyncImageBytes);
        std::array<int, kHistogramBins> expected{};
        for (int y = 0; y < kSyncImageHeight; ++y) {
            for (int x = 0; x < kSyncImageWidth; ++x) {
                const Bgr pixel = PixelAt(image, kSyncImageWidth, x, y);
                ASSERT_EQ(LooksLikeFruit(pixel), blobs[cup].Contains(x, y)) << x << "," << y;
                if (blobs[cup].Contains(x, y)) {
                    // The expected histogram is rebuilt from the image itself: one count per blob
                    // pixel in the bin of its hue.
                    ++expected[static_cast<std::size_t>(Hue(pixel) % 360)];
                }
            }
        }
        const std::size_t histogramAt = 2 * kSyncImageBytes + cup * kHistogramBytes;
        std::array<int, kHistogramBins> histogram{};
        for (std::size_t bin = 0; bin < histogram.size(); ++bin) {
            // Each bin is a 16-bit little-endian count.
            histogram[bin] = static_cast<std::uint8_t>(payload[histogramAt + 2 * bin]) |
                             static_cast<std::uint8_t>(payload[histogramAt + 2 * bin + 1]) << 8;
        }
        EXPECT_EQ(histogram, expected) << "cup " << cup;
        // Red fruit: its hues gather round 240.
        const auto peak = static_cast<int>(std::max_element(histogram.begin(), histogram.end()) -
                                           histogram.begin());
        EXPECT_GE(peak, 225) << "cup " << cup;
        EXPECT_LE(peak, 255) << "cup " << cup;
    }
}

TEST_F(ColourUnitFrameTest, TheSameFruitRequestFollowsTheFruitTheLineShowedLast)
{
    const std::string first = SyncFrame(21, 1);
    const std::array<Blob, 2> fruit = unit_.State().SyncBlobs[0];
    // Code 22 repeats the fruit of the last code-21 frame on the same line instead of drawing a
    // new one.
    const std::string again = SyncFrame(22, 1);
    const std::array<Blob, 2> followed = unit_.State().SyncBlobs[0];
    EXPECT_EQ(followed[0].SemiAxisX, fruit[0].SemiAxisX);
    EXPECT_EQ(followed[1].CentreY, fruit[1].CentreY);
    // Everything after the two images is the histogram block, so equal blocks mean equal fruit
    // colours.
    EXPECT_EQ(again.substr(2 * kSyncImageBytes), first.substr(2 * kSyncImageBytes))
        << "the same fruit, the same histograms";

    SyncFrame(21, 1);
    const std::array<Blob, 2> next = unit_.State().SyncBlobs[0];
    // This passes as soon as any one of the four fields of the first blob differs.
    EXPECT_FALSE(next[0].SemiAxisX == fruit[0].SemiAxisX &&
                 next[0].SemiAxisY == fruit[0].SemiAxisY && next[0].CentreX == fruit[0].CentreX &&
                 next[0].CentreY == fruit[0].CentreY)
        << "a new fruit";
}

TEST(ColourUnitHueTest, HueFollowsTheColourWheel)
{
    struct Case {
        Bgr Pixel;
        int Hue;
    };
    // Hues put blue at 0, green at 120 and red at 240, following the pixel's blue-first channel
    // order rather than the usual wheel with red at 0.
    for (const Case& each : {
             Case{{255, 0, 0}, 0},        // blue
             Case{{0, 255, 0}, 120},      // green
             Case{{0, 255, 255}, 180},    // yellow
             Case{{0, 0, 255}, 240},      // red
             Case{{100, 100, 100}, 337},  // grey is not stretched
             Case{{0, 0, 0}, 120},        // black
         }) {
        EXPECT_EQ(Hue(each.Pixel), each.Hue)
            << int{each.Pixel.Blue} << "," << int{each.Pixel.Green} << "," << int{each.Pixel.Red};
    }
}

}  // namespace
}  // namespace ortavel::sim::testing
