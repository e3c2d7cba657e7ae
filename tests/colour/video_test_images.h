// Pictures for the colour video tests: fruits painted as ellipses on a black background, and
// a direct frame made from a picture as the unit sends it.
#pragma once

#include <cstdint>
#include <vector>

#include "colour/video_image.h"

namespace ortavel::video_tests {

// Red in the middle of the hue band the tests use (200..260), bright and saturated.
inline constexpr Rgb kFruit{200, 40, 40};
inline constexpr int kBandLower = 200;
inline constexpr int kBandUpper = 260;

// Every pixel with (dx / across)² + (dy / down)² ≤ 1 around the centre.
inline void PaintEllipse(VideoImage& image, int centreX, int centreY, int across, int down,
                         Rgb colour = kFruit)
{
    for (int y = centreY - down; y <= centreY + down; ++y) {
        for (int x = centreX - across; x <= centreX + across; ++x) {
            const double dx = static_cast<double>(x - centreX) / across;
            const double dy = static_cast<double>(y - centreY) / down;
            if (dx * dx + dy * dy <= 1.0) {
                image.Set(x, y, colour);
            }
        }
    }
}

// The picture's rows as the unit sends them (blue, green, red), the first byte then replaced
// by p, the windows' placement.
inline std::vector<std::uint8_t> DirectFrame(const VideoImage& picture, std::uint8_t p)
{
    std::vector<std::uint8_t> frame;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgb pixel = picture.At(x, y);
            frame.insert(frame.end(), {pixel.B, pixel.G, pixel.R});
        }
    }
    frame[0] = p;
    return frame;
}

}  // namespace ortavel::video_tests
