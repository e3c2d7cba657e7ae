// "Controllo Video Diretto Colore" (TColDirVideo): the live image of one of the colour unit's
// video channels with the measuring windows of its two lines over it. Service staff drag the
// windows into place, tune the minimum luminosity and maximum saturation of the channel's
// first line while previewing which pixels count as fruit, and measure a fruit's length and
// diameter. The edits stay in the view until it is confirmed on closing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "colour/colour_records.h"
#include "colour/pixel_measures.h"
#include "colour/video_image.h"
#include "diagnostics/view_fields.h"
#include "operator/ui_port.h"

namespace ortavel {

inline constexpr int kDirectWidth = 380;
inline constexpr int kDirectHeight = 285;
// A direct frame: rows of 380 pixels of 3 bytes, blue, green, red.
inline constexpr std::size_t kDirectFrameSize = std::size_t{kDirectWidth} * 3 * kDirectHeight;
// The sliders: ScrollBar1..4 the minimum luminosity of lines 1..4, ScrollBar5..8 their
// maximum saturation.
inline constexpr int kDirectSliders = 8;

// How a window is being edited with the mouse.
enum class WindowEdit { Idle, Moving, LeftEdge, RightEdge, TopEdge, BottomEdge };

// What the mouse has done to one line's window since the view opened.
struct WindowOffsets {
    int Dx = 0;
    int Dy = 0;
    int Dleft = 0;
    int Dright = 0;
    int Dbottom = 0;

    bool operator==(const WindowOffsets&) const = default;
};

// The settings as confirmed, or why not.
struct DirectConfirmation {
    std::optional<ColourSettings> Settings;
    std::string Error;
};

class DirectVideoModel : public LiveView {
public:
    // channelSelected runs when a Scheda button selects a channel, so that its frame is
    // asked for.
    DirectVideoModel(Ui& ui, std::function<void()> channelSelected)
        : ui_(ui), channelSelected_(std::move(channelSelected))
    {
    }

    std::string Caption() const override { return "Controllo Video Diretto Colore"; }
    // "Auto_Refresh", "maskfruit", "Dimens" (ticks), "ScrollBar1".."ScrollBar8" (1..100).
    bool Type(std::string_view component, std::string_view text) override;
    // "Scheda 1", "Scheda 2": the channel.
    PressOutcome Press(std::string_view button) override;
    std::vector<ViewField> Fields() const override;

    // A fresh start on channel 1 with the settings' windows and levels, no edits and no frame.
    void Open(const ColourSettings& settings, HueBand band);
    // The channel shown, 0 or 1.
    int Channel() const { return channel_; }
    bool AutoRefresh() const { return autoRefresh_; }
    // A button held on the image while the windows are being edited.
    bool MouseHeld() const { return mouseHeld_; }
    bool WindowsModified() const { return windowsModified_; }
    // Counts the re-render down after a slider moved; true when it re-rendered.
    bool StepRenderCountdown();

    // A whole frame arrived in the buffer; a shorter one is not a frame and is ignored.
    void ShowFrame(std::span<const std::uint8_t> frame);

    // The mouse on the image, in its pixels (380 × 285).
    void MousePress(int x, int y, MouseButton button);
    void MouseMove(int x, int y);
    void MouseRelease();
    // Something is being edited: the view shows the four-way arrow.
    bool Editing() const;

    // The image as drawn now: 380 × 285.
    const VideoImage& Image() const { return shown_; }
    const ColourLevels& Levels() const { return levels_; }
    // Slider 1..8's position.
    int SliderPosition(int slider) const
    {
        return sliders_[static_cast<std::size_t>(slider - 1)].Position;
    }
    const WindowOffsets& Offsets(int line) const
    {
        return offsets_[static_cast<std::size_t>(line - 1)];
    }

    // The given settings with the view's levels and the windows moved as edited; an error
    // instead when a window's value would leave 0..65535.
    DirectConfirmation Confirmed(const ColourSettings& settings) const;

private:
    struct Shown {
        PixelRect Rect;
        PixelRect Second;  // the second image's, with "Doppia immagine"
    };

    int Line(int window) const { return 2 * channel_ + window + 1; }
    WindowOffsets& OffsetsOf(int window)
    {
        return offsets_[static_cast<std::size_t>(Line(window) - 1)];
    }
    PixelRect BaseRect(int window) const;
    Shown Displayed(int window) const;
    FruitRule Rule() const;
    void Render();
    void DrawOverlay();
    void ShowMeasure(int window, int x, int y);
    void PressOnWindows(int x, int y);
    bool TypeSlider(int slider, std::string_view text);
    void SelectChannel(int channel);

    Ui& ui_;
    std::function<void()> channelSelected_;
    int channel_ = 0;
    std::array<ColourSettings::Window, kColourLines> windows_{};
    bool doubleImage_ = false;
    HueBand band_;
    ColourLevels levels_;
    std::array<UpDown, kDirectSliders> sliders_{};
    bool autoRefresh_ = false;
    bool mask_ = false;
    bool measure_ = false;

    std::array<WindowOffsets, kColourLines> offsets_{};
    std::array<WindowEdit, 2> edits_{WindowEdit::Idle, WindowEdit::Idle};
    std::array<WindowOffsets, 2> atPress_{};
    int pressX_ = 0;
    int pressY_ = 0;
    bool mouseHeld_ = false;
    bool windowsModified_ = false;
    int renderCountdown_ = 0;

    bool framed_ = false;
    int p_ = 0;  // the frame's first byte: the windows' vertical placement in percent
    VideoImage plain_;
    VideoImage shown_{kDirectWidth, kDirectHeight};
    std::array<int, 2> measuringX_{};
    std::array<int, 2> measuringY_{};
    std::array<std::string, 2> lineTexts_;  // l1_text, L2_text
    std::array<std::string, 4> results_;    // lunghezza, Diametro, lunghezza2, Diametro2
};

}  // namespace ortavel
