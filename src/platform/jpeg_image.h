// JPEG decoding with libjpeg, for the customer's logo. A damaged file gives no image, never a
// crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace ortavel {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 3 bytes, rows top to bottom
};

std::optional<RgbImage> DecodeJpeg(std::string_view bytes);
std::optional<RgbImage> DecodeJpegFile(const std::filesystem::path& path);

}  // namespace ortavel
