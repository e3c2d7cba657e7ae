/*
 * Converts MachineConfig's setting texts to field values and back. The constructor takes the
 * table's defaults and derives the MAC bytes from their text through ParseMacText, which uses
 * ParseHexText. FontStyleList writes the "font_set" text that ApplyFontStyleList reads back, and
 * TareListIndex maps the tare flags to the view's choice.
 */
#include "config/machine_config.h"

#include <algorithm>
#include <cstddef>

#include "config/machine_config_internal.h"
#include "config/settings_table.h"

namespace ortavel {
namespace {

constexpr std::string_view kBold = "fsBold";
constexpr std::string_view kItalic = "fsItalic";

unsigned HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    return 0;
}

}  // namespace

namespace machine_config_file {

std::array<std::uint8_t, 6> ParseMacText(std::string_view macText)
{
    // Byte k reads the two characters at 3k, so "00:1A:2B:3C:4D:5E" gives 0x1A at k = 1.
    std::array<std::uint8_t, 6> mac{};
    for (std::size_t k = 0; k < mac.size(); ++k) {
        // A group past the end of the text reads as an empty text, hence 0.
        const std::size_t start = 3 * k;
        const std::string_view group = start < macText.size() ? macText.substr(start, 2) : "";
        mac[k] = static_cast<std::uint8_t>(ParseHexText(group));
    }
    return mac;
}

}  // namespace machine_config_file

// ColourUnitMac is parsed from ColourUnitMacText, which works only because MachineConfig declares
// the text before the bytes.
MachineConfig::MachineConfig()
    : ColourUnitAddress(settings::kColourUnitAddress.Default),
      ColourUnitMacText(settings::kColourUnitMacText.Default),
      ColourUnitMac(machine_config_file::ParseMacText(ColourUnitMacText)),
      Copyright(settings::kCopyright.Default),
      InstallationPassword(settings::kInstallationPassword.Default)
{
}

int ParseHexText(std::string_view text)
{
    // Unsigned arithmetic: a text too long for 32 bits keeps its low 32 bits instead of
    // overflowing.
    unsigned value = 0;
    for (const char c : text) {
        // A character outside 0-9, A-F and a-f adds digit 0, so "1G" reads as 16.
        value = value * 16 + HexDigitValue(c);
    }
    return static_cast<int>(value);
}

std::string FontStyleList(const ReportFont& font)
{
    // Without bold the list begins with a comma: italic alone gives ",fsItalic.", whose empty
    // first name ApplyFontStyleList ignores.
    std::string list(font.Bold ? kBold : "");
    if (font.Italic) {
        list += ",fsItalic";
    }
    if (font.Underline) {
        list += ",fsUnderline";
    }
    if (font.StrikeOut) {
        list += ",fsStrikeout";
    }
    return list + ".";
}

void ApplyFontStyleList(ReportFont& font, std::string_view styleList)
{
    // Without a "." the whole text is taken as names.
    const std::string_view names = styleList.substr(0, styleList.rfind('.'));
    font.Bold = false;
    font.Italic = false;
    std::size_t start = 0;
    // The <= checks the name after the last comma, and an empty text once.
    while (start <= names.size()) {
        const std::size_t comma = std::min(names.find(',', start), names.size());
        const std::string_view name = names.substr(start, comma - start);
        font.Bold = font.Bold || name == kBold;
        font.Italic = font.Italic || name == kItalic;
        start = comma + 1;
    }
}

int TareListIndex(const MachineConfig& config)
{
    if (!config.TarePerCup) {
        return 0;
    }
    // Incremental tare with step 3 gives 4.
    return config.TareIncremental ? 1 + config.TareStep : 1;
}

}  // namespace ortavel
