/*
 * Exercises EditProgramParameters. The operator settings are copied from the live MachineConfig
 * into a ProgramParametersModel, the view is shown, and on confirmation the switches, the bin
 * delay and the report font go back into the config and the ov7.ini file. The colour switch is a
 * special case: only the setting for the next start changes, with a restart notice when it differs
 * from the current state. The fixture binds config to the SettingsService's live configuration,
 * records the caption rebuilt by the callback after each apply, and reads saved keys back from the
 * file.
 */
#include "config/settings_service.h"
#include "programs/program_parameters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/numbers.h"
#include "config/profile_ini.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "support/recording_events.h"

namespace ortavel {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

// One use of the view: the script types into the model as the operator would, then confirms.
class ProgramParametersTest : public ::testing::Test {
protected:
    // The script treats the shown view as the parameters model, and its return value decides
    // between saving and closing.
    void Operator(std::function<void(ProgramParametersModel&)> typing, bool save = true)
    {
        ui.ViewScripts.push_back([typing = std::move(typing), save](ModalView& view) {
            typing(static_cast<ProgramParametersModel&>(view));
            return save;
        });
    }
    bool Edit()
    {
        // The callback records the caption computed from config at the moment it runs. An empty
        // captions list therefore means the callback never ran.
        return EditProgramParameters(ui, settings, model,
                                     [this] { captions.push_back(CalibreWeightCaption(config)); });
    }
    std::string Saved(std::string_view section, std::string_view key) const
    {
        // The "<missing>" default tells an absent key apart from an empty value.
        return ProfileIni(folder / "ov7.ini").ReadString(section, key, "<missing>");
    }

    TempFolder folder;
    ScriptedUi ui;
    testing::RecordingEvents events;
    SettingsService settings{folder / "ov7.ini", events};
    // config aliases the service's live configuration, so changes made here are what Edit reads
    // and writes. It must stay declared after settings.
    MachineConfig& config = settings.Live();
    ProgramParametersModel model;
    std::vector<std::string> captions;
};

TEST_F(ProgramParametersTest, TheViewShowsTheSettingsAndWhetherColourRunsNow)
{
    config.ArchivingEnabled = 1;
    config.PrintGrams = 1;
    config.TotalsInGrams = 1;
    config.BinDelay = 750;
    config.ColourEnabled = false;
    // The switch is on while colour is off. EnableColor is expected to follow ColourEnabled, the
    // state in force now, not the switch.
    config.ColourEnableSwitch = true;  // chosen for the next start only
    std::optional<ProgramParametersModel> shown;
    ui.ViewScripts.push_back([&shown](ModalView& view) {
        shown = static_cast<ProgramParametersModel&>(view);
        return false;
    });

    EXPECT_FALSE(Edit());

    EXPECT_EQ(ui.Shown, std::vector<std::string>{"VIEW Parametri  Programma"});
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->Archiviazione);
    EXPECT_FALSE(shown->StampaBolla);
    EXPECT_TRUE(shown->StpGrammi);
    EXPECT_EQ(shown->TotaliSmb1, "grammi");
    EXPECT_FALSE(shown->EnableColor);
    EXPECT_EQ(shown->ritcass, "750");
}

TEST_F(ProgramParametersTest, ClosingWithoutSavingChangesNothingButTheChosenFont)
{
    // The font chosen in the view is applied at once, even when the view is closed. Every other
    // field stays as it was, no caption is rebuilt, and no settings file is written.
    const MachineConfig before = config;
    ReportFont courier{"Courier New", 10, false, true, false, false};
    Operator(
        [&courier](ProgramParametersModel& view) {
            view.Archiviazione = true;
            view.ritcass = "5";
            view.ChooseFont(courier);
        },
        false);

    EXPECT_FALSE(Edit());

    MachineConfig expected = before;
    expected.PrintFont = courier;
    EXPECT_EQ(config, expected);
    EXPECT_TRUE(captions.empty());
    EXPECT_FALSE(folder.Exists("ov7.ini"));
}

// Running sets both ColourEnabled and its switch before the edit. Ticked is the box the operator
// leaves, and Saved is the expected "Colore Enable" value in the file.
struct ColourCase {
    bool Running;
    bool Ticked;
    std::vector<std::string> Shown;
    const char* Saved;
};

TEST_F(ProgramParametersTest, AColourChangeIsAnnouncedAndWaitsForTheNextStart)
{
    // A notice appears only when the tick differs from the running state. ColourEnabled itself
    // never changes, the switch follows the tick, and the file stores "si" or "no".
    const ColourCase cases[] = {
        {false,
         true,
         {"VIEW Parametri  Programma",
          "INFO Per riattivare il colore chiudere e riavviare il Programma"},
         "si"},
        {true,
         false,
         {"VIEW Parametri  Programma",
          "INFO Per disattivare il colore chiudere e riavviare il Programma"},
         "no"},
        {true, true, {"VIEW Parametri  Programma"}, "si"},
        {false, false, {"VIEW Parametri  Programma"}, "no"},
    };
    for (const ColourCase& testCase : cases) {
        SCOPED_TRACE(::testing::Message() << testCase.Running << testCase.Ticked);
        // The fixture is reused across cases, so the recorded messages are cleared each time. The
        // file keeps earlier values, but each case overwrites the key.
        ui.Shown.clear();
        config.ColourEnabled = testCase.Running;
        config.ColourEnableSwitch = testCase.Running;
        Operator([&testCase](ProgramParametersModel& view) { view.EnableColor = testCase.Ticked; });

        EXPECT_TRUE(Edit());

        EXPECT_EQ(ui.Shown, testCase.Shown);
        EXPECT_EQ(config.ColourEnabled, testCase.Running);
        EXPECT_EQ(config.ColourEnableSwitch, testCase.Ticked);
        EXPECT_EQ(Saved("custom", "Colore Enable"), testCase.Saved);
    }
}

TEST_F(ProgramParametersTest, OnlyTheTextGrammiMeansGrams)
{
    // Only the exact lowercase "grammi" means grams. A different case, a trailing blank or an
    // empty text all give 0.
    const std::pair<const char*, int> cases[] = {
        {"grammi", 1}, {"Kilogrammi", 0}, {"Grammi", 0}, {"grammi ", 0}, {"", 0}};
    for (const auto& [unit, inGrams] : cases) {
        SCOPED_TRACE(unit);
        // The opposite value is set first, so each case proves that the save changed the setting.
        config.TotalsInGrams = 1 - inGrams;
        captions.clear();
        Operator(
            [unit = std::string(unit)](ProgramParametersModel& view) { view.TotaliSmb1 = unit; });

        EXPECT_TRUE(Edit());

        EXPECT_EQ(config.TotalsInGrams, inGrams);
        EXPECT_EQ(Saved("custom", "Totali_grammi"), std::to_string(inGrams));
        EXPECT_EQ(captions,
                  std::vector<std::string>{inGrams == 1 ? "Gr / Calibro" : "Kg / Calibro"});
    }
}

TEST_F(ProgramParametersTest, SavingStoresTheSwitchesTheDelayAndTheFont)
{
    // TxRemoto is not editable in the view, so the saved "1" comes from the config value set here.
    config.TransmitToRemote = 1;
    Operator([](ProgramParametersModel& view) {
        view.Archiviazione = true;
        view.StampaBolla = true;
        view.StpGrammi = true;
        view.TotaliSmb1 = "grammi";
        view.ritcass = "250";
        view.ChooseFont({"Courier New", 12, true, true, false, false});
    });

    EXPECT_TRUE(Edit());

    EXPECT_EQ(config.BinDelay, 250);
    const std::pair<const char*, const char*> keys[] = {{"Archiviazione", "1"},
                                                        {"Stampa", "1"},
                                                        {"TxRemoto", "1"},
                                                        {"stampa_grammi", "1"},
                                                        {"Totali_grammi", "1"}};
    for (const auto& [key, value] : keys) {
        EXPECT_EQ(Saved("custom", key), value) << key;
    }
    EXPECT_EQ(Saved("tracciabilita", "ritardocass"), "250");
    EXPECT_EQ(Saved("print", "font_name"), "Courier New");
    EXPECT_EQ(Saved("print", "font_size"), "12");
    // The font style is written as a comma list ending in a full stop.
    EXPECT_EQ(Saved("print", "font_set"), "fsBold,fsItalic.");
}

TEST_F(ProgramParametersTest, ABinDelayThatIsNoNumberFailsAfterTheSwitchesAndBeforeTheSave)
{
    // Applying goes in a fixed order. The archiving and grams switches and the caption callback
    // take effect first. Converting "12a" then throws, so the bin delay, the colour switch and the
    // file write never happen.
    config.BinDelay = 1000;
    config.ColourEnabled = true;
    config.ColourEnableSwitch = true;
    Operator([](ProgramParametersModel& view) {
        view.Archiviazione = true;
        view.TotaliSmb1 = "grammi";
        view.EnableColor = false;
        view.ritcass = "12a";
    });

    try {
        Edit();
        FAIL() << "no conversion error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'12a' is not a valid integer value");
    }

    EXPECT_EQ(config.ArchivingEnabled, 1);
    EXPECT_EQ(config.TotalsInGrams, 1);
    EXPECT_EQ(captions, std::vector<std::string>{"Gr / Calibro"});
    EXPECT_EQ(config.BinDelay, 1000);
    EXPECT_TRUE(config.ColourEnableSwitch);
    EXPECT_FALSE(folder.Exists("ov7.ini"));
}

TEST(ProgramParametersModelTest, TheConsoleTicksAndClearsCheckBoxesAndTypesTexts)
{
    ProgramParametersModel model;
    // "1" and any case of "si" tick the box, while "0" and "NO" clear it. Any other text is
    // accepted but leaves the box as it was, which is checked from both starting states.
    const std::pair<const char*, std::optional<bool>> ticks[] = {
        {"1", true}, {"0", false}, {"si", true}, {"NO", false}, {"Si", true}, {"x", std::nullopt}};
    for (const auto& [text, ticked] : ticks) {
        SCOPED_TRACE(text);
        for (const bool before : {false, true}) {
            model.StpGrammi = before;
            EXPECT_TRUE(model.Type("StpGrammi", text));
            EXPECT_EQ(model.StpGrammi, ticked.value_or(before));
        }
    }

    EXPECT_TRUE(model.Type("TxRemoto", "1"));
    EXPECT_FALSE(model.TxRemoto);  // never editable
    EXPECT_TRUE(model.Type("TotaliSmb1", "chili"));
    EXPECT_EQ(model.TotaliSmb1, "chili");
    // Texts are kept as typed, leading blank included. An unknown component name is the only
    // refusal.
    EXPECT_TRUE(model.Type("ritcass", " 12"));
    EXPECT_EQ(model.ritcass, " 12");
    EXPECT_FALSE(model.Type("Ritardo", "1"));
}

}  // namespace
}  // namespace ortavel
