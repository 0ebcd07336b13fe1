/*
 * Redraws a touch button each frame from its UIButton's pressed flag and the hero's combat state.
 * The authored colour is captured once on enable and every tint is computed from it, so repeated
 * presses do not drift towards white. The cooling image gets the share that WaitLeft derives from
 * the hero, who is looked up again whenever the reference is empty.
 */
#include "player/input/TouchButtonLook.h"

#include "core/Economy.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/PlayerCombat.h"
#include "player/input/UIButton.h"

KL_REGISTER(TouchButtonLook);

float TouchButtonLook::WaitLeft(const PlayerCombat& combat, INPUTACTION action) {
  if (action == INPUTACTION::COMBOHIT)
    return kl::Clamp01(combat.countdownTime / PlayerCombat::kComboCooldown);
  // The distance from BUYANIMATION1 is reused below to find the matching unit state, so both enums
  // must list the moves in the same order.
  int move = static_cast<int>(action) - static_cast<int>(INPUTACTION::BUYANIMATION1);
  if (move < 0 || move >= static_cast<int>(Economy::kAbilities) || combat.lastAttackInput != action)
    return 0;
  auto state = static_cast<UNITSTATE>(static_cast<int>(UNITSTATE::BUYANIMATION1) + move);
  float length = combat.lastAttack.duration;
  // Leaving the move's state ends the wait at once, and the length test keeps the division below
  // off zero.
  if (combat.State() != state || length <= 0) return 0;
  // A move of 2 s started at 10 has (10 + 2 - 11.5) / 2 = 0.25 left at 11.5.
  return kl::Clamp01((combat.lastAttackTime + length - kl::Time::GameTime()) / length);
}

void TouchButtonLook::OnEnable() {
  // Only the first enable records the colour, since a later one could read a colour that is
  // already tinted.
  if (auto* graphic = GetComponent<kl::Graphic>(); graphic && !haveAuthored_) {
    authored_ = graphic->color;
    haveAuthored_ = true;
  }
}

void TouchButtonLook::Update() {
  auto* button = GetComponent<UIButton>();
  bool pressed = button && button->pressed;
  float scale = pressed ? pressedScale : 1.0f;
  transform().SetLocalScale({scale, scale, 1});
  if (auto* graphic = GetComponent<kl::Graphic>(); graphic && haveAuthored_) {
    float light = pressed ? pressedLight : 0.0f;
    // A channel authored at 0.2 with a light of 0.45 becomes 0.2 + 0.8 * 0.45 = 0.56.
    graphic->color.r = kl::Lerp(authored_.r, 1, light);
    graphic->color.g = kl::Lerp(authored_.g, 1, light);
    graphic->color.b = kl::Lerp(authored_.b, 1, light);
  }
  kl::Image* image = cooling.Get();
  if (!image) return;
  if (!hero_) hero_ = kl::FindObjectOfType<PlayerCombat>();
  image->SetFillAmount(hero_ ? WaitLeft(*hero_, action) : 0);
}
