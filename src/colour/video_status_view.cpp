/*
 * Turns the colour unit's video report into the status view's text fields, accepts typing only in
 * the two new-resolution fields of each channel, and converts those texts into the colour
 * settings. Fill is what loads the view and also resets the new resolutions. TakeBack reads back
 * only those new resolutions and leaves the reported values untouched.
 */
#include "colour/video_status_view.h"

#include <cstdint>

#include "colour/typed_setting.h"

namespace ortavel {

namespace {

std::string ChannelComponent(std::size_t channel, std::string_view field)
{
    // Channel 1 with field "nw_xr" gives "dev1_nw_xr", the same names the dialog builds.
    return "dev" + std::to_string(channel) + "_" + std::string(field);
}

std::string_view OkOrNo(std::uint8_t flag)
{
    return flag != 0 ? "OK" : "NO";
}

// A format code the unit does not name is shown as its number.
std::string FormatText(std::size_t channel, std::uint8_t format)
{
    switch (format) {
        case 0:
            // Format 0 shows dashes: six for channel 0 and five for the other channel.
            return channel == 0 ? "------" : "-----";
        case 1:
            return "RGB24";
        case 2:
            return "YC16bit";
        default:
            return std::to_string(format);
    }
}

}  // namespace

bool VideoStatusModel::Type(std::string_view component, std::string_view text)
{
    // Only the two edit names of each channel are matched; any other component, the read-only ones
    // included, returns false.
    for (std::size_t channel = 0; channel < Channels.size(); ++channel) {
        if (component == ChannelComponent(channel, "nw_xr")) {
            Channels[channel].NewResolutionX = std::string(text);
            return true;
        }
        if (component == ChannelComponent(channel, "nw_yr")) {
            Channels[channel].NewResolutionY = std::string(text);
            return true;
        }
    }
    return false;
}

PressOutcome VideoStatusModel::Press(std::string_view button)
{
    // "Modifica" changes no field; it only reports a confirmation.
    return button == "Modifica" ? PressOutcome::Confirms : PressOutcome::NoSuchButton;
}

std::vector<ViewField> VideoStatusModel::Fields() const
{
    // sts_config comes first, then seven fields per channel, which makes 15 in all with two
    // channels.
    std::vector<ViewField> fields{{"sts_config", sts_config}};
    for (std::size_t channel = 0; channel < Channels.size(); ++channel) {
        const VideoChannelFields& shown = Channels[channel];
        fields.push_back({ChannelComponent(channel, "active"), shown.Active});
        fields.push_back({ChannelComponent(channel, "xr"), shown.ResolutionX});
        fields.push_back({ChannelComponent(channel, "yr"), shown.ResolutionY});
        fields.push_back({ChannelComponent(channel, "format"), shown.Format});
        fields.push_back({ChannelComponent(channel, "rate"), shown.FrameRate});
        fields.push_back({ChannelComponent(channel, "nw_xr"), shown.NewResolutionX});
        fields.push_back({ChannelComponent(channel, "nw_yr"), shown.NewResolutionY});
    }
    return fields;
}

void VideoStatusModel::Fill(const VideoStatus& status)
{
    sts_config = OkOrNo(status.Configured);
    for (std::size_t channel = 0; channel < Channels.size(); ++channel) {
        // status.Channels is indexed by the same positions, so it must hold at least
        // kVideoChannels entries.
        const VideoChannelStatus& reported = status.Channels[channel];
        VideoChannelFields& shown = Channels[channel];
        shown.Active = OkOrNo(reported.Active);
        shown.ResolutionX = std::to_string(reported.ResolutionX);
        shown.ResolutionY = std::to_string(reported.ResolutionY);
        shown.Format = FormatText(channel, reported.Format);
        shown.FrameRate = std::to_string(reported.FrameRate);
        // A refill overwrites anything typed earlier.
        shown.NewResolutionX = shown.ResolutionX;
        shown.NewResolutionY = shown.ResolutionY;
    }
}

std::optional<std::string> VideoStatusModel::TakeBack(ColourSettings& settings) const
{
    for (std::size_t channel = 0; channel < Channels.size(); ++channel) {
        // Channels are taken in order and the loop stops at the first error, so a bad dev1_nw_xr
        // leaves channel 0's resolutions already written.
        ColourSettings::Video& video = settings.Videos[channel];
        if (auto error = TakeTypedSetting(ChannelComponent(channel, "nw_xr"),
                                          Channels[channel].NewResolutionX, video.ResolutionX)) {
            return error;
        }
        if (auto error = TakeTypedSetting(ChannelComponent(channel, "nw_yr"),
                                          Channels[channel].NewResolutionY, video.ResolutionY)) {
            return error;
        }
    }
    return std::nullopt;
}

}  // namespace ortavel
