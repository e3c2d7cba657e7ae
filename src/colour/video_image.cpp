/*
 * Stores an image as packed RGB bytes and draws clipped lines and rectangle outlines on it. Every
 * drawing function writes through Set, which drops pixels outside the image.
 */
#include "colour/video_image.h"

#include <algorithm>
#include <cstdlib>

namespace ortavel {

namespace {

constexpr int kBytesPerPixel = 3;

}  // namespace

VideoImage::VideoImage(int width, int height, Rgb fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0))
{
    bytes_.reserve(static_cast<std::size_t>(width_) * height_ * kBytesPerPixel);
    for (int pixel = 0; pixel < width_ * height_; ++pixel) {
        bytes_.insert(bytes_.end(), {fill.R, fill.G, fill.B});
    }
}

Rgb VideoImage::At(int x, int y) const
{
    // The offset is row-major: pixel (2, 1) in a 4-wide image starts at byte (1*4+2)*3 = 18.
    // Nothing here checks bounds.
    const auto at = (static_cast<std::size_t>(y) * width_ + x) * kBytesPerPixel;
    return {bytes_[at], bytes_[at + 1], bytes_[at + 2]};
}

void VideoImage::Set(int x, int y, Rgb colour)
{
    if (!Contains(x, y)) {
        return;
    }
    const auto at = (static_cast<std::size_t>(y) * width_ + x) * kBytesPerPixel;
    bytes_[at] = colour.R;
    bytes_[at + 1] = colour.G;
    bytes_[at + 2] = colour.B;
}

void DrawHorizontal(VideoImage& image, int x0, int x1, int y, Rgb colour)
{
    if (y < 0 || y >= image.Height()) {
        return;
    }
    // The ends are ordered and then clamped, so x0 > x1 draws the same line, and a range wholly
    // off the image draws nothing.
    const int from = std::max(std::min(x0, x1), 0);
    const int to = std::min(std::max(x0, x1), image.Width() - 1);
    for (int x = from; x <= to; ++x) {
        image.Set(x, y, colour);
    }
}

void DrawVertical(VideoImage& image, int x, int y0, int y1, Rgb colour)
{
    if (x < 0 || x >= image.Width()) {
        return;
    }
    const int from = std::max(std::min(y0, y1), 0);
    const int to = std::min(std::max(y0, y1), image.Height() - 1);
    for (int y = from; y <= to; ++y) {
        image.Set(x, y, colour);
    }
}

// Bresenham's walk: each step moves along the longer axis and, when the error says so, along
// the other.
void DrawSegment(VideoImage& image, int x0, int y0, int x1, int y1, Rgb colour)
{
    const int dx = std::abs(x1 - x0);
    // dy is kept negative so that a single error term serves both axes.
    const int dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1;
    const int stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        // Because Set clips, a segment that leaves the image still walks to its end but paints
        // only the points inside.
        image.Set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) {
            return;
        }
        // From (0,0) to (3,1): dx 3, dy -1, error starts at 2, and the pixels set are (0,0),
        // (1,0), (2,1), (3,1), with y stepping once when twice falls to 2.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

void DrawOutline(VideoImage& image, const PixelRect& rect, Rgb colour)
{
    // Left/Right and Top/Bottom may come in either order, because the line helpers sort their
    // ends.
    DrawHorizontal(image, rect.Left, rect.Right, rect.Top, colour);
    DrawHorizontal(image, rect.Left, rect.Right, rect.Bottom, colour);
    DrawVertical(image, rect.Left, rect.Top, rect.Bottom, colour);
    DrawVertical(image, rect.Right, rect.Top, rect.Bottom, colour);
}

}  // namespace ortavel
