#pragma once
// Virtual fingers on the on-screen controls, for the bot and the scenario words: one holds the
// joystick, one taps the combat buttons, one holds the defend button, exactly as a touch
// player's would (pointer events queued for the frame's input step). Where a control is not on
// screen, the input manager is told directly. Main thread.
#include "app/lib/touch_controls.h"
#include "core/UnitEnums.h"
#include "platform/math.h"

namespace kl::app {

class TouchPad {
 public:
  // The fingers use pointer ids `firstFinger` .. `firstFinger` + 2, which must be clear of the
  // window's mouse and touches and of any other pad's.
  explicit TouchPad(int firstFinger)
      : stickFinger_(firstFinger), tapFinger_(firstFinger + 1), defendFinger_(firstFinger + 2) {}

  // Holds the joystick towards `dir` (screen axes, +y up); a zero `dir` lifts the finger.
  // Without a joystick on screen, sets the input manager's direction. Returns false when there
  // is neither.
  bool Hold(Vector2 dir);
  // Taps the button that raises `action`: pressed now, released at the next call of Step (a
  // tap still down is released first). Without that button, raises the action directly.
  void Tap(INPUTACTION action);
  // Holds or releases the defend button (or sets the defend flag without one).
  void Defend(bool held);
  // Releases the last tap.
  void Step();
  // Lifts every finger.
  void Release();

  bool Defending() const { return defending_; }
  // Whether the joystick is held in some direction.
  bool Holding() const { return holding_; }

 private:
  OnScreenControls controls_;
  int stickFinger_, tapFinger_, defendFinger_;
  bool stickDown_ = false;
  bool holding_ = false;
  bool tapDown_ = false;
  bool defending_ = false;
  Vector2 tapAt_, defendAt_, stickCentre_;
};

}  // namespace kl::app
