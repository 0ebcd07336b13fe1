/*
 * Turns a direction, a tap or a held defend into pointer events at the centre of the matching
 * control, or into a DirectInput when that control is not found. Each finger remembers where it
 * went down, so its release is queued at the same point even if the control has moved.
 */
#include "app/lib/touch_pad.h"

#include "app/lib/direct_input.h"
#include "app/lib/touch_controls.h"
#include "engine/input/pointer_input.h"
#include "platform/scene.h"
#include "player/input/InputManager.h"
#include "player/input/UIButton.h"
#include "player/input/UIJoystick.h"

namespace kl::app {
namespace {

namespace PointerInput = engine::PointerInput;

// How far past the joystick's centre the finger drags (pixels): beyond any knob radius.
constexpr float kDragReach = 2000.0f;

}  // namespace

bool TouchPad::Hold(Vector2 dir) {
  holding_ = dir.SqrMagnitude() > 0;
  UIJoystick* stick = controls_.Joystick();
  if (!stick || !stick->IsActiveAndEnabled()) {
    stickDown_ = false;
    DirectInput direct;
    direct.direction = dir.Normalized();
    return ApplyDirectInput(direct);
  }
  if (!holding_) {
    if (stickDown_) PointerInput::QueueUp(stickFinger_, stickCentre_);
    stickDown_ = false;
    return true;
  }
  // The finger goes down once; later calls only move it, measured from the centre stored at the
  // press.
  if (!stickDown_) {
    stickCentre_ = ScreenCentre(*stick);
    PointerInput::QueueDown(stickFinger_, stickCentre_);
    stickDown_ = true;
  }
  // Only the angle of `dir` counts: with the centre at (200, 150), any upward `dir` drags to (200,
  // 2150).
  PointerInput::QueueMove(stickFinger_, stickCentre_ + dir.Normalized() * kDragReach);
  return true;
}

void TouchPad::Tap(INPUTACTION action) {
  // Lifts the previous tap first, because both taps use the same finger and its release must be
  // queued before the new press.
  Step();
  UIButton* button = controls_.Button(action);
  if (!button) {
    DirectInput direct;
    direct.kind = DirectInput::Kind::Action;
    direct.action = action;
    ApplyDirectInput(direct);
    return;
  }
  tapAt_ = ScreenCentre(*button);
  PointerInput::QueueDown(tapFinger_, tapAt_);
  tapDown_ = true;
}

void TouchPad::Defend(bool held) {
  // Only a change is acted on, so callers may repeat the same state every frame without queueing
  // more presses.
  if (held == defending_) return;
  defending_ = held;
  UIButton* button = controls_.DefendButton();
  if (!button) {
    DirectInput direct;
    direct.kind = DirectInput::Kind::Defend;
    direct.held = held;
    ApplyDirectInput(direct);
    return;
  }
  if (held) {
    defendAt_ = ScreenCentre(*button);
    PointerInput::QueueDown(defendFinger_, defendAt_);
  } else {
    PointerInput::QueueUp(defendFinger_, defendAt_);
  }
}

void TouchPad::Step() {
  if (!tapDown_) return;
  PointerInput::QueueUp(tapFinger_, tapAt_);
  tapDown_ = false;
}

// May be called at any time: Step and Defend do nothing when there is nothing to lift, and the
// zero direction ends the joystick hold.
void TouchPad::Release() {
  Step();
  Hold(Vector2());
  Defend(false);
}

}  // namespace kl::app
