// The date-and-time text of the daily-reward record.
#include <gtest/gtest.h>

#include "game/core/LocalDateTime.h"

namespace game::test {
namespace {

// Year one is the zero of the scale: the earliest date maps to 0 seconds and prints with its year
// padded to four digits.
TEST(LocalDateTime, MinimumDateIsYearOneAndReadsBack) {
  EXPECT_EQ(LocalDateTime::MinValue().ToText(), "0001-01-01T00:00:00");
  auto back = LocalDateTime::Parse("0001-01-01T00:00:00");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, LocalDateTime::MinValue());
  EXPECT_EQ(back->SecondsSinceMin(), 0);
}

TEST(LocalDateTime, TextRoundTripsAndIgnoresAFractionOfASecond) {
  // The samples sit on edges: 29 February of a leap year, the last second of year 9999, and a date
  // whose month, day and seconds need a leading zero.
  for (const char* text : {"2026-12-23T12:57:12", "2024-02-29T23:59:59", "9999-12-31T23:59:59", "1999-01-09T00:00:01"}) {
    auto t = LocalDateTime::Parse(text);
    ASSERT_TRUE(t) << text;
    EXPECT_EQ(t->ToText(), text);
    EXPECT_EQ(LocalDateTime::FromSecondsSinceMin(t->SecondsSinceMin()), *t) << text;
  }
  // The fraction is cut and not rounded, since .734 would otherwise turn 12 into 13 seconds.
  EXPECT_EQ(LocalDateTime::Parse("2026-12-23T12:57:12.734")->ToText(), "2026-12-23T12:57:12");
}

TEST(LocalDateTime, MalformedOrImpossibleTextsReadAsNothing) {
  // The last date part of 2023-02-29 fails because 2023 has no leap day, and hour 24 and minute 60
  // are each one past their range. A point must be followed by digits, and a sign cannot stand in
  // for a digit of the year.
  for (const char* text : {"", "yesterday", "2026-12-23", "2026-12-23 12:57:12", "2026-13-01T00:00:00",
                           "2023-02-29T00:00:00", "2026-12-23T24:00:00", "2026-12-23T12:60:00", "0000-01-01T00:00:00",
                           "2026-12-23T12:57:12Z", "2026-12-23T12:57:12.", "+026-12-23T12:57:12",
                           "12/23/2026 12:57:12 PM"})
    EXPECT_FALSE(LocalDateTime::Parse(text)) << text;
}

TEST(LocalDateTime, DifferencesAreElapsedWallClockTime) {
  auto a = *LocalDateTime::Parse("2024-02-28T12:00:00");
  auto b = *LocalDateTime::Parse("2024-03-01T11:59:59");
  EXPECT_EQ(b.SecondsSince(a), 2 * 86400 - 1);  // 2024 is a leap year
  EXPECT_EQ(a.AddSeconds(86400).ToText(), "2024-02-29T12:00:00");
  // 2000 years of 365 days are 730000, and the leap days among them are 500 - 20 + 5 = 485.
  EXPECT_EQ((*LocalDateTime::Parse("2001-01-01T00:00:00")).SecondsSince(LocalDateTime::MinValue()) / 86400, 730485);
  EXPECT_LT(LocalDateTime::MinValue(), a);
}

TEST(LocalDateTime, NowIsAValidReadingOfTheLocalClock) {
  LocalDateTime now = LocalDateTime::Now();
  EXPECT_TRUE(now.IsValid());
  EXPECT_GE(now.year, 2024);
  EXPECT_EQ(LocalDateTime::Parse(now.ToText()), now);
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  // Months count from 0 here, so 6 is July.
  tm.tm_mon = 6;
  tm.tm_mday = 4;
  tm.tm_hour = 15;
  tm.tm_min = 30;
  // A negative value lets mktime work out whether daylight saving applies, so the local clock
  // reads 15:30 in whatever zone the test runs.
  tm.tm_isdst = -1;
  auto t = std::chrono::system_clock::from_time_t(std::mktime(&tm));
  EXPECT_EQ(LocalDateTime::FromSystemTime(t).ToText(), "2026-07-04T15:30:00");
}

}  // namespace
}  // namespace game::test
