/*
 * Converts between calendar fields, text and a count of seconds since 0001-01-01. Differences and
 * additions go through a day number: DaysFromCivil and CivilFromDays are inverses, and kMinDays
 * shifts their 1970 origin to year 1. The current time comes from the device's local clock or a
 * replacement clock. Text is accepted only after both its shape and its field ranges are checked.
 */
#include "game/core/LocalDateTime.h"

#include <cstdio>
#include <ctime>

namespace game {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, since it indexes the table unchecked.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so the leap day falls last: 29 February 2024 becomes year 2023, doy
  // 365.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted by 399 first to round down and
  // keep yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365; an input of 0 gives doe 135080, yoe 369, doy
  // 306 and mp 10, which is 1 January 1970.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

const int64_t kMinDays = DaysFromCivil(1, 1, 1);

bool ReadDigits(std::string_view s, size_t pos, size_t count, int& out) {
  if (pos + count > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

namespace {
std::function<LocalDateTime()>& ReplacementClock() {
  static std::function<LocalDateTime()> clock;
  return clock;
}
}  // namespace

LocalDateTime LocalDateTime::Now() {
  // An empty function tests false, which is how SetClock hands Now() back to the device clock.
  if (const auto& clock = ReplacementClock()) return clock();
  return FromSystemTime(std::chrono::system_clock::now());
}

void LocalDateTime::SetClock(std::function<LocalDateTime()> clock) { ReplacementClock() = std::move(clock); }

LocalDateTime LocalDateTime::FromSystemTime(std::chrono::system_clock::time_point t) {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  LocalDateTime r;
  r.year = tm.tm_year + 1900;
  r.month = tm.tm_mon + 1;
  r.day = tm.tm_mday;
  r.hour = tm.tm_hour;
  r.minute = tm.tm_min;
  r.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
  return r;
}

std::string LocalDateTime::ToText() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view s) {
  LocalDateTime r;
  // Checked first because the separators below are indexed directly.
  if (s.size() < 19) return std::nullopt;
  if (!ReadDigits(s, 0, 4, r.year) || s[4] != '-' || !ReadDigits(s, 5, 2, r.month) || s[7] != '-' ||
      !ReadDigits(s, 8, 2, r.day) || s[10] != 'T' || !ReadDigits(s, 11, 2, r.hour) || s[13] != ':' ||
      !ReadDigits(s, 14, 2, r.minute) || s[16] != ':' || !ReadDigits(s, 17, 2, r.second))
    return std::nullopt;
  if (s.size() > 19) {
    if (s[19] != '.' || s.size() == 20) return std::nullopt;
    for (size_t i = 20; i < s.size(); ++i)
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
  }
  // Digits alone would let 2024-02-30 through; the calendar check rejects it.
  if (!r.IsValid()) return std::nullopt;
  return r;
}

bool LocalDateTime::IsValid() const {
  // The month is tested before DaysInMonth is called, so the table lookup stays in range.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
         second >= 0 && second <= 59;
}

int64_t LocalDateTime::SecondsSinceMin() const {
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kMinDays;
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSecondsSinceMin(int64_t seconds) {
  // Anything before the minimum becomes the minimum. As an example, 90061 seconds splits into 1
  // day and a rest of 3661, giving 0001-01-02T01:01:01.
  if (seconds < 0) seconds = 0;
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  LocalDateTime r;
  CivilFromDays(days + kMinDays, r.year, r.month, r.day);
  r.hour = static_cast<int>(rest / 3600);
  r.minute = static_cast<int>(rest / 60 % 60);
  r.second = static_cast<int>(rest % 60);
  return r;
}

}  // namespace game
