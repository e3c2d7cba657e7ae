#include <gtest/gtest.h>

#include <vector>

#include "colour/pixel_measures.h"

namespace ortavel {
namespace {

struct HueCase {
    Rgb Pixel;
    PixelMeasure Expected;
};

// One or two pixels from each row of the hue table, the greys that are not stretched, and a
// pixel whose hue comes out only after stretching.
TEST(PixelMeasures, LuminositySaturationAndHueOverTheWheel)
{
    const std::vector<HueCase> cases{
        {{255, 0, 128}, {255, 0, 270}},      // red full, blue present
        {{51, 0, 255}, {255, 0, 348}},       // red partial, blue present
        {{255, 128, 0}, {255, 0, 210}},      // red full, no blue
        {{255, 255, 0}, {255, 0, 180}},      // yellow
        {{128, 255, 0}, {255, 0, 150}},      // red partial, no blue
        {{0, 128, 255}, {255, 0, 30}},       // no red, blue full
        {{0, 0, 255}, {255, 0, 0}},          // blue
        {{0, 255, 128}, {255, 0, 90}},       // no red, blue partial
        {{200, 40, 40}, {200, 40, 240}},     // stretched to pure red
        {{60, 110, 160}, {160, 60, 29}},     // stretched: red 0, green 127, blue 255
        {{100, 100, 100}, {100, 100, 337}},  // grey: not stretched
        {{255, 255, 255}, {255, 255, 300}}, {{0, 0, 0}, {0, 0, 120}},
    };
    for (const HueCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.Pixel.R) << "," << int(c.Pixel.G) << "," << int(c.Pixel.B));
        EXPECT_EQ(MeasurePixel(c.Pixel), c.Expected);
    }
}

TEST(PixelMeasures, TheColourScaleIsTheWheelInverted)
{
    for (int hue = 0; hue <= kHighestHue; ++hue) {
        SCOPED_TRACE(hue);
        EXPECT_EQ(MeasurePixel(ScaleColour(hue)), (PixelMeasure{255, 0, hue}));
    }
}

struct FruitCase {
    const char* Name;
    Rgb Pixel;
    FruitLevels Levels;
    bool Fruit;
    bool Stays;
};

// Hue band 200..260. The saturation ratios are real numbers: 11 × 100 ÷ 7 is 157.1, above 157.
TEST(PixelMeasures, DirectFruitTestAndMask)
{
    const HueBand band{200, 260};
    const std::vector<FruitCase> cases{
        {"saturated red", {200, 40, 40}, {10, 10}, true, true},
        {"too dark", {10, 2, 2}, {10, 10}, false, false},
        {"ratio above the limit only before truncating", {10, 6, 6}, {5, 57}, true, true},
        {"ratio below the limit", {10, 6, 6}, {5, 58}, false, true},
        {"pale at 240 stays", {240, 230, 230}, {10, 10}, false, true},
        {"pale at 241 is glare", {241, 230, 230}, {10, 10}, false, false},
        {"bright green outside the band", {0, 255, 0}, {10, 10}, false, false},
    };
    for (const FruitCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const FruitRule rule(band, c.Levels);
        EXPECT_EQ(rule.IsFruit(c.Pixel), c.Fruit);
        EXPECT_EQ(rule.StaysUnderMask(c.Pixel), c.Stays);
    }
}

// The synchronised view's test compares at a tenth of the scale and knows no band: 11 × 10 ÷ 7
// is 15.7.
TEST(PixelMeasures, LocalFruitTest)
{
    const PixelMeasure pale = MeasurePixel({10, 6, 6});
    EXPECT_TRUE(IsLocalFruit(pale, {5, 15}));
    EXPECT_FALSE(IsLocalFruit(pale, {5, 16}));
    EXPECT_FALSE(IsLocalFruit(pale, {10, 0}));
    EXPECT_TRUE(IsLocalFruit(MeasurePixel({0, 255, 0}), {10, 10}));
}

}  // namespace
}  // namespace ortavel
