#pragma once
// What a virtual finger does where its control is not on screen: it tells the input manager
// directly (sets the direction, raises an action, holds the defend flag). These bypass the
// frame's input step, so the replay recorder hears of each one as it happens. Main thread.
#include "core/UnitEnums.h"
#include "platform/math.h"

namespace kl::app {

struct DirectInput {
  enum class Kind { Direction, Action, Defend } kind = Kind::Direction;
  Vector2 direction;  // Direction: normalised, or zero
  INPUTACTION action = INPUTACTION::NONE;
  bool held = false;  // Defend
};

// Tells the recorder, then the input manager; while the game is held it does neither. False for
// a direction when there is no input manager.
bool ApplyDirectInput(const DirectInput& input);

}  // namespace kl::app
