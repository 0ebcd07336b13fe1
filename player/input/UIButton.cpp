/*
 * Pointer events raise their action at once and record the held state, which Update copies into
 * the static InputManager::defendKeyDown each frame when updateEveryFrame is set.
 */
#include "player/input/UIButton.h"

#include "player/input/InputManager.h"

KL_REGISTER(UIButton);

void UIButton::OnPointerDown(const kl::PointerEventData& eventData) {
  (void)eventData;
  InputManager::CombatInputEvent(actionDown);
  pressed = true;
}

void UIButton::OnPointerUp(const kl::PointerEventData& eventData) {
  (void)eventData;
  InputManager::CombatInputEvent(actionUp);
  pressed = false;
}

void UIButton::Update() {
  if (updateEveryFrame) InputManager::defendKeyDown = pressed;
}
