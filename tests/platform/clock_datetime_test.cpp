// Calendar arithmetic of the local date and time.

#include <gtest/gtest.h>

#include "platform/system/clock.h"

namespace tav::sys {
namespace {

// Dates before 1970 have negative milliseconds, so the way back must round the day down, not
// toward zero. 1969-12-31 23:59:59.001 is -999: day -1 plus 86,399,001 milliseconds.
TEST(DateTimeCalendar, WeekdaysAndMillisecondsRoundTrip) {
    struct Case {
        DateTime t;
        int weekday;
    };
    for (auto c : std::vector<Case>{{{1970, 1, 1}, 4},
                                    {{2026, 5, 15, 23, 59, 59, 999}, 5},  // a Friday
                                    {{2000, 2, 29}, 2},
                                    {{2024, 12, 31, 12}, 2},
                                    {{1969, 12, 31, 23, 59, 59, 1}, 3},
                                    {{1900, 3, 1}, 4}}) {
        EXPECT_EQ(c.t.weekday(), c.weekday) << c.t.iso();
        EXPECT_EQ(DateTime::fromMillis(c.t.toMillis()), c.t) << c.t.iso();
    }
    EXPECT_EQ(DateTime({1970, 1, 2}).toMillis(), 86'400'000);
    EXPECT_EQ(DateTime({1969, 12, 31, 23, 59, 59, 999}).toMillis(), -1);
    EXPECT_EQ(weekdayName(DateTime{2026, 5, 15}.weekday()), std::string("Friday"));
    EXPECT_EQ(monthName(1), std::string("January"));
    // Months count from 1, so 13 is the first number above the range and gets no name.
    EXPECT_EQ(monthName(13), std::string(""));
}

TEST(DateTimeCalendar, PlusSecondsCrossesDaysMonthsAndLeapYears) {
    EXPECT_EQ(DateTime({2024, 2, 28, 23, 59, 30}).plusSeconds(45), DateTime({2024, 2, 29, 0, 0, 15}));
    EXPECT_EQ(DateTime({2025, 12, 31, 23, 0}).plusSeconds(3600), DateTime({2026, 1, 1, 0, 0}));
    // The argument takes fractions and negative values: -0.25 steps back 250 milliseconds, across
    // midnight into February, which has 28 days in 2026.
    EXPECT_EQ(DateTime({2026, 3, 1}).plusSeconds(-0.25), DateTime({2026, 2, 28, 23, 59, 59, 750}));
}

TEST(DateTimeCalendar, ParseAcceptsTheThreeFormsAndRefusesMalformedDates) {
    DateTime t;
    ASSERT_TRUE(DateTime::parse("2026-05-14 14:35", t));
    EXPECT_EQ(t, DateTime({2026, 5, 14, 14, 35}));
    ASSERT_TRUE(DateTime::parse("2026-05-14 14:35:07", t));
    EXPECT_EQ(t.iso(), "2026-05-14 14:35:07");
    ASSERT_TRUE(DateTime::parse("2024-02-29", t));
    // The same t still held 14:35:07 from the parse before, so this also checks that a date alone
    // resets the time to midnight.
    EXPECT_EQ(t, DateTime({2024, 2, 29}));
    // Each text breaks one rule: digits missing, a day or month the calendar lacks, hour 24,
    // minute 60, a colon without seconds, a missing colon, or a valid date with a character left
    // over.
    for (auto bad : {"", "2026-5-14", "2026-02-30", "2025-02-29", "2026-13-01", "2026-05-14 24:00",
                     "2026-05-14 14:60", "2026-05-14 14:35:", "2026-05-14 1435", "2026-05-14x"})
        EXPECT_FALSE(DateTime::parse(bad, t)) << bad;
}

// The real clock has no fixed answer, so only ranges are checked. A machine set to a year before
// 2024 fails this test.
TEST(DateTimeCalendar, SystemClockGivesAPlausibleLocalTime) {
    DateTime now = SystemClock().now();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_LT(now.millisecond, 1000);
}

}  // namespace
}  // namespace tav::sys
