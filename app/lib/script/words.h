#pragma once
// Reading the words of a script line: splitting a line into words, and numbers, durations and
// UTC dates from words. Shared by every command and condition.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "app/lib/script/registry.h"

namespace kl::script {

// Splits a line into words at blanks. A word in double quotes may hold blanks (inside, \" is a
// quote and \\ a backslash); the quotes are not part of the word. A line whose first word
// begins with '#', or a '#' followed by a blank at the start of a later word, starts a comment
// that runs to the end of the line ("count #Enemy == 2  # two left" has four words). Returns
// false and sets `error` for a quote that is not closed.
bool SplitWords(std::string_view line, Words& words, std::string& error);
// The words joined with single blanks, quoting those that need it: the form messages quote.
std::string JoinWords(const Words& words, size_t from = 0, size_t to = std::string::npos);

// `message` with every word (a run of characters between blanks) longer than 80 bytes cut to
// its first 80, at a character boundary, and an ellipsis: what a message shows of a word.
std::string CutLongWords(std::string_view message);

// A number as messages show it: up to six significant digits, rounding noise below 1e-9 to 0
// ("0.516667", "3", "1.5").
std::string FormatNumber(double value);

// A whole number or a number ("3", "-2", "0.25", "1e3"); nullopt when the word is anything else.
std::optional<int> ParseInt(std::string_view word);
std::optional<double> ParseNumber(std::string_view word);
// A number a float holds: nullopt also for one beyond its range ("1e39"), which would be infinite.
std::optional<float> ParseFloat(std::string_view word);

// The most clock time one command may let pass (about 11.6 days): even at the highest --fps,
// the frames it takes are a count an int holds.
constexpr double kMaxWaitSeconds = 1e6;

// A duration with a unit: "8h", "-30m", "59s", "1.5s", "250ms", "2d"; nullopt otherwise.
std::optional<double> ParseDurationSeconds(std::string_view word);
// The device clock holds times from 1677-09-22 to 2262-04-11 (nanoseconds since 1970 in 64 bits).
constexpr const char* kUtcRange = "1677-09-22 to 2262-04-11";

// An ISO-8601 UTC date and time: "2024-05-01T12:00:00Z", with optional fractional seconds and
// an optional "+hh:mm" / "-hh:mm" offset instead of "Z"; "2024-05-01" is midnight UTC. nullopt
// when the word is anything else or a time the device clock cannot hold.
std::optional<std::chrono::system_clock::time_point> ParseUtc(std::string_view word);
// The longest move of the device clock: 292 years, about the span the clock holds on either side
// of 1970.
constexpr double kMaxShiftSeconds = 292 * 365.2425 * 86400;
// `t` moved by `by` seconds, or nullopt when the move is longer than kMaxShiftSeconds or the device
// clock cannot hold the result.
std::optional<std::chrono::system_clock::time_point> ShiftUtc(
    std::chrono::system_clock::time_point t, double by);

}  // namespace kl::script
