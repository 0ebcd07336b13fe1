// The checked reader reads well-formed text through its own fast parser: the documents it gives
// must be those the library's parser gives (value, number kind, repeated keys), and text the
// library refuses must still be refused with the library's message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/json_reader.h"

namespace {

using nlohmann::json;

// Equal and of the same kind at every level (nlohmann's == takes 1 and 1u, or 1 and 1.0, as one).
bool SameDocument(const json& a, const json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!SameDocument(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
      if (ia.key() != ib.key() || !SameDocument(*ia, *ib)) return false;
    return true;
  }
  return a == b;
}

std::string Nested(int levels) {
  return std::string(static_cast<size_t>(levels), '[') +
         std::string(static_cast<size_t>(levels), ']');
}

TEST(JsonQuickParser, GivesTheLibrarysDocumentForWellFormedText) {
  const std::vector<std::string> texts = {
      " {\"a\": [1, -2, 3.5, 0, -0, 1e3, 2E-2, 0.1e+1, true, false, null]}\r\n\t",
      "18446744073709551615",  // the largest unsigned
      "18446744073709551616",  // one past: a double
      "-9223372036854775808",  // the most negative signed
      "-9223372036854775809",  // one past: a double
      "1e-400",                // too small for a double: zero
      "[4.9e-324, 2.2250738585072011e-308, 0.30000000000000004, 1.7976931348623157e308]",
      "123456789012345678901234567890.5",
      R"({"k": 1, "k": 2, "b": {}, "a": []})",  // the last of repeated keys, in key order
      R"("\"\\\/\b\f\n\r\t\u0041\u00e9\u20AC\ud83d\ude00\u0000")",
      "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xED\x9F\xBF \xF4\x8F\xBF\xBF\"",
      "\xEF\xBB\xBF{\"after a byte order mark\": 1}",
      Nested(200),
      R"([[], {}, "", [[{"x": [{}]}]]])",
  };
  for (const std::string& text : texts) {
    std::string error;
    json ours = kl::engine::ParseJson(text, "t.json", error);
    json library = json::parse(text);
    EXPECT_EQ(error, "") << text;
    EXPECT_TRUE(SameDocument(ours, library))
        << text << ": " << ours.dump() << " against " << library.dump();
  }
}

TEST(JsonQuickParser, TextTheLibraryRefusesIsRefusedWithItsMessage) {
  const std::vector<std::string> texts = {
      "",
      "   ",
      "{\"a\": 1,}",
      "[1 2]",
      "01",
      "-",
      "1.",
      ".5",
      "1e",
      "+1",
      "tru",
      "nul",
      "{\"a\" 1}",
      "{1: 2}",
      "[1] [2]",
      "\"open",
      "\"tab\tinside\"",
      R"("\x")",
      R"("\u12G4")",
      R"("\ud83d")",           // a high surrogate alone
      R"("\ud83d\u0041")",     // followed by no low one
      R"("\ude00")",           // a low surrogate alone
      "\"\xC0\xAF\"",          // an overlong form
      "\"\xE0\x80\xAF\"",      // another
      "\"\xED\xA0\x80\"",      // a surrogate written in UTF-8
      "\"\xF4\x90\x80\x80\"",  // beyond U+10FFFF
      "\"\xC3\"",              // cut short
      "\xEF\xBB{}",            // half a byte order mark
      std::string("[1, \0]", 6),
  };
  for (const std::string& text : texts) {
    std::string error;
    json ours = kl::engine::ParseJson(text, "t.json", error);
    std::string expected;
    try {
      ADD_FAILURE() << "the library takes " << json::parse(text).dump();
    } catch (const json::parse_error& e) {
      expected = e.what();
      expected = "t.json: " + expected.substr(expected.find("parse error"));
    }
    EXPECT_EQ(error, expected) << text;
    EXPECT_TRUE(ours.is_null()) << text;
  }
}

TEST(JsonQuickParser, RefusesNumbersBeyondADoubleAndNestingBeyondTheLimit) {
  std::string error;
  kl::engine::ParseJson("[1e400]", "t.json", error);
  EXPECT_EQ(error, "t.json: parse error at line 1, column 6: number overflow parsing '1e400'");
  kl::engine::ParseJson(Nested(kl::engine::kMaxJsonDepth + 1), "t.json", error);
  EXPECT_EQ(error, "t.json: parse error at line 1, column 201: nested deeper than 200 levels");
}

}  // namespace
