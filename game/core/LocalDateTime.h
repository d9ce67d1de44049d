// A calendar date and time of day on the device's local clock, with the one text form the
// save file uses for it (ISO 8601 without zone, "0001-01-01T00:00:00").
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Local wall-clock time to the second. Arithmetic works on the calendar fields as written,
/// so a difference is the plain elapsed time between two wall-clock readings (no zone or
/// daylight-saving offset takes part, as the daily-reward countdown expects).
struct LocalDateTime {
  int year = 1;    // 1 .. 9999
  int month = 1;   // 1 .. 12
  int day = 1;     // 1 .. days of the month
  int hour = 0;    // 0 .. 23
  int minute = 0;  // 0 .. 59
  int second = 0;  // 0 .. 59

  /// The smallest representable value: 1 January of year 1, 00:00:00.
  static LocalDateTime MinValue() { return {}; }
  /// The device's current local time (or the replacement clock's).
  static LocalDateTime Now();
  /// Replaces the device clock that Now() reads (tests run the daily rewards on a clock of
  /// their own); an empty function brings the device clock back.
  static void SetClock(std::function<LocalDateTime()> clock);
  /// Local time of a system-clock instant.
  static LocalDateTime FromSystemTime(std::chrono::system_clock::time_point t);

  /// "YYYY-MM-DDTHH:MM:SS", always 19 characters.
  std::string ToText() const;
  /// Reads the text form back. Accepts the 19-character form, optionally followed by a
  /// fraction of a second (".fff", dropped); anything else, or a field out of range, is
  /// nothing.
  static std::optional<LocalDateTime> Parse(std::string_view text);

  /// Seconds since 0001-01-01T00:00:00 of this wall-clock reading.
  int64_t SecondsSinceMin() const;
  static LocalDateTime FromSecondsSinceMin(int64_t seconds);
  LocalDateTime AddSeconds(int64_t seconds) const { return FromSecondsSinceMin(SecondsSinceMin() + seconds); }
  /// this − other, in seconds.
  int64_t SecondsSince(const LocalDateTime& other) const { return SecondsSinceMin() - other.SecondsSinceMin(); }

  bool IsValid() const;
  auto operator<=>(const LocalDateTime&) const = default;
};

}  // namespace game
