/*
 * Polls the enabled devices each frame and turns them into static movement and combat events. The
 * keyboard step runs first, then the pad, then the touch step, and they share `dir` and the static
 * defend flag. With both devices enabled, the pad's values are therefore the ones left at the end
 * of the frame. The touch step raises the direction whichever devices are enabled.
 */
#include "player/input/InputManager.h"

#include "platform/scene.h"
#include "player/ui/UIManager.h"

KL_REGISTER(InputManager);

void InputManager::Describe(kl::TypeBuilder<InputManager>& t) {
  t.Field("UseKeyboardInput", &InputManager::UseKeyboardInput)
      .Field("UseJoypadInput", &InputManager::UseJoypadInput)
      .Field("UseTouchScreenInput", &InputManager::UseTouchScreenInput)
      .Field("Left", &InputManager::Left)
      .Field("Right", &InputManager::Right)
      .Field("Up", &InputManager::Up)
      .Field("Down", &InputManager::Down)
      .Field("PunchKey", &InputManager::PunchKey)
      .Field("KickKey", &InputManager::KickKey)
      .Field("DefendKey", &InputManager::DefendKey)
      .Field("JumpKey", &InputManager::JumpKey)
      .Field("JoypadPunch", &InputManager::JoypadPunch)
      .Field("JoypadKick", &InputManager::JoypadKick)
      .Field("JoypadDefend", &InputManager::JoypadDefend)
      .Field("JoypadJump", &InputManager::JoypadJump)
      .Field("_UIManager", &InputManager::_UIManager)
      .Field("dir", &InputManager::dir)
      .Field("TouchScreenActive", &InputManager::TouchScreenActive)
      .Op("EnableDisableTouchScrn", &InputManager::EnableDisableTouchScrn);
}

void InputManager::InputEvent(kl::Vector2 d) {
  onInputEvent->Raise(d);
}

void InputManager::CombatInputEvent(INPUTACTION action) {
  onCombatInputEvent->Raise(action);
}

void InputManager::Start() {
  _UIManager = kl::FindObjectOfType<UIManager>();
  // Whatever was set on the component for the three sources is overwritten here, so code that
  // wants the keyboard or the pad has to enable it after Start.
  UseTouchScreenInput = true;
  UseKeyboardInput = false;
  UseJoypadInput = false;
}

void InputManager::Update() {
  if (UseKeyboardInput) KeyboardStep();
  if (UseJoypadInput) JoypadStep();
  EnableDisableTouchScrn(UseTouchScreenInput);
}

void InputManager::KeyboardStep() {
  // The later test of each pair wins: Left and Right together give x = 1, Up and Down together
  // give y = -1.
  float x = kl::Input::GetKey(Left) ? -1.0f : 0.0f;
  if (kl::Input::GetKey(Right)) x = 1.0f;
  float y = kl::Input::GetKey(Up) ? 1.0f : 0.0f;
  if (kl::Input::GetKey(Down)) y = -1.0f;
  dir = kl::Vector2(x, y);
  // The raw vector goes out here and the touch step raises it again normalised in the same frame,
  // so a diagonal (1, 1) is followed by about (0.71, 0.71).
  InputEvent(dir);
  if (kl::Input::GetKeyDown(PunchKey)) CombatInputEvent(INPUTACTION::PUNCH);
  if (kl::Input::GetKeyDown(KickKey)) CombatInputEvent(INPUTACTION::KICK);
  if (kl::Input::GetKeyDown(JumpKey)) CombatInputEvent(INPUTACTION::JUMP);
  // This is the held state, written every frame, so while the keyboard is enabled it replaces
  // whatever OnDefendButtonPress stored.
  defendKeyDown = kl::Input::GetKey(DefendKey);
}

void InputManager::JoypadStep() {
  dir = kl::Vector2(kl::Input::GetAxis("Joypad Left-Right"), kl::Input::GetAxis("Joypad Up-Down"));
  InputEvent(dir.Normalized());
  if (kl::Input::GetKeyDown(JoypadPunch)) CombatInputEvent(INPUTACTION::PUNCH);
  if (kl::Input::GetKeyDown(JoypadKick)) CombatInputEvent(INPUTACTION::KICK);
  if (kl::Input::GetKey(JoypadJump)) CombatInputEvent(INPUTACTION::JUMP);
  defendKeyDown = kl::Input::GetKey(JoypadDefend);
}

void InputManager::EnableDisableTouchScrn(bool state) {
  // Raised before the UI check, so the direction still goes out when there is no UIManager.
  InputEvent(dir.Normalized());
  UIManager* ui = _UIManager.Get();
  if (!ui) return;
  if (state && !TouchScreenActive) {
    ui->ShowMenu("TouchScreenControls", false);
    TouchScreenActive = true;
  }
  if (!state && TouchScreenActive) {
    TouchScreenActive = false;
    ui->CloseMenu("TouchScreenControls");
  }
}
