/*
 * Collects reset callbacks and runs them in the order of registration; they stay registered, so
 * each ResetAll runs them all again.
 */
#include "platform/statics.h"

#include <vector>

namespace kl::statics {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void Register(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
}

void ResetAll() {
  for (auto& reset : Resets())
    reset();
}

}  // namespace kl::statics
