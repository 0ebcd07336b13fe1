#pragma once
// Turns the keyboard, the game pad and the on-screen touch controls into two broadcast events:
// a movement direction every frame and combat actions as they happen, plus the held defend flag.
#include "core/InputEvents.h"
#include "core/UnitEnums.h"
#include "platform/component.h"
#include "platform/input.h"
#include "platform/statics.h"

class UIManager;

// The two events (onInputEvent, onCombatInputEvent) are InputEvents' own, in core/, where the
// menus subscribe to them too.
class InputManager : public kl::Component, public InputEvents {
  KL_TYPE(InputManager)

  bool UseKeyboardInput = false;     ///< read the keyboard each frame
  bool UseJoypadInput = false;       ///< read the game pad each frame
  bool UseTouchScreenInput = false;  ///< show the touch controls and take their direction
  kl::KeyCode Left = kl::KeyCode::Left;
  kl::KeyCode Right = kl::KeyCode::Right;
  kl::KeyCode Up = kl::KeyCode::Up;
  kl::KeyCode Down = kl::KeyCode::Down;
  kl::KeyCode PunchKey = kl::KeyCode::Z;
  kl::KeyCode KickKey = kl::KeyCode::X;
  kl::KeyCode DefendKey = kl::KeyCode::C;  ///< held
  kl::KeyCode JumpKey = kl::KeyCode::Space;
  kl::KeyCode JoypadPunch = kl::KeyCode::JoystickButton2;
  kl::KeyCode JoypadKick = kl::KeyCode::JoystickButton3;
  kl::KeyCode JoypadDefend = kl::KeyCode::JoystickButton1;  ///< held
  kl::KeyCode JoypadJump = kl::KeyCode::JoystickButton0;

  static inline kl::Static<bool> defendKeyDown{false};

  kl::Ref<UIManager> _UIManager;   ///< shows and hides the touch controls screen
  kl::Vector2 dir;                 ///< the latest raw direction written by any source
  bool TouchScreenActive = false;  ///< the touch controls screen is shown

  static void InputEvent(kl::Vector2 dir);
  static void CombatInputEvent(INPUTACTION action);
  static void OnDefendButtonPress(bool state) { defendKeyDown = state; }
  static bool isDefendKeyDown() { return defendKeyDown; }
  // The per-frame touch step: raises the normalised direction, then shows or hides the touch
  // controls screen once when `state` changes.
  void EnableDisableTouchScrn(bool state);

  void Start() override;
  void Update() override;

  static void Describe(kl::TypeBuilder<InputManager>& t);

 private:
  void KeyboardStep();
  void JoypadStep();
};
