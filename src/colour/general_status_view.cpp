/*
 * Backs the general colour status view. Fill turns the unit's status and settings into text, one
 * ColourLineFields per line, and Fields lists that text under component names built from
 * kLineComponents. Type writes the operator's text into the new-value fields or picks a list
 * entry. After "Modifica" confirms, TakeBack parses each new-value field back into the settings
 * through that entry's Take function. LineField, Fields and TakeBack all walk the same table, so
 * one table entry ties a component name, a text field and a setting together.
 */
#include "colour/general_status_view.h"

#include <algorithm>

#include "colour/typed_setting.h"

namespace ortavel {

namespace {

// Reads a line's edit field into its setting (see TakeTypedSetting).
using TakeLineSetting = std::optional<std::string> (*)(std::string_view component,
                                                       std::string_view text,
                                                       ColourSettings& settings, std::size_t line);

// There is one instantiation per Channel member, so a table entry can hold a plain function
// pointer that parses text into that member of the given line's channel.
template <auto Member>
std::optional<std::string> TakeChannel(std::string_view component, std::string_view text,
                                       ColourSettings& settings, std::size_t line)
{
    return TakeTypedSetting(component, text, settings.Channels[line].*Member);
}

// This is the same as TakeChannel, for the members of the given line's measuring window.
template <auto Member>
std::optional<std::string> TakeWindow(std::string_view component, std::string_view text,
                                      ColourSettings& settings, std::size_t line)
{
    return TakeTypedSetting(component, text, settings.Windows[line].*Member);
}

// Every field of a line: its component is prefix + the line's number + suffix; the edit fields
// say which setting they replace.
struct LineComponent {
    std::string_view Prefix;
    std::string_view Suffix;
    // Points to the member string that is shown for this component and, for editable ones, typed
    // into.
    std::string ColourLineFields::*Text;
    // This is null for the fields that only show the unit's current values; LineField with
    // editableOnly, and TakeBack, skip those.
    TakeLineSetting Take = nullptr;
};

using Channel = ColourSettings::Channel;
using Window = ColourSettings::Window;

// Fields lists a line's components in this order, and TakeBack parses them in this order within
// each line, so the error it reports is the earliest failing entry here. For example, the entry
// "L","_nw_la" on line index 1 names "L2_nw_la".
constexpr std::array<LineComponent, 14> kLineComponents{{
    {"min_L", "", &ColourLineFields::MinimumLevel},
    {"Sat_L", "", &ColourLineFields::MaximumSaturation},
    {"krot", "", &ColourLineFields::RotationFactor},
    {"min_nw_L", "", &ColourLineFields::NewMinimumLevel, &TakeChannel<&Channel::MinimumLevel>},
    {"Sat_nw_L", "", &ColourLineFields::NewMaximumSaturation,
     &TakeChannel<&Channel::MaximumSaturation>},
    {"krot_nw_l", "", &ColourLineFields::NewRotationFactor, &TakeChannel<&Channel::RotationFactor>},
    {"L", "_ac", &ColourLineFields::XCentre},
    {"L", "_la", &ColourLineFields::XWidth},
    {"L", "_At", &ColourLineFields::YHeight},
    {"L", "_ot", &ColourLineFields::YOffset},
    {"L", "_nw_ac", &ColourLineFields::NewXCentre, &TakeWindow<&Window::XCentre>},
    {"L", "_nw_la", &ColourLineFields::NewXWidth, &TakeWindow<&Window::XWidth>},
    {"L", "_nw_at", &ColourLineFields::NewYHeight, &TakeWindow<&Window::YHeight>},
    {"L", "_nw_ot", &ColourLineFields::NewYOffset, &TakeWindow<&Window::YOffset>},
}};

std::string ComponentOf(const LineComponent& field, std::size_t line)
{
    // Lines are numbered from 1 in component names: line index 0 with prefix "min_L" and no suffix
    // gives "min_L1".
    return std::string(field.Prefix) + std::to_string(line + 1) + std::string(field.Suffix);
}

template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view text)
{
    const auto found = std::find(names.begin(), names.end(), text);
    // The match is exact text, so a name differing only in case or spacing gives -1.
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

template <std::size_t N>
std::string NameAt(const std::array<std::string_view, N>& names, int index)
{
    // An index outside the list, including the -1 of an unknown code, shows as an empty string.
    return index >= 0 && index < static_cast<int>(N)
               ? std::string(names[static_cast<std::size_t>(index)])
               : std::string();
}

// A setting beyond its list shows no entry, and a confirmation then leaves it as it is.
template <std::size_t N>
int ListIndex(std::uint8_t setting)
{
    return setting < N ? setting : -1;
}

}  // namespace

std::string* GeneralColourStatusModel::LineField(std::string_view component, bool editableOnly)
{
    // A linear search that builds every component name of every line. A name matching no entry, or
    // only a read-only one when editableOnly is set, gives null.
    for (std::size_t line = 0; line < Lines.size(); ++line) {
        for (const LineComponent& field : kLineComponents) {
            if ((field.Take != nullptr || !editableOnly) && component == ComponentOf(field, line)) {
                return &(Lines[line].*field.Text);
            }
        }
    }
    return nullptr;
}

bool GeneralColourStatusModel::Type(std::string_view component, std::string_view text)
{
    // Text that names no list entry is ignored but still accepted, so the list keeps its earlier
    // choice.
    if (component == "rot_type" || component == "mov_dir") {
        const int index = component == "rot_type" ? IndexOf(kRotationTypeNames, text)
                                                  : IndexOf(kMovementDirectionNames, text);
        if (index >= 0) {
            (component == "rot_type" ? rot_type : mov_dir) = index;
        }
        return true;
    }
    // Only components with a Take function accept typing; read-only and unknown names return
    // false.
    std::string* field = LineField(component, true);
    if (field == nullptr) {
        return false;
    }
    *field = std::string(text);
    return true;
}

PressOutcome GeneralColourStatusModel::Press(std::string_view button)
{
    // Any other name is not a button of this view.
    return button == "Modifica" ? PressOutcome::Confirms : PressOutcome::NoSuchButton;
}

std::vector<ViewField> GeneralColourStatusModel::Fields() const
{
    // The three header fields come first, then fourteen per line in table order, then the two
    // lists.
    std::vector<ViewField> fields{
        {"configured", configured}, {"num_prog", num_prog}, {"Modo_Analisi", Modo_Analisi}};
    for (std::size_t line = 0; line < Lines.size(); ++line) {
        for (const LineComponent& field : kLineComponents) {
            fields.push_back({ComponentOf(field, line), Lines[line].*field.Text});
        }
    }
    fields.push_back({"rot_type", NameAt(kRotationTypeNames, rot_type)});
    fields.push_back({"mov_dir", NameAt(kMovementDirectionNames, mov_dir)});
    return fields;
}

void GeneralColourStatusModel::Fill(const ColourStatus& status, const ColourSettings& settings)
{
    // Any non-zero Configured value shows as "OK".
    configured = status.Configured != 0 ? "OK" : "NO";
    num_prog = std::to_string(status.Program);
    // A mode the view has no name for is shown as its number.
    Modo_Analisi = settings.OperatingMode < kOperatingModeNames.size()
                       ? std::string(kOperatingModeNames[settings.OperatingMode])
                       : std::to_string(settings.OperatingMode);
    for (std::size_t line = 0; line < Lines.size(); ++line) {
        const ColourSettings::Channel& channel = settings.Channels[line];
        const ColourSettings::Window& window = settings.Windows[line];
        ColourLineFields& shown = Lines[line];
        shown.MinimumLevel = std::to_string(channel.MinimumLevel);
        shown.MaximumSaturation = std::to_string(channel.MaximumSaturation);
        shown.RotationFactor = std::to_string(channel.RotationFactor);
        shown.XCentre = std::to_string(window.XCentre);
        shown.XWidth = std::to_string(window.XWidth);
        shown.YHeight = std::to_string(window.YHeight);
        shown.YOffset = std::to_string(window.YOffset);
        // Each new-value field starts as the current value, so a confirmation with nothing typed
        // hands back the numbers just shown.
        shown.NewMinimumLevel = shown.MinimumLevel;
        shown.NewMaximumSaturation = shown.MaximumSaturation;
        shown.NewRotationFactor = shown.RotationFactor;
        shown.NewXCentre = shown.XCentre;
        shown.NewXWidth = shown.XWidth;
        shown.NewYHeight = shown.YHeight;
        shown.NewYOffset = shown.YOffset;
    }
    // A code beyond its list becomes -1. Fields then shows it as empty, and TakeBack leaves that
    // setting alone.
    rot_type = ListIndex<kRotationTypeNames.size()>(settings.RotationType);
    mov_dir = ListIndex<kMovementDirectionNames.size()>(settings.MovementDirection);
}

std::optional<std::string> GeneralColourStatusModel::TakeBack(ColourSettings& settings) const
{
    for (std::size_t line = 0; line < Lines.size(); ++line) {
        for (const LineComponent& field : kLineComponents) {
            if (field.Take == nullptr) {
                continue;
            }
            // Stops at the first field that TakeTypedSetting rejects. Earlier fields, and earlier
            // lines, are already written into settings, and the list codes are not.
            if (auto error =
                    field.Take(ComponentOf(field, line), Lines[line].*field.Text, settings, line)) {
                return error;
            }
        }
    }
    // -1 means the unit's code had no entry and none has been picked since, so the setting keeps
    // its code.
    if (rot_type >= 0) {
        settings.RotationType = static_cast<std::uint8_t>(rot_type);
    }
    if (mov_dir >= 0) {
        settings.MovementDirection = static_cast<std::uint8_t>(mov_dir);
    }
    return std::nullopt;
}

}  // namespace ortavel
