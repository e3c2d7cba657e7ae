#include <gtest/gtest.h>

#include <vector>

#include "colour/fruit_measurement.h"
#include "colour/video_test_images.h"

namespace ortavel {
namespace {

using video_tests::PaintEllipse;

constexpr int kWidth = 380;
constexpr int kHeight = 285;

const FruitRule kRule({video_tests::kBandLower, video_tests::kBandUpper}, {10, 10});

struct EllipseCase {
    const char* Name;
    int Across;  // semi-axis along the rows
    int Down;    // semi-axis along the columns
    FruitSize Expected;
};

// An ellipse centred on column 190, row 140, measured from its centre. Every row's left edge
// is the dark pixel before the fruit and its right edge the last fruit pixel, so each row's
// centre is column 189; the single pixel at each pole lies on column 190 and is missed, so the
// ends are the pole rows themselves.
//  - Wide (40 × 25): the farthest point is the right end of the centre row (41 from the
//    centre), the opposite one the left edge of that row: length 2 × 40 + 1. Across it, the
//    flattest directions are those of the pole rows, at column 188: diameter 2 × 25.
//  - Tall (25 × 40): the farthest point is the top pole row's edge (188, 100), the opposite one
//    the bottom pole row's: length 80. Across it, the steepest edges are those next to the
//    centre row: (165, 141) and (214, 139), 49.04 apart.
TEST(FruitMeasurement, EllipsesMeasuredFromTheirCentre)
{
    const std::vector<EllipseCase> cases{
        {"wide", 40, 25, {81, 50}},
        {"tall", 25, 40, {80, 49}},
    };
    for (const EllipseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        VideoImage plain(kWidth, kHeight);
        PaintEllipse(plain, 190, 140, c.Across, c.Down);
        VideoImage drawn = plain;
        EXPECT_EQ(MeasureFruit(plain, kRule, 190, 140, drawn), c.Expected);
    }
}

TEST(FruitMeasurement, MarksTheEndsTheCentreTheLengthAndTheDiameter)
{
    VideoImage plain(kWidth, kHeight);
    PaintEllipse(plain, 190, 140, 40, 25);
    VideoImage drawn = plain;
    ASSERT_TRUE(MeasureFruit(plain, kRule, 190, 140, drawn));
    EXPECT_EQ(drawn.At(199, 165), colours::kMagenta);  // bottom end, centre 189 ± 10
    EXPECT_EQ(drawn.At(179, 115), colours::kMagenta);  // top end
    EXPECT_EQ(drawn.At(189, 130), colours::kGreen);    // the cross's vertical arm
    EXPECT_EQ(drawn.At(230, 140), colours::kBlue);     // A
    EXPECT_EQ(drawn.At(149, 140), colours::kBlue);     // B
    EXPECT_EQ(drawn.At(188, 120), colours::kWhite);    // from D2 (188, 115) to D1 (188, 165)
    EXPECT_EQ(drawn.At(100, 140), colours::kBlack);
}

// A fruit of a single row (its ends two rows apart), or a point off the image, gives no
// result; the image's right border and its last row count as the end of a fruit.
TEST(FruitMeasurement, TooShortOrOffTheImage)
{
    VideoImage plain(kWidth, kHeight);
    DrawHorizontal(plain, 70, 130, 50, video_tests::kFruit);
    VideoImage drawn = plain;
    EXPECT_FALSE(MeasureFruit(plain, kRule, 100, 50, drawn));
    EXPECT_FALSE(MeasureFruit(plain, kRule, 100, -1, drawn));
    EXPECT_FALSE(MeasureFruit(plain, kRule, 100, 400, drawn));
    EXPECT_FALSE(MeasureFruit(plain, kRule, 500, 50, drawn));

    // A fruit cut by the right border and the bottom row still has ends and edges.
    VideoImage cut(kWidth, kHeight);
    PaintEllipse(cut, 370, 270, 30, 30);
    VideoImage cutDrawn = cut;
    const auto size = MeasureFruit(cut, kRule, 370, 270, cutDrawn);
    ASSERT_TRUE(size);
    EXPECT_GT(size->Length, 20);
    EXPECT_GT(size->Diameter, 20);
}

}  // namespace
}  // namespace ortavel
