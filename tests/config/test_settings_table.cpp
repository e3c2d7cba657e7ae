// The table of settings: each key declared once and bound to a field of its own, and every key
// loaded and saved as the file has always had it (its default when missing, a legal value, one
// beyond its range and one that is malformed).
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "config/machine_config.h"
#include "config/machine_config_fixture.h"
#include "config/settings_table.h"

namespace ortavel {
namespace {

using settings::Setting;

std::string AsText(int value)
{
    return std::to_string(value);
}
std::string AsText(bool on)
{
    return on ? "1" : "0";
}
std::string AsText(const std::string& text)
{
    return text;
}
std::string AsText(const ReportFont& font)
{
    return FontStyleList(font);
}

// "[section] key" of every key of the table, in its order.
std::vector<std::string> Keys()
{
    std::vector<std::string> keys;
    const MachineConfig config;
    settings::ForEachSetting(
        config, [&keys](const Setting& setting, std::string_view key, const auto&) {
            keys.push_back("[" + std::string(setting.Section) + "] " + std::string(key));
        });
    return keys;
}

// Every key's field as text, in the table's order.
std::vector<std::string> FieldTexts(const MachineConfig& config)
{
    std::vector<std::string> texts;
    settings::ForEachSetting(config, [&texts](const Setting&, std::string_view, const auto& field) {
        texts.push_back(AsText(field));
    });
    return texts;
}

// Changes the field of the key at index in the table's order, and nothing else.
void Poke(MachineConfig& config, std::size_t index)
{
    std::size_t at = 0;
    settings::ForEachSetting(config, [&](const Setting&, std::string_view, auto& field) {
        if (at++ != index) {
            return;
        }
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, bool>) {
            field = !field;
        } else if constexpr (std::is_same_v<Field, std::string>) {
            field = "poked";
        } else if constexpr (std::is_same_v<Field, ReportFont>) {
            field.Italic = !field.Italic;
        } else {
            field = 123;
        }
    });
}

TEST(SettingsTableTest, EveryKeyIsDeclaredOnceAndFillsAFieldOfItsOwn)
{
    const std::vector<std::string> keys = Keys();
    std::set<std::string> folded;
    for (const std::string& key : keys) {
        EXPECT_TRUE(folded.insert(ToUpperCp1252(key)).second) << key << " is declared twice";
    }

    const MachineConfig fresh;
    const std::vector<std::string> freshTexts = FieldTexts(fresh);
    for (std::size_t index = 0; index < keys.size(); ++index) {
        SCOPED_TRACE(keys[index]);
        MachineConfig poked;
        Poke(poked, index);
        const std::vector<std::string> texts = FieldTexts(poked);
        for (std::size_t other = 0; other < keys.size(); ++other) {
            EXPECT_EQ(texts[other] != freshTexts[other], other == index) << keys[other];
        }
    }
}

// What one text of a key gives: the field's value as text (nullopt: the key's default, and the
// key is named as unread) and the key's text in the file after a save.
struct Case {
    std::string_view Text;
    std::optional<std::string_view> Loaded;
    std::string_view Saved;
};

constexpr std::nullopt_t kUnread = std::nullopt;

// The cases of each key, by its key with "#" for each number. Switches load as "1" or "0";
// "font_set" as the style list the font gives.
const std::map<std::string, std::vector<Case>, std::less<>>& Cases()
{
    static const std::map<std::string, std::vector<Case>, std::less<>> cases{
        {"rotation direction",
         {{"rigth", "1", "rigth"}, {"right", "0", "left"}, {"", "0", "left"}}},
        {"# step", {{"yes", "1", "yes"}, {"si", "1", "yes"}, {"", "1", "yes"}}},
        {"delay tara",
         {{"12", "12", " 12"}, {"300", "300", "255"}, {"-4", "0", "  0"}, {"12abc", "12", " 12"}}},
        {"ConnColore", {{"si", "1", "si"}, {"SI", "0", "SI"}, {"", "0", ""}}},
        // On only with "ConnColore" too.
        {"Colore Enable", {{"si", "0", "no"}, {"", "0", "no"}}},
        {"taratazza", {{"S", "1", "S"}, {"si", "1", "S"}, {"", "0", "N"}}},
        // Written only with a tare per cup.
        {"tarainc", {{"S", "1", "N"}, {"s", "1", "N"}, {"", "0", "N"}}},
        {"lev_dtara", {{"6", "6", "1"}, {"7", "1", "1"}, {"0", "1", "1"}, {"4x", kUnread, "4x"}}},
        {"durata magneti",
         {{"35", "35", " 35"}, {"100", "100", "100"}, {"150", "150", "255"}, {"x", "0", "  0"}}},
        {"velocita", {{"Y", "1", "Y"}, {"y", "0", "y"}, {"", "0", ""}}},
        {"sensore_catena", {{"si", "1", "si"}, {"S", "0", "no"}, {"", "0", "no"}}},
        {"peso_minimo", {{"40", "40", " 40"}, {"1234", "1234", "1234"}, {"4O", kUnread, "4O"}}},
        {"com", {{"3", "3", "3"}, {"40", "40", "40"}, {"", kUnread, ""}}},
        {"aux", {{"$1F", "31", "31"}, {"-1", "-1", "-1"}, {"x", kUnread, "x"}}},
        {"num_linee", {{"4", "4", "4"}, {"9", "9", "9"}, {"4 linee", kUnread, "4 linee"}}},
        {"num_uscite", {{" 16", "16", "16"}, {"30", "24", "24"}, {"1 6", kUnread, "1 6"}}},
        {"num_tazze", {{"12", "12", "12"}, {"99999", "99999", "99999"}, {"12a", kUnread, "12a"}}},
        {"apertura_magneti", {{"7", "7", "7"}, {"-3", "-3", "-3"}, {"7a", kUnread, "7a"}}},
        {"Archiviazione", {{"1", "1", "1"}, {"2", "2", "2"}, {"si", kUnread, "si"}}},
        {"Stampa", {{"1", "1", "1"}, {"2", "2", "2"}, {"si", kUnread, "si"}}},
        {"TxRemoto", {{"1", "1", "1"}, {"2", "2", "2"}, {"si", kUnread, "si"}}},
        {"stampa_grammi", {{"1", "1", "1"}, {"2", "2", "2"}, {"si", kUnread, "si"}}},
        {"Totali_grammi", {{"1", "1", "1"}, {"2", "2", "2"}, {"si", kUnread, "si"}}},
        {"Zero_encoder", {{"5", "5", "5"}, {"-5", "-5", "-5"}, {"5.0", kUnread, "5.0"}}},
        {"barcodedelay", {{"33", "33", "33"}, {"-1", "-1", "-1"}, {"1O", kUnread, "1O"}}},
        {"kappa#",
         {{"1234", "1234", "1234"}, {"99999", "99999", "99999"}, {"12x4", kUnread, "12x4"}}},
        {"inizio_peso#", {{"12", "12", "12"}, {"150", "150", "150"}, {"1-2", kUnread, "1-2"}}},
        {"fine_peso#", {{"12", "12", "12"}, {"150", "150", "150"}, {"1-2", kUnread, "1-2"}}},
        {"distanza#", {{"40", "40", "40"}, {"150", "150", "150"}, {"4 0", kUnread, "4 0"}}},
        // Beyond the byte the key is unread; a text that is no number reads 0.
        {"patt# L#",
         {{"12", "12", "12"}, {"256", kUnread, "256"}, {"-1", kUnread, "-1"}, {"abc", "0", "0"}}},
        {"ip", {{"127.0.0.1", "127.0.0.1", "127.0.0.1"}, {"", "", ""}}},
        {"mac", {{"00:1a:2B:ff:10:7e", "00:1a:2B:ff:10:7e", "00:1a:2B:ff:10:7e"}, {"", "", ""}}},
        {"enc_rit_zero", {{"5", "5", "  5"}, {"65536", kUnread, "65536"}, {"5a", kUnread, "5a"}}},
        {"n_passi_enc", {{"65535", "65535", "65535"}, {"5", "5", "   5"}, {"-1", kUnread, "-1"}}},
        {"n_tazze_enc", {{"12", "12", "  12"}, {"70000", kUnread, "70000"}, {"", kUnread, ""}}},
        {"delay_peso", {{"12", "12", "  12"}, {"70000", kUnread, "70000"}, {"x", kUnread, "x"}}},
        {"v#_resol_x", {{"640", "640", "640"}, {"65536", kUnread, "65536"}, {"x", kUnread, "x"}}},
        {"v#_resol_y", {{"480", "480", "480"}, {"65536", kUnread, "65536"}, {"x", kUnread, "x"}}},
        {"v#_Format", {{"2", "2", "  2"}, {"-1", kUnread, "-1"}, {"x", kUnread, "x"}}},
        {"w#_x_center",
         {{"$FFFF", "65535", "65535"}, {"65536", kUnread, "65536"}, {"x", kUnread, "x"}}},
        {"w#_x_width", {{"12", "12", " 12"}, {"65536", kUnread, "65536"}, {"x", kUnread, "x"}}},
        {"w#_y_height", {{"12", "12", " 12"}, {"65536", kUnread, "65536"}, {"x", kUnread, "x"}}},
        {"w#_y_offset", {{"12", "12", " 12"}, {"65536", kUnread, "65536"}, {"x", kUnread, "x"}}},
        {"rot_type", {{"255", "255", "255"}, {"256", kUnread, "256"}, {"x", kUnread, "x"}}},
        {"mov_dir", {{"1", "1", "  1"}, {"256", kUnread, "256"}, {"x", kUnread, "x"}}},
        {"modo_operativo", {{"2", "2", "  2"}, {"-1", kUnread, "-1"}, {"x", kUnread, "x"}}},
        {"liv_min_ch#", {{"20", "20", " 20"}, {"300", kUnread, "300"}, {"x", kUnread, "x"}}},
        {"liv_max_sat#", {{"20", "20", " 20"}, {"300", kUnread, "300"}, {"x", kUnread, "x"}}},
        {"krot_ch#", {{"4000", "4000", "4000"}, {"65536", kUnread, "65536"}, {"x", kUnread, "x"}}},
        {"font_name", {{"Courier New", "Courier New", "Courier New"}, {"", "", ""}}},
        {"font_size", {{"11", "11", "11"}, {"-2", "-2", "-2"}, {"11pt", kUnread, "11pt"}}},
        {"font_set",
         {{",fsItalic.", ",fsItalic.", ",fsItalic."},
          {"fsBold,fsUnderline.", "fsBold.", "fsBold."},
          {"x", ".", "."}}},
        {"ritardocass",
         {{"2500", "2500", "2500"}, {"-1", "-1", "-1"}, {"25 00", kUnread, "25 00"}}},
        {"nomeserver", {{"Srv", "Srv", "Srv"}, {"", "", ""}}},
        {"portserver", {{"2323", "2323", "2323"}, {"", "", ""}}},
        {"nomeclient", {{"Cli", "Cli", "Cli"}, {"", "", ""}}},
        {"desclient", {{"linea 2", "linea 2", "linea 2"}, {"", "", ""}}},
        {"xmoltiply", {{"10", "10", "10"}, {"-1", "-1", "-1"}, {"x", kUnread, "x"}}},
        {"copyrigth#", {{"Riga", "Riga", "Riga"}, {"", "", ""}}},
        {"prod-oraria", {{"no", "0", "no"}, {"SI", "0", "SI"}, {"", "0", ""}}},
        {"copyrigth", {{"Ortavel S.r.l.", "Ortavel S.r.l.", "Ortavel S.r.l."}, {"", "", ""}}},
        {"installazione", {{"42", "42", "42"}, {"", "", ""}}},
    };
    return cases;
}

// "kappa3" -> "kappa#", "patt12 L3" -> "patt# L#".
std::string Pattern(std::string_view key)
{
    std::string pattern;
    for (const char c : key) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            pattern += c;
        } else if (pattern.empty() || pattern.back() != '#') {
            pattern += '#';
        }
    }
    return pattern;
}

class SettingsRoundTripTest : public MachineConfigFileTest {
protected:
    // The text after "key=" on the key's line.
    std::optional<std::string> SavedText(std::string_view key) const
    {
        std::istringstream lines(IniBytes());
        const std::string prefix = std::string(key) + "=";
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with(prefix)) {
                return line.substr(prefix.size(), line.size() - prefix.size() - 1);  // less CR
            }
        }
        return std::nullopt;
    }
};

// A missing key loads as a new record has it.
TEST_F(SettingsRoundTripTest, AMissingKeyLoadsItsDefault)
{
    WriteIni({"[altro]", "chiave=1"});
    EXPECT_EQ(FieldTexts(Load()), FieldTexts(MachineConfig{}));
}

// A family's first and last members stand for it here (the binding of every member is the test
// above's): the file's saves are slow enough that a hundred magnet keys would weigh.
TEST_F(SettingsRoundTripTest, EachKeyLoadsAndSavesAsTheFileHasAlwaysHadIt)
{
    const MachineConfig fresh;
    const std::vector<std::string> defaults = FieldTexts(fresh);
    std::map<std::string, std::size_t> lastOfPattern;
    std::size_t index = 0;
    settings::ForEachSetting(fresh, [&](const Setting&, std::string_view key, const auto&) {
        lastOfPattern[Pattern(key)] = index++;
    });
    std::set<std::string> seen;
    index = 0;
    settings::ForEachSetting(fresh, [&](const Setting& setting, std::string_view key, const auto&) {
        const std::size_t at = index++;
        const std::string pattern = Pattern(key);
        if (!seen.insert(pattern).second && lastOfPattern[pattern] != at) {
            return;
        }
        const auto cases = Cases().find(pattern);
        ASSERT_NE(cases, Cases().end()) << key << " has no cases";
        for (const Case& c : cases->second) {
            SCOPED_TRACE("[" + std::string(setting.Section) + "] " + std::string(key) + "=" +
                         std::string(c.Text));
            WriteIni({"[" + std::string(setting.Section) + "]",
                      std::string(key) + "=" + std::string(c.Text)});
            const MachineConfig loaded = Load();
            EXPECT_EQ(FieldTexts(loaded)[at], c.Loaded.value_or(defaults[at]));
            EXPECT_EQ(loaded.UnreadSettings.size(), c.Loaded ? 0U : 1U);
            Save(loaded);
            EXPECT_EQ(SavedText(key), c.Saved);
        }
    });
}

}  // namespace
}  // namespace ortavel
