// Any bytes as "customer.jpg": a damaged file gives no image, never a crash, and an image that
// decodes holds exactly its width times its height in RGB pixels. The decoder is a system
// library the fuzzer cannot see into, so besides the raw bytes it also decodes a valid picture
// damaged as the input says (bytes changed, the file cut short): that reaches the decoder's
// errors deep inside a file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <jpeglib.h>

#include "fuzz_support.h"
#include "platform/jpeg_image.h"

namespace {

std::string SamplePicture()
{
    constexpr JDIMENSION kWidth = 24;
    constexpr JDIMENSION kHeight = 16;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(kWidth * 3);
    while (info.next_scanline < info.image_height) {
        for (std::size_t index = 0; index < row.size(); ++index) {
            row[index] = static_cast<unsigned char>(index * 11 + info.next_scanline * 29);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

// The input as a list of damages: each three bytes flip bits of one byte of the picture; a
// last byte left over cuts the picture at a point it chooses.
std::string DamagedPicture(std::string_view damages)
{
    static const std::string sample = SamplePicture();
    std::string picture = sample;
    while (damages.size() >= 3) {
        const std::size_t offset =
            (static_cast<std::uint8_t>(damages[0]) |
             static_cast<std::size_t>(static_cast<std::uint8_t>(damages[1])) << 8) %
            picture.size();
        picture[offset] = static_cast<char>(picture[offset] ^ damages[2]);
        damages.remove_prefix(3);
    }
    if (!damages.empty()) {
        picture.resize(picture.size() * static_cast<std::uint8_t>(damages[0]) / 256);
    }
    return picture;
}

void CheckDecoded(std::string_view bytes)
{
    if (const auto image = ortavel::DecodeJpeg(bytes)) {
        ortavel::fuzz::Check(image->width > 0 && image->height > 0);
        ortavel::fuzz::Check(image->pixels.size() == static_cast<std::size_t>(image->width) *
                                                         static_cast<std::size_t>(image->height) *
                                                         3);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckDecoded(bytes);
    CheckDecoded(DamagedPicture(bytes));
    return 0;
}
