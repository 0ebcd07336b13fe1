/*
 * Parses JSON text into an nlohmann::json in a single forward pass, by recursive descent, and
 * reports only success or failure. The methods share the position at_, which moves past what each
 * accepts; there is no way back after a failure, so a false result ends the whole parse. The
 * output is then partly filled and must be discarded.
 */
#include "engine/scene/json_quick_parser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/scene/json_reader.h"

namespace kl::engine {

using nlohmann::json;

namespace {

class QuickParser {
 public:
  // The range is borrowed and need not end in a zero byte, which is why reads are preceded by a
  // check against end_.
  QuickParser(const char* at, const char* end) : at_(at), end_(end) {}

  bool Document(json& out) {
    // Skips a UTF-8 byte order mark. No JSON value starts with 0xEF, so an incomplete mark is
    // refused at once.
    if (at_ != end_ && static_cast<unsigned char>(*at_) == 0xEF) {
      if (end_ - at_ < 3 || std::string_view(at_, 3) != "\xEF\xBB\xBF") return false;
      at_ += 3;
    }
    if (!Value(out, 0)) return false;
    SkipSpace();
    // Anything but white space after the value is an error, as in "{} x".
    return at_ == end_;
  }

 private:
  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
      ++at_;
  }

  bool Take(char c) {
    SkipSpace();
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  bool Literal(std::string_view word) {
    if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
      return false;
    at_ += word.size();
    return true;
  }

  // `depth` lists and objects are open around the value.
  bool Value(json& out, int depth) {
    SkipSpace();
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        // The limit bounds the recursion and so the stack used. The outermost value has depth 0,
        // so exactly kMaxJsonDepth nested lists and objects are accepted.
        return depth < kMaxJsonDepth && Object(out, depth + 1);
      case '[':
        return depth < kMaxJsonDepth && List(out, depth + 1);
      case '"': {
        std::string text;
        if (!String(text)) return false;
        out = std::move(text);
        return true;
      }
      case 't':
        out = true;
        return Literal("true");
      case 'f':
        out = false;
        return Literal("false");
      case 'n':
        out = nullptr;
        return Literal("null");
      default:
        return Number(out);
    }
  }

  bool Object(json& out, int depth) {
    ++at_;
    out = json::object();
    auto& members = out.get_ref<json::object_t&>();
    if (Take('}')) return true;
    std::string key;
    do {
      SkipSpace();
      key.clear();
      if (!String(key) || !Take(':')) return false;
      // A repeated key parses into the same member, so the last one wins: {"a":1,"a":2} gives 2.
      // After a comma another key is required, which refuses a trailing comma.
      if (!Value(members[key], depth)) return false;
    } while (Take(','));
    return Take('}');
  }

  bool List(json& out, int depth) {
    ++at_;
    out = json::array();
    auto& items = out.get_ref<json::array_t&>();
    if (Take(']')) return true;
    do {
      items.emplace_back();
      // The reference from back() stays valid during the call, since nested values grow their own
      // lists and not this one.
      if (!Value(items.back(), depth)) return false;
    } while (Take(','));
    return Take(']');
  }

  // The text at `at_` from its opening quote; appends its characters to `out`.
  bool String(std::string& out) {
    if (at_ == end_ || *at_ != '"') return false;
    ++at_;
    for (;;) {
      // Plain ASCII is copied a run at a time; the loop stops at a quote, a backslash, a control
      // character or a byte of 0x80 and above.
      const char* run = at_;
      while (at_ != end_ && *at_ != '"' && *at_ != '\\' &&
             static_cast<unsigned char>(*at_) >= 0x20 && static_cast<unsigned char>(*at_) < 0x80)
        ++at_;
      out.append(run, at_);
      if (at_ == end_) return false;
      auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        ++at_;
        return true;
      }
      // A raw line break or tab inside a text is refused; it has to be escaped.
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!Escape(out)) return false;
      } else if (!MultiByte(out)) {
        return false;
      }
    }
  }

  // One character of two to four bytes, checked as the library's parser checks it.
  bool MultiByte(std::string& out) {
    auto c = static_cast<unsigned char>(*at_);
    int follow = 0;
    // The narrowed ranges refuse overlong forms (after 0xE0 and 0xF0), surrogates (after 0xED) and
    // values above U+10FFFF (after 0xF4). For example ED A0 80 would be U+D800 and fails, as A0
    // exceeds 9F.
    unsigned char low = 0x80, high = 0xBF;  // the range of the first following byte
    if (c >= 0xC2 && c <= 0xDF) {
      follow = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      follow = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      follow = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // The character needs follow + 1 bytes, the lead byte included.
    if (end_ - at_ <= follow) return false;
    for (int i = 1; i <= follow; ++i) {
      auto b = static_cast<unsigned char>(at_[i]);
      if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return false;
    }
    out.append(at_, at_ + follow + 1);
    at_ += follow + 1;
    return true;
  }

  bool Escape(std::string& out) {
    ++at_;
    if (at_ == end_) return false;
    char c = *at_++;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        return CodePoint(out);
      default:
        return false;
    }
  }

  bool Hex4(uint32_t& out) {
    if (end_ - at_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      char c = *at_++;
      uint32_t digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
      out = out * 16 + digit;
    }
    return true;
  }

  // "\u" and four hex digits (a pair of them for a character beyond the first plane), as UTF-8.
  bool CodePoint(std::string& out) {
    uint32_t cp = 0;
    if (!Hex4(cp)) return false;
    // A low surrogate cannot come first, and a high one must be followed directly by an escaped
    // low one.
    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      uint32_t second = 0;
      if (!Literal("\\u") || !Hex4(second) || second < 0xDC00 || second > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (second - 0xDC00);
    }
    auto put = [&out](uint32_t byte) { out += static_cast<char>(byte); };
    if (cp < 0x80) {
      put(cp);
    } else if (cp < 0x800) {
      put(0xC0 | (cp >> 6));
      put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      put(0xE0 | (cp >> 12));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    } else {
      put(0xF0 | (cp >> 18));
      put(0x80 | ((cp >> 12) & 0x3F));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    }
    return true;
  }

  bool Digits() {
    const char* start = at_;
    while (at_ != end_ && *at_ >= '0' && *at_ <= '9')
      ++at_;
    return at_ != start;
  }

  // A whole number is unsigned, or signed when it has a minus, and a double when it does not fit
  // 64 bits; a number with a fraction or an exponent is a double, refused when not finite.
  bool Number(json& out) {
    const char* start = at_;
    bool negative = at_ != end_ && *at_ == '-';
    if (negative) ++at_;
    if (at_ == end_) return false;
    // Nothing more is read after a leading zero, so in "01" the 1 is left over and fails in the
    // caller.
    if (*at_ == '0') {
      ++at_;
    } else if (!Digits()) {
      return false;
    }
    bool whole = true;
    if (at_ != end_ && *at_ == '.') {
      ++at_;
      if (!Digits()) return false;
      whole = false;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      ++at_;
      if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
      if (!Digits()) return false;
      whole = false;
    }
    if (whole && WholeNumber(start + (negative ? 1 : 0), negative, out)) return true;
    // Both give the nearest double; from_chars is the quicker, and strtod takes what it refuses
    // (a result too small or too large), as the library's parser does.
    double value = 0;
    if (auto [end, fault] = std::from_chars(start, at_, value);
        fault != std::errc() || end != at_) {
      value = std::strtod(std::string(start, at_).c_str(), nullptr);
    }
    // 1e400 arrives here as infinity and is refused, while 1e-400 has become zero or nearly so and
    // is kept.
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
  }

  // The digits from `digits` to `at_` as a 64-bit number; false when it does not fit.
  bool WholeNumber(const char* digits, bool negative, json& out) const {
    uint64_t magnitude = 0;
    for (const char* d = digits; d != at_; ++d) {
      auto digit = static_cast<uint64_t>(*d - '0');
      // Tests before multiplying, as unsigned overflow would wrap unnoticed. With
      // 1844674407370955161 read so far, a last digit 5 gives exactly UINT64_MAX and passes; 6
      // lowers the bound to 1844674407370955160 and fails.
      if (magnitude > (UINT64_MAX - digit) / 10) return false;
      magnitude = magnitude * 10 + digit;
    }
    if (!negative) {
      out = static_cast<json::number_unsigned_t>(magnitude);
      return true;
    }
    // The negative side reaches one further than the positive: a magnitude of 2^63 does not fit
    // the signed type, so INT64_MIN is given directly instead of by negating.
    constexpr uint64_t kMostNegative = uint64_t{1} << 63;
    if (magnitude > kMostNegative) return false;
    out = magnitude == kMostNegative ? INT64_MIN : -static_cast<json::number_integer_t>(magnitude);
    return true;
  }

  const char* at_;
  const char* end_;
};

}  // namespace

bool QuickParseJson(std::string_view text, json& out) {
  return QuickParser(text.data(), text.data() + text.size()).Document(out);
}

}  // namespace kl::engine
