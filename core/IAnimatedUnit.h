#pragma once
// What the animation bridge (UnitAnimator) and other units need of a hero or an enemy: the
// animation events it answers and the state it is in. The hero's combat component and the
// enemies' actions implement it, so code on either side reaches the other through this alone.
#include "core/UnitEnums.h"

class IAnimatedUnit {
 public:
  virtual ~IAnimatedUnit() = default;
  // The "Ready" notification: the current animation is over, the unit may act again.
  virtual void Ready() = 0;
  // The attack's impact frame: hit what the current attack's box touches.
  virtual void CheckForHit() = 0;
  // The unit's current state.
  virtual UNITSTATE State() const = 0;
};
