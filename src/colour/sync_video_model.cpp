/*
 * Turns a synchronized frame buffer into two cup images, the unit's two hue histograms and two
 * histograms computed here, and draws one pair of histograms as bar charts. ShowFrame reads the
 * buffer as the two images followed by the two histograms. It computes the local histograms with
 * the selected line's levels and then draws the remote pair. Press switches which pair is drawn.
 * Clicks and ticks only update the text fields that Fields reports. The selected line also decides
 * which pixels ClickImage counts as fruit.
 */
#include "colour/sync_video_model.h"

#include <algorithm>

namespace ortavel {

namespace {

// Used when every bin is zero, so that Draw's division by Maximum never divides by zero; it
// matches the Histogram default.
constexpr int kEmptyMaximum = 10;
// Each bin takes two bytes: 512 bins give 1024 bytes per histogram.
constexpr std::size_t kHistogramBytes = std::size_t{kHistogramBins} * 2;
constexpr std::array<const char*, kColourLines> kLineTexts{"linea 1", "linea 2", "linea 3",
                                                           "linea 4"};

void KeepMaximum(Histogram& histogram)
{
    const int highest = *std::ranges::max_element(histogram.Bins);
    histogram.Maximum = highest == 0 ? kEmptyMaximum : highest;
}

VideoImage ImageAt(std::span<const std::uint8_t> bytes, int width, int height)
{
    VideoImage image(width, height);
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, at += 3) {
            // Pixels are packed three bytes each, row after row with no padding, and the three
            // bytes of a pixel are passed in reverse order.
            image.Set(x, y, {bytes[at + 2], bytes[at + 1], bytes[at]});
        }
    }
    return image;
}

Histogram HistogramAt(std::span<const std::uint8_t> bytes)
{
    Histogram histogram;
    for (std::size_t bin = 0; bin < histogram.Bins.size(); ++bin) {
        // Low byte first: the bytes 0x34 and 0x12 give 0x1234, which is 4660.
        histogram.Bins[bin] = bytes[2 * bin] | bytes[2 * bin + 1] << 8;
    }
    KeepMaximum(histogram);
    return histogram;
}

Histogram LocalHistogram(const VideoImage& image, FruitLevels levels)
{
    Histogram histogram;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const PixelMeasure measure = MeasurePixel(image.At(x, y));
            if (IsLocalFruit(measure, levels)) {
                // Only pixels that the line's levels class as fruit are counted; each one adds to
                // the bin of its hue and to FruitPixels.
                ++histogram.Bins[static_cast<std::size_t>(measure.Hue)];
                ++histogram.FruitPixels;
            }
        }
    }
    KeepMaximum(histogram);
    return histogram;
}

}  // namespace

bool SyncVideoModel::Type(std::string_view component, std::string_view text)
{
    // A text other than "linea 1".."linea 4" leaves the line as it is, but the component still
    // counts as handled.
    if (component == "numero_linea") {
        const auto found = std::ranges::find(kLineTexts, text);
        if (found != kLineTexts.end()) {
            line_ = static_cast<int>(found - kLineTexts.begin()) + 1;
        }
        return true;
    }
    // The pointer picks which flag the tick text sets; a text that TypedTick does not read as a
    // tick leaves the flag unchanged.
    bool* tick = component == "Auto_refresh" ? &autoRefresh_
                 : component == "lockfruit"  ? &lockFruit_
                                             : nullptr;
    if (tick == nullptr) {
        return false;
    }
    if (const auto ticked = TypedTick(text)) {
        *tick = *ticked;
    }
    return true;
}

PressOutcome SyncVideoModel::Press(std::string_view button)
{
    if (button == "Acquisisci") {
        acquire_();
    } else if (button == "Dati Locali") {
        // The local histograms are drawn over all 512 bins; the remote ones are drawn over the
        // hues 0..359 only.
        Draw(local_, kHistogramBins);
    } else if (button == "Dati Remoti") {
        Draw(remote_, kRemoteBins);
    } else {
        return PressOutcome::NoSuchButton;
    }
    return PressOutcome::Done;
}

std::vector<ViewField> SyncVideoModel::Fields() const
{
    const auto tick = [](bool ticked) { return std::string(ticked ? "1" : "0"); };
    return {
        {"numero_linea", kLineTexts[static_cast<std::size_t>(line_ - 1)]},
        {"Auto_refresh", tick(autoRefresh_)},
        {"lockfruit", tick(lockFruit_)},
        {"N_pixel_img1", fruitPixels_[0]},
        {"n_pixel_img2", fruitPixels_[1]},
        {"vmax1", peaks_[0]},
        {"vmax2", peaks_[1]},
        {"Index_color", indexes_[0]},
        {"Index_color2", indexes_[1]},
        {"pos", positions_[0]},
        {"pos2", positions_[1]},
        {"Y_val", luminosity_},
        {"ry_val", saturation_},
        {"By_Val", hue_},
    };
}

void SyncVideoModel::SelectLine(int line)
{
    if (line >= 1 && line <= kColourLines) {
        line_ = line;
    }
}

FruitLevels SyncVideoModel::LineLevels() const
{
    const auto& levels = levels_.Lines[static_cast<std::size_t>(line_ - 1)];
    return {levels.MinimumLevel, levels.MaximumSaturation};
}

// The buffer is reused by every stream, so a header that announces more than it holds would
// make the view read what an earlier frame left there, or past its end.
bool SyncVideoModel::ShowFrame(const SyncVideoHeader& header, std::span<const std::uint8_t> buffer)
{
    // For example, a 100 × 80 header gives 24000 bytes per image, so the buffer must hold 2 ×
    // 24000 + 2 × 1024 = 50048 bytes.
    const std::size_t imageBytes = std::size_t{header.Width} * header.Height * 3;
    // The check comes before any member is written, so a short buffer leaves every image,
    // histogram and field as it was.
    if (2 * imageBytes + 2 * kHistogramBytes > buffer.size()) {
        return false;
    }
    for (std::size_t image = 0; image < 2; ++image) {
        images_[image] =
            ImageAt(buffer.subspan(image * imageBytes, imageBytes), header.Width, header.Height);
        remote_[image] =
            HistogramAt(buffer.subspan(2 * imageBytes + image * kHistogramBytes, kHistogramBytes));
        // The levels of the line selected now are used; choosing another line later does not
        // recompute this frame.
        local_[image] = LocalHistogram(images_[image], LineLevels());
        fruitPixels_[image] = std::to_string(local_[image].FruitPixels);
    }
    // Each new frame draws the remote pair, which replaces a view the operator switched to "Dati
    // Locali".
    Draw(remote_, kRemoteBins);
    return true;
}

// The bar of each bin grows from the bottom in proportion to the highest bin; the peak's
// field shows that height and the index field the last bin that reaches it, counted from 1
// (0 when no bin does: an empty histogram).
void SyncVideoModel::Draw(const std::array<Histogram, 2>& histograms, int bins)
{
    for (std::size_t which = 0; which < histograms.size(); ++which) {
        const Histogram& histogram = histograms[which];
        VideoImage& drawn = drawn_[which];
        drawn = VideoImage(kHistogramWidth, kHistogramHeight, colours::kBlue);
        int lastPeak = 0;
        for (int bin = 0; bin < bins; ++bin) {
            const int value = histogram.Bins[static_cast<std::size_t>(bin)];
            // For example, with Maximum 200 a bin of 100 gives a bar 100 × 137 / 200 = 68 pixels
            // high. Any bin above Maximum is clipped to the full 137.
            const int height =
                std::min(value * kHistogramHeight / histogram.Maximum, kHistogramHeight);
            if (height > 0) {
                DrawVertical(drawn, bin, kHistogramHeight - height, kHistogramHeight - 1,
                             colours::kYellow);
            }
            // Because the test is >=, a tie for the highest value moves the index to the later
            // bin.
            if (value >= histogram.Maximum) {
                lastPeak = bin + 1;
            }
        }
        // The scale is drawn after the bars, so it paints over the top rows of any bar in columns
        // 1..kHighestHue.
        for (int hue = 1; hue <= kHighestHue; ++hue) {
            DrawVertical(drawn, hue, 0, kScaleHeight - 1, ScaleColour(hue));
        }
        peaks_[which] = std::to_string(histogram.Maximum);
        indexes_[which] = std::to_string(lastPeak);
    }
}

void SyncVideoModel::ClickImage(int image, int x, int y, MouseButton button)
{
    // Index maps every number other than 0 to image 1.
    const VideoImage& picture = images_[Index(image)];
    if (!picture.Contains(x, y)) {
        return;
    }
    const Rgb pixel = picture.At(x, y);
    const PixelMeasure measure = MeasurePixel(pixel);
    luminosity_ = std::to_string(measure.Luminosity);
    saturation_ = std::to_string(measure.Saturation);
    hue_ = std::to_string(measure.Hue);
    // This replaces the index that Draw last wrote for this image: it shows the clicked hue when
    // the pixel counts as fruit for the line's levels, and "x" otherwise.
    indexes_[Index(image)] = IsLocalFruit(measure, LineLevels()) ? hue_ : "x";
    // A right click also reports the pixel's raw red, green and blue values.
    if (button == MouseButton::Right) {
        ui_.ShowMessage(MessageKind::Information, "Red=" + std::to_string(pixel.R) +
                                                      " Green=" + std::to_string(pixel.G) +
                                                      " Blue=" + std::to_string(pixel.B));
    }
}

void SyncVideoModel::ClickHistogram(int histogram, int x)
{
    // A column outside the 512 bins leaves the position field as it was.
    if (x >= 0 && x < kHistogramBins) {
        positions_[Index(histogram)] = std::to_string(x);
    }
}

}  // namespace ortavel
