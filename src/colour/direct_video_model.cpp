/*
 * Keeps the state behind the direct colour video view and draws it: the last frame is kept
 * untouched in plain_, and shown_ is rebuilt from it on each Render with either the window
 * outlines or the fruit mask and measurements. Frames, channel changes, mask ticks, delayed slider
 * moves and mouse drags all lead to Render. Mouse edits are stored as per-line offsets relative to
 * the windows that Open took from the settings, and only Confirmed turns them into settings. Open
 * must come before frames and input, so that windows, levels and sliders match the settings.
 */
#include "colour/direct_video_model.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "colour/fruit_measurement.h"

namespace ortavel {

namespace {

// How near an edge the pointer grabs it, in pixels.
constexpr int kGrab = 4;
// Passes between a slider's move and the re-render, so that a drag re-renders once.
constexpr int kRenderDelay = 3;
// Slider range; Open clamps each stored level into it for the slider's position, while the level
// itself is left unclamped until the slider is moved.
constexpr int kSliderMinimum = 1;
constexpr int kSliderMaximum = 100;
// The largest value a window setting may take after the offsets are added, checked in Confirmed.
constexpr int kWindowMaximum = std::numeric_limits<std::uint16_t>::max();

// Field names of results_, in the same order: slots 0 and 1 belong to l1_text's line and slots 2
// and 3 to L2_text's line.
constexpr std::array<const char*, 4> kResultNames{"lunghezza", "Diametro", "lunghezza2",
                                                  "Diametro2"};

std::string SliderName(int slider)
{
    return "ScrollBar" + std::to_string(slider);
}

// The slider of a component "ScrollBar1".."ScrollBar8", or 0.
int SliderOf(std::string_view component)
{
    // A linear search over the eight names; the 0 it returns for other components lets Type's
    // if-initialiser fall through to the ticks.
    for (int slider = 1; slider <= kDirectSliders; ++slider) {
        if (component == SliderName(slider)) {
            return slider;
        }
    }
    return 0;
}

// White for an idle window, blue while it is being moved, and cyan for any grabbed edge.
Rgb EditColour(WindowEdit edit)
{
    switch (edit) {
        case WindowEdit::Idle:
            return colours::kWhite;
        case WindowEdit::Moving:
            return colours::kBlue;
        default:
            return colours::kCyan;
    }
}

}  // namespace

void DirectVideoModel::Open(const ColourSettings& settings, HueBand band)
{
    channel_ = 0;
    windows_ = settings.Windows;
    // Only rotation type 1 draws and drags the second image below each window.
    doubleImage_ = settings.RotationType == 1;
    band_ = band;
    levels_ = ColourLevelsOf(settings);
    // Line n's minimum level sets slider n, and its maximum saturation sets slider n +
    // kColourLines.
    for (int line = 1; line <= kColourLines; ++line) {
        const auto& levels = levels_.Lines[static_cast<std::size_t>(line - 1)];
        sliders_[static_cast<std::size_t>(line - 1)] = {
            kSliderMinimum, kSliderMaximum,
            std::clamp<int>(levels.MinimumLevel, kSliderMinimum, kSliderMaximum)};
        sliders_[static_cast<std::size_t>(line + kColourLines - 1)] = {
            kSliderMinimum, kSliderMaximum,
            std::clamp<int>(levels.MaximumSaturation, kSliderMinimum, kSliderMaximum)};
    }
    // Offsets from an earlier opening are dropped, because the windows now come fresh from the
    // settings.
    offsets_ = {};
    edits_ = {WindowEdit::Idle, WindowEdit::Idle};
    mouseHeld_ = false;
    windowsModified_ = false;
    renderCountdown_ = 0;
}

bool DirectVideoModel::Type(std::string_view component, std::string_view text)
{
    if (const int slider = SliderOf(component)) {
        return TypeSlider(slider, text);
    }
    // The three ticks are handled through one pointer, so a known tick returns true even when its
    // text is not a valid tick and nothing changes.
    bool* tick = component == "Auto_Refresh" ? &autoRefresh_
                 : component == "maskfruit"  ? &mask_
                 : component == "Dimens"     ? &measure_
                                             : nullptr;
    if (tick == nullptr) {
        return false;
    }
    if (const auto ticked = TypedTick(text)) {
        *tick = *ticked;
        // The mask and the measurement show at once, not only with the next frame.
        if (tick != &autoRefresh_) {
            Render();
        }
    }
    return true;
}

// Only the sliders of the channel's first line act: the other lines' levels are tuned on
// their own channel.
bool DirectVideoModel::TypeSlider(int slider, std::string_view text)
{
    // A slider whose text is not accepted keeps its position, but true still reports the component
    // as known.
    UpDown& upDown = sliders_[static_cast<std::size_t>(slider - 1)];
    if (!upDown.TypeNumber(text)) {
        return true;
    }
    const bool luminosity = slider <= kColourLines;
    const int line = luminosity ? slider : slider - kColourLines;
    if (line != Line(0)) {
        return true;
    }
    auto& levels = levels_.Lines[static_cast<std::size_t>(line - 1)];
    std::uint8_t& level = luminosity ? levels.MinimumLevel : levels.MaximumSaturation;
    if (level != upDown.Position) {
        level = static_cast<std::uint8_t>(upDown.Position);
        // The re-render is only scheduled here, and each further move restarts the countdown, so a
        // drag is drawn once after it stops.
        renderCountdown_ = kRenderDelay;
    }
    return true;
}

PressOutcome DirectVideoModel::Press(std::string_view button)
{
    if (button == "Scheda 1") {
        SelectChannel(0);
    } else if (button == "Scheda 2") {
        SelectChannel(1);
    } else {
        return PressOutcome::NoSuchButton;
    }
    return PressOutcome::Done;
}

void DirectVideoModel::SelectChannel(int channel)
{
    // The old frame is re-rendered with the new channel's windows and texts until channelSelected_
    // brings the new channel's frame.
    channel_ = channel;
    Render();
    channelSelected_();
}

std::vector<ViewField> DirectVideoModel::Fields() const
{
    // Ticks show as "1" or "0", and the channel shows as 1 or 2.
    const auto tick = [](bool ticked) { return std::string(ticked ? "1" : "0"); };
    std::vector<ViewField> fields{
        {"Canale", "Canale Video " + std::to_string(channel_ + 1)},
        {"Auto_Refresh", tick(autoRefresh_)},
        {"maskfruit", tick(mask_)},
        {"Dimens", tick(measure_)},
    };
    for (int slider = 1; slider <= kDirectSliders; ++slider) {
        fields.push_back({SliderName(slider),
                          std::to_string(sliders_[static_cast<std::size_t>(slider - 1)].Position)});
    }
    fields.push_back({"l1_text", lineTexts_[0]});
    fields.push_back({"L2_text", lineTexts_[1]});
    for (std::size_t result = 0; result < kResultNames.size(); ++result) {
        fields.push_back({kResultNames[result], results_[result]});
    }
    return fields;
}

// Meant to be stepped once a pass: after a slider sets 3, the passes go 3→2, 2→1, and the third
// pass finds 1, renders and returns true.
bool DirectVideoModel::StepRenderCountdown()
{
    if (renderCountdown_ == 1) {
        renderCountdown_ = 0;
        Render();
        return true;
    }
    if (renderCountdown_ > 0) {
        --renderCountdown_;
    }
    return false;
}

void DirectVideoModel::ShowFrame(std::span<const std::uint8_t> frame)
{
    // A shorter buffer leaves the previous image and its frame flag as they are.
    if (frame.size() < kDirectFrameSize) {
        return;
    }
    plain_ = VideoImage(kDirectWidth, kDirectHeight);
    std::size_t at = 0;
    for (int y = 0; y < kDirectHeight; ++y) {
        for (int x = 0; x < kDirectWidth; ++x, at += 3) {
            // The frame's bytes per pixel are blue, green, red, so they are reversed into the Rgb
            // value.
            plain_.Set(x, y, {frame[at + 2], frame[at + 1], frame[at]});
        }
    }
    // The first byte of the frame also gives the windows' vertical placement, used by BaseRect.
    p_ = frame[0];
    framed_ = true;
    Render();
}

// The rectangle from the line's stored settings, before any mouse offsets.
PixelRect DirectVideoModel::BaseRect(int window) const
{
    const auto& settings = windows_[static_cast<std::size_t>(Line(window) - 1)];
    PixelRect rect;
    // With XCentre 190, XWidth 100, YHeight 50, YOffset 10 and p_ 20, this gives left 140, right
    // 240, top 20×50/100+10 = 20 and bottom 70.
    rect.Left = settings.XCentre - settings.XWidth / 2;
    rect.Right = rect.Left + settings.XWidth;
    rect.Top = p_ * settings.YHeight / 100 + settings.YOffset;
    rect.Bottom = rect.Top + settings.YHeight;
    return rect;
}

// The second image's rectangle lies below the first, as tall as it: a dragged bottom edge
// grows both, so the second's bottom moves twice as far.
DirectVideoModel::Shown DirectVideoModel::Displayed(int window) const
{
    const PixelRect base = BaseRect(window);
    const WindowOffsets& o = offsets_[static_cast<std::size_t>(Line(window) - 1)];
    Shown shown;
    // Dx and Dy shift the whole window, Dleft and Dright move single sides, and Dbottom moves only
    // the bottom; the top has no offset of its own.
    shown.Rect = {base.Left + o.Dx + o.Dleft, base.Top + o.Dy, base.Right + o.Dx + o.Dright,
                  base.Bottom + o.Dy + o.Dbottom};
    const int height = base.Bottom - base.Top;
    // Continuing the BaseRect example with Dbottom 5: the first rectangle ends at 75, and the
    // second runs from 75 to 70+50+10 = 130, the same 55 rows.
    shown.Second = {shown.Rect.Left, shown.Rect.Bottom, shown.Rect.Right,
                    base.Bottom + height + o.Dy + 2 * o.Dbottom};
    return shown;
}

FruitRule DirectVideoModel::Rule() const
{
    // The mask always uses the levels of the shown channel's first line, the same line its sliders
    // tune.
    const auto& levels = levels_.Lines[static_cast<std::size_t>(Line(0) - 1)];
    return {band_, {levels.MinimumLevel, levels.MaximumSaturation}};
}

void DirectVideoModel::Render()
{
    if (!framed_) {
        return;
    }
    // Starting from plain_ each time keeps earlier outlines, mask pixels and measuring marks from
    // piling up.
    shown_ = plain_;
    std::array<PixelRect, 2> rects{Displayed(0).Rect, Displayed(1).Rect};
    for (std::size_t window = 0; window < rects.size(); ++window) {
        // The window centres are kept as the points where Render measures the fruit.
        measuringX_[window] = (rects[window].Left + rects[window].Right) / 2;
        measuringY_[window] = (rects[window].Top + rects[window].Bottom) / 2;
    }
    // The line texts read left to right: on channel 0 with window 1 left of window 0, firstLeft is
    // false and they become "2" and "1".
    const bool firstLeft = rects[0].Left <= rects[1].Left;
    lineTexts_ = {std::to_string(Line(firstLeft ? 0 : 1)), std::to_string(Line(firstLeft ? 1 : 0))};

    // Without the mask only the outlines are drawn; with it, the outlines are not drawn and
    // measuring runs only when Dimens is ticked.
    if (!mask_) {
        DrawOverlay();
        return;
    }
    const FruitRule rule = Rule();
    for (int y = 0; y < kDirectHeight; ++y) {
        for (int x = 0; x < kDirectWidth; ++x) {
            // Pixels the rule keeps stay as in the frame, and all others go black in shown_ only,
            // so later measurements still read the frame's colours from plain_.
            if (!rule.StaysUnderMask(plain_.At(x, y))) {
                shown_.Set(x, y, colours::kBlack);
            }
        }
    }
    if (measure_) {
        ShowMeasure(0, measuringX_[0], measuringY_[0]);
        ShowMeasure(1, measuringX_[1], measuringY_[1]);
    }
}

void DirectVideoModel::DrawOverlay()
{
    // A red line across the full width at row p_.
    DrawHorizontal(shown_, 0, kDirectWidth - 1, p_, colours::kRed);
    for (int window = 0; window < 2; ++window) {
        const Shown shown = Displayed(window);
        const Rgb colour = EditColour(edits_[static_cast<std::size_t>(window)]);
        DrawOutline(shown_, shown.Rect, colour);
        // The second rectangle is outlined in the same colour, so its edit state shows on both.
        if (doubleImage_) {
            DrawOutline(shown_, shown.Second, colour);
        }
    }
}

// The sizes go beside the line number that l1_text shows, or else beside L2_text's.
void DirectVideoModel::ShowMeasure(int window, int x, int y)
{
    const auto size = MeasureFruit(plain_, Rule(), x, y, shown_);
    if (!size) {
        return;
    }
    // The line numbers are compared as text with the one that Render put in l1_text.
    const std::size_t first = lineTexts_[0] == std::to_string(Line(window)) ? 0 : 2;
    results_[first] = std::to_string(size->Length);
    results_[first + 1] = std::to_string(size->Diameter);
}

void DirectVideoModel::MousePress(int x, int y, MouseButton button)
{
    // With the mask off, a press edits the windows; windowsModified_ is set even when the press
    // grabs nothing.
    if (!mask_) {
        windowsModified_ = true;
        mouseHeld_ = true;
        pressX_ = x;
        pressY_ = y;
        PressOnWindows(x, y);
        Render();
        return;
    }
    if (!framed_ || !plain_.Contains(x, y)) {
        return;
    }
    // On the masked image, a left click reports the hue, saturation and luminosity of the pixel;
    // other buttons measure the fruit under the pointer instead.
    if (button == MouseButton::Left) {
        const PixelMeasure measure = MeasurePixel(plain_.At(x, y));
        ui_.ShowMessage(MessageKind::Information,
                        "Colore=" + std::to_string(measure.Hue) +
                            ", Saturaz=" + std::to_string(measure.Saturation) +
                            ", Lumi.=" + std::to_string(measure.Luminosity));
        return;
    }
    // Rendering first clears earlier marks, and then the measurement is drawn from the clicked
    // point into window 0's result slots.
    Render();
    ShowMeasure(0, x, y);
}

// Each window decides for itself: inside it is moved, near a side or the top or the bottom
// that edge is dragged. With "Doppia immagine" the bottom is the second image's.
void DirectVideoModel::PressOnWindows(int x, int y)
{
    for (int window = 0; window < 2; ++window) {
        const Shown shown = Displayed(window);
        const int left = shown.Rect.Left;
        const int right = shown.Rect.Right;
        const int top = shown.Rect.Top;
        // With the double image, the bottom grab zone is the second image's bottom, which is the
        // only bottom edge that dragging moves.
        const int bottom = doubleImage_ ? shown.Second.Bottom : shown.Rect.Bottom;
        const bool betweenSides = x > left && x < right;
        const bool betweenEnds = y > top && y < bottom;
        WindowEdit edit = WindowEdit::Idle;
        // The inside test comes first and excludes a kGrab margin, so a press within 4 pixels of a
        // side grabs that edge; for example, x 143 against left 140 gives LeftEdge when y is
        // between the ends.
        if (x > left + kGrab && x < right - kGrab && y > top + kGrab && y < bottom - kGrab) {
            edit = WindowEdit::Moving;
        } else if (betweenEnds && std::abs(x - left) <= kGrab) {
            edit = WindowEdit::LeftEdge;
        } else if (betweenEnds && std::abs(x - right) <= kGrab) {
            edit = WindowEdit::RightEdge;
        } else if (betweenSides && std::abs(y - top) <= kGrab) {
            edit = WindowEdit::TopEdge;
        } else if (betweenSides && std::abs(y - bottom) <= kGrab) {
            edit = WindowEdit::BottomEdge;
        }
        edits_[static_cast<std::size_t>(window)] = edit;
        // The offsets at the press are kept so MouseMove can set each offset from them plus the
        // total travel, instead of adding up each step.
        atPress_[static_cast<std::size_t>(window)] = OffsetsOf(window);
    }
}

// A grabbed top edge holds the window (it is neither moved nor resized): the window's top is
// where the unit's picture of the cup begins, which the mouse does not change.
void DirectVideoModel::MouseMove(int x, int y)
{
    if (!mouseHeld_ || !Editing()) {
        return;
    }
    const int travelX = x - pressX_;
    const int travelY = y - pressY_;
    for (int window = 0; window < 2; ++window) {
        const WindowOffsets& start = atPress_[static_cast<std::size_t>(window)];
        WindowOffsets& offsets = OffsetsOf(window);
        switch (edits_[static_cast<std::size_t>(window)]) {
            case WindowEdit::Moving:
                offsets.Dx = start.Dx + travelX;
                offsets.Dy = start.Dy + travelY;
                break;
            case WindowEdit::LeftEdge:
                offsets.Dleft = start.Dleft + travelX;
                break;
            case WindowEdit::RightEdge:
                offsets.Dright = start.Dright + travelX;
                break;
            case WindowEdit::BottomEdge:
                // Halving the travel makes the second image's bottom, which moves by 2 × Dbottom,
                // follow the pointer: a 20-pixel drag adds 10.
                offsets.Dbottom = start.Dbottom + (doubleImage_ ? travelY / 2 : travelY);
                break;
            case WindowEdit::TopEdge:
            case WindowEdit::Idle:
                break;
        }
    }
    Render();
}

void DirectVideoModel::MouseRelease()
{
    const bool edited = Editing();
    // Releasing ends every edit, and the re-render returns the outlines to white only if something
    // had been grabbed.
    edits_ = {WindowEdit::Idle, WindowEdit::Idle};
    mouseHeld_ = false;
    if (edited) {
        Render();
    }
}

bool DirectVideoModel::Editing() const
{
    return std::ranges::any_of(edits_, [](WindowEdit edit) { return edit != WindowEdit::Idle; });
}

DirectConfirmation DirectVideoModel::Confirmed(const ColourSettings& settings) const
{
    ColourSettings confirmed = settings;
    // The levels tuned with the sliders replace the settings' operating mode and channel levels as
    // a whole.
    confirmed.OperatingMode = levels_.OperatingMode;
    confirmed.Channels = levels_.Lines;
    for (int line = 1; line <= kColourLines; ++line) {
        const auto index = static_cast<std::size_t>(line - 1);
        const WindowOffsets& o = offsets_[index];
        ColourSettings::Window& window = confirmed.Windows[index];
        const std::array<std::pair<const char*, std::uint16_t*>, 4> fields{{
            {"Asse Centr.", &window.XCentre},
            {"Larg. Asse", &window.XWidth},
            {"Altez Tazze", &window.YHeight},
            {"Offset Taz.", &window.YOffset},
        }};
        // For example, XWidth 100 with Dleft 10 and Dright −5 becomes 85; XCentre takes only Dx,
        // YHeight only Dbottom and YOffset only Dy.
        const std::array<int, 4> moved{window.XCentre + o.Dx, window.XWidth + o.Dright - o.Dleft,
                                       window.YHeight + o.Dbottom, window.YOffset + o.Dy};
        for (std::size_t field = 0; field < fields.size(); ++field) {
            if (moved[field] < 0 || moved[field] > kWindowMaximum) {
                // The first value outside the range stops the check and returns no settings, so
                // the values already written to the local copy are discarded.
                return {std::nullopt, "Finestra linea " + std::to_string(line) + ", " +
                                          fields[field].first + " " + std::to_string(moved[field]) +
                                          ": fuori dai limiti 0..65535"};
            }
            *fields[field].second = static_cast<std::uint16_t>(moved[field]);
        }
    }
    return {confirmed, {}};
}

}  // namespace ortavel
