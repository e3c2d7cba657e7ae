// The pictures the simulated unit's cameras "take": a dark, slightly noisy background with one
// fruit-like blob (a shaded ellipse whose hue drifts a little from side to side) for each
// measuring window, and the unit's hue histograms of those blobs. Everything is drawn from a
// seed, so a test can redraw the geometry and check every pixel.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "colour/colour_records.h"

namespace ortavel::sim {

// A pixel in the order it travels: blue, green, red.
struct Bgr {
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t Red = 0;

    bool operator==(const Bgr&) const = default;
};

struct Blob {
    int CentreX = 0;
    int CentreY = 0;
    int SemiAxisX = 1;
    int SemiAxisY = 1;
    Bgr Colour;  // at the centre; darker towards the rim, greener to the right

    // On or inside the ellipse.
    bool Contains(int x, int y) const;
};

// Direct frames: 285 rows of 380 pixels.
inline constexpr int kDirectFrameWidth = 380;
inline constexpr int kDirectFrameHeight = 285;
inline constexpr int kDirectFrameBytes = kDirectFrameWidth * kDirectFrameHeight * 3;

// Synchronised frames: two cup images of this size, then two histograms of 512 16-bit bins.
inline constexpr int kSyncImageWidth = 160;
inline constexpr int kSyncImageHeight = 120;
inline constexpr int kSyncImageBytes = kSyncImageWidth * kSyncImageHeight * 3;
inline constexpr int kHistogramBins = 512;
inline constexpr int kHistogramBytes = kHistogramBins * 2;
inline constexpr int kSyncPayloadBytes = 2 * kSyncImageBytes + 2 * kHistogramBytes;

// The background never reaches this level and is grey, so no background pixel looks like fruit.
inline constexpr int kBackgroundCeiling = 10;

// The unit's hue of a pixel, 0..360 (blue near 0, green near 120, yellow near 180, red near
// 240); its histograms put 360 into bin 0.
int Hue(Bgr pixel);

// The blobs of the two windows of a channel (0 or 1: lines 1-2 or lines 3-4), each centred in
// its window's rectangle as the direct view places it with the given percentage.
std::array<Blob, 2> DirectFrameBlobs(int channel, const ColourWindows& windows,
                                     std::uint8_t placement);
// The frame's 324 900 bytes, row by row from the top; the first byte is the placement.
std::string DirectFrame(int channel, const ColourWindows& windows, std::uint8_t placement,
                        std::uint32_t noiseSeed);

// The fruit of a line (0..3) seen in the two cups of a synchronised frame; the same seed gives
// the same fruit.
std::array<Blob, 2> SyncFrameBlobs(int line, std::uint32_t fruitSeed);
// The two images, then the histogram of the blob's pixels in each.
std::string SyncFramePayload(const std::array<Blob, 2>& blobs, std::uint32_t noiseSeed);

}  // namespace ortavel::sim
