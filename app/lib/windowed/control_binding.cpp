#include "app/lib/windowed/control_binding.h"

#include <cmath>

#include "app/lib/touch_controls.h"
#include "core/ControlBindings.h"
#include "engine/core/world.h"
#include "engine/input/pointer_input.h"
#include "frontend/ControlsPage.h"
#include "platform/scene.h"
#include "platform/ui_rect.h"
#include "player/input/InputManager.h"
#include "player/input/TouchControlsVisibility.h"
#include "player/input/UIButton.h"
#include "player/input/UIJoystick.h"

namespace kl::app {

namespace {

// Below this length the pad's stick counts as centred.
constexpr float kStickDeadZone = 0.2f;

// Screen pixels per canvas unit of `rect` (1 for an empty rectangle).
float PixelsPerUnit(RectTransform& rect) {
  Rect local = rect.LocalRect();
  return local.width > 0 ? rect.ScreenRect().width / local.width : 1;
}

}  // namespace

std::optional<INPUTACTION> ControlBinding::ActionOf(KeyCode key) {
  std::optional<ControlAction> action = ControlBindings::ActionOf(key);
  if (!action) return std::nullopt;
  INPUTACTION combat = ControlBindings::CombatActionOf(*action);
  if (combat == INPUTACTION::NONE) return std::nullopt;
  return combat;
}

void ControlBinding::SetKey(KeyCode key, bool down) {
  // A key pressed for the controls page to bind plays nothing: the page may lie over the
  // on-screen controls (settings opened from the pause panel), and a press where a control
  // lies would reach the page's buttons instead. Nor does one pressed while the game is held
  // behind a full-screen ad: the press would reach the ad as a click on it.
  const World* world = World::CurrentOrNull();
  if (down && (ControlsPage::TakesKeys() || (world && world->Held()))) return;
  if (down) {
    keys_[key] = true;
    pressedSinceApply_.insert(key);
    releaseAfterApply_.erase(key);
    TouchControlsVisibility::SetHidden(true);
  } else if (pressedSinceApply_.contains(key)) {
    releaseAfterApply_.insert(key);
  } else {
    keys_[key] = false;
  }
}

void ControlBinding::SetStick(Vector2 stick) {
  stick_ = stick;
  if (stick.Magnitude() > kStickDeadZone) TouchControlsVisibility::SetHidden(true);
}

void ControlBinding::PointerPressed() {
  TouchControlsVisibility::SetHidden(false);
}

Vector2 ControlBinding::Direction() const {
  auto held = [&](ControlAction action) {
    ActionBinding b = ControlBindings::Of(action);
    for (KeyCode k : {b.key, b.pad}) {
      auto it = keys_.find(k);
      if (k != KeyCode::None && it != keys_.end() && it->second) return 1.0f;
    }
    return 0.0f;
  };
  Vector2 keys{held(ControlAction::WalkRight) - held(ControlAction::WalkLeft),
               held(ControlAction::WalkUp) - held(ControlAction::WalkDown)};
  if (keys.Magnitude() > 0) return keys.Normalized();
  if (stick_.Magnitude() > kStickDeadZone) return stick_.Normalized();
  return {};
}

void ControlBinding::Apply() {
  PressAndRelease();
  // Taps: held for this frame, let go at the next.
  pressedSinceApply_.clear();
  for (KeyCode key : releaseAfterApply_)
    keys_[key] = false;
  releaseAfterApply_.clear();
}

void ControlBinding::PressAndRelease() {
  // Buttons: an action is wanted while any key or pad button bound to it is held.
  std::map<INPUTACTION, bool> wanted;
  for (const auto& [key, down] : keys_)
    if (std::optional<INPUTACTION> action = ActionOf(key)) wanted[*action] |= down;
  for (const auto& [action, held] : pressed_)
    wanted.try_emplace(action, false);
  for (const auto& [action, want] : wanted) {
    auto held = pressed_.find(action);
    if (want && held == pressed_.end()) {
      if (UIButton* button = app::OnScreenButton(action)) {
        Vector2 at = app::ScreenCentre(*button);
        int id = kFirstPointerId + static_cast<int>(action);
        engine::PointerInput::QueueDown(id, at);
        pressed_[action] = {id, at};
      }
    } else if (!want && held != pressed_.end()) {
      engine::PointerInput::QueueUp(held->second.pointerId, held->second.at);
      pressed_.erase(held);
    }
  }

  // The joystick: pressed at its centre and moved towards the direction, released when centred.
  Vector2 dir = Direction();
  constexpr int kKnobPointer = kFirstPointerId;
  if (dir.Magnitude() == 0) {
    if (knob_) engine::PointerInput::QueueUp(kKnobPointer, knob_->at);
    knob_.reset();
    return;
  }
  UIJoystick* stick = FindObjectOfType<UIJoystick>();
  RectTransform* rect = stick ? stick->gameObject().GetComponent<RectTransform>() : nullptr;
  if (!rect || !stick->IsActiveAndEnabled()) return;
  Vector2 center = rect->ScreenRect().Center();
  Vector2 at = center + dir * (stick->radius * PixelsPerUnit(*rect));
  if (!knob_) {
    engine::PointerInput::QueueDown(kKnobPointer, center);
    knob_ = Held{kKnobPointer, center};
  }
  if (at.x != knob_->at.x || at.y != knob_->at.y) {
    engine::PointerInput::QueueMove(kKnobPointer, at);
    knob_->at = at;
  }
}

void ControlBinding::ReleaseAll() {
  keys_.clear();
  pressedSinceApply_.clear();
  releaseAfterApply_.clear();
  stick_ = {};
  Apply();
}

}  // namespace kl::app
