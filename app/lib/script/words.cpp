/*
 * Turns script text into words, numbers, durations and dates, and turns words and numbers back
 * into text for messages. The parsers accept a word only as a whole and answer nullopt otherwise.
 * Floats, durations and fractions of a second go through ParseNumber and so share its rules. Date
 * arithmetic is done in whole seconds, and Holds must approve the result before it is converted to
 * the clock's finer unit, where it could overflow. Nothing is kept between calls.
 */
#include "app/lib/script/words.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace kl::script {

namespace {
bool Blank(char c) {
  // Counting '\r' as a blank keeps Windows line endings out of the last word.
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

bool SplitWords(std::string_view line, Words& words, std::string& error) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (Blank(line[i])) {
      ++i;
      continue;
    }
    // The length test has to come before the look at the next character. A '#' inside quotes never
    // gets here as the first character, since the quote does.
    if (line[i] == '#' && (words.empty() || i + 1 == line.size() || Blank(line[i + 1]))) break;
    std::string word;
    // A quote counts only at the start of a word: a"b c" gives the words a"b and c". An empty pair
    // of quotes gives an empty word.
    if (line[i] == '"') {
      size_t start = i++;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
        word += c;
      }
      if (!closed) {
        error = "the quote at column " + std::to_string(start + 1) + " is not closed";
        return false;
      }
    } else {
      while (i < line.size() && !Blank(line[i]))
        word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return true;
}

std::string JoinWords(const Words& words, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < words.size() && i < to; ++i) {
    const std::string& w = words[i];
    // An empty word must be quoted or it would vanish from the line. Backslashes in an unquoted
    // word are not doubled, because SplitWords takes them literally there.
    bool quote = w.empty() || w.find_first_of(" \t\"") != std::string::npos;
    if (!out.empty()) out += ' ';
    if (!quote) {
      out += w;
      continue;
    }
    out += '"';
    for (char c : w) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out;
}

std::string CutLongWords(std::string_view message) {
  constexpr size_t kLongest = 80;
  std::string out;
  size_t i = 0;
  while (i < message.size()) {
    const size_t start = i;
    while (i < message.size() && !Blank(message[i]))
      ++i;
    std::string_view word = message.substr(start, i - start);
    if (word.size() > kLongest) {
      // word[cut] is the first byte left out; if it continues a character, the cut lies inside
      // that character. With a three-byte character at bytes 79 to 81, `cut` goes from 80 to 79
      // and the character is dropped whole.
      size_t cut = kLongest;
      // Back up over continuation bytes so no character is split.
      while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
        --cut;
      out.append(word.substr(0, cut)).append("\u2026");
    } else {
      out.append(word);
    }
    // Blanks are copied unchanged, so line breaks and spacing survive.
    while (i < message.size() && Blank(message[i]))
      out += message[i++];
  }
  return out;
}

std::string FormatNumber(double value) {
  // Also turns negative zero into 0, which would otherwise print as "-0".
  if (std::fabs(value) < 1e-9) value = 0;
  std::ostringstream out;
  out.precision(6);
  out << value;
  return out.str();
}

std::optional<int> ParseInt(std::string_view word) {
  int value = 0;
  // from_chars does not accept a leading '+', so it is removed first.
  if (!word.empty() && word[0] == '+') word.remove_prefix(1);
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The end test refuses trailing characters, as in "3x" or "1.5". A value beyond an int sets `ec`
  // and is refused too.
  if (ec != std::errc() || end != word.data() + word.size() || word.empty()) return std::nullopt;
  return value;
}

std::optional<double> ParseNumber(std::string_view word) {
  double value = 0;
  if (!word.empty() && word[0] == '+') word.remove_prefix(1);
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || word.empty()) return std::nullopt;
  // from_chars reads "inf" and "nan" as numbers, so they are refused here.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view word) {
  std::optional<double> value = ParseNumber(word);
  // The range is tested before the cast, because converting a double outside a float's range is
  // undefined.
  if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*value);
}

std::optional<double> ParseDurationSeconds(std::string_view word) {
  struct Unit {
    std::string_view suffix;
    double seconds;
  };
  // "ms" before "s", so "250ms" is not read as "250m" and an "s".
  static constexpr Unit kUnits[] = {{"ms", 0.001}, {"d", 86400}, {"h", 3600}, {"m", 60}, {"s", 1}};
  for (const Unit& u : kUnits) {
    // At least one character must precede the suffix, so "s" alone is no duration. The first
    // suffix that fits decides: "-30m" gives -30 * 60 = -1800.
    if (word.size() <= u.suffix.size() || !word.ends_with(u.suffix)) continue;
    std::optional<double> n = ParseNumber(word.substr(0, word.size() - u.suffix.size()));
    if (!n) return std::nullopt;
    return *n * u.seconds;
  }
  return std::nullopt;
}

namespace {
// Whole seconds since 1970 that the device clock holds, keeping two seconds spare for fractions.
bool Holds(std::chrono::sys_seconds t) {
  using namespace std::chrono;
  const auto lowest = ceil<seconds>(system_clock::time_point::min()) + seconds{2};
  const auto highest = floor<seconds>(system_clock::time_point::max()) - seconds{2};
  // The comparison is made in whole seconds, since converting `t` to the clock's unit first could
  // overflow before the test.
  return t.time_since_epoch() >= lowest.time_since_epoch() &&
         t.time_since_epoch() <= highest.time_since_epoch();
}
}  // namespace

std::optional<std::chrono::system_clock::time_point> ParseUtc(std::string_view word) {
  using namespace std::chrono;
  // Reads exactly `n` digits at a fixed position, and gives nullopt if the word is too short or
  // holds anything else there.
  auto digits = [&](size_t at, size_t n) -> std::optional<int> {
    if (at + n > word.size()) return std::nullopt;
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (word[i] < '0' || word[i] > '9') return std::nullopt;
      v = v * 10 + (word[i] - '0');
    }
    return v;
  };
  auto y = digits(0, 4), mo = digits(5, 2), d = digits(8, 2);
  // The digit tests come first: once the day at 8 and 9 is read, positions 4 and 7 are known to
  // exist.
  if (!y || !mo || !d || word.size() < 10 || word[4] != '-' || word[7] != '-') return std::nullopt;
  year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
  // Refuses days the calendar lacks, such as 2023-02-29.
  if (!date.ok()) return std::nullopt;
  // Whole seconds first, in a type that holds any four-digit year; the fraction joins once the
  // time is known to fit the device clock.
  sys_seconds whole = sys_days{date};
  nanoseconds fraction{0};
  auto finish = [&]() -> std::optional<system_clock::time_point> {
    if (!Holds(whole)) return std::nullopt;
    return time_point_cast<system_clock::duration>(whole) +
           duration_cast<system_clock::duration>(fraction);
  };
  if (word.size() == 10) return finish();

  auto h = digits(11, 2), mi = digits(14, 2), s = digits(17, 2);
  // Second 60 is let through for leap seconds and carries over, so 23:59:60 becomes midnight of
  // the next day.
  if (word[10] != 'T' || !h || !mi || !s || word[13] != ':' || word[16] != ':' || *h > 23 ||
      *mi > 59 || *s > 60) {
    return std::nullopt;
  }
  whole += hours{*h} + minutes{*mi} + seconds{*s};
  size_t at = 19;
  if (at < word.size() && word[at] == '.') {
    size_t start = ++at;
    while (at < word.size() && word[at] >= '0' && word[at] <= '9')
      ++at;
    if (at == start) return std::nullopt;
    std::optional<double> part = ParseNumber("0." + std::string(word.substr(start, at - start)));
    fraction = duration_cast<nanoseconds>(duration<double>(*part));
  }
  std::string_view zone = word.substr(at);
  if (zone == "Z") return finish();
  // A time with neither "Z" nor an offset leaves `zone` empty and is refused here.
  if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::nullopt;
  auto oh = digits(at + 1, 2), om = digits(at + 4, 2);
  if (!oh || !om || *oh > 23 || *om > 59) return std::nullopt;
  auto offset = hours{*oh} + minutes{*om};
  // An offset says how far local time is ahead of UTC, so it is taken away: 12:00:00+02:00 is
  // 10:00:00 UTC.
  whole = zone[0] == '+' ? whole - offset : whole + offset;
  return finish();
}

std::optional<std::chrono::system_clock::time_point> ShiftUtc(
    std::chrono::system_clock::time_point t, double by) {
  using namespace std::chrono;
  // Written as a negated test so that NaN is refused as well.
  if (!(std::fabs(by) <= kMaxShiftSeconds)) return std::nullopt;
  // Floor, not truncation, keeps the remainder from being negative: -1.5 splits into -2 and +0.5.
  // This remainder and the part of `t` below a second together stay within the two seconds Holds
  // keeps spare.
  const double whole = std::floor(by);
  const sys_seconds base = floor<seconds>(t);
  const sys_seconds moved = base + seconds{static_cast<int64_t>(whole)};
  if (!Holds(moved)) return std::nullopt;
  return time_point_cast<system_clock::duration>(moved) + (t - base) +
         duration_cast<system_clock::duration>(duration<double>(by - whole));
}

}  // namespace kl::script
