/*
 * Turns remote text into numbers along one route: trim, set aside a sign or currency mark, then
 * std::from_chars, which ignores the locale. A parse succeeds only when the whole remaining text
 * was consumed, and the caller's value is written only on success, so a default put there
 * beforehand survives bad input.
 */
#include "services/text/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace Halvane::Text {

namespace {
constexpr std::string_view kCurrency = "\xC2\xA4";  // ¤, the invariant currency sign
constexpr std::string_view kBlanks = " \t\r\n\v\f";

template <class T>
bool ParseWhole(std::string_view text, T& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  T v{};
  // from_chars takes no leading plus, which is why one is stripped first; a number too large for T
  // comes back as an error in ec.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = v;
  return true;
}
}  // namespace

std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool ParseInt(std::string_view text, int32_t& value) {
  return ParseWhole(text, value);
}
bool ParseInt(std::string_view text, int64_t& value) {
  return ParseWhole(text, value);
}

bool ParseInvariantNumber(std::string_view text, double& value) {
  text = Trim(text);
  if (text.starts_with(kCurrency)) {
    text = Trim(text.substr(kCurrency.size()));
  } else if (text.ends_with(kCurrency)) {
    text = Trim(text.substr(0, text.size() - kCurrency.size()));
  }
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Only digits, the point and an exponent: no "inf", "nan" or hexadecimal forms.
  if (text.empty() ||
      !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.')) {
    return false;
  }
  double v = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  // For "1,5" parsing stops at the comma, so end falls short and the text is refused; "1e999" is
  // refused as out of range.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  value = negative ? -v : v;
  return true;
}

}  // namespace Halvane::Text
