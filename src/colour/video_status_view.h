// "Stato Schede Video Colore" (TColVideoStatus): what the colour unit reports of its two video
// channels when the view opens, and the new resolutions, which "Modifica" sends to the unit.
// The fields of channel n (0 for "VIDEO 1", 1 for "VIDEO 2") are "dev<n>_active",
// "dev<n>_xr", "dev<n>_yr", "dev<n>_format", "dev<n>_rate", and the edit fields
// "dev<n>_nw_xr", "dev<n>_nw_yr".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour/colour_records.h"
#include "config/machine_config.h"
#include "operator/ui_port.h"

namespace ortavel {

constexpr int kVideoChannels = 2;

struct VideoChannelFields {
    std::string Active;
    std::string ResolutionX;
    std::string ResolutionY;
    std::string Format;
    std::string FrameRate;
    // As typed.
    std::string NewResolutionX;
    std::string NewResolutionY;
};

class VideoStatusModel : public LiveView {
public:
    std::string sts_config;
    std::array<VideoChannelFields, kVideoChannels> Channels;

    std::string Caption() const override { return "Stato Schede Video Colore"; }
    // The new resolutions' fields take any text; it counts only when "Modifica" confirms.
    bool Type(std::string_view component, std::string_view text) override;
    // "Modifica" confirms.
    PressOutcome Press(std::string_view button) override;
    std::vector<ViewField> Fields() const override;

    // Everything from the unit's report; the new resolutions start as the ones it reports.
    void Fill(const VideoStatus& status);
    // Each new resolution that is a whole integer replaces its setting; the formats stay. The
    // message of the first field whose number does not fit, and then the settings are part-way
    // changed.
    std::optional<std::string> TakeBack(ColourSettings& settings) const;
};

}  // namespace ortavel
