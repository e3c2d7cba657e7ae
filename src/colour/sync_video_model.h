// "Controllo Video Syncronizzato Colore" (TColVideoSync): for one line, the images of two cups
// taken in step with the machine, each with the colour unit's histogram of its hues and one
// computed here from the line's levels, to compare what the unit counts as fruit with what
// the levels say.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "colour/colour_records.h"
#include "colour/pixel_measures.h"
#include "colour/video_image.h"
#include "operator/ui_port.h"

namespace ortavel {

inline constexpr int kHistogramBins = 512;
inline constexpr int kHistogramWidth = kHistogramBins;
inline constexpr int kHistogramHeight = 137;
// The colour scale over the top of each histogram.
inline constexpr int kScaleHeight = 18;
// The unit's histograms are drawn over the hues 0..359 only.
inline constexpr int kRemoteBins = 360;

struct Histogram {
    std::array<int, kHistogramBins> Bins{};
    int Maximum = 10;  // the highest bin; an empty histogram counts 10
    int FruitPixels = 0;
};

class SyncVideoModel : public LiveView {
public:
    // acquire runs when "Acquisisci" asks for a frame now.
    SyncVideoModel(Ui& ui, std::function<void()> acquire) : ui_(ui), acquire_(std::move(acquire)) {}

    std::string Caption() const override { return "Controllo Video Syncronizzato Colore"; }
    // "numero_linea" ("linea 1".."linea 4"), "Auto_refresh", "lockfruit" (ticks).
    bool Type(std::string_view component, std::string_view text) override;
    // "Acquisisci", "Dati Locali", "Dati Remoti".
    PressOutcome Press(std::string_view button) override;
    std::vector<ViewField> Fields() const override;

    void SetLevels(const ColourLevels& levels) { levels_ = levels; }
    // Line 1..4; any other number leaves the line as it is.
    void SelectLine(int line);
    int Line() const { return line_; }
    bool AutoRefresh() const { return autoRefresh_; }
    bool LockFruit() const { return lockFruit_; }

    // The frame in the buffer as the header announces it; false (and the view keeps what it
    // shows) when the two images and the histograms it announces do not fit in the buffer.
    bool ShowFrame(const SyncVideoHeader& header, std::span<const std::uint8_t> buffer);

    // A click on image 0 or 1, in its pixels.
    void ClickImage(int image, int x, int y, MouseButton button);
    // A click on histogram 0 or 1 at column x.
    void ClickHistogram(int histogram, int x);

    const VideoImage& Image(int image) const { return images_[Index(image)]; }
    // 512 × 137: the bars in yellow on blue, the colour scale on top.
    const VideoImage& HistogramImage(int histogram) const { return drawn_[Index(histogram)]; }
    const Histogram& Remote(int image) const { return remote_[Index(image)]; }
    const Histogram& Local(int image) const { return local_[Index(image)]; }

private:
    static std::size_t Index(int image) { return image == 0 ? 0 : 1; }
    FruitLevels LineLevels() const;
    void Draw(const std::array<Histogram, 2>& histograms, int bins);

    Ui& ui_;
    std::function<void()> acquire_;
    ColourLevels levels_;
    int line_ = 1;
    bool autoRefresh_ = false;
    bool lockFruit_ = false;

    std::array<VideoImage, 2> images_;
    std::array<Histogram, 2> remote_{};
    std::array<Histogram, 2> local_{};
    std::array<VideoImage, 2> drawn_{VideoImage(kHistogramWidth, kHistogramHeight),
                                     VideoImage(kHistogramWidth, kHistogramHeight)};

    // The texts of the fields below the images, each pair for image 1 and image 2.
    std::array<std::string, 2> fruitPixels_;  // N_pixel_img1, n_pixel_img2
    std::array<std::string, 2> peaks_;        // vmax1, vmax2
    std::array<std::string, 2> indexes_;      // Index_color, Index_color2
    std::array<std::string, 2> positions_;    // pos, pos2
    std::string luminosity_;                  // Y_val
    std::string saturation_;                  // ry_val
    std::string hue_;                         // By_Val
};

}  // namespace ortavel
