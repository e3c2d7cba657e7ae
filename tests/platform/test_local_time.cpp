/*
 * Tests the date helpers: Italian day/month/year and hour formatting, a short-date parser that
 * rejects days not in the calendar, and a minute count from 30 December 1899 that
 * DateTimeFromMinutes turns back into the same date and second.
 */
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
    // Two days from 30 December 1899 to 1 January 1900, plus 30 minutes.
    EXPECT_DOUBLE_EQ(MinutesSinceEpoch({1900, 1, 1, 0, 30, 0}), 2 * 1440.0 + 30);
    // 25569 days up to 1 January 1970, plus one hour.
    EXPECT_DOUBLE_EQ(MinutesSinceEpoch({1970, 1, 1, 1, 0, 0}), 25569 * 1440.0 + 60);
}

TEST(LocalTime, AShortDateIsReadOnlyWhenItIsADayOfTheCalendar)
{
    EXPECT_EQ(SortableDateTime(*ParseShortDate("29/02/2024")), "2024-02-29 00:00:00");
    // One-digit day and month are accepted, but the list below shows a two-digit year is not.
    EXPECT_EQ(SortableDateTime(*ParseShortDate("1/3/2026")), "2026-03-01 00:00:00");
    for (const char* wrong : {"29/02/2026", "31/04/2026", "00/01/2026", "12/13/2026", "1/1/26",
                              "01/01/2026x", "oggi", ""}) {
        EXPECT_FALSE(ParseShortDate(wrong)) << wrong;
    }
}

// The lot database keeps a lot's start as a date: the count read back gives the same second,
// across month, leap-day and year ends.
TEST(LocalTime, MinutesGoBackToTheDateTheyCount)
{
    for (const LocalDateTime when : {LocalDateTime{1899, 12, 30, 0, 0, 0},
                                     LocalDateTime{2024, 2, 29, 23, 59, 59},
                                     LocalDateTime{2026, 12, 31, 12, 0, 1},
                                     LocalDateTime{2027, 3, 1, 0, 0, 0}}) {
        // Comparing the sortable strings makes a one-second error in the floating-point count
        // show.
        EXPECT_EQ(SortableDateTime(DateTimeFromMinutes(MinutesSinceEpoch(when))),
                  SortableDateTime(when));
    }
    EXPECT_EQ(SortableDateTime({2026, 3, 7, 9, 5, 2}), "2026-03-07 09:05:02");
}

}  // namespace
}  // namespace ortavel
