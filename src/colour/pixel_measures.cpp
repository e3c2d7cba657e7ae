#include "colour/pixel_measures.h"

#include <algorithm>

namespace ortavel {

namespace {

constexpr int kFull = 255;
constexpr int kSector = 60;
// Above this luminosity a pixel is glare unless it passes the saturation test.
constexpr int kGlare = 241;

int SectorPart(int component)
{
    return component * kSector / kFull;
}

// The component whose SectorPart is exactly the given part (0..60); at least `lowest`.
int ComponentOf(int part, int lowest = 0)
{
    return std::max((part * kFull + kSector - 1) / kSector, lowest);
}

}  // namespace

PixelMeasure MeasurePixel(Rgb pixel)
{
    int red = pixel.R;
    int green = pixel.G;
    int blue = pixel.B;
    const int luminosity = std::max({red, green, blue});
    const int saturation = std::min({red, green, blue});
    // A grey (black included) has no colour to stretch.
    if (luminosity != saturation) {
        const int range = luminosity - saturation;
        red = (red - saturation) * kFull / range;
        green = (green - saturation) * kFull / range;
        blue = (blue - saturation) * kFull / range;
    }
    int hue = 0;
    if (red != 0) {
        if (blue != 0) {
            hue = red == kFull ? 240 + SectorPart(blue) : 360 - SectorPart(red);
        } else {
            hue = red == kFull ? 240 - SectorPart(green) : 120 + SectorPart(red);
        }
    } else {
        hue = blue == kFull ? SectorPart(green) : 120 - SectorPart(blue);
    }
    return {luminosity, saturation, hue};
}

// The ratios are compared as real numbers: multiplied out, so nothing is truncated.
bool FruitRule::IsFruit(Rgb pixel) const
{
    const PixelMeasure measure = MeasurePixel(pixel);
    const int luminosity = BandLuminosity(measure);
    return luminosity > levels_.MinimumLevel &&
           (luminosity + 1) * 100 > (levels_.MaximumSaturation + 100) * (measure.Saturation + 1);
}

bool FruitRule::StaysUnderMask(Rgb pixel) const
{
    const PixelMeasure measure = MeasurePixel(pixel);
    const int luminosity = BandLuminosity(measure);
    return luminosity > levels_.MinimumLevel &&
           ((luminosity + 1) * 100 > (levels_.MaximumSaturation + 100) * (measure.Saturation + 1) ||
            luminosity < kGlare);
}

int FruitRule::BandLuminosity(const PixelMeasure& measure) const
{
    return band_.Contains(measure.Hue) ? measure.Luminosity : 0;
}

bool IsLocalFruit(const PixelMeasure& measure, FruitLevels levels)
{
    return measure.Luminosity > levels.MinimumLevel &&
           (measure.Luminosity + 1) * 10 > levels.MaximumSaturation * (measure.Saturation + 1);
}

// Each sector of the wheel has one component at full, one at zero and one that carries the
// hue; the carrier is rounded up so that measuring the colour gives the hue back exactly.
Rgb ScaleColour(int hue)
{
    const int h = std::clamp(hue, 0, kHighestHue);
    const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
    if (h <= 60) {
        return {0, byte(ComponentOf(h)), kFull};
    }
    if (h <= 120) {
        return {0, kFull, byte(ComponentOf(120 - h))};
    }
    if (h < 180) {
        return {byte(ComponentOf(h - 120)), kFull, 0};
    }
    if (h <= 240) {
        return {kFull, byte(ComponentOf(240 - h)), 0};
    }
    if (h <= 300) {
        return {kFull, 0, byte(ComponentOf(h - 240))};
    }
    // Red must not reach zero here, or the colour would read as blue's sector.
    return {byte(ComponentOf(360 - h, 1)), 0, kFull};
}

}  // namespace ortavel
