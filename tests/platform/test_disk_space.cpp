/*
 * Checks AlmostFull's two thresholds, under 500 MiB free or under one percent of the total, and
 * that DiskSpaceOf answers for the temporary folder but not for a missing path.
 */
#include "platform/disk_space.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ortavel {
namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;

TEST(DiskSpaceTest, AlmostFullUnderFiveHundredMegabytesOrOnePercent)
{
    struct Case {
        std::uint64_t available;
        std::uint64_t total;
        bool almostFull;
    } const cases[] = {
        {499 * kMegabyte, 2000 * kMegabyte, true},
        {500 * kMegabyte, 2000 * kMegabyte, false},
        {900 * kMegabyte, 100000 * kMegabyte, true},    // under 1 %
        {1000 * kMegabyte, 100000 * kMegabyte, false},  // 1 %
    };
    // Either rule alone is enough: 900 MiB free of 100000 MiB is over 500 MiB but under one
    // percent.
    for (const Case& c : cases) {
        EXPECT_EQ(AlmostFull({c.available, c.total}), c.almostFull) << c.available / kMegabyte;
    }
    EXPECT_TRUE(DiskSpaceOf(std::filesystem::temp_directory_path()));
    EXPECT_FALSE(DiskSpaceOf("/nessuna/cartella/così"));
}

}  // namespace
}  // namespace ortavel
