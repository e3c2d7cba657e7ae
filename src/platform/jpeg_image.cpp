/*
 * Turns JPEG bytes into an RgbImage of three bytes per pixel, or nothing. DecodeJpegFile reads the
 * file and passes its bytes to DecodeJpeg, which refuses empty input and hands the rest to Decode.
 * Decode drives libjpeg with an error handler that jumps back into Decode, so any libjpeg failure
 * becomes a false return.
 */
#include "platform/jpeg_image.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/files.h"

namespace ortavel {
namespace {

// A logo bigger than this is refused rather than allowed to exhaust memory.
constexpr long long kMaximumPixels = 40'000'000;

// standard must stay the first member: libjpeg gets its address, and LeaveOnError casts that
// address back to the whole struct to reach escape.
struct ErrorManager {
    jpeg_error_mgr standard;
    std::jmp_buf escape;
};

[[noreturn]] void LeaveOnError(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->escape, 1);
}

// Replaces libjpeg's message output, which would otherwise print warnings to stderr.
void IgnoreMessage(j_common_ptr) {}

// libjpeg reports errors by calling error_exit, which must not return: it jumps back here.
// Nothing with a destructor is created between setjmp and the jumps.
bool Decode(std::string_view bytes, RgbImage& image)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = LeaveOnError;
    errors.standard.output_message = IgnoreMessage;
    // setjmp gives 0 on the first pass and 1 when LeaveOnError jumps here from inside a later
    // libjpeg call.
    if (setjmp(errors.escape) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // Multiplied in 64 bits so two large dimensions cannot wrap; 8000 x 5000 gives exactly the
    // 40,000,000 limit and is accepted, while 8001 x 5000 is refused.
    const long long pixels = static_cast<long long>(info.output_width) * info.output_height;
    if (info.output_components != 3 || pixels <= 0 || pixels > kMaximumPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.pixels.resize(static_cast<std::size_t>(pixels) * 3);
    const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) * 3;
    while (info.output_scanline < info.output_height) {
        // Each scanline is written straight into its place in pixels; jpeg_read_scanlines advances
        // output_scanline, which ends the loop.
        JSAMPROW row = image.pixels.data() + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

std::optional<RgbImage> DecodeJpeg(std::string_view bytes)
{
    RgbImage image;
    if (bytes.empty() || !Decode(bytes, image)) {
        return std::nullopt;
    }
    return image;
}

std::optional<RgbImage> DecodeJpegFile(const std::filesystem::path& path)
{
    try {
        const auto bytes = ReadFileIfExists(path);
        return bytes ? DecodeJpeg(*bytes) : std::nullopt;
    } catch (const FileError&) {
        return std::nullopt;
    }
}

}  // namespace ortavel
