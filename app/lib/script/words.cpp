#include "app/lib/script/words.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace kl::script {

namespace {
bool Blank(char c) {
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
    if (line[i] == '#' && (words.empty() || i + 1 == line.size() || Blank(line[i + 1]))) break;
    std::string word;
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

std::string FormatNumber(double value) {
  if (std::fabs(value) < 1e-9) value = 0;
  std::ostringstream out;
  out.precision(6);
  out << value;
  return out.str();
}

std::optional<int> ParseInt(std::string_view word) {
  int value = 0;
  if (!word.empty() && word[0] == '+') word.remove_prefix(1);
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || word.empty()) return std::nullopt;
  return value;
}

std::optional<double> ParseNumber(std::string_view word) {
  double value = 0;
  if (!word.empty() && word[0] == '+') word.remove_prefix(1);
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || word.empty()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> ParseDurationSeconds(std::string_view word) {
  struct Unit {
    std::string_view suffix;
    double seconds;
  };
  // "ms" before "s", so "250ms" is not read as "250m" and an "s".
  static constexpr Unit kUnits[] = {{"ms", 0.001}, {"d", 86400}, {"h", 3600}, {"m", 60}, {"s", 1}};
  for (const Unit& u : kUnits) {
    if (word.size() <= u.suffix.size() || !word.ends_with(u.suffix)) continue;
    std::optional<double> n = ParseNumber(word.substr(0, word.size() - u.suffix.size()));
    if (!n) return std::nullopt;
    return *n * u.seconds;
  }
  return std::nullopt;
}

std::optional<std::chrono::system_clock::time_point> ParseUtc(std::string_view word) {
  using namespace std::chrono;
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
  if (!y || !mo || !d || word.size() < 10 || word[4] != '-' || word[7] != '-') return std::nullopt;
  year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
  if (!date.ok()) return std::nullopt;
  system_clock::time_point t = sys_days{date};
  if (word.size() == 10) return t;

  auto h = digits(11, 2), mi = digits(14, 2), s = digits(17, 2);
  if (word[10] != 'T' || !h || !mi || !s || word[13] != ':' || word[16] != ':' || *h > 23 ||
      *mi > 59 || *s > 60) {
    return std::nullopt;
  }
  t += hours{*h} + minutes{*mi} + seconds{*s};
  size_t at = 19;
  if (at < word.size() && word[at] == '.') {
    size_t start = ++at;
    while (at < word.size() && word[at] >= '0' && word[at] <= '9')
      ++at;
    if (at == start) return std::nullopt;
    std::optional<double> fraction =
        ParseNumber("0." + std::string(word.substr(start, at - start)));
    t += duration_cast<system_clock::duration>(duration<double>(*fraction));
  }
  std::string_view zone = word.substr(at);
  if (zone == "Z") return t;
  if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::nullopt;
  auto oh = digits(at + 1, 2), om = digits(at + 4, 2);
  if (!oh || !om || *oh > 23 || *om > 59) return std::nullopt;
  auto offset = hours{*oh} + minutes{*om};
  return zone[0] == '+' ? t - offset : t + offset;
}

}  // namespace kl::script
