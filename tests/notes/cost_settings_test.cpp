/*
 * Tests the cost settings: three staff categories, each a person count and an hourly cost in lire,
 * from which the model derives euro figures, the combined hourly cost and the cost per minute.
 * ApplyStoredCostSettings pushes stored settings into the model, the production measure and the
 * costs in use. EditCostSettings runs the modal view through a scripted operator; on Salva it
 * checks field widths, writes the settings file and applies the settings. In each test here it
 * calls the refresh callback once, whether the view was saved, closed or refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "archive/company_files.h"
#include "notes/cost_settings.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using testing::ScriptedUi;
using testing::TempFolder;

// Builds stored settings from three person-count and hourly-cost pairs, category 1 first, with the
// texts as they would sit in the file, blank-padded or zero-filled.
CostSettings Stored(std::string p1, std::string c1, std::string p2, std::string c2, std::string p3,
                    std::string c3)
{
    return {{{{p1, c1}, {p2, c2}, {p3, c3}}}};
}

// The operator types into each named component in turn, then presses "Salva".
auto TypeAndSave(std::vector<std::pair<std::string, std::string>> typing)
{
    // The script runs inside the scripted view, and each Type must succeed, so a misspelled
    // component fails the test and the streamed name says which one.
    return [typing](ModalView& view) {
        for (const auto& [component, text] : typing) {
            EXPECT_TRUE(view.Type(component, text)) << component;
        }
        // Returning true is the Salva press; a script that returns false closes the view without
        // saving.
        return true;
    };
}

TEST(CostSettingsTest, TotalsOfTwoCategories)
{
    CostSettingsModel model;
    ProductionMeasure measure;
    CostsInUse costs;
    // Category 1 gives 2 × 30000 and category 2 gives 1 × 24000, so the combined hourly cost is
    // 84000 lire and 84000 / 60 = 1400 lire per minute; category 3 adds nothing.
    ApplyStoredCostSettings(Stored(" 2", " 30000", " 1", " 24000", "00", "000000"), model, measure,
                            costs);
    // Lire totals are right-aligned in seven characters.
    EXPECT_EQ(model.CostoCompL, "  84000");
    // Euro figures divide lire by the fixed rate of 1936.27: 84000 gives 43.382, 1400 gives 0.723,
    // 30000 gives 15.49 and 24000 gives 12.39.
    EXPECT_EQ(model.CostoCompE, "43.382");
    EXPECT_EQ(model.CostoMinutoL, "   1400");
    EXPECT_EQ(model.CostoMinutoE, "0.723");
    EXPECT_EQ(model.CostoE1, "15.49");
    EXPECT_EQ(model.CostoE2, "12.39");
    EXPECT_EQ(model.CostoE3, "0.00");
    EXPECT_EQ(measure.CostPerMinute, 1400);
    EXPECT_EQ(measure.RunningCost, 1400);
    EXPECT_TRUE(measure.CostShown);
    // The costs in use hold parsed numbers, so leading blanks and the zero-filled third category
    // read as plain values.
    EXPECT_EQ(costs.PersonCounts, (std::array<int, 3>{2, 1, 0}));
    EXPECT_EQ(costs.HourlyCosts, (std::array<double, 3>{30000, 24000, 0}));
}

TEST(CostSettingsTest, LireAndEuroFollowEachOtherWhileTyping)
{
    CostSettingsModel model;
    model.Type("NPers1", "1");
    // 19363 lire is 10.00 euro, and with one person that is also the combined total.
    model.Type("CostoL1", "19363");
    EXPECT_EQ(model.CostoE1, "10.00");
    EXPECT_EQ(model.CostoCompL, "  19363");

    // Typing euro converts back: 10 × 1936.27 rounds to 19363.
    model.Type("CostoE1", "10");
    EXPECT_EQ(model.CostoL1, "19363");
    EXPECT_EQ(model.CostoE1, "10");  // the field being typed keeps the operator's text

    // One euro is 1936.27 lire, rounded to 1936, and the combined total follows.
    model.Type("CostoE1", "1");
    EXPECT_EQ(model.CostoL1, "1936");
    EXPECT_EQ(model.CostoCompL, "   1936");
}

TEST(CostSettingsTest, TextThatIsNotANumberLeavesTheOtherCurrencyAndCountsAsNothing)
{
    CostSettingsModel model;
    model.Type("NPers2", "3");
    model.Type("CostoL2", "20000");
    // 20000 / 1936.27 = 10.329, shown as 10.33.
    ASSERT_EQ(model.CostoE2, "10.33");

    model.Type("CostoL2", "20000.5");  // not whole lire: the euro stay
    EXPECT_EQ(model.CostoE2, "10.33");
    model.Type("CostoE2", "dieci");
    EXPECT_EQ(model.CostoL2, "20000.5");
    EXPECT_EQ(model.CostoE2, "dieci");

    // A cleared cost no longer counts in the totals.
    model.Type("CostoL2", "");
    EXPECT_EQ(model.CostoE2, "dieci");
    EXPECT_EQ(model.CostoCompL, "      0");
    // A person count that is no number counts as zero, so the 20000 lire typed next add nothing.
    model.Type("NPers2", "tre");
    model.Type("CostoL2", "20000");
    EXPECT_EQ(model.CostoCompL, "      0");

    // The combined total is derived, so Type refuses it.
    EXPECT_FALSE(model.Type("CostoCompL", "5"));
}

TEST(CostSettingsTest, AllEmptyGivesZeroTotalsAndNoCostLine)
{
    CostSettingsModel model;
    ProductionMeasure measure;
    // The measure starts out showing a cost, so the test proves that empty settings clear it.
    measure.RunningCost = 1400;
    measure.CostShown = true;
    CostsInUse costs;
    ApplyStoredCostSettings(Stored("", "", "", "", "", ""), model, measure, costs);
    EXPECT_EQ(model.CostoCompL, "      0");
    EXPECT_EQ(model.CostoCompE, "0.000");
    EXPECT_EQ(model.CostoMinutoL, "      0");
    EXPECT_EQ(model.CostoMinutoE, "0.000");
    EXPECT_EQ(measure.CostPerMinute, 0);
    EXPECT_EQ(measure.RunningCost, 0);
    EXPECT_FALSE(measure.CostShown);
}

TEST(CostSettingsTest, SaveAppliesStoresAndRefreshes)
{
    const TempFolder folder;
    CostSettingsModel model;
    ProductionMeasure measure;
    CostsInUse costs;
    // With no settings file in the folder, the loaded settings are zero-filled texts, as the model
    // then shows.
    ApplyStoredCostSettings(LoadCostSettings(folder.Path()), model, measure, costs);
    EXPECT_EQ(model.NPers1, "00");
    EXPECT_EQ(model.CostoL1, "000000");
    EXPECT_FALSE(measure.CostShown);

    ScriptedUi ui;
    ui.ViewScripts.push_back(TypeAndSave(
        {{"NPers1", "2"}, {"CostoL1", "30000"}, {"NPers2", "1"}, {"CostoL2", "24000"}}));
    int refreshes = 0;
    EXPECT_TRUE(
        EditCostSettings(ui, model, measure, costs, folder.Path(), [&refreshes] { ++refreshes; }));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(ui.Shown, (std::vector<std::string>{"VIEW Impostazione Costi"}));
    // Each category takes two characters of persons and six of lire, right-aligned: " 2", "
    // 30000", " 1", " 24000", "00", "000000" run together.
    EXPECT_EQ(folder.Read("q83.cst"), " 2 30000 1 2400000000000");
    EXPECT_EQ(measure.CostPerMinute, 1400);
    EXPECT_EQ(measure.RunningCost, 1400);
    EXPECT_TRUE(measure.CostShown);
    EXPECT_EQ(costs.Stored.Categories[1].Cost, "24000");
}

TEST(CostSettingsTest, ClosingWithoutSaveKeepsTheTypingButNotTheCosts)
{
    const TempFolder folder;
    CostSettingsModel model;
    ProductionMeasure measure;
    CostsInUse costs;
    ApplyStoredCostSettings(Stored(" 2", " 30000", "00", "000000", "00", "000000"), model, measure,
                            costs);
    ScriptedUi ui;
    ui.ViewScripts.push_back([](ModalView& view) {
        view.Type("CostoL1", "60000");
        return false;
    });
    int refreshes = 0;
    EXPECT_FALSE(
        EditCostSettings(ui, model, measure, costs, folder.Path(), [&refreshes] { ++refreshes; }));
    // The refresh still runs once, and the typing stays in the model. The measure keeps 2 × 30000
    // / 60 = 1000 per minute, and no file is written.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(model.CostoL1, "60000");
    EXPECT_EQ(measure.CostPerMinute, 1000);
    EXPECT_EQ(costs.HourlyCosts[0], 30000);
    EXPECT_FALSE(folder.Exists("q83.cst"));
}

TEST(CostSettingsTest, ValuesTooLongForTheFileAreRefusedAndNothingChanges)
{
    struct Case {
        const char* Component;
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"NPers2", "100",
         "ERROR Il campo N. Persone della Categoria 2 accetta al massimo 2 cifre (da 0 a 99): "
         "costi non salvati"},
        {"CostoL3", "1000000",
         "ERROR Il campo Costo Orario della Categoria 3 accetta al massimo 6 cifre (fino a "
         "999999 lire): costi non salvati"},
    };
    // Each case starts from a fresh folder and model, so one refusal cannot affect the next.
    for (const Case& test : cases) {
        const TempFolder folder;
        CostSettingsModel model;
        ProductionMeasure measure;
        CostsInUse costs;
        ApplyStoredCostSettings(Stored(" 2", " 30000", " 1", " 24000", " 1", " 10000"), model,
                                measure, costs);
        ScriptedUi ui;
        ui.ViewScripts.push_back(TypeAndSave({{test.Component, test.Text}}));
        int refreshes = 0;
        EXPECT_FALSE(EditCostSettings(ui, model, measure, costs, folder.Path(),
                                      [&refreshes] { ++refreshes; }));
        EXPECT_EQ(ui.Shown.back(), test.Message);
        EXPECT_EQ(refreshes, 1);
        // The measure keeps the stored settings: (2 × 30000 + 24000 + 10000) / 60 = 1566.67,
        // rounded to 1567.
        EXPECT_EQ(measure.RunningCost, 1567);
        EXPECT_FALSE(folder.Exists("q83.cst"));
    }
}

TEST(CostSettingsTest, BlanksAroundAValueNeverShiftTheFile)
{
    const TempFolder folder;
    CostSettingsModel model;
    ProductionMeasure measure;
    CostsInUse costs;
    ScriptedUi ui;
    ui.ViewScripts.push_back(TypeAndSave({{"NPers1", " 3 "}, {"CostoL1", " 25000  "}}));
    EXPECT_TRUE(EditCostSettings(ui, model, measure, costs, folder.Path(), {}));
    // Blanks around the typed values are trimmed before padding, giving " 3" and " 25000".
    // Categories 2 and 3 were never filled, so each writes eight blanks.
    EXPECT_EQ(folder.Read("q83.cst"), " 3 25000" + std::string(16, ' '));
}

}  // namespace
}  // namespace ortavel
