/*
 * Turns the bot's wishes into queued pointer events, or into direct InputManager calls where a
 * control is not on screen. Each finger has its own pointer id and a flag for being down, so a
 * press is queued once and lifted later at a remembered point. Step has to come before Tap in a
 * frame: it lifts the previous tap, and until then Tap ignores new actions.
 */
#include "app/lib/bot/touch_pad.h"

#include "app/lib/touch_controls.h"
#include "engine/input/pointer_input.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "player/input/InputManager.h"
#include "player/input/UIButton.h"
#include "player/input/UIJoystick.h"

namespace kl::bot {
namespace {

namespace PointerInput = engine::PointerInput;

// Pointer ids of the bot's fingers, clear of the window's mouse, touches and the scripts'.
constexpr int kStickFinger = 50;
constexpr int kTapFinger = 51;
constexpr int kDefendFinger = 52;
// How far past the joystick's centre the finger drags (pixels): beyond any knob radius.
constexpr float kDragReach = 2000.0f;

RectTransform* OnScreen(Component* c) {
  if (!c || !c->IsActiveAndEnabled()) return nullptr;
  return c->GetComponent<RectTransform>();
}

}  // namespace

void TouchPad::Hold(Vector2 dir) {
  holding_ = dir.SqrMagnitude() > 0;
  UIJoystick* stick = FindObjectOfType<UIJoystick>();
  RectTransform* rect = OnScreen(stick);
  if (!rect) {
    // With the flag cleared, a joystick that shows up later starts with a fresh press.
    stickDown_ = false;
    if (InputManager* input = FindObjectOfType<InputManager>()) input->dir = dir.Normalized();
    return;
  }
  if (dir.SqrMagnitude() == 0) {
    if (stickDown_) PointerInput::QueueUp(kStickFinger, stickCentre_);
    stickDown_ = false;
    return;
  }
  if (!stickDown_) {
    // The centre is kept from the press on, so later drags and the lift use the same origin even
    // if the control moves.
    stickCentre_ = rect->ScreenRect().Center();
    PointerInput::QueueDown(kStickFinger, stickCentre_);
    stickDown_ = true;
  }
  // Only the direction of `dir` matters: (3, 4) becomes (0.6, 0.8), a drag of (1200, 1600) pixels
  // from the centre.
  PointerInput::QueueMove(kStickFinger, stickCentre_ + dir.Normalized() * kDragReach);
}

void TouchPad::Tap(INPUTACTION action) {
  if (tapDown_) return;  // one finger: the last tap is still down
  UIButton* button = app::OnScreenButton(action);
  if (!button) {
    InputManager::CombatInputEvent(action);
    return;
  }
  tapAt_ = app::ScreenCentre(*button);
  PointerInput::QueueDown(kTapFinger, tapAt_);
  tapDown_ = true;
}

void TouchPad::Defend(bool held) {
  // Callers may repeat the same wish each frame; only a change goes further.
  if (held == defending_) return;
  defending_ = held;
  UIButton* button = app::OnScreenDefendButton();
  if (!button) {
    InputManager::OnDefendButtonPress(held);
    return;
  }
  if (held) {
    defendAt_ = app::ScreenCentre(*button);
    PointerInput::QueueDown(kDefendFinger, defendAt_);
  } else {
    PointerInput::QueueUp(kDefendFinger, defendAt_);
  }
}

void TouchPad::Step() {
  if (!tapDown_) return;
  PointerInput::QueueUp(kTapFinger, tapAt_);
  tapDown_ = false;
}

void TouchPad::Release() {
  Step();
  // A zero direction lifts the stick finger or, with no joystick on screen, goes to the input
  // manager.
  Hold(Vector2());
  Defend(false);
}

}  // namespace kl::bot
