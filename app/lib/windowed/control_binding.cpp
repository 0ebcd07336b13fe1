#include "app/lib/windowed/control_binding.h"

#include <cmath>

#include "app/lib/touch_controls.h"
#include "engine/input/pointer_input.h"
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
  switch (key) {
    case KeyCode::Z:
    case KeyCode::JoystickButton2:
      return INPUTACTION::PUNCH;
    case KeyCode::X:
    case KeyCode::JoystickButton3:
      return INPUTACTION::KICK;
    case KeyCode::Space:
    case KeyCode::JoystickButton0:
      return INPUTACTION::JUMP;
    case KeyCode::C:
    case KeyCode::JoystickButton1:
      return INPUTACTION::DEFEND;
    case KeyCode::A:
    case KeyCode::JoystickButton9:
      return INPUTACTION::COMBOHIT;
    case KeyCode::Alpha1:
    case KeyCode::Alpha2:
    case KeyCode::Alpha3:
    case KeyCode::Alpha4:
    case KeyCode::Alpha5:
    case KeyCode::Alpha6:
      return static_cast<INPUTACTION>(static_cast<int>(INPUTACTION::BUYANIMATION1) +
                                      static_cast<int>(key) - static_cast<int>(KeyCode::Alpha1));
    default:
      return std::nullopt;
  }
}

void ControlBinding::SetKey(KeyCode key, bool down) {
  keys_[key] = down;
  if (down) TouchControlsVisibility::SetHidden(true);
}

void ControlBinding::SetStick(Vector2 stick) {
  stick_ = stick;
  if (stick.Magnitude() > kStickDeadZone) TouchControlsVisibility::SetHidden(true);
}

void ControlBinding::PointerPressed() {
  TouchControlsVisibility::SetHidden(false);
}

Vector2 ControlBinding::Direction() const {
  auto held = [&](KeyCode k) {
    auto it = keys_.find(k);
    return it != keys_.end() && it->second;
  };
  Vector2 keys{(held(KeyCode::Right) ? 1.0f : 0.0f) - (held(KeyCode::Left) ? 1.0f : 0.0f),
               (held(KeyCode::Up) ? 1.0f : 0.0f) - (held(KeyCode::Down) ? 1.0f : 0.0f)};
  if (keys.Magnitude() > 0) return keys.Normalized();
  if (stick_.Magnitude() > kStickDeadZone) return stick_.Normalized();
  return {};
}

void ControlBinding::Apply() {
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
  stick_ = {};
  Apply();
}

}  // namespace kl::app
