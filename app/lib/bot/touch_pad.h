#pragma once
// The bot's fingers on the on-screen controls: one holds the joystick, one taps the combat
// buttons, one holds the defend button, exactly as a touch player's would (pointer events queued
// for the frame's input step). Where a control is not on screen, the input manager is told
// directly, as the scenario commands do. Main thread, from a component's Update.
#include "core/UNITSTATE.h"
#include "platform/math.h"

namespace kl::bot {

class TouchPad {
 public:
  // Holds the joystick towards `dir` (screen axes, +y up); a zero `dir` lifts the finger.
  void Hold(Vector2 dir);
  // Taps the button that raises `action`: pressed now, released at the next call of Step.
  void Tap(INPUTACTION action);
  // Holds or releases the defend button.
  void Defend(bool held);
  // Releases last frame's tap; call once a frame before the other calls.
  void Step();
  // Lifts every finger.
  void Release();

  bool Defending() const { return defending_; }
  // Whether the joystick is held in some direction.
  bool Holding() const { return holding_; }

 private:
  bool stickDown_ = false;
  bool holding_ = false;
  bool tapDown_ = false;
  bool defending_ = false;
  Vector2 tapAt_, defendAt_, stickCentre_;
};

}  // namespace kl::bot
