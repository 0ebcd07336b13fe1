#pragma once
// Keyboard and game pad playing the on-screen touch controls, as the player bound them
// (ControlBindings): the walking keys and pad buttons (the arrows and the d-pad unless rebound)
// and the pad's left stick hold the on-screen joystick's knob towards their direction; the keys
// and pad buttons of punch, kick, jump, defend, the combo and the six special moves hold the
// on-screen buttons whose `actionDown` is that action. Each control is pressed through pointer
// events of a pointer of its own, exactly where a finger would press it, so keys, pad, mouse and
// touch work together without one source releasing another's press. A key or pad press hides the
// on-screen controls (they still take the binding's presses); a finger or mouse press shows them
// again. Main thread, between frames.
#include <map>
#include <optional>
#include <set>

#include "core/UnitEnums.h"
#include "engine/render/display.h"
#include "platform/input.h"
#include "platform/math.h"

namespace kl::app {

class ControlBinding final : public engine::DeviceControls {
 public:
  // The first pointer id the binding uses (touches count from 0, the mouse is -1).
  static constexpr int kFirstPointerId = 1000;

  // A key or pad button went down or up (pad buttons as JoystickButton0..). A press while the
  // controls page waits for a key to bind, or while the game is held, is not played. A key pressed
  // and released before the next Apply still holds its control for one frame, as the engine's keys
  // count it.
  void SetKey(KeyCode key, bool down) override;
  // The pad's left stick, each axis -1..1, +y up.
  void SetStick(Vector2 stick) override;
  // A finger or the mouse went down: the on-screen controls are shown again.
  void PointerPressed() override;
  // Presses, moves and releases the on-screen controls the held keys and the stick ask for
  // (queued for the next frame's input step). A control that is not on screen is left alone.
  void Apply() override;
  // Releases every control the binding holds (the window lost focus).
  void ReleaseAll() override;

  // The combat action a key or pad button holds as it is bound now, if any.
  static std::optional<INPUTACTION> ActionOf(KeyCode key);

 private:
  struct Held {
    int pointerId;
    Vector2 at;
  };
  Vector2 Direction() const;
  // Presses and releases the controls to match the held keys and the stick.
  void PressAndRelease();

  std::map<KeyCode, bool> keys_;
  std::set<KeyCode> pressedSinceApply_;
  std::set<KeyCode> releaseAfterApply_;  // let go before the control was pressed
  Vector2 stick_;
  std::map<INPUTACTION, Held> pressed_;  // on-screen buttons held by the binding
  std::optional<Held> knob_;             // the joystick, while held
};

}  // namespace kl::app
