#pragma once
// Comparing what a script finds with what it expects: the operators == != < <= > >= between a
// value and a word, by the value's type.
#include <optional>
#include <string>
#include <string_view>

#include "app/lib/script/target.h"

namespace kl::script {

enum class CompareOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

std::optional<CompareOp> ParseOp(std::string_view word);
bool Ordering(CompareOp op);

// Numbers compare as numbers; two numbers are equal when they differ by at most 1e-4 of the
// larger (at least 1e-4), so a time such as 0.5 reads equal however it was summed.
bool CompareNumbers(double found, CompareOp op, double expected);
bool CompareTexts(const std::string& found, CompareOp op, const std::string& expected);

// Compares the value at `place` with `word`, read as that value's type: numbers as numbers,
// enumerations by member name or value, references by what the word addresses ("null" for
// none), texts as written, anything else as its JSON form. Sets `error` (and returns false)
// when the word does not fit or the type has no order; otherwise sets `holds`.
bool ComparePlace(const Place& place, CompareOp op, const std::string& word, bool& holds,
                  std::string& error);

}  // namespace kl::script
