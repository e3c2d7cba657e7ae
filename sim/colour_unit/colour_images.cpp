/*
 * Draws the simulated cameras' pictures as three bytes per pixel in blue, green, red order.
 * Background fills an image with seeded grey noise, and PaintBlob overwrites the pixels inside a
 * Blob's ellipse with BlobPixel's shaded colour, optionally counting their hues. DirectFrameBlobs
 * places one blob per window of a channel and DirectFrame paints them into a full frame.
 * SyncFrameBlobs draws a line's fruit from a seed, and SyncFramePayload paints each blob into its
 * own cup image, followed by both hue histograms. Every random value comes from a std::mt19937
 * seeded by the caller, so equal seeds give byte-identical output.
 */
#include "colour_unit/colour_images.h"

#include <algorithm>
#include <random>

#include "colour_unit/little_endian.h"

namespace ortavel::sim {
namespace {

// Per line: the colour at the centre and the semi-axes of its direct-frame fruit. The first
// channel looks at orange fruit, the second at red, each line a size of its own.
struct LineFruit {
    Bgr Colour;
    int SemiAxisX;
    int SemiAxisY;
};
constexpr std::array<LineFruit, kColourLines> kLineFruit{{
    {{30, 120, 235}, 36, 32},
    {{25, 140, 240}, 32, 28},
    {{35, 40, 205}, 34, 34},
    {{40, 35, 190}, 30, 38},
}};

// How far the green drifts between the blob's centre and its left or right rim.
constexpr int kGreenDrift = 24;
// The rim is this many thousandths darker than the centre.
constexpr int kRimShade = 300;

// Clamps before shading, so a green pushed outside 0..255 by the drift becomes 0 or 255; for
// example, 200 at 700 per mille gives 140.
std::uint8_t Scaled(int component, int perMille)
{
    return static_cast<std::uint8_t>(std::clamp(component, 0, 255) * perMille / 1000);
}

Bgr BlobPixel(const Blob& blob, int x, int y)
{
    const long long dx = x - blob.CentreX;
    const long long dy = y - blob.CentreY;
    const long long a2 = static_cast<long long>(blob.SemiAxisX) * blob.SemiAxisX;
    const long long b2 = static_cast<long long>(blob.SemiAxisY) * blob.SemiAxisY;
    // The elliptical radius squared, in thousandths, using the same integer form as Contains: 0 at
    // the centre and 1000 on the rim, so each pixel PaintBlob passes here lies in 0..1000.
    const auto radiusPerMille = static_cast<int>((dx * dx * b2 + dy * dy * a2) * 1000 / (a2 * b2));
    const int shade = 1000 - kRimShade * radiusPerMille / 1000;
    // Green follows the horizontal offset only: kGreenDrift below the centre's green at the left
    // rim and above it at the right, for example +12 halfway to the right rim.
    const int green = blob.Colour.Green + kGreenDrift * static_cast<int>(dx) / blob.SemiAxisX;
    return Bgr{Scaled(blob.Colour.Blue, shade), Scaled(green, shade),
               Scaled(blob.Colour.Red, shade)};
}

void SetPixel(std::string& image, int width, int x, int y, Bgr pixel)
{
    // Row-major offset with three bytes per pixel: width 380, x 2 and y 1 give (380 + 2) * 3 =
    // 1146. There is no bounds check, so callers keep x and y inside the image.
    const auto at = static_cast<std::size_t>((y * width + x) * 3);
    image[at] = static_cast<char>(pixel.Blue);
    image[at + 1] = static_cast<char>(pixel.Green);
    image[at + 2] = static_cast<char>(pixel.Red);
}

// A grey between 4 and the ceiling: grey has no saturation, so no fruit test takes it.
std::string Background(int width, int height, std::uint32_t noiseSeed)
{
    std::mt19937 random(noiseSeed);
    std::uniform_int_distribution<int> level(4, kBackgroundCeiling);
    // The zero fill only sizes the string; the loop below overwrites every byte, one seeded draw
    // per pixel in row order.
    std::string image(static_cast<std::size_t>(width * height * 3), '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto grey = static_cast<std::uint8_t>(level(random));
            SetPixel(image, width, x, y, Bgr{grey, grey, grey});
        }
    }
    return image;
}

// Paints the blob, clipped to the image; with a histogram, counts the hue of every pixel painted.
void PaintBlob(std::string& image, int width, int height, const Blob& blob,
               std::array<std::uint16_t, kHistogramBins>* histogram = nullptr)
{
    // Clips the ellipse's bounding box to the image, so a blob near an edge is painted only in
    // part and nothing outside the image is indexed. Cut-off pixels are not counted in the
    // histogram either.
    const int top = std::max(0, blob.CentreY - blob.SemiAxisY);
    const int bottom = std::min(height - 1, blob.CentreY + blob.SemiAxisY);
    const int left = std::max(0, blob.CentreX - blob.SemiAxisX);
    const int right = std::min(width - 1, blob.CentreX + blob.SemiAxisX);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (!blob.Contains(x, y)) {
                continue;
            }
            const Bgr pixel = BlobPixel(blob, x, y);
            SetPixel(image, width, x, y, pixel);
            if (histogram != nullptr) {
                // Hue can return 360, which the modulo puts into bin 0; bins 360..511 stay zero.
                ++(*histogram)[static_cast<std::size_t>(Hue(pixel) % 360)];
            }
        }
    }
}

}  // namespace

bool Blob::Contains(int x, int y) const
{
    const long long dx = x - CentreX;
    const long long dy = y - CentreY;
    const long long a2 = static_cast<long long>(SemiAxisX) * SemiAxisX;
    const long long b2 = static_cast<long long>(SemiAxisY) * SemiAxisY;
    // Integer form of dx²/a² + dy²/b² ≤ 1, multiplied through by a²b² and computed in long long.
    // With semi-axes 3 and 2, the point three to the right gives 9 * 4 = 36 ≤ 36, so it lies on
    // the rim and counts as inside.
    return dx * dx * b2 + dy * dy * a2 <= a2 * b2;
}

// Stretches the components so the largest becomes 255 and the smallest 0; this is skipped for
// black and for greys. The hue is then read from which stretched components are non-zero: red {0,
// 0, 255} gives 240, yellow {0, 255, 255} gives 240 - 60 = 180, blue gives 0 and green gives 120.
int Hue(Bgr pixel)
{
    int red = pixel.Red;
    int green = pixel.Green;
    int blue = pixel.Blue;
    const int largest = std::max({red, green, blue});
    const int smallest = std::min({red, green, blue});
    if (red + green + blue != 0 && largest != smallest) {
        const auto stretch = [&](int component) {
            return (component - smallest) * 255 / (largest - smallest);
        };
        red = stretch(red);
        green = stretch(green);
        blue = stretch(blue);
    }
    // With both red and blue present, the hue is 240..300 when red is 255 and 301..360 otherwise,
    // so a faint red beside full blue can reach 360.
    if (red != 0 && blue != 0) {
        return red == 255 ? 240 + blue * 60 / 255 : 360 - red * 60 / 255;
    }
    if (red != 0) {
        return red == 255 ? 240 - green * 60 / 255 : 120 + red * 60 / 255;
    }
    // With no red, the hue is 0..60 when blue is 255 and 61..120 otherwise; black ends here as
    // 120.
    return blue == 255 ? green * 60 / 255 : 120 - blue * 60 / 255;
}

std::array<Blob, 2> DirectFrameBlobs(int channel, const ColourWindows& windows,
                                     std::uint8_t placement)
{
    std::array<Blob, 2> blobs;
    for (int index = 0; index < 2; ++index) {
        const auto line = static_cast<std::size_t>(2 * channel + index);
        const ColourSettings::Window& window = windows.Windows[line];
        // The placement is a percentage of the window's height, added to its offset, and the blob
        // is centred half a height below that. For example, placement 50, YHeight 60 and YOffset
        // 100 give a top of 130 and a centre of 160.
        const int top = placement * window.YHeight / 100 + window.YOffset;
        blobs[static_cast<std::size_t>(index)] =
            Blob{window.XCentre, top + window.YHeight / 2, kLineFruit[line].SemiAxisX,
                 kLineFruit[line].SemiAxisY, kLineFruit[line].Colour};
    }
    return blobs;
}

std::string DirectFrame(int channel, const ColourWindows& windows, std::uint8_t placement,
                        std::uint32_t noiseSeed)
{
    std::string frame = Background(kDirectFrameWidth, kDirectFrameHeight, noiseSeed);
    for (const Blob& blob : DirectFrameBlobs(channel, windows, placement)) {
        PaintBlob(frame, kDirectFrameWidth, kDirectFrameHeight, blob);
    }
    // Written after painting, so the placement survives even where a blob covers the first pixel;
    // it replaces that pixel's blue byte.
    frame[0] = static_cast<char>(placement);
    return frame;
}

std::array<Blob, 2> SyncFrameBlobs(int line, std::uint32_t fruitSeed)
{
    // The draws below come in a fixed order from this single generator, so reordering or adding a
    // draw changes the fruit every seed gives.
    std::mt19937 random(fruitSeed);
    const LineFruit& fruit = kLineFruit[static_cast<std::size_t>(line)];
    // Drawn once per call, so both cups show the same green shift.
    const int greenShift = std::uniform_int_distribution<int>(-20, 20)(random);
    std::array<Blob, 2> blobs;
    for (Blob& blob : blobs) {
        std::uniform_int_distribution<int> offset(-8, 8);
        blob.CentreX = kSyncImageWidth / 2 + offset(random);
        blob.CentreY = kSyncImageHeight / 2 + offset(random);
        blob.SemiAxisX = std::uniform_int_distribution<int>(30, 44)(random);
        blob.SemiAxisY = std::uniform_int_distribution<int>(26, 40)(random);
        blob.Colour = fruit.Colour;
        blob.Colour.Green = static_cast<std::uint8_t>(fruit.Colour.Green + greenShift);
    }
    return blobs;
}

std::string SyncFramePayload(const std::array<Blob, 2>& blobs, std::uint32_t noiseSeed)
{
    std::string payload;
    std::array<std::array<std::uint16_t, kHistogramBins>, 2> histograms{};
    for (std::size_t cup = 0; cup < blobs.size(); ++cup) {
        // The second cup's noise uses noiseSeed + 1, so the two backgrounds differ.
        std::string image = Background(kSyncImageWidth, kSyncImageHeight,
                                       noiseSeed + static_cast<std::uint32_t>(cup));
        PaintBlob(image, kSyncImageWidth, kSyncImageHeight, blobs[cup], &histograms[cup]);
        payload += image;
    }
    // Both histograms follow both images: the first cup's 512 counts, then the second's, each
    // appended through PutWord. The payload is 2 * 57 600 + 2 * 1 024 = 117 248 bytes, which is
    // kSyncPayloadBytes.
    for (const auto& histogram : histograms) {
        for (const std::uint16_t count : histogram) {
            PutWord(payload, count);
        }
    }
    return payload;
}

}  // namespace ortavel::sim
