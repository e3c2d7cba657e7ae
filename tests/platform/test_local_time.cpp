#include "platform/local_time.h"

#include <gtest/gtest.h>

namespace ortavel {
namespace {

TEST(LocalTime, ItalianShortDateAndLongTime)
{
    const LocalDateTime when{2026, 3, 7, 9, 5, 2};
    EXPECT_EQ(ShortDate(when), "07/03/2026");
    EXPECT_EQ(LongTime(when), "09:05:02");
}

TEST(LocalTime, MinutesCountFromTheLastDayOf1899)
{
    EXPECT_DOUBLE_EQ(MinutesSinceEpoch({1899, 12, 30, 0, 0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(MinutesSinceEpoch({1900, 1, 1, 0, 30, 0}), 2 * 1440.0 + 30);
    EXPECT_DOUBLE_EQ(MinutesSinceEpoch({1970, 1, 1, 1, 0, 0}), 25569 * 1440.0 + 60);
}

}  // namespace
}  // namespace ortavel
