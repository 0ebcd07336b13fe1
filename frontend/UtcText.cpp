/*
 * Turns a clock moment into fixed-width UTC text and back. Format cuts the moment to a whole
 * second and prints its calendar fields. Parse goes the other way in a set order: shape, then
 * calendar and time of day, then the clock's range, and it converts only what passed all three.
 * Digits does no checking of its own, so it may run only after the shape test.
 */
#include "frontend/UtcText.h"

#include <cstdio>

namespace UtcText {

namespace {

constexpr std::string_view kPattern = "0000-00-00T00:00:00Z";

// The whole number written by the digits text[at .. at + count).
int Digits(std::string_view text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i)
    value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

std::string Format(kl::Time::UtcClock::time_point moment) {
  using namespace std::chrono;
  // floor goes toward the past where a plain cast goes toward zero: half a second before 1970
  // gives 1969-12-31T23:59:59Z, and `second - day` stays non-negative.
  auto second = floor<seconds>(moment);
  auto day = floor<days>(second);
  year_month_day date{day};
  hh_mm_ss time{second - day};
  char out[32];
  std::snprintf(out, sizeof out, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return out;
}

std::optional<kl::Time::UtcClock::time_point> Parse(std::string_view text) {
  using namespace std::chrono;
  if (text.size() != kPattern.size()) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    // A '0' in the pattern accepts any digit; any other pattern character must match exactly.
    if (kPattern[i] == '0' ? !digit : text[i] != kPattern[i]) return std::nullopt;
  }
  year_month_day date{year{Digits(text, 0, 4)}, month{static_cast<unsigned>(Digits(text, 5, 2))},
                      day{static_cast<unsigned>(Digits(text, 8, 2))}};
  int h = Digits(text, 11, 2), m = Digits(text, 14, 2), s = Digits(text, 17, 2);
  if (!date.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
  // The clock counts nanoseconds, which reach only from 1677 to 2262: a moment outside that
  // names no time the clock can hold.
  const sys_seconds moment = sys_days{date} + hours{h} + minutes{m} + seconds{s};
  // Both limits are rounded inward and compared in whole seconds, so year 9999 is refused before
  // anything is converted to the clock's finer unit, where it would overflow.
  if (moment < ceil<seconds>(kl::Time::UtcClock::time_point::min()) ||
      moment > floor<seconds>(kl::Time::UtcClock::time_point::max())) {
    return std::nullopt;
  }
  return time_point_cast<kl::Time::UtcClock::duration>(moment);
}

}  // namespace UtcText
