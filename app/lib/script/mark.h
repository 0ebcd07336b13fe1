#pragma once
// Counting conditions: `log "TEXT" count OP N`, `opened "ADDRESS" count OP N`, and `since mark`
// at the end of a log, opened or sound condition, which counts only what came after the last
// `mark` command.
#include <cstddef>
#include <string>

#include "app/lib/script/compare.h"
#include "app/lib/script/registry.h"

namespace kl::script {

// How much had been recorded when the script last said `mark` (all zero before any).
struct Mark {
  size_t logLines = 0;
  size_t opened = 0;
  size_t sounds = 0;
};
const Mark& CurrentMark();

// The optional tail of a counting condition: `[count OP N] [since mark]`.
struct CountTail {
  bool counted = false;  ///< a count was given; else "at least one"
  CompareOp op = CompareOp::GreaterOrEqual;
  int n = 1;
  bool sinceMark = false;
};
// Reads the tail from `words[at]` on; false with `error` set for anything else there.
bool ReadCountTail(const Words& words, size_t at, CountTail& tail, std::string& error);
// Whether `found` matches satisfy the tail; `what` names them for the failure text.
Check CountCheck(const CountTail& tail, size_t found, const std::string& what);

}  // namespace kl::script
