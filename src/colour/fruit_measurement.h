// A fruit's length and diameter in the direct video image, measured from a point inside it:
// the fruit's outline is followed row by row up and down from the point, the length runs from
// the outline's farthest point through the centre to the opposite side, and the diameter
// across it. The measurement marks what it found on the drawn image.
#pragma once

#include <optional>

#include "colour/pixel_measures.h"
#include "colour/video_image.h"

namespace ortavel {

struct FruitSize {
    int Length = 0;
    int Diameter = 0;

    bool operator==(const FruitSize&) const = default;
};

// Measures the fruit at (x0, y0) of plain, drawing onto drawn (an image of the same size): a
// magenta tick at each end found, and for a fruit of at least three rows a green cross at its
// centre, the length in blue and the diameter in white. Nothing when the fruit is shorter than
// that or the point lies above or below the image.
std::optional<FruitSize> MeasureFruit(const VideoImage& plain, const FruitRule& rule, int x0,
                                      int y0, VideoImage& drawn);

}  // namespace ortavel
