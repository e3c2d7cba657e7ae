/*
 * Tests the main menu's path lookup, its reachability rule and accelerator stripping. FindMenuItem
 * turns a slash-separated caption path into a MenuItem, or nullopt when no item matches. The
 * round-trip test ties FindMenuItem to MenuPath for every entry of MainMenuItems, and the table
 * checks letter case, accelerator marks, partial captions and empty segments.
 */
#include "operator/main_menu.h"

#include <gtest/gtest.h>

namespace ortavel {
namespace {

TEST(MainMenu, EveryItemIsFoundByItsOwnPath)
{
    for (const MenuItemSpec& entry : MainMenuItems()) {
        // Each item's own path must lead back to that same item, so two entries sharing a path, or
        // a path FindMenuItem cannot read, fail here; the path is streamed so the failing entry is
        // named.
        EXPECT_EQ(FindMenuItem(MenuPath(entry.Item)), entry.Item) << MenuPath(entry.Item);
    }
}

struct PathCase {
    const char* path;
    std::optional<MenuItem> item;
};

class MenuPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(MenuPaths, MatchWholeCaptionsWithOrWithoutAccelerators)
{
    EXPECT_EQ(FindMenuItem(GetParam().path), GetParam().item) << GetParam().path;
}

// "Lavorazione/Modifica" is only the start of a caption, so captions must match whole;
// "bolle/stampa" shows case is ignored; "Bolle/" ends in an empty caption and finds nothing, while
// "Bolle" alone names the menu.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuPaths,
    ::testing::Values(
        PathCase{"&Fine/&Fine", MenuItem::FineFine}, PathCase{"Fine/Fine", MenuItem::FineFine},
        PathCase{"bolle/stampa", MenuItem::BolleStampa},
        PathCase{"Lavorazione/&Modifica P/U", MenuItem::LavorazioneModificaPU},
        PathCase{"Lavorazione/Modifica", std::nullopt},
        PathCase{"Servizio/Assistenza Peso/Reset Centralina",
                 MenuItem::AssistenzaPesoResetCentralina},
        PathCase{"Servizio/Installazione/Programma", MenuItem::InstallazioneProgramma},
        PathCase{"Lavorazione/Programma Contabile", MenuItem::LavorazioneProgrammaContabile},
        PathCase{"Bolle", MenuItem::Bolle}, PathCase{"Bolle/", std::nullopt},
        PathCase{"Bolle/Inesistente", std::nullopt}, PathCase{"", std::nullopt}));

TEST(MainMenu, AnEntryIsReachableOnlyWhenEveryMenuAboveIsEnabled)
{
    MenuModel menu;
    EXPECT_TRUE(menu.Reachable(MenuItem::AssistenzaPesoCalibrazione));
    // Disallowing the parent menu hides its child, while InstallazioneCalibratrice, under a
    // different menu, stays reachable.
    menu.SetAllowed(MenuItem::AssistenzaPeso, false);
    EXPECT_FALSE(menu.Reachable(MenuItem::AssistenzaPesoCalibrazione));
    EXPECT_TRUE(menu.Reachable(MenuItem::InstallazioneCalibratrice));
}

TEST(MainMenu, AcceleratorMarksAreDropped)
{
    EXPECT_EQ(WithoutAccelerator("Co&ntrollo CE&LLE"), "Controllo CELLE");
    // A doubled ampersand stands for a literal one, so it becomes a single "&" instead of being
    // dropped.
    EXPECT_EQ(WithoutAccelerator("A && B"), "A & B");
}

}  // namespace
}  // namespace ortavel
