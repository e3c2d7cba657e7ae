// What the colour video views measure of a pixel: its luminosity (the largest component), its
// saturation (the smallest) and its hue on the unit's wheel, on which blue lies near 0, green
// near 120, yellow near 180 and red near 240; and the tests that tell a fruit pixel from the
// background.
#pragma once

#include "colour/video_image.h"

namespace ortavel {

// The hues run from 0 to 360.
inline constexpr int kHighestHue = 360;

struct PixelMeasure {
    int Luminosity = 0;  // "Lumi.", "LUM"
    int Saturation = 0;  // "Saturaz", "Sat."
    int Hue = 0;

    bool operator==(const PixelMeasure&) const = default;
};

PixelMeasure MeasurePixel(Rgb pixel);

// The hues a fruit of the current program may have, both bounds included.
struct HueBand {
    int Lower = 0;
    int Upper = 0;

    bool Contains(int hue) const { return hue >= Lower && hue <= Upper; }
};

// A line's minimum luminosity and maximum saturation.
struct FruitLevels {
    int MinimumLevel = 0;
    int MaximumSaturation = 0;
};

// The direct view's tests. A pixel whose hue lies outside the band counts as dark.
class FruitRule {
public:
    FruitRule(HueBand band, FruitLevels levels) : band_(band), levels_(levels) {}

    // Bright enough and saturated enough: part of a fruit.
    bool IsFruit(Rgb pixel) const;
    // What the fruit mask keeps: a fruit pixel, or a bright pixel below the glare.
    bool StaysUnderMask(Rgb pixel) const;

private:
    int BandLuminosity(const PixelMeasure& measure) const;

    HueBand band_;
    FruitLevels levels_;
};

// The synchronised view's test, for its local histograms and its clicks: no hue band, and
// the saturation compared at a tenth of the direct view's scale.
bool IsLocalFruit(const PixelMeasure& measure, FruitLevels levels);

// The colour whose hue is the given one (0..360), fully bright and saturated: the scale above
// the histograms.
Rgb ScaleColour(int hue);

}  // namespace ortavel
