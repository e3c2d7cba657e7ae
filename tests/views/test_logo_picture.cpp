/*
 * Checks how LogoPicture turns a Logo into a QImage. An RGB image held as JPEG keeps its size and
 * colour order, a large one is scaled into the frame corner, and empty or unusable input yields
 * BuiltInLogo. SameLogo is checked as comparing pixels and paths by content.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>

#include "workstation/ui/logo_picture.h"

namespace ortavel {
namespace {

RgbImage SolidImage(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // Pixels are packed three bytes each, red, green and blue, so 30x20 takes 1800 bytes.
    RgbImage image{width, height, {}};
    for (int pixel = 0; pixel < width * height; ++pixel) {
        image.pixels.insert(image.pixels.end(), {red, green, blue});
    }
    return image;
}

Logo JpegLogo(RgbImage image)
{
    Logo logo;
    logo.Jpeg = std::move(image);
    return logo;
}

TEST(LogoPictureTest, DecodedImageKeepsItsSizeAndColourOrder)
{
    const QImage picture = LogoPicture(JpegLogo(SolidImage(30, 20, 200, 40, 10)));
    ASSERT_EQ(picture.size(), QSize(30, 20));
    EXPECT_EQ(picture.pixelColor(29, 19), QColor(200, 40, 10));
}

TEST(LogoPictureTest, LargePictureIsFittedIntoTheFrameCorner)
{
    // A 640x200 image is halved to 320x100, keeping its proportions.
    EXPECT_EQ(LogoPicture(JpegLogo(SolidImage(640, 200, 0, 0, 0))).size(), QSize(320, 100));
}

TEST(LogoPictureTest, UnusablePicturesFallBackToTheBuiltInMark)
{
    RgbImage shortOfPixels = SolidImage(10, 10, 1, 2, 3);
    // Keeps 50 bytes where 10x10 pixels need 300.
    shortOfPixels.pixels.resize(50);
    Logo missingBitmap;
    missingBitmap.Bitmap = "/nonexistent/customer.bmp";

    const QImage builtIn = BuiltInLogo();
    ASSERT_FALSE(builtIn.isNull());
    EXPECT_EQ(LogoPicture(Logo{}), builtIn);
    EXPECT_EQ(LogoPicture(JpegLogo(shortOfPixels)), builtIn);
    EXPECT_EQ(LogoPicture(missingBitmap), builtIn);
}

TEST(LogoPictureTest, SameLogoComparesPicturesAndPaths)
{
    const Logo red = JpegLogo(SolidImage(2, 2, 255, 0, 0));
    Logo bitmap;
    bitmap.Bitmap = "customer.bmp";
    // Separately built images with equal pixels count as the same logo.
    EXPECT_TRUE(SameLogo(red, JpegLogo(SolidImage(2, 2, 255, 0, 0))));
    EXPECT_FALSE(SameLogo(red, JpegLogo(SolidImage(2, 2, 0, 255, 0))));
    EXPECT_FALSE(SameLogo(red, bitmap));
    EXPECT_FALSE(SameLogo(Logo{}, bitmap));
    EXPECT_TRUE(SameLogo(Logo{}, Logo{}));
}

}  // namespace
}  // namespace ortavel
