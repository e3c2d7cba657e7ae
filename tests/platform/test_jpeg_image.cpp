/*
 * Checks DecodeJpeg, which turns JPEG bytes into a width, a height and packed RGB pixels, three
 * bytes per pixel, and gives nothing for empty, foreign or cut-short input. Test pictures are
 * compressed in memory with libjpeg.
 */
#include "platform/jpeg_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace ortavel {
namespace {

// A small red picture, compressed with libjpeg itself.
std::string RedJpeg(int width, int height)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates the output buffer and sets size when compression finishes; the bytes
    // are copied out before the buffer is freed.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        // Only the red byte of each pixel is set; green and blue stay zero from the vector's
        // initialisation.
        row[static_cast<std::size_t>(x) * 3] = 255;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

TEST(JpegLogo, DecodesToRgbRows)
{
    const auto image = DecodeJpeg(RedJpeg(16, 8));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 8);
    ASSERT_EQ(image->pixels.size(), 16u * 8u * 3u);
    // JPEG is lossy, so red and green are checked with margins instead of exact 255 and 0.
    EXPECT_GT(image->pixels[0], 200);
    EXPECT_LT(image->pixels[1], 60);
}

TEST(JpegLogo, DamagedOrForeignBytesGiveNoImage)
{
    const std::string good = RedJpeg(16, 8);
    EXPECT_FALSE(DecodeJpeg(""));
    EXPECT_FALSE(DecodeJpeg("BM this is a bitmap, not a jpeg"));
    // The first twenty bytes keep a real JPEG start but cut off the image data.
    EXPECT_FALSE(DecodeJpeg(good.substr(0, 20)));
}

}  // namespace
}  // namespace ortavel
