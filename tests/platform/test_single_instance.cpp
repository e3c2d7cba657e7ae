/*
 * Checks SingleInstanceLock: a second lock on the same file is refused while the first lives and
 * succeeds once the first is destroyed, and a lock file that cannot be created is refused.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace ortavel {
namespace {

TEST(SingleInstance, ASecondHolderIsRefusedUntilTheFirstLetsGo)
{
    testing::TempFolder folder;
    const auto lockFile = folder / "ortavel.lock";
    auto first = std::make_unique<SingleInstanceLock>();
    ASSERT_TRUE(first->TryAcquire(lockFile));

    SingleInstanceLock second;
    EXPECT_FALSE(second.TryAcquire(lockFile));
    EXPECT_FALSE(second.Held());

    // Destroying the first holder releases the lock without any explicit unlock call.
    first.reset();
    EXPECT_TRUE(second.TryAcquire(lockFile));
}

TEST(SingleInstance, AnUnusableLockFileRefuses)
{
    testing::TempFolder folder;
    SingleInstanceLock lock;
    EXPECT_FALSE(lock.TryAcquire(folder / "missing-folder" / "ortavel.lock"));
}

}  // namespace
}  // namespace ortavel
