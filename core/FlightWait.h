#pragma once
// The last resort for a routine that waits, one physics step at a time, for a phase of a flight
// to end (a jump or a knockdown rising, falling, landing): after `kLimit` seconds of steps it
// stops waiting and logs an error naming the unit and the phase, so a unit can never hang in the
// air or on something its probes do not see. Main thread, inside the routine.
#include <string>

#include "platform/game_object.h"

class FlightWait {
 public:
  static constexpr float kLimit = 3.0f;  ///< seconds of physics steps before giving up

  FlightWait(const kl::GameObject& unit, std::string phase);

  // Call once per physics step with whether the phase goes on: true while `goesOn` holds and the
  // limit is not reached; false once either ends (the error line is written when the limit ends
  // it).
  bool Continue(bool goesOn);

 private:
  std::string what_;  // "UNIT: PHASE"
  float waited_ = 0;
};
