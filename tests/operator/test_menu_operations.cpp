/*
 * Checks that MenuOperations runs the one action added for an item, does nothing for an item with
 * no action, and throws logic_error when a second action is added for the same item.
 */
#include "operator/menu_operations.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ortavel {
namespace {

TEST(MenuOperationsTest, RunsWhatServesAnEntryAndRefusesASecondServer)
{
    MenuOperations menus;
    int runs = 0;
    menus.Add(MenuItem::BolleNuova, [&runs] { ++runs; });

    EXPECT_TRUE(menus.Serves(MenuItem::BolleNuova));
    EXPECT_FALSE(menus.Serves(MenuItem::BolleModifica));
    menus.Run(MenuItem::BolleNuova);
    menus.Run(MenuItem::BolleModifica);  // nobody serves it: nothing happens
    EXPECT_EQ(runs, 1);
    EXPECT_THROW(menus.Add(MenuItem::BolleNuova, [] {}), std::logic_error);
}

}  // namespace
}  // namespace ortavel
