// The pictures of the colour video views: plain 24-bit images the models fill and draw on, and
// the Qt views only show. Drawing is clipped to the image, so a window or a mark that lies
// partly outside it draws only its visible part.
#pragma once

#include <cstdint>
#include <vector>

namespace ortavel {

struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    bool operator==(const Rgb&) const = default;
};

namespace colours {
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kCyan{0, 255, 255};
inline constexpr Rgb kMagenta{255, 0, 255};
inline constexpr Rgb kYellow{255, 255, 0};
}  // namespace colours

// Which mouse button the operator pressed on a picture.
enum class MouseButton { Left, Right };

// Rows from the top, each pixel three bytes red, green, blue: a QImage of format RGB888 can be
// laid over Bytes as it is.
class VideoImage {
public:
    VideoImage() = default;
    VideoImage(int width, int height, Rgb fill = colours::kBlack);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // The pixel at (x, y), which must lie in the image.
    Rgb At(int x, int y) const;
    // Paints the pixel when it lies in the image.
    void Set(int x, int y, Rgb colour);
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

    bool operator==(const VideoImage&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool operator==(const PixelRect&) const = default;
};

// From (x0, y) to (x1, y), both ends included.
void DrawHorizontal(VideoImage& image, int x0, int x1, int y, Rgb colour);
void DrawVertical(VideoImage& image, int x, int y0, int y1, Rgb colour);
// A straight line between two points, both ends included.
void DrawSegment(VideoImage& image, int x0, int y0, int x1, int y1, Rgb colour);
// The outline of the rectangle, its four corners included.
void DrawOutline(VideoImage& image, const PixelRect& rect, Rgb colour);

}  // namespace ortavel
