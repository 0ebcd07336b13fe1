/*
 * Counts the physics time spent in one wait and ends the wait with an error at the limit.
 */
#include "core/FlightWait.h"

#include <utility>

#include "platform/log.h"
#include "platform/time.h"

FlightWait::FlightWait(const kl::GameObject& unit, std::string phase)
    : what_(unit.Name() + ": gave up waiting for " + std::move(phase)) {}

bool FlightWait::Continue(bool goesOn) {
  // Tested before the limit, so a phase that ends just in time logs nothing.
  if (!goesOn) return false;
  if (waited_ >= kLimit) {
    kl::Log::Error(what_ + " after " + std::to_string(static_cast<int>(kLimit)) + " s");
    return false;
  }
  waited_ += kl::Time::FixedDeltaTime();
  return true;
}
