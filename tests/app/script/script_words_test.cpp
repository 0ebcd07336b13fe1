// Splitting script lines into words, and reading numbers, durations and UTC dates from words.
#include <gtest/gtest.h>

#include "app/lib/script/words.h"

namespace {

using kl::script::Words;

// A `#` starts a comment when it opens the line or when a blank or the line's end follows it, so
// `#Enemy` after other words stays a tag. Inside quotes it is plain text. Quotes also keep blanks
// and empty words, with `\"` and `\\` as escapes.
TEST(ScriptWordsTest, LinesSplitAtBlanksWithQuotesAndComments) {
  struct Case {
    const char* line;
    Words words;
  } cases[] = {
      {"  wait   frames 3 ", {"wait", "frames", "3"}},
      {"expect log \"Level Complete\"", {"expect", "log", "Level Complete"}},
      {R"(set @A.label "say \"hi\" \\ bye")", {"set", "@A.label", R"(say "hi" \ bye)"}},
      {"set @A.label \"\"", {"set", "@A.label", ""}},
      {"expect count #Enemy == 2  # two left", {"expect", "count", "#Enemy", "==", "2"}},
      {"expect log \"# not a comment\"", {"expect", "log", "# not a comment"}},
      {"# a comment line", {}},
      {"#Enemy at the start is a comment too", {}},
      {"wait 1 #", {"wait", "1"}},
      {"\t", {}},
  };
  for (const Case& c : cases) {
    Words words;
    std::string error;
    EXPECT_TRUE(kl::script::SplitWords(c.line, words, error)) << c.line;
    EXPECT_EQ(words, c.words) << c.line;
  }
  Words words;
  std::string error;
  // Columns count from 1: "expect" fills 1 to 6, "log" 8 to 10, and the quote stands at 12.
  EXPECT_FALSE(kl::script::SplitWords("expect log \"open", words, error));
  EXPECT_EQ(error, "the quote at column 12 is not closed");
}

// Words that are empty or contain blanks or quotes are quoted, in the form SplitWords reads back
// as the same words.
TEST(ScriptWordsTest, JoinedWordsQuoteWhatNeedsIt) {
  EXPECT_EQ(kl::script::JoinWords({"log", "Level Complete", "say \"x\"", ""}),
            R"(log "Level Complete" "say \"x\"" "")");
  // The second argument is the index of the first word to join, so 1 drops "a".
  EXPECT_EQ(kl::script::JoinWords({"a", "b", "c"}, 1), "b c");
}

// The whole word must be a number, so trailing characters refuse it instead of being ignored.
// 99999999999 has only digits but exceeds a 32-bit int, whose largest value is 2147483647.
TEST(ScriptWordsTest, NumbersAndDurations) {
  EXPECT_EQ(kl::script::ParseInt("-12"), -12);
  EXPECT_EQ(kl::script::ParseInt("+3"), 3);
  for (const char* bad : {"", "1.5", "3x", "twelve", "+", "99999999999"})
    EXPECT_EQ(kl::script::ParseInt(bad), std::nullopt) << bad;
  EXPECT_EQ(kl::script::ParseNumber("0.25"), 0.25);
  EXPECT_EQ(kl::script::ParseNumber("1e3"), 1000.0);
  for (const char* bad : {"", "nan", "inf", "1,5", "0.5s"})
    EXPECT_EQ(kl::script::ParseNumber(bad), std::nullopt) << bad;
  // Numbers that would turn infinite as a float.
  EXPECT_EQ(kl::script::ParseFloat("3e38"), 3e38f);
  // These fit a double but not a float, whose largest value is about 3.4e38, so ParseNumber's
  // range is not enough for a float field.
  for (const char* bad : {"1e39", "-1e39", "1e300"})
    EXPECT_EQ(kl::script::ParseFloat(bad), std::nullopt) << bad;

  // A duration needs both a number and a unit: 8h is 8 * 3600 = 28800 and 2d is 2 * 86400 =
  // 172800. "250ms" must be read as milliseconds, not as minutes with a stray letter.
  struct Case {
    const char* word;
    std::optional<double> seconds;
  } cases[] = {{"8h", 28800},        {"-30m", -1800},     {"59s", 59},         {"1.5s", 1.5},
               {"250ms", 0.25},      {"2d", 172800},      {"s", std::nullopt}, {"8", std::nullopt},
               {"8x", std::nullopt}, {"h8", std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(kl::script::ParseDurationSeconds(c.word), c.seconds) << c.word;
}

// An offset is subtracted to reach UTC: 14:30 at +02:00 is 12:30, and 23:59:59 at -01:00 on 29
// February 2024 falls on 1 March. A date alone means midnight UTC, but a time without a zone is
// refused. The limits are those of 64-bit nanoseconds around 1970 and apply after the offset:
// 23:00 at -01:00 on 2262-04-11 is midnight on the 12th, which is too late.
TEST(ScriptWordsTest, UtcDatesInIso8601) {
  using namespace std::chrono;
  auto at = [](int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return system_clock::time_point(sys_days{year{y} / mo / d} + hours{h} + minutes{mi} +
                                    seconds{s});
  };
  struct Case {
    const char* word;
    std::optional<system_clock::time_point> time;
  } cases[] = {
      {"2024-05-01T12:00:00Z", at(2024, 5, 1, 12, 0, 0)},
      {"2024-05-01", at(2024, 5, 1, 0, 0, 0)},
      {"2024-05-01T14:30:00+02:00", at(2024, 5, 1, 12, 30, 0)},
      {"2024-02-29T23:59:59-01:00", at(2024, 3, 1, 0, 59, 59)},
      {"2023-02-29T00:00:00Z", std::nullopt},
      {"2024-05-01T24:00:00Z", std::nullopt},
      {"2024-05-01T12:00:00", std::nullopt},
      {"2024-05-01 12:00:00Z", std::nullopt},
      {"yesterday", std::nullopt},
      // The ends of what the device clock holds.
      {"1677-09-22", at(1677, 9, 22, 0, 0, 0)},
      {"2262-04-11T23:47:00Z", at(2262, 4, 11, 23, 47, 0)},
      {"1677-09-21", std::nullopt},
      {"2262-04-12", std::nullopt},
      {"2262-04-11T23:00:00-01:00", std::nullopt},
      {"6679-01-01T00:00:00Z", std::nullopt},
      {"0001-01-01", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kl::script::ParseUtc(c.word), c.time) << c.word;
  auto fraction = kl::script::ParseUtc("2024-05-01T12:00:00.5Z");
  ASSERT_TRUE(fraction);
  EXPECT_EQ(*fraction - at(2024, 5, 1, 12, 0, 0), milliseconds(500));
}

// Both the shift and its result must fit the clock, which spans about 292 years either side of
// 1970. Going back 300 years from 2024 would land in 1724, inside the range, yet the shift alone
// is too long. In the last two cases the shift is short, but the sum passes an end.
TEST(ScriptWordsTest, ClockShiftsStayWithinWhatTheClockHolds) {
  using namespace std::chrono;
  const system_clock::time_point now = sys_days{year{2024} / 5 / 1} + milliseconds(250);
  // The mean Gregorian year in seconds. The name hides chrono's `year` from here on, so the cases
  // below spell out `std::chrono::year`.
  const double year = 365.2425 * 86400;
  struct Case {
    system_clock::time_point from;
    double by;
    std::optional<system_clock::time_point> to;
  } cases[] = {
      {now, -1.5, now - milliseconds(1500)},
      {now, 8 * 3600, now + hours(8)},
      {now, 200 * year, now + duration_cast<system_clock::duration>(duration<double>(200 * year))},
      {now, 300 * year, std::nullopt},
      {now, -300 * year, std::nullopt},
      {sys_days{std::chrono::year{2262} / 4 / 1}, 30 * 86400.0, std::nullopt},
      {sys_days{std::chrono::year{1678} / 1 / 1}, -200 * 86400.0, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kl::script::ShiftUtc(c.from, c.by), c.to) << c.by;
}

// A word keeps at most 80 bytes before the ellipsis. The opening quote counts as part of the word,
// leaving room for 79 of the x's, and the closing quote is cut with the rest. A word of exactly 80
// stays whole, and blanks between words are kept as they are.
TEST(ScriptWordsTest, LongWordsAreCutInMessages) {
  const std::string eighty(80, 'x');
  EXPECT_EQ(kl::script::CutLongWords("found '" + std::string(5 << 20, 'x') + "' there"),
            "found '" + std::string(79, 'x') + "\u2026 there");
  EXPECT_EQ(kl::script::CutLongWords("a  " + eighty + "\tb"), "a  " + eighty + "\tb");
  // Each accented letter takes two bytes in UTF-8, so after the "a" the 80th byte falls inside the
  // 40th letter. The cut moves back to 1 + 39 * 2 = 79 bytes so that no character is split.
  std::string accents = "a";
  for (int i = 0; i < 50; ++i)
    accents += "\u00e9";
  std::string kept = "a";
  for (int i = 0; i < 39; ++i)
    kept += "\u00e9";
  EXPECT_EQ(kl::script::CutLongWords(accents), kept + "\u2026");
}

}  // namespace
